/*
 * Holds the minerals left in each crystal and keeps the shown models in step with them. Init has
 * to come first, because the share it gives each crystal is what ShowStage and resourcesRate
 * measure against. A drone gets a crystal's index from GetMiningSpot and passes it to Extract,
 * which changes the model only while the field is visible. What was mined out of sight shows at
 * the next OnVisibilityUpdated(true).
 */
#include "map/MineralPoint.h"

#include <algorithm>

#include "map/FogOfWarObserver.h"

void MineralPoint::Init(int resources, int minExtractValue) {
  minExtractValue_ = minExtractValue;
  defaultResources_ = crystals.empty() ? 0 : resources / static_cast<int>(crystals.size());
  // The shares must be set before visibility is hooked up, since OnVisibilityUpdated(true) picks
  // models from them at once.
  for (Crystal& crystal : crystals) crystal.resources = defaultResources_;
  if (observer)
    observer->InitAsListener([this](bool visible) { OnVisibilityUpdated(visible); });
  else
    OnVisibilityUpdated(true);  // nothing hides the field
}

void MineralPoint::OnVisibilityUpdated(bool visible) {
  isVisible_ = visible;
  if (visible)
    for (Crystal& crystal : crystals) ShowStage(crystal);
  // Once seen, the marker stays on the minimap for good.
  if (!isDiscovered_) {
    isDiscovered_ = visible;
    if (miniMapRenderer) miniMapRenderer->SetEnabled(visible);
  }
}

int MineralPoint::Extract(int id, int value) {
  if (id < 0 || id >= static_cast<int>(crystals.size())) return 0;
  Crystal& crystal = crystals[static_cast<size_t>(id)];
  if (value < crystal.resources) {
    crystal.resources -= value;
    if (isVisible_) ShowStage(crystal);
    return value;
  }
  if (crystal.resources > 0) {
    crystal.resources = 0;
    if (isVisible_) ShowStage(crystal);
  }
  return minExtractValue_;
}

MineralPoint::MiningSpot MineralPoint::GetMiningSpot() {
  if (crystals.empty()) return {-1, position(), position()};
  // The step comes before the read, so with five crystals the turns go 2, 4, 1, 3, 0.
  nextCrystalIndex_ += SPOT_OFFSET;
  int index = nextCrystalIndex_ % static_cast<int>(crystals.size());
  const Crystal& crystal = crystals[static_cast<size_t>(index)];
  return {index, crystal.GetMiningPosition(), crystal.GetMiningPoint()};
}

int MineralPoint::GetResourcesCount() const {
  int sum = 0;
  for (const Crystal& crystal : crystals) sum += crystal.resources;
  return sum;
}

float MineralPoint::resourcesRate() const {
  int total = defaultResources_ * static_cast<int>(crystals.size());
  // A field that was given nothing (or has no crystals) has nothing to rate.
  if (total <= 0) return 0;
  return static_cast<float>(std::max(GetResourcesCount(), minExtractValue_)) / static_cast<float>(total);
}

void MineralPoint::ShowStage(Crystal& crystal) const {
  if (!crystal.meshFilter || crystal.meshes.empty()) return;
  int last = static_cast<int>(crystal.meshes.size()) - 1;
  // With a share of 100, 75 left and four models, 0.25 * 3 rounds to model 1; a share of 0 shows
  // the last model.
  float left = defaultResources_ > 0 ? static_cast<float>(crystal.resources) / static_cast<float>(defaultResources_) : 0;
  int index = left != 0 ? engine::Mathf::RoundToInt((1 - left) * static_cast<float>(last)) : last;
  crystal.meshFilter->SetMesh(std::clamp(index, 0, last));
}
