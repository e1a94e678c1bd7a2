// The store links of the menu: the rating request opens the game's store page,
// the more-games button the publisher's page. The links are settings of the
// build (content/game/app_store.json), empty while the game has no store page;
// a link is https only and goes through the engine's opener, never a shell.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/object.h"

class AppStoreController : public engine::Component {
 public:
  static constexpr const char* TEMPLATE_NAME = "AppStoreController";

  /// The four links as the build sets them. Only the Android pair is opened.
  struct Links {
    std::string iOSAppUrl, iOSMoreGamesUrl, androidAppUrl, androidMoreGamesUrl;
    template <class V> void Fields(V& v) {
      v("iOSAppUrl", iOSAppUrl); v("iOSMoreGamesUrl", iOSMoreGamesUrl);
      v("androidAppUrl", androidAppUrl); v("androidMoreGamesUrl", androidMoreGamesUrl);
    }
  };
  Links links;

  const std::string& appURL() const { return links.androidAppUrl; }
  const std::string& moreGamesURL() const { return links.androidMoreGamesUrl; }
  /// The game's store page; with no link set nothing opens and the press is logged.
  void OpenApp() const;
  /// The publisher's other games, likewise.
  void OpenMoreGames() const;

  /// The controller of a new instance of the template "AppStoreController"; without that template,
  /// a controller with no links.
  static AppStoreController* Load();

  /// app_store.json: the four links, each empty or an https address. False and "source: field why"
  /// when refused.
  static bool Parse(std::string_view text, const std::string& source, Links& into, std::string* error);

 private:
  static void Open(const std::string& url, const char* what);
};
