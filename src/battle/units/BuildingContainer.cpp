/*
 * Runs the construction crate from its fall to its return to the pool. BuildingContainer counts
 * the fall down, then hands the opening to ContainerAnimation, which calls back once to complete
 * the building and once to remove the crate. Without a view both happen in the landing frame.
 * Callbacks are emptied before they are called, so none runs twice.
 */
#include "battle/units/BuildingContainer.h"
#include <utility>

#include "engine/core/world.h"
#include "foundation/SceneResources.h"

using engine::Vector3;

void ContainerAnimation::Play(std::function<void()> open, std::function<void()> finish) {
  openCallback = std::move(open);
  finishCallback = std::move(finish);
  timer = 0;
  // The clip starts at its first frame; it advances from the next frame on.
  startFrame = engine::Time::frameCount();
  clipPlaying = false;
  if (viewAnimation) {
    // Subscribed once per component, since a pooled crate can play again.
    if (!listening) viewAnimation->onEvent.Add(this, &ContainerAnimation::OnClipEvent);
    listening = true;
    // The crate's clock moves the clip, never the player's own update.
    viewAnimation->SetEnabled(false);
    clipPlaying = viewAnimation->Play(CLIP);
  }
  UnitAnimation::Play();
}

void ContainerAnimation::OnOpenAnimation() {
  // The exchange empties the member first, so a second open event finds nothing to call.
  if (auto callback = std::exchange(openCallback, nullptr)) callback();
}

void ContainerAnimation::OnFinishAnimation() {
  // Playback stops before the callback, because that callback may return the crate to the pool.
  Stop();
  clipPlaying = false;
  if (auto callback = std::exchange(finishCallback, nullptr)) callback();
}

void ContainerAnimation::OnClipEvent(const std::string& name) {
  if (!clipPlaying) return;
  if (name == "OnOpenAnimation") OnOpenAnimation();
  else if (name == "OnFinishAnimation") OnFinishAnimation();
}

void ContainerAnimation::Update() {
  if (!isPlaying() || engine::Time::frameCount() == startFrame) return;
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  if (clipPlaying) {
    // Advance can fire the clip's events and so end playback, hence the second isPlaying check
    // below.
    viewAnimation->Advance(dt);
    // A clip that ended without its events still opens the crate and lets it go.
    if (isPlaying() && !viewAnimation->isPlaying()) {
      OnOpenAnimation();
      OnFinishAnimation();
    }
    return;
  }
  // With events at 0.5 and 1.0, a long step from 0.4 to 1.2 crosses both and fires them in order.
  float before = timer;
  timer += dt;
  // Each event fires once, when its moment is crossed, the open one first.
  if (before < openEventTime && timer >= openEventTime) OnOpenAnimation();
  if (isPlaying() && before < finishEventTime && timer >= finishEventTime) OnFinishAnimation();
}

BuildingContainer* BuildingContainer::Instantiate(const engine::Template& crate, Vector3 position,
                                                  engine::Quaternion rotation) {
  engine::GameObject* o = SceneResources::Pop(crate, position, rotation);
  o->SetActive(true);
  return o->GetComponent<BuildingContainer>();
}

void BuildingContainer::Init(int colorScheme, std::function<void()> callback) {
  // An index outside the list leaves the current materials.
  if (!colorSchemes.empty() && colorScheme >= 0 && static_cast<size_t>(colorScheme) < colorSchemes.size())
    for (engine::Renderer* r : schemesRenderers)
      if (r) r->SetSharedMaterial(colorSchemes[static_cast<size_t>(colorScheme)]);
  openCallback = std::move(callback);
  timer = fallAnimationTime;
  falling = true;
  if (viewTransform) viewTransform->SetLocalPosition(Vector3::up() * fallAnimationCurve.Evaluate(0));
}

void BuildingContainer::Remove() {
  // Dropping the callback means a crate removed before opening never completes its building.
  openCallback = nullptr;
  falling = false;
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}

void BuildingContainer::Update() {
  if (!falling) return;
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  timer -= dt;
  float length = fallAnimationTime > 0 ? fallAnimationTime : 1;
  // The timer runs down, so 1 - timer / length runs up: with the default 1.5 seconds, 0.75 left
  // gives 0.5 and a height of 10.
  if (viewTransform)
    viewTransform->SetLocalPosition(Vector3::up() * fallAnimationCurve.Evaluate(1 - timer / length));
  // This ratio falls from 1 to 0, so with the default curve the shadow grows from
  // shadowAnimationScale to full size at landing.
  if (shadowTransform)
    shadowTransform->SetLocalScale(
        Vector3::Lerp(Vector3::one(), shadowAnimationScale, scaleAnimationCurve.Evaluate(timer / length)));
  if (timer > 0) return;
  falling = false;
  if (landing) landing->Land(position() + dustOffset, dustSize);
  auto open = [this] {
    if (auto callback = std::exchange(openCallback, nullptr)) callback();
  };
  if (view) {
    view->Play(open, [this] { Remove(); });
  } else {
    open();
    Remove();
  }
}
