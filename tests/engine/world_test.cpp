// The lifecycle and loop rules that game code relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Drives worlds frame by frame and compares the order of component callbacks, or counts of them,
// with what is expected. Recording components append lines to the log this pointer names, and the
// fixture aims it at its own log for the length of a test. Other tests count through pointers to
// local variables, which outlive the components. The pattern is to build objects, discard or check
// what creation logged, run frames, then check again. Destruction and scene loading take two
// steps, a request and its completion in the next frame, and many tests look at the state between
// them.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  std::string tag;
  // Optional hooks that let a test act from inside a callback. They run after the callback's own
  // line is logged, so lines they cause come after it.
  std::function<void(Recorder&)> onStart, onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The null check matters at teardown, when components may still be destroyed but no log is
  // attached any more.
  void Note(const char* what) {
    if (gLog) gLog->push_back(tag + "." + what);
  }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // Members are destroyed in reverse order, so log goes before world. Clearing the pointer first
  // keeps an OnDestroy run by the world's destructor from writing to a dead vector.
  void TearDown() override { gLog = nullptr; }
  // Hands over the lines since the last call and empties the log, so one check does not see what
  // an earlier one has covered.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  World world;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(WorldTest, CallbacksRunInLifecycleOrder) {
  world.headlessFrameTime = 0.05f;  // one physics step per frame
  GameObject* o = world.CreateObject("a");
  Recorder* r = o->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, while Start waits for the next frame and comes
  // before that frame's physics step.
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  world.Frame();
  EXPECT_EQ(Take(), (Lines{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  // Destroy only marks the component. Its callbacks come in the next frame, and that frame gives
  // it no update any more.
  Object::Destroy(r);
  world.Frame();
  EXPECT_EQ(Take(), (Lines{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(WorldTest, TemplateWakesWholeTreeAfterBuildAndNamesInstanceLikeTemplate) {
  // The function fills in the root it is given. Components added while it runs are not woken yet,
  // so a's Awake could already find the turret.
  Template t{"Tank", [](GameObject& root) {
               root.AddComponent<Recorder>("a");
               GameObject* child = GameObject::Create("turret", &root.transform());
               child->AddComponent<Recorder>("b");
             }};
  GameObject* inst = world.Instantiate(t, {1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(inst->name(), "Tank");
  EXPECT_EQ(inst->transform().position(), Vector3(1, 2, 3));
  // Both awoken only after the tree was complete, in creation order.
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  GameObject* second = world.Instantiate(t);
  EXPECT_NE(second, inst);
  EXPECT_EQ(second->name(), "Tank");
}

TEST_F(WorldTest, StartWaitsUntilFirstActiveAndEnabled) {
  GameObject* o = world.CreateObject("a");
  o->SetActive(false);
  Recorder* r = o->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());  // inactive: not even awoken
  world.RunFrames(3);
  EXPECT_TRUE(Take().empty());
  // Switching the object on wakes the component at once, without a frame. Start still waits, and
  // disabling the component below holds it back further.
  o->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));
  world.RunFrames(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  world.headlessFrameTime = 0.05f;
  world.Frame();
  // OnEnable runs again on each switch to enabled, but Awake does not. Start comes now because
  // this is the first frame in which the component is both active and enabled.
  EXPECT_EQ(Take(), (Lines{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(WorldTest, ObjectsCreatedDuringAPassJoinTheNextPass) {
  GameObject* o = world.CreateObject("spawner");
  Recorder* spawner = o->AddComponent<Recorder>("s");
  Take();
  Recorder* spawned = nullptr;
  spawner->onUpdate = [&](Recorder&) {
    if (spawned) return;
    spawned = world.CreateObject("child")->AddComponent<Recorder>("c");
  };
  world.headlessFrameTime = 0.01f;  // no physics step in these frames
  world.Frame();
  // The child wakes in the middle of the spawner's Update but gets neither Start nor Update nor
  // LateUpdate in this frame. In the next frame its Start comes before the spawner's Update.
  EXPECT_EQ(Take(), (Lines{"s.Start", "s.Update", "c.Awake", "c.OnEnable", "s.LateUpdate"}));
  world.Frame();
  EXPECT_EQ(Take(), (Lines{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

TEST_F(WorldTest, ActivationIsHierarchicalAndEnabledIsPerComponent) {
  GameObject* parent = world.CreateObject("p");
  GameObject* child = world.CreateObject("c", &parent->transform());
  Recorder* r = child->AddComponent<Recorder>();
  Take();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(r->isActiveAndEnabled());
  EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));
  // The child is already inactive through its parent, so clearing its own flag calls nothing. The
  // flag then keeps it off when the parent comes back.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // still held inactive by its own flag
  child->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"r.OnEnable"}));
  // Moving under an inactive parent deactivates in the hierarchy.
  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  child->transform().SetParent(&off->transform());
  EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPose) {
  GameObject* a = world.CreateObject("a");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = world.CreateObject("b");
  b->transform().SetPosition({10, 0, 5});
  b->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  // The new parent is turned by 90 degrees and scaled by 2. The local pose has to be recomputed
  // for the world pose to stay: the local scale becomes 0.5 so that 2 * 0.5 is still 1.
  b->transform().SetParent(&a->transform());
  EXPECT_NEAR(b->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
  EXPECT_NEAR(b->transform().eulerAngles().y, 45, 1e-3);
  EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
  // Local pose relative to the rotated, scaled parent: 5 forward in world is 2.5 along -x locally.
  EXPECT_NEAR(b->transform().localPosition().x, -2.5f, 1e-4);
  // From here the child follows its parent: a shift of -10 along x takes it from x 10 to 0 and
  // leaves z at 5.
  a->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(b->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
}

TEST_F(WorldTest, RefsReadAsMissingAfterDestruction) {
  GameObject* o = world.CreateObject("a");
  Recorder* r = o->AddComponent<Recorder>();
  Ref<GameObject> ro = o;
  Ref<Recorder> rr = r;
  // Destroying the object marks its components as well. Both pointers remain usable until the
  // frame ends, which is why the flags can be read through them here.
  Object::Destroy(o);
  EXPECT_TRUE(o->destroyed());
  EXPECT_TRUE(r->destroyed());
  EXPECT_TRUE(ro);  // freed at the end of the frame, as the callbacks finish
  world.Frame();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  // A new object in the recycled slot is not the old one.
  GameObject* fresh = world.CreateObject("b");
  EXPECT_FALSE(ro);
  EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(WorldTest, DestroyedComponentsStopAtOnce) {
  GameObject* o = world.CreateObject("a");
  Recorder* first = o->AddComponent<Recorder>("1");
  Recorder* second = o->AddComponent<Recorder>("2");
  // The first component updates before the second, so the second is marked before its turn in the
  // same pass and must be skipped.
  first->onUpdate = [&](Recorder&) { Object::Destroy(second); };
  world.headlessFrameTime = 0.01f;
  world.Frame();
  Lines l = Take();
  EXPECT_EQ(std::count(l.begin(), l.end(), "2.Update"), 0);
  EXPECT_EQ(std::count(l.begin(), l.end(), "2.LateUpdate"), 0);
  EXPECT_EQ(l.back(), "2.OnDestroy");
}

TEST_F(WorldTest, TimeScaleZeroStopsPhysicsSteps) {
  int steps = 0;
  struct Stepper : Component {
    int* n;
    explicit Stepper(int* c) : n(c) {}
    void FixedUpdate() override { ++*n; }
  };
  world.CreateObject("s")->AddComponent<Stepper>(&steps);
  world.RunFrames(30);  // one second at 1/30 s
  // Thirty frames make one second and give 20 steps, which is a physics step of 0.05 s.
  EXPECT_EQ(steps, 20);
  world.SetTimeScale(0);
  world.RunFrames(30);
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(world.deltaTime(), 0.0f);
  EXPECT_GT(world.unscaledDeltaTime(), 0.0f);
  world.SetTimeScale(1);
  world.RunFrames(30);
  // Exactly 20 more steps: the paused second was not saved up to be caught up later.
  EXPECT_EQ(steps, 40);
}

TEST_F(WorldTest, DelayedCallsRunOnScaledTimeAndDieWithTheirObject) {
  GameObject* o = world.CreateObject("a");
  Recorder* r = o->AddComponent<Recorder>();
  int calls = 0;
  r->Invoke("Next", 1.0f, [&] { ++calls; });
  EXPECT_TRUE(r->IsInvoking("Next"));
  // 29 frames are about 0.97 s, just short of the delay.
  world.RunFrames(29);
  EXPECT_EQ(calls, 0);
  world.SetTimeScale(0);
  world.RunFrames(100);
  EXPECT_EQ(calls, 0);  // paused game holds it
  world.SetTimeScale(1);
  // Together with the first 29 this makes 31 scaled frames, about 1.03 s. That is past the delay
  // even if thirty additions of 1/30 round to slightly less than 1.
  world.RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(r->IsInvoking("Next"));

  r->Invoke("Next", 0.5f, [&] { ++calls; });
  r->CancelInvoke("Next");
  // One second is twice the delay, so a call that survived the cancelling would have shown up by
  // now.
  world.RunFrames(30);
  EXPECT_EQ(calls, 1);

  r->Invoke("Next", 0.5f, [&] { ++calls; });
  Object::Destroy(o);
  world.RunFrames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(WorldTest, SingletonLookupNoticesANewScene) {
  struct Boss : Component {};
  world.RegisterScene("One", [](World& w) { w.CreateObject("boss")->AddComponent<Boss>(); });
  world.RegisterScene("Two", [](World& w) { w.CreateObject("boss")->AddComponent<Boss>(); });
  world.LoadSceneNow("One");
  Boss* first = world.FindSingleton<Boss>();
  ASSERT_NE(first, nullptr);
  // The ref becomes empty when the old scene's object is freed, whereas the raw pointer first
  // would dangle after the frame below.
  Ref<Boss> cached = first;
  GameObject* keeper = world.CreateObject("keeper");
  keeper->DontDestroyOnLoad();
  world.LoadScene("Two");
  EXPECT_EQ(world.FindSingleton<Boss>(), first);  // loading completes at the end of the frame
  world.Frame();
  EXPECT_EQ(world.activeSceneName(), "Two");
  EXPECT_FALSE(cached);
  Boss* second = world.FindSingleton<Boss>();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second, world.FindObjectOfType<Boss>());
  EXPECT_EQ(world.Find("keeper"), keeper);
  // Forgetting drops the remembered result and leaves the component alive, so the next lookup
  // finds the same one.
  world.ForgetSingleton(second);
  EXPECT_EQ(world.FindSingleton<Boss>(), second);  // searched again, found again
}

TEST(WorldSingletons, EachWorldFindsItsOwn) {
  struct Boss : Component {};
  World a;
  Boss* inA = a.CreateObject("boss")->AddComponent<Boss>();
  EXPECT_EQ(a.FindSingleton<Boss>(), inA);
  {
    World b;  // the newest world is the current one
    Boss* inB = b.CreateObject("boss")->AddComponent<Boss>();
    EXPECT_EQ(b.FindSingleton<Boss>(), inB);
    // A lookup through a named world stays in that world even though b is the current one. When b
    // goes out of scope, a becomes current again.
    EXPECT_EQ(a.FindSingleton<Boss>(), inA);
    EXPECT_EQ(World::current().FindSingleton<Boss>(), inB);
  }
  EXPECT_EQ(World::current().FindSingleton<Boss>(), inA);
}

// A subscriber that forgets to leave is never called once it is freed (the
// sanitizer build would report the call on freed memory).
TEST(WorldEvents, AComponentsHandlersEndWithIt) {
  // Handlers added with a component as first argument belong to it, whether they are members or
  // lambdas. The one added without an owner stays until it is removed.
  struct Counter : Component {
    int* total = nullptr;
    void OnHit(int v) { *total += v; }
  };
  World world;
  Event<int> hit;
  int total = 0, byLambda = 0, unowned = 0;
  auto* a = world.CreateObject("a")->AddComponent<Counter>();
  a->total = &total;
  hit.Add(a, &Counter::OnHit);
  hit.Add(a, [&byLambda](int v) { byLambda += v; });
  hit.Add([&unowned](int v) { unowned += v; });
  hit(1);
  Object::Destroy(&a->gameObject());
  hit(2);  // destroyed but not yet freed: it may still leave in OnDestroy
  // Both raises arrived, 1 + 2 = 3. The third raise must leave the owned sums there, while the
  // unowned one reaches 1 + 2 + 4 = 7.
  EXPECT_EQ(total, 3);
  EXPECT_EQ(byLambda, 3);
  world.Frame();  // freed
  EXPECT_EQ(hit.count(), 1u);
  hit(4);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(byLambda, 3);
  EXPECT_EQ(unowned, 7);
  hit.Add([](int) {});  // a change of the list drops the dead entries
  EXPECT_EQ(hit.count(), 2u);
}

TEST_F(WorldTest, OrderIsCreationOrderAndDeterministic) {
  for (int i = 0; i < 5; ++i) world.CreateObject("o")->AddComponent<Recorder>(std::to_string(i));
  world.headlessFrameTime = 0.01f;
  world.Frame();
  Lines l = Take();
  Lines updates;
  // Each component also logs its waking, Start and LateUpdate, so the update lines are picked out
  // before the order is compared.
  for (auto& s : l)
    if (s.ends_with(".Update")) updates.push_back(s);
  EXPECT_EQ(updates, (Lines{"0.Update", "1.Update", "2.Update", "3.Update", "4.Update"}));
}

}  // namespace

namespace {

// The counters belong to the test, so they can be read after the component is freed. All three
// pointers must be valid, since the callbacks do not check for null.
struct Counted : Component {
  int* awakes;
  int* destroys;
  int* updates;
  Counted(int* a, int* d, int* u) : awakes(a), destroys(d), updates(u) {}
  void Awake() override { ++*awakes; }
  void Update() override { ++*updates; }
  void OnDestroy() override { ++*destroys; }
};

TEST(WorldDestruction, LateAdditionsToADyingObjectGoWithIt) {
  int awakes = 0, destroys = 0, updates = 0;
  World w;
  GameObject* o = w.CreateObject("dying");
  Object::Destroy(o);
  // Adding to a marked object still returns a component, but it is not woken and is freed together
  // with the object.
  Counted* late = o->AddComponent<Counted>(&awakes, &destroys, &updates);
  GameObject* child = w.CreateObject("child", &o->transform());
  Ref<GameObject> childRef = child;
  Ref<Counted> lateRef = late;
  EXPECT_TRUE(child->destroyed());
  w.RunFrames(3);
  EXPECT_FALSE(lateRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(awakes, 0);
  EXPECT_EQ(updates, 0);

  // A live object moved under a dying parent goes too.
  GameObject* parent = w.CreateObject("parent");
  GameObject* mover = w.CreateObject("mover");
  mover->AddComponent<Counted>(&awakes, &destroys, &updates);
  Object::Destroy(parent);
  mover->transform().SetParent(&parent->transform());
  Ref<GameObject> moverRef = mover;
  w.Frame();
  EXPECT_FALSE(moverRef);
  // The one call comes from the mover, which was awake. The late component above was freed without
  // ever waking and got no OnDestroy.
  EXPECT_EQ(destroys, 1);
}

TEST(WorldDestruction, AChildLeavingItsDyingParentIsStillDestroyedOnce) {
  int awakes = 0, destroys = 0, updates = 0;
  World w;
  GameObject* parent = w.CreateObject("parent");
  GameObject* child = w.CreateObject("child", &parent->transform());
  child->AddComponent<Counted>(&awakes, &destroys, &updates);
  GameObject* keeper = w.CreateObject("keeper");
  // The mark reaches the child right away. Moving it to a live parent afterwards does not take the
  // mark back, and the new parent must lose it from its child list.
  Object::Destroy(parent);
  child->transform().SetParent(&keeper->transform());  // marked with its parent, then moved away
  Ref<GameObject> childRef = child;
  w.Frame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(keeper->transform().childCount(), 0);  // no dangling child left behind
}

TEST(WorldDestruction, OnDestroyRunsOnceWhateverTheOrderOfRequests) {
  int awakes = 0, destroys = 0, updates = 0;
  World w;
  GameObject* parent = w.CreateObject("parent");
  GameObject* child = w.CreateObject("child", &parent->transform());
  Counted* c = child->AddComponent<Counted>(&awakes, &destroys, &updates);
  // The component is now covered three times: by itself, by its object and by the object's parent.
  // It must still be torn down once.
  Object::Destroy(c);
  Object::Destroy(child);
  Object::Destroy(parent);
  w.Frame();
  EXPECT_EQ(destroys, 1);

  // An object older than its parent, torn down with the world.
  {
    // No Destroy is called here; the world's destructor does the work at the end of the scope. The
    // child was created before its parent, so plain creation order meets it first. The total goes
    // from 1 to 2.
    World inner;
    GameObject* old = inner.CreateObject("old");
    old->AddComponent<Counted>(&awakes, &destroys, &updates);
    GameObject* young = inner.CreateObject("young");
    old->transform().SetParent(&young->transform());
  }
  EXPECT_EQ(destroys, 2);
}

TEST(WorldBuild, ObjectsSwitchedOnDuringABuildWakeWithIt) {
  int awakes = 0, destroys = 0, updates = 0;
  World w;
  GameObject* o = w.CreateObject("sleeper");
  o->SetActive(false);
  o->AddComponent<Counted>(&awakes, &destroys, &updates);
  // Build puts off waking until its function returns, and this covers objects that existed before
  // the build too.
  w.Build([&] {
    o->SetActive(true);
    EXPECT_EQ(awakes, 0);  // held back until the build is complete
  });
  EXPECT_EQ(awakes, 1);
  w.Frame();
  EXPECT_EQ(updates, 1);
}

TEST(WorldStack, TheNewestLiveWorldIsCurrentWhateverOrderWorldsGo) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  EXPECT_EQ(&World::current(), b.get());
  // Removing the older world must not disturb the newer one. Once both are gone no world exists,
  // and exists() is the way to ask.
  a.reset();
  ASSERT_TRUE(World::exists());
  EXPECT_EQ(&World::current(), b.get());
  b.reset();
  EXPECT_FALSE(World::exists());
}

}  // namespace
