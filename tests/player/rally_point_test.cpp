// The rally point on a battle's navigation mesh: the free places it hands out,
// a building that covers it, and its placement animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/faction/FactionConstructor.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "map/Map.h"
#include "player/RallyPoint.h"
#include "tests/player/player_battle.h"

namespace {

using engine::Vector3;
using playertest::PlayerBattle;

class RallyPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerBattle::Options o;
    o.spawnDefaultMech = false;
    b = std::make_unique<PlayerBattle>(o);
    ASSERT_TRUE(b->ok);
    rally = b->player->rallyPoint();
    ASSERT_NE(rally, nullptr);
  }
  std::unique_ptr<PlayerBattle> b;
  RallyPoint* rally = nullptr;
};

TEST_F(RallyPointTest, HandsOutADrawnFreePlaceFirstAndTheNearestToANewMech) {
  std::vector<Vector3> places;
  ASSERT_TRUE(rally->GetPoints(places));
  ASSERT_GE(places.size(), 2u);
  for (const Vector3& p : places) EXPECT_LT(Vector3::Distance(p, rally->position()), rally->offset * 1.5f) << "ring 1";
  std::set<std::pair<float, float>> drawn;
  for (int i = 0; i < 40; ++i) {
    const Vector3 p = rally->GetDestinationPoint();
    EXPECT_NE(std::find(places.begin(), places.end(), p), places.end());
    drawn.insert({p.x, p.z});
  }
  EXPECT_GT(drawn.size(), 1u) << "drawn, not always the same place";

  // A mech standing on one place takes it: the next mech is given the nearest of the rest.
  Mech* standing = b->faction->constructor->ConstructMech(0, 0, places.front());
  ASSERT_NE(standing, nullptr);
  Mech* walker = b->faction->constructor->ConstructMech(0, 0, rally->position() + Vector3{8, 0, 8});
  ASSERT_NE(walker, nullptr);
  std::vector<Vector3> free;
  ASSERT_TRUE(rally->GetPoints(free));
  EXPECT_EQ(std::find(free.begin(), free.end(), places.front()), free.end());
  const Vector3 given = rally->GetDestinationPoint(walker);
  for (const Vector3& p : free)
    EXPECT_LE(Vector3::SqrDistance(given, walker->position()), Vector3::SqrDistance(p, walker->position()));

  // With no ring to search both hand out the point itself.
  rally->maxRange = 1;
  EXPECT_EQ(rally->GetDestinationPoint(), rally->position());
  EXPECT_EQ(rally->GetDestinationPoint(walker), rally->position());
}

TEST_F(RallyPointTest, StepsAsideWhenABuildingCoversItsCellAndRisesWhereItIsPlaced) {
  const Vector3 before = rally->position();
  ASSERT_TRUE(b->map->CheckBuildingLocation(before));
  b->faction->constructor->ConstructBuilding(Building::Type::Depot, b->map->GetMapPoint(before), false);
  ASSERT_FALSE(b->map->CheckBuildingLocation(before));
  EXPECT_NE(rally->position(), before);
  EXPECT_TRUE(b->map->CheckBuildingLocation(rally->position())) << "on a free cell";
  EXPECT_GT(rally->animationTimer(), 0);

  ASSERT_NE(rally->flagTransform, nullptr);
  b->world.Frame();
  EXPECT_LT(rally->flagTransform->localPosition().y, 0) << "rising out of the ground";
  for (int i = 0; i < 30; ++i) b->world.Frame();
  EXPECT_LE(rally->animationTimer(), 0.0f);
  EXPECT_NEAR(rally->flagTransform->localPosition().y, 0, 1e-4f);

  // A point off the ground mesh is refused and changes nothing.
  const Vector3 placed = rally->position();
  EXPECT_FALSE(rally->SetPosition({-500, 0, -500}, true));
  EXPECT_EQ(rally->position(), placed);
}

}  // namespace
