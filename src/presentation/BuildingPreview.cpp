/*
 * Holds a set of ghost models and shows the one that matches a technology. Instantiate runs Init,
 * which merges each model's meshes and hides it; Show then picks a ghost and jumps to the point.
 * selectedElement_ links the calls, as colouring and hiding reach only that element. An animated
 * move just sets the destination, and Update glides there.
 */
#include "presentation/BuildingPreview.h"

#include "engine/core/world.h"

using engine::Vector3;

// --- Element -------------------------------------------------------------------

void BuildingPreview::Element::Init() {
  if (!renderer) return;
  std::vector<engine::CombineInstance> parts;
  for (const Component& c : components)
    if (c.mesh)
      parts.push_back({c.mesh.get(), engine::Matrix4x4::TRS(c.position, engine::Quaternion::Euler(c.rotation),
                                                            Vector3::one())});
  if (auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>()) {
    auto mesh = std::make_shared<engine::Mesh>("BuildingPreview");
    mesh->CombineMeshes(parts);
    mesh->RecalculateBounds();
    filter->sharedMesh = mesh;
  }
  materials.clear();
  // The copies let the ghost be coloured without touching materials that other objects share. An
  // empty slot gets a fresh material, so the slots keep their order.
  for (const auto& m : renderer->sharedMaterials())
    materials.push_back(m ? std::make_shared<engine::Material>(*m) : std::make_shared<engine::Material>());
  renderer->SetSharedMaterials(materials);
  SetVisible(false);
}

void BuildingPreview::Element::SetVisible(bool value) {
  if (renderer) renderer->gameObject().SetActive(value);
}

bool BuildingPreview::Element::visible() const { return renderer && renderer->gameObject().activeSelf(); }

void BuildingPreview::Element::SetColor(engine::Color color) {
  for (const auto& m : materials) m->color = color;
}

// --- BuildingPreview -------------------------------------------------------------

BuildingPreview* BuildingPreview::Instantiate(const engine::Template& prefab) {
  engine::GameObject* o = engine::World::current().Instantiate(prefab);
  auto* preview = o->GetComponent<BuildingPreview>();
  if (preview) preview->Init();
  return preview;
}

void BuildingPreview::Init() {
  for (Element& e : elements) e.Init();
  selectedElement_ = -1;
  velocity_ = Vector3::zero();
  // Starting at the current place leaves Update nothing to do until a move is asked for.
  destination_ = position();
}

void BuildingPreview::Show(Vector3 point, const Technology* technology) {
  // One ghost at a time: a preview shown for another building lets the last one go.
  if (selectedElement_ >= 0) elements[static_cast<size_t>(selectedElement_)].SetVisible(false);
  // Cleared before the search, so a null or unknown technology leaves nothing selected and
  // hidden() true.
  selectedElement_ = -1;
  SetPosition(point, false);
  // The loop runs on after a match and the index keeps the last one, so a technology must belong
  // to one element for Hide and SetColor to reach all that is shown.
  for (size_t i = 0; i < elements.size(); ++i)
    if (technology && elements[i].technology == technology) {
      elements[i].SetVisible(true);
      selectedElement_ = static_cast<int>(i);
    }
}

void BuildingPreview::SetPosition(Vector3 point, bool animated) {
  destination_ = point;
  if (animated) return;
  // Speed left over from a glide would carry into the next one.
  velocity_ = Vector3::zero();
  SetPosition(point);
}

void BuildingPreview::SetAvailability(bool value) { SetColor(value ? positiveColor : negativeColor); }

void BuildingPreview::SetColor(engine::Color color) {
  // With nothing selected the colour is dropped, so availability has to be set after Show, and
  // again when Show picks another ghost.
  if (selectedElement_ >= 0) elements[static_cast<size_t>(selectedElement_)].SetColor(color);
}

void BuildingPreview::Hide() {
  // The selection stays, which is why hidden() also asks the element whether it is visible.
  if (selectedElement_ >= 0) elements[static_cast<size_t>(selectedElement_)].SetVisible(false);
}

bool BuildingPreview::hidden() const {
  return selectedElement_ < 0 || !elements[static_cast<size_t>(selectedElement_)].visible();
}

void BuildingPreview::Update() {
  const Vector3 at = position();
  if (at == destination_) return;
  const float dt = engine::Time::deltaTime();
  SetPosition(engine::SmoothDamp(at, destination_, velocity_, dt * smoothingRatio, dt));
}
