// The player side's fog of war: a grid of fog cells over the map. Dispellers
// (the side's mechs and control points) reveal the cells within their sight;
// a cell is visible while some dispeller sees it and stays discovered once
// seen. Listeners are told when the cell they stand on turns visible or hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class FogOfWarObserver;
class FogOfWarController;

/// What the controller needs of the drawn fog (built with the map's presentation).
class FogOfWarViewSink {
 public:
  virtual ~FogOfWarViewSink() = default;
  virtual void Init(FogOfWarController& controller) = 0;
  /// The world point lies inside the drawn fog mesh.
  virtual bool Contains(engine::Vector3 worldPoint) const = 0;
  /// Some cell under the mesh changed its drawn density.
  virtual void SetUpdateFlag() = 0;
};

class FogOfWarController : public AObject {
 public:
  static constexpr int NULL_ID = -1;
  static constexpr float DEFAULT_OFFSET = 1.0f;

  /// The state of one fog cell.
  struct FogLayer {
    std::vector<float> values;  // per dispeller id
    int selectedElements = NULL_ID;
    float discovered = 0;
    engine::Vector3 position;
    float visibility = 0;

    FogLayer(int ids, engine::Vector3 p) : values(static_cast<size_t>(ids), 0.0f), position(p) {}
    bool UpdateDiscovered(float value);
    /// Applies one dispeller's value; true when the cell's visibility changed.
    bool UpdateVisibility(int id, float value);
  };

  int maxDispellerCount = 48;
  int resolution = 1;
  float discoveryRange = 1;
  float fadeDensity = 0.5f;
  float fadeRange = 1;
  float fadeSpeed = 1;
  engine::Transform* mapTransform = nullptr;
  FogOfWarViewSink* view = nullptr;
  /// One byte per texel: the discovered mask's texture format.
  engine::TextureFormat textureFormat = engine::TextureFormat::Alpha8;

  static FogOfWarController* Find();

  /// Builds the grid for the map's side length in cells.
  void Init(int mapSize, engine::Transform* mapFrame);

  Map::Point WorldToMapCoodinate(engine::Vector3 worldPoint) const;
  engine::Vector3 MapToWorldPoint(int x, int y) const;
  engine::Vector3 MapToWorldPoint(Map::Point p) const { return MapToWorldPoint(p.x, p.y); }
  bool GetVisibility(Map::Point p) const;
  bool GetVisibility(engine::Vector3 worldPoint) const { return GetVisibility(WorldToMapCoodinate(worldPoint)); }
  bool GetDiscovered(Map::Point p) const;
  bool GetDiscovered(engine::Vector3 worldPoint) const { return GetDiscovered(WorldToMapCoodinate(worldPoint)); }
  /// The drawn density under the point; 1 outside the grid. With no view the
  /// fade is not stepped, and the answer is the density it settles at.
  float GetFog(engine::Vector3 worldPoint) const;
  /// As GetFog, for a cell found with WorldToMapCoodinate.
  float GetFog(Map::Point cell) const;
  bool Contains(Map::Point p) const { return Contains(p.x, p.y); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Called by FogOfWarObserver only.
  void AddDispeller(FogOfWarObserver& d);
  void RemoveDispeller(FogOfWarObserver& d);
  void UpdateDispeller(FogOfWarObserver& d);
  void AddListener(FogOfWarObserver& l);
  void RemoveListener(FogOfWarObserver& l);
  void UpdateListener(FogOfWarObserver& l);

  int width() const { return width_; }
  int height() const { return height_; }
  /// The discovered mask, one byte per cell, index x + y * width.
  const std::vector<uint8_t>& pixelsBuffer() const { return pixels_; }
  /// The discovered mask as a width by height texture (the minimap's "_MaskTex"),
  /// loaded from the mask in the physics step after it changed.
  const std::shared_ptr<engine::Texture>& fogTexture() const { return fogTexture_; }
  const FogLayer& layer(int x, int y) const { return layers_[Index(x, y)]; }
  bool isAnimationProcessing() const { return animating_; }
  bool isFogTextureUpdated() const { return maskDirty_; }

 protected:
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(x + y * width_); }
  bool UpdateFogMap(FogOfWarObserver& d, bool on);
  void OnFogUpdated();
  void UploadMask();
  /// The density a cell's fade moves to.
  float FadeTarget(const FogLayer& layer) const;
  /// Every cell at the density it fades to.
  void SettleFade();
  const engine::Matrix4x4& WorldToMap() const;
  int TakeId();
  void GiveIdToWaiting();

  std::vector<engine::Ref<FogOfWarObserver>> listeners_;
  std::vector<engine::Ref<FogOfWarObserver>> waiting_;  // dispellers that found every id taken
  std::vector<float> fogMap_;
  std::vector<FogLayer> layers_;
  std::vector<bool> idsTable_;
  std::vector<uint8_t> pixels_;
  std::shared_ptr<engine::Texture> fogTexture_;
  mutable engine::Matrix4x4 mapToWorld_, worldToMap_;
  bool animating_ = false;
  /// Some cell's fade was skipped while nothing drew the fog.
  bool fadePending_ = false;
  bool maskDirty_ = false;
  int width_ = 0, height_ = 0;
};
