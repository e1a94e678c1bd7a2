// The player's gathering point for new mechs: a pickable flag on the
// navigation mesh that hands out free places around itself, steps aside when a
// building covers its cell, and rises out of the ground where it is placed.
#pragma once

#include <functional>
#include <vector>

#include "battle/units/InteractiveElement.h"
#include "engine/core/curve.h"
#include "engine/core/world.h"

class Faction;
class Map;
class UICursor;
class Unit;

class RallyPoint : public InteractiveElement {
 public:
  static constexpr float RADIUS = 3.0f;
  /// Spacing of the places around the point; also how far a point may lie off the navigation mesh.
  float offset = 1.5f;
  /// Rings 1 to maxRange - 1 are searched for free places.
  int maxRange = 4;
  /// The selection bracket, hidden unless selected, on its carrier turned to the camera.
  UICursor* selection = nullptr;
  engine::Transform* selectionTransfrom = nullptr;
  engine::Transform* flagTransform = nullptr;
  std::vector<engine::Transform*> platformTransfroms;
  engine::AnimationCurve flagAnimationCurve = engine::AnimationCurve::Linear(0, -1.4f, 1, 0);
  engine::AnimationCurve platformAnimationCurve = engine::AnimationCurve::Linear(0, 0.3f, 1, 0);
  float animationTime = 0.4f;
  /// Gives the flag its faction's colours (the model and its materials); the flag
  /// part is found by name afterwards.
  std::function<void(engine::GameObject&, int faction)> dress;

  /// A new rally point from the template at the point.
  static RallyPoint* Instantiate(const engine::Template& prefab, engine::Vector3 point);

  void Init(Faction* faction);
  void SetSelect(bool value) override;
  bool selected() const { return selected_; }
  /// Snaps the point to the navigation mesh and moves there; false (and
  /// nothing changes) when the point lies off it.
  bool SetPosition(engine::Vector3 point, bool animated);
  /// A free place drawn at random, or the point itself when none is free.
  engine::Vector3 GetDestinationPoint();
  /// The free place nearest to the unit, or the point itself.
  engine::Vector3 GetDestinationPoint(const Unit* unit);
  /// Fills the list with the free places of the nearest ring that has any; false when none has.
  bool GetPoints(std::vector<engine::Vector3>& list) const;
  /// Some unit of the faction stands on the point.
  bool CheckUnitsInPoint(engine::Vector3 point) const;
  float animationTimer() const { return animationTimer_; }

 protected:
  void Update() override;

 private:
  void OnBuildingGridUpdated(Map* map);
  Faction* faction_ = nullptr;
  Map* map_ = nullptr;
  float animationTimer_ = 0;
  bool selected_ = false;
  std::vector<engine::Vector3> pointsList_;
};
