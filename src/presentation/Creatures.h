// Harmless creatures (crabs) scattered over the open sand by an environment
// module. Each sleeps a random time; once awake, a unit of the player's side
// coming near sends it on a walk around its home, after which it sleeps again.
//
// They read the battle (the factions' units) and never change it; every draw
// they make comes from Random::Visual().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "foundation/Utils.h"
#include "map/MapEnvironment.h"

class EffectsLibrary;
class Faction;

/// A creature's animated body.
class CreatureView : public AObject {
 public:
  /// World units per second.
  float speed = 1;

  virtual void Init() {}
  virtual void MoveTo(engine::Vector3 point) { (void)point; }
  virtual void Stop() {}
};

class Creature : public AObject {
 public:
  /// Physics steps between looks around once awake.
  static constexpr int DELAY = 20;

  CreatureView* view = nullptr;
  /// A unit of the player's side closer than this (3D) wakes it.
  float activeRange = 3;
  /// How far from home a walk goes.
  Utils::FloatRange activeDistance{1, 2};
  /// How long it sleeps after each walk.
  Utils::FloatRange sleepTime{2, 6};
  engine::Vector3 basePosition;
  float sleepTimer = 0;
  /// The scenario's own list: the map is set up before the scenario creates the factions.
  const std::vector<Faction*>* factions = nullptr;

  /// A copy of the template at the pose under parent, named like the template; null
  /// when the template carries no Creature.
  static Creature* Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                               engine::Transform* parent);

  /// Starts the view and takes the spawn position as home. Without a scenario (the
  /// map's preview) the creature never wakes.
  void Init();

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  /// A walk to a random point around home; the sleep starts again at once.
  void UpdateLocation();
};

/// Places creatures on the open sand, spaced by a random distance.
class CreaturesController : public MapEnvironmentModule {
 public:
  const engine::Template* creaturePrefab = nullptr;
  /// Open-sand radius a creature's home needs, in cells.
  int area = 2;
  /// Bounds of the random spacing between homes.
  float minDistance = 4;
  float maxDistance = 8;
  std::vector<Creature*> creatures;

  void Init(Map& map) override;
};

/// The crab: a walking clip on its animator while the "Move" flag is on, the
/// body moving only once the clip has raised ReadyToMove, a puff of dust as it
/// sets off and as it stops.
class CrabCreatureView : public CreatureView {
 public:
  static constexpr const char* MOVE = "Move";
  /// The walking clip's event after which the body may move.
  static constexpr const char* READY_TO_MOVE = "ReadyToMove";

  struct Path {
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    float length() const { return (endPoint - startPoint).magnitude(); }
  };

  engine::Animator* crabAnimator = nullptr;
  engine::MeshFilter* viewMeshFilter = nullptr;
  float dustSize = 0.5f;
  engine::Vector3 dustOffset;
  std::vector<std::shared_ptr<engine::Mesh>> skins;
  bool isReadyToMove = false;
  Path path;
  /// Time left and total time of the walk.
  float timer = 0;
  float time = 0;
  EffectsLibrary* effectsLibrary = nullptr;

  /// Finds the effects library and shows a skin drawn uniformly.
  void Init() override;
  /// The walking flag on and a puff of dust, then the walk toward point. A walk of
  /// length 0, or a speed not above 0, stops at once.
  void MoveTo(engine::Vector3 point) override;
  void Stop() override;
  /// Called by the walking clip when the body may start to move.
  void ReadyToMove() { isReadyToMove = true; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Dust();
  void OnAnimationEvent(const std::string& name);
  bool listening_ = false;
};
