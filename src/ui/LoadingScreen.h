// The screen that covers every change of scene: whoever changes the scene hands
// it the change, which runs once the screen's appear animation has covered the
// view.
#pragma once

#include <functional>

#include "ui/UIController.h"

class LoadingScreen : public UIScreen {
 public:
  /// Shows the screen; the callback runs once the screen covers the view (at once when it has no
  /// appear animation or is already shown). A callback runs once; a second one handed over while
  /// the first still waits is dropped, so a double tap cannot start a scene twice.
  void Show(std::function<void()> callback);
  using UIScreen::Show;
  bool handleEscapeButton() const override { return false; }
  /// A callback is waiting for the appear animation.
  bool pending() const { return static_cast<bool>(pending_); }

 private:
  void Run();
  std::function<void()> pending_;
  bool subscribed_ = false;
};
