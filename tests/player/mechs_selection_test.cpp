// The player's selection: chain groups, the list of own mechs, and the grid
// formation of a move, on a flat field where every slot is reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/units_fixture.h"
#include "player/PlayerMechsSelection.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class MechsSelectionTest : public ::testing::Test, public UnitsFixture {
 protected:
  MechsSelectionTest() {
    army = MakeArmy();
    selection = world.CreateObject("Selection")->AddComponent<PlayerMechsSelection>();
    selection->unitOffset = 2;
    selection->selectionRange = 2.5f;
    selection->Init(army);
  }
  /// The mech's destination relative to P in the frame of the move: (to the right, ahead).
  static Vector2 InFrame(Vector3 at, Vector3 p, Vector3 dir) {
    const Vector3 perp{dir.z, 0, -dir.x};
    const Vector3 d = at - p;
    return {Vector3::Dot(d, perp), Vector3::Dot(d, dir)};
  }
  static bool Near(Vector2 a, Vector2 b) { return Vector2::Distance(a, b) < 1e-3f; }

  Faction* army = nullptr;
  PlayerMechsSelection* selection = nullptr;
};

TEST_F(MechsSelectionTest, EachGroupSizeFillsItsGridAndAnEarlierMoveLeavesNoSlotBehind) {
  ASSERT_TRUE(baked);
  // Slots in units of unitOffset, (to the right, ahead) of P; the group comes from the south.
  struct Case {
    int n, rows, columns;
    std::vector<Vector2> slots;
  };
  const std::vector<Vector2> two{{0.5f, 0.5f}, {-0.5f, 0.5f}};
  const std::vector<Vector2> square{{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};
  std::vector<Vector2> six, nine;
  for (float x : {1.5f, 0.5f, -0.5f})
    for (float z : {0.5f, -0.5f}) six.push_back({x, z});
  for (float x : {1.5f, 0.5f, -0.5f})
    for (float z : {1.5f, 0.5f, -0.5f}) nine.push_back({x, z});
  const std::vector<Case> cases{{1, 1, 1, {{0, 0}}}, {2, 2, 1, two},   {3, 2, 2, square}, {4, 2, 2, square},
                                {5, 3, 2, six},      {6, 3, 2, six},   {7, 3, 3, nine},   {8, 3, 3, nine},
                                {9, 3, 3, nine}};
  const float u = selection->unitOffset;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    selection->Clear();
    std::vector<Mech*> mechs;
    for (int k = 0; k < c.n; ++k) {
      mechs.push_back(MakeMech(army, {10.0f + 2.5f * static_cast<float>(k % 3), 0, 8.0f + 2.5f * static_cast<float>(k / 3)}));
      selection->AddMech(mechs.back());
    }
    Vector3 mean;
    for (Mech* m : mechs) mean += m->position();
    mean /= static_cast<float>(c.n);
    // Two moves: the second is a short one, where slots left by the first would lie nearest.
    for (float ahead : {20.0f, 2.0f}) {
      const Vector3 p = mean + Vector3{0, 0, ahead};
      selection->MoveTo(p);
      EXPECT_EQ(selection->points().size(), static_cast<size_t>(c.rows * c.columns - c.n));
      std::vector<Vector2> taken;
      for (Mech* m : mechs) {
        const Vector2 at = InFrame(m->movement->destination(), p, {0, 0, 1}) / u;
        EXPECT_TRUE(std::any_of(c.slots.begin(), c.slots.end(), [&](Vector2 s) { return Near(s, at); }))
            << at.x << "," << at.y;
        EXPECT_FALSE(std::any_of(taken.begin(), taken.end(), [&](Vector2 s) { return Near(s, at); })) << "one each";
        taken.push_back(at);
      }
      for (Vector3 left : selection->points()) {
        const Vector2 at = InFrame(left, p, {0, 0, 1}) / u;
        EXPECT_TRUE(std::any_of(c.slots.begin(), c.slots.end(), [&](Vector2 s) { return Near(s, at); }))
            << "a slot of this move is left";
      }
    }
    for (Mech* m : mechs) m->Destroy();
  }
}

TEST_F(MechsSelectionTest, TwoGoEastSideBySideAndThreeTakeTheSlotsNearestTheirPlaces) {
  ASSERT_TRUE(baked);
  const float u = selection->unitOffset;
  // Two mechs due west of P, one north of the other: both half a slot beyond P, one on each side.
  Mech* a = MakeMech(army, {10, 0, 21});
  Mech* b = MakeMech(army, {10, 0, 19});
  selection->AddMech(a);
  selection->AddMech(b);
  const Vector3 p{30, 0, 20};
  selection->MoveTo(p);
  EXPECT_TRUE(Near(InFrame(a->movement->destination(), p, {1, 0, 0}) / u, {-0.5f, 0.5f}));
  EXPECT_TRUE(Near(InFrame(b->movement->destination(), p, {1, 0, 0}) / u, {0.5f, 0.5f}));

  // Three of a square's four corners, each going to its own corner; the south-west one stays free.
  selection->Clear();
  a->Destroy();
  b->Destroy();
  std::vector<Mech*> three{MakeMech(army, {19, 0, 11}), MakeMech(army, {21, 0, 11}), MakeMech(army, {21, 0, 9})};
  Vector3 mean;
  for (Mech* m : three) {
    selection->AddMech(m);
    mean += m->position();
  }
  mean /= 3;
  const Vector3 q = mean + Vector3{0, 0, 15};
  selection->MoveTo(q);
  const Vector2 expected[] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(Near(InFrame(three[static_cast<size_t>(k)]->movement->destination(), q, {0, 0, 1}) / u, expected[k]))
        << k;
  ASSERT_EQ(selection->points().size(), 1u);
  EXPECT_TRUE(Near(InFrame(selection->points()[0], q, {0, 0, 1}) / u, {-0.5f, -0.5f}));
}

TEST_F(MechsSelectionTest, AGroupIsTheChainAroundTheMechAndTheListFollowsTheFaction) {
  // Links below 2.5 on the ground plane: 0-2-4-6 is one chain (height ignored), 8.5 is
  // exactly 2.5 from 6 and stays out, 20 is alone.
  std::vector<Mech*> row;
  for (float x : {0.0f, 2.0f, 4.0f, 6.0f, 8.5f, 20.0f}) row.push_back(MakeMech(army, {10 + x, x == 4 ? 1.0f : 0.0f, 10}));
  ASSERT_EQ(selection->mechsCount(), 6);
  int groups = 0, empties = 0, updates = 0;
  std::vector<Mech*> raised;
  selection->onGroupSelected.Add([&](PlayerMechsSelection*, const std::vector<Mech*>& g) {
    ++groups;
    raised = g;
  });
  selection->onSelectionEmpty.Add([&](PlayerMechsSelection*) { ++empties; });
  selection->onMechsListUpdated.Add([&](PlayerMechsSelection*) { ++updates; });

  selection->SelectMechsGroup(row[3]);
  const std::vector<Mech*> chain{row[3], row[2], row[1], row[0]};
  EXPECT_EQ(selection->selectedMechs(), chain);
  EXPECT_EQ(raised, chain);
  EXPECT_EQ(groups, 1);
  // Asking for the connected mechs leaves the selection as it is.
  EXPECT_EQ(selection->GetConnectedMechs(row[5]), std::vector<Mech*>{row[5]});
  EXPECT_EQ(selection->GetConnectedMechs(row[0]), (std::vector<Mech*>{row[0], row[1], row[2], row[3]}));
  EXPECT_EQ(selection->selectedMechsCount(), 4);

  EXPECT_EQ(selection->SelectAllUnits(), 2) << "only those not selected yet";
  EXPECT_EQ(groups, 1) << "selecting all raises nothing";

  // A destroyed mech leaves the selection first, then the list.
  row[2]->Destroy();
  EXPECT_FALSE(selection->IsSelected(row[2]));
  EXPECT_EQ(selection->mechsCount(), 5);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(selection->GetMech(5), nullptr);
  EXPECT_EQ(selection->GetMech(0), row[0]);

  selection->SelectMech(row[5]);
  EXPECT_EQ(empties, 1) << "the old selection emptied on the way";
  row[5]->Destroy();
  EXPECT_EQ(empties, 2);
  EXPECT_EQ(selection->selectedMechsCount(), 0);
  // A mech that joins later is listed and reported.
  MakeMech(army, {30, 0, 30});
  EXPECT_EQ(selection->mechsCount(), 5);
  EXPECT_EQ(updates, 3);
}

}  // namespace
