/*
 * Renders pictures of models on demand by switching the stage to the requested models and then
 * firing its camera once into the caller's texture. Both renderers share the helpers below for
 * painting, shooting and placing the camera. The switching has to come before the shot, because
 * the picture is whatever the stage shows at that moment. Init changes only the materials, so a
 * picture already taken keeps its old colours until it is requested again.
 */
#include "presentation/ModelIcons.h"

#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "engine/core/world.h"

namespace {

void Show(const std::vector<engine::Renderer*>& renderers, bool value) {
  for (engine::Renderer* r : renderers)
    if (r) r->SetEnabled(value);
}

/// The scheme of that id, or null when the id is outside the list.
std::shared_ptr<engine::Material> Scheme(const std::vector<std::shared_ptr<engine::Material>>& schemes, int id) {
  // The sign is tested before the cast, since a negative id turned into size_t would become a huge
  // index.
  if (id < 0 || static_cast<size_t>(id) >= schemes.size()) return nullptr;
  return schemes[static_cast<size_t>(id)];
}

void Paint(const std::vector<engine::Renderer*>& renderers, const std::shared_ptr<engine::Material>& m) {
  for (engine::Renderer* r : renderers)
    if (r) r->SetSharedMaterial(m);
}

/// A single render of the camera into the texture, which it keeps as its target.
void Shoot(engine::Camera* camera, const std::shared_ptr<engine::RenderTexture>& texture) {
  // Without a camera or a texture no picture is taken, though the caller has already switched the
  // models.
  if (!camera || !texture) return;
  camera->targetTexture = texture;
  camera->Render();
}

void PlaceCamera(engine::Camera* camera, const engine::Transform& stage, float distance) {
  if (!camera) return;
  engine::Transform& t = camera->transform();
  // Only the position changes, so the stage ends up on the camera's view axis: with the stage at
  // the origin, forward (0, 0, 1) and distance 10, the camera goes to (0, 0, -10).
  t.SetPosition(stage.position() - t.forward() * distance);
}

}  // namespace

// --- UnitRenderer ------------------------------------------------------------------

UnitRenderer* UnitRenderer::Find() { return engine::World::current().FindSingleton<UnitRenderer>(); }

// Find asks the world for this component, so the world is told to forget it as it is destroyed.
void UnitRenderer::OnDestroy() { gameObject().world().ForgetSingleton(this); }

void UnitRenderer::Init(int colorScheme) {
  const std::shared_ptr<engine::Material> m = Scheme(colorSchemes, colorScheme);
  // Stopping here keeps a null material from being set on the renderers.
  if (!m) return;
  Paint(rallyPoint.renderers, m);
  for (const Element& e : buildings) Paint(e.renderers, m);
  for (const BaseElement& b : mechs) {
    Paint(b.element.renderers, m);
    for (const Element& c : b.children) Paint(c.renderers, m);
  }
}

void UnitRenderer::HideAll() {
  Show(rallyPoint.renderers, false);
  for (const Element& e : buildings) Show(e.renderers, false);
  for (const BaseElement& b : mechs) {
    Show(b.element.renderers, false);
    for (const Element& c : b.children) Show(c.renderers, false);
  }
}

void UnitRenderer::Render(const std::shared_ptr<engine::RenderTexture>& texture) { Shoot(rendererCamera, texture); }

void UnitRenderer::RenderBuilding(const Technology* technology, const std::shared_ptr<engine::RenderTexture>& texture) {
  HideAll();
  // The loop runs to the end, so several elements with the same technology appear together in one
  // picture.
  for (const Element& e : buildings)
    if (e.technology == technology) Show(e.renderers, true);
  Render(texture);
}

void UnitRenderer::RenderMech(const PlatformTechnology* platform, const WeaponTechnology* weapon,
                              const std::shared_ptr<engine::RenderTexture>& texture) {
  HideAll();
  // Elements hold base class pointers, so both arguments are converted once and then matched by
  // address, not by content.
  const Technology* p = platform;
  const Technology* w = weapon;
  for (const BaseElement& b : mechs) {
    if (b.element.technology != p) continue;
    Show(b.element.renderers, true);
    for (const Element& c : b.children)
      if (c.technology == w) Show(c.renderers, true);
    // Only the first element of the platform counts; a second one with the same technology stays
    // hidden.
    break;
  }
  // Reached without a match as well, so the texture receives a render of the emptied stage and
  // does not keep an earlier picture.
  Render(texture);
}

void UnitRenderer::RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& texture) {
  HideAll();
  Show(rallyPoint.renderers, true);
  Render(texture);
}

void UnitRenderer::CorrectCameraLocation() { PlaceCamera(rendererCamera, transform(), distance); }

// --- TechnologyRenderer ------------------------------------------------------------

void TechnologyRenderer::Init(int colorScheme) {
  const std::shared_ptr<engine::Material> m = Scheme(colorSchemes, colorScheme);
  if (!m) return;
  for (const Element& e : elements) Paint(e.renderers, m);
}

void TechnologyRenderer::RenderTechnology(const Technology* technology,
                                          const std::shared_ptr<engine::RenderTexture>& texture) {
  // One pass both activates the matches and deactivates the rest, so no separate hiding step is
  // needed.
  for (const Element& e : elements)
    if (e.gameObject) e.gameObject->SetActive(e.technology == technology);
  Shoot(rendererCamera, texture);
}

void TechnologyRenderer::CorrectCameraLocation() { PlaceCamera(rendererCamera, transform(), distance); }
