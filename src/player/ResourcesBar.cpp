/*
 * Shows two numbers as text, one of which may roll to its target. SetResources stores the target
 * and either jumps there or leaves the way to Step, which Update calls each frame and which
 * rewrites the label as the counter moves. The supply is written at once.
 */
#include "player/ResourcesBar.h"

#include <cmath>

#include "engine/core/world.h"

namespace {
// Fills "{0}" and "{1}" by plain replacement.
std::string Fill(std::string format, int a, int b = 0) {
  for (auto [key, value] : {std::pair<const char*, int>{"{0}", a}, {"{1}", b}}) {
    const std::string text = std::to_string(value);
    // The search goes on behind the inserted text: "{0}/{1}" with 12 and 20 becomes "12/20".
    for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + text.size()))
      format.replace(at, 3, text);
  }
  return format;
}
}  // namespace

void ResourcesBar::Init(int resources, int supply, int limit) {
  SetResources(resources, false);
  SetSupply(supply, limit);
}

void ResourcesBar::SetResources(int value, bool animate) {
  finalResourcesValue_ = value;
  // The velocity is kept, so a new target in mid-roll carries on from the present speed.
  if (animate) return;
  currentResourcesValue_ = value;
  resourcesAnimationVelocity_ = 0;
  ShowResources();
}

void ResourcesBar::SetSupply(int value, int limit) {
  UIText* label = supplyLabel.get();
  if (!label) return;
  label->SetText(Fill(supplyFormat, value, limit));
  label->SetColor(value < limit ? defaultSupplyColor : warningSupplyColor);
}

void ResourcesBar::ShowResources() {
  if (UIText* label = resourcesLabel.get()) label->SetText(Fill(resourcesFormat, currentResourcesValue_));
}

void ResourcesBar::Step(float dt) {
  if (currentResourcesValue_ == finalResourcesValue_ || dt <= 0) return;
  // The smoothing time is a multiple of the step, so a zero step would make it zero; the guard
  // above rules that out.
  const float next = engine::SmoothDamp(static_cast<float>(currentResourcesValue_),
                                        static_cast<float>(finalResourcesValue_), resourcesAnimationVelocity_,
                                        dt * animationSmooth, dt);
  int shown = static_cast<int>(std::nearbyint(next));  // halves to even
  // A slow counter can settle where a step moves it less than half a unit: it then moves one unit on.
  if (shown == currentResourcesValue_) shown += finalResourcesValue_ > currentResourcesValue_ ? 1 : -1;
  currentResourcesValue_ = shown;
  ShowResources();
}

void ResourcesBar::Update() { Step(engine::Time::deltaTime()); }
