/*
 * Resolves an icon request from indices to the technologies of the faction current at that moment,
 * then has the shared stage draw the model; a request that cannot be resolved is dropped and its
 * target is left as it was.
 */
#include "player/ModelIconRenderer.h"

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "presentation/ModelIcons.h"

void ModelIconRenderer::Init(int factionId) { stage_.Init(factionId); }

void ModelIconRenderer::RenderBuilding(int type, const std::shared_ptr<engine::RenderTexture>& target) {
  const Faction* f = faction_();
  if (!f || !target) return;
  const BuildingTechnology* t = f->GetTechnologyByIndex<BuildingTechnology>(type);
  // The constructor is asked only when the faction itself returns no technology for this type.
  if (!t && f->constructor) t = f->constructor->GetBuildingTechnology(type);
  if (t) stage_.RenderBuilding(t, target);
}

void ModelIconRenderer::RenderMech(int platform, int weapon, const std::shared_ptr<engine::RenderTexture>& target) {
  const Faction* f = faction_();
  const FactionConstructor* c = f ? f->constructor : nullptr;
  if (!c || !target || platform < 0 || platform >= static_cast<int>(c->mechBases.size())) return;
  const FactionConstructor::MechBase& base = c->mechBases[static_cast<size_t>(platform)];
  // A weapon index out of range, such as -1, becomes null and the platform is still sent to the
  // stage.
  const WeaponTechnology* gun = weapon >= 0 && weapon < static_cast<int>(base.weaponTechnologies.size())
                                    ? base.weaponTechnologies[static_cast<size_t>(weapon)]
                                    : nullptr;
  stage_.RenderMech(base.platformTechnology, gun, target);
}

void ModelIconRenderer::RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& target) {
  if (target) stage_.RenderRallyPoint(target);
}
