/*
 * Keeps a unit's health strip, selection frame and timed mark up to date. The longer Init forms
 * set size and colour first and then share the plain one, which clears what an earlier life left
 * behind. Marks and selection use the same frame, so the end of a mark hides it whoever turned it
 * on.
 */
#include "presentation/UnitStatusBar.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "ui/MeshEditor.h"
#include "ui/UIWorldMarkers.h"

using engine::Vector3;

// --- UnitHealthBar ---

void UnitHealthBar::SetProgress(float value) {
  progressValue = value;
  // The stored value stays unclamped: 1.2 is reported by progress() as 1.2 but cuts the strip at
  // full length.
  if (meshEditor) meshEditor->Cut(std::clamp(value, 0.0f, 1.0f));
}

// --- UnitStatusBar ---

void UnitStatusBar::Awake() {
  // Without a main camera the rotation stays at identity.
  if (engine::Camera* camera = engine::Camera::main()) defaultRotation_ = camera->transform().rotation();
  if (viewTransform) viewTransform->SetRotation(defaultRotation_);
}

void UnitStatusBar::Init(Vector3 pivot) {
  if (viewTransform) {
    viewTransform->SetLocalPosition(pivot);
    viewTransform->SetRotation(defaultRotation_);
  }
  timer_ = 0;
  SetSelected(false);
  SetStatus(1);
}

void UnitStatusBar::Init(Vector3 pivot, float size) {
  SetSize(size);
  Init(pivot);
}

void UnitStatusBar::Init(Vector3 pivot, engine::Color color) {
  SetColor(color);
  Init(pivot);
}

void UnitStatusBar::Init(Vector3 pivot, engine::Color color, float size) {
  SetSize(size);
  SetColor(color);
  Init(pivot);
}

void UnitStatusBar::SetSize(float value) {
  // A size of 2 with an offset of 0.2 puts the strip 1.2 above the bar's origin.
  if (healthBar) healthBar->SetLocalPosition(Vector3::up() * (value * 0.5f + healthBarOffset));
  if (selection) selection->SetArea({value, value});
}

void UnitStatusBar::SetColor(engine::Color color) {
  if (selection) selection->SetColor(color);
}

void UnitStatusBar::SetStatus(float rate) {
  if (!healthBar) return;
  // Activate first: a strip enabled again builds its mesh afresh, then takes the cut.
  healthBar->SetActive(rate != 1);
  healthBar->SetProgress(rate);
}

void UnitStatusBar::SetVisible(bool value) {
  for (engine::Renderer* r : renderes)
    if (r) r->SetEnabled(value);
}

void UnitStatusBar::SetSelected(bool value) {
  if (selection) selection->SetShow(value);
}

void UnitStatusBar::Mark(float time) {
  // Replaces the time left of a running mark and does not add to it.
  timer_ = time;
  SetSelected(true);
}

void UnitStatusBar::FixedUpdate() {
  // With no mark running the frame is left alone, so an ordinary selection lasts until it is
  // switched off.
  if (timer_ <= 0) return;
  timer_ -= engine::Time::fixedDeltaTime();
  // Forty steps of 0.05 leave a float remainder of about 1e-6 out of 2 s: the
  // mark still ends on the step that uses its time up.
  constexpr float kRounding = 1e-4f;
  if (timer_ <= kRounding) {
    timer_ = 0;
    SetSelected(false);
  }
}

void UnitStatusBar::LateUpdate() {
  if (dynamic && viewTransform) viewTransform->SetRotation(defaultRotation_);
}
