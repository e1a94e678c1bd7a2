// Containers whose background follows their text (messages, lists), a
// title-and-value field, and the notification panel with its transient
// messages and its persistent hint.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "ui/MeshEditor.h"
#include "ui/UIView.h"

class UIDynamicContainer : public UIContainer {
 public:
  struct Background {
    struct Config {
      float border = 0;
      bool limited = false;
      float min = 0, max = 0;
      /// border + v, clamped to [min, max] when limited (builders refuse min > max).
      float GetSize(float v) const;
    };
    bool dynamicWidth = false;
    Config width;
    bool dynamicHeigth = false;
    Config heigth;
  };

  engine::Ref<MeshEditor> backgroundEditor;
  Background backgroundConfig;

  bool isDynamicBackground() const { return backgroundConfig.dynamicWidth || backgroundConfig.dynamicHeigth; }
  /// The background's size from a content size, per axis when that axis is dynamic.
  void SetBackgroundSize(engine::Vector2 value);
};

class UIMessageView : public UIDynamicContainer {
 public:
  engine::Ref<UIText> textView;
  void SetText(const std::string& text);
};

class UIListView : public UIDynamicContainer {
 public:
  engine::Ref<UIText> headerText, listText;
  engine::Ref<UIContainer> content;

  /// The lines joined with line breaks, then UpdateView.
  void SetList(const std::vector<std::string>& list);
  void UpdateView();
};

class UIParamField : public UIContainer {
 public:
  engine::Ref<UIText> titleLabel, valueLabel;
  void SetTitle(const std::string& value);
  void SetValue(const std::string& value);
};

/// A transient message: fades along its curve over its life, on unscaled time.
class UINotificationView : public UIDynamicContainer {
 public:
  engine::Ref<UIText> textView;
  engine::Ref<UIView> backgroundView;
  engine::AnimationCurve fadeAnimationCurve;
  bool hidden = true;
  float time = 0, timer = 0;
  std::function<void(UINotificationView*)> callback;

  void Show(const std::string& message, float seconds, std::function<void(UINotificationView*)> done);
  void Hide();
  void SetShow(bool value) override;
  bool show() const override { return UIContainer::show(); }
  void SetAlphaParam(float v) override;

 protected:
  void Update() override;
};

/// The persistent hint: fades in and stays until removed, on scaled time.
class UIStaticNotificationView : public UIDynamicContainer {
 public:
  enum class State { None = 0, FaceIn = 1, FadeOut = 2 };
  engine::Ref<UIText> textView;
  engine::Ref<UIView> backgroundView;
  engine::AnimationCurve fadeAnimationCurve;
  float fadeTime = 0.3f;
  float timer = 0;
  State state = State::None;

  bool hidden() const { return hidden_; }
  void Show(const std::string& message);
  /// The text and the background's size only.
  void UpdateText(const std::string& message);
  void Remove();
  void Hide();
  void SetShow(bool value) override;
  bool show() const override { return UIContainer::show(); }
  void SetAlphaParam(float v) override;

 protected:
  void Update() override;

 private:
  void SetText(const std::string& message);
  void ShowParts(bool value);
  bool hidden_ = true;
};

class UINotificationPanel : public UIContainer {
 public:
  /// The step between two slots, and the base slot while the hint is visible.
  engine::Vector3 offset{0, -50, 0};
  /// How long a notification lives, seconds.
  float time = 3;
  float smooth = 8;
  engine::Vector3 velocity;
  engine::Ref<UIStaticNotificationView> staticNotification;
  std::vector<engine::Ref<UINotificationView>> notifications;
  /// The views in use, newest first.
  std::vector<engine::Ref<UINotificationView>> dynamicNotifications;
  std::deque<engine::Ref<UINotificationView>> notificationsPool;

  /// Shows a message in the base slot, pushing older ones a slot further; dropped when no view is free.
  void ShowNotification(const std::string& text);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Base() const;
};
