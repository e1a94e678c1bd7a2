/*
 * Turns a UTF-8 string into one mesh of textured quads. Render copies its settings into the
 * parser, Parse cuts the text into words and lines on a page, the page shifts its glyphs for
 * anchor and alignment, and the collected glyphs are written as four vertices each. Positions
 * build up by shifting: a glyph within its word, a word within its line, a line within its page.
 * Lines and words belong to the parser and circulate through its pools, so a page is cleared
 * before the next text is laid out.
 */
#include "ui/BitmapText.h"

#include <algorithm>

// --- UIFont ---

float UIFont::GetKerning(int index) const {
  if (index < 0) return kerning;
  // The grid size need not be among these keys: an index past the table yields the default factor,
  // which is what a rebuilt table would hold there.
  if (table_.empty() || tableEntries_ != perCharacterKerning.size() || tableOffset_ != offset ||
      tableKerning_ != kerning) {
    int cells = cellCount();
    int highest = cells - 1;
    // An entry beyond the grid lengthens the table, so the loop below can index it with any
    // character not before the offset.
    for (const CharacterKerning& k : perCharacterKerning) highest = std::max(highest, k.character - offset);
    table_.assign(static_cast<size_t>(std::max(0, highest + 1)), kerning);
    std::vector<bool> seen(table_.size(), false);
    for (const CharacterKerning& k : perCharacterKerning) {
      int i = k.character - offset;
      if (i < 0 || seen[static_cast<size_t>(i)]) continue;  // the first entry of a character wins
      seen[static_cast<size_t>(i)] = true;
      table_[static_cast<size_t>(i)] = k.kerning;
    }
    tableEntries_ = perCharacterKerning.size();
    tableOffset_ = offset;
    tableKerning_ = kerning;
  }
  return static_cast<size_t>(index) < table_.size() ? table_[static_cast<size_t>(index)] : kerning;
}

// --- glyphs, words, lines, pages ---

void TPChar::Write(engine::Vector3* v, engine::Vector2* uv) const {
  float w = width / 2, h = height / 2;
  v[0] = shift + engine::Vector3{-w, -h, 0};
  v[1] = shift + engine::Vector3{-w, h, 0};
  v[2] = shift + engine::Vector3{w, h, 0};
  v[3] = shift + engine::Vector3{w, -h, 0};
  float x = uvRect.x, y = uvRect.y, uw = uvRect.width, ch = uvRect.height;
  // The rectangle's y is its top edge, so the bottom corners subtract the height.
  uv[0] = {x, y - ch};
  uv[1] = {x, y};
  uv[2] = {x + uw, y};
  uv[3] = {x + uw, y - ch};
}

void TPWord::AddChar(TPChar c) {
  // The centre lies half a glyph past the width so far, which must be read before it grows: widths
  // 4 and 6 give centres 2 and 7.
  c.shift += engine::Vector3{width + c.width / 2, 0, 0};
  width += c.width;
  chars.push_back(c);
}

void TPWord::Offset(engine::Vector3 v) {
  for (TPChar& c : chars) c.Offset(v);
}

void TPWord::Clear() {
  chars.clear();
  width = 0;
}

void TPLine::AddWord(TPWord* word) {
  if (words.empty()) {
    width += word->width;
  } else {
    word->Offset({width + wordOffset, 0, 0});
    width += word->width + wordOffset;
  }
  words.push_back(word);
}

void TPLine::Offset(engine::Vector3 v) {
  for (TPWord* w : words) w->Offset(v);
}

void TPLine::Clear(TextParser& pool) {
  for (TPWord* w : words) {
    // GetWord hands out pooled words as they are; a leftover width would push the next glyphs to
    // the right.
    w->Clear();
    pool.ReturnWord(w);
  }
  words.clear();
  width = 0;
}

void TPPage::AddLine(TPLine* line) {
  if (!lines.empty()) line->Offset({0, -height, 0});
  height += lineOffset;
  lines.push_back(line);
}

void TPPage::SetAnchor(Anchor anchor) {
  float count = static_cast<float>(lines.size());
  float a = anchor == Anchor::Top      ? lineOffset / 2
            : anchor == Anchor::Middle ? lineOffset * count / 2 - lineOffset / 2
                                       : lineOffset * count - lineOffset / 2;
  for (TPLine* l : lines) l->Offset({0, a, 0});
}

void TPPage::SetAlignment(Alignment alignment) {
  if (alignment == Alignment::Left) return;
  for (TPLine* l : lines) l->Offset({alignment == Alignment::Center ? -l->width / 2 : -l->width, 0, 0});
}

std::vector<TPChar> TPPage::characters() const {
  std::vector<TPChar> out;
  CollectCharacters(out);
  return out;
}

void TPPage::CollectCharacters(std::vector<TPChar>& out) const {
  out.clear();
  for (const TPLine* l : lines)
    for (const TPWord* w : l->words) out.insert(out.end(), w->chars.begin(), w->chars.end());
}

void TPPage::Clear(TextParser& pool) {
  for (TPLine* l : lines) {
    l->Clear(pool);
    pool.ReturnLine(l);
  }
  lines.clear();
  height = 0;
}

// --- UTF-8 ---

char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The top bits of the lead byte give the sequence length; a stray continuation byte matches none
  // and gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and 3 * 64 + 41 is
  // 233, U+00E9.
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c >> 6) != 2) {
      // Skips only the lead byte, so a valid character that interrupts a broken sequence is still
      // read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  i += static_cast<size_t>(len);
  // Overlong forms, surrogates and values past the Unicode range are consumed whole and give one
  // replacement.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// --- TextParser ---

TextParser::TextParser(const UIFont* f, bool wrap, engine::Vector2 r, float space, float gap, float size)
    : font(f), rect(r), wrapWords(wrap), fontSize(size), lineSpace(space), spaceWidth(gap) {}

// The parser owns each line through lines_; page and pool hold plain pointers, which stay valid
// when that vector grows. The gap is set again because a pooled line may carry an old one.
TPLine* TextParser::GetLine(float wordOffset) {
  TPLine* l;
  if (!linesPool.empty()) {
    l = linesPool.back();
    linesPool.pop_back();
  } else {
    lines_.push_back(std::make_unique<TPLine>());
    l = lines_.back().get();
  }
  l->wordOffset = wordOffset;
  return l;
}

TPWord* TextParser::GetWord() {
  if (!wordsPool.empty()) {
    TPWord* w = wordsPool.back();
    wordsPool.pop_back();
    return w;
  }
  words_.push_back(std::make_unique<TPWord>());
  return words_.back().get();
}

TPChar TextParser::GetChar(int index) const {
  TPChar c;
  if (!font || font->xCount <= 0 || font->yCount <= 0) return c;
  const UIFont& f = *font;
  float cw = 1.0f / static_cast<float>(f.xCount), ch = 1.0f / static_cast<float>(f.yCount);
  int column = index % f.xCount, row = index / f.xCount;
  // Row 0 is at the top of the texture: in a 16 by 16 grid, index 33 is column 1, row 2, with its
  // left edge at 0.0625 and its top at 0.875.
  float cellX = cw * static_cast<float>(column), cellTop = 1 - ch * static_cast<float>(row);
  float k = f.GetKerning(index);
  c.width = fontSize * k;
  c.height = fontSize;
  // A narrow glyph samples the middle of its cell instead of squeezing the whole cell: factor 0.5
  // trims a quarter from each side.
  c.uvRect = {cellX + (cw - cw * k) / 2, cellTop, cw * k, ch};
  return c;
}

void TextParser::PlaceWord(TPLine*& line, TPWord* word) {
  // A word wider than the box stays on a line of its own, since an empty line never wraps. The
  // line is passed by reference so that Parse carries on with the new one.
  if (wrapWords && !line->words.empty() && rect.x < line->width + word->width) {
    page.AddLine(line);
    line = GetLine(spaceWidth);
  }
  line->AddWord(word);
}

void TextParser::Parse(std::string_view text) {
  page.Clear(*this);
  page.lineOffset = lineSpace;
  if (text.empty() || !font) return;
  const int cells = font->cellCount();
  // Code points outside the grid take the question mark's cell (or the first one).
  const int question = static_cast<int>(U'?') - font->offset;
  const int fallback = question >= 0 && question < cells ? question : 0;
  TPLine* line = GetLine(spaceWidth);
  TPWord* word = GetWord();
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextCodePoint(text, i);
    if (c == EOL) {
      line->AddWord(word);
      // The line is added even without glyphs, so two marks in a row leave a blank line of full
      // height.
      page.AddLine(line);
      line = GetLine(spaceWidth);
      word = GetWord();
    } else if (c == SPACE) {
      PlaceWord(line, word);
      word = GetWord();
    } else {
      int index = static_cast<int>(c) - font->offset;
      word->AddChar(GetChar(index >= 0 && index < cells ? index : fallback));
    }
  }
  // Text ending in a space or an end mark leaves an unused word here, which adds neither a gap nor
  // another line.
  if (word->width > 0)
    PlaceWord(line, word);
  else
    ReturnWord(word);
  if (!line->words.empty())
    page.AddLine(line);
  else
    ReturnLine(line);
}

// Picks cells as Parse does but builds no glyphs. A trailing space counts here, though Parse adds
// no gap for it.
float TextParser::GetTextWidth(std::string_view text, const UIFont& font, float fontSize, float spaceWidth) {
  const int cells = font.cellCount();
  const int question = static_cast<int>(U'?') - font.offset;
  const int fallback = question >= 0 && question < cells ? question : 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextCodePoint(text, i);
    if (c == SPACE) {
      w += spaceWidth;
      continue;
    }
    int index = static_cast<int>(c) - font.offset;
    w += font.GetKerning(index >= 0 && index < cells ? index : fallback) * fontSize;
  }
  return w;
}

// --- UITextRenderer ---

engine::MeshFilter* UITextRenderer::meshFilter() {
  engine::MeshFilter* f = meshFilterPointer.get();
  if (!f) {
    f = GetComponent<engine::MeshFilter>();
    meshFilterPointer.reset(f);
  }
  return f;
}

void UITextRenderer::SetText(const std::string& value) {
  // A changed font size, box or anchor does not show through this call if the text is the same;
  // use Render or RenderText then.
  if (value == textSource) return;
  textSource = value;
  Render();
}

void UITextRenderer::RenderText(const std::string& value) {
  textSource = value;
  Render();
}

void UITextRenderer::SetColor(engine::Color value) {
  if (value == colorSource) return;
  colorSource = value;
  UpdateColor();
}

void UITextRenderer::SetAlpha(float value) {
  if (value == colorSource.a) return;
  colorSource.a = value;
  UpdateColor();
}

float UITextRenderer::textWidth() const {
  const UIFont* f = font.get();
  return f ? TextParser::GetTextWidth(textSource, *f, fontSize, spaceWidth) : 0;
}

void UITextRenderer::Render() {
  const UIFont* f = font.get();
  if (!f) return;
  if (!parser_) {
    parser_ = std::make_unique<TextParser>(f, wrapWords, rect, lineSpace, spaceWidth, fontSize);
  } else {
    // The parser is kept for its pools, so settings changed since the last call must be copied in.
    parser_->font = f;
    parser_->wrapWords = wrapWords;
    parser_->rect = rect;
    parser_->lineSpace = lineSpace;
    parser_->spaceWidth = spaceWidth;
    parser_->fontSize = fontSize;
  }
  parser_->Parse(textSource);
  // The anchor needs the final line count and the alignment the final widths, so both follow
  // Parse; collecting copies the glyphs and must come last.
  parser_->page.SetAnchor(anchor);
  parser_->page.SetAlignment(alignment);
  parser_->page.CollectCharacters(glyphs_);
  lastLines_ = parser_->page.lines.size();
  engine::MeshFilter* holder = meshFilter();
  if (!holder) return;
  const size_t n = glyphs_.size();
  if (n == 0) {
    if (holder->sharedMesh) holder->sharedMesh->Clear();
    return;
  }
  if (!holder->sharedMesh) holder->sharedMesh = std::make_shared<engine::Mesh>("bitmap text");
  engine::Mesh& mesh = *holder->sharedMesh;
  if (static_cast<size_t>(mesh.vertexCount()) == 4 * n && mesh.uv().size() == 4 * n) {
    // The same glyph count: positions and texture coordinates in place; colours and triangles stay.
    auto& v = mesh.editVertices();
    auto& uv = mesh.editUVs();
    for (size_t j = 0; j < n; ++j) glyphs_[j].Write(&v[4 * j], &uv[4 * j]);
    mesh.MarkDirty(engine::Mesh::kPositions | engine::Mesh::kUv);
    mesh.RecalculateBounds();
    return;
  }
  mesh.Clear();
  std::vector<engine::Vector3> v(4 * n);
  std::vector<engine::Vector2> uv(4 * n);
  std::vector<uint32_t> tris(6 * n);
  for (size_t j = 0; j < n; ++j) {
    glyphs_[j].Write(&v[4 * j], &uv[4 * j]);
    // Each glyph owns four vertices, so glyph 2 uses 8, 9, 10, 10, 11, 8.
    for (size_t k = 0; k < 6; ++k) tris[6 * j + k] = static_cast<uint32_t>(4 * j) + TPChar::triangles[k];
  }
  mesh.SetVertices(std::move(v));
  mesh.SetUVs(std::move(uv));
  mesh.SetColors(std::vector<engine::Color>(4 * n, colorSource));
  mesh.SetTriangles(std::move(tris));
  mesh.RecalculateBounds();
}

void UITextRenderer::UpdateColor() {
  engine::MeshFilter* holder = meshFilter();
  // With no vertices to paint, the colour waits in colorSource until Render next builds the mesh.
  engine::Mesh* mesh = holder ? holder->sharedMesh.get() : nullptr;
  // Only a mesh that holds glyphs: a text of spaces or marks only has none.
  if (!mesh || mesh->vertexCount() == 0) return;
  auto& colors = mesh->editColors();
  colors.resize(static_cast<size_t>(mesh->vertexCount()));
  std::fill(colors.begin(), colors.end(), colorSource);
  mesh->MarkDirty(engine::Mesh::kColors);
}

// --- MeshChar ---

MeshChar::MeshChar(float size, float kerning, engine::Rect uvRect) : width(size * kerning), height(size) {
  TPChar c;
  c.width = width;
  c.height = height;
  float cellWidth = uvRect.width;
  // Expects the rectangle of the whole cell and narrows it around its middle, as GetChar does.
  c.uvRect = {uvRect.x + (cellWidth - cellWidth * kerning) / 2, uvRect.y, cellWidth * kerning, uvRect.height};
  c.Write(vertices.data(), uv.data());
}

void MeshChar::Offset(engine::Vector3 v) {
  for (auto& p : vertices) p += v;
}
