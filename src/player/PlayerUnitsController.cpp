/*
 * Turns gestures on the battlefield into selections and orders for the player's mechs. Init
 * subscribes the handlers to the gesture recogniser, and each handler sorts the element by its
 * class and by whose it is. Orders go through MoveUnitsTo and AttackTarget, which act on the
 * current selection and do nothing without one. OnElementTouch makes the selection that a later
 * swipe or assist relies on, and the cursor shows the outcome.
 */
#include "player/PlayerUnitsController.h"

#include "battle/faction/Faction.h"
#include "battle/units/Building.h"
#include "battle/units/Drone.h"
#include "battle/units/Mech.h"
#include "battle/units/MechController.h"
#include "game/services/SoundManager.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "player/HUD.h"
#include "player/InteractiveElementsController.h"
#include "player/PlayerController.h"
#include "player/PlayerCursor.h"
#include "player/PlayerMechsSelection.h"
#include "player/RallyPoint.h"

using engine::Vector3;
using Sound = SoundManager::Sound;

namespace {
/// Where the selection may stand.
constexpr int WALKABLE_MASK = -3;
}  // namespace

// Null until Init has set the controller, so callers test the result.
Faction* PlayerUnitsController::faction() const { return controller_ ? controller_->faction() : nullptr; }
Map* PlayerUnitsController::map() const { return controller_ ? controller_->map() : nullptr; }
SoundManager* PlayerUnitsController::soundManager() const {
  return controller_ ? controller_->soundManager() : nullptr;
}

void PlayerUnitsController::Play(int sound) {
  if (SoundManager* s = soundManager()) s->PlaySound(static_cast<Sound>(sound));
}

void PlayerUnitsController::Init(PlayerController* controller) {
  controller_ = controller;
  InteractiveElementsController* recogniser = nullptr;
  if (controller && controller->hud()) recogniser = controller->hud()->elementsController.get();
  // The interface's own recogniser comes first, then one found in the scene. With neither, the
  // rest is still set up but no gesture arrives.
  if (!recogniser) recogniser = InteractiveElementsController::Find();
  if (recogniser) {
    recogniser->onTap.Add(this, &PlayerUnitsController::OnTap);
    recogniser->onElementTap.Add(this, &PlayerUnitsController::OnElementTap);
    recogniser->onElementDoubleTap.Add(this, &PlayerUnitsController::OnElementDoubleTap);
    recogniser->onElementTouch.Add(this, &PlayerUnitsController::OnElementTouch);
    recogniser->onElementMoved.Add(this, &PlayerUnitsController::OnElementMoved);
    recogniser->onElementSwipe.Add(this, &PlayerUnitsController::OnElementSwipe);
    recogniser->onElementAssist.Add(this, &PlayerUnitsController::OnElementAssist);
    recogniser->onElementSelectionCancel.Add(this, &PlayerUnitsController::OnElementSelectionCancel);
    recogniser->onSelectionCancel.Add(this, &PlayerUnitsController::OnElementsSelectionCancel);
  }
  // The handler runs for mechs that join after this, so Init has to come before a mech is made for
  // the mech to get the flag.
  if (Faction* f = faction())
    // The player's mechs answer the fire they take while they hold.
    f->onMechAdded.Add(this, [](Mech* mech) {
      if (mech->controller) mech->controller->enableDefence = true;
    });
  if (playerCursorPrefab) playerCursor_ = PlayerCursor::Instantiate(*playerCursorPrefab, Vector3::zero());
  // Without a usable template a bare cursor stands in. It has no bracket and no line, so it keeps
  // its state and draws nothing.
  if (!playerCursor_) playerCursor_ = engine::World::current().CreateObject("PlayerCursor")->AddComponent<PlayerCursor>();
  if (mechsSelection) mechsSelection->Init(faction());
}

// Null for an element that is not a unit, for a unit without a faction and for one the faction
// does not count as an enemy.
Unit* PlayerUnitsController::Enemy(InteractiveElement* element) const {
  auto* unit = dynamic_cast<Unit*>(element);
  Faction* f = faction();
  return unit && f && unit->faction() && f->IsEnemy(unit) ? unit : nullptr;
}

Mech* PlayerUnitsController::Own(InteractiveElement* element) const {
  auto* mech = dynamic_cast<Mech*>(element);
  // The test for a faction matters: without it a mech of no faction would pass as the player's own
  // while the controller has none.
  return mech && faction() && mech->faction() == faction() ? mech : nullptr;
}

void PlayerUnitsController::ClearCursor() {
  if (playerCursor_) playerCursor_->Clear();
}

void PlayerUnitsController::MoveUnitsTo(Vector3 point, bool cursor) {
  if (!mechsSelection || mechsSelection->selectedMechsCount() == 0) return;
  // The point is moved onto the mesh first, so that the cursor marks the place the mechs are
  // really sent to.
  const Vector3 p = map() ? map()->GetNavMeshPoint(point, WALKABLE_MASK, 1) : point;
  mechsSelection->MoveTo(p);
  if (playerCursor_) {
    if (cursor) playerCursor_->SetPoint(p);
    else playerCursor_->Clear();
  }
  Play(static_cast<int>(Sound::Pointer));
}

void PlayerUnitsController::AttackTarget(Unit* target) {
  if (!mechsSelection || mechsSelection->selectedMechsCount() == 0) return;
  mechsSelection->Attack(target);
  if (playerCursor_) playerCursor_->SetTarget(target);
  Play(static_cast<int>(Sound::Attack));
}

void PlayerUnitsController::OnTap(Vector3 point) { MoveUnitsTo(point, true); }

void PlayerUnitsController::OnElementTap(InteractiveElement* element) {
  // Before the attack, as clearing afterwards would wipe the frame that AttackTarget puts on the
  // enemy.
  ClearCursor();
  // Enemies are tested before buildings, so an enemy building is attacked and not selected. The
  // player's own mech matches no branch: its selection was made on touch.
  if (Unit* enemy = Enemy(element)) {
    AttackTarget(enemy);
  } else if (auto* building = dynamic_cast<Building*>(element)) {
    // The mechs are released before the event, so its handlers find no mech selected.
    if (mechsSelection) mechsSelection->Clear();
    onBuildingSelected(building);
    Play(static_cast<int>(Sound::Select));
  } else if (auto* rally = dynamic_cast<RallyPoint*>(element)) {
    rally->SetSelect(false);
  } else if (auto* drone = dynamic_cast<Drone*>(element)) {
    drone->Mark(markTime);
    Play(static_cast<int>(Sound::Select));
  }
}

void PlayerUnitsController::OnElementDoubleTap(InteractiveElement* element) {
  // The attack comes before the clearing below because it needs the selection.
  if (Unit* enemy = Enemy(element)) {
    AttackTarget(enemy);
    return;
  }
  ClearCursor();
  if (!mechsSelection) return;
  // Also covers elements that are not the player's mechs: a double tap on one of those just drops
  // the selection.
  mechsSelection->Clear();
  if (Mech* mech = Own(element)) {
    mechsSelection->SelectMechsGroup(mech);
    // A mech with no neighbours in range is selected alone, without the group sound.
    if (mechsSelection->selectedMechsCount() > 1) Play(static_cast<int>(Sound::GroupSelection));
  }
}

// Touching an enemy or a building leaves the selection alone, so the tap that follows can still
// send the selected mechs to attack.
void PlayerUnitsController::OnElementTouch(InteractiveElement* element) {
  if (auto* rally = dynamic_cast<RallyPoint*>(element)) {
    if (mechsSelection) mechsSelection->Clear();
    rally->SetSelect(true);
    Play(static_cast<int>(Sound::Select));
  } else if (Mech* mech = Own(element)) {
    if (mechsSelection) mechsSelection->SelectMech(mech);
    Play(static_cast<int>(Sound::Select));
  }
}

void PlayerUnitsController::OnElementMoved(InteractiveElement* element, Vector3 point) {
  Mech* mech = Own(element);
  // A mech that died during the drag gets no new line.
  if ((mech && mech->alive()) || dynamic_cast<RallyPoint*>(element))
    if (playerCursor_) playerCursor_->SetLine(element, point);
}

void PlayerUnitsController::OnElementSwipe(InteractiveElement* element, Vector3 point) {
  if (Own(element)) {
    // Moves the whole selection and not just the swiped mech.
    MoveUnitsTo(point, true);
  } else if (auto* rally = dynamic_cast<RallyPoint*>(element)) {
    ClearCursor();
    rally->SetSelect(false);
    // Without a map or a fog controller no point counts as discovered, and the rally point stays
    // where it is.
    FogOfWarController* fog = map() ? map()->fogController : nullptr;
    // A point off the ground mesh is refused: then nothing moved and nothing sounds.
    if (fog && fog->GetDiscovered(point) && rally->SetPosition(point, true)) Play(static_cast<int>(Sound::RallyPoint));
  }
}

void PlayerUnitsController::OnElementAssist(InteractiveElement* element, InteractiveElement* target) {
  if (Own(element)) {
    // The drag's line goes first; the order below may then put its own mark.
    ClearCursor();
    if (Unit* enemy = Enemy(target)) {
      AttackTarget(enemy);
    } else if (target) {
      // To the target's rim on the side of the dragged mech.
      const Vector3 side = (element->position() - target->position()).normalized();
      // With the mech at x 10 and a target at x 4 with a bound of 2, the goal is x 6, on the near
      // side. No point marker is shown for this move.
      MoveUnitsTo(target->position() + side * target->bound, false);
    }
  } else if (dynamic_cast<Mech*>(element)) {
    // A mech of another faction takes no orders, so the cursor is cleared and nothing else
    // happens.
    ClearCursor();
  } else if (auto* rally = dynamic_cast<RallyPoint*>(element)) {
    ClearCursor();
    rally->SetSelect(false);
  }
}

// Ends a drag without an order. A mech stays selected, while the rally point loses its selection.
void PlayerUnitsController::OnElementSelectionCancel(InteractiveElement* element) {
  if (dynamic_cast<Mech*>(element)) {
    ClearCursor();
  } else if (auto* rally = dynamic_cast<RallyPoint*>(element)) {
    rally->SetSelect(false);
    ClearCursor();
  }
}

// Cancelling as a whole drops the selected mechs, unlike the cancelling of one element above.
void PlayerUnitsController::OnElementsSelectionCancel(InteractiveElementsController*) {
  if (mechsSelection && mechsSelection->selectedMechsCount() > 0) mechsSelection->Clear();
}
