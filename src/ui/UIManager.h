// The root touch source, on the interface camera's object: each frame it turns
// the platform's touches (phones and tablets) or the mouse (everywhere else:
// left button is touch 0, right button touch 1) into UITouch values and
// dispatches them to its listeners.
#pragma once

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "ui/UIElement.h"
#include "ui/UIListenerList.h"

class UIManager : public engine::Component, public UIEventSource {
 public:
  static constexpr int TOUCHES = UIListenerList::TOUCHES;
  /// Half-height of the interface camera's view, in interface units.
  static constexpr int SIZE = 320;

  engine::Ref<engine::Camera> uiCamera;
  bool multitouch = true;

  /// The scene's manager, searched for once in the current world and kept until it is gone.
  static UIManager* current();
  /// Width of the screen's safe area over the screen's height; 16:9 while the
  /// screen has no height (headless).
  float layoutAspect() const;
  /// The same for a given safe area and screen height.
  static float LayoutAspect(engine::Rect safeArea, int screenHeight);
  /// The usable interface area in interface units.
  engine::Vector2 layoutScreen() const;
  /// Where the usable area's centre lies from the camera's centre, in interface
  /// units: zero for a safe area centred on the screen, shifted for a one-sided inset.
  engine::Vector2 layoutOffset() const;
  int maxTouchs() const { return multitouch ? TOUCHES : 1; }

  void AddListener(UIEventListener* listener) override { list_.Add(listener); }
  void RemoveListener(UIEventListener* listener) override { list_.Remove(listener); }
  const std::vector<UIListenerRef>& listeners() const { return list_.listeners(); }

  /// Builds a manager with its own interface camera under the main camera, and
  /// takes the interface's layers out of the main camera's mask.
  static UIManager* Create();

  /// Dispatches one touch from the root.
  void CheckTouch(const UITouch& touch);

  /// Raised after a window resize has sized the interface camera again, so that
  /// borders and layouts fit the new usable area.
  engine::Event<> onLayoutChanged;
  /// What a resize does: the camera's sizing, then onLayoutChanged.
  void Relayout();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void CheckTouches();
  void CheckMouse();
  engine::Ray RayAt(engine::Vector2 screen) const;

  UIListenerList list_;
  engine::Event<int, int>::Id resizedId_ = 0;
};
