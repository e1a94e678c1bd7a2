// The interface's bitmap font: the grid texture and font data that tools/fontgen
// writes into the build tree at build time (generated/fonts/), read strictly,
// and the helpers that put a UIFont and bitmap-font labels into a scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "ui/BitmapText.h"

namespace content::ui {

/// The font's data as fontgen writes it.
struct BitmapFontRecord {
  struct Kerning {
    int character = 0;
    float kerning = 1;
    template <class V> void Fields(V& v);
  };
  int xCount = 16, yCount = 16;
  float kerning = 1;
  int offset = 0;
  std::vector<Kerning> perCharacterKerning;
  template <class V> void Fields(V& v);
};

struct BitmapFont {
  BitmapFontRecord data;
  std::shared_ptr<engine::Texture> texture;
  /// Alpha-blended, the grid texture as its main texture; shared by every label.
  std::shared_ptr<engine::Material> material;
};

/// $IRONFIELD_GENERATED when set, else the build tree's generated/.
std::filesystem::path GeneratedDirectory();
/// The font's grid image is a few megabytes at most.
constexpr size_t MAX_IMAGE_BYTES = 64u << 20;
/// Reads a font from its JSON and PNG; null, with *error naming the file and field, when they are wrong.
std::unique_ptr<BitmapFont> LoadBitmapFont(const std::filesystem::path& json, const std::filesystem::path& png,
                                           std::string* error);
/// The interface's bitmap font (DejaVu Sans), loaded once; null (logged once) when it cannot be.
const BitmapFont* InterfaceBitmapFont();
/// The scene's UIFont of the interface's bitmap font, on an object of its own, made on first use.
UIFont* SceneBitmapFont();
/// A bitmap-font label: fontSize is its glyph height in interface units.
UITextRenderer* AddBitmapLabel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                               const std::string& text, float fontSize,
                               TextParser::Anchor anchor = TextParser::Anchor::Top,
                               TextParser::Alignment alignment = TextParser::Alignment::Left,
                               engine::Color color = engine::Color::white());

}  // namespace content::ui
