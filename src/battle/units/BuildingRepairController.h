// Paid repair of a building: elapsed time becomes a mineral balance, whole
// minerals are paid from the faction and each one restores a hit point, while a
// few repair drones fly between points on the building's surface.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "foundation/AObject.h"

class Building;
class RepairDroneView;
namespace engine {
struct Template;
class Mesh;
}  // namespace engine

class BuildingRepairController : public AObject {
 public:
  /// Template of the drones; without one the repair runs unseen.
  const engine::Template* repairDronePrefab = nullptr;
  int dronesCount = 2;
  /// Repair points lie above this local height.
  float minPointsHeight = 0.5f;
  /// Largest cosine allowed between the directions of two repair points.
  float minPointsRatio = 0.75f;
  float repairingSpeed = 5;
  float repairingPriceRate = 0.75f;
  /// Repair points in the building's local space (authored, or made by GeneratePoints).
  std::vector<engine::Vector3> points;

  bool isRepairing() const { return isRepairing_; }
  float repairingBalance() const { return balance; }
  const std::vector<RepairDroneView*>& repairDrones() const { return drones; }

  /// Not repairing, balance 0; the building's Init does the same.
  void Init(Building* building);
  void Repair();
  void Stop();
  /// Sends the drones back to the pool.
  void Release();
  void SetVisible(bool value);
  /// Every point once per cycle, in random order (drawn from the presentation's
  /// generator: only the drones use it); the building's origin when it has none.
  engine::Vector3 GetNextRepairPoint();
  /// Fills points from the model's vertices that face outwards, lie above
  /// minPointsHeight and point in directions apart from each other.
  void GeneratePoints(const engine::Mesh& mesh);

 protected:
  void FixedUpdate() override;

 private:
  void GiveTask(RepairDroneView* drone);

  Building* building = nullptr;
  float balance = 0;
  std::vector<RepairDroneView*> drones;
  std::vector<engine::Vector3> activePoints;
  bool isRepairing_ = false;
};
