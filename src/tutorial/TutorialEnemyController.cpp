/*
 * Keeps the enemy's guards near their posts. Faction events fill the lists: a new station makes a
 * mech and stores its spawn point as that mech's post, and destroyed units are taken out again. At
 * intervals FixedUpdate sends each guard home, leaves it to its fight or gives it a target. Init
 * must come before SpawnStation, or the new station goes unnoticed and gets no guard.
 */
#include "tutorial/TutorialEnemyController.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/units/Depot.h"
#include "battle/units/Mech.h"
#include "battle/units/MechController.h"
#include "battle/units/MechComponent.h"
#include "foundation/Utils.h"

using engine::Vector3;

void TutorialEnemyController::Init() {
  // A second subscription would list each building twice and give a station two guards.
  if (!faction || listening_) return;
  listening_ = true;
  faction->onBuildingAdded.Add(this, &TutorialEnemyController::OnBuildingAdded);
  faction->onMechAdded.Add(this, &TutorialEnemyController::OnMechAdded);
  faction->onMechDestroyed.Add(this, &TutorialEnemyController::OnMechDestroyed);
}

void TutorialEnemyController::OnDestroy() {
  if (!faction || !listening_) return;
  faction->onBuildingAdded.RemoveAll(this);
  faction->onMechAdded.RemoveAll(this);
  faction->onMechDestroyed.RemoveAll(this);
}

void TutorialEnemyController::AddEnemy(Faction* enemy) {
  if (faction && enemy) faction->AddEnemy(enemy);
}

void TutorialEnemyController::SpawnStation(Vector3 point) {
  if (faction && faction->constructor) faction->constructor->ConstructBuilding(STATION_INDEX, point, false);
}

void TutorialEnemyController::OnBuildingAdded(Building* building) {
  if (!building) return;
  buildings.push_back(building);
  building->onDestroyed.Add(this, &TutorialEnemyController::OnBuildingDestroyed);
  auto* station = dynamic_cast<Station*>(building);
  if (!station || !faction->constructor) return;
  const Vector3 post = station->GetSpawnPoint();
  if (Mech* guard = faction->constructor->ConstructMech(PLATFORM_INDEX, WEAPON_INDEX, post)) Guard(guard, post);
}

void TutorialEnemyController::Guard(Mech* mech, Vector3 post) { defencePointsMap[mech] = post; }

void TutorialEnemyController::OnBuildingDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &TutorialEnemyController::OnBuildingDestroyed);
  std::erase(buildings, dynamic_cast<Building*>(unit));
}

void TutorialEnemyController::OnMechAdded(Mech* mech) {
  if (!mech) return;
  mechs.push_back(mech);
  // Guards answer only to this controller.
  if (mech->controller) mech->controller->enableDefence = false;
}

void TutorialEnemyController::OnMechDestroyed(Mech* mech) {
  // FixedUpdate follows the pointers in this list, so a dead mech has to leave it; a post left in
  // the map could pass to a later mech at the same address.
  std::erase(mechs, mech);
  defencePointsMap.erase(mech);
}

void TutorialEnemyController::FixedUpdate() {
  if (!GetTick(DELAY) || !faction) return;
  for (Mech* mech : mechs) {
    auto post = defencePointsMap.find(mech);
    if (post == defencePointsMap.end()) continue;
    // Going home comes before fighting: with an activeRange of 8, a guard 9 away is sent back even
    // if it has a target.
    if (Utils::IsRangeHigh(mech->position(), post->second, activeRange)) {
      mech->MoveTo(post->second);
      continue;
    }
    if (mech->controller && mech->controller->target()) continue;
    const WeaponKind kind = mech->weapon() ? mech->weapon()->kind() : WeaponKind::Universal;
    // The search is centred on the post, not on the mech, so a chase does not widen the ground it
    // defends.
    if (Unit* target = faction->FindTarget(post->second, defenceRange, kind, nullptr)) mech->Attack(target);
  }
}
