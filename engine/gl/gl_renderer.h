// The OpenGL 3.3 core backend. Camera space is already GL's (the projection
// maps +z forward into clip space), so the only conversion left is the winding:
// the game's fronts are clockwise on screen.
//
// Draw calls are planned by PlanDrawCalls: copies of one mesh whose materials
// differ at most in colour become one instanced call (matrix and colour per
// instance); runs of small different meshes (interface quads, markers) are
// merged on the CPU into one call, their colours baked into the vertices.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class GlDevice;

class GlRenderer : public RenderBackend {
 public:
  /// device may be null when the caller made the context current itself.
  explicit GlRenderer(GlDevice* device);
  ~GlRenderer() override;

  void BeginFrame() override;
  void RenderCamera(Camera& camera) override;
  void EndFrame() override;
  void ReadPixels(RenderTexture& texture) override;
  bool ReadScreen(Texture& out) override;
  bool hasGpu() const override { return true; }
  int drawCalls() const override { return lastDrawCalls_; }
  /// Draw calls so far in the frame being drawn.
  int drawCallsThisFrame() const { return drawCalls_; }
  /// Largest mesh, in vertices, merged with its neighbours into one call.
  int batchVertexLimit = kDefaultBatchVertexLimit;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  GlDevice* device_;
  int drawCalls_ = 0, lastDrawCalls_ = 0;
};

}  // namespace engine
