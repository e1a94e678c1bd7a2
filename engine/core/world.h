// The world: every live scene object, the frame loop, time, scenes and templates.
//
// A frame runs, in order:
//   1. systems' BeginFrame (input),
//   2. as many fixed steps as the scaled time owes (none while the time scale is 0):
//      pending Starts, FixedUpdate of every component, systems' FixedStep,
//   3. pending Starts, Update, delayed calls that are due, systems' Animate,
//   4. LateUpdate, systems' Render,
//   5. destruction of everything destroyed this frame, then a requested scene load.
// Within a pass components run in creation order; components created during a
// pass join the next pass. Awake runs when a component first becomes active
// (for templates and scenes: after the whole tree is built), OnEnable follows it,
// Start is deferred until just before the component's first step or frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

/// A named recipe that builds an object tree. Instantiate names the new root
/// exactly like the template.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

/// An engine service driven by the loop (input, navigation, animation, rendering).
class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void Animate() {}
  virtual void Render() {}
  /// The active scene is about to be replaced; objects are still alive.
  virtual void SceneUnloading() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that static services (Time, Random, GameObject::Create...) use: the newest alive.
  static World& current();
  static bool exists();

  // --- objects ---
  GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  /// Builds the template's tree at a pose; Awake and OnEnable run for the whole tree
  /// after it is built.
  GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  /// Runs fn with awakening held back, then wakes everything fn created, in creation order.
  void Build(const std::function<void()>& fn);

  /// First active object, in creation order, with a component of type T (class or interface).
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  /// First active object with that name.
  GameObject* Find(std::string_view name) const;
  /// The scene's one T: found once in this world (as FindObjectOfType) and kept
  /// until it is freed, then searched for again. Every singleton's Find() comes
  /// here, so a world's lookups never hand out another world's object.
  template <class T>
  T* FindSingleton() {
    static_assert(std::is_base_of_v<Component, T>, "a singleton is a component");
    Ref<Component>& slot = SingletonSlot(typeid(T));
    if (!slot)
      if (T* found = FindObjectOfType<T>()) slot.reset(found);
    return static_cast<T*>(slot.get());
  }
  /// Drops c from the singleton lookups, so that the next Find searches again.
  void ForgetSingleton(const Component* c);
  size_t objectCount() const { return objects_.size(); }

  // --- loop ---
  /// Advances one frame by unscaledDt seconds of real time.
  void Frame(float unscaledDt);
  /// Advances one frame by the fixed headless frame time.
  void Frame() { Frame(headlessFrameTime); }
  void RunFrames(int count);
  /// Runs frames until pred() holds or maxFrames have run; returns whether it held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  void AddSystem(System* s) { systems_.push_back(s); }
  void RemoveSystem(System* s);

  // --- time ---
  float fixedDeltaTime = 0.05f;
  float headlessFrameTime = 1.0f / 30.0f;
  /// Longest scaled frame step; slower frames are cut so physics steps stay bounded.
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  /// The scaled frame step, or the fixed step while a fixed step runs.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  int64_t frameCount() const { return frameCount_; }
  int64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // --- scenes ---
  void RegisterScene(std::string name, std::function<void(World&)> build);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  /// Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  /// Replaces the active scene now; only call it outside the loop.
  void LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const;
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Object;
  friend class Transform;
  struct Invocation {
    Ref<Component> owner;
    std::string name;
    double due;
    float rate;  // 0 for a single call
    std::function<void()> fn;
  };
  struct Scene {
    std::string name;
    std::function<void(World&)> build;
  };

  void Register(Component* c);
  void Wake(Component* c);
  void RefreshRunning(Component* c);
  void RefreshTree(GameObject& o);
  void RunStarts();
  void RunPass(std::vector<Component*>& list, uint8_t bit, void (Component::*fn)());
  void RunInvocations();
  void RequestDestroy(Object* o);
  void MarkDestroyed(GameObject& o);
  void FlushDestroyed();
  void FreeObject(GameObject* o);
  void ApplySceneLoad(int index);
  int SceneIndex(const std::string& name) const;
  Ref<Component>& SingletonSlot(const std::type_info& type);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> fixedList_, updateList_, lateList_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingWake_;
  int building_ = 0;
  std::vector<Object*> destroyQueue_;
  bool listsDirty_ = false;
  std::vector<Invocation> invocations_;
  std::vector<System*> systems_;
  std::vector<std::pair<std::type_index, Ref<Component>>> singletons_;
  std::vector<Scene> scenes_;
  std::string activeScene_;
  int pendingScene_ = -1;

  float timeScale_ = 1.0f;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  int64_t frameCount_ = 0, fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

/// Time of the current world, for game code.
namespace Time {
inline float deltaTime() { return World::current().deltaTime(); }
inline float unscaledDeltaTime() { return World::current().unscaledDeltaTime(); }
inline float fixedDeltaTime() { return World::current().fixedDeltaTime; }
inline float timeScale() { return World::current().timeScale(); }
inline void SetTimeScale(float s) { World::current().SetTimeScale(s); }
inline float time() { return static_cast<float>(World::current().time()); }
inline float unscaledTime() { return static_cast<float>(World::current().unscaledTime()); }
inline int64_t frameCount() { return World::current().frameCount(); }
}  // namespace Time

}  // namespace engine
