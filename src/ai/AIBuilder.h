// The bot's builder: files the building orders other modules paid for and
// places each building when its order completes: a refinery as near by ground
// path as it can stand to the minerals of the best minerals point, a factory on
// the safest point on the side away from its minerals, anything else near that
// point's centre but clear of the minerals.
#pragma once

#include <vector>

#include "ai/AIModule.h"
#include "battle/faction/FactionOrderManager.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

class Building;
class BuildingTechnology;
class ControlPoint;
class FactionConstructor;
class Map;
class Unit;

class AIBuilder : public AIModule {
 public:
  /// Half-width of the free square a factory or another building needs around its cell.
  int buildingRange = 2;
  /// Floor of the build-up ratio when choosing between equally safe points.
  float optimalBuildUpRatio = 0.5f;
  /// How far out, as a share of the zone's building radius, factories go.
  float productionRangeRatio = 0.75f;
  /// Least ground-plane distance of a supply building from every mineral field's pivot.
  float mineralsRange = 10;

  /// Orders filed and not yet placed or dropped, in filing order.
  std::vector<FactionOrderManager::BuildingOrder*> orders;
  /// The bot's buildings whose crate is still falling or opening.
  std::vector<Building*> buildings;

  /// A completed order found no place: its price went back and it was dropped (building type).
  engine::Event<int> onOrderDropped;

  /// The faction's queue takes another building order.
  bool isReady() const;

  void Init(AIController* owner) override;
  /// Places every completed order; one action per building placed.
  int Perform(float deltaTime) override;

  /// Files an order for a technology the caller has already paid for.
  void AddBuildingOrder(const BuildingTechnology* building);
  /// A building of that technology is under construction, or an order of its type is filed.
  bool CheckOrder(const BuildingTechnology* building) const;
  /// Buildings of that technology under construction plus orders of its type.
  int GetOrdersCount(const BuildingTechnology* building) const;

  // Placement; each writes the building's world position and fails when there is none.
  bool GetEconomicLocation(const ControlPoint* controlPoint, engine::Vector3& location);
  bool GetProductionLocation(const ControlPoint* controlPoint, engine::Vector3& location) const;
  bool GetSupplyLocation(const ControlPoint* controlPoint, engine::Vector3& location) const;
  /// The bot's point where its units stand best against the enemies near it, least built up on a tie.
  ControlPoint* GetSafeControlPoint() const;
  /// The share of the zone already built up or unusable; 1 for a zone without blocks.
  float GetBuildUpRatio(const ControlPoint* controlPoint) const;
  /// The player would see a building placed there (always for the player's allies).
  bool GetVisibility(engine::Vector3 location) const;
  /// The location lies clear of every mineral field of the point.
  bool CheckDistance(const ControlPoint* controlPoint, engine::Vector3 location) const;

 protected:
  void OnDestroy() override;

 private:
  void OnBuildingStartConstruction(FactionConstructor* constructor, Building* building);
  void OnBuildingInitiated(Unit* unit);
  bool Place(const FactionOrderManager::BuildingOrder& order);
  /// The world positions of the zone's blocks with a free square of that half-width, in the zone's order.
  const std::vector<engine::Vector3>& FreeLocations(const Map& m, int zone, int range) const;

  FactionConstructor* constructor_ = nullptr;
  mutable std::vector<engine::Vector3> freeLocations_;
};
