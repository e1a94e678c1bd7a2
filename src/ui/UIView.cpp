/*
 * Passes colour, alpha, text and size on to a component of the same object, often cached after the
 * first lookup. Where that component is absent, setters do nothing and getters give a neutral
 * value such as white, full alpha or empty text. UIIndicator instead drives the show flags of
 * other elements, UIBorder follows its manager's layout event, and UIMeshElement writes alpha
 * straight into the mesh's vertex colours.
 */
#include "ui/UIView.h"

#include <algorithm>

#include "ui/UIManager.h"

// --- UIView ---

MeshEditor* UIView::meshEditor() const {
  MeshEditor* e = meshEditorPointer.get();
  if (!e) {
    e = GetComponent<MeshEditor>();
    // A failed lookup stores null, so the next call searches again and can find an editor added
    // later.
    meshEditorPointer.reset(e);
  }
  return e;
}

void UIView::SetTexture(std::shared_ptr<engine::Texture> value) {
  auto* r = GetComponent<engine::Renderer>();
  // The shared material is tested first because material() gives the object its own copy, which
  // only a real change of texture should cause.
  if (!r || !r->sharedMaterial()) return;
  r->material()->SetMainTexture(std::move(value));
}

std::shared_ptr<engine::Texture> UIView::texture() const {
  auto* r = GetComponent<engine::Renderer>();
  if (!r || !r->sharedMaterial()) return nullptr;
  return r->sharedMaterial()->mainTexture();
}

engine::Color UIView::color() const {
  MeshEditor* e = meshEditor();
  return e ? e->color() : engine::Color::white();
}
void UIView::SetColor(engine::Color value) {
  if (MeshEditor* e = meshEditor()) e->SetColor(value);
}
float UIView::alpha() const {
  MeshEditor* e = meshEditor();
  return e ? e->alpha() : 1.0f;
}
void UIView::SetAlpha(float value) {
  if (MeshEditor* e = meshEditor()) e->SetAlpha(value);
}

// --- UIText ---

engine::Text* UIText::textMesh() const {
  engine::Text* t = textMeshReference.get();
  if (!t) {
    t = GetComponent<engine::Text>();
    textMeshReference.reset(t);
  }
  return t;
}

const std::string& UIText::text() const {
  static const std::string kEmpty;
  engine::Text* t = textMesh();
  return t ? t->text() : kEmpty;
}
void UIText::SetText(std::string value) {
  if (engine::Text* t = textMesh()) t->SetText(std::move(value));
}
engine::Color UIText::color() const {
  engine::Text* t = textMesh();
  return t ? t->color() : engine::Color::white();
}
void UIText::SetColor(engine::Color value) {
  engine::Text* t = textMesh();
  if (t && !(t->color() == value)) t->SetColor(value);
}
void UIText::SetAlpha(float value) {
  engine::Color c = color();
  c.a = value;
  SetColor(c);
}
engine::Vector2 UIText::GetTextArea() const {
  engine::Text* t = textMesh();
  if (!t) return {};
  engine::Vector3 s = t->bounds().size();
  return {s.x, s.y};
}

// --- UIIndicator ---

void UIIndicator::SetState(int value) {
  // While the indicator is hidden every state is hidden whatever the value, but the index is still
  // stored for the next show. With three states on a shown indicator, SetState(1) shows only the
  // second and SetState(5) shows none.
  bool shown = show();
  for (size_t i = 0; i < states.size(); ++i)
    if (UIElement* e = states[i].get()) e->SetShow(shown && static_cast<int>(i) == value);
  state = value;
}

void UIIndicator::SetShow(bool value) {
  // The base flag must change first, since SetState reads show() to decide whether a state may
  // appear.
  UIElement::SetShow(value);
  SetVisible(value);
}

void UIIndicator::SetVisible(bool flag) {
  if (flag)
    SetState(state);
  else
    Hide();
}

void UIIndicator::Hide() {
  for (auto& s : states)
    if (UIElement* e = s.get()) e->SetShow(false);
}

// --- UILinearProgressBar ---

MutablePlaneEditor* UILinearProgressBar::meshEditor() const {
  MutablePlaneEditor* e = meshEditorSource.get();
  if (!e) {
    e = GetComponent<MutablePlaneEditor>();
    meshEditorSource.reset(e);
  }
  return e;
}

void UILinearProgressBar::SetProgress(float value) {
  progressValue = value;
  if (MutablePlaneEditor* e = meshEditor()) e->Cut(std::clamp(value, 0.0f, 1.0f));
}
void UILinearProgressBar::SetAlpha(float value) {
  if (MutablePlaneEditor* e = meshEditor()) e->SetAlpha(value);
}
float UILinearProgressBar::alpha() const {
  MutablePlaneEditor* e = meshEditor();
  return e ? e->alpha() : 1.0f;
}
void UILinearProgressBar::SetColor(engine::Color value) {
  if (MutablePlaneEditor* e = meshEditor()) e->SetColor(value);
}
engine::Color UILinearProgressBar::color() const {
  MutablePlaneEditor* e = meshEditor();
  return e ? e->color() : engine::Color::white();
}

// --- UIBorder ---

MeshEditor* UIBorder::meshEditor() const {
  MeshEditor* e = meshEditorPointer.get();
  if (!e) {
    e = GetComponent<MeshEditor>();
    meshEditorPointer.reset(e);
  }
  return e;
}

void UIBorder::Start() {
  UIManager* m = manager.get();
  if (!autoResize || !m) return;
  Resize();
  // Kept apart from the public manager field, so OnDestroy unsubscribes from the manager that
  // holds the callback even if that field has changed since.
  subscribed_ = m;
  layoutId_ = m->onLayoutChanged.Add(this, [this] {
    if (autoResize) Resize();
  });
}

void UIBorder::OnDestroy() {
  if (UIManager* m = subscribed_.get()) m->onLayoutChanged.Remove(layoutId_);
}

void UIBorder::Resize() {
  UIManager* m = manager.get();
  MeshEditor* e = meshEditor();
  if (!m || !e) return;
  e->SetSize(m->layoutScreen());
  if (!placed_) {
    placed_ = true;
    // The origin is taken once, before the first shift, so that shifts do not add up: from x 10
    // with an offset of 20, each resize gives 30, where starting from the current position would
    // give 50 the second time.
    origin_ = position();
  }
  engine::Vector2 shift = m->layoutOffset();
  SetPosition({origin_.x + shift.x, origin_.y + shift.y, origin_.z});
}

// --- UIMeshElement ---

void UIMeshElement::SetAlphaParam(float v) {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  // A weak pointer neither keeps a replaced mesh alive nor counts as an owner in the use_count
  // test below.
  std::shared_ptr<engine::Mesh> held = mesh_.lock();
  // Cached again when the holder's mesh was replaced (an editor builds one at every enable).
  if (!held || held != filter->sharedMesh) {
    // A mesh that others hold too is copied first, so this fade reaches no other object.
    if (filter->sharedMesh.use_count() > 1) filter->sharedMesh = std::make_shared<engine::Mesh>(*filter->sharedMesh);
    held = filter->sharedMesh;
    mesh_ = held;
    // A mesh with fewer colours than vertices gets white for all of them, so the alpha loop below
    // reaches every vertex.
    auto& colors = held->editColors();
    if (colors.size() < static_cast<size_t>(held->vertexCount()))
      colors.assign(static_cast<size_t>(held->vertexCount()), engine::Color::white());
  }
  for (engine::Color& c : held->editColors()) c.a = v;
  held->MarkDirty(engine::Mesh::kColors);
}

// --- WrapText ---

namespace {

size_t Characters(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter is
  // one character.
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string WrapText(const std::string& text, size_t width) {
  std::string out, line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    // The 1 is the joining space. With width 7, "one two three" first makes a line of 3 + 1 + 3 =
    // 7, which fits; the last word would make 7 + 1 + 5 = 13, so the line breaks before it. An
    // overlong word starts its own line and is not cut.
    if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      // A second space in a row finds no word to flush, so runs of spaces shrink to one.
      flushWord();
    } else if (c == '\n') {
      flushWord();
      out += line + "\n";
      line.clear();
    } else {
      word += c;
    }
  }
  flushWord();
  return out + line;
}
