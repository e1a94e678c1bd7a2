// Mineral fields: sharing the minerals, extraction, mining spots in turn,
// depletion stages under the fog, and fields too poor to share.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/world.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

using engine::Vector3;

namespace {

// Keeps the whole history of indices, so tests can see repeated or missing updates and not just
// the final model.
struct MeshProbe : MineralPoint::MeshSlot {
  std::vector<int> shown;
  void SetMesh(int index) override { shown.push_back(index); }
};

struct MarkerProbe : MineralPoint::Marker {
  bool enabled = false;
  void SetEnabled(bool value) override { enabled = value; }
};

class MineralPointTest : public ::testing::Test {
 protected:
  // Builds a field with its crystals one unit apart along x, as children of the field so that they
  // move with it. The meshes list is reset here and therefore refers to the latest field, while
  // probes keeps growing because older fields still point into it.
  MineralPoint* MakeField(int crystalCount, bool withFog = false) {
    engine::GameObject* root = world.CreateObject("MineralPoint");
    MineralPoint* field = root->AddComponent<MineralPoint>();
    meshes.clear();
    for (int i = 0; i < crystalCount; ++i) {
      engine::GameObject* c = world.CreateObject("Crystal", &root->transform());
      c->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      MineralPoint::Crystal crystal;
      crystal.transform = &c->transform();
      crystal.meshFilter = meshes.emplace_back(&probes.emplace_back());
      crystal.meshes = {"full", "three quarters", "half", "quarter", "empty"};
      crystal.spot = {0, 0, -1};
      crystal.pivot = {0, 0.5f, 0};
      field->crystals.push_back(crystal);
    }
    field->miniMapRenderer = &marker;
    if (withFog) field->observer = root->AddComponent<FogOfWarObserver>();
    return field;
  }

  engine::World world;
  std::deque<MeshProbe> probes;  // every field's, so that none moves
  /// The latest field's crystals' slots.
  std::vector<MeshProbe*> meshes;
  MarkerProbe marker;
};

// Integer division gives each crystal 1000 / 3 = 333. The rate is measured against the shared
// total of 999, so a fresh field rates exactly 1 despite the lost unit.
TEST_F(MineralPointTest, MineralsAreSharedEvenlyAndTheRemainderIsLost) {
  MineralPoint* field = MakeField(3);
  field->Init(1000, MineralPoint::MIN_EXTRACT_VALUE);
  for (const auto& c : field->crystals) EXPECT_EQ(c.resources, 333);
  EXPECT_EQ(field->GetResourcesCount(), 999);
  EXPECT_EQ(field->defaultResources(), 333);
  EXPECT_FLOAT_EQ(field->resourcesRate(), 1);
}

// A request is paid as asked just while it is below what is left. Otherwise the crystal is emptied
// and pays the floor of 10, whatever it held: a request for 20 out of 20 yields 10, and so does
// one for 5 out of 4.
TEST_F(MineralPointTest, ExtractionTakesTheRequestUntilTheCrystalCanNoLongerCoverIt) {
  struct Case {
    const char* name;
    int left;
    std::vector<int> requests, yields;
    int leftAfter;
  } cases[] = {
      {"below what is left", 20, {5}, {5}, 15},
      {"exactly what is left", 20, {20}, {10}, 0},
      {"more than is left", 4, {5}, {10}, 0},
      {"more than left but above the floor", 20, {25}, {10}, 0},
      {"an exhausted crystal keeps yielding the floor", 20, {5, 20, 5, 100}, {5, 10, 10, 10}, 0},
  };
  for (const Case& c : cases) {
    MineralPoint* field = MakeField(1);
    field->Init(c.left, MineralPoint::MIN_EXTRACT_VALUE);
    std::vector<int> yields;
    for (int request : c.requests) yields.push_back(field->Extract(0, request));
    EXPECT_EQ(yields, c.yields) << c.name;
    EXPECT_EQ(field->crystals[0].resources, c.leftAfter) << c.name;
  }
}

// The index advances by two, modulo the crystal count, before it is returned, so the first spot is
// not crystal 0 unless the step wraps. Three crystals give 2, then 4 % 3 = 1, then 0; four
// alternate between 2 and 0.
TEST_F(MineralPointTest, MiningSpotsStepByTwoCrystals) {
  struct Case {
    int crystals;
    std::vector<int> ids;
  } cases[] = {{3, {2, 1, 0, 2, 1}}, {4, {2, 0, 2, 0}}, {1, {0, 0}}, {5, {2, 4, 1, 3, 0}}};
  for (const Case& c : cases) {
    MineralPoint* field = MakeField(c.crystals);
    field->Init(100, 10);
    std::vector<int> ids;
    for (size_t i = 0; i < c.ids.size(); ++i) ids.push_back(field->GetMiningSpot().id);
    EXPECT_EQ(ids, c.ids) << c.crystals << " crystals";
  }
  MineralPoint* field = MakeField(3);
  field->SetPosition({10, 0, 0});
  MineralPoint::MiningSpot spot = field->GetMiningSpot();
  // The first spot belongs to crystal 2, at 10 + 2 = 12 on x. Its spot offset then gives the place
  // to stand and its pivot offset the point to work on.
  EXPECT_EQ(spot.position, Vector3(12, 0, -1));
  EXPECT_EQ(spot.point, Vector3(12, 0.5f, 0));
}

// The model index is the mined share times 4, rounded: 37 of 100 left gives 0.63 * 4 = 2.52, hence
// 3.
TEST_F(MineralPointTest, StagesFollowTheMineralsLeftAndWaitForTheFogToOpen) {
  MineralPoint* field = MakeField(1, true);
  field->Init(100, 10);  // no fog controller here: in sight at once
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(meshes[0]->shown, std::vector<int>{0});
  field->Extract(0, 50);  // half left: index 2 of 0..4
  field->Extract(0, 13);  // 37 left: 0.63 of the way to 4 rounds to 3
  EXPECT_EQ(meshes[0]->shown, (std::vector<int>{0, 2, 3}));

  field->observer->SetVisibility(false);
  meshes[0]->shown.clear();
  field->Extract(0, 12);  // 25 left: a quarter, not shown while hidden
  EXPECT_TRUE(meshes[0]->shown.empty());
  field->observer->SetVisibility(true);
  // Index 3 was already on show before the field was hidden, so this entry proves that regaining
  // sight sends the current stage again.
  EXPECT_EQ(meshes[0]->shown, std::vector<int>{3});
  field->Extract(0, 30);
  EXPECT_EQ(meshes[0]->shown, (std::vector<int>{3, 4}));  // emptied: the last model
}

// Discovery sticks once gained, while isVisible follows the observer. The minimap marker depends
// on the former.
TEST_F(MineralPointTest, AFieldSeenOnceStaysOnTheMinimap) {
  MineralPoint* field = MakeField(2, true);
  field->Init(100, 10);  // no fog controller here: seen at once
  EXPECT_TRUE(marker.enabled);
  field->observer->SetVisibility(false);
  EXPECT_TRUE(field->isDiscovered());
  EXPECT_TRUE(marker.enabled);
  EXPECT_FALSE(field->isVisible());
}

TEST_F(MineralPointTest, AMinedOutFieldStillRatesItsFloor) {
  MineralPoint* field = MakeField(2);
  field->Init(200, 10);
  field->Extract(0, 100);
  field->Extract(1, 100);
  EXPECT_EQ(field->GetResourcesCount(), 0);
  // Each crystal held 100 and is now empty, but the rate is held up by the minimum extraction of
  // 10 against the initial 200, so it doesn't drop to 0.
  EXPECT_FLOAT_EQ(field->resourcesRate(), 10.0f / 200.0f);
  EXPECT_EQ(field->pivot(), field->position() + field->forward());
}

TEST_F(MineralPointTest, FieldsTooPoorToShareOrWithoutCrystalsDivideNothingByZero) {
  MineralPoint* poor = MakeField(3);
  // 2 / 3 leaves every crystal with 0. The rate is then 0, not the floor's share as in a mined-out
  // field, because there is no initial total to divide by.
  poor->Init(2, 10);  // fewer minerals than crystals
  EXPECT_EQ(poor->defaultResources(), 0);
  EXPECT_FLOAT_EQ(poor->resourcesRate(), 0);
  // An existing crystal pays the floor even though it never held anything; an index without a
  // crystal, as in the bare field below, pays 0.
  EXPECT_EQ(poor->Extract(1, 5), 10);
  EXPECT_EQ(meshes[1]->shown, std::vector<int>{4});  // shown empty from the start

  MineralPoint* bare = MakeField(0);
  bare->SetPosition({3, 0, 4});
  bare->Init(1000, 10);
  EXPECT_EQ(bare->defaultResources(), 0);
  EXPECT_FLOAT_EQ(bare->resourcesRate(), 0);
  MineralPoint::MiningSpot spot = bare->GetMiningSpot();
  // An id of -1 marks a field without crystals; the position is then the field's own.
  EXPECT_EQ(spot.id, -1);
  EXPECT_EQ(spot.position, Vector3(3, 0, 4));
  EXPECT_EQ(bare->Extract(0, 5), 0);
  EXPECT_EQ(bare->Extract(-1, 5), 0);
}

}  // namespace
