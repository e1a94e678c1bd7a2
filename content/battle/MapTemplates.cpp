#include "content/battle/MapTemplates.h"

#include <cmath>
#include <string>

#include "content/models/unit_looks.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

namespace content {
namespace {
// Crystals spread over an arc behind the field's centre, so drones reach each
// from the side of the control point.
constexpr int CRYSTALS = 5;
constexpr float ARC_RADIUS = 0.9f;
constexpr float ARC_DEGREES = 120.0f;
}  // namespace

const engine::Template& MineralPointTemplate() {
  static const engine::Template t{"MineralPoint", [](engine::GameObject& root) {
    auto* field = root.AddComponent<MineralPoint>();
    field->observer = root.AddComponent<FogOfWarObserver>();
    for (int i = 0; i < CRYSTALS; ++i) {
      float a = (-ARC_DEGREES / 2 + ARC_DEGREES * static_cast<float>(i) / (CRYSTALS - 1)) * engine::Mathf::Deg2Rad;
      engine::GameObject* crystal = engine::GameObject::Create("Crystal" + std::to_string(i), &root.transform());
      // The field faces its control point along +z; crystals sit behind, drones stand in front.
      crystal->transform().SetLocalPosition({std::sin(a) * ARC_RADIUS, 0, -std::cos(a) * ARC_RADIUS * 0.5f});
      MineralPoint::Crystal c;
      c.transform = &crystal->transform();
      c.meshes = {"CrystalFull", "CrystalHalf", "CrystalLow", "CrystalEmpty"};
      c.pivot = {0, 0.3f, 0.2f};
      c.spot = {0, 0, 1.2f};
      field->crystals.push_back(c);
    }
    models::DressMineralPoint(root);
  }};
  return t;
}

const engine::Template& ControlPointTemplate() {
  static const engine::Template t{"ControlPoint", [](engine::GameObject& root) {
    auto* point = root.AddComponent<ControlPoint>();
    point->mineralPointTemplate = &MineralPointTemplate();
    point->observer = root.AddComponent<FogOfWarObserver>();
    // A point watches over its whole area (areas reach some five cells from the
    // centre) and no further: the free spots lie nine or more cells away.
    point->observer->range = 8;
    models::DressControlPoint(root);
  }};
  return t;
}

}  // namespace content
