// Depots and stations raise their faction's supply limit while they stand.
// A station also has a dock where the pirates and scripted enemies spawn mechs.
#pragma once

#include "battle/units/Building.h"

class Depot : public Building {
 public:
  /// Supply it adds.
  int supply = 10;

  void OnInitiated() override;
  void Destroy() override;
};

class Station : public Building {
 public:
  /// Local spawn point.
  engine::Vector3 dockPoint{0, 0, 2};
  int supply = 10;

  engine::Vector3 GetSpawnPoint() const { return goTransform().TransformPoint(dockPoint); }
  void OnInitiated() override;
  void Destroy() override;
};

/// A laboratory: it stands so that the technologies requiring it become available.
class TechLab : public Building {};
