// Attached to control points, mineral fields and units: a dispeller reveals
// the fog within its range, a listener is told when its cell turns visible or hidden.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class FogOfWarController;

class FogOfWarObserver : public AObject {
 public:
  enum class Mode { None = 0, Dispeller = 1, Listener = 2 };

  /// Re-checks its cell after it moves.
  bool dynamic = false;
  /// Sight radius of a dispeller, in world units.
  float range = 0;

  void InitAsDispeller();
  /// With no fog in the scene everything is in plain sight: the callback hears true at once.
  void InitAsListener(std::function<void(bool)> callback);
  void Release();
  void SetVisibility(bool value);

  bool visibility() const { return visibility_; }
  int id() const { return id_; }
  Map::Point coordinate() const { return coordinate_; }
  int area() const { return area_; }
  Mode mode() const { return mode_; }

 protected:
  void Update() override;
  void OnDestroy() override { Release(); }

 private:
  friend class FogOfWarController;
  FogOfWarController* controller();

  bool visibility_ = false;
  int id_ = -1;
  Map::Point coordinate_;
  int area_ = 0;
  engine::Vector3 previousPosition;
  Mode mode_ = Mode::None;
  engine::Ref<FogOfWarController> controllerReference;
  std::function<void(bool)> onVisibilityUpdated;
};
