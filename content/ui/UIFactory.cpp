#include "content/ui/UIFactory.h"

#include "content/ui/UIAtlas.h"
#include "engine/core/world.h"
#include "ui/UIElement.h"

namespace content::ui {

engine::GameObject* CreateElementObject(engine::Transform* parent, const std::string& name,
                                        engine::Vector3 localPosition) {
  engine::GameObject* o = engine::World::current().CreateObject(name, parent);
  o->SetLayer(UIElement::UI_LAYER);
  o->transform().SetLocalPosition(localPosition);
  return o;
}

engine::MeshRenderer* AddImageRenderer(engine::GameObject& object) {
  if (!object.GetComponent<engine::MeshFilter>()) object.AddComponent<engine::MeshFilter>();
  auto* r = object.GetComponent<engine::MeshRenderer>();
  if (!r) r = object.AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(UIAtlas::Shared().material());
  r->frustumCulled = false;
  return r;
}

namespace {
// Settings go through the setters, so they reach a mesh that an active object built at once.
template <class Editor>
Editor* Finish(Editor* e, engine::Color color) {
  e->SetColor(color);
  return e;
}
}  // namespace

PlaneEditor* AddPlane(engine::GameObject& object, engine::Vector2 size, const std::string& image,
                      engine::Color color) {
  AddImageRenderer(object);
  auto* e = object.AddComponent<PlaneEditor>();
  e->SetUV(UIAtlas::Shared().Get(image));
  e->SetSize(size);
  return Finish(e, color);
}

PlaneNineEditor* AddNine(engine::GameObject& object, engine::Vector2 size, engine::Vector2 border,
                         const std::string& image, engine::Color color) {
  AddImageRenderer(object);
  auto* e = object.AddComponent<PlaneNineEditor>();
  e->borderSource = border;
  e->SetSize(size);
  e->SetBorder(border);
  e->SetUV(UIAtlas::Shared().Get(image));
  return Finish(e, color);
}

PlaneThreeEditor* AddThree(engine::GameObject& object, engine::Vector2 size, float border, bool vertical,
                           const std::string& image, engine::Color color) {
  AddImageRenderer(object);
  auto* e = object.AddComponent<PlaneThreeEditor>();
  e->borderSource = border;
  e->uvSource = UIAtlas::Shared().Get(image);
  e->sizeSource = size;
  e->SetVertical(vertical);
  return Finish(e, color);
}

PlaneBorderEditor* AddFrame(engine::GameObject& object, engine::Vector2 size, engine::Vector2 border,
                            const std::string& image, engine::Color color) {
  AddImageRenderer(object);
  auto* e = object.AddComponent<PlaneBorderEditor>();
  e->borderSource = border;
  e->SetSize(size);
  e->SetBorder(border);
  e->SetUV(UIAtlas::Shared().Get(image));
  return Finish(e, color);
}

MutablePlaneEditor* AddCut(engine::GameObject& object, engine::Vector2 size, const std::string& image, float ratio,
                           MutablePlaneEditor::UVAnchor anchor, engine::Color color) {
  AddImageRenderer(object);
  auto* e = object.AddComponent<MutablePlaneEditor>();
  e->uvAnchor = anchor;
  e->uvSource = UIAtlas::Shared().Get(image);
  e->sizeSource = size;
  e->Cut(ratio);
  return Finish(e, color);
}

}  // namespace content::ui
