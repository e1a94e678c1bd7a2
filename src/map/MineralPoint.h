// One mineral field: a group of crystals on a mineral cell, facing its control
// point. Drones take mining spots from it in turn and extract crystal by
// crystal; a mined-out crystal still yields a small fixed amount per trip.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "map/MapElement.h"

class FogOfWarObserver;

class MineralPoint : public MapElement {
 public:
  /// Yield of an exhausted crystal that the scenarios pass to Init.
  static constexpr int MIN_EXTRACT_VALUE = 10;
  /// Step of the crystal index between mining spots.
  static constexpr int SPOT_OFFSET = 2;

  /// Where a crystal's model is shown; the presentation implements it.
  class MeshSlot {
   public:
    virtual ~MeshSlot() = default;
    /// Shows the model meshes[index] of the crystal.
    virtual void SetMesh(int index) = 0;
  };
  /// The field's minimap marker.
  class Marker {
   public:
    virtual ~Marker() = default;
    virtual void SetEnabled(bool value) = 0;
  };

  struct Crystal {
    engine::Transform* transform = nullptr;
    MeshSlot* meshFilter = nullptr;
    /// Depletion stages by model name: the full crystal first, the empty one last.
    std::vector<std::string> meshes;
    /// In the crystal's own frame: the point a drone mines.
    engine::Vector3 pivot;
    /// In the crystal's own frame: where a drone stands.
    engine::Vector3 spot;
    int resources = 0;

    engine::Vector3 position() const { return transform ? transform->position() : engine::Vector3{}; }
    engine::Vector3 GetMiningPosition() const { return transform ? transform->TransformPoint(spot) : spot; }
    engine::Vector3 GetMiningPoint() const { return transform ? transform->TransformPoint(pivot) : pivot; }
  };

  struct MiningSpot {
    /// The crystal's index; -1 for a field without crystals.
    int id = -1;
    /// Where the drone stands.
    engine::Vector3 position;
    /// What the drone mines.
    engine::Vector3 point;
  };

  FogOfWarObserver* observer = nullptr;
  Marker* miniMapRenderer = nullptr;
  std::vector<Crystal> crystals;

  /// Shares resources evenly between the crystals (the remainder is lost).
  void Init(int resources, int minExtractValue);
  /// Takes up to value minerals from crystal id; an exhausted crystal yields minExtractValue.
  int Extract(int id, int value);
  /// The next spot in turn, SPOT_OFFSET crystals on from the last.
  MiningSpot GetMiningSpot();
  int GetResourcesCount() const;
  /// Minerals left over the initial total; a mined-out field still rates minExtractValue over it.
  float resourcesRate() const;
  /// One unit in front of the field, toward its control point.
  engine::Vector3 pivot() const { return position() + forward(); }

  bool isDiscovered() const { return isDiscovered_; }
  bool isVisible() const { return isVisible_; }
  int minExtractValue() const { return minExtractValue_; }
  int nextCrystalIndex() const { return nextCrystalIndex_; }
  int defaultResources() const { return defaultResources_; }

 private:
  void OnVisibilityUpdated(bool visible);
  /// Shows the depletion stage for the crystal's minerals left.
  void ShowStage(Crystal& crystal) const;

  bool isDiscovered_ = false;
  bool isVisible_ = false;
  int minExtractValue_ = 0;
  int nextCrystalIndex_ = 0;
  int defaultResources_ = 0;
};
