// The text engine for grid bitmap fonts: a font texture cut into equal cells,
// one glyph per cell in code-point order, with a width factor per character.
// TextParser breaks a UTF-8 string into words at spaces and lines at '#' (or by
// wrapping), builds a page of lines of words of glyph quads from pooled
// objects, and places them for an anchor and an alignment; UITextRenderer turns
// the page into one mesh, rewritten in place while the glyph count holds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

/// The grid and width factors of a bitmap font.
class UIFont : public engine::Component {
 public:
  struct CharacterKerning {
    int character = 0;
    float kerning = 1;
  };
  int xCount = 16;
  int yCount = 16;
  /// Width factor of characters without an entry of their own.
  float kerning = 1;
  /// Code point of the texture's first cell.
  int offset = 0;
  std::vector<CharacterKerning> perCharacterKerning;

  /// The factor of the cell with that index: the first entry for it, else kerning.
  float GetKerning(int index) const;
  /// Call after editing perCharacterKerning in place (adding or removing entries is noticed).
  void InvalidateKerning() { table_.clear(); }
  int cellCount() const { return xCount > 0 && yCount > 0 ? xCount * yCount : 0; }

 private:
  // Factors by cell index, built on first use: GetKerning runs for every glyph.
  mutable std::vector<float> table_;
  mutable size_t tableEntries_ = 0;
  mutable int tableOffset_ = 0;
  mutable float tableKerning_ = 1;
};

/// One laid-out glyph quad.
struct TPChar {
  float width = 0, height = 0;
  /// In texture space; y is the cell's top edge (v grows upward).
  engine::Rect uvRect;
  /// The quad's centre.
  engine::Vector3 shift;
  static constexpr std::array<uint32_t, 6> triangles = {0, 1, 2, 2, 3, 0};

  void Offset(engine::Vector3 v) { shift += v; }
  /// Corners bottom-left, top-left, top-right, bottom-right, and their texture coordinates.
  void Write(engine::Vector3* vertices, engine::Vector2* uv) const;
};

struct TPWord {
  std::vector<TPChar> chars;
  float width = 0;

  void AddChar(TPChar c);
  float height() const { return chars.empty() ? 0 : chars.front().height; }
  void Offset(engine::Vector3 v);
  void Clear();
};

class TextParser;

struct TPLine {
  float wordOffset = 0;
  std::vector<TPWord*> words;
  float width = 0;

  void AddWord(TPWord* word);
  void Offset(engine::Vector3 v);
  /// Empties the line and hands its words, emptied, to the parser's pool.
  void Clear(TextParser& pool);
};

struct TPPage {
  float lineOffset = 0;
  std::vector<TPLine*> lines;
  float height = 0;

  enum class Anchor { Top = 0, Middle = 1, Bottom = 2 };
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  void AddLine(TPLine* line);
  void SetAnchor(Anchor anchor);
  void SetAlignment(Alignment alignment);
  /// A new list of every glyph, line by line, word by word.
  std::vector<TPChar> characters() const;
  /// The same into out, reusing its storage.
  void CollectCharacters(std::vector<TPChar>& out) const;
  void Clear(TextParser& pool);
};

class TextParser {
 public:
  using Anchor = TPPage::Anchor;
  using Alignment = TPPage::Alignment;
  static constexpr char32_t SPACE = U' ';
  static constexpr char32_t EOL = U'#';

  const UIFont* font = nullptr;
  /// Wrap width in x; y is not used by the layout.
  engine::Vector2 rect;
  bool wrapWords = false;
  float fontSize = 10;
  float lineSpace = 10;
  float spaceWidth = 1;
  TPPage page;

  TextParser(const UIFont* font, bool wrapWords, engine::Vector2 rect, float lineSpace, float spaceWidth,
             float fontSize);
  TextParser(const TextParser&) = delete;
  TextParser& operator=(const TextParser&) = delete;

  /// Lays the UTF-8 text out into page; a code point outside the font's grid takes the '?' cell.
  void Parse(std::string_view text);
  /// The text's width laid out on one line (the end-of-line mark counts as a glyph).
  static float GetTextWidth(std::string_view text, const UIFont& font, float fontSize, float spaceWidth);
  TPLine* GetLine(float wordOffset);
  TPWord* GetWord();
  /// The glyph quad of the cell with that index.
  TPChar GetChar(int index) const;
  void ReturnLine(TPLine* line) { linesPool.push_back(line); }
  void ReturnWord(TPWord* word) { wordsPool.push_back(word); }
  /// Lines and words made so far (the pools reuse them).
  size_t linesMade() const { return lines_.size(); }
  size_t wordsMade() const { return words_.size(); }

 private:
  void PlaceWord(TPLine*& line, TPWord* word);
  std::vector<TPLine*> linesPool;
  std::vector<TPWord*> wordsPool;
  std::vector<std::unique_ptr<TPLine>> lines_;
  std::vector<std::unique_ptr<TPWord>> words_;
};

/// The next code point of UTF-8 text at i (moved past it); malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);

/// Draws a bitmap-font text as one mesh of glyph quads on the object's mesh holder.
class UITextRenderer : public engine::Component {
 public:
  float fontSize = 10;
  float lineSpace = 10;
  float spaceWidth = 1;
  /// Wrap width (x) and the height of the authoring box (y).
  engine::Vector2 rect{100, 100};
  bool wrapWords = false;
  TextParser::Anchor anchor = TextParser::Anchor::Top;
  TextParser::Alignment alignment = TextParser::Alignment::Left;
  engine::Ref<UIFont> font;

  const std::string& text() const { return textSource; }
  /// Renders only when the text differs.
  void SetText(const std::string& value);
  /// Stores the text and renders, whatever it was.
  void RenderText(const std::string& value);
  engine::Color color() const { return colorSource; }
  void SetColor(engine::Color value);
  float alpha() const { return colorSource.a; }
  void SetAlpha(float value);
  float textWidth() const;
  float textHeight() const { return lineSpace * static_cast<float>(lastLines_); }
  engine::MeshFilter* meshFilter();
  void Render();
  /// Writes the colour into every glyph vertex; a mesh without glyphs is left alone.
  void UpdateColor();
  const TextParser* textParser() const { return parser_.get(); }

 protected:
  void OnEnable() override { Render(); }

 private:
  std::string textSource;
  engine::Color colorSource = engine::Color::white();
  std::unique_ptr<TextParser> parser_;
  engine::Ref<engine::MeshFilter> meshFilterPointer;
  std::vector<TPChar> glyphs_;
  size_t lastLines_ = 0;
};

/// A glyph quad with arrays of its own.
struct MeshChar {
  std::array<engine::Vector3, 4> vertices{};
  std::array<engine::Vector2, 4> uv{};
  std::array<uint32_t, 6> triangles = TPChar::triangles;
  float width = 0, height = 0;

  MeshChar(float size, float kerning, engine::Rect uvRect);
  void Offset(engine::Vector3 v);
};
