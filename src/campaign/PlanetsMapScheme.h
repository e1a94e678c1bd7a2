// The links of the planets map: one connector per link between two planet
// objects, some of them pulsing in a faction's colour (the links from the
// player's planets to the planets it may attack).
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "foundation/AObject.h"

class Planet;
class PlanetsMap;

class PlanetConnector : public AObject {
 public:
  Planet* planetA = nullptr;
  Planet* planetB = nullptr;
  /// Pulsing in the faction colour highlightColor.
  bool highlighting = false;
  int highlightColor = -1;

  static PlanetConnector* Instantiate(const engine::Template& connectorTemplate, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::Transform* parent = nullptr);
  /// A plain connector (no line drawn) for scenes that draw none.
  static const engine::Template& DefaultTemplate();

  void Init(Planet* a, Planet* b);
  void SetHighlight(int colorIndex) {
    highlighting = true;
    highlightColor = colorIndex;
  }
  /// Whether the connector joins the two planets, in either order.
  bool Check(const Planet* a, const Planet* b) const {
    return (planetA == a && planetB == b) || (planetA == b && planetB == a);
  }
  void Remove();
};

class PlanetsMapScheme : public AObject {
 public:
  /// Source of the pooled connectors; the plain one when null.
  const engine::Template* connectorTemplate = nullptr;

  /// One connector per link of the map's planets, in record and link order.
  void Init(PlanetsMap& map);
  void Clear();
  PlanetConnector* GetConnector(const Planet* a, const Planet* b) const;
  PlanetConnector* InitConnection(Planet* a, Planet* b);
  /// Every connector joining the two planets pulses in the faction's colour.
  void HighlightConnector(int faction, const Planet* a, const Planet* b);
  const std::vector<PlanetConnector*>& connectors() const { return connectors_; }

 private:
  std::vector<PlanetConnector*> connectors_;
};
