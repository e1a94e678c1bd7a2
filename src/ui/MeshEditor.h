// Mesh editors: components beside a MeshFilter and a renderer that own the
// object's mesh and rewrite its positions, texture coordinates and colours in
// place when their size, border, texture rectangle, colour or alpha change.
// Every enable builds a fresh mesh from the stored settings.
//
// Texture rectangles are {x, y, width, height} in texture units from the
// texture's top-left corner: the top row maps to v = 1 - y.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "ui/MeshBuilder.h"

class MeshEditor : public engine::Component {
 public:
  /// The alpha and colour last applied.
  float alphaSource = 1;
  engine::Color colorSource = engine::Color::white();

  virtual engine::Rect uv() const { return uvBase_; }
  virtual void SetUV(engine::Rect value) { uvBase_ = value; }
  virtual engine::Vector2 size() const { return sizeBase_; }
  virtual void SetSize(engine::Vector2 value) { sizeBase_ = value; }
  virtual engine::Color color() const { return colorSource; }
  /// Applies the colour (alpha included) when it differs from the last one.
  virtual void SetColor(engine::Color value) {
    if (!(value == colorSource)) UpdateColor(value);
  }
  virtual float alpha() const { return alphaSource; }
  /// Applies the alpha when it differs from the last one.
  virtual void SetAlpha(float value) {
    if (value != alphaSource) UpdateAlpha(value);
  }
  /// Stores the alpha and writes it into every vertex colour of an existing mesh.
  virtual void UpdateAlpha(float value);
  /// Stores the colour and writes it into every vertex colour of an existing mesh.
  virtual void UpdateColor(engine::Color value);
  /// Builds the mesh from the stored settings when the holder has none.
  virtual void RebuildMesh() {}

  /// The object's mesh holder, looked up once (and again when it is gone).
  engine::MeshFilter* meshFilter();
  /// The holder's mesh, built first when there is none.
  std::shared_ptr<engine::Mesh> sharedMesh();
  void SetSharedMesh(std::shared_ptr<engine::Mesh> mesh);

 protected:
  MeshEditor() = default;
  void OnEnable() override;
  /// The holder's mesh without building one, or null.
  engine::Mesh* currentMesh();
  /// The mesh (built when missing) when its positions and texture coordinates
  /// number count; null otherwise, so a foreign mesh is left alone.
  engine::Mesh* EditableMesh(int count);
  /// After a rebuild: the stored colour, then the stored alpha.
  void ReapplyColorAndAlpha();

 private:
  engine::Rect uvBase_{0, 0, 1, 1};
  engine::Vector2 sizeBase_{64, 64};
  engine::Ref<engine::MeshFilter> meshFilterPointer;
};

/// A plain quad.
class PlaneEditor : public MeshEditor {
 public:
  engine::Vector2 sizeSource{64, 64};
  engine::Rect uvSource{0, 0, 1, 1};

  /// Adds a plane editor to the object with these settings; an existing mesh is left as it is.
  static PlaneEditor* Init(engine::GameObject& object, engine::Vector2 size, engine::Rect uv);

  engine::Rect uv() const override { return uvSource; }
  void SetUV(engine::Rect value) override;
  engine::Vector2 size() const override { return sizeSource; }
  void SetSize(engine::Vector2 value) override;
  void RebuildMesh() override;

 private:
  void UpdateSize(engine::Vector2 value);
  void UpdateUV(engine::Rect value);
};

/// A nine-slice plane: corners keep their size, edges stretch one way, the centre both.
class PlaneNineEditor : public MeshEditor {
 public:
  static constexpr float DEFAULT_RATE = 1.0f / 3.0f;
  engine::Vector2 sizeSource{64, 64};
  /// Widths of the left/right and bottom/top borders, in local units.
  engine::Vector2 borderSource{16, 16};
  /// Share of the texture rectangle's width and height that each border shows.
  engine::Vector2 borderUVRateSource{DEFAULT_RATE, DEFAULT_RATE};
  engine::Rect uvSource{0, 0, 1, 1};

  static const std::array<std::array<int, 4>, 9>& BLOCKS() { return MeshBuilder::BLOCKS; }

  engine::Rect uv() const override { return uvSource; }
  void SetUV(engine::Rect value) override { UpdateUV(value); }
  engine::Vector2 size() const override { return sizeSource; }
  void SetSize(engine::Vector2 value) override { UpdateSize(value); }
  engine::Vector2 border() const { return borderSource; }
  void SetBorder(engine::Vector2 value) { UpdateBorder(value); }
  engine::Vector2 borderUVRate() const { return borderUVRateSource; }
  void SetBorderUVRate(engine::Vector2 value) { UpdateBorderUVRate(value); }
  void UpdateBorderUVRate(engine::Vector2 rate);
  void RebuildMesh() override;

 private:
  void UpdateSize(engine::Vector2 value);
  void UpdateBorder(engine::Vector2 value);
  void UpdateUV(engine::Rect value);
};

/// A three-slice strip, left to right or bottom to top: both ends keep their length.
class PlaneThreeEditor : public MeshEditor {
 public:
  static constexpr float DEFAULT_RATE = 1.0f / 3.0f;
  engine::Vector2 sizeSource{64, 64};
  /// Length of each end section.
  float borderSource = 16;
  /// false: sections run left to right; true: bottom to top.
  bool verticalSorce = false;
  float borderUVRateSource = DEFAULT_RATE;
  engine::Rect uvSource{0, 0, 1, 1};

  engine::Rect uv() const override { return uvSource; }
  void SetUV(engine::Rect value) override { UpdateUV(value); }
  engine::Vector2 size() const override { return sizeSource; }
  void SetSize(engine::Vector2 value) override { UpdateSize(value); }
  float border() const { return borderSource; }
  void SetBorder(float value) { UpdateBorder(value); }
  void UpdateBorder(float value);
  float borderUVRate() const { return borderUVRateSource; }
  void SetBorderUVRate(float value) { UpdateBorderUVRate(value); }
  void UpdateBorderUVRate(float value);
  bool vertical() const { return verticalSorce; }
  /// Stores the orientation and always builds a new mesh for it.
  void SetVertical(bool value);
  void ForceRebuildMesh();
  void RebuildMesh() override;

 private:
  void UpdateSize(engine::Vector2 value);
  void UpdateUV(engine::Rect value);
  void Reapply();
};

/// A nine-slice frame without its centre; its texture borders are a third of the rectangle.
class PlaneBorderEditor : public MeshEditor {
 public:
  engine::Vector2 sizeSource{64, 64};
  engine::Vector2 borderSource{16, 16};
  engine::Rect uvSource{0, 0, 1, 1};

  /// The 16 nine-slice vertices with the centre cell left out.
  static std::shared_ptr<engine::Mesh> CreatePlaneBorder();

  engine::Rect uv() const override { return uvSource; }
  void SetUV(engine::Rect value) override { UpdateUV(value); }
  engine::Vector2 size() const override { return sizeSource; }
  void SetSize(engine::Vector2 value) override { UpdateSize(value); }
  engine::Vector2 border() const { return borderSource; }
  void SetBorder(engine::Vector2 value) { UpdateBorder(value); }
  void RebuildMesh() override;

 private:
  void UpdateSize(engine::Vector2 value);
  void UpdateBorder(engine::Vector2 value);
  void UpdateUV(engine::Rect value);
};

/// A quad cut to a share of its width, growing from its left edge: a fill bar.
/// It keeps the arrays it writes and uploads them in place on every cut.
class MutablePlaneEditor : public MeshEditor {
 public:
  enum class UVAnchor { Left = 0, Right = 1 };
  /// An authoring setting; the cut always grows from the left edge.
  enum class Direction { Rigth = 0, Down = 1, Left = 2, Up = 3 };

  engine::Rect uvSource{0, 0, 1, 1};
  engine::Vector2 sizeSource{64, 64};
  /// Share of the width shown.
  float ratio = 0;
  /// Which end of the texture rectangle the cut shows.
  UVAnchor uvAnchor = UVAnchor::Left;
  Direction direction = Direction::Rigth;
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Vector3> vertices;

  engine::Rect uv() const override { return uvSource; }
  /// Stores the rectangle and shows it whole until the next cut.
  void SetUV(engine::Rect value) override;
  engine::Vector2 size() const override { return sizeSource; }
  /// Stores the size and shows the full quad until the next cut.
  void SetSize(engine::Vector2 value) override;
  /// Shows the share ratio (callers clamp it to [0, 1]) of the quad and its texture.
  void Cut(float value);
  void RebuildMesh() override;

 private:
  void ApplyUV(engine::Rect r);
  void ApplySize(float width, float height);
  bool CacheArrays();
};
