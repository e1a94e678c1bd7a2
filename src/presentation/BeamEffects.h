// Beams drawn as run-time meshes: LaserEffect, one flat straight quad from
// each start point to the target; LightingEffect, one strip per start point
// cut into segments whose inner joints jitter sideways every physics step.
// Each builds its one mesh on the first Show, keeps it for the object's life
// (reuse from the pool included), rewrites only the positions in place, and
// gives it fixed bounds. Hiding collapses every vertex onto the origin.
//
// The strip's side is n x d, the ray's normal (the effect's up axis when the
// mesh was built) across the beam; a beam along that normal (a drone right above
// its point) takes the effect's right axis, square to the beam, instead.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "foundation/Utils.h"

class LaserEffect : public AObject {
 public:
  static constexpr int VERTICES_PER_RAY = 4;

  struct LazerRay {
    engine::Transform* transform = nullptr;
    engine::Vector3 normal;
    std::array<int, 4> indexes{};
  };

  engine::MeshFilter* meshFilter = nullptr;
  engine::MeshRenderer* meshRenderer = nullptr;
  /// Given to the mesh in the effect's local space, never recomputed.
  engine::Bounds bounds{engine::Vector3::zero(), engine::Vector3(20, 20, 20)};
  float startWidth = 1;
  float endWidth = 1;
  engine::Color color = engine::Color::red();
  /// Start points in the effect's local space, one ray each.
  std::vector<engine::Vector3> points;

  /// Draws every ray to point, each end pulled back towards its start by offset.
  void Show(engine::Vector3 point, float offset);
  void Hide();
  /// Start point index in world space.
  engine::Vector3 GetStartPoint(int index) const;
  engine::Vector3 target() const { return target_; }
  bool isHidden() const { return isHidden_; }
  const engine::Mesh* mesh() const { return mesh_.get(); }

 private:
  void BuildMesh();
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<LazerRay> rays;
  engine::Vector3 target_;
  bool isHidden_ = true;
};

class LightingEffect : public AObject {
 public:
  static constexpr int VERTICES_PER_SEGMENT = 2;
  static constexpr int TRIANGLES_PER_SEGMENT = 6;

  struct LightingPoint {
    int indexA = 0, indexB = 0;
    /// On the straight line of the last cast, world space.
    engine::Vector3 point;
  };
  struct LightingRay {
    engine::Transform* transform = nullptr;
    engine::Vector3 normal;
    std::vector<LightingPoint> points;
    engine::Vector3 direction;
    engine::Matrix4x4 localSpaceTransform;
  };

  engine::MeshFilter* meshFilter = nullptr;
  engine::MeshRenderer* meshRenderer = nullptr;
  engine::Color color = engine::Color::red();
  engine::Bounds bounds{engine::Vector3::zero(), engine::Vector3(20, 20, 20)};
  float width = 1;
  /// The jittered width, drawn every physics step.
  Utils::FloatRange animationWidth{1, 1};
  /// Largest sideways jitter of an inner joint.
  float animationDelta = 0.1f;
  int segmentsCount = 8;
  std::vector<engine::Vector3> points;

  /// A lightning of fewer than one segment cannot be cut: its template is refused.
  static bool CheckSettings(int segmentsCount, std::string* error);

  /// Casts every ray to point (ends pulled back by offset); the inner joints follow at the next physics step.
  void Show(engine::Vector3 point, float offset);
  void Hide();
  engine::Vector3 GetStartPoint(int index) const;
  engine::Vector3 target() const { return target_; }
  bool isHidden() const { return isHidden_; }
  const engine::Mesh* mesh() const { return mesh_.get(); }

 protected:
  void FixedUpdate() override;

 private:
  void BuildMesh();
  void Cast(LightingRay& ray, engine::Vector3 start, engine::Vector3 end, float w);
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<LightingRay> rays;
  engine::Vector3 target_;
  bool isHidden_ = true;
  bool refused_ = false;  // told once
};
