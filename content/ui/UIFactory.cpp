/*
 * Assembles interface elements by adding components to game objects. An element builder creates an
 * object on the interface layer, adds its image or text if it has one, and then the interface
 * component, which it returns for further settings. The image functions add the filter and
 * renderer before the mesh editor, because an active object can build its mesh as soon as the
 * editor arrives. Images share the atlas material and differ in UV rectangle and vertex colour,
 * while a textured icon leaves that material.
 */
#include "content/ui/UIFactory.h"

#include "content/ui/UIAtlas.h"

#include <algorithm>
#include "engine/core/world.h"
#include "ui/UIElement.h"
#include "ui/UILayer.h"

namespace content::ui {

engine::GameObject* CreateElementObject(engine::Transform* parent, const std::string& name,
                                        engine::Vector3 localPosition) {
  engine::GameObject* o = engine::World::current().CreateObject(name, parent);
  o->SetLayer(UIElement::UI_LAYER);
  o->transform().SetLocalPosition(localPosition);
  return o;
}

// Reuses a filter or renderer already on the object, so a second call adds no duplicate. The
// material is set either way, which switches a renderer that had another one to the atlas.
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
  // A plain field, filled before the setters that update the mesh. It gets the same border as
  // SetBorder below.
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
  // Cut comes after the fields it works from. The ratio is passed on as given; AddLinearBar clamps
  // its own first.
  e->Cut(ratio);
  return Finish(e, color);
}

const std::shared_ptr<engine::Font>& InterfaceFont() {
  // Runs once, on the first call; later calls return the same pointer. If the load fails, the
  // default font is kept for the rest of the run and the load is not tried again.
  static const std::shared_ptr<engine::Font> font = [] {
    auto f = engine::Font::Load(engine::Font::kDefaultPath, kFontPixels);
    return f ? f : engine::Font::Default();
  }();
  return font;
}

UILayer* AddLayer(engine::GameObject& object, engine::Vector2 size, bool clear) {
  auto* layer = object.AddComponent<UILayer>();
  layer->size = size;
  layer->clear = clear;
  return layer;
}

UIContainer* AddGroup(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition) {
  return CreateElementObject(parent, name, localPosition)->AddComponent<UIContainer>();
}

UIView* AddView(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                engine::Vector2 size, const std::string& image, engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  AddPlane(*o, size, image, color);
  return o->AddComponent<UIView>();
}

UIView* AddIcon(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                engine::Vector2 size, std::shared_ptr<engine::Texture> texture, engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  AddImageRenderer(*o);
  auto* e = o->AddComponent<PlaneEditor>();
  // The whole texture, not an atlas rectangle. With a null texture the atlas material stays, so
  // the plane would show the entire atlas until a texture is set.
  e->SetUV({0, 0, 1, 1});
  e->SetSize(size);
  e->SetColor(color);
  auto* view = o->AddComponent<UIView>();
  if (texture) view->SetTexture(std::move(texture));
  return view;
}

UIView* AddPanel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                 engine::Vector2 size, const std::string& image, engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  // The border stays 16 whatever the size, so the two borders take 32 units of each axis; Face in
  // Widgets.cpp shrinks it for small images.
  AddNine(*o, size, {16, 16}, image, color);
  return o->AddComponent<UIView>();
}

UIText* AddLabel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                 const std::string& text, float emSize, engine::TextAnchor anchor, engine::TextAlignment alignment,
                 engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  auto* t = o->AddComponent<engine::Text>();
  // The font goes in first because the character size is worked out from its pixel size, which
  // also keeps the em right for a fallback font of another size. For emSize 14 and 48 pixels: 14 /
  // 4.8 = 2.92, and 48 pixels x 0.1 x 2.92 gives 14 units again.
  t->SetFont(InterfaceFont());
  // One font pixel is 0.1 x characterSize local units.
  t->SetCharacterSize(emSize / (0.1f * static_cast<float>(t->font() ? t->font()->pixelSize() : kFontPixels)));
  t->SetAnchor(anchor);
  t->SetAlignment(alignment);
  t->SetColor(color);
  t->SetText(text);
  return o->AddComponent<UIText>();
}

UILinearProgressBar* AddLinearBar(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                                  engine::Vector2 size, float progress, MutablePlaneEditor::UVAnchor anchor,
                                  engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  // Only the cut is clamped here: a progress of 1.2 cuts the plane at 1, while SetProgress
  // receives 1.2.
  AddCut(*o, size, "bar_fill", std::clamp(progress, 0.0f, 1.0f), anchor, color);
  auto* bar = o->AddComponent<UILinearProgressBar>();
  bar->SetProgress(progress);
  return bar;
}

}  // namespace content::ui
