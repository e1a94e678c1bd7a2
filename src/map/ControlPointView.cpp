/*
 * Stores the progress, owner index and visibility it is given and redraws the beacon and ring from
 * them.
 */
#include "map/ControlPointView.h"

void ControlPointView::SetCaptureProgress(float value) {
  progress_ = value;
  if (progressBar) progressBar->SetProgress(value);
  ShowRing();
}

void ControlPointView::SetColorScheme(int index) {
  colorSchemeIndex_ = index;
  // While hidden the index is only stored; SetVisibile(true) applies it, so a capture under fog
  // shows once the point is seen again.
  if (visible_) ApplyMaterial();
}

void ControlPointView::SetVisibile(bool value) {
  visible_ = value;
  if (value) ApplyMaterial();
  ShowRing();
}

void ControlPointView::SetCaptureColorScheme(int index) {
  if (progressBar) progressBar->SetColor(Scheme(index).color);
}

void ControlPointView::ApplyMaterial() {
  if (beaconRenderer) beaconRenderer->SetMaterial(Scheme(colorSchemeIndex_));
}

void ControlPointView::ShowRing() {
  // Both bounds are strict, so an untouched point and a finished capture show no ring.
  if (progressBar) progressBar->SetShow(visible_ && progress_ > 0 && progress_ < 1);
}

const ControlPointView::ColorScheme& ControlPointView::Scheme(int index) const {
  if (index < 0 || index >= static_cast<int>(colorSchemes.size())) return defaultColorScheme;
  return colorSchemes[static_cast<size_t>(index)];
}
