/*
 * Keeps one drone in service by counting spawnTimer down while there is none, spawning at zero and
 * starting the count again when the drone's onDestroyed event arrives.
 */
#include "battle/units/Refinery.h"

#include "battle/faction/Faction.h"
#include "battle/units/Movement.h"
#include "map/Map.h"

using engine::Vector3;

void RefineryDrone::Init(Refinery* refinery) {
  refinery_ = refinery;
  Unit::Init(refinery ? refinery->faction() : nullptr);
}

void Refinery::Load(int minerals) {
  if (faction()) faction()->Income(minerals);
}

Vector3 Refinery::GetUploadPoint(Vector3 pivot) {
  // With the refinery at x = 0, bound 3 and pivot at x = 10, the point is x = 3.
  Vector3 point = position() + (pivot - position()).normalized() * bound;
  Map* m = map();
  return m ? m->GetNavMeshPoint(point, Movement::GROUND_AREA_MASK, 1) : point;
}

void Refinery::OnInitiated() {
  spawnTimer = SPAWN_DELAY;
  Building::OnInitiated();
}

void Refinery::FixedUpdate() {
  if (!initiated() || drone_ || !dronePrefab) return;
  spawnTimer -= engine::Time::deltaTime();
  if (spawnTimer > 0) return;
  RefineryDrone* d = Unit::Instantiate<RefineryDrone>(*dronePrefab, goTransform().TransformPoint(dockPoint), rotation());
  if (!d) {
    // A template without a drone would be popped again on every step.
    spawnTimer = respawnTime;
    return;
  }
  drone_ = d;
  // Subscribed before Init, so a loss from that moment on frees the slot.
  d->onDestroyed.Add(this, &Refinery::OnDroneDestroyed);
  d->Init(this);
}

void Refinery::OnDroneDestroyed(Unit* unit) {
  // Without this, the same object spawned again would carry the handler twice.
  unit->onDestroyed.Remove(this, &Refinery::OnDroneDestroyed);
  drone_ = nullptr;
  spawnTimer = respawnTime;
}

void Refinery::Destroy() {
  if (drone_) drone_->Explose();
  Building::Destroy();
}
