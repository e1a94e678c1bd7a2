// The authoring scene's exporter: before its first frame it asks the map for a
// preview of a configuration in a setting (tiles, water and the environment's
// modules, no battle), and marks when the preview stands. Nothing is written out.
#pragma once

#include "foundation/AObject.h"
#include "map/Map.h"
#include "map/MapConfig.h"

class MapExporter : public AObject {
 public:
  Map* map = nullptr;
  MapConfig config;
  int setting = 0;

  /// False until the preview is done.
  bool generated() const { return generated_; }

 protected:
  void Start() override;

 private:
  bool generated_ = false;
};
