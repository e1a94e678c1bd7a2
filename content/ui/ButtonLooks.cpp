/*
 * Assembles buttons out of atlas images: the button and its look are components of one object, and
 * the faces, icon or title are children of that object. A builder calls Start, which creates the
 * object and ties look to button, then fills the look's fields, then calls Finish to show the
 * result. The text toggle goes another way, because AddTextToggleLook also serves listeners that
 * are not UIButtons and so adds the look itself. Children are placed relative to the button's
 * centre, with smaller z nearer the viewer.
 */
#include "content/ui/ButtonLooks.h"

#include <algorithm>

#include "content/ui/UIFactory.h"

namespace content::ui {
namespace {

using engine::Vector2;
using engine::Vector3;

// Faces sit at the button's depth; content (titles, icons) just in front of them.
constexpr float kContentZ = -0.01f;

// A title's em: a little under half the button's height, at most 24 units.
float TitleSize(Vector2 size) { return std::min(24.0f, size.y * 0.45f); }

// The nine-slice border: 16 units, but never more than a third of the shorter side, so that
// opposite borders leave a middle part. A 160 x 44 button gives 44 / 3 = 14.7; a 150 x 96 one
// gives the full 16.
float Border(Vector2 size) { return std::min(16.0f, std::min(size.x, size.y) / 3); }

// A nine-slice face covering the whole button, made at the button's own origin. The returned view
// is what a look keeps in order to switch between faces.
UIView* Face(engine::Transform* parent, const char* name, Vector2 size, const std::string& image) {
  engine::GameObject* o = CreateElementObject(parent, name, {});
  float b = Border(size);
  AddNine(*o, size, {b, b}, image);
  return o->AddComponent<UIView>();
}

// The icon is a square of 0.7 times the shorter side, so a 160 x 44 button gets one of 30.8 units.
// A null texture yields a plain white square of the same size, so the look still has an icon view
// to work with.
UIView* Icon(engine::Transform* parent, Vector2 size, std::shared_ptr<engine::Texture> icon) {
  float side = std::min(size.x, size.y) * 0.7f;
  if (!icon) return AddView(parent, "icon", {0, 0, kContentZ}, {side, side}, "white");
  return AddIcon(parent, "icon", {0, 0, kContentZ}, {side, side}, std::move(icon));
}

// View is deduced from the pointer passed in, which is why builders declare a typed null pointer
// first. On return that pointer and button->view refer to the same component, whose fields are
// still to be filled by the builder.
template <class View>
UIButton* Start(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size, View*& view) {
  engine::GameObject* o = CreateElementObject(parent, name, pos);
  auto* button = o->AddComponent<UIButton>();
  button->size = size;
  view = o->AddComponent<View>();
  button->view = view;
  return button;
}

// Has to be the last step of a builder: the button is shown only once its look holds its elements.
UIButton* Finish(UIButton* button) {
  button->SetShow(true);
  return button;
}

}  // namespace

// The faces go into states by position: normal, pressed, disabled, selected. A braced list is
// evaluated left to right, so the child objects are created in that order as well.
UIButton* MakeDefaultButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size) {
  UIDefaultButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  engine::Transform* t = &b->transform();
  view->states = {Face(t, "normal", size, "button_normal"), Face(t, "pressed", size, "button_pressed"),
                  Face(t, "disabled", size, "button_disabled"), Face(t, "selected", size, "button_selected")};
  return Finish(b);
}

// Has three states and no selected face, unlike the default button. The title lies 0.01 in front
// of the faces, and its size follows the height: 44 units give 19.8, and from about 53.3 units up
// it stays at 24.
UIButton* MakeTextButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                         const std::string& title, bool hideTextOnDisable) {
  UITextButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  engine::Transform* t = &b->transform();
  view->states = {Face(t, "normal", size, "button_normal"), Face(t, "pressed", size, "button_pressed"),
                  Face(t, "disabled", size, "button_disabled")};
  view->label = AddLabel(t, "title", {0, 0, kContentZ}, title, TitleSize(size));
  view->hideTextOnDisable = hideTextOnDisable;
  return Finish(b);
}

// The colour goes to two places: onto the face for its first appearance, and into defaultColor for
// the look. Changing just one of them would make the two disagree.
UIButton* MakeColorButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                          engine::Color color, bool hideOnDisabled) {
  UIColorButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  UIView* background = Face(&b->transform(), "background", size, "color_button");
  background->SetColor(color);
  view->backgroundView = background;
  view->defaultColor = color;
  view->hideOnDisabled = hideOnDisabled;
  return Finish(b);
}

// There is no disabled face here. The icon may be null, in which case Icon puts a white square in
// its place.
UIButton* MakeColorIconButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                              std::shared_ptr<engine::Texture> icon) {
  UIColorIconButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  engine::Transform* t = &b->transform();
  view->normalView = Face(t, "normal", size, "button_normal");
  view->pressedView = Face(t, "pressed", size, "button_pressed");
  view->iconView = Icon(t, size, std::move(icon));
  return Finish(b);
}

// Tab faces are named fields instead of a positional states list, so their order of creation
// carries no meaning for the look.
UIButton* MakeTextTab(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                      const std::string& title) {
  UITextTabButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  engine::Transform* t = &b->transform();
  view->normal = Face(t, "normal", size, "tab_normal");
  view->selected = Face(t, "selected", size, "tab_selected");
  view->disabled = Face(t, "disabled", size, "tab_disabled");
  view->textLabel = AddLabel(t, "title", {0, 0, kContentZ}, title, TitleSize(size));
  return Finish(b);
}

UIButton* MakeIconTab(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                      std::shared_ptr<engine::Texture> icon) {
  UIIconTabButtonView* view = nullptr;
  UIButton* b = Start(parent, name, pos, size, view);
  engine::Transform* t = &b->transform();
  view->normal = Face(t, "normal", size, "tab_normal");
  view->selected = Face(t, "selected", size, "tab_selected");
  view->disabled = Face(t, "disabled", size, "tab_disabled");
  view->iconView = Icon(t, size, std::move(icon));
  return Finish(b);
}

// Adds the look but does not connect it: the caller must assign the returned view to its listener.
// The box takes 0.8 of the height and is centred half a height in from the left edge. For 200 x 40
// the box is 32 wide at x -80, and the title starts 10 units past its right edge, at -80 + 16 + 10
// = -54.
UITextToggleButtonView* AddTextToggleLook(engine::GameObject& object, Vector2 size, const std::string& title) {
  auto* view = object.AddComponent<UITextToggleButtonView>();
  engine::Transform* t = &object.transform();
  float box = size.y * 0.8f;
  float boxX = -size.x / 2 + size.y / 2;
  // Positive z puts the background behind the box, which sits at z 0.
  view->backgroundView = AddPanel(t, "background", {0, 0, 0.01f}, size, "panel");
  engine::GameObject* off = CreateElementObject(t, "normal", {boxX, 0, 0});
  AddNine(*off, {box, box}, {box / 3, box / 3}, "toggle_off");
  view->normal = off->AddComponent<UIView>();
  engine::GameObject* on = CreateElementObject(t, "selected", {boxX, 0, 0});
  AddNine(*on, {box, box}, {box / 3, box / 3}, "toggle_on");
  view->selected = on->AddComponent<UIView>();
  view->textView = AddLabel(t, "title", {boxX + box / 2 + 10, 0, kContentZ}, title, TitleSize(size),
                            engine::TextAnchor::MiddleLeft, engine::TextAlignment::Left);
  return view;
}

// Start is not used, since it would add a look component of its own beside the one
// AddTextToggleLook adds.
UIButton* MakeTextToggle(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                         const std::string& title) {
  engine::GameObject* o = CreateElementObject(parent, name, pos);
  auto* button = o->AddComponent<UIButton>();
  button->size = size;
  button->view = AddTextToggleLook(*o, size, title);
  return Finish(button);
}

}  // namespace content::ui
