// The HUD's resources bar: the rolling counter and the supply's colours.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/render/text.h"
#include "player/ResourcesBar.h"

namespace {

// A resources bar in a bare world with just its two labels, enough to test it without a HUD or a
// battle.
struct Bar {
  engine::World world;
  ResourcesBar* bar = nullptr;
  Bar() {
    bar = world.CreateObject("ResourcesBar")->AddComponent<ResourcesBar>();
    bar->resourcesLabel = Label("Resources");
    bar->supplyLabel = Label("Supply");
  }
  UIText* Label(const char* name) {
    engine::GameObject* o = world.CreateObject(name, &bar->transform());
    o->AddComponent<engine::Text>();
    return o->AddComponent<UIText>();
  }
};

TEST(ResourcesBarTest, TheCounterRollsThroughValuesToItsTargetOrJumps) {
  Bar b;
  b.bar->Init(100, 3, 20);
  EXPECT_EQ(b.bar->resourcesLabel->text(), "$100");
  b.bar->SetResources(250, true);
  // A set keeps each distinct text once. The final $250 is one of them, so a size of three means
  // at least two other values were shown on the way.
  std::set<std::string> seen;
  for (int i = 0; i < 60 && b.bar->currentResourcesValue() != 250; ++i) {
    b.world.Frame();
    seen.insert(b.bar->resourcesLabel->text());
  }
  EXPECT_EQ(b.bar->resourcesLabel->text(), "$250");
  EXPECT_GE(seen.size(), 3u) << "rolled through intermediate values";
  b.bar->SetResources(40, false);
  EXPECT_EQ(b.bar->resourcesLabel->text(), "$40");
}

TEST(ResourcesBarTest, ASlowCounterStillArrives) {
  // From a smoothing of two frames up, a step one unit short moves less than half a unit.
  for (float smooth : {1.0f, 2.0f, 3.0f, 8.0f}) {
    // The starts cover the last single unit, a roll upwards and a roll downwards. From 249 a slow
    // step adds less than half a unit, so rounding alone would leave the counter at 249 for good.
    for (int from : {249, 240, 260}) {
      SCOPED_TRACE(testing::Message() << "smooth " << smooth << " from " << from);
      Bar b;
      b.bar->animationSmooth = smooth;
      b.bar->SetResources(from, false);
      b.bar->SetResources(250, true);
      // Step is driven directly with a fixed time, so the result does not depend on the world's
      // frames.
      for (int i = 0; i < 200 && b.bar->currentResourcesValue() != 250; ++i) b.bar->Step(1.0f / 30);
      EXPECT_EQ(b.bar->resourcesLabel->text(), "$250");
    }
  }
}

TEST(ResourcesBarTest, SupplyAtItsLimitShowsTheWarningColour) {
  Bar b;
  // The limit itself already counts as full: 20 of 20 warns, and 19 of 20 goes back to the default
  // colour.
  b.bar->SetSupply(20, 20);
  EXPECT_EQ(b.bar->supplyLabel->text(), "20/20");
  EXPECT_EQ(b.bar->supplyLabel->color(), b.bar->warningSupplyColor);
  b.bar->SetSupply(19, 20);
  EXPECT_EQ(b.bar->supplyLabel->text(), "19/20");
  EXPECT_EQ(b.bar->supplyLabel->color(), b.bar->defaultSupplyColor);
}

}  // namespace
