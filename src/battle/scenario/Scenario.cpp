/*
 * Ends a battle once and keeps the membership of its teams. A team has two lists, everyone who
 * joined and those still active; leaving shortens only the second. Membership tests, enmity and
 * the final result therefore still reach members who gave up, and the result is a success while
 * anyone is active.
 */
#include "battle/scenario/Scenario.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionController.h"

// The header only declares Faction, so the limit stands in both classes and is compared here.
static_assert(Scenario::Config::MAX_START_RESOURCES == Faction::MAX_RESOURCES_VALUE,
              "a participant starts with what a faction can hold");

Scenario* Scenario::Find() {
  return engine::World::current().FindSingleton<Scenario>();
}

void Scenario::Complete() {
  if (completed_) return;  // a battle ends once: no victory after a defeat, no statistics counted twice
  // Set before the event, so a handler that calls Complete again is turned away.
  completed_ = true;
  onCompleted(this);
}

void Scenario::Surrender(FactionController*) {}

void Scenario::Team::AddTeammate(FactionController* c) {
  controllers.push_back(c);
  activeControllers.push_back(c);
}

void Scenario::Team::RemoveTeammate(FactionController* c) {
  auto it = std::find(activeControllers.begin(), activeControllers.end(), c);
  if (it != activeControllers.end()) activeControllers.erase(it);
}

bool Scenario::Team::Contains(const FactionController* c) const {
  return std::find(controllers.begin(), controllers.end(), c) != controllers.end();
}

void Scenario::Team::AddEnemy(const Team& other) const {
  for (FactionController* a : controllers)
    for (FactionController* b : other.controllers)
      if (a->faction() && b->faction()) a->faction()->AddEnemy(b->faction());
}

void Scenario::Team::ScenarioComplete() const { ScenarioComplete(active()); }

void Scenario::Team::ScenarioComplete(bool success) const {
  for (FactionController* c : controllers) c->ScenarioComplete(success);
}
