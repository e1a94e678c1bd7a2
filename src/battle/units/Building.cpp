/*
 * Brings a building into play in two steps and keeps its view, status bar, fog observer and repair
 * in line with the unit. Prepare claims the map cell and sets health and looks; Complete then
 * makes it a unit of the faction. Without a crate both run at once, while with one Complete waits
 * for the crate's callback. Remove undoes the map and observer ties.
 */
#include "battle/units/Building.h"

#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/Faction.h"
#include "battle/units/UnitPresentation.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"

void Building::Repair() {
  if (repairController && !repairController->isRepairing()) repairController->Repair();
}

bool Building::isRepairing() const { return repairController && repairController->isRepairing(); }

void Building::Prepare(Faction* faction, bool hideView) {
  if (view) {
    view->Init(faction ? faction->id : 0);
    if (hideView) view->SetVisible(false);
  }
  // Health is set here, so a building still under its crate already has its technology's health.
  if (technology) health = technology->health;
  Map* m = map();
  zone_ = m ? m->AddBuilding(position()) : Map::NULL_ZONE;
  if (repairController) repairController->Init(this);
  // Created only once, so a repeated Init reuses the bar.
  if (!statusBar_) statusBar_ = UnitStatusBarView::Instantiate(statusBarPrefab, goTransform());
  if (statusBar_) statusBar_->Init(statusBarOffset, statusRectSize);
}

void Building::Complete(Faction* faction) {
  Unit::Init(faction);
  if (faction && faction->ally()) {
    SetVisible(true);
  } else if (observer) {
    // For a faction that is not an ally, or for none, the observer decides visibility from here
    // on.
    observer->InitAsListener([this](bool value) { SetVisible(value); });
  } else {
    // Nothing watches the fog for this building: it is in plain sight.
    SetVisible(true);
  }
}

void Building::Init(Faction* faction) {
  Prepare(faction, false);
  Complete(faction);
}

void Building::Init(Faction* faction, BuildingContainer* container) {
  if (!container) {
    Init(faction);
    return;
  }
  Prepare(faction, true);
  // The crate may open after the building has gone (demolished, the battle
  // over); only the life it was started for may complete it.
  UnitRef self(this);
  // The faction is captured as a plain pointer, so it must outlive the crate's fall and opening.
  container->Init(faction ? faction->id : 0, [self, faction] {
    if (auto* building = dynamic_cast<Building*>(self.get()))
      if (building->gameObject().activeSelf() && !building->initiated()) building->Complete(faction);
  });
}

void Building::SetSelect(bool value) {
  if (statusBar_) statusBar_->SetSelected(value);
}

void Building::Mark(float time) {
  if (statusBar_) statusBar_->Mark(time);
}

void Building::Remove() {
  if (observer) observer->Release();
  if (repairController) repairController->Release();
  if (Map* m = map()) m->RemoveBuilding(position());
  Unit::Remove();
}

void Building::Explose() {
  if (visible()) UnitExplosionView::Instantiate(explosionEffect, *this);
  Unit::Explose();
}

void Building::OnHealthUpdated() {
  if (statusBar_) statusBar_->SetStatus(heathRate());
  Unit::OnHealthUpdated();
}

void Building::SetVisible(bool value) {
  Unit::SetVisible(value);
  // The view follows visible(), the unit's resulting state, while the repair controller and status
  // bar take the requested value.
  if (view) view->SetVisible(visible());
  if (repairController) repairController->SetVisible(value);
  if (statusBar_) statusBar_->SetVisible(value);
}
