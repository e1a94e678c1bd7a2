/*
 * Builds complete widgets: each builder puts the widget's component on a new object, hangs faces
 * and labels under it as children, and stores pointers to them in the widget's fields. Depth
 * orders the parts: a larger z lies further back, so backgrounds sit at 0.5 and titles over faces
 * at -0.01. Builders that can refuse check their settings before creating anything, so a refusal
 * leaves no half-built object behind. Messages, notifications and the hint share TextContainer,
 * which joins a text to the background that follows it.
 */
#include "content/ui/Widgets.h"

#include "content/ui/ButtonLooks.h"
#include "content/ui/UIFactory.h"
#include "engine/core/log.h"

namespace content::ui {
namespace {

using engine::Vector2;
using engine::Vector3;

template <class T>
T* Widget(engine::Transform* parent, const std::string& name, Vector3 pos) {
  return CreateElementObject(parent, name, pos)->AddComponent<T>();
}

UIView* Face(engine::Transform* parent, const char* name, Vector2 size, const std::string& image, float z = 0) {
  engine::GameObject* o = CreateElementObject(parent, name, {0, 0, z});
  // A third of the shorter side at most, so the two borders never take more than two thirds of it
  // and a middle strip remains. A 64 x 32 face gets 32 / 3 = 10.7; from 48 units up the border is
  // 16.
  float b = std::min(16.0f, std::min(size.x, size.y) / 3);
  AddNine(*o, size, {b, b}, image);
  return o->AddComponent<UIView>();
}

bool Refuse(const std::string& name, const std::string& why) {
  engine::Log::Error("interface widget \"" + name + "\": " + why);
  return false;
}

// An axis that is not limited passes unchecked, and equal limits are accepted. The negated
// comparison also refuses a NaN limit.
bool CheckConfig(const std::string& name, const char* axis, const UIDynamicContainer::Background::Config& c) {
  if (c.limited && !(c.min <= c.max))
    return Refuse(name, std::string("background ") + axis + " min " + std::to_string(c.min) + " is above max " +
                            std::to_string(c.max));
  return true;
}

// A container that follows a text: background behind, text in front.
template <class T>
T* TextContainer(engine::Transform* parent, const std::string& name, Vector3 pos, const std::string& image,
                 const UIDynamicContainer::Background& background, float emSize, UIText*& text, UIView*& back) {
  // The height is checked only if the width passed, so one refusal logs one message. text and back
  // are then left as the caller set them.
  if (!CheckConfig(name, "width", background.width) || !CheckConfig(name, "height", background.heigth))
    return nullptr;
  T* c = Widget<T>(parent, name, pos);
  // 64 x 32 is only a starting size: the container resizes the background through the mesh editor
  // it is given below.
  back = Face(&c->transform(), "background", {64, 32}, image, 0.5f);
  c->backgroundEditor = back->meshEditor();
  c->backgroundConfig = background;
  text = AddLabel(&c->transform(), "text", {}, "", emSize);
  return c;
}

}  // namespace

UIDraggableButton* MakeDraggableButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                                       const std::string& title) {
  auto* b = Widget<UIDraggableButton>(parent, name, pos);
  b->size = size;
  auto* look = b->gameObject().AddComponent<UIDefaultButtonView>();
  engine::Transform* t = &b->transform();
  // The faces fill states by position, so the order normal, pressed, disabled, selected has to be
  // kept.
  look->states = {Face(t, "normal", size, "order_button"), Face(t, "pressed", size, "button_pressed"),
                  Face(t, "disabled", size, "button_disabled"), Face(t, "selected", size, "button_selected")};
  // Three tenths of the height, capped at 20: a button 50 high gets 15, one 80 high gets 20 rather
  // than 24.
  AddLabel(t, "title", {0, 0, -0.01f}, title, std::min(20.0f, size.y * 0.3f));
  b->view = look;
  // Shown only once size, faces and view are in place, so the call has a look to act on. Tabs and
  // toggles follow the same order.
  b->SetShow(true);
  return b;
}

UITabPanel* MakeTabPanel(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 tabSize,
                         const std::vector<std::string>& titles) {
  auto* panel = Widget<UITabPanel>(parent, name, pos);
  panel->size = {tabSize.x * static_cast<float>(titles.size()) + 8, tabSize.y + 8};
  panel->clear = true;
  // The middle of the first tab, with the row centred on the panel. Three tabs 100 wide give -150
  // + 50 = -100, so they stand at -100, 0 and 100 in a panel 308 wide, 4 units spare at each end.
  float left = -tabSize.x * static_cast<float>(titles.size()) / 2 + tabSize.x / 2;
  for (size_t i = 0; i < titles.size(); ++i) {
    auto* tab = Widget<UITabButton>(&panel->transform(), titles[i], {left + tabSize.x * static_cast<float>(i), 0, 0});
    tab->size = tabSize;
    auto* look = tab->gameObject().AddComponent<UITextTabButtonView>();
    engine::Transform* t = &tab->transform();
    look->normal = Face(t, "normal", tabSize, "tab_normal");
    look->selected = Face(t, "selected", tabSize, "tab_selected");
    look->disabled = Face(t, "disabled", tabSize, "tab_disabled");
    look->textLabel = AddLabel(t, "title", {0, 0, -0.01f}, titles[i], std::min(20.0f, tabSize.y * 0.45f));
    tab->view = look;
    tab->SetShow(true);
    panel->tabButtons.emplace_back(tab);
  }
  // Comes after the loop, since the tab it selects must already be in tabButtons with its view.
  panel->SetSelect(0);
  return panel;
}

UIToggleButton* MakeToggleButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                                 const std::string& title) {
  auto* toggle = Widget<UIToggleButton>(parent, name, pos);
  toggle->size = size;
  toggle->view = AddTextToggleLook(toggle->gameObject(), size, title);
  toggle->SetShow(true);
  return toggle;
}

UIMiniMapView* MakeMiniMapView(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                               int textureSize) {
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(size.x > 0 && size.y > 0)) {
    Refuse(name, "size must be above 0 on both axes");
    return nullptr;
  }
  if (textureSize <= 0 || textureSize > 4096) {
    Refuse(name, "textureSize must be from 1 to 4096 pixels, not " + std::to_string(textureSize));
    return nullptr;
  }
  auto* view = Widget<UIMiniMapView>(parent, name, pos);
  view->size = size;
  view->textureSize = textureSize;
  // No texture yet: the view reaches this plane through mapRenderer, which must be set before
  // renderTexture below.
  UIView* map = AddIcon(&view->transform(), "map", {}, size, nullptr);
  view->mapRenderer = map->GetComponent<engine::Renderer>();
  // 12 units larger and slightly behind, so a rim of 6 shows on each side of the map.
  Face(&view->transform(), "frame", {size.x + 12, size.y + 12}, "frame", 0.01f);
  view->renderTexture();
  return view;
}

UIDynamicContainer::Background FitText(Vector2 padding) {
  UIDynamicContainer::Background b;
  b.dynamicWidth = b.dynamicHeigth = true;
  b.width.border = padding.x;
  b.heigth.border = padding.y;
  return b;
}

UIMessageView* MakeMessageView(engine::Transform* parent, const std::string& name, Vector3 pos,
                               const UIDynamicContainer::Background& background, float emSize) {
  UIText* text = nullptr;
  UIView* back = nullptr;
  auto* m = TextContainer<UIMessageView>(parent, name, pos, "panel", background, emSize, text, back);
  // On a refusal m is null and goes back to the caller as it is.
  if (m) m->textView = text;
  return m;
}

UIListView* MakeListView(engine::Transform* parent, const std::string& name, Vector3 pos, const std::string& header,
                         float emSize) {
  auto* list = Widget<UIListView>(parent, name, pos);
  UIView* back = Face(&list->transform(), "background", {64, 32}, "panel", 0.5f);
  list->backgroundEditor = back->meshEditor();
  // The box covers the list and the distance up to the header's middle; its
  // padding takes in the header's upper half.
  const float headerEm = emSize * 1.2f;
  // The 1.4 is twice the 0.7 that places the list below, so change them together. For emSize 14
  // the header's em is 16.8 and the height padding 23.52 + 12 = 35.52.
  list->backgroundConfig = FitText({24, headerEm * 1.4f + 12});
  auto* content = AddGroup(&list->transform(), "content");
  list->content = content;
  list->headerText = AddLabel(&content->transform(), "header", {0, 0, -0.01f}, header, headerEm,
                              engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, {1, 0.85f, 0.35f, 1});
  // Hangs from its top edge, so added lines grow downwards. With a header em of 16.8 it starts
  // 11.76 + 4 = 15.76 below the header's middle.
  list->listText = AddLabel(&content->transform(), "list", {0, -(headerEm * 0.7f + 4), -0.01f}, "", emSize,
                            engine::TextAnchor::UpperCenter, engine::TextAlignment::Center);
  return list;
}

UIParamField* MakeParamField(engine::Transform* parent, const std::string& name, Vector3 pos, float width,
                             const std::string& title, const std::string& value, float emSize) {
  auto* field = Widget<UIParamField>(parent, name, pos);
  engine::Transform* t = &field->transform();
  Face(t, "background", {width, emSize * 2}, "panel", 0.5f);
  // Title and value are anchored 10 units inside opposite edges: at width 200 the title starts at
  // -90 and the value ends at 90.
  field->titleLabel = AddLabel(t, "title", {-width / 2 + 10, 0, 0}, title, emSize, engine::TextAnchor::MiddleLeft,
                               engine::TextAlignment::Left, {0.75f, 0.8f, 0.88f, 1});
  field->valueLabel = AddLabel(t, "value", {width / 2 - 10, 0, 0}, value, emSize, engine::TextAnchor::MiddleRight,
                               engine::TextAlignment::Right);
  return field;
}

UINotificationPanel* MakeNotificationPanel(engine::Transform* parent, const std::string& name, Vector3 pos, int count,
                                           float seconds) {
  auto* panel = Widget<UINotificationPanel>(parent, name, pos);
  panel->time = seconds;
  // Climbs from 0 to 1 over the first 0.15 of the curve, then holds 1 to the end.
  auto fade = engine::AnimationCurve({{0, 0, 0, 0}, {0.15f, 1, 0, 0}, {1, 1, 0, 0}});
  for (int i = 0; i < count; ++i) {
    UIText* text = nullptr;
    UIView* back = nullptr;
    auto* v = TextContainer<UINotificationView>(&panel->transform(), "notification", {}, "notification",
                                                FitText({28, 14}), 16, text, back);
    v->textView = text;
    v->backgroundView = back;
    v->fadeAnimationCurve = fade;
    panel->notifications.emplace_back(v);
  }
  UIText* text = nullptr;
  UIView* back = nullptr;
  // Kept apart from the notifications list, so it exists even when count is 0.
  auto* hint = TextContainer<UIStaticNotificationView>(&panel->transform(), "hint", {}, "hint", FitText({28, 14}), 16,
                                                       text, back);
  hint->textView = text;
  hint->backgroundView = back;
  hint->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  panel->staticNotification = hint;
  return panel;
}

}  // namespace content::ui
