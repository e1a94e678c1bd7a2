// A faction's battle statistics, counted from its events; the statistics screen reads them.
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

 private:
  int structures_ = 0;
  int units_ = 0;
  int loses_ = 0;
  int minerals_ = 0;
};
