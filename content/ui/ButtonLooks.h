// Buttons with their looks, assembled from the atlas in one call each, for the
// HUD, the production screens and the menus. Every builder makes the button's
// object under parent (a layer or the interface root, so that it registers
// for touches), its look and the look's elements as children, and shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UIButtonViews.h"

namespace content::ui {

/// Four faces (normal, pressed, disabled, selected): UIDefaultButtonView.
UIButton* MakeDefaultButton(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                            engine::Vector2 size);
/// Three faces and a title: UITextButtonView.
UIButton* MakeTextButton(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                         engine::Vector2 size, const std::string& title, bool hideTextOnDisable = false);
/// A tinted face: UIColorButtonView.
UIButton* MakeColorButton(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                          engine::Vector2 size, engine::Color color, bool hideOnDisabled = false);
/// An icon over normal and pressed faces: UIColorIconButtonView.
UIButton* MakeColorIconButton(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                              engine::Vector2 size, std::shared_ptr<engine::Texture> icon);
/// Tab frames with a title: UITextTabButtonView.
UIButton* MakeTextTab(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                      engine::Vector2 size, const std::string& title);
/// Tab frames with an icon: UIIconTabButtonView.
UIButton* MakeIconTab(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                      engine::Vector2 size, std::shared_ptr<engine::Texture> icon);
/// A box that is checked when selected, with a title over a background: UITextToggleButtonView.
UIButton* MakeTextToggle(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                         engine::Vector2 size, const std::string& title);

/// The text toggle's look and elements on an object (for any listener with a view).
UITextToggleButtonView* AddTextToggleLook(engine::GameObject& object, engine::Vector2 size, const std::string& title);

/// The look of a button built here, as its class.
template <class View>
View* LookOf(UIButton* button) {
  return button ? dynamic_cast<View*>(button->view.get()) : nullptr;
}

}  // namespace content::ui
