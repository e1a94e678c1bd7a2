// Ray casts against the map's height field, boxes and the catch-all plane.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

// Casts rays with known answers into a small world and compares the object, point, normal and
// distance they report. The constructor builds a 4 by 3 height field with a large plane just below
// it, so each test starts from the same ground and adds its own boxes. Single rays usually go
// through Cast, which returns the hit and leaves the yes or no in hits; the next Cast overwrites
// that flag, so it must be checked first.
class RayCasts : public ::testing::Test {
 protected:
  RayCasts() : physics(world) {
    // 4 x 3 cells: sand 0, low ground 0.1, a plateau 2.0 on the right.
    ground = world.CreateObject("Map");
    auto* field = ground->AddComponent<HeightFieldCollider>();
    // The first row is z 0 and x grows along a row. Cells are centred on whole coordinates, so
    // cell 1 (0.1) and cell 2 (2.0) meet at x 1.5, where the cliff-face ray expects its wall, and
    // the map ends at z 2.5.
    field->SetHeights(4, 3, {0, 0.1f, 2, 2,  //
                             0, 0.1f, 2, 2,  //
                             0, 0, 0, 2});
    catchAll = world.CreateObject("CatchAll");
    // Slightly below the sand at height 0, so the plane is the nearest hit only where no active
    // ground lies above it.
    catchAll->transform().SetPosition({0, -0.05f, 0});
    catchAll->AddComponent<PlaneCollider>()->size = {1000, 1000};
  }

  RaycastHit Cast(Vector3 from, Vector3 dir, float maxDistance = Mathf::Infinity, int mask = Physics::kAllLayers) {
    RaycastHit hit;
    hits = physics.Raycast(Ray(from, dir), maxDistance, mask, &hit);
    return hit;
  }

  // Declared before physics, because members are built in this order and physics is constructed
  // from world.
  World world;
  PhysicsScene physics;
  GameObject* ground = nullptr;
  GameObject* catchAll = nullptr;
  bool hits = false;
};

TEST_F(RayCasts, HeightFieldTopsAndWalls) {
  struct Case {
    const char* name;
    Vector3 from, dir, point, normal;
  };
  const Vector3 down{0, -1, 0};
  for (const Case& c : {
           Case{"sand", {0, 10, 1}, down, {0, 0, 1}, Vector3::up()},
           Case{"low ground", {1.2f, 10, 0.3f}, down, {1.2f, 0.1f, 0.3f}, Vector3::up()},
           Case{"plateau", {2.6f, 10, 1}, down, {2.6f, 2, 1}, Vector3::up()},
           Case{"plateau edge cell", {3, 10, 2}, down, {3, 2, 2}, Vector3::up()},
           Case{"cliff face", {0, 1, 1}, {1, 0, 0}, {1.5f, 1, 1}, {-1, 0, 0}},
           Case{"slanted onto the low step", {-1, 1.1f, 0}, {1, -0.5f, 0}, {1, 0.1f, 0}, Vector3::up()},
           Case{"cliff from behind the map", {3, 1, 5}, {0, 0, -1}, {3, 1, 2.5f}, {0, 0, 1}},
       }) {
    SCOPED_TRACE(c.name);
    const RaycastHit h = Cast(c.from, c.dir);
    ASSERT_TRUE(hits);
    EXPECT_EQ(h.gameObject(), ground);
    EXPECT_NEAR(h.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(h.point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(h.point.z, c.point.z, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(h.normal, c.normal), 0, 1e-4f);
    // The slanted ray's direction (1, -0.5, 0) is not of unit length: it lands after 2 direction
    // vectors, yet the distance must read about 2.236, in world units.
    EXPECT_NEAR(h.distance, Vector3::Distance(c.from, h.point), 1e-4f);
  }
}

TEST_F(RayCasts, PastTheMapEdgeTheCatchAllPlaneAnswers) {
  const RaycastHit h = Cast({20, 30, -7}, {0, -1, 0});
  ASSERT_TRUE(hits);
  EXPECT_EQ(h.gameObject(), catchAll);
  EXPECT_NEAR(h.point.y, -0.05f, 1e-5f);
  // The plane is one-sided: from below nothing.
  Cast({20, -5, -7}, {0, 1, 0});
  EXPECT_FALSE(hits);
  // Up into the sky nothing either.
  Cast({1, 5, 1}, {0, 1, 0});
  EXPECT_FALSE(hits);
}

TEST_F(RayCasts, BoxEdgesNearestFirstAndMaxDistance) {
  GameObject* crate = world.CreateObject("Crate");
  crate->transform().SetPosition({0, 0, 1});
  auto* box = crate->AddComponent<BoxCollider>();
  box->size = {1, 1, 1};
  box->center = {0, 0.5f, 0};  // stands on the sand, top at 1.0, x in [-0.5, 0.5]

  RaycastHit h = Cast({0.49f, 10, 1}, {0, -1, 0});
  ASSERT_TRUE(hits);
  EXPECT_EQ(h.gameObject(), crate);  // nearer than the ground below it
  EXPECT_NEAR(h.point.y, 1.0f, 1e-5f);
  // Just past its edge the ray goes by to the ground.
  h = Cast({0.51f, 10, 1}, {0, -1, 0});
  ASSERT_TRUE(hits);
  EXPECT_EQ(h.gameObject(), ground);

  // The list must come sorted by distance: 9 to the crate, 10 to the sand, 10.05 to the plane.
  std::vector<RaycastHit> all = physics.RaycastAll(Ray({0.2f, 10, 1}, {0, -1, 0}), 100, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject(), crate);
  EXPECT_EQ(all[1].gameObject(), ground);
  EXPECT_EQ(all[2].gameObject(), catchAll);

  // Too short to reach the box.
  Cast({0, 10, 1}, {0, -1, 0}, 8.9f);
  // The crate's top is 9 units below the start, so the ray ends 0.1 short.
  EXPECT_FALSE(hits);
  // Starting inside the box does not hit it.
  h = Cast({0, 0.5f, 1}, {0, -1, 0});
  ASSERT_TRUE(hits);
  EXPECT_EQ(h.gameObject(), ground);
}

TEST_F(RayCasts, TurnedAndScaledBox) {
  GameObject* wall = world.CreateObject("Wall");
  wall->transform().SetPosition({10, 0, 10});
  wall->transform().SetEulerAngles({0, 90, 0});
  wall->transform().SetLocalScale({4, 1, 1});
  wall->AddComponent<BoxCollider>();  // unit box: after the turn 1 wide in x, 4 long in z
  // The wall reaches from z 8 to z 12, so this ray passes just inside its end and the one at 12.1
  // just outside.
  RaycastHit h = Cast({5, 0, 11.9f}, {1, 0, 0});
  ASSERT_TRUE(hits);
  EXPECT_EQ(h.gameObject(), wall);
  EXPECT_NEAR(h.point.x, 9.5f, 1e-4f);
  EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);
  Cast({5, 0, 12.1f}, {1, 0, 0});
  EXPECT_FALSE(hits);
}

TEST_F(RayCasts, LayersAndDisabledColliders) {
  catchAll->SetLayer(5);
  Cast({20, 30, -7}, {0, -1, 0}, Mathf::Infinity, ~(1 << 5));
  EXPECT_FALSE(hits);
  Cast({20, 30, -7}, {0, -1, 0}, Mathf::Infinity, 1 << 5);
  EXPECT_TRUE(hits);
  // The ignore-ray-cast layer is left out by default.
  catchAll->SetLayer(Physics::kIgnoreRaycastLayer);
  RaycastHit h;
  // Called directly, because Cast would pass kAllLayers instead of leaving the mask to its
  // default.
  EXPECT_FALSE(physics.Raycast(Ray({20, 30, -7}, {0, -1, 0}), &h));
  catchAll->SetLayer(0);
  EXPECT_TRUE(Physics::Raycast(Ray({20, 30, -7}, {0, -1, 0}), &h));

  catchAll->GetComponent<PlaneCollider>()->SetEnabled(false);
  Cast({20, 30, -7}, {0, -1, 0});
  EXPECT_FALSE(hits);
  catchAll->GetComponent<PlaneCollider>()->SetEnabled(true);
  ground->SetActive(false);
  // The plateau stopped this same ray in the first test; with the ground inactive it passes on to
  // the plane.
  EXPECT_EQ(Cast({2.6f, 10, 1}, {0, -1, 0}).gameObject(), catchAll);
  Object::Destroy(catchAll);
  world.Frame();
  Cast({20, 30, -7}, {0, -1, 0});
  EXPECT_FALSE(hits);
}

}  // namespace
