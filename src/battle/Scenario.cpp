/*
 * Searches the world only while the cached reference is empty, then reuses the result.
 */
#include "battle/Scenario.h"

#include "engine/core/world.h"

Scenario* Scenario::Find() {
  if (!cached) cached = engine::World::current().FindObjectOfType<Scenario>();
  return cached.get();
}
