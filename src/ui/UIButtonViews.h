// The generic button looks: a text button, a colour button, a colour-and-icon
// button, icon and text tabs, and a text toggle. Each keeps its own copies of
// the visible, disabled and selected flags, set only through the look's
// operations.
#pragma once

#include <array>
#include <string>

#include "ui/UIButton.h"
#include "ui/UIView.h"

/// Three state elements and a label, which may hide while disabled.
class UITextButtonView : public UIButtonView {
 public:
  static constexpr int STATES = 3;
  enum class State { Normal = 0, Pressed = 1, Disabled = 2 };

  engine::Ref<UIText> label;
  bool hideTextOnDisable = false;
  std::array<engine::Ref<UIElement>, STATES> states{};
  State state = State::Normal;
  bool visible = false;

  /// The label's text; empty without a label.
  const std::string& text() const;
  void SetText(const std::string& value);
  void SetColor(engine::Color value);

  using UIButtonView::SetParams;
  void Press(bool value) override { SetState(value ? State::Pressed : State::Normal); }
  void Disable(bool value) override;
  void Show(bool value) override;
  void SetParams(const std::string& title) override { SetText(title); }
  void SetParams(engine::Color value) override { SetColor(value); }
  void SetState(State s);
};

/// One background view whose colour (or visibility) is the whole look.
class UIColorButtonView : public UIButtonView {
 public:
  engine::Ref<UIView> backgroundView;
  engine::Color defaultColor = engine::Color::white();
  engine::Color pressedColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
  bool hideOnDisabled = false;
  bool isDisabled = false;
  bool isVisible = false;

  using UIButtonView::SetParams;
  void Press(bool value) override;
  void Disable(bool value) override;
  void Show(bool value) override;
  void SetParams(engine::Color value) override;
};

/// An icon over a normal and a pressed face.
class UIColorIconButtonView : public UIButtonView {
 public:
  engine::Ref<UIView> iconView;
  engine::Ref<UIElement> normalView;
  engine::Ref<UIElement> pressedView;
  bool isVisible = false;
  bool isDisable = false;

  using UIButtonView::SetParams;
  void Press(bool value) override;
  void Disable(bool value) override;
  void Show(bool value) override;

 private:
  void Apply();
};

/// The frame rule shared by the tab looks: normal, selected and (optional) disabled frames.
struct UITabFrames {
  engine::Ref<UIElement> normal, selected, disabled;
  void Apply(bool visible, bool isSelected, bool isDisabled) const;
};

/// A tab with an icon: shows no pressed state.
class UIIconTabButtonView : public UIButtonView {
 public:
  engine::Ref<UIElement> normal, selected, disabled;
  engine::Ref<UIView> iconView;
  bool isSelected = false;
  bool isVisible = false;
  bool isDisabled = false;

  using UIButtonView::SetParams;
  void Disable(bool value) override;
  void Show(bool value) override;
  void Select(bool value) override;
  void SetParams(Icon icon) override;

 private:
  void Frames() const { UITabFrames{normal, selected, disabled}.Apply(isVisible, isSelected, isDisabled); }
};

/// A tab with a title: shows no pressed state.
class UITextTabButtonView : public UIButtonView {
 public:
  engine::Ref<UIElement> normal, selected, disabled;
  engine::Ref<UIText> textLabel;
  bool isSelected = false;
  bool isVisible = false;
  bool isDisabled = false;

  using UIButtonView::SetParams;
  void Disable(bool value) override;
  void Show(bool value) override;
  void Select(bool value) override;
  void SetParams(const std::string& title) override;

 private:
  void Frames() const { UITabFrames{normal, selected, disabled}.Apply(isVisible, isSelected, isDisabled); }
};

/// A toggle with a title over a background: normal or selected face.
class UITextToggleButtonView : public UIButtonView {
 public:
  engine::Ref<UIElement> normal, selected;
  engine::Ref<UIText> textView;
  engine::Ref<UIView> backgroundView;
  bool isVisible = false;
  bool isDisabled = false;
  bool isSelected = false;

  using UIButtonView::SetParams;
  void Disable(bool value) override;
  void Show(bool value) override;
  void Select(bool value) override;

 private:
  void Faces() const;
  void Content() const;
};
