// The pause menu, the final message and the statistics screen.
#include <gtest/gtest.h>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionStatictics.h"
#include "engine/render/text.h"
#include "player/BattleScreens.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Screens are assembled by hand from bare objects, so a test wires up just the parts it exercises
// and must set the members its screen will use.
class BattleScreensTest : public uitest::UiWorld {
 protected:
  template <class T>
  T* Screen(const char* name) {
    engine::GameObject* o = world.CreateObject(name, root);
    o->SetLayer(UIElement::UI_LAYER);
    auto* view = o->AddComponent<UIContainer>();
    T* s = o->AddComponent<T>();
    s->view = view;
    return s;
  }
  // The Text is added first, so it is already on the object when UIText joins it.
  UIText* Label(engine::Transform* parent) {
    engine::GameObject* o = world.CreateObject("Label", parent);
    o->AddComponent<engine::Text>();
    return o->AddComponent<UIText>();
  }
  // The order matters: the faction is initialised before its statistics are bound to it, and the
  // income comes last so that the statistics can count it. An income of 1200 is the "1200"
  // expected in the first column.
  Faction* MakeFaction(bool ally, int minerals) {
    engine::GameObject* o = world.CreateObject("Faction");
    Faction* f = o->AddComponent<Faction>();
    f->Init(0, ally);
    f->statictics = o->AddComponent<FactionStatictics>();
    f->statictics->Init(f);
    f->Income(minerals);
    return f;
  }
};

TEST_F(BattleScreensTest, TheBackKeyDoesNothingOnAnyOfThem) {
  UIScreen* screens[] = {Screen<PauseMenuScreen>("Pause"), Screen<FinalScreen>("Final"),
                         Screen<StatisticsScreen>("Statistics")};
  int closed = 0;
  for (UIScreen* s : screens) s->onClosed.Add([&](UIScreen*) { ++closed; });
  world.Frame();
  // A screen that never opened could not close either, so the count of 0 below would prove nothing
  // without this check.
  for (UIScreen* s : screens) ASSERT_TRUE(s->show());
  // The key is held for one frame and released for another, so both changes are seen, and the
  // injected key is not left down for later tests.
  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  world.Frame();
  engine::Input::InjectKey(engine::KeyCode::Escape, false);
  world.Frame();
  EXPECT_EQ(closed, 0);
}

TEST_F(BattleScreensTest, StatisticsShowARowPerFactionTitledByAllianceAndHideTheRest) {
  auto* screen = Screen<StatisticsScreen>("Statistics");
  // Four rows for three factions and five labels for four values: one surplus of each, to check
  // what happens to the unused ones.
  for (int r = 0; r < 4; ++r) {
    engine::GameObject* o = world.CreateObject("Row", &screen->transform());
    o->SetLayer(UIElement::UI_LAYER);
    auto* row = o->AddComponent<UIStatisticsView>();
    row->titleLabel = Label(&o->transform());
    for (int c = 0; c < 5; ++c) row->paramsLabels.emplace_back(Label(&o->transform()));
    screen->views.emplace_back(row);
  }
  engine::GameObject* b = world.CreateObject("Continue", &screen->transform());
  screen->continueButton = b->AddComponent<UIButton>();
  world.Frame();

  int continued = 0;
  screen->Show({MakeFaction(true, 1200), MakeFaction(false, 800), MakeFaction(true, 10)},
               [&](StatisticsScreen*) { ++continued; });
  screen->view->SetShow(true);
  const auto& rows = screen->views;
  EXPECT_EQ(rows[0]->titleLabel->text(), "Player");
  EXPECT_EQ(rows[1]->titleLabel->text(), "Enemy");
  EXPECT_EQ(rows[2]->titleLabel->text(), "Player") << "every ally, not only the player";
  EXPECT_EQ(rows[0]->paramsLabels[0]->text(), "1200");
  EXPECT_EQ(rows[1]->paramsLabels[0]->text(), "800");
  EXPECT_EQ(rows[0]->paramsLabels[1]->text(), "0");
  EXPECT_EQ(rows[0]->paramsLabels[4]->text(), "") << "four values, five labels";
  EXPECT_TRUE(rows[0]->show());
  EXPECT_TRUE(rows[2]->show());
  EXPECT_FALSE(rows[3]->show()) << "surplus rows stay hidden";

  // The click handler is called directly, so this checks the callback and not the hit test.
  screen->continueButton->OnClicked();
  EXPECT_EQ(continued, 1);
  // With the callback emptied a click must still be harmless: the count stays at 1.
  screen->callback = nullptr;
  screen->continueButton->OnClicked();
  EXPECT_EQ(continued, 1);
}

TEST_F(BattleScreensTest, TheSoundTabOfTheChoiceIsSelectedAndCannotBeChosenAgain) {
  auto* pause = Screen<PauseMenuScreen>("Pause");
  // The tabs stand at x = -200, 0 and 200 for i = 0, 1 and 2. The presses below aim at these
  // points: 200 is the tab for All, -200 the one for Off.
  for (int i = 0; i < 3; ++i) pause->soundTabs.emplace_back(Make<UITabButton>(root, {200.0f * static_cast<float>(i - 1), 0, 0}, "Tab"));
  pause->resumeButton = Make<UIButton>(root, {0, -200, 0}, "Resume");
  std::vector<PauseMenuScreen::Sound> chosen;
  int resumed = 0;
  pause->onSoundClicked.Add([&](PauseMenuScreen*, PauseMenuScreen::Sound s) { chosen.push_back(s); });
  pause->onResumeClicked.Add([&](PauseMenuScreen*) { ++resumed; });
  world.Frame();
  // Setting the sound from code must not report a choice: together with the press on the selected
  // tab, that is why just one entry is expected in chosen.
  pause->SetSound(PauseMenuScreen::Sound::All);
  EXPECT_FALSE(pause->soundTabs[0]->selected());
  EXPECT_FALSE(pause->soundTabs[1]->selected());
  EXPECT_TRUE(pause->soundTabs[2]->selected());
  // Clicked through the interface: the selected tab is not hit, another is.
  Press(0, 200, 0);
  Release(0);
  world.Frame();
  Press(0, -200, 0);
  Release(0);
  world.Frame();
  // An assertion that ends the test, since the next line reads the first entry.
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], PauseMenuScreen::Sound::Off);
  Press(0, 0, -200);
  Release(0);
  world.Frame();
  EXPECT_EQ(resumed, 1);
}

}  // namespace
