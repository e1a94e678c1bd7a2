// Small helpers for writing screens as C++ builders: a screen (its object,
// named like its state, with a container or a layer over the whole screen as
// its view), the scene's states controller and its named states, appear and
// disappear animations filled from the screen's tree, and edge pins. The HUD, the production and end screens
// and the menus are built with these.
#pragma once

#include <initializer_list>
#include <string>

#include "content/ui/UIFactory.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "ui/RelativeLayout.h"
#include "ui/UIAnimation.h"
#include "ui/UIController.h"
#include "ui/UILayer.h"

namespace content::ui {

/// A screen under parent: its object is named name (the state that shows it), its view a container on it.
UIScreen* MakeScreen(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition = {});
/// A screen of type T on an object of that name under root, shown by states, whose view is a layer over
/// the whole screen: a clear one lets the scene behind have what the screen's parts do not take (the
/// HUD over the battlefield), one that is not clear keeps every touch (a dialog, a menu screen).
template <class T>
T* MakeLayerScreen(engine::Transform* root, const std::string& name, UIStatesController* states, float z,
                   bool clear) {
  engine::GameObject* o = CreateElementObject(root, name, {0, 0, z});
  auto* screen = o->AddComponent<T>();
  screen->view = AddLayer(*o, {100000, 100000}, clear);
  screen->rootControler = states;
  return screen;
}
/// The scene's states controller on an object of that name; it shows its default state before its first frame.
UIStatesController* MakeStatesController(engine::Transform* parent, const std::string& name = "States");
/// Appends a state listing those controllers (added to the controller list when new); returns its index.
int AddState(UIStatesController& states, const std::string& name, std::initializer_list<UIController*> visible);

/// A fade of the controller's view from one alpha to another over seconds.
UIFadeAnimation* MakeFade(UIController& controller, float seconds, float from, float to);
/// A fade with a uniform scale of the view, each along an ease-in-out curve.
UIFadeScaleAnimation* MakeFadeScale(UIController& controller, float seconds, float fromAlpha, float toAlpha,
                                    float fromScale, float toScale);
/// Appear and disappear fades (in from 0, out to 0) for a controller.
void AddFades(UIController& controller, float seconds);
/// Fills every fade of the controller's animations from its view's tree; call once the tree is built.
void CollectFades(UIController& controller);

/// Pins the object at offset inside the given edge of the usable screen (or beside target).
RelativeLayout* Pin(engine::GameObject& object, RelativeLayout::Rule::Alignment alignment, float offset,
                    RelativeLayout::Rule::Type type = RelativeLayout::Rule::Type::Fixed,
                    RelativeLayout::Rule::OffsetType offsetType = RelativeLayout::Rule::OffsetType::Units,
                    engine::Transform* target = nullptr);

}  // namespace content::ui
