// A faction's battle statistics, counted from its events; the statistics screen reads them.
// It follows one faction at a time and leaves its events when destroyed.
#pragma once

#include "engine/core/object.h"

class Building;
class Faction;
class Mech;

class FactionStatictics : public engine::Component {
 public:
  void Init(Faction* faction);

  /// Buildings that joined the faction.
  int structures() const { return structures_; }
  /// Mechs that joined the faction.
  int units() const { return units_; }
  /// The faction's mechs destroyed.
  int loses() const { return loses_; }
  /// Minerals delivered.
  int minerals() const { return minerals_; }

 protected:
  void OnDestroy() override;

 private:
  void Leave();
  void OnBuildingAdded(Building*) { ++structures_; }
  void OnMechAdded(Mech*) { ++units_; }
  void OnMechDestroyed(Mech*) { ++loses_; }
  void OnResourcesAdded(int amount) { minerals_ += amount; }

  engine::Ref<Faction> faction_;
  int structures_ = 0;
  int units_ = 0;
  int loses_ = 0;
  int minerals_ = 0;
};
