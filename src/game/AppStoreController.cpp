/*
 * Opens the store links and reads them from their JSON text. Parse checks a whole set of links
 * before handing it over; the two public openers pick their link and share Open, which logs an
 * empty one instead of opening it. Load makes a new object on each call and does not fill in the
 * links itself.
 */
#include "game/AppStoreController.h"

#include "engine/app/application.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

void AppStoreController::Open(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Log::Info(std::string("AppStoreController: no ") + what + " link is set; the button does nothing");
    return;
  }
  engine::Application::OpenURL(url);
}

void AppStoreController::OpenApp() const { Open(appURL(), "store page"); }
void AppStoreController::OpenMoreGames() const { Open(moreGamesURL(), "more games"); }

AppStoreController* AppStoreController::Load() {
  engine::World& world = engine::World::current();
  if (const engine::Template* t = engine::Resources::Load(TEMPLATE_NAME)) {
    engine::GameObject* o = world.Instantiate(*t);
    // A template that already carries the controller keeps it with its settings; adding another
    // would leave two on the object.
    if (auto* c = o->GetComponent<AppStoreController>()) return c;
    return o->AddComponent<AppStoreController>();
  }
  return world.CreateObject(TEMPLATE_NAME)->AddComponent<AppStoreController>();
}

bool AppStoreController::Parse(std::string_view text, const std::string& source, Links& into, std::string* error) {
  // Read into a local first, so a refused text leaves the caller's links as they were.
  Links read;
  if (!engine::json::ReadStrict(text, read, source, error, {16 * 1024, 4})) return false;
  const std::pair<const char*, const std::string*> links[] = {{"iOSAppUrl", &read.iOSAppUrl},
                                                              {"iOSMoreGamesUrl", &read.iOSMoreGamesUrl},
                                                              {"androidAppUrl", &read.androidAppUrl},
                                                              {"androidMoreGamesUrl", &read.androidMoreGamesUrl}};
  // All four are checked, the iOS pair included, and the first bad one ends the reading with its
  // field named in the error.
  for (const auto& [field, url] : links)
    if (!url->empty() && !engine::Application::IsSafeURL(*url)) {
      if (error) *error = source + ": " + field + " must be empty or an https address";
      return false;
    }
  into = std::move(read);
  return true;
}
