// The HUD's order panels: the row's layout and glide, the free queue.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "player/ActionPanel.h"

namespace {

using engine::Vector3;

// A panel with the given number of free buttons under it, parked below the row at y = -200. Slots
// are 100 apart and centred, with index 0 rightmost: button i of n belongs at x = ((n - 1) / 2 -
// i) * 100, so two buttons stand at 50 and -50, three at 100, 0 and -100.
struct Panel {
  engine::World world;
  ActionPanel* panel = nullptr;
  std::vector<UIDraggableButton*> buttons;
  explicit Panel(int count) {
    engine::GameObject* o = world.CreateObject("Panel");
    panel = o->AddComponent<ActionPanel>();
    panel->view = o->AddComponent<UIContainer>();
    panel->buttonsOffset = {100, 0, 0};
    for (int i = 0; i < count; ++i) {
      engine::GameObject* b = world.CreateObject("Button", &o->transform());
      b->transform().SetLocalPosition({0, -200, 0});
      buttons.push_back(b->AddComponent<UIDraggableButton>());
    }
    panel->buttons = buttons;
    world.Frame();
  }
  // The index is the place in the row, not in the buttons list, and must be occupied.
  float x(int index) const { return panel->GetButtonByIndex(index)->transform().localPosition().x; }
  void Settle() { world.RunFrames(60); }
};

TEST(ActionPanelTest, ANewButtonJumpsToItsSlotWhileTheOthersGlide) {
  Panel p(3);
  p.panel->AddElement();
  EXPECT_FLOAT_EQ(p.x(0), 0);
  // The row is now two wide: the new button is at -50 at once, while the first still has to glide
  // from 0 to 50.
  p.panel->AddElement();
  EXPECT_FLOAT_EQ(p.x(1), -50);
  p.Settle();
  EXPECT_NEAR(p.x(0), 50, 1e-3f);

  UIDraggableButton* third = p.panel->AddElement();
  EXPECT_EQ(third, p.buttons[2]) << "the free button that waited longest";
  EXPECT_FLOAT_EQ(p.x(2), -100);
  p.world.Frame();
  EXPECT_GT(p.x(0), 50);
  EXPECT_LT(p.x(0), 100) << "glides, does not jump";
  p.Settle();
  EXPECT_NEAR(p.x(0), 100, 1e-3f);
  EXPECT_NEAR(p.x(1), 0, 1e-3f);
  EXPECT_EQ(p.panel->AddElement(), nullptr) << "a full panel has no button to give";
}

TEST(ActionPanelTest, RemovingTheMiddleOfThreeClosesTheRowUp) {
  Panel p(3);
  for (int i = 0; i < 3; ++i) p.panel->AddElement();
  p.Settle();
  // Taken before the removal, since afterwards index 1 means the button that was third.
  UIDraggableButton* middle = p.panel->GetButtonByIndex(1);
  p.panel->RemoveElement(1);
  EXPECT_TRUE(middle->disable());
  EXPECT_EQ(p.panel->IndexOf(middle), -1);
  EXPECT_FLOAT_EQ(middle->transform().localPosition().x, 0) << "fades out where it stood";
  p.Settle();
  EXPECT_NEAR(p.x(0), 50, 1e-3f);
  EXPECT_NEAR(p.x(1), -50, 1e-3f);
  EXPECT_EQ(p.panel->AddElement(), middle) << "back in the queue";
}

TEST(ActionPanelTest, TheRowStandsStillWhilePaused) {
  Panel p(2);
  p.panel->AddElement();
  p.panel->AddElement();
  p.world.SetTimeScale(0);
  p.world.RunFrames(10);
  // Its slot is at 50 since the second button came, but with the time scale at 0 it does not move.
  EXPECT_FLOAT_EQ(p.x(0), 0);
  p.world.SetTimeScale(1);
  p.Settle();
  EXPECT_NEAR(p.x(0), 50, 1e-3f);
}

}  // namespace
