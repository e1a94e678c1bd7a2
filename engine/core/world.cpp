/*
 * Takes components through their life: Register lists a new one, Wake runs Awake and then
 * OnEnable, RunStarts runs the queued Start, and the frame's passes call those that are running
 * and started. Destruction has two stages: RequestDestroy marks and queues at once, while
 * FlushDestroyed later runs the callbacks, drops raw pointers from the lists and frees the memory.
 * Callbacks may create or destroy objects midway, so the loops around them use copies, swapped-out
 * lists or a count taken beforehand.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"

namespace engine {
namespace {
// Alive worlds, oldest first; the newest is the current one.
std::vector<World*>& Worlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() { Worlds().push_back(this); }

World::~World() {
  for (auto& o : objects_)
    if (!o->destroyed()) RequestDestroy(o.get());
  FlushDestroyed();
  // Removed last, so that an OnDestroy run by the flush still finds this world through current()
  // when it is the newest.
  std::erase(Worlds(), this);
}

World& World::current() {
  assert(!Worlds().empty() && "no World exists");
  return *Worlds().back();
}

bool World::exists() { return !Worlds().empty(); }

// --- objects --------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject* o = objects_.back().get();
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

void World::Build(const std::function<void()>& fn) {
  ++building_;
  fn();
  // Only the outermost Build wakes anything: a template instantiated inside a scene's build adds
  // to the same waiting list and wakes with the scene.
  if (--building_ > 0) return;
  // Wake in creation order; components added while waking wake at once.
  std::vector<Component*> pending;
  pending.swap(pendingWake_);
  for (Component* c : pending) Wake(c);
}

GameObject* World::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* root = nullptr;
  Build([&] {
    root = CreateObject(t.name);
    root->transform().SetPositionAndRotation(position, rotation);
    if (t.build) t.build(*root);
    root->SetName(t.name);
    if (parent) root->transform().SetParent(parent, true);
  });
  return root;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
  return Instantiate(t, parent ? parent->position() : Vector3::zero(),
                     parent ? parent->rotation() : Quaternion::identity(), parent);
}

Ref<Component>& World::SingletonSlot(const std::type_info& type) {
  for (auto& [key, ref] : singletons_)
    if (key == type) return ref;
  return singletons_.emplace_back(std::type_index(type), Ref<Component>()).second;
}

void World::ForgetSingleton(const Component* c) {
  for (auto& [key, ref] : singletons_)
    if (ref.get() == c) ref.reset();
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

// A new component joins all three lists, whatever it implements; RunPass drops it from a list once
// it finds the callbacks_ bit for that pass clear.
void World::Register(Component* c) {
  fixedList_.push_back(c);
  updateList_.push_back(c);
  lateList_.push_back(c);
  if (building_ > 0)
    pendingWake_.push_back(c);
  else
    Wake(c);
}

void World::Wake(Component* c) {
  if (c->awoken_ || c->destroyed() || !c->gameObject().activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  RefreshRunning(c);
}

// Compares what the flags call for with running_ and fires OnEnable or OnDisable only on a change.
// running_ is stored before the callback, so a nested call for the same state does nothing.
void World::RefreshRunning(Component* c) {
  bool should = c->awoken_ && c->enabled_ && !c->destroyed() && c->gameObject().activeInHierarchy();
  if (should == c->running_) return;
  c->running_ = should;
  if (should) {
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.push_back(c);
    }
    c->OnEnable();
  } else {
    c->OnDisable();
  }
}

void World::RefreshTree(GameObject& o) {
  // Copy: callbacks may add components or children.
  std::vector<Component*> cs;
  cs.reserve(o.components_.size());
  for (auto& c : o.components_) cs.push_back(c.get());
  for (Component* c : cs) {
    if (!c->awoken_) {
      if (building_ == 0)
        Wake(c);
      else
        pendingWake_.push_back(c);  // woken with everything the build makes
    } else {
      RefreshRunning(c);
    }
  }
  std::vector<Transform*> children = o.transform().children();
  for (Transform* t : children) RefreshTree(t->gameObject());
}

// --- loop -----------------------------------------------------------------

void World::RunStarts() {
  // Taken once: a Start that enables other components appends to the queue, and those wait for the
  // next RunStarts.
  size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    // Cleared even when Start is skipped, so that a component disabled at this moment is queued
    // again when it next runs.
    c->startQueued_ = false;
    if (!c->started_ && c->running_ && !c->destroyed()) {
      c->started_ = true;
      c->Start();
    }
  }
  pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::RunPass(std::vector<Component*>& list, uint8_t bit, void (Component::*fn)()) {
  size_t n = list.size();
  bool prune = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!(c->callbacks_ & bit)) {
      prune = true;
      continue;
    }
    if (!c->running_ || !c->started_ || c->destroyed()) continue;
    (c->*fn)();
    // The call may have cleared the bit itself. Removal waits until after the loop, so that the
    // indices stay valid.
    if (!(c->callbacks_ & bit)) prune = true;
  }
  if (prune) std::erase_if(list, [bit](Component* c) { return !(c->callbacks_ & bit); });
}

void World::RunInvocations() {
  // Due calls run in order of due time, ties in order of scheduling.
  std::vector<size_t> due;
  for (size_t i = 0; i < invocations_.size(); ++i)
    if (invocations_[i].fn && invocations_[i].due <= time_) due.push_back(i);
  std::stable_sort(due.begin(), due.end(),
                   [this](size_t a, size_t b) { return invocations_[a].due < invocations_[b].due; });
  for (size_t i : due) {
    Invocation& inv = invocations_[i];
    Component* owner = inv.owner.get();
    if (!inv.fn || !owner || owner->destroyed()) {
      inv.fn = nullptr;
      continue;
    }
    std::function<void()> fn = inv.fn;  // the call may schedule more and move the vector
    // Counted from the due time, not from now, so repeats don't drift: due at 1.0 with rate 0.5
    // and run at 1.02, the next is due at 1.5. An entry runs at most once per frame, so overdue
    // repeats are made up one per frame.
    if (inv.rate > 0.0f)
      inv.due += inv.rate;
    else
      inv.fn = nullptr;
    fn();
  }
  std::erase_if(invocations_, [](const Invocation& i) { return !i.fn || !i.owner; });
}

void World::Frame(float unscaledDt) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(0.0f, unscaledDt);
  unscaledTime_ += unscaledDeltaTime_;
  // The cap comes before the scale: a 2-second hitch at time scale 2 gives 1/3 * 2, about 0.67
  // seconds of scaled time, while unscaledTime_ gains the full 2.
  deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime) * timeScale_;
  time_ += deltaTime_;

  for (System* s : systems_) s->BeginFrame();

  // The margin keeps rounding in the summed times from putting off a step that is due. With the
  // default 1/30-second frames and 0.05-second steps, the first three frames run 0, 1 and 1 steps.
  // fixedDeltaTime must be above zero for the loop to end.
  while (fixedTime_ + fixedDeltaTime <= time_ + 1e-9) {
    fixedTime_ += fixedDeltaTime;
    ++fixedStepCount_;
    inFixedStep_ = true;
    RunStarts();
    RunPass(fixedList_, Component::kFixed, &Component::FixedUpdate);
    for (System* s : systems_) s->FixedStep();
    inFixedStep_ = false;
  }

  RunStarts();
  RunPass(updateList_, Component::kUpdate, &Component::Update);
  RunInvocations();
  for (System* s : systems_) s->Animate();
  RunPass(lateList_, Component::kLate, &Component::LateUpdate);
  for (System* s : systems_) s->Render();

  FlushDestroyed();
  if (pendingScene_ >= 0) ApplySceneLoad(pendingScene_);
}

void World::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// pred is tested before each frame and once more after the last, so with maxFrames 0 it is still
// asked once.
bool World::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame();
  }
  return pred();
}

void World::RemoveSystem(System* s) { std::erase(systems_, s); }

// --- destruction ----------------------------------------------------------

void World::RequestDestroy(Object* o) {
  if (o->destroyed_) return;
  if (auto* go = dynamic_cast<GameObject*>(o))
    MarkDestroyed(*go);
  else
    o->destroyed_ = true;
  destroyQueue_.push_back(o);
}

// Only sets flags, so the whole tree counts as destroyed at once; running_ is left alone so that
// FlushDestroyed still knows which components need OnDisable.
void World::MarkDestroyed(GameObject& o) {
  o.destroyed_ = true;
  for (auto& c : o.components_) c->destroyed_ = true;
  for (Transform* t : o.transform().children()) MarkDestroyed(t->gameObject());
}

void World::FlushDestroyed() {
  if (destroyQueue_.empty()) return;
  auto notify = [](Component* c) {
    // A component can be reached twice, for example when a child was destroyed before its parent
    // in the same frame.
    if (c->destroyNotified_) return;
    c->destroyNotified_ = true;
    if (c->running_) {
      c->running_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  };
  std::vector<Component*> doomedComponents;
  // Callbacks first (they may destroy or create more), then free everything at once.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
          std::vector<Component*> cs;
          for (auto& c : g.components_) cs.push_back(c.get());
          for (Component* c : cs) notify(c);
          std::vector<Transform*> children = g.transform().children();
          for (Transform* t : children) walk(t->gameObject());
        };
        walk(*go);
      } else {
        auto* c = static_cast<Component*>(o);
        notify(c);
        doomedComponents.push_back(c);
      }
    }
  }

  auto dead = [](Component* c) { return c->destroyed(); };
  // These lists hold raw pointers and the test reads through them, so they are pruned before
  // anything is freed.
  std::erase_if(fixedList_, dead);
  std::erase_if(updateList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(pendingWake_, dead);

  for (Component* c : doomedComponents) {
    GameObject& g = c->gameObject();
    if (g.destroyed()) continue;  // goes with its object
    std::erase_if(g.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  for (auto& o : objects_) {
    if (!o->destroyed()) continue;
    Transform* p = o->transform().parent();
    if (p && !p->gameObject().destroyed()) {
      auto& siblings = p->children_;
      siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform()));
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
  // Refs turn null once their target is freed, so this has to follow the erasures.
  std::erase_if(invocations_, [](const Invocation& i) { return !i.owner; });
}

// --- scenes ---------------------------------------------------------------

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
  scenes_.push_back({std::move(name), std::move(build)});
}

int World::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

int World::activeSceneIndex() const { return SceneIndex(activeScene_); }

void World::LoadScene(const std::string& name) {
  int i = SceneIndex(name);
  if (i < 0) {
    Log::Warning("Scene '" + name + "' couldn't be loaded: no scene has that name.");
    return;
  }
  // A later request in the same frame replaces this one.
  pendingScene_ = i;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Warning("Scene " + std::to_string(buildIndex) + " couldn't be loaded: no scene has that index.");
    return;
  }
  pendingScene_ = buildIndex;
}

void World::LoadSceneNow(const std::string& name) {
  int i = SceneIndex(name);
  if (i < 0) {
    Log::Warning("Scene '" + name + "' couldn't be loaded: no scene has that name.");
    return;
  }
  ApplySceneLoad(i);
}

void World::ApplySceneLoad(int index) {
  // Cleared first, so that a LoadScene made while the new scene is built stays pending for the
  // next frame.
  pendingScene_ = -1;
  for (System* s : systems_) s->SceneUnloading();
  // Only roots are asked for, as children go with them; a persistent root keeps its whole tree.
  for (auto& o : objects_)
    if (!o->destroyed() && !o->transform().parent() && !o->persistent()) RequestDestroy(o.get());
  FlushDestroyed();
  activeScene_ = scenes_[static_cast<size_t>(index)].name;
  Build([&] { scenes_[static_cast<size_t>(index)].build(*this); });
}

}  // namespace engine
