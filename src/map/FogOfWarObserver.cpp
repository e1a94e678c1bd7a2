/*
 * Registers its object with the fog controller in one role at a time and reports movement to it.
 * The controller writes the id, cell and area back here, and its visibility changes reach the
 * owner through the stored callback.
 */
#include "map/FogOfWarObserver.h"

#include "map/FogOfWarController.h"

FogOfWarController* FogOfWarObserver::controller() {
  if (!controllerReference) controllerReference = FogOfWarController::Find();
  return controllerReference.get();
}

void FogOfWarObserver::InitAsDispeller() {
  if (mode_ != Mode::None) Release();  // never hold two ids at once
  mode_ = Mode::Dispeller;
  previousPosition = position();
  onVisibilityUpdated = nullptr;
  if (FogOfWarController* c = controller()) c->AddDispeller(*this);
}

void FogOfWarObserver::InitAsListener(std::function<void(bool)> callback) {
  // Must come before the callback is stored, because releasing a listener clears it.
  if (mode_ != Mode::None) Release();
  onVisibilityUpdated = std::move(callback);
  mode_ = Mode::Listener;
  previousPosition = position();
  if (FogOfWarController* c = controller())
    c->AddListener(*this);
  else
    SetVisibility(true);
}

void FogOfWarObserver::Release() {
  // Reads the stored reference without a lookup, so a release during destruction does not search
  // the world for a controller.
  FogOfWarController* c = controllerReference.get();
  if (mode_ == Mode::Listener) {
    if (c) c->RemoveListener(*this);
    onVisibilityUpdated = nullptr;
  } else if (mode_ == Mode::Dispeller) {
    if (c) c->RemoveDispeller(*this);
  }
  mode_ = Mode::None;
}

void FogOfWarObserver::SetVisibility(bool value) {
  visibility_ = value;
  if (onVisibilityUpdated) onVisibilityUpdated(value);
}

void FogOfWarObserver::Update() {
  if (!dynamic) return;
  engine::Vector3 p = position();
  // Returning before previousPosition is updated lets slow drift add up until it passes the
  // threshold.
  if ((p - previousPosition).sqrMagnitude() < 1e-10f) return;
  previousPosition = p;
  FogOfWarController* c = controller();
  if (!c) return;
  if (mode_ == Mode::Listener)
    c->UpdateListener(*this);
  else if (mode_ == Mode::Dispeller)
    c->UpdateDispeller(*this);
}
