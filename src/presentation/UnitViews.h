// What a unit looks like on the battlefield: its renderers and its minimap
// marker switched with the fog of war, in its owner's colours. A building stays
// drawn where it was last seen; the refinery and the station move while on
// screen; the mining drone shows its laser and the mineral it carries.
//
// Views only read the battle: nothing here is read back by a unit, and what
// little is random comes from Random::Visual().
#pragma once

#include <memory>
#include <vector>

#include "battle/units/UnitPresentation.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

class AudioEffect;
class LaserEffect;
class MechMovingAnimation;
class ParticleEffect;

class UnitView : public engine::Component, public UnitModelView {
 public:
  /// A unit's marker on the minimap: one mesh per colour scheme (faction id).
  struct MiniMapView {
    engine::Renderer* renderer = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    std::vector<std::shared_ptr<engine::Mesh>> schemesMeshs;

    /// The marker takes the scheme's mesh; an id without one keeps the mesh it has.
    void Init(int id);
    void SetVisible(bool value);
  };

  /// Gates the idle animations: they run only while it is on screen.
  engine::Renderer* mainRenderer = nullptr;
  /// Switched by visibility.
  std::vector<engine::Renderer*> renderers;
  MiniMapView miniMapView;

  bool isVisible() const { return isVisible_; }
  void SetVisible(bool value) override;
  void Init(int colorScheme) override;

 protected:
  /// Every renderer and the marker on or off.
  void ShowAll(bool value);
  /// Each renderer takes the scheme's material, when there are schemes and the id has one.
  static void ApplyScheme(const std::vector<engine::Renderer*>& to,
                          const std::vector<std::shared_ptr<engine::Material>>& schemes, int id);
  /// Whether the main renderer was drawn in the last frame.
  bool onScreen() const;

  bool isVisible_ = false;
};

/// A building: once the player's side has seen it, it stays drawn (with its
/// marker) in its last known place under the fog until it is removed.
class BuildingView : public UnitView {
 public:
  std::vector<engine::Renderer*> schemesRenderers;
  /// By faction id.
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;

  bool isDiscovered() const { return isDiscovered_; }
  void Init(int colorScheme) override;
  void SetVisible(bool value) override;
  void SetColorScheme(int value);

 private:
  bool isDiscovered_ = false;
};

/// The refinery's pistons: neighbouring elements pump in opposite phase along
/// one offset, while the building is on screen.
class RefineryView : public BuildingView {
 public:
  std::vector<engine::Transform*> animatedElements;
  engine::Vector3 animationVector;
  /// Over [0, 1]: the share of animationVector an even element stands out by.
  engine::AnimationCurve animationCurve;
  float animationSpeed = 1;

  float timer() const { return timer_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  float timer_ = 0;
  std::vector<engine::Vector3> localPositions;
};

/// The station's rotor, turning while the station is on screen.
class StationView : public BuildingView {
 public:
  engine::Transform* animationElement = nullptr;
  /// Degrees per second about the element's own axes.
  engine::Vector3 animationAngle;

 protected:
  void Update() override;
};

/// The mining drone: its laser on the crystal, the mineral in its arms.
class DroneView : public UnitView, public DroneModelView {
 public:
  std::vector<engine::Renderer*> schemesRenderers;
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;
  engine::Transform* handsTansfrom = nullptr;
  /// Euler angles of the arms, empty and carrying.
  engine::Vector3 defaultHandsAngle;
  engine::Vector3 loadedHandAngle;
  LaserEffect* lazerEffect = nullptr;
  ParticleEffect* miningEffect = nullptr;
  MechMovingAnimation* movingAnimation = nullptr;
  engine::GameObject* miniralView = nullptr;
  AudioEffect* audioEffect = nullptr;

  void Init(int colorScheme) override;
  void SetVisible(bool value) override;
  void Mining(engine::Vector3 point) override;
  void Loaded() override;
  void Release() override;

 protected:
  void LateUpdate() override;

 private:
  /// The laser off and the arms in that pose, holding the mineral or not.
  void Unload(const engine::Quaternion& hands, bool mineral);
  engine::Quaternion defaultHandsRotation;
  engine::Quaternion loadedHandsRotation;
};

/// A mech's minimap marker; the mech holds it directly.
class MiniMapMarkerView : public engine::Component, public MiniMapMarker {
 public:
  UnitView::MiniMapView view;

  void Init(int id) override { view.Init(id); }
  void SetVisible(bool value) override { view.SetVisible(value); }
};
