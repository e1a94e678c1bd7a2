/*
 * Charges a building's repair to its faction bit by bit, while drones fly over it purely for show.
 * Repair switches the work on and sends out the drones; FixedUpdate then gathers cost in balance,
 * pays it in whole minerals and restores health. GiveTask passes itself on as the drone's
 * callback, so a finished task leads to the next point. Init must come first, because Repair does
 * nothing without a building.
 */
#include "battle/units/BuildingRepairController.h"

#include <cmath>

#include "battle/units/Building.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/Faction.h"
#include "battle/units/UnitPresentation.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "foundation/SceneResources.h"

using engine::Vector3;

void BuildingRepairController::Init(Building* value) {
  isRepairing_ = false;
  building = value;
  balance = 0;
}

// Calling this during a repair keeps the balance, restarts the cycle of points and adds only the
// drones missing from dronesCount.
void BuildingRepairController::Repair() {
  if (!building) return;
  isRepairing_ = true;
  activePoints = points;
  while (repairDronePrefab && static_cast<int>(drones.size()) < dronesCount) {
    engine::GameObject* o = SceneResources::Pop(*repairDronePrefab, position(), rotation());
    o->transform().SetParent(&goTransform());
    o->SetActive(true);
    auto* drone = o->GetComponent<RepairDroneView>();
    if (!drone) {
      // A template without a drone on it would be popped again and again.
      o->SetActive(false);
      o->transform().SetParent(nullptr);
      SceneResources::Push(o);
      break;
    }
    drone->Init(building->faction());
    // A drone back from the pool may still be hidden from its last building's fog.
    drone->SetVisible(building->visible());
    GiveTask(drone);
    drones.push_back(drone);
  }
}

void BuildingRepairController::GiveTask(RepairDroneView* drone) {
  drone->SetTask(GetNextRepairPoint(), [this](RepairDroneView* done) { GiveTask(done); });
}

void BuildingRepairController::Stop() {
  isRepairing_ = false;
  balance = 0;
  Release();
}

void BuildingRepairController::Release() {
  while (!drones.empty()) {
    RepairDroneView* drone = drones.front();
    // The drone leaves the list before Remove runs, so the list never holds one that has already
    // been removed.
    drones.erase(drones.begin());
    drone->Remove();
  }
}

void BuildingRepairController::SetVisible(bool value) {
  for (RepairDroneView* drone : drones) drone->SetVisible(value);
}

Vector3 BuildingRepairController::GetNextRepairPoint() {
  if (activePoints.empty()) activePoints = points;
  // A building authored without repair points has only its centre to offer.
  if (activePoints.empty()) return Vector3::zero();
  // Only the drones ask, at moments their flight decides: the draw is theirs, not the battle's.
  int index = engine::Random::Visual().Range(0, static_cast<int>(activePoints.size()));
  Vector3 point = activePoints[static_cast<size_t>(index)];
  activePoints.erase(activePoints.begin() + index);
  return point;
}

void BuildingRepairController::GeneratePoints(const engine::Mesh& mesh) {
  points.clear();
  const auto& vertices = mesh.vertices();
  const auto& normals = mesh.normals();
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vector3 v = vertices[i];
    Vector3 n = i < normals.size() ? normals[i] : Vector3::zero();
    // A vertex without a normal gets a zero one, so its dot product is 0 and it is skipped.
    if (!(v.y > minPointsHeight) || Vector3::Dot(v, n) <= 0) continue;
    bool apart = true;
    // Earlier vertices win. With a ratio of 0.75 and (0, 1, 0) kept, (1, 1, 0) has cosine 0.71 and
    // stays, while (0.5, 1, 0) has 0.89 and is dropped.
    for (const Vector3& p : points)
      if (p == v || Vector3::Dot(p.normalized(), v.normalized()) > minPointsRatio) {
        apart = false;
        break;
      }
    if (apart) points.push_back(v);
  }
}

void BuildingRepairController::FixedUpdate() {
  if (!isRepairing_) return;
  const float dt = engine::Time::deltaTime();
  Faction* faction = building ? building->faction() : nullptr;
  const float h = building ? building->health : 0;
  if (faction && h > 0 && building->heathRate() < 1) {
    const float price = building->technology ? static_cast<float>(building->technology->price) : 0;
    // With speed 5, dt 0.02, h 100, rate 0.75 and price 200 a step adds 0.15; the seventh reaches
    // 1.05, pays 1 and carries 0.05 over.
    balance += repairingSpeed * dt / h * (repairingPriceRate * price);
    const float whole = std::trunc(balance);
    if (whole < 1) return;
    const int amount = static_cast<int>(whole);
    if (faction->Payment(amount)) {
      balance -= whole;
      building->RestoreHealth(whole / h);
      return;
    }
  }
  // Reached when the building or faction is missing, health is zero or full, or a payment is
  // refused; only a new Repair call resumes the work.
  isRepairing_ = false;
  balance = 0;
  Release();
}
