// Static batching: many small meshes that never move (the battlefield's tiles)
// drawn as a few large ones. The objects stay, so game code still finds each
// one; only their drawing moves into the chunks.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine::StaticBatching {

/// Merges the renderers' meshes, placed by their objects' transforms, into one
/// mesh per material, layer and square chunk of chunkSize world units on the
/// ground (x and z of each renderer's position), each drawn by a new child of
/// parent. The merged renderers are switched off. Renderers without a mesh, or
/// with more than one material, are left as they are. Returns the new objects.
std::vector<GameObject*> Combine(const std::vector<MeshRenderer*>& renderers, Transform& parent, float chunkSize);

}  // namespace engine::StaticBatching
