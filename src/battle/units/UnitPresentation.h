// What the battle's units ask of their presentation. The looks (models, bars,
// markers, effects) come from templates and may be missing: a unit without
// them still plays its part in the battle, headless or hidden.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/world.h"

class Faction;
class Unit;

/// The bar over a building, mech or drone: health, selection frame, timed mark.
class UnitStatusBarView {
 public:
  virtual ~UnitStatusBarView() = default;
  virtual void Init(engine::Vector3 pivot) = 0;
  /// Buildings also size the selection frame.
  virtual void Init(engine::Vector3 pivot, float size) = 0;
  virtual void SetStatus(float rate) = 0;
  virtual void SetVisible(bool value) = 0;
  virtual void SetSelected(bool value) = 0;
  virtual void Mark(float time) = 0;

  /// A bar made from the template under parent; null without a template or when
  /// the template carries no bar.
  static UnitStatusBarView* Instantiate(const engine::Template* prefab, engine::Transform& parent);
};

/// A unit's model and minimap marker in its owner's colours.
class UnitModelView {
 public:
  virtual ~UnitModelView() = default;
  virtual void Init(int colorScheme) = 0;
  virtual void SetVisible(bool value) = 0;
};

/// A mining drone's model, its mining laser and the mineral it carries home.
class DroneModelView {
 public:
  virtual ~DroneModelView() = default;
  virtual void Init(int colorScheme) = 0;
  virtual void SetVisible(bool value) = 0;
  /// The drone has mined: it shows the mineral it carries.
  virtual void Loaded() = 0;
  /// No laser, no mineral: unloaded, or still turning toward the crystal.
  virtual void Release() = 0;
  /// Laser, particles and sound on the crystal's point (world space); called every frame it mines.
  virtual void Mining(engine::Vector3 point) = 0;
};

/// A mech's marker on the minimap.
class MiniMapMarker {
 public:
  virtual ~MiniMapMarker() = default;
  virtual void Init(int id) = 0;
  virtual void SetVisible(bool value) = 0;
};

/// The walking, rolling or flying motion of a platform.
class MovingAnimationView {
 public:
  virtual ~MovingAnimationView() = default;
  virtual void Init() = 0;
  virtual void UpdateAnimation(float deltaTime, bool visible) = 0;
};

/// The effect shown when a unit or a mech component is blown up.
class UnitExplosionView {
 public:
  virtual ~UnitExplosionView() = default;
  virtual void Play(Unit& unit) = 0;

  /// Takes an instance of the template from the pool at the unit and plays it;
  /// nothing without a template.
  static void Instantiate(const engine::Template* prefab, Unit& unit);
};

/// A small drone that works on a building's repair points.
class RepairDroneView {
 public:
  virtual ~RepairDroneView() = default;
  virtual void Init(Faction* faction) = 0;
  /// target: a repair point in the building's local space; done is called when the point is finished.
  virtual void SetTask(engine::Vector3 target, std::function<void(RepairDroneView*)> done) = 0;
  virtual void SetVisible(bool value) = 0;
  /// Back to the pool.
  virtual void Remove() = 0;
};
