// Turns the battlefield's gestures into the player's commands: by the kind and
// the owner of the touched element a gesture selects mechs, sends the
// selection somewhere or at a target, opens a building, marks a drone or moves
// the rally point.
#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

class Building;
class Faction;
class InteractiveElement;
class InteractiveElementsController;
class Map;
class Mech;
class PlayerController;
class PlayerCursor;
class PlayerMechsSelection;
class RallyPoint;
class SoundManager;
class Unit;

class PlayerUnitsController : public engine::Component {
 public:
  /// A building of the player's side was tapped.
  engine::Event<Building*> onBuildingSelected;

  PlayerMechsSelection* mechsSelection = nullptr;
  const engine::Template* playerCursorPrefab = nullptr;
  /// Seconds a tapped drone stays marked.
  float markTime = 2;

  void Init(PlayerController* controller);

  void MoveUnitsTo(engine::Vector3 point, bool cursor);
  void AttackTarget(Unit* target);

  PlayerCursor* playerCursor() const { return playerCursor_; }
  Faction* faction() const;
  Map* map() const;
  SoundManager* soundManager() const;

  // The recogniser's gestures.
  void OnTap(engine::Vector3 point);
  void OnElementTap(InteractiveElement* element);
  void OnElementDoubleTap(InteractiveElement* element);
  void OnElementTouch(InteractiveElement* element);
  void OnElementMoved(InteractiveElement* element, engine::Vector3 point);
  void OnElementSwipe(InteractiveElement* element, engine::Vector3 point);
  void OnElementAssist(InteractiveElement* element, InteractiveElement* target);
  void OnElementSelectionCancel(InteractiveElement* element);
  void OnElementsSelectionCancel(InteractiveElementsController* recogniser);

 private:
  void Play(int sound);
  /// The element as a unit of the player's enemies, or null.
  Unit* Enemy(InteractiveElement* element) const;
  /// The element as one of the player's own mechs, or null.
  Mech* Own(InteractiveElement* element) const;
  void ClearCursor();

  PlayerController* controller_ = nullptr;
  PlayerCursor* playerCursor_ = nullptr;
};
