// What a drawing backend does, the draw list every backend shares, and the loop
// hook that renders every camera once a frame.
//
// The draw list is built without GL: culling (layer mask, layer 31, frustum),
// the opaque pass grouped by material and mesh, then the blended pass back to
// front by camera-space depth with ties in hierarchy order. The null renderer
// builds the same lists, so isVisible behaves alike with and without a GPU.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

struct DrawItem {
  Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;      // identity for world-space meshes
  float depth = 0;      // camera-space z of the bounds' centre
  // Hierarchy position for ties: the root's renderer serial, then sibling
  // indices. Blended items only, filled when the sort first meets a tie.
  const Transform* root = nullptr;
  uint64_t rootSerial = 0;  // the root's renderer serial, or the item's own without one
  std::array<uint16_t, 12> path{};
  uint8_t pathLength = 0;
};

struct DrawList {
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> blended;

  // Scratch kept between frames, so building a list allocates nothing once warm:
  // the items are sorted by small keys, then moved into place.
  struct SortKey {
    uint64_t a = 0, b = 0, c = 0, d = 0;
    float depth = 0;
    uint32_t index = 0;
  };
  std::vector<SortKey> keys;
  std::vector<DrawItem> sorted;
};

/// Culls and sorts what camera draws; marks the drawn renderers visible in frame.
/// Opaque items are grouped by shader, textures and mesh, so copies of one mesh
/// in materials that differ only in colour stand next to each other.
void BuildDrawList(Camera& camera, DrawList& out);

/// Whether two materials draw with the same program and textures, so their items
/// can share one call with a colour per instance.
bool SameDrawState(const Material& a, const Material& b);

/// One draw call: items [begin, end) of a sorted list.
struct DrawBatch {
  size_t begin = 0, end = 0;
  /// Different small meshes merged into one stream in world space, colours
  /// baked in (else: one mesh drawn instanced, each item with its own matrix
  /// and colour).
  bool merged = false;
};

/// Meshes of at most this many vertices are merged with their neighbours.
constexpr int kDefaultBatchVertexLimit = 128;

/// How a backend turns a sorted list into calls: consecutive items with one mesh
/// whose materials differ at most in colour become one instanced call; runs of
/// small meshes that appear once each, in such materials, are merged into one
/// call. Every backend plans alike, so the null renderer counts the calls the
/// GL one makes.
void PlanDrawCalls(const std::vector<DrawItem>& items, int batchVertexLimit, std::vector<DrawBatch>& out);
/// Whether b is wholly outside the frustum of viewProjection.
bool OutsideFrustum(const Matrix4x4& viewProjection, const Bounds& b);

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Starts a frame on the screen (called before the cameras of the frame).
  virtual void BeginFrame() {}
  /// Draws one camera into its target now.
  virtual void RenderCamera(Camera& camera) = 0;
  /// Shows the frame.
  virtual void EndFrame() {}
  virtual void ReadPixels(RenderTexture&) {}
  /// The last frame's pixels, bottom row first; false without a GPU.
  virtual bool ReadScreen(Texture&) { return false; }
  virtual bool hasGpu() const { return false; }
  /// Draw calls issued in the last finished frame.
  virtual int drawCalls() const { return 0; }

  /// The backend in use; the null renderer until a GPU one is installed.
  static RenderBackend& Current();
  /// Installs a backend (null restores the null renderer). The caller keeps ownership.
  static void SetCurrent(RenderBackend* backend);
};

/// Draws nothing, but culls like a real renderer so visibility stays meaningful,
/// and counts the draw calls a GPU backend would make.
class NullRenderer : public RenderBackend {
 public:
  void BeginFrame() override { drawCalls_ = 0; }
  void RenderCamera(Camera& camera) override;
  void EndFrame() override { lastDrawCalls_ = drawCalls_; }
  int drawCalls() const override { return lastDrawCalls_; }
  int batchVertexLimit = kDefaultBatchVertexLimit;

 private:
  DrawList list_;
  std::vector<DrawBatch> batches_;
  int drawCalls_ = 0, lastDrawCalls_ = 0;
};

/// Renders every enabled camera in depth order once a frame, at the loop's Render step.
class RenderSystem : public System {
 public:
  void Render() override;
  /// Writes the current frame to a PNG; false without a GPU or on a write error.
  static bool CaptureScreenshot(const std::string& path);
};

}  // namespace engine
