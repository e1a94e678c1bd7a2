/*
 * Plays a timed list of actions on the staged battle, one at most per fixed step. FixedUpdate
 * counts down the first action, removes it and hands it to Run, which picks the side and calls the
 * matching helper or opens a screen. The list is used up as it plays, and scriptDone() turns true
 * when it is empty. Cells are turned into world points only when an action runs.
 */
#include "game/ScreenshotScenario.h"

#include <cmath>
#include <cstdio>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "engine/core/log.h"
#include "foundation/Game.h"
#include "map/ControlPoint.h"
#include "player/DynamicCamera.h"
#include "player/HUD.h"
#include "player/PlayerController.h"

using Type = ScreenshotScenario::Action::Type;

void ScreenshotScenario::FixedUpdate() {
  // Both factions exist once this passes, which is why Run uses the player's faction without a
  // null check.
  if (!initiated()) return;
  const float step = engine::Time::fixedDeltaTime();
  timer_ += step;
  if (!actions.empty()) {
    Action& next = actions.front();
    // Only the first action counts down, so each delay starts after the previous action has run.
    // With a step of 0.02, a cooldown of 0 drops to -0.02 and fires in that same step; several
    // such actions run on successive steps.
    next.cooldown -= step;
    if (next.cooldown < 0) {
      // Copied because next refers to the list's first element, which the erase below removes.
      const Action action = next;
      actions.erase(actions.begin());
      timer_ = 0;
      Run(action);
    }
  }
  char line[32];
  // Cut rather than rounded: 1.239 is logged as 1.23, where the format alone would give 1.24.
  std::snprintf(line, sizeof line, "%.2f", std::trunc(timer_ * 100) / 100);
  engine::Log::Debug(line);
}

Mech* ScreenshotScenario::Construct(Faction* faction, const Action& action) {
  if (!faction || !faction->constructor || action.parameters.size() < 2) return nullptr;
  return faction->constructor->ConstructMech(action.parameters[0], action.parameters[1], WorldPoint(action.point, true));
}

void ScreenshotScenario::ConstructBuilding(Faction* faction, const Action& action) {
  if (!faction || !faction->constructor || action.parameters.empty()) return;
  faction->constructor->ConstructBuilding(action.parameters[0], WorldPoint(action.point, true), false);
}

// The parameters are positions among the faction's mechs as GetMech counts them; those without a
// mech are skipped, and the rest are all sent to the same point.
void ScreenshotScenario::MoveMechs(Faction* faction, const Action& action) {
  const engine::Vector3 to = WorldPoint(action.point, true);
  for (int index : action.parameters)
    if (Mech* mech = GetMech(faction, index)) mech->MoveTo(to);
}

// Here the parameters are control point numbers, and the action's cell is not used.
void ScreenshotScenario::HandOver(Faction* faction, const Action& action) {
  for (int zone : action.parameters)
    if (ControlPoint* point = map->GetControlPoint(zone)) point->SetFaction(faction);
}

void ScreenshotScenario::Run(const Action& action) {
  Faction* own = playerFaction();
  HUD* hud = playerController ? playerController->hud() : nullptr;
  switch (action.type) {
    case Type::ConstructMech:
      Construct(own, action);
      break;
    case Type::ConstractBuilding:
      ConstructBuilding(own, action);
      break;
    case Type::OrderMech:
      // Unlike ConstructMech, this puts the design in the player's queue with a HUD button and
      // ignores the action's cell.
      if (own->constructor && action.parameters.size() >= 2)
        AddMechOrder(own->constructor->GetMechInfo(action.parameters[0], action.parameters[1]));
      break;
    case Type::OrderBuilding:
      if (!action.parameters.empty()) AddBuildingOrder(own->GetTechnologyByIndex<BuildingTechnology>(action.parameters[0]));
      break;
    case Type::CameraPosition:
      if (DynamicCamera* camera = playerController ? playerController->dynamicCamera : nullptr)
        camera->MoveTo(WorldPoint(action.point, false), false);
      break;
    case Type::Snapshot:
      Game::SetPause(true);
      break;
    case Type::BuildingsScreen:
      if (hud && hud->buildingsScreen) hud->buildingsScreen->Show();
      break;
    case Type::ConstructorScreen:
      if (hud && hud->constructorScreen) hud->constructorScreen->Show();
      break;
    case Type::MovePlayerMechs:
      MoveMechs(own, action);
      break;
    case Type::AssistPlayerMech:
      break;
    case Type::CapturePoint:
      HandOver(own, action);
      break;
    case Type::SpawnEnemyMech:
      Construct(enemyFaction(), action);
      break;
    case Type::SpawnEnemyBuilding:
      ConstructBuilding(enemyFaction(), action);
      break;
    case Type::MoveEnemyMechs:
      MoveMechs(enemyFaction(), action);
      break;
    case Type::MechExplosion:
      // The mech is built at the action's cell and blown up in the same step; Construct returns
      // null if fewer than two parameters are given.
      if (Mech* mech = Construct(own, action)) mech->Explose();
      break;
    case Type::LostPoint:
      HandOver(enemyFaction(), action);
      break;
    case Type::EnemyExplosion:
      if (Mech* mech = Construct(enemyFaction(), action)) mech->Explose();
      break;
  }
}
