// The links of the planets map: one connector per link between two planet
// objects, some of them pulsing in a faction's colour (the links from the
// player's planets to the planets it may attack).
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/world.h"
#include "foundation/AObject.h"

class Planet;
class PlanetsMap;
class UILine;

class PlanetConnector : public AObject {
 public:
  Planet* planetA = nullptr;
  Planet* planetB = nullptr;
  /// The drawn band; null on a connector without drawing.
  UILine* line = nullptr;
  /// Gap left free at each end of the line, in map units.
  float offset = 0;
  /// Colour of a link between planets of different or no owners.
  engine::Color defaultColor = engine::Color::white();
  /// Link colours by faction id.
  std::vector<engine::Color> colors;
  /// The pulse over one second: 0 the default colour, 1 the highlight colour.
  engine::AnimationCurve highlightAnimation = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  /// Pulsing (set by SetHighlight, cleared by Init).
  bool highlighting = false;

  static PlanetConnector* Instantiate(const engine::Template& connectorTemplate, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::Transform* parent = nullptr);
  /// A plain connector (no line drawn) for scenes that draw none.
  static const engine::Template& DefaultTemplate();

  /// Joins the two planets: the band between them less the gaps, in the owner's colour when
  /// both have the same owner, else in the default colour; no pulse.
  void Init(Planet* a, Planet* b);
  /// Pulses in the faction's colour (fully opaque). Again while pulsing, it keeps its one pulse.
  void SetHighlight(int colorIndex);
  /// Whether the connector joins the two planets, in either order.
  bool Check(const Planet* a, const Planet* b) const {
    return (planetA == a && planetB == b) || (planetA == b && planetB == a);
  }
  void Remove();

  engine::Color highlightColor() const { return highlightColor_; }
  /// The colour the band has now.
  engine::Color color() const { return color_; }
  /// A faction id's link colour; the default one for an id without one.
  engine::Color ColorOf(int faction) const;

 protected:
  void Update() override;

 private:
  void SetColor(engine::Color value);
  engine::Color highlightColor_ = engine::Color::white();
  engine::Color color_ = engine::Color::white();
  float timer_ = 0;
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
