/*
 * Provides the flat placement box and the bridge from icon requests to the scene's model renderer.
 * The box builds its mesh and material in Awake and is then just moved, tinted, shown and hidden.
 * The bridge turns the indices it is given into the faction's technologies and skips the drawing
 * when the renderer, the faction or the main technology is missing.
 */
#include "player/PlayerSeams.h"

#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "engine/render/mesh.h"
#include "presentation/ModelIcons.h"
#include "engine/render/renderer.h"

void PlacementBox::Awake() {
  auto mesh = engine::Meshes::Plane();
  std::vector<engine::Vector3> v = mesh->vertices();
  // A unit plane lifted a little over the ground so that it never fights it.
  for (engine::Vector3& p : v) p = {p.x * side, 0.05f, p.z * side};
  mesh->SetVertices(std::move(v));
  // The bounds must follow the resized vertices. The side is read here once, so changing it later
  // does not resize the box.
  mesh->RecalculateBounds();
  gameObject().AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  material_ = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
  material_->name = "PlacementBox";
  material_->color = validColor;
  gameObject().AddComponent<engine::MeshRenderer>()->SetMaterial(material_);
  SetShow(false);
}

// The technology is ignored: each building gets the same box, in the colour the last
// SetAvailability left.
void PlacementBox::Show(engine::Vector3 point, const BuildingTechnology*) {
  SetPosition(point, false);
  SetShow(true);
}

// The box jumps to the point whether or not animation is asked for.
void PlacementBox::SetPosition(engine::Vector3 point, bool) { AObject::SetPosition(point); }

void PlacementBox::SetAvailability(bool value) {
  availability_ = value;
  // Before Awake there is no material, and just the flag is stored.
  if (material_) material_->color = value ? validColor : invalidColor;
}

void PlacementBox::Hide() { SetShow(false); }

void ModelIconsOf::Init(int factionId) {
  if (renderer_) renderer_->Init(factionId);
}

void ModelIconsOf::RenderBuilding(int type, const std::shared_ptr<engine::RenderTexture>& target) {
  if (renderer_ && faction_)
    if (const auto* t = faction_->GetTechnologyByIndex<BuildingTechnology>(type)) renderer_->RenderBuilding(t, target);
}

void ModelIconsOf::RenderMech(int platform, int weapon, const std::shared_ptr<engine::RenderTexture>& target) {
  if (!renderer_ || !faction_) return;
  const auto* p = faction_->GetTechnologyByIndex<PlatformTechnology>(platform);
  const auto* w = faction_->GetTechnologyByIndex<WeaponTechnology>(weapon);
  // The platform is required, while a weapon that is not found is passed on as null.
  if (p) renderer_->RenderMech(p, w, target);
}

void ModelIconsOf::RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& target) {
  if (renderer_) renderer_->RenderRallyPoint(target);
}
