/*
 * Adapts a BuildingPreview to the interface the player's controller uses. Instantiate builds the
 * adapter beside the ghosts on the same object, and the other methods forward to them, doing
 * nothing when no preview is set.
 */
#include "player/BuildingPreviewPlacement.h"

#include "battle/technology/BuildingTechnology.h"
#include "presentation/BuildingPreview.h"

BuildingPlacementPreview* BuildingPreviewPlacement::Instantiate(const engine::Template& prefab) {
  engine::GameObject* o = engine::World::current().Instantiate(prefab);
  if (!o) return nullptr;
  auto* ghosts = o->GetComponent<BuildingPreview>();
  if (!ghosts) return o->GetComponent<BuildingPlacementPreview>();
  // The ghosts are initialised before the adapter is handed out, so callers can show them right
  // away.
  ghosts->Init();
  auto* placement = o->AddComponent<BuildingPreviewPlacement>();
  placement->preview = ghosts;
  return placement;
}

void BuildingPreviewPlacement::Show(engine::Vector3 point, const BuildingTechnology* technology) {
  if (preview) preview->Show(point, technology);
}

void BuildingPreviewPlacement::SetPosition(engine::Vector3 point, bool animated) {
  if (preview) preview->SetPosition(point, animated);
}

void BuildingPreviewPlacement::SetAvailability(bool value) {
  // Kept here as well, so availability() answers even without a preview.
  availability_ = value;
  if (preview) preview->SetAvailability(value);
}

void BuildingPreviewPlacement::Hide() {
  if (preview) preview->Hide();
}

bool BuildingPreviewPlacement::shown() const { return preview && !preview->hidden(); }
