/*
 * Recycles scene objects: Push files an instance under its current name, and Pop takes from the
 * front of the queue named after the template, creating one when nothing usable waits. The two
 * sides meet only through that name. BufferingElements stocks the queues in advance through the
 * same Pop and Push.
 */
#include "foundation/SceneResources.h"

using engine::GameObject;

SceneResources* SceneResources::current() {
  return engine::World::current().FindSingleton<SceneResources>();
}

GameObject* SceneResources::Pop(const engine::Template& item, engine::Vector3 position, engine::Quaternion rotation) {
  if (SceneResources* pool = current()) {
    auto it = pool->resources.find(item.name);
    if (it != pool->resources.end()) {
      auto& queue = it->second;
      while (!queue.empty()) {
        GameObject* instance = queue.front().get();
        queue.pop_front();
        if (!instance || instance->destroyed()) continue;  // destroyed while it waited
        instance->transform().SetPosition(position);
        instance->transform().SetRotation(rotation);
        return instance;
      }
    }
    // Also reached when the queue held nothing but destroyed instances; without a pool the
    // creation goes uncounted.
    ++pool->made_[item.name];
  }
  return InstantiateItem(item, position, rotation);
}

void SceneResources::Push(GameObject* item) {
  if (!item) return;
  SceneResources* pool = current();
  if (!pool) {
    engine::Object::Destroy(item);
    return;
  }
  pool->resources[item->name()].push_back(item);
}

size_t SceneResources::queued(const std::string& name) const {
  auto it = resources.find(name);
  return it == resources.end() ? 0 : it->second.size();
}

size_t SceneResources::made(const std::string& name) const {
  auto it = made_.find(name);
  return it == made_.end() ? 0 : it->second;
}

GameObject* SceneResources::InstantiateItem(const engine::Template& item, engine::Vector3 position,
                                            engine::Quaternion rotation) {
  GameObject* instance = engine::World::current().Instantiate(item, position, rotation);
  // Push keys on the object's name, so it must equal the template's for a later Pop to find it.
  instance->SetName(item.name);
  return instance;
}

void BufferingElements::Start() {
  for (const engine::Template* element : elements) {
    if (!element) continue;
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i) made.push_back(SceneResources::Pop(*element, position(), rotation()));
    // Pushing waits until all are popped: in the first loop, each Pop would take back the instance
    // just pushed, and a count of 3 would leave one object.
    for (GameObject* instance : made) {
      instance->SetActive(false);
      SceneResources::Push(instance);
    }
  }
}
