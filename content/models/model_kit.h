// The kit the game's models are built with: flat-shaded low-poly meshes made
// of boxes, bevelled boxes, prisms, cylinders, cones, lathes and extrusions,
// every face with an outward normal and a clockwise front, coloured per vertex.
//
// A vertex colour's alpha is its owner mask: 1 is tinted by the material's
// colour (the faction's), 0 keeps its own colour (metal, glass, lights). Paint
// makes both kinds.
//
// A model is a tree of named parts, each a transform that may carry a mesh.
// Building a model under an object creates the parts as named children; with
// looks off only the transforms are made, so the battle finds every named
// point it reads whether or not anything is drawn. No model uses randomness.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace content::models {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace Paint {
/// Tinted by the owner's colour; shade darkens it (1 the colour itself).
constexpr Color Team(float shade = 1.0f) { return {shade, shade, shade, 1}; }
/// A fixed colour the owner's tint leaves alone.
constexpr Color Fixed(float r, float g, float b) { return {r, g, b, 0}; }
constexpr Color Metal() { return Fixed(0.55f, 0.57f, 0.6f); }
constexpr Color DarkMetal() { return Fixed(0.25f, 0.26f, 0.28f); }
constexpr Color Rubber() { return Fixed(0.12f, 0.12f, 0.13f); }
constexpr Color Glass() { return Fixed(0.16f, 0.34f, 0.42f); }
constexpr Color Light() { return Fixed(1.0f, 0.95f, 0.7f); }
}  // namespace Paint

/// Accumulates faces into one mesh. Placements (Push/Pop) move, turn and scale
/// what follows; every face is oriented away from its primitive's inside.
class MeshBuilder {
 public:
  MeshBuilder();

  /// Places what follows at pos, turned by Euler angles (degrees) and scaled, inside the current placement.
  void Push(Vector3 pos, Vector3 euler = {}, Vector3 scale = Vector3::one());
  void Pop();

  /// A convex polygon; outward: a direction in the current frame the face must look along.
  void Polygon(const std::vector<Vector3>& points, Vector3 outward, Color c);
  /// An axis-aligned box by centre and size.
  void Box(Vector3 center, Vector3 size, Color c);
  /// A box with its vertical edges and top edges cut off by bevel.
  void Bevel(Vector3 center, Vector3 size, float bevel, Color c);
  /// A prism along y from base to base + height: a regular polygon of sides corners
  /// (a corner on +z) of radius r. Three sides make a wedge, many a cylinder.
  void Prism(Vector3 base, float radius, float height, int sides, Color c) {
    Cone(base, radius, radius, height, sides, c);
  }
  /// A cylinder along y from base to base + height.
  void Cylinder(Vector3 base, float radius, float height, int sides, Color c) {
    Cone(base, radius, radius, height, sides, c);
  }
  /// A truncated cone along y: radius r0 at the base, r1 at the top (0 makes a point).
  void Cone(Vector3 base, float r0, float r1, float height, int sides, Color c);
  /// A profile of (radius, height) points turned about the y axis; closed with
  /// caps where the profile ends off the axis.
  void Lathe(const std::vector<Vector2>& profile, int sides, Color c);
  /// A convex outline in the xy plane pushed from z = z0 to z = z1.
  void Extrude(const std::vector<Vector2>& outline, float z0, float z1, Color c);

  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool empty() const { return indices_.empty(); }
  /// The mesh with its bounds; the builder starts over.
  std::shared_ptr<engine::Mesh> Finish(const std::string& name);

 private:
  engine::Matrix4x4 Frame() const { return stack_.back(); }
  std::vector<engine::Matrix4x4> stack_;
  std::vector<Vector3> positions_, normals_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
};

/// One part of a model: a named transform under its parent part, with a mesh or without.
struct ModelPart {
  std::string name;
  /// Index of the parent part; -1 for a part right under the model's object.
  int parent = -1;
  Vector3 position;
  Vector3 euler;
  std::shared_ptr<engine::Mesh> mesh;
  /// Drawn as a soft shadow on the ground (the shared shadow material) instead of the owner's.
  bool shadow = false;
};

class Model {
 public:
  std::string name;
  std::vector<ModelPart> parts;

  /// Adds a part and returns its index.
  int Add(std::string partName, int parent = -1, Vector3 position = {}, Vector3 euler = {},
          std::shared_ptr<engine::Mesh> mesh = nullptr);
  /// The index of the part of that name; -1 when none.
  int Find(const std::string& partName) const;
  /// The part's place in the model's frame.
  engine::Matrix4x4 PartMatrix(int index) const;
  int triangleCount() const;
  int meshCount() const;
  /// The box around every mesh but ground shadows, in the model's frame.
  engine::Bounds bounds() const;
};

/// How a model is put under an object.
struct BuildOptions {
  /// Meshes and renderers; off: only the named transforms.
  bool looks = true;
  /// The owner's material: it tints the owner-coloured vertices and leaves the rest.
  std::shared_ptr<engine::Material> material;
  /// Renderers made, for colour schemes and visibility switches.
  std::vector<engine::Renderer*>* renderers = nullptr;
  /// Parts that, when the object already has them, keep the place it gave them
  /// (the frames a template positions from its authored figures); every other
  /// part takes the model's place (muzzles and fire points belong to the model).
  std::vector<std::string> keepPlacement;
};

/// Creates the model's parts under parent, reusing children of the same name that
/// already stand there (a template's named points), so a model fits onto them.
/// Returns the object of each part, by part index.
std::vector<engine::Transform*> BuildModel(const Model& model, engine::Transform& parent, const BuildOptions& options);

/// The model broken into pieces for an explosion: one object per meshed part,
/// each a direct child of the returned object at the part's place in the model.
/// under limits it to that part and the parts below it (empty: all of them),
/// without leaves that part and the parts below it out. The group is named
/// groupName (default: the model's name and ".Debris"). A turret breaks into
/// two groups: its base without "Head", and "GunDebris" under "Head".
engine::GameObject* BuildDebris(const Model& model, engine::Transform& parent, const BuildOptions& options,
                                const std::string& under = {}, const std::string& groupName = {},
                                const std::string& without = {});

/// The half-transparent dark material of ground shadows.
std::shared_ptr<engine::Material> ShadowMaterial();

}  // namespace content::models
