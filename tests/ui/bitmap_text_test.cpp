// The bitmap-font text engine: layout cases, glyph cells, UTF-8, the renderer's
// in-place updates and its colours.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "ui/BitmapText.h"

using engine::Vector2;

namespace {

class BitmapText : public ::testing::Test {
 protected:
  void SetUp() override {
    fontObject = world.CreateObject("font");
    font = fontObject->AddComponent<UIFont>();
    // The game's grid: U+0020 to U+045F, 32 columns, 34 rows.
    font->xCount = 32;
    // 32 * 34 = 1088 cells, counted from code 32, so the last code is 32 + 1088 - 1 = 1119, which
    // is 0x45F.
    font->yCount = 34;
    font->offset = 32;
    // The share of the line size that a glyph takes in width unless it has an entry of its own: 10
    // * 0.5 = 5.
    font->kerning = 0.5f;
  }
  TextParser Parser(bool wrap = false, float wrapWidth = 0) {
    return TextParser(font, wrap, {wrapWidth, 0}, 10, 2, 10);  // glyphs 5 wide, gaps of 2, lines 10 apart
  }
  static std::vector<int> WordsPerLine(const TextParser& p) {
    std::vector<int> out;
    for (const TPLine* l : p.page.lines) out.push_back(static_cast<int>(l->words.size()));
    return out;
  }
  engine::World world;
  engine::GameObject* fontObject = nullptr;
  UIFont* font = nullptr;
};

TEST_F(BitmapText, LayoutCases) {
  struct Case {
    const char* name;
    const char* text;
    bool wrap;
    float wrapWidth;
    std::vector<int> wordsPerLine;
    std::vector<float> lineWidths;
  };
  // Widths count 5 per glyph and 2 per gap between words. "a  b" is "a", an empty word and "b": 5
  // + 0 + 5 and two gaps make 14. "abcdefgh" is 40 wide against a limit of 20, but it is the first
  // word on its line, so it stays and only "ab" moves down. "ab ab" needs 10 + 2 + 10 = 22 of 40.
  const Case cases[] = {
      {"three letters, the mark, three letters: two lines", "abc#def", false, 0, {1, 1}, {15, 15}},
      {"three letters and the mark: one line", "abc#", false, 0, {1}, {15}},
      {"the mark first: an empty first line", "#abc", false, 0, {1, 1}, {0, 15}},
      {"two spaces place an empty word", "a  b", false, 0, {3}, {5 + 5 + 2 * 2}},
      {"a trailing space leaves no empty word", "abc ", false, 0, {1}, {15}},
      {"wrapping breaks only a line that holds a word", "abcdefgh ab", true, 20, {1, 1}, {40, 10}},
      {"words that fit stay together", "ab ab", true, 40, {2}, {22}},
      {"nothing", "", false, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextParser p = Parser(c.wrap, c.wrapWidth);
    p.Parse(c.text);
    EXPECT_EQ(WordsPerLine(p), c.wordsPerLine);
    std::vector<float> widths;
    for (const TPLine* l : p.page.lines) widths.push_back(l->width);
    EXPECT_EQ(widths, c.lineWidths);
    // An empty line is as high as a full one, and an empty text has no lines and a height of 0.
    EXPECT_EQ(p.page.height, 10.0f * static_cast<float>(c.wordsPerLine.size()));
  }
}

TEST_F(BitmapText, PlacementAnchorsAndAlignment) {
  TextParser p = Parser();
  p.Parse("abc#ab");
  p.page.SetAnchor(TextParser::Anchor::Middle);
  p.page.SetAlignment(TextParser::Alignment::Center);
  // A glyph's shift is its centre, so the edges checked below lie half a width to either side of
  // it. The line mark yields no glyph, hence five from six characters.
  std::vector<TPChar> glyphs = p.page.characters();
  ASSERT_EQ(glyphs.size(), 5u);
  // Line 0 (width 15) spans -7.5..7.5 at y 5; line 1 (width 10) spans -5..5 at y -5.
  EXPECT_FLOAT_EQ(glyphs[0].shift.x - glyphs[0].width / 2, -7.5f);
  EXPECT_FLOAT_EQ(glyphs[2].shift.x + glyphs[2].width / 2, 7.5f);
  EXPECT_FLOAT_EQ(glyphs[0].shift.y, 5);
  EXPECT_FLOAT_EQ(glyphs[3].shift.x - glyphs[3].width / 2, -5);
  EXPECT_FLOAT_EQ(glyphs[3].shift.y, -5);

  // A line of width 30 centred spans -15..15.
  font->kerning = 1;
  // Glyphs are now as wide as the line size, 10 each, so three of them make the 30.
  TextParser q = Parser();
  q.Parse("abc");
  q.page.SetAnchor(TextParser::Anchor::Top);
  q.page.SetAlignment(TextParser::Alignment::Center);
  auto line = q.page.characters();
  EXPECT_FLOAT_EQ(line.front().shift.x - line.front().width / 2, -15);
  EXPECT_FLOAT_EQ(line.back().shift.x + line.back().width / 2, 15);
  EXPECT_FLOAT_EQ(line.front().shift.y, 5) << "Top: the first line's upper edge on the origin";
  TextParser r = Parser();
  r.Parse("a#b");
  r.page.SetAnchor(TextParser::Anchor::Bottom);
  r.page.SetAlignment(TextParser::Alignment::Right);
  auto bottom = r.page.characters();
  EXPECT_FLOAT_EQ(bottom.back().shift.y, 5) << "Bottom: the last line's lower edge on the origin";
  // Right alignment puts the end of the line at x 0, so the text runs into negative x.
  EXPECT_FLOAT_EQ(bottom.back().shift.x + bottom.back().width / 2, 0);
}

TEST_F(BitmapText, GlyphCellsKerningAndCodePoints) {
  // "W" is listed twice on purpose, to fix which entry counts.
  font->perCharacterKerning = {{'W', 0.9f}, {'W', 0.1f}, {0x416, 0.8f}};
  TextParser p = Parser();
  // GetChar takes the cell's index, the character code minus the font's offset, and not the code
  // itself.
  TPChar w = p.GetChar('W' - 32);
  EXPECT_FLOAT_EQ(w.width, 9) << "the first entry of a character wins";
  const float cw = 1.0f / 32, ch = 1.0f / 34;
  int index = 'W' - 32;  // 55: column 23, row 1
  EXPECT_FLOAT_EQ(w.uvRect.width, cw * 0.9f);
  // With 0.9 of the cell used, 0.05 of its width is left free on each side.
  EXPECT_FLOAT_EQ(w.uvRect.x, cw * 23 + (cw - cw * 0.9f) / 2) << "the used part is centred in its cell";
  // Rows are counted from the top of the texture but v grows upward, so row 1 has its upper edge
  // at 1 - 1/34. The rectangle's y is that upper edge.
  EXPECT_FLOAT_EQ(w.uvRect.y, 1 - ch * static_cast<float>(index / 32));
  engine::Vector3 v[4];
  engine::Vector2 uv[4];
  w.Write(v, uv);
  // Vertex 0 is the lower left corner, one cell height below the rectangle's y, and vertex 2 the
  // upper right.
  EXPECT_EQ(uv[0], Vector2(w.uvRect.x, w.uvRect.y - ch));
  EXPECT_EQ(uv[2], Vector2(w.uvRect.x + w.uvRect.width, w.uvRect.y));

  // UTF-8 is read as code points: "Ж" is one glyph of its own cell; a code point off the grid is "?".
  p.Parse("Ж—");
  auto glyphs = p.page.characters();
  ASSERT_EQ(glyphs.size(), 2u);
  // The entry for 0x416 gives 10 * 0.8 = 8. Read byte by byte, the letter would have made two
  // glyphs.
  EXPECT_FLOAT_EQ(glyphs[0].width, 8);
  TPChar question = p.GetChar('?' - 32);
  EXPECT_EQ(glyphs[1].uvRect, question.uvRect) << "an em dash lies past the grid";
  // Code 1 minus the offset would be index -31, so the lower bound has to be checked as well as
  // the upper.
  p.Parse("\x01");
  EXPECT_EQ(p.page.characters()[0].uvRect, question.uvRect) << "below the grid too";
  // "Ж" 8, the space 2, "a" 5 and the mark 5 make 20. Parse gives a mark no width, so the two
  // disagree on a text that contains one.
  EXPECT_FLOAT_EQ(TextParser::GetTextWidth("Ж a#", *font, 10, 2), 8 + 2 + 5 + 5) << "the mark counts as a glyph";
}

TEST_F(BitmapText, PooledLinesAndWordsAreReused) {
  // Even the narrowest pair, 15 + 2 + 15 = 32, does not fit into 30, so each word has a line to
  // itself. Both texts therefore need six lines and six words, and the second can be served wholly
  // from the pool.
  TextParser p = Parser(true, 30);
  p.Parse("one two three four five six");
  size_t lines = p.linesMade(), words = p.wordsMade();
  for (int i = 0; i < 5; ++i) p.Parse("six five four three two one");
  EXPECT_EQ(p.linesMade(), lines);
  EXPECT_EQ(p.wordsMade(), words);
}

class TextRendering : public BitmapText {
 protected:
  UITextRenderer* Renderer() {
    engine::GameObject* o = world.CreateObject("text");
    o->AddComponent<engine::MeshFilter>();
    auto* r = o->AddComponent<UITextRenderer>();
    // The font has to be set before SetText; without one no mesh is made, as the fontless case
    // below shows.
    r->font = font;
    return r;
  }
};

TEST_F(TextRendering, TheSameGlyphCountRewritesTheArraysInPlace) {
  UITextRenderer* r = Renderer();
  r->SetText("abc de");
  engine::Mesh& mesh = *r->GetComponent<engine::MeshFilter>()->sharedMesh;
  // Five glyphs of four vertices each; the space adds none. Two triangles per glyph make 5 * 6 =
  // 30 indices.
  ASSERT_EQ(mesh.vertexCount(), 20);
  EXPECT_EQ(mesh.triangles().size(), 30u);
  // The addresses are kept to tell a rewrite from a reallocation: equal contents alone could not
  // show it.
  const engine::Vector3* positions = mesh.vertices().data();
  const engine::Vector2* uvs = mesh.uv().data();
  float firstU = mesh.uv()[0].x;
  // Again five glyphs, so the arrays fit as they are and only their values change.
  r->SetText("xyz uv");
  EXPECT_EQ(mesh.vertices().data(), positions) << "kept";
  EXPECT_EQ(mesh.uv().data(), uvs);
  EXPECT_NE(mesh.uv()[0].x, firstU) << "rewritten";
  r->SetText("longer text");
  // Ten glyphs, so the arrays have to grow; the mesh object itself stays the same one.
  EXPECT_EQ(mesh.vertexCount(), 40);
  EXPECT_FLOAT_EQ(r->textHeight(), 10);
  // Ten glyphs of 5 and one space. The renderer's gap is 1 here, not the 2 that the parser tests
  // pass in.
  EXPECT_FLOAT_EQ(r->textWidth(), 10 * 5 + 1);
}

TEST_F(TextRendering, ColoursReachOnlyGlyphs) {
  UITextRenderer* r = Renderer();
  r->SetText("ab");
  r->SetColor({1, 0, 0, 1});
  for (const engine::Color& c : r->GetComponent<engine::MeshFilter>()->sharedMesh->colors())
    EXPECT_EQ(c, (engine::Color{1, 0, 0, 1}));
  r->SetText("   ##");  // spaces and marks only: no glyphs
  engine::Mesh& mesh = *r->GetComponent<engine::MeshFilter>()->sharedMesh;
  EXPECT_EQ(mesh.vertexCount(), 0);
  r->SetAlpha(0.5f);
  EXPECT_TRUE(mesh.colors().empty()) << "nothing written into a mesh without glyphs";
  // The alpha is stored even with nothing to paint, and the red set earlier is kept.
  EXPECT_EQ(r->color(), (engine::Color{1, 0, 0, 0.5f}));
  r->SetText("ok");
  // Glyphs made later take the stored colour, so the order of SetColor, SetAlpha and SetText does
  // not matter.
  for (const engine::Color& c : mesh.colors()) EXPECT_EQ(c, (engine::Color{1, 0, 0, 0.5f}));

  UITextRenderer* empty = Renderer();
  empty->SetColor(engine::Color::green());
  EXPECT_EQ(empty->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr) << "an empty text only stores";
  UITextRenderer* fontless = Renderer();
  fontless->font = nullptr;
  fontless->SetText("abc");
  // No font means no glyphs to measure, so the text leaves the mesh filter untouched.
  EXPECT_EQ(fontless->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);
}

TEST(MeshCharTest, AQuadWithItsOwnArrays) {
  MeshChar c(10, 0.5f, {0.25f, 1, 0.125f, 0.25f});
  EXPECT_EQ(c.width, 5);
  EXPECT_EQ(c.vertices[0], engine::Vector3(-2.5f, -5, 0));
  // The cell is 0.125 wide and half of it is used, so the free 0.0625 is split between both sides:
  // 0.25 + 0.03125.
  EXPECT_FLOAT_EQ(c.uv[0].x, 0.25f + 0.0625f / 2);
  // The rectangle's y is its upper edge, so the lower one is 1 - 0.25.
  EXPECT_FLOAT_EQ(c.uv[0].y, 0.75f);
  c.Offset({1, 2, 0});
  // The upper right corner (2.5, 5) moved by (1, 2).
  EXPECT_EQ(c.vertices[2], engine::Vector3(3.5f, 7, 0));
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "content/ui/BitmapFonts.h"

namespace {

TEST(BitmapFontFiles, TheBuildRasterisedLatinAndCyrillicIntoOneGrid) {
  // Reads what the build has generated, so this test depends on that step having run.
  const content::ui::BitmapFont* font = content::ui::InterfaceBitmapFont();
  ASSERT_NE(font, nullptr) << "run the build: tools/fontgen writes generated/fonts/";
  EXPECT_EQ(font->data.xCount, 32);
  EXPECT_EQ(font->data.yCount, 34);
  EXPECT_EQ(font->data.offset, 32);
  // One entry per cell, with no gaps, which lets the lambda below find a character by its code
  // minus 32.
  ASSERT_EQ(font->data.perCharacterKerning.size(), 32u * 34u);
  EXPECT_EQ(font->data.perCharacterKerning.back().character, 0x45F);
  EXPECT_EQ(font->texture->width() % 32, 0);
  EXPECT_EQ(font->texture->height() / 34, font->texture->width() / 32) << "square cells";
  // Wide letters are wider than narrow ones, in both scripts.
  auto k = [&](int c) { return font->data.perCharacterKerning[static_cast<size_t>(c - 32)].kerning; };
  EXPECT_GT(k('W'), k('i'));
  EXPECT_GT(k(0x0416), k(0x0456)) << "Ж wider than і";
  // The "?" cell holds ink; the space cell none.
  int cell = font->texture->width() / 32;
  // Adds up the alpha of one cell. The grid's row 0 is at the top while GetPixel's rows count from
  // the bottom, hence the flipped y. "?" is 63 - 32 = 31, which is column 31 of row 0; code 0x0416
  // is index 1014, column 22 of row 31.
  auto inked = [&](int code) {
    int index = code - 32, cx = (index % 32) * cell, cy = (index / 32) * cell;
    float sum = 0;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) sum += font->texture->GetPixel(cx + x, font->texture->height() - 1 - (cy + y)).a;
    return sum;
  };
  EXPECT_GT(inked('?'), 10);
  EXPECT_GT(inked(0x0416), 10);
  // Exactly 0, so this also shows that no neighbouring glyph spills into the space's cell.
  EXPECT_EQ(inked(' '), 0);
}

TEST(BitmapFontFiles, AWrongFontFileIsRefusedNamingFileAndField) {
  auto dir = std::filesystem::temp_directory_path() / "ironfield-font-test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* json;
    const char* fault;
  };
  // A value out of range, a field that is not known, and a bad value inside a list, whose message
  // must also give the entry's index.
  const Case cases[] = {
      {R"({"xCount": 0, "yCount": 34, "kerning": 1, "offset": 32})", "xCount"},
      {R"({"xCount": 32, "yCount": 34, "kerning": 1, "offset": 32, "extra": 1})", "extra"},
      {R"({"xCount": 32, "yCount": 34, "kerning": 1, "offset": 32, "perCharacterKerning": [{"character": 40, "kerning": -1}]})",
       "perCharacterKerning[0].kerning"},
  };
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file before it
    // is loaded. Opening it again for the next case discards the old content.
    std::ofstream(dir / "font.json") << c.json;
    std::string error;
    EXPECT_EQ(content::ui::LoadBitmapFont(dir / "font.json", dir / "none.png", &error), nullptr);
    EXPECT_NE(error.find("font.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  // This JSON has no fault, so the load gets as far as the image, and the error has to name that
  // file instead.
  std::ofstream(dir / "font.json") << R"({"xCount": 32, "yCount": 34, "kerning": 1, "offset": 32})";
  std::string error;
  EXPECT_EQ(content::ui::LoadBitmapFont(dir / "font.json", dir / "none.png", &error), nullptr);
  EXPECT_NE(error.find("none.png"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
