// Marker meshes drawn in the world by the main camera rather than by the
// interface camera: corner brackets around an area (UICursor), one textured
// quad (UISprite), a band between two points with fixed end caps (UILine) and a
// flat ring of segments coloured by a progress value (UICircleBar).
//
// Each builds its mesh the first time it is enabled and keeps it for good,
// with the arrays it rewrites. The setters rewrite and upload those arrays in
// place, so callers may animate a marker every frame; they never rebuild and
// never recompute bounds (but for UILine::SetPoints when asked), which is why
// the markers' renderers are never frustum-culled. Before the first enable a
// setter only stores what the build will use.
//
// Texture rectangles are {x, y, width, height} from the texture's top-left
// corner: left u = x, right u = x + width, top v = 1 - y, bottom v = 1 - (y + height).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

/// What the four markers share: the renderer beside them and its switch.
class UIWorldMarker : public AObject {
 public:
  /// The renderer is enabled.
  virtual bool visible();
  /// Enables or disables the renderer; the object stays active.
  virtual void SetVisible(bool value);
  /// The renderer's own material instance (made on first use), or null.
  engine::Material* material();
  /// Replaces the renderer's shared material.
  void SetMaterial(std::shared_ptr<engine::Material> value);

  /// The mesh built at the first enable; null before.
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

 protected:
  void OnEnable() override;
  /// The marker's mesh from its fields, in the given colour.
  virtual std::shared_ptr<engine::Mesh> BuildMesh(engine::Color color) = 0;
  /// The colour the first build uses.
  virtual engine::Color buildColor() const = 0;
  /// Called once the built mesh is kept: read back the arrays the setters rewrite.
  virtual void KeepArrays() {}
  /// Builds in white and gives the mesh to the holder without keeping it (authoring).
  void GenerateMesh();
  engine::Renderer* renderer();

  std::shared_ptr<engine::Mesh> mesh_;

 private:
  void Give(std::shared_ptr<engine::Mesh> mesh);
  engine::Ref<engine::Renderer> rendererReference_;
};

/// Four corner brackets framing a rectangle, in the object's x-y plane.
class UICursor : public UIWorldMarker {
 public:
  static constexpr int SPITE_VERTICES_COUNT = 4;
  static constexpr int SPITES_COUNT = 4;

  /// Each corner sprite's size.
  engine::Vector2 size{32, 32};
  /// The rectangle the brackets frame.
  engine::Vector2 area{0, 0};
  /// One corner image, drawn as the top-left bracket; the others are its quarter turns.
  engine::Rect uvsRect{0, 0, 1, 1};
  engine::Color defaultColor = engine::Color::white();
  std::vector<engine::Color> colors;
  std::vector<engine::Vector3> vertices;

  void SetArea(engine::Vector2 value);
  /// With a mesh all four channels; before it only r, g and b of defaultColor.
  void SetColor(engine::Color value);
  void SetAlpha(float value);
  void Generate() { GenerateMesh(); }

  /// The 16 corner-sprite vertices for these settings (sprites top-left,
  /// bottom-left, bottom-right, top-right; each bottom-left, top-left, top-right, bottom-right).
  static void Layout(engine::Vector2 size, engine::Vector2 area, std::vector<engine::Vector3>& out);

 protected:
  std::shared_ptr<engine::Mesh> BuildMesh(engine::Color color) override;
  engine::Color buildColor() const override { return defaultColor; }
  void KeepArrays() override;
};

/// One textured quad in the object's x-y plane.
class UISprite : public UIWorldMarker {
 public:
  static constexpr int VERTICES_COUNT = 4;

  engine::Vector2 size{32, 32};
  engine::Rect uvsRect{0, 0, 1, 1};
  engine::Color defaultColor = engine::Color::white();
  std::vector<engine::Color> colors;
  std::vector<engine::Vector3> vertices;

  void SetSize(engine::Vector2 value);
  void SetColor(engine::Color value);
  void SetAlpha(float value);
  void Generate() { GenerateMesh(); }

 protected:
  std::shared_ptr<engine::Mesh> BuildMesh(engine::Color color) override;
  engine::Color buildColor() const override { return defaultColor; }
  void KeepArrays() override;
};

/// A textured band between two world points: a cap before the first, the
/// stretched middle between them, a cap after the second.
class UILine : public UIWorldMarker {
 public:
  static constexpr int VERTICES_COUNT = 8;
  /// The share of the texture width stretched between the points.
  struct StretchedRange {
    float start = 1.0f / 3.0f;
    float end = 2.0f / 3.0f;
  };

  float width = 64;
  /// The length the whole texture width would cover; the caps take their shares of it.
  float border = 32;
  engine::Rect uvsRect{0, 0, 1, 1};
  StretchedRange stretchedRange;
  std::vector<engine::Color> colors;
  std::vector<engine::Vector3> vertices;
  engine::Color sourceColor = engine::Color::white();

  /// Lays the band from a to b (world points); nothing before the first enable.
  void SetPoints(engine::Vector3 a, engine::Vector3 b, bool recalculateBounds);
  void SetColor(engine::Color value);
  void SetAlpha(float value);
  void Generate() { GenerateMesh(); }

 protected:
  std::shared_ptr<engine::Mesh> BuildMesh(engine::Color color) override;
  engine::Color buildColor() const override { return sourceColor; }
  void KeepArrays() override;

 private:
  void Layout(engine::Vector3 a, engine::Vector3 b, std::vector<engine::Vector3>& out);
};

/// A flat ring in the object's x-z plane, starting on its +z axis; the first
/// share of its segments by progress in firstColor, the rest in secondColor.
class UICircleBar : public UIWorldMarker {
 public:
  /// Fewer are built as this many (a ring needs three sides).
  static constexpr int MIN_SEGMENTS = 3;

  int segments = 32;
  /// Outer radius; the inner one is radius - width.
  float radius = 1;
  float width = 0.2f;
  engine::Color firstColor = engine::Color::white();
  engine::Color secondColor = engine::Color::black();
  std::vector<engine::Color> colors;

  /// Ignored when equal to the stored progress; recolours the built ring.
  void SetProgress(float value);
  float progress() const { return progress_; }
  /// Tints the whole ring through a private copy of the renderer's material.
  void SetColor(engine::Color value);
  /// The private material copy, made on the first SetColor.
  const std::shared_ptr<engine::Material>& ownMaterial() const { return material_; }
  void Generate() { GenerateMesh(); }

  /// The number of segments a ring of that many is built with.
  static int BuiltSegments(int segments);

 protected:
  std::shared_ptr<engine::Mesh> BuildMesh(engine::Color color) override;
  engine::Color buildColor() const override { return firstColor; }
  void KeepArrays() override;

 private:
  std::shared_ptr<engine::Material> material_;
  float progress_ = 0;
};
