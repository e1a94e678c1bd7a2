/*
 * Places a unit's looks from templates: the status bar is created anew as a child of its parent,
 * while the explosion comes from the scene pool at the unit's position and rotation.
 */
#include "battle/units/UnitPresentation.h"

#include "battle/units/Unit.h"
#include "foundation/SceneResources.h"

UnitStatusBarView* UnitStatusBarView::Instantiate(const engine::Template* prefab, engine::Transform& parent) {
  if (!prefab) return nullptr;
  engine::GameObject* bar = engine::World::current().Instantiate(*prefab, &parent);
  bar->transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  return bar->GetComponent<UnitStatusBarView>();
}

void UnitExplosionView::Instantiate(const engine::Template* prefab, Unit& unit) {
  if (!prefab) return;
  engine::GameObject* effect = SceneResources::Pop(*prefab, unit.position(), unit.rotation());
  effect->SetActive(true);
  // An effect without the view component stays placed and active, just unplayed.
  if (auto* view = effect->GetComponent<UnitExplosionView>()) view->Play(unit);
}
