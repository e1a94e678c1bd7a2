/*
 * Controls how units look: which renderers draw, which faction materials they wear and how their
 * moving parts behave. Init prepares a view for a new life, and SetVisible then passes visibility
 * on to the model and its minimap mesh. Buildings also remember having been seen, and refineries
 * and stations move their parts only while the main renderer is on screen. Drones switch between
 * mining, loaded and released, with the laser's hidden state telling whether work is in progress.
 */
#include "presentation/UnitViews.h"

#include "engine/core/world.h"
#include "presentation/BeamEffects.h"
#include "presentation/Effect.h"
#include "presentation/MechMovingAnimation.h"

using engine::Quaternion;
using engine::Vector3;

// --- UnitView ---

void UnitView::MiniMapView::Init(int id) {
  // An id outside the list keeps the mesh the filter already has.
  if (meshFilter && id >= 0 && id < static_cast<int>(schemesMeshs.size()))
    meshFilter->sharedMesh = schemesMeshs[static_cast<size_t>(id)];
}

void UnitView::MiniMapView::SetVisible(bool value) {
  if (renderer) renderer->SetEnabled(value);
}

void UnitView::Init(int colorScheme) { miniMapView.Init(colorScheme); }

void UnitView::ShowAll(bool value) {
  for (engine::Renderer* r : renderers)
    if (r) r->SetEnabled(value);
  miniMapView.SetVisible(value);
}

void UnitView::SetVisible(bool value) {
  isVisible_ = value;
  ShowAll(value);
}

void UnitView::ApplyScheme(const std::vector<engine::Renderer*>& to,
                           const std::vector<std::shared_ptr<engine::Material>>& schemes, int id) {
  // An id the schemes lack leaves the materials as they are.
  if (schemes.empty() || id < 0 || id >= static_cast<int>(schemes.size())) return;
  for (engine::Renderer* r : to)
    if (r) r->SetSharedMaterial(schemes[static_cast<size_t>(id)]);
}

// A view without a main renderer counts as off screen, so animations that ask this stand still.
bool UnitView::onScreen() const { return mainRenderer && mainRenderer->isVisible(); }

// --- BuildingView ---

void BuildingView::Init(int colorScheme) {
  // Cleared for each new life, or a reused building would be drawn before anyone had seen it.
  isDiscovered_ = false;
  UnitView::Init(colorScheme);
  SetColorScheme(colorScheme);
}

void BuildingView::SetColorScheme(int value) { ApplyScheme(schemesRenderers, colorSchemes, value); }

void BuildingView::SetVisible(bool value) {
  // Once true it stays true until the next Init: after the calls false, true, false the model is
  // still drawn, while isVisible_ is false again.
  isDiscovered_ = isDiscovered_ || value;
  isVisible_ = value;
  ShowAll(isDiscovered_ || isVisible_);
}

// --- RefineryView ---

void RefineryView::Start() {
  localPositions.clear();
  // A null element still gets an entry, which keeps both lists in step by index.
  for (engine::Transform* e : animatedElements) localPositions.push_back(e ? e->localPosition() : Vector3::zero());
}

void RefineryView::FixedUpdate() {
  if (!onScreen()) return;
  timer_ += engine::Time::fixedDeltaTime() * animationSpeed;
  // PingPong runs the phase up and back without a jump: a timer of 0.75 and one of 1.25 both give
  // 0.75.
  const float c = animationCurve.Evaluate(engine::Mathf::PingPong(timer_, 1));
  // Even elements take c and odd ones 1 - c, so neighbours move in opposition. Each position is
  // built from the stored rest position, so no error adds up over time.
  for (size_t i = 0; i < animatedElements.size() && i < localPositions.size(); ++i)
    if (animatedElements[i])
      animatedElements[i]->SetLocalPosition(localPositions[i] + animationVector * (i % 2 == 0 ? c : 1 - c));
}

// --- StationView ---

void StationView::Update() {
  if (animationElement && onScreen()) animationElement->Rotate(animationAngle * engine::Time::deltaTime());
}

// --- DroneView ---

void DroneView::Init(int colorScheme) {
  UnitView::Init(colorScheme);
  ApplyScheme(schemesRenderers, colorSchemes, colorScheme);
  if (lazerEffect) lazerEffect->Hide();
  if (miningEffect) miningEffect->Stop();
  if (audioEffect) audioEffect->Stop();
  if (movingAnimation) movingAnimation->Init();
  // Computed here because Loaded and Release reuse both rotations later.
  defaultHandsRotation = Quaternion::Euler(defaultHandsAngle);
  loadedHandsRotation = Quaternion::Euler(loadedHandAngle);
  if (handsTansfrom) handsTansfrom->SetLocalRotation(defaultHandsRotation);
  if (miniralView) miniralView->SetActive(false);
}

void DroneView::SetVisible(bool value) {
  UnitView::SetVisible(value);
  if (audioEffect) audioEffect->SetVisible(value);
}

void DroneView::Mining(Vector3 point) {
  // Repeated calls for the same point return here, so the sparks and sound are not restarted while
  // the beam is already on it. Without a laser, mining shows nothing.
  if (!lazerEffect || (!lazerEffect->isHidden() && lazerEffect->target() == point)) return;
  lazerEffect->Show(point, 0);
  if (miningEffect) miningEffect->Play(point);
  if (audioEffect) audioEffect->Play();
}

void DroneView::Unload(const Quaternion& hands, bool mineral) {
  // The effects are stopped only if the beam was on, so repeated calls do not stop them again; the
  // hands and the mineral are set on each call.
  if (lazerEffect && !lazerEffect->isHidden()) {
    lazerEffect->Hide();
    if (miningEffect) miningEffect->Stop();
    if (audioEffect) audioEffect->Stop();
  }
  if (handsTansfrom) handsTansfrom->SetLocalRotation(hands);
  if (miniralView) miniralView->SetActive(mineral);
}

void DroneView::Loaded() { Unload(loadedHandsRotation, true); }
void DroneView::Release() { Unload(defaultHandsRotation, false); }

void DroneView::LateUpdate() {
  // Called for a hidden drone as well, since an animation may still need to record its position.
  if (movingAnimation) movingAnimation->UpdateAnimation(engine::Time::deltaTime(), isVisible_);
}
