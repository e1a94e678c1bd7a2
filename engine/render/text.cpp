/*
 * Turns UTF-8 strings into meshes of textured quads, using FreeType to draw glyphs into one atlas
 * per font. Font rasterises a code point on first request and caches it with its metrics and atlas
 * rectangle. Text lays out its string again whenever content or layout settings change, measuring
 * the lines before placing quads, while a colour change just rewrites vertex colours.
 */
#include "engine/render/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// FreeType's 26.6 fixed point has 64 steps per pixel, so 96 becomes 1.5.
float F26(FT_Pos v) { return static_cast<float>(v) / 64.0f; }
}  // namespace

// The lead byte gives the length and top bits, and each following byte adds six more: C3 A9 starts
// as 3 and becomes (3 << 6) | 0x29 = 0xE9. Bad input yields U+FFFD and skips one byte, so decoding
// resumes at the very next one.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point allowed per length, which rejects overlong forms: C0 AF decodes to 0x2F,
    // below the 0x80 that two bytes require.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    Log::Error("cannot load font " + path);
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 4, 256);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  std::shared_ptr<Font> f(new Font());
  f->face_ = face;
  f->pixelSize_ = pixelSize;
  f->ascender_ = F26(face->size->metrics.ascender);
  f->descender_ = F26(face->size->metrics.descender);
  f->lineHeight_ = F26(face->size->metrics.height);
  f->hasKerning_ = FT_HAS_KERNING(face);
  f->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::Alpha8);
  f->atlas_->name = "glyphs";
  f->material_ = std::make_shared<Material>(ShaderKind::Text);
  f->material_->name = "text";
  f->material_->SetMainTexture(f->atlas_);
  // Latin and Cyrillic up front, so the first frame of a menu does no rasterising.
  for (uint32_t c = 32; c < 127; ++c) f->GetGlyph(c);
  for (uint32_t c = 0xA0; c < 0x180; ++c) f->GetGlyph(c);
  for (uint32_t c = 0x400; c < 0x460; ++c) f->GetGlyph(c);
  return f;
}

std::shared_ptr<Font> Font::Default() {
  // Loaded once on first use and held until exit; if loading fails, the null is kept and not
  // retried.
  static std::shared_ptr<Font> font = Load(kDefaultPath, 32);
  return font;
}

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

// A code point the font cannot supply is cached as a copy of glyph 0, so the failed lookup happens
// once. Code point 0 stores its result even on failure, which ends the recursion.
const Font::Glyph& Font::GetGlyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (!Rasterise(cp, g) && cp != 0) return glyphs_[cp] = GetGlyph(0);
  return glyphs_[cp] = g;
}

bool Font::Rasterise(uint32_t cp, Glyph& g) {
  auto face = static_cast<FT_Face>(face_);
  FT_UInt index = cp == 0 ? 0 : FT_Get_Char_Index(face, cp);
  if (index == 0 && cp != 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // Metrics are set before the empty-bitmap return because a space has no pixels but still needs
  // its advance.
  g.advance = F26(slot->advance.x);
  g.left = static_cast<float>(slot->bitmap_left);
  g.top = static_cast<float>(slot->bitmap_top);
  g.width = static_cast<float>(w);
  g.height = static_cast<float>(h);
  if (w == 0 || h == 0) return true;
  // Glyphs fill rows from left to right with a one-pixel gap between neighbours. At shelfX_ 1010 a
  // glyph 20 wide would need 1031 of 1024, so a new row starts below the tallest glyph of this
  // one.
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  // With no room left, the glyph keeps its advance but gets zero size, so Rebuild leaves a gap.
  // Returning true caches it, which limits the warning to once per glyph.
  if (shelfY_ + h + 1 > kAtlasSize) {
    Log::Warning("glyph atlas is full");
    g.width = g.height = 0;
    return true;
  }
  // The atlas keeps the bottom row first; bitmaps come top row first.
  auto& px = atlas_->editPixels();
  for (int row = 0; row < h; ++row) {
    // Flips the rows: in a glyph 10 high, bitmap row 0 lands at shelfY_ + 9.
    int y = shelfY_ + (h - 1 - row);
    std::memcpy(&px[static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(shelfX_)],
                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(w));
  }
  float inv = 1.0f / kAtlasSize;
  g.uv = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv, static_cast<float>(w) * inv,
          static_cast<float>(h) * inv};
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  atlas_->Apply();
  return true;
}

float Font::Kerning(uint32_t left, uint32_t right) {
  if (!hasKerning_) return 0;
  auto face = static_cast<FT_Face>(face_);
  FT_Vector k{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &k) != 0)
    return 0;
  return F26(k.x);
}

Text::Text() {
  frustumCulled = false;
  font_ = Font::Default();
  if (font_) SetSharedMaterial(font_->material());
  Rebuild();
}

void Text::SetText(std::string s) {
  if (s == text_) return;
  text_ = std::move(s);
  Rebuild();
}
void Text::SetFont(std::shared_ptr<Font> f) {
  font_ = std::move(f);
  // A null font leaves the old material in place, but Rebuild then empties the mesh.
  if (font_) SetSharedMaterial(font_->material());
  Rebuild();
}
void Text::SetFontSize(int s) {
  fontSize_ = s < 0 ? 0 : s;
  Rebuild();
}
void Text::SetCharacterSize(float s) {
  characterSize_ = s;
  Rebuild();
}
void Text::SetAnchor(TextAnchor a) {
  anchor_ = a;
  Rebuild();
}
void Text::SetAlignment(TextAlignment a) {
  alignment_ = a;
  Rebuild();
}
void Text::SetLineSpacing(float s) {
  lineSpacing_ = s;
  Rebuild();
}
void Text::SetColor(Color c) {
  color_ = c;
  std::fill(mesh_.editColors().begin(), mesh_.editColors().end(), c);
  mesh_.MarkDirty(Mesh::kColors);
}

void Text::Rebuild() {
  mesh_.Clear();
  if (!font_) return;
  Font& f = *font_;
  // Local units per font pixel. Character size 1 and font size 64 on a 32-pixel font give 0.1 x 2
  // = 0.2; font size 0 means the font's own size.
  float px = characterSize_ * 0.1f * (fontSize_ > 0 ? static_cast<float>(fontSize_) / static_cast<float>(f.pixelSize()) : 1.0f);

  // Lines and their advance widths, in font pixels.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t c : DecodeUtf8(text_)) {
    if (c == '\r') continue;
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  // Alignment needs the widest line, so widths are summed before any quad is placed. Both passes
  // must use the same advances and kerning.
  std::vector<float> widths;
  float blockW = 0;
  for (auto& line : lines) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      w += f.GetGlyph(line[i]).advance;
      if (i + 1 < line.size()) w += f.Kerning(line[i], line[i + 1]);
    }
    widths.push_back(w);
    blockW = std::max(blockW, w);
  }
  float step = f.lineHeight() * lineSpacing_;
  float blockH = f.ascender() - f.descender() + step * static_cast<float>(lines.size() - 1);
  // The anchor's value encodes a column (% 3) and a row (/ 3). Value 5 gives h 2 and v 1, putting
  // the origin on the right edge, halfway up the block.
  int h = static_cast<int>(anchor_) % 3, v = static_cast<int>(anchor_) / 3;
  float left = h == 0 ? 0 : h == 1 ? -blockW * 0.5f : -blockW;
  float top = v == 0 ? 0 : v == 1 ? blockH * 0.5f : blockH;

  std::vector<Vector3> pos;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;
  for (size_t l = 0; l < lines.size(); ++l) {
    // In a block 100 wide, a line of 60 has slack 40: centred it starts 20 in, right-aligned 40.
    float slack = blockW - widths[l];
    float pen = left + (alignment_ == TextAlignment::Left ? 0 : alignment_ == TextAlignment::Center ? slack * 0.5f : slack);
    float baseline = top - f.ascender() - step * static_cast<float>(l);
    const auto& line = lines[l];
    for (size_t i = 0; i < line.size(); ++i) {
      const Font::Glyph& g = f.GetGlyph(line[i]);
      if (g.width > 0 && g.height > 0) {
        float x0 = pen + g.left, x1 = x0 + g.width;
        float y1 = baseline + g.top, y0 = y1 - g.height;
        auto base = static_cast<uint32_t>(pos.size());
        pos.insert(pos.end(), {{x0 * px, y0 * px, 0}, {x0 * px, y1 * px, 0}, {x1 * px, y1 * px, 0}, {x1 * px, y0 * px, 0}});
        uv.insert(uv.end(), {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.yMax()}, {g.uv.xMax(), g.uv.yMax()}, {g.uv.xMax(), g.uv.y}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += f.Kerning(line[i], line[i + 1]);
    }
  }
  std::vector<Color> col(pos.size(), color_);
  mesh_.SetVertices(std::move(pos));
  mesh_.SetUVs(std::move(uv));
  mesh_.SetColors(std::move(col));
  mesh_.SetTriangles(std::move(idx));
  Bounds b;
  // The box covers the layout block, not the quads, so leading spaces count and a glyph's overhang
  // may reach past it.
  b.SetMinMax({left * px, (top - blockH) * px, 0}, {(left + blockW) * px, top * px, 0});
  mesh_.SetBounds(b);
}

}  // namespace engine
