// The scene's object pool: inactive instances of templates kept for reuse,
// keyed by the template's name. Pop and Push never change an instance's
// active state or parent; callers deactivate before Push and activate after Pop.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/world.h"
#include "foundation/AObject.h"

class SceneResources : public engine::Component {
 public:
  /// The scene's pool, looked up once per scene; null when the scene has none.
  static SceneResources* current();

  /// An instance of item at that pose: the head of its queue, or a new one named like the template.
  static engine::GameObject* Pop(const engine::Template& item, engine::Vector3 position, engine::Quaternion rotation);
  /// Queues an instance under its current name. With no pool in the scene the
  /// instance has nowhere to wait and is destroyed.
  static void Push(engine::GameObject* item);

  /// Instances waiting under that name (tests, diagnostics).
  size_t queued(const std::string& name) const;
  /// Instances Pop had to create under that name, its queue being empty (tests, diagnostics).
  size_t made(const std::string& name) const;

 private:
  static engine::GameObject* InstantiateItem(const engine::Template& item, engine::Vector3 position,
                                             engine::Quaternion rotation);
  std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> resources;
  std::unordered_map<std::string, size_t> made_;
};

/// Fills the pool with instances of its templates before the first frame.
class BufferingElements : public AObject {
 public:
  std::vector<const engine::Template*> elements;
  int count = 1;

 protected:
  void Start() override;
};
