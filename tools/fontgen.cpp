// Rasterises a TrueType font into a grid bitmap font for the interface's text
// engine: one cell per code point from U+0020 to U+045F (Latin and Cyrillic
// share one grid, 32 columns by 34 rows), white glyphs in the alpha channel,
// and the font's data (grid, first code point, a width factor per character
// from its advance) as JSON. Run at build time; nothing it writes is committed.
//
//   fontgen --font FILE.ttf --cell PX --png OUT.png --json OUT.json
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/texture.h"

namespace {
constexpr int kColumns = 32, kRows = 34, kFirst = 0x20;

int Usage() {
  std::fprintf(stderr, "usage: fontgen --font FILE.ttf --cell PX --png OUT.png --json OUT.json (cell 8..256)\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string fontFile, pngFile, jsonFile;
  int cell = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--font" && i + 1 < argc)
      fontFile = argv[++i];
    else if (a == "--cell" && i + 1 < argc)
      cell = std::atoi(argv[++i]);
    else if (a == "--png" && i + 1 < argc)
      pngFile = argv[++i];
    else if (a == "--json" && i + 1 < argc)
      jsonFile = argv[++i];
    else
      return Usage();
  }
  if (fontFile.empty() || pngFile.empty() || jsonFile.empty() || cell < 8 || cell > 256) return Usage();

  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "fontgen: cannot load %s\n", fontFile.c_str());
    return 1;
  }
  // The largest pixel size whose line (ascender to descender) fits the cell.
  int pixels = cell;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  float line = static_cast<float>(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f;
  if (line > static_cast<float>(cell)) {
    pixels = std::max(4, static_cast<int>(std::floor(static_cast<float>(cell) * static_cast<float>(cell) / line)));
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    line = static_cast<float>(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f;
  }
  const float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  const int baseline = static_cast<int>(std::lround((static_cast<float>(cell) - line) / 2 + ascender));

  const int width = kColumns * cell, height = kRows * cell;
  engine::Texture texture(width, height);
  texture.Fill(engine::Color::clear());
  std::string json = "{\n  \"xCount\": " + std::to_string(kColumns) + ",\n  \"yCount\": " + std::to_string(kRows) +
                     ",\n  \"kerning\": 1,\n  \"offset\": " + std::to_string(kFirst) +
                     ",\n  \"perCharacterKerning\": [";
  int drawn = 0;
  for (int index = 0; index < kColumns * kRows; ++index) {
    const int code = kFirst + index;
    FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    float factor = 0.5f;  // a character the font lacks keeps an empty, half-wide cell
    if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0) {
      FT_GlyphSlot slot = face->glyph;
      float advance = static_cast<float>(slot->advance.x) / 64.0f;
      factor = std::clamp(advance / static_cast<float>(cell), 0.05f, 1.0f);
      // The advance box is centred in the cell, as the text engine reads it.
      const int cellX = (index % kColumns) * cell, cellY = (index / kColumns) * cell;
      const int pen = static_cast<int>(std::lround((static_cast<float>(cell) - advance) / 2));
      const FT_Bitmap& bm = slot->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          int x = pen + slot->bitmap_left + static_cast<int>(col);
          int y = baseline - slot->bitmap_top + static_cast<int>(row);
          if (x < 0 || y < 0 || x >= cell || y >= cell) continue;
          float a = static_cast<float>(bm.buffer[static_cast<ptrdiff_t>(row) * bm.pitch + col]) / 255.0f;
          // Rows are kept bottom first; the grid's row 0 is the texture's top.
          texture.SetPixel(cellX + x, height - 1 - (cellY + y), {1, 1, 1, a});
        }
      ++drawn;
    }
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s\n    {\"character\": %d, \"kerning\": %.4f}", index ? "," : "", code,
                  static_cast<double>(factor));
    json += entry;
  }
  json += "\n  ]\n}\n";
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  if (!texture.WritePNG(pngFile)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", pngFile.c_str());
    return 1;
  }
  std::ofstream out(jsonFile, std::ios::binary | std::ios::trunc);
  out << json;
  if (!out) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", jsonFile.c_str());
    return 1;
  }
  std::printf("fontgen: %d of %d cells from %s at %d pixels in %d-pixel cells (%d x %d)\n", drawn, kColumns * kRows,
              fontFile.c_str(), pixels, cell, width, height);
  return 0;
}
