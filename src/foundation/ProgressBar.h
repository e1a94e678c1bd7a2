// Progress bars drawn as meshes in the world, built from coloured vertices: a
// ring (DynamicCircleBar) and a horizontal strip (DynamicLinearBar). Each
// builds its mesh once, when it wakes, into its object's mesh filter, and then
// shows progress by recolouring whole segments. Nothing of the battle places
// or drives them; they are ready to be put on scene objects and templates.
//
// A bar with fewer than one segment is refused when it is built: it says so in
// the log, naming itself and the field, and draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

class ProgressBar : public AObject {
 public:
  /// The base never sets it: false unless a bar says otherwise.
  virtual bool isVisible() const { return isVisible_; }
  /// progress in [0, 1]; values outside are clamped.
  virtual void SetProgress(float progress) = 0;
  /// The base does nothing.
  virtual void SetVisible(bool) {}

  /// True when segments is at least 1; otherwise why not in *error.
  static bool CheckSegments(int segments, std::string* error);

 protected:
  /// The object's mesh filter, looked up on first use and kept; null when it has none.
  engine::MeshFilter* meshFilter();
  /// False, having told the log once, when the bar cannot be built.
  bool Accept(const char* kind, int segments);

 private:
  bool isVisible_ = false;
  engine::MeshFilter* meshFilterPointer_ = nullptr;
  bool refused_ = false;
};

/// A ring of segments, the first straight up, running clockwise seen from +z.
class DynamicCircleBar : public ProgressBar {
 public:
  engine::Renderer* barRenderer = nullptr;
  /// Outer radius; the ring is height wide.
  float radius = 1;
  float height = 0.1f;
  int segments = 16;
  /// An unfilled and a filled segment.
  engine::Color firstColor = engine::Color::white();
  engine::Color secondColor = engine::Color::black();
  /// Degrees covered by the segments' start points; below 360 the last segment spans the gap back.
  float arcAngle = 360;

  /// The renderer's enabled flag.
  bool isVisible() const override { return barRenderer && barRenderer->enabled(); }
  void SetVisible(bool value) override {
    if (barRenderer) barRenderer->SetEnabled(value);
  }
  /// The first progress x segments segments (truncated) take secondColor, the rest firstColor.
  void SetProgress(float progress) override;
  /// Builds the ring: two vertices a segment, outer then inner.
  void RebuildMesh();

 protected:
  void Awake() override { RebuildMesh(); }
};

/// A strip of segments + 1 columns of vertices, filled from the right as progress rises.
class DynamicLinearBar : public ProgressBar {
 public:
  /// The frame quad's size (CreateBorderMesh); the strip itself does not use it.
  engine::Vector2 borderSize{1.1f, 0.6f};
  engine::Vector2 barSize{1, 0.5f};
  int segments = 8;
  engine::Color borderColor = engine::Color::black();
  /// A filled and an empty column.
  engine::Color firstColor = engine::Color::green();
  engine::Color secondColor = engine::Color::red();

  /// The first (1 - progress) x (segments + 1) columns (truncated) take secondColor, the rest firstColor.
  void SetProgress(float progress) override;
  /// The object's mesh: the strip in firstColor around the origin.
  void RebuildMesh();
  /// The strip: 2 x segments + 2 vertices, the upper one of each column first. Null when segments is below 1.
  std::shared_ptr<engine::Mesh> CreateBarMesh(engine::Vector2 size, engine::Vector3 center, engine::Color color) const;
  /// A quad of four vertices, all in color.
  static std::shared_ptr<engine::Mesh> CreateBorderMesh(engine::Vector2 size, engine::Vector3 center,
                                                        engine::Color color);

 protected:
  void Awake() override { RebuildMesh(); }
};
