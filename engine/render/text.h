// Text drawn as a mesh of glyph quads from a FreeType glyph atlas.
//
// Sizes: the font is rasterised at its pixel size; one font pixel at fontSize
// equal to that size and characterSize 1 is 0.1 local units, so fontSize 10 with
// characterSize 1 gives lines about one unit apart. The mesh and bounds are
// rebuilt as soon as any property changes, so a view can measure right after
// setting its text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class Font {
 public:
  struct Glyph {
    float advance = 0;  // pixels
    float left = 0, top = 0, width = 0, height = 0;  // quad from the pen on the baseline, pixels
    Rect uv;            // in the atlas, v up
  };
  /// Loads a TrueType font rasterised at pixelSize; null when the file cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path, int pixelSize = 32);
  /// DejaVu Sans, with Latin and Cyrillic ready in the atlas.
  static std::shared_ptr<Font> Default();
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The glyph for a code point, rasterised into the atlas on first use; characters
  /// the font lacks get its missing-glyph box.
  const Glyph& GetGlyph(uint32_t codepoint);
  /// Extra advance between two characters, pixels.
  float Kerning(uint32_t left, uint32_t right);
  int pixelSize() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative, below the baseline
  float lineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  /// The text material sharing this atlas.
  const std::shared_ptr<Material>& material() const { return material_; }

 private:
  Font() = default;
  bool Rasterise(uint32_t codepoint, Glyph& out);
  void* face_ = nullptr;  // FT_Face
  int pixelSize_ = 32;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  std::shared_ptr<Texture> atlas_;
  std::shared_ptr<Material> material_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  bool hasKerning_ = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

/// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

class Text : public Renderer {
 public:
  Text();
  const std::string& text() const { return text_; }
  void SetText(std::string utf8);
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f);
  /// Font pixels of a line; 0 means the font's own size.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s);
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float s);
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  Color color() const { return color_; }
  void SetColor(Color c);

  /// Local box of the laid-out lines: advance widths by line heights.
  const Bounds& textBounds() const { return mesh_.bounds(); }
  const Mesh& mesh() const { return mesh_; }
  const Mesh* DrawMesh(const Camera&) override { return &mesh_; }

 protected:
  Bounds localBounds() const override { return mesh_.bounds(); }

 private:
  void Rebuild();
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 0;
  float characterSize_ = 1;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  float lineSpacing_ = 1;
  Color color_ = Color::white();
  Mesh mesh_;
};

}  // namespace engine
