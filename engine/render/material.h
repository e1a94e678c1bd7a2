// Materials: a shader kind, a main colour, named textures and the main
// texture's offset and scale (scrolling water, conveyor belts).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/asset_serial.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind {
  LitOpaque,      // one directional light and ambient, depth written
  Unlit,          // textured with vertex colour, opaque (interface, bars, markers)
  AlphaBlended,   // textured with vertex colour, blended back to front
  Additive,       // glows and beams
  Particles,      // blended, vertex colour times texture
  GroundDecal,    // blended on the ground, drawn before other blended things
  FogOfWar,       // colour times (1 - mask alpha): the mask texture reveals
  MinimapMask,    // colour times the main texture, cut by the mask texture
  Water,          // lit, blended, scrolls its main texture
  Text,           // vertex colour times the one-byte glyph atlas
};

/// Whether a kind is drawn in the blended pass (sorted back to front, no depth writes).
bool IsBlended(ShaderKind kind);

class Material {
 public:
  explicit Material(ShaderKind kind = ShaderKind::LitOpaque) : shader(kind) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  ShaderKind shader;
  Color color = Color::white();
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale = Vector2::one();
  /// Sorting offset inside its pass: lower draws first (decals below -0, overlays above).
  int renderQueueOffset = 0;
  /// Off: drawn over everything already on screen, whatever its depth (the fog of war).
  bool depthTest = true;

  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  /// "_MainTex" and "_MaskTex" are the names the shaders read.
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
  bool HasProperty(const std::string& property) const;
  /// "_Color" is the main colour; other names are kept for game code.
  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  float GetFloat(const std::string& property) const;
  bool blended() const { return IsBlended(shader); }
  /// Order of creation (a copy counts as new; assigning keeps this material's).
  uint64_t serial() const { return serial_.value(); }

 private:
  AssetSerial serial_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
