// Components that put meshes on screen: MeshFilter holds the mesh, Renderer
// (MeshRenderer, Text, ParticleSystem) draws it with its materials. Light and
// RenderSettings give the lit shader its one directional light and ambient.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  /// The mesh, created empty on first use, so game code can build into it.
  Mesh& mesh();
};

class Renderer : public Component {
 public:
  /// The first shared material, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  /// This renderer's own copy of its first material, made on first use, so
  /// changing it leaves the other users of the shared one alone.
  Material* material();
  /// As material(), for every slot.
  const std::vector<std::shared_ptr<Material>>& materials();
  /// Replaces the first material with m (it becomes this renderer's own).
  void SetMaterial(std::shared_ptr<Material> m);

  /// Drawn by some camera in the last rendered frame.
  bool isVisible() const;
  /// World-space box around what is drawn.
  virtual Bounds bounds() const;
  /// Interface elements and world markers are drawn even when their box is off screen.
  bool frustumCulled = true;

  // --- for the draw list ---
  /// The mesh to draw for this camera, or null for nothing.
  virtual const Mesh* DrawMesh(const Camera& camera);
  /// Whether DrawMesh gives world-space positions (particles), so no model matrix applies.
  virtual bool worldSpaceMesh() const { return false; }
  void MarkVisible(uint64_t frame) { visibleFrame_ = frame; }
  uint64_t serial() const { return serial_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual Bounds localBounds() const;
  /// The object's first MeshFilter, as GetComponent finds it; the draw list asks
  /// for it every frame, so the last one found is kept while it lives.
  MeshFilter* meshFilter() const;

 private:
  mutable Ref<MeshFilter> filter_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  uint64_t visibleFrame_ = 0;
  uint64_t serial_ = 0;
};

class MeshRenderer : public Renderer {};

enum class LightType { Directional, Point };

/// The lit shader uses the brightest enabled directional light that lights a
/// layer the camera draws.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  /// Bit n lights layer n (every layer by default): a stage of its own leaves the scene's light out.
  uint32_t cullingMask = 0xFFFFFFFFu;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

namespace RenderSettings {
Color ambientLight();
void SetAmbientLight(Color c);
}  // namespace RenderSettings

/// Live renderers, cameras and lights in enabling order, for backends.
namespace RenderRegistry {
std::vector<Renderer*>& renderers();
std::vector<Camera*>& cameras();
std::vector<Light*>& lights();
/// Frames rendered so far; isVisible compares against it.
uint64_t frame();
void NextFrame();
}  // namespace RenderRegistry

}  // namespace engine
