// The battle HUD as a screen: its buttons' events only while it can be used,
// the watched screens bringing it back, the buildings panel's drags.
#include <gtest/gtest.h>

#include "content/ui/ScreenBuilder.h"
#include "player/HUD.h"
#include "tests/ui/ui_fixture.h"

namespace ui = content::ui;

namespace {

// Puts the HUD and a menu under one states controller, with an empty None state for when neither
// shows, so the tests can switch states and see how the HUD answers.
class HudTest : public uitest::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    states = ui::MakeStatesController(root);
    engine::GameObject* o = world.CreateObject("HUD", root);
    o->SetLayer(UIElement::UI_LAYER);
    o->AddComponent<UIContainer>();
    hud = o->AddComponent<HUD>();
    hud->view = o->GetComponent<UIContainer>();
    hud->buildingButton = Make<UIButton>(&o->transform(), {0, 0, 0}, "Buildings");
    hud->upgradeButton = Make<UIButton>(&o->transform(), {100, 0, 0}, "Upgrades");
    hud->buildingsPanel = Make<ActionPanel>(&o->transform(), {0, -100, 0}, "BuildingsPanel");
    ui::AddFades(*hud, 0.5f);
    ui::CollectFades(*hud);
    menu = ui::MakeScreen(root, "Menu");
    // This link is what makes the HUD watch the menu, so closing it can bring the HUD back.
    hud->menuScreen = menu;
    ui::AddState(*states, "HUD", {hud});
    ui::AddState(*states, "Menu", {menu});
    ui::AddState(*states, "None", {});
    hud->onBuildingButtonClicked.Add([this](HUD*) { ++clicks; });
    hud->SetShow(false);
    menu->SetShow(false);
    world.Frame();
    world.Frame(1);  // the appear fade is over
  }
  UIStatesController* states = nullptr;
  HUD* hud = nullptr;
  UIScreen* menu = nullptr;
  int clicks = 0;
};

TEST_F(HudTest, ButtonsRaiseTheirEventsOnlyWhileTheHudCanBeUsed) {
  ASSERT_TRUE(hud->interactable());
  hud->buildingButton->OnClicked();
  EXPECT_EQ(clicks, 1);
  // Usability ends at once while visibility lasts for the 0.5 s fade, so the checks stand before
  // any frame has run.
  states->Show("Menu");
  EXPECT_TRUE(hud->show()) << "still fading out";
  EXPECT_FALSE(hud->interactable());
  hud->buildingButton->OnClicked();
  EXPECT_EQ(clicks, 1) << "nothing during the disappear animation";
  EXPECT_TRUE(hud->buildingsPanel->disableDragging);
  // One second outlasts the 0.5 s fade, so the menu closes with the HUD fully gone rather than
  // half faded.
  world.Frame(1);
  menu->Close();
  EXPECT_EQ(states->currentState()->name, "HUD") << "closing a watched screen brings the HUD back";
  // The panel's drag lock lifts as soon as the state is back, with no frame needed.
  EXPECT_FALSE(hud->buildingsPanel->disableDragging);
  world.Frame(1);
  hud->buildingButton->OnClicked();
  EXPECT_EQ(clicks, 2);
  // Hide goes through the controller and lands in the empty state.
  hud->Hide();
  EXPECT_EQ(states->currentState()->name, "None");
}

TEST_F(HudTest, ShowTintsTheMainMaterialAndTheSettersDisableButtons) {
  // The fixture gives the HUD no material, so the test supplies one to be tinted.
  hud->mainMaterial = std::make_shared<engine::Material>();
  hud->Show(engine::Color{1, 0, 0, 1});
  EXPECT_EQ(hud->mainMaterial->color, (engine::Color{1, 0, 0, 1}));
  hud->SetDisableUpgradeButton(true);
  EXPECT_TRUE(hud->upgradeButton->disable());
  hud->SetDisableUpgradeButton(false);
  EXPECT_FALSE(hud->upgradeButton->disable());
}

}  // namespace
