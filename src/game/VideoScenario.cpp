/*
 * Sets up both sides of a staged battle, then works through a list of commands from the front, at
 * most one per fixed step. InitScenario places everything and only then marks the scenario
 * initiated, which is what lets FixedUpdate begin. Run turns a command into calls on the actor,
 * the player's selection and cursor, the faction or the enemy controller. Finished commands leave
 * the list, so an empty list means the script is done.
 */
#include "game/VideoScenario.h"

#include "ai/VideoEnemyController.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "foundation/Game.h"
#include "game/VideoActor.h"
#include "game/services/SoundManager.h"
#include "map/ControlPoint.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "player/PlayerCursor.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"

using Type = VideoScenario::Command::Type;
using Sound = SoundManager::Sound;

void VideoScenario::InitEnemyController(Faction* enemyFaction) {
  if (enemyController) enemyController->Init(this, enemyFaction);
}

void VideoScenario::Stage(Faction* faction, const Participant& participant) {
  // Control points are handed over before the constructor is looked at, so a faction without one
  // still holds its zones. A zone with no point on the map is skipped.
  for (int zone : participant.controlPoints)
    if (ControlPoint* point = map->GetControlPoint(zone)) point->SetFaction(faction);
  if (!faction->constructor) return;
  for (const Participant::Structure& b : participant.buildings)
    faction->constructor->ConstructBuilding(b.type, WorldPoint(b.location, true), false);
  for (const Participant::Mech& m : participant.mechs)
    faction->constructor->ConstructMech(m.platfrom, m.weapon, WorldPoint(m.location, true));
}

void VideoScenario::InitScenario() {
  Stage(playerFaction(), player);
  Stage(enemyFaction(), enemy);
  // Must stay last: commands may run from here on and expect both sides to be in place.
  SetInitiated();
}

void VideoScenario::FixedUpdate() {
  if (!initiated() || commands.empty()) return;
  Command& next = commands.front();
  // Only the front command counts down, so a cooldown is the wait after the previous command:
  // cooldowns of 1 and 2 run at about 1 and 3 seconds. Time past zero is not carried over, and
  // commands with no cooldown still take one step each.
  next.cooldown -= engine::Time::fixedDeltaTime();
  if (next.cooldown > 0) return;
  // Copied because erasing the front would leave the reference dangling. The command is off the
  // list and counted before it runs, so scriptDone and commandsRun already include it during Run.
  const Command command = next;
  commands.erase(commands.begin());
  ++commandsRun_;
  Run(command);
}

// Silent when there is no player controller or it has no sound manager.
void VideoScenario::Play(int sound) {
  if (SoundManager* s = playerController ? playerController->soundManager() : nullptr)
    s->PlaySound(static_cast<Sound>(sound));
}

void VideoScenario::Run(const Command& command) {
  Faction* own = playerFaction();
  // Each link is null when the one before it is missing, so the branches below test just the last
  // link they use.
  PlayerUnitsController* units = playerController ? playerController->unitsController : nullptr;
  PlayerMechsSelection* selection = units ? units->mechsSelection : nullptr;
  PlayerCursor* cursor = units ? units->playerCursor() : nullptr;
  HUD* hud = playerController ? playerController->hud() : nullptr;
  const std::vector<int>& p = command.parameters;
  // With no parameters the index is -1, which matches no entry in a list.
  const int first = p.empty() ? -1 : p[0];
  switch (command.type) {
    case Type::Snapshot:
      Game::SetPause(true);
      break;
    case Type::ClickButton:
      if (actor) actor->Click(command.element, CLICK_DELAY);
      break;
    case Type::OrderMech:
      // The two numbers are platform and weapon; with fewer the order is dropped.
      if (own->constructor && p.size() >= 2) AddMechOrder(own->constructor->GetMechInfo(p[0], p[1]));
      break;
    case Type::OrderBuilding:
      AddBuildingOrder(own->GetTechnologyByIndex<BuildingTechnology>(first));
      break;
    case Type::DragAndDrop:
      // An index that yields no button is harmless, since DragAndDrop turns down a null button.
      if (actor && hud && hud->buildingsPanel)
        actor->DragAndDrop(hud->buildingsPanel->GetButtonByIndex(first), WorldPoint(command.point, true), DRAG_TIME);
      break;
    case Type::SetCamera:
      if (actor) actor->SetCameraPosition(WorldPoint(command.point, false));
      break;
    case Type::SelectMechs:
      if (selection) selection->SelectMechsGroup(GetMech(own, first));
      if (GetMech(own, 0)) Play(static_cast<int>(Sound::GroupSelection));
      break;
    case Type::MoveCamera:
      if (actor) actor->MoveCamera(WorldPoint(command.point, false), CAMERA_SPEED);
      break;
    case Type::MoveMechs:
      if (selection) selection->MoveTo(WorldPoint(command.point, true));
      if (cursor) cursor->SetPoint(WorldPoint(command.point, true));
      Play(static_cast<int>(Sound::Pointer));
      break;
    case Type::EnemyAssault:
      if (enemyController) enemyController->Assault(WorldPoint(command.point, true));
      break;
    case Type::SelectMech:
      if (selection) selection->SelectMech(GetMech(own, first));
      Play(static_cast<int>(Sound::Select));
      break;
    case Type::AttackEnemy: {
      const std::vector<Unit*>& targets = own->targets();
      // The index refers to the target list as it is at this moment. With two targets, 0 and 1 are
      // taken, while 2 or -1 ends the command with no attack, cursor change or sound.
      Unit* target = first >= 0 && first < static_cast<int>(targets.size()) ? targets[static_cast<size_t>(first)] : nullptr;
      if (!target) break;
      if (selection) selection->Attack(target);
      if (cursor) cursor->SetTarget(target);
      Play(static_cast<int>(Sound::Attack));
      break;
    }
  }
}
