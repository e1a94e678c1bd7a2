/*
 * Stores and looks up a material's named textures, colours and numbers, giving null, white or 0
 * for a name never set, and tells blended shader kinds from opaque ones.
 */
#include "engine/render/material.h"

namespace engine {

bool IsBlended(ShaderKind k) {
  switch (k) {
    case ShaderKind::LitOpaque:
    case ShaderKind::Unlit:
      return false;
    // A kind added to the enum counts as blended until it is listed above.
    default:
      return true;
  }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> t) { textures_[n] = std::move(t); }
bool Material::HasProperty(const std::string& n) const {
  return n == "_Color" || n == "_MainTex" || n == "_MaskTex" || colors_.count(n) || floats_.count(n);
}
void Material::SetColor(const std::string& n, Color c) {
  // The main colour lives in its own field, so both ways of setting it agree.
  if (n == "_Color")
    color = c;
  else
    colors_[n] = c;
}
Color Material::GetColor(const std::string& n) const {
  if (n == "_Color") return color;
  auto it = colors_.find(n);
  return it == colors_.end() ? Color::white() : it->second;
}
float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
