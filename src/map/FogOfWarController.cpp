/*
 * Keeps three values per cell: the current visibility, the discovered amount, which only rises,
 * and a drawn density that fades towards a mix of both. A dispeller that arrives, leaves or
 * changes cell goes through UpdateFogMap, which rewrites its share in a square around it; if
 * anything changed, OnFogUpdated restarts the fade and tells listeners whose visibility flipped.
 * FixedUpdate uploads the discovered mask and LateUpdate steps the fade. Dispellers registered
 * before Init find no ids and wait until it builds the grid.
 */
#include "map/FogOfWarController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/world.h"
#include "map/FogOfWarObserver.h"

using engine::Vector3;

bool FogOfWarController::FogLayer::UpdateDiscovered(float value) {
  if (value <= discovered) return false;
  discovered = value;
  return true;
}

// Keeps visibility equal to the largest entry in values, with selectedElements naming its holder.
// Another dispeller's change then needs one comparison, and only a weakening holder forces a scan.
// With values 1.0 and 0.4, the first dropping to 0 leaves 0.4 and makes the second the holder.
bool FogOfWarController::FogLayer::UpdateVisibility(int id, float value) {
  values[static_cast<size_t>(id)] = value;
  if (id != selectedElements) {
    if (value > visibility) {
      visibility = value;
      selectedElements = id;
      return true;
    }
    return false;
  }
  if (value < visibility) {
    // The strongest dispeller weakened: find the new strongest.
    visibility = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i] > visibility) {
        selectedElements = static_cast<int>(i);
        visibility = values[i];
        // UpdateFogMap writes nothing above 1, so no later entry can beat this one.
        if (visibility == 1.0f) break;
      }
    }
    return true;
  }
  if (value > visibility) {
    visibility = value;
    return true;
  }
  return false;
}

FogOfWarController* FogOfWarController::Find() {
  return engine::World::current().FindSingleton<FogOfWarController>();
}

void FogOfWarController::Init(int mapSize, engine::Transform* mapFrame) {
  mapTransform = mapFrame;
  width_ = mapSize * resolution;
  height_ = mapSize * resolution;
  // An id is an index into this table and into each cell's values, so both are sized by
  // maxDispellerCount.
  idsTable_.assign(static_cast<size_t>(std::max(0, maxDispellerCount)), false);
  // Layers are stored by x + y * width like the mask.
  layers_.assign(static_cast<size_t>(width_ * height_), FogLayer(maxDispellerCount, {}));
  for (int x = 0; x < width_; ++x)
    for (int y = 0; y < height_; ++y) layers_[Index(x, y)].position = MapToWorldPoint(x, y);
  fogMap_.assign(static_cast<size_t>(width_ * height_), 1.0f);
  fadePending_ = false;
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
  fogTexture_ = std::make_shared<engine::Texture>(width_, height_, textureFormat);
  fogTexture_->name = "FogOfWar";
  UploadMask();
  // Observers that came before the grid: dispellers take their ids now, listeners hear their cells.
  size_t waiting = waiting_.size();
  for (size_t i = 0; i < waiting && !waiting_.empty(); ++i) GiveIdToWaiting();
  OnFogUpdated();
  if (view) view->Init(*this);
}

Map::Point FogOfWarController::WorldToMapCoodinate(Vector3 worldPoint) const {
  // The map never moves once set up; the drawn fog asks this thousands of times a frame.
  Vector3 local = mapTransform ? WorldToMap().MultiplyPoint3x4(worldPoint) : worldPoint;
  float r = static_cast<float>(resolution);
  // Rounds to the nearest cell, so a cell is centred on its integer coordinates. At resolution 2 a
  // local x of 3.3 becomes 6.6 and then cell 7, which MapToWorldPoint puts back at 3.5.
  return {static_cast<int>(std::nearbyint(local.x * r)), static_cast<int>(std::nearbyint(local.z * r))};
}

Vector3 FogOfWarController::MapToWorldPoint(int x, int y) const {
  float r = static_cast<float>(resolution);
  Vector3 local{static_cast<float>(x) / r, 0.0f, static_cast<float>(y) / r};
  return mapTransform ? mapTransform->TransformPoint(local) : local;
}

const engine::Matrix4x4& FogOfWarController::WorldToMap() const {
  const engine::Matrix4x4& toWorld = mapTransform->localToWorldMatrix();
  // The inverse is recomputed only when the matrix bytes differ from the cached ones. Callers must
  // have checked that mapTransform is set.
  if (std::memcmp(toWorld.m, mapToWorld_.m, sizeof toWorld.m) != 0) {
    mapToWorld_ = toWorld;
    worldToMap_ = toWorld.inverse();
  }
  return worldToMap_;
}

bool FogOfWarController::GetVisibility(Map::Point p) const {
  return Contains(p) && layers_[Index(p.x, p.y)].visibility > 0.0f;
}

bool FogOfWarController::GetDiscovered(Map::Point p) const {
  // In the band beyond sight this splits at half way: with range 5 and discoveryRange 1, a cell at
  // distance 5.4 holds 0.6 and counts, one at 5.6 holds 0.4 and does not.
  return Contains(p) && layers_[Index(p.x, p.y)].discovered > 0.5f;
}

float FogOfWarController::GetFog(Vector3 worldPoint) const { return GetFog(WorldToMapCoodinate(worldPoint)); }

float FogOfWarController::GetFog(Map::Point p) const {
  if (!Contains(p)) return 1.0f;
  // While a fade is pending the stored densities are out of date, so the settled value is computed
  // on the spot.
  return fadePending_ ? FadeTarget(layers_[Index(p.x, p.y)]) : fogMap_[Index(p.x, p.y)];
}

int FogOfWarController::TakeId() {
  for (size_t i = 0; i < idsTable_.size(); ++i)
    if (!idsTable_[i]) {
      idsTable_[i] = true;
      return static_cast<int>(i);
    }
  return NULL_ID;
}

void FogOfWarController::AddDispeller(FogOfWarObserver& d) {
  d.id_ = TakeId();
  d.coordinate_ = WorldToMapCoodinate(d.position());
  // Half the side of the square that UpdateFogMap visits: range 5, discoveryRange 1 and the offset
  // 1 give 7 cells at resolution 1. The cells beyond the sight range let a redraw after a small
  // move write zero to those just left behind.
  d.area_ = static_cast<int>(std::nearbyint((d.range + discoveryRange + DEFAULT_OFFSET) * static_cast<float>(resolution)));
  if (d.id_ == NULL_ID) {
    waiting_.push_back(&d);  // it takes the next id that frees
    return;
  }
  if (UpdateFogMap(d, true)) OnFogUpdated();
}

void FogOfWarController::RemoveDispeller(FogOfWarObserver& d) {
  if (d.id_ == NULL_ID) {
    std::erase_if(waiting_, [&d](const engine::Ref<FogOfWarObserver>& w) { return !w || w.get() == &d; });
    return;
  }
  // Its share must be cleared while it still holds the id; otherwise the next holder would inherit
  // lit cells. The square is centred on coordinate_, the cell it was last drawn from.
  if (UpdateFogMap(d, false)) OnFogUpdated();
  idsTable_[static_cast<size_t>(d.id_)] = false;
  d.id_ = NULL_ID;
  GiveIdToWaiting();
}

void FogOfWarController::GiveIdToWaiting() {
  while (!waiting_.empty()) {
    FogOfWarObserver* w = waiting_.front().get();
    waiting_.erase(waiting_.begin());
    // Entries can go stale while they wait: the observer may be gone, released or in another role.
    if (!w || w->mode_ != FogOfWarObserver::Mode::Dispeller || w->id_ != NULL_ID) continue;
    w->id_ = TakeId();
    // UpdateDispeller ignores observers without an id, so the cell is taken afresh in case this
    // one moved while waiting.
    w->coordinate_ = WorldToMapCoodinate(w->position());
    if (UpdateFogMap(*w, true)) OnFogUpdated();
    return;
  }
}

void FogOfWarController::UpdateDispeller(FogOfWarObserver& d) {
  if (d.id_ == NULL_ID) return;
  Map::Point cell = WorldToMapCoodinate(d.position());
  // Moves within one cell leave the fog as it is, which saves walking the square every frame.
  if (cell == d.coordinate_) return;
  d.coordinate_ = cell;
  if (UpdateFogMap(d, true)) OnFogUpdated();
}

bool FogOfWarController::UpdateFogMap(FogOfWarObserver& d, bool on) {
  bool changed = false, discoveredRose = false;
  const Vector3 at = d.position();
  const float range = d.range;
  for (int dx = -d.area_; dx <= d.area_; ++dx) {
    for (int dy = -d.area_; dy <= d.area_; ++dy) {
      int x = d.coordinate_.x + dx, y = d.coordinate_.y + dy;
      if (!Contains(x, y)) continue;
      size_t i = Index(x, y);
      FogLayer& layer = layers_[i];
      float value = 0.0f;
      if (on) {
        float before = layer.discovered;
        float dist = Vector3::Distance(layer.position, at);
        // Sight is full up to fadeRange before the edge and then falls off linearly. With range 5
        // and fadeRange 1, distance 3.9 gives 1 and 4.5 gives 0.5; at 5.5 the value is 0, but the
        // cell becomes half discovered if discoveryRange is 1.
        if (dist < range - fadeRange) {
          if (layer.discovered < 1.0f) layer.discovered = 1.0f;
          value = 1.0f;
        } else if (dist < range) {
          if (layer.discovered < 1.0f) layer.discovered = 1.0f;
          value = (range - dist) / fadeRange;
        } else if (dist < range + discoveryRange) {
          layer.discovered = std::max(layer.discovered, (range + discoveryRange - dist) / discoveryRange);
        }
        if (layer.discovered > before) {
          pixels_[i] = static_cast<uint8_t>(layer.discovered * 255.0f);
          discoveredRose = true;
          changed = true;
        }
      }
      // Runs for a zero value too, which is how cells out of range, or those of a removed
      // dispeller, lose its light.
      if (layer.UpdateVisibility(d.id_, value)) changed = true;
    }
  }
  // The upload waits for FixedUpdate, so several dispellers changing between two steps share one.
  if (discoveredRose) maskDirty_ = true;
  return changed;
}

void FogOfWarController::OnFogUpdated() {
  animating_ = true;
  // A listener's callback may release it (or others): walk a copy.
  auto snapshot = listeners_;
  for (auto& ref : snapshot) {
    FogOfWarObserver* l = ref.get();
    // An earlier callback in this walk may have destroyed or released a listener that the copy
    // still holds.
    if (!l || l->mode_ != FogOfWarObserver::Mode::Listener) continue;
    bool v = GetVisibility(WorldToMapCoodinate(l->position()));
    if (v != l->visibility_) l->SetVisibility(v);
  }
}

void FogOfWarController::AddListener(FogOfWarObserver& l) {
  l.coordinate_ = WorldToMapCoodinate(l.position());
  // Called without comparing to the old state, so a new listener hears its starting visibility
  // even when that is hidden.
  l.SetVisibility(GetVisibility(l.coordinate_));
  listeners_.push_back(&l);
}

void FogOfWarController::RemoveListener(FogOfWarObserver& l) {
  std::erase_if(listeners_, [&l](const engine::Ref<FogOfWarObserver>& r) { return !r || r.get() == &l; });
}

void FogOfWarController::UpdateListener(FogOfWarObserver& l) {
  Map::Point cell = WorldToMapCoodinate(l.position());
  if (cell == l.coordinate_) return;
  l.coordinate_ = cell;
  bool v = GetVisibility(cell);
  if (v != l.visibility_) l.SetVisibility(v);
}

void FogOfWarController::UploadMask() {
  maskDirty_ = false;
  if (!fogTexture_) return;
  if (fogTexture_->bytesPerPixel() == 1) {
    fogTexture_->LoadRawTextureData(pixels_.data(), pixels_.size());
  } else {
    // A wider format carries the mask in every channel.
    std::vector<uint8_t> wide(pixels_.size() * static_cast<size_t>(fogTexture_->bytesPerPixel()));
    // Repeats each mask byte across its texel: at 4 bytes per pixel, bytes 4 to 7 all come from
    // cell 1.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = pixels_[i / static_cast<size_t>(fogTexture_->bytesPerPixel())];
    fogTexture_->LoadRawTextureData(wide.data(), wide.size());
  }
  // Loading the bytes marks the texture for the renderer's next upload.
}

void FogOfWarController::FixedUpdate() {
  if (maskDirty_) UploadMask();
}

float FogOfWarController::FadeTarget(const FogLayer& layer) const {
  // With fadeDensity 0.5 an undiscovered cell gives 1, a discovered but unseen one 0.5 and a fully
  // visible one 0.
  return (1.0f - layer.visibility) * fadeDensity + (1.0f - layer.discovered) * (1.0f - fadeDensity);
}

void FogOfWarController::SettleFade() {
  for (size_t i = 0; i < layers_.size(); ++i) fogMap_[i] = FadeTarget(layers_[i]);
  fadePending_ = false;
}

void FogOfWarController::LateUpdate() {
  // The fade is drawing only: with nothing to draw it, the densities wait,
  // settled, for the first question or the first view. Visibility and
  // discovery, which the battle reads, are kept exact in either case.
  if (!view) {
    if (animating_) fadePending_ = true;
    animating_ = false;
    return;
  }
  if (fadePending_) {
    // The first frame with a view jumps to the settled densities instead of replaying the skipped
    // fade.
    SettleFade();
    view->SetUpdateFlag();
  }
  if (!animating_) return;
  const float dt = engine::Time::deltaTime();
  bool changed = false, changedInView = false;
  for (int x = 0; x < width_; ++x) {
    for (int y = 0; y < height_; ++y) {
      size_t i = Index(x, y);
      const FogLayer& layer = layers_[i];
      float target = FadeTarget(layer);
      float& density = fogMap_[i];
      if (density == target) continue;
      // Makes the density move at fadeSpeed per second whatever the gap: a gap of 0.5 with dt 0.1
      // and speed 1 gives t 0.2, a step of 0.1. The clamp prevents overshooting.
      float t = engine::Mathf::Clamp01(dt / (std::fabs(target - density) / fadeSpeed));
      density = density + (target - density) * t;
      changed = true;
      if (view && !changedInView && view->Contains(layer.position)) changedInView = true;
    }
  }
  if (changedInView) view->SetUpdateFlag();
  // The fade stops only after a whole pass finds every cell at its target.
  if (!changed) animating_ = false;
}
