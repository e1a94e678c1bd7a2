/*
 * Holds one scene change in pending_ until the appear animation finishes, or runs it at once when
 * there is nothing to wait for.
 */
#include "ui/LoadingScreen.h"

#include <utility>

#include "engine/core/log.h"
#include "ui/UIAnimation.h"

void LoadingScreen::Show(std::function<void()> callback) {
  if (pending_) {
    engine::Log::Info("LoadingScreen: a scene change is already on its way; the second one is dropped");
    return;
  }
  UIAnimation* appear = appearAnimation.get();
  const bool covering = showed();
  pending_ = std::move(callback);
  if (appear && !covering) {
    if (!subscribed_) {
      appear->onFinished.Add(this, [this](UIAnimation*) { Run(); });
      subscribed_ = true;
    }
    UIScreen::Show();
    return;
  }
  UIScreen::Show();
  Run();
}

void LoadingScreen::Run() {
  // Emptied before the call, so the callback may hand over another change and a later finish finds
  // nothing to run.
  std::function<void()> run = std::move(pending_);
  pending_ = nullptr;
  if (run) run();
}
