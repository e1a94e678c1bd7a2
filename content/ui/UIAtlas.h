// The interface atlas: one texture painted in code when first asked for, with
// named image rectangles (texture units from the top-left corner), and the one
// alpha-blended material that every panel, frame, bar and button face shares,
// so that a screen of them draws in few calls. Colour and alpha of each element
// live in its vertex colours.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace content {

class UIAtlas {
 public:
  static constexpr int kSize = 256;

  /// The atlas of the game, painted on first use.
  static const UIAtlas& Shared();

  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
  const std::shared_ptr<engine::Material>& material() const { return material_; }
  /// The named image's rectangle; an unknown name is logged and gives the plain white image.
  engine::Rect Get(const std::string& name) const;
  bool Has(const std::string& name) const { return rects_.count(name) != 0; }
  /// A texture of its own holding a copy of the named image (for icons, which draw with their own material).
  std::shared_ptr<engine::Texture> Copy(const std::string& name) const;
  const std::map<std::string, engine::Rect>& rects() const { return rects_; }

 private:
  UIAtlas();
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<engine::Material> material_;
  std::map<std::string, engine::Rect> rects_;
};

/// The atlas drawn in the world after the fog of war, over the ground and the
/// models, without a depth test: a unit's bar or a command's bracket at the
/// edge of sight stays whole and readable, and all of them batch together.
/// Whatever uses it must switch itself off where the fog hides its unit.
const std::shared_ptr<engine::Material>& OverFogAtlasMaterial();

/// Gives o a mesh filter and an unculled renderer of that material (the
/// markers' meshes keep their build-time bounds).
engine::MeshRenderer* AddOverFogAtlasRenderer(engine::GameObject& o);

}  // namespace content
