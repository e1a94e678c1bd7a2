// The store links: settings of the build, empty while the game has no store
// page, https only, opened through the engine's opener; a button with no link
// does nothing and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_paths.h"
#include "engine/app/application.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/AppStoreController.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/menu_scene.h"

using namespace engine;

namespace {

// Stands in for the platform's link opener and the log while it lives, recording both. Its lambdas
// hold this, so an instance must stay where it was built and not be copied.
struct Opener {
  std::vector<std::string> opened, lines;
  Log::Sink previous;
  Opener() {
    Application::SetPlatform({[this](const std::string& u) {
                                opened.push_back(u);
                                return true;
                              },
                              RuntimePlatform::LinuxPlayer});
    previous = Log::SetSink([this](Log::Level, const std::string& line) { lines.push_back(line); });
  }
  ~Opener() {
    // The earlier log sink comes back, but the platform is reset to a default one, not to whatever
    // was set before.
    Log::SetSink(previous);
    Application::SetPlatform({});
  }
  bool Logged(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST(AppStoreControllerTest, TheShippedLinksAreEmptyAndOnlyHttpsLinksAreTaken) {
  std::string text, error;
  ASSERT_TRUE(json::ReadTextFile(content::GameFolder() / "app_store.json", 16384, text, &error)) << error;
  AppStoreController::Links links;
  // A value put in beforehand shows that Parse overwrites the field with the file's empty string
  // and does not merely leave it alone.
  links.androidAppUrl = "left as it was";
  ASSERT_TRUE(AppStoreController::Parse(text, "app_store.json", links, &error)) << error;
  EXPECT_TRUE(links.androidAppUrl.empty() && links.androidMoreGamesUrl.empty() && links.iOSAppUrl.empty() &&
              links.iOSMoreGamesUrl.empty());

  const std::string good = R"({"iOSAppUrl": "", "iOSMoreGamesUrl": "", "androidAppUrl": "https://example.org/app",
                               "androidMoreGamesUrl": ""})";
  ASSERT_TRUE(AppStoreController::Parse(good, "app_store.json", links, &error)) << error;
  EXPECT_EQ(links.androidAppUrl, "https://example.org/app");
  // Each case spoils one thing in the good text: a plain http link, another scheme, an https link
  // containing a quote and a shell command, and a field that is absent. An empty link is valid,
  // but a missing field is not.
  struct Case {
    const char *from, *to, *field;
  } cases[] = {{"https://example.org/app", "http://example.org/app", "androidAppUrl"},
               {"\"iOSAppUrl\": \"\"", "\"iOSAppUrl\": \"market://details\"", "iOSAppUrl"},
               {"\"androidMoreGamesUrl\": \"\"", "\"androidMoreGamesUrl\": \"https://x\\\";rm -rf /\"",
                "androidMoreGamesUrl"},
               {"\"iOSMoreGamesUrl\": \"\", ", "", "iOSMoreGamesUrl"}};
  for (const Case& c : cases) {
    std::string bad = good;
    // If the good text is reworded and a fragment is no longer found, replace throws out_of_range,
    // so a case cannot quietly test unchanged text.
    bad.replace(bad.find(c.from), std::string(c.from).size(), c.to);
    AppStoreController::Links out;
    EXPECT_FALSE(AppStoreController::Parse(bad, "app_store.json", out, &error)) << bad;
    // The message has to name both the file and the field, so that whoever edits the settings can
    // find the mistake.
    EXPECT_NE(error.find("app_store.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(AppStoreControllerTest, ALinkOpensThroughTheEngineAndNoLinkOnlyLogs) {
  World world;
  Opener opener;
  auto* store = world.CreateObject("AppStoreController")->AddComponent<AppStoreController>();
  // Called before any link is set: nothing may reach the opener, and each button logs its own
  // line.
  store->OpenApp();
  store->OpenMoreGames();
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(opener.Logged("no store page link"));
  EXPECT_TRUE(opener.Logged("no more games link"));
  store->links.androidAppUrl = "https://example.org/app";
  store->links.androidMoreGamesUrl = "https://example.org/more";
  // The opener reports a Linux player, which uses the Android pair, so this address must not turn
  // up among the opened ones.
  store->links.iOSAppUrl = "https://example.org/never";
  store->OpenApp();
  store->OpenMoreGames();
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/app", "https://example.org/more"}));
}

class AppStoreMenuTest : public menu_test::MenuScene {};

TEST_F(AppStoreMenuTest, TheMoreGamesButtonWithNoLinkDoesNothing) {
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  // Created only once the menu has loaded and settled, so the line checked below comes from the
  // tap and not from start-up.
  Opener opener;
  ASSERT_NE(controller()->appStoreController.get(), nullptr) << "made from the template of the shipped links";
  driver.Tap(*world.FindObjectOfType<MainScreen>()->moreGamesButton);
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(opener.Logged("no more games link"));
  // The tap must also leave the menu on the same screen.
  EXPECT_EQ(menu_test::MenuState(), "MainScreen");
}

}  // namespace
