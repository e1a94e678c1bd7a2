// The base object's tick and show flag, and the scene's object pool.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "foundation/AObject.h"
#include "foundation/SceneResources.h"
#include "foundation/Utils.h"

using namespace engine;

namespace {

// Checks a component base class, with its call counter, its show flag and its distance ordering,
// and then a pool that reuses objects by name. The probe counts enables and disables so that a
// change without effect can be told from a real one. Tests on random draws seed a second generator
// alike and use it to predict the values. Pool tests need a pool component in the world first,
// because Pop and Push are static and work on the current one.
struct Probe : AObject {
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST(AObject, GetTickIsTrueEveryNthCallFromItsPhase) {
  World w;
  Probe* p = w.CreateObject("p")->AddComponent<Probe>();
  std::vector<int> hits;
  // The counter starts at 0 and is tested before it moves on, so the first call hits, and then the
  // calls that see 5 and 10, which are the 6th and the 11th.
  for (int call = 1; call <= 12; ++call)
    if (p->GetTick(5)) hits.push_back(call);
  EXPECT_EQ(hits, (std::vector<int>{1, 6, 11}));

  // Find a seed whose first draw in [0, 20) is 3: the third call then lands on tick 5.
  uint32_t seed = 0;
  for (;; ++seed) {
    Random::InitState(seed);
    if (Random::Range(0, 20) == 3) break;
  }
  // The search has used up the draw, so the generator is seeded again to give RandomizeTick the
  // same 3. The next calls then see 3, 4 and 5, and the third is true.
  Random::InitState(seed);
  p->RandomizeTick(20);
  EXPECT_EQ(p->currentTick(), 3);
  EXPECT_FALSE(p->GetTick(5));
  EXPECT_FALSE(p->GetTick(5));
  EXPECT_TRUE(p->GetTick(5));

  p->SetTick(10);
  // The counter stands at 10, a multiple of 5. GetTick would move it on and fail the second time,
  // while CheckTick gives the same answer three times.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->CheckTick(5));  // never moves the counter
  EXPECT_EQ(p->currentTick(), 10);
}

TEST(AObject, ATickAndARangeDrawnFromAGivenGeneratorLeaveTheSharedOneAlone) {
  World w;
  Probe* p = w.CreateObject("p")->AddComponent<Probe>();
  Random::InitState(5);
  // This copy freezes the shared generator's state. If anything below drew from the shared one,
  // the next values of the two would differ at the end.
  RandomGenerator shared = Random::Shared();
  RandomGenerator own(77), copy(77);
  p->RandomizeTick(20, own);
  const Utils::FloatRange range{2, 6};
  const float drawn = range.random(own);
  // The copy has the same seed as own, so it must draw in the same order: first the integer for
  // the tick, then the float for the range.
  EXPECT_EQ(p->currentTick(), copy.Range(0, 20));
  EXPECT_EQ(drawn, copy.Range(2.0f, 6.0f));
  EXPECT_EQ(Random::Shared().NextU32(), shared.NextU32()) << "the battle's generator never moved";
  // The forms without a generator keep drawing from the shared one.
  Random::InitState(5);
  EXPECT_EQ(range.random(), RandomGenerator(5).Range(2.0f, 6.0f));
}

TEST(AObject, ShowIsTheOwnActiveFlagAndSettingItUnchangedDoesNothing) {
  World w;
  GameObject* parent = w.CreateObject("parent");
  Probe* p = w.CreateObject("child", &parent->transform())->AddComponent<Probe>();
  parent->SetActive(false);
  EXPECT_TRUE(p->show());  // regardless of the parent
  parent->SetActive(true);
  // Creation and the parent's switching have already been counted, so the checks compare with
  // these values rather than with zero.
  int enables = p->enables, disables = p->disables;
  p->SetShow(true);
  EXPECT_EQ(p->enables, enables);
  EXPECT_EQ(p->disables, disables);
  p->SetShow(false);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(p->disables, disables + 1);
}

TEST(AObject, DistanceComparer) {
  World w;
  auto* a = w.CreateObject("a")->AddComponent<Probe>();
  auto* b = w.CreateObject("b")->AddComponent<Probe>();
  a->SetPosition({1, 0, 0});
  b->SetPosition({0, 3, 0});
  AObject::DistanceComparer<Probe> asc;
  // Distances are measured from the origin here, 1 for a and 3 for b. Descending order turns the
  // sign round, and b moved to distance 1 gives 0 in both orders.
  EXPECT_EQ(asc.Compare(a, b), -1);  // nearer sorts first
  AObject::DistanceComparer<Probe> desc({0, 0, 0});
  desc.order = AObject::OrderType::Descending;
  EXPECT_EQ(desc.Compare(a, b), 1);
  b->SetPosition({0, 0, -1});
  EXPECT_EQ(asc.Compare(a, b), 0);  // equal distances whatever the order
  EXPECT_EQ(desc.Compare(a, b), 0);
}

// --- pool -----------------------------------------------------------------

struct Marker : Component {};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pool = world.CreateObject("SceneResources")->AddComponent<SceneResources>();
  }
  World world;
  SceneResources* pool = nullptr;
  Template crate{"Crate", [](GameObject& root) { root.AddComponent<Marker>(); }};
};

TEST_F(PoolTest, PopCreatesPushQueuesAndPopReusesTheSameInstance) {
  GameObject* first = SceneResources::Pop(crate, {1, 0, 0}, Quaternion::identity());
  EXPECT_EQ(first->name(), "Crate");
  EXPECT_NE(first->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(pool->queued("Crate"), 0u);  // no queue made by a pop
  first->SetActive(false);
  // The caller switches the object off before pushing it. The pool leaves the flag alone in both
  // directions, so whoever pops the object must switch it on.
  SceneResources::Push(first);
  EXPECT_EQ(pool->queued("Crate"), 1u);
  GameObject* again = SceneResources::Pop(crate, {5, 0, 2}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(again, first);
  EXPECT_FALSE(again->activeSelf());  // pooling never changes the active flag
  EXPECT_EQ(again->transform().position(), Vector3(5, 0, 2));
  EXPECT_NEAR(again->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(PoolTest, AnInstanceGoesToTheQueueOfItsCurrentName) {
  GameObject* o = SceneResources::Pop(crate, {}, Quaternion::identity());
  // The queue is chosen by the object's name at the time of the push. The later pop looks under
  // the template's name, finds nothing there and makes a new object.
  o->SetName("Renamed");
  SceneResources::Push(o);
  EXPECT_EQ(pool->queued("Crate"), 0u);
  EXPECT_EQ(pool->queued("Renamed"), 1u);
  EXPECT_NE(SceneResources::Pop(crate, {}, Quaternion::identity()), o);
}

TEST_F(PoolTest, WarmUpReusesWhatIsQueuedAndFillsUpToCount) {
  GameObject* queued = SceneResources::Pop(crate, {}, Quaternion::identity());
  queued->SetActive(false);
  SceneResources::Push(queued);
  // This includes the crate already in the queue. A count of 3 is the total wanted, so the warm-up
  // adds two crates, not three.
  size_t before = world.objectCount();

  auto* warm = world.CreateObject("Warmup")->AddComponent<BufferingElements>();
  warm->elements = {&crate};
  warm->count = 3;
  world.Frame();  // warm-up runs before the first frame's updates
  EXPECT_EQ(pool->queued("Crate"), 3u);
  EXPECT_EQ(world.objectCount(), before + 1 + 2);  // the warm-up object and two new crates
  std::vector<GameObject*> popped;
  for (int i = 0; i < 3; ++i) popped.push_back(SceneResources::Pop(crate, {}, Quaternion::identity()));
  EXPECT_NE(std::find(popped.begin(), popped.end(), queued), popped.end());
  // The reused crate was switched off by the test, and the two new ones come out of the warm-up
  // switched off as well.
  for (GameObject* p : popped) EXPECT_FALSE(p->activeSelf());
}

TEST_F(PoolTest, ANewSceneFindsItsOwnPool) {
  world.RegisterScene("Next", [](World& w) { w.CreateObject("pool")->AddComponent<SceneResources>(); });
  EXPECT_EQ(SceneResources::current(), pool);
  world.LoadScene("Next");
  // The scene change completes in this frame. The old pool goes with its scene, and current() must
  // then find the new one, whose queues start empty.
  world.Frame();
  SceneResources* next = SceneResources::current();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->queued("Crate"), 0u);
  EXPECT_NE(Ref<SceneResources>(next), Ref<SceneResources>(nullptr));
}

}  // namespace
