// Push buttons: UIButton is the touch listener (hit test, press and release,
// focus and click events, disabled and selected flags); UIButtonView is its
// exchangeable look, told what happened through a fixed set of operations and
// deciding which of its own elements are drawn.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/render/texture.h"
#include "ui/UIElement.h"

/// The look of a button, a tab, a toggle or a draggable button. Every operation
/// does nothing here; a look implements the ones it needs.
class UIButtonView : public engine::Component {
 public:
  using Icon = std::shared_ptr<engine::Texture>;

  virtual void Press(bool) {}
  virtual void Disable(bool) {}
  virtual void Show(bool) {}
  virtual void Select(bool) {}
  virtual void Blink(bool) {}
  virtual void Drag(engine::Vector3) {}
  virtual void Release() {}
  virtual void SetParams(Icon) {}
  virtual void SetParams(Icon, engine::Color) {}
  virtual void SetParams(const std::string&) {}
  virtual void SetParams(const std::string&, Icon) {}
  virtual void SetParams(const std::string&, int) {}
  virtual void SetParams(const std::string&, int, bool) {}
  virtual void SetParams(const std::string&, int, Icon) {}
  virtual void SetParams(float) {}
  virtual void SetParams(engine::Color) {}
  virtual void SetParams(bool) {}
  virtual void SetParams(int) {}
  /// A title given as a literal is a title, never the flag form.
  void SetParams(const char* title) { SetParams(std::string(title)); }

 protected:
  UIButtonView() = default;
};

class UIButton : public UIElement, public UIEventListener {
 public:
  engine::Event<UIButton*> onFocused;
  engine::Event<UIButton*> onClicked;
  engine::Ref<UIButtonView> view;
  /// The hit rectangle, centred on the button's world position.
  engine::Vector2 size{64, 64};
  /// Holds a touch that began on it.
  bool isFocused = false;
  bool isDisabled = false;
  bool isSelected = false;

  /// The element's own show, then the look's.
  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
  void SetDisable(bool value);
  bool disable() const { return isDisabled; }
  void SetSelected(bool value);
  void SetBlink(bool value);
  engine::Rect bound() const;

  int order() const override { return depth(); }
  /// False while disabled or hidden; else the rectangle test.
  bool Contains(const engine::Ray& ray) override;
  /// Always true: a button that passed Contains keeps the touch to its end.
  bool SetEvent(UITouch touch) override;
  void OnFocused();
  void OnClicked();

 protected:
  bool Inside(const engine::Ray& ray) const { return UIRectContains(position(), size, ray.origin); }
};

/// A look of four state elements (normal, pressed, disabled, selected): the last call wins.
class UIDefaultButtonView : public UIButtonView {
 public:
  static constexpr int STATES = 4;
  enum class State { Normal = 0, Pressed = 1, Disabled = 2, Selected = 3 };

  std::array<engine::Ref<UIElement>, STATES> states{};
  State state = State::Normal;
  bool visible = false;

  using UIButtonView::SetParams;
  void Press(bool value) override { SetState(value ? State::Pressed : State::Normal); }
  void Disable(bool value) override { SetState(value ? State::Disabled : State::Normal); }
  void Show(bool value) override;
  void Select(bool value) override { SetState(value ? State::Selected : State::Normal); }
  void SetState(State s);
};
