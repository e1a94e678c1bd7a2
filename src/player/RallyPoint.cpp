/*
 * Keeps a flag on the navigation mesh and answers where units should gather around it. Init finds
 * the map, listens for building changes and readies the model. Both destination getters refill one
 * scratch list through a ring search that tests the mesh and the faction's units. A move, whether
 * asked for or caused by a building, goes through one checked method, which may start the timer
 * that Update runs down.
 */
#include "player/RallyPoint.h"

#include "battle/faction/Faction.h"
#include "battle/units/Unit.h"
#include "foundation/Utils.h"
#include "engine/render/camera.h"
#include "map/Map.h"
#include "player/DynamicCamera.h"
#include "ui/UIWorldMarkers.h"

using engine::Vector3;

namespace {
constexpr int GROUND_MASK = 16;
}

RallyPoint* RallyPoint::Instantiate(const engine::Template& prefab, Vector3 point) {
  engine::GameObject* o = engine::World::current().Instantiate(prefab, point, engine::Quaternion::identity());
  return o ? o->GetComponent<RallyPoint>() : nullptr;
}

void RallyPoint::Init(Faction* faction) {
  faction_ = faction;
  map_ = Map::Find();
  if (map_) map_->onBuildingGridUpdated.Add(this, &RallyPoint::OnBuildingGridUpdated);
  if (dress && faction) dress(gameObject(), faction->id);
  // The lookup by name follows dress, which may only just have put the model there; a flag already
  // set is kept.
  if (!flagTransform) flagTransform = transform().Find("Model");
  if (selectionTransfrom) {
    engine::Camera* camera = nullptr;
    if (DynamicCamera* rig = DynamicCamera::Find()) camera = rig->gameCamera;
    if (!camera) camera = engine::Camera::main();
    if (camera) selectionTransfrom->SetRotation(camera->transform().rotation());
  }
  SetSelect(false);
  RegisterElement();
}

void RallyPoint::SetSelect(bool value) {
  selected_ = value;
  if (selection) selection->SetVisible(value);
}

bool RallyPoint::SetPosition(Vector3 point, bool animated) {
  if (!map_) map_ = Map::Find();
  if (!map_ || !map_->CheckNavMeshPoint(point, GROUND_MASK, offset)) return false;
  // The qualified name is needed because the two-argument overload hides the base one.
  AObject::SetPosition(point);
  pointsList_.clear();
  if (animated) animationTimer_ = animationTime;
  return true;
}

bool RallyPoint::GetPoints(std::vector<Vector3>& list) const {
  if (!map_) return false;
  const Vector3 origin = position();
  for (int r = 1; r < maxRange; ++r) {
    // The whole square is scanned, not only its rim, but the inner places have already failed in
    // the earlier passes. With an offset of 1.5, ring 1 tests 8 places up to 1.5 away on each
    // axis, and ring 2 reaches 3.
    for (int a = -r; a <= r; ++a)
      for (int b = -r; b <= r; ++b) {
        if (a == 0 && b == 0) continue;
        Vector3 candidate = origin + Vector3::right() * (static_cast<float>(a) * offset) +
                            Vector3::forward() * (static_cast<float>(b) * offset);
        if (map_->CheckNavMeshPoint(candidate, GROUND_MASK, offset) && !CheckUnitsInPoint(candidate))
          list.push_back(candidate);
      }
    // The list must come in empty: leftovers would end the search at ring 1.
    if (!list.empty()) return true;
  }
  return false;
}

bool RallyPoint::CheckUnitsInPoint(Vector3 point) const {
  if (!faction_) return false;
  for (const Unit* u : faction_->units())
    if (Utils::IsDistanceLow(u->position(), point, u->bound)) return true;
  return false;
}

Vector3 RallyPoint::GetDestinationPoint() {
  pointsList_.clear();
  if (!GetPoints(pointsList_)) return position();
  const int i = engine::Random::Range(0, static_cast<int>(pointsList_.size()));
  return pointsList_[static_cast<size_t>(i)];
}

Vector3 RallyPoint::GetDestinationPoint(const Unit* unit) {
  pointsList_.clear();
  if (!unit || !GetPoints(pointsList_)) return position();
  const Vector3 from = unit->position();
  Vector3 best = pointsList_.front();
  for (const Vector3& p : pointsList_)
    if (Vector3::SqrDistance(p, from) < Vector3::SqrDistance(best, from)) best = p;
  return best;
}

void RallyPoint::OnBuildingGridUpdated(Map* map) {
  Vector3 free;
  if (map && map->FindBuildingFreeLocation(position(), free))
    SetPosition(map->GetNavMeshPoint(free, GROUND_MASK, RADIUS), true);
}

void RallyPoint::Update() {
  if (animationTimer_ <= 0) return;
  animationTimer_ -= engine::Time::deltaTime();
  // Runs from 0 to 1: with 0.1 of 0.4 seconds left it is 0.75, which puts the flag at -0.35. The
  // clamp makes the last step land on 1, where both default curves reach 0.
  const float s = animationTime > 0 ? 1 - std::max(animationTimer_, 0.0f) / animationTime : 1;
  if (flagTransform) flagTransform->SetLocalPosition(Vector3::up() * flagAnimationCurve.Evaluate(s));
  for (engine::Transform* t : platformTransfroms)
    if (t) t->SetLocalPosition(t->localRotation() * Vector3::forward() * platformAnimationCurve.Evaluate(s));
}
