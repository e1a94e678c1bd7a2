// The leaf elements that screens are made of: a textured mesh (UIView), a
// text label (UIText), an indicator showing one of its states, progress bars,
// a frame that covers the usable screen (UIBorder) and a mesh whose vertex
// colours carry its alpha (UIMeshElement). Each answers the fade hook
// SetAlphaParam in its own way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "ui/MeshEditor.h"
#include "ui/UIElement.h"

class UIManager;

/// A mesh on the object, coloured and faded through the mesh editor beside it.
class UIView : public UIElement {
 public:
  /// The object's mesh editor, looked up once.
  MeshEditor* meshEditor() const;
  /// The main texture of the object's own material (a private copy, so the view
  /// then draws on its own); nothing without a renderer and material.
  void SetTexture(std::shared_ptr<engine::Texture> value);
  std::shared_ptr<engine::Texture> texture() const;

  void SetAlphaParam(float v) override { SetAlpha(v); }
  virtual engine::Color color() const;
  virtual void SetColor(engine::Color value);
  virtual float alpha() const;
  virtual void SetAlpha(float value);

 private:
  mutable engine::Ref<MeshEditor> meshEditorPointer;
};

/// A label drawn by the engine's text component on the same object.
class UIText : public UIElement {
 public:
  engine::Text* textMesh() const;
  engine::Renderer* textRenderer() const { return textMesh(); }

  const std::string& text() const;
  void SetText(std::string value);
  engine::Color color() const;
  void SetColor(engine::Color value);
  /// The colour's alpha; setting it keeps red, green and blue.
  float alpha() const { return color().a; }
  void SetAlpha(float value);
  void SetAlphaParam(float v) override { SetAlpha(v); }
  /// Width and height of the text's world-space box, right after the text is set.
  engine::Vector2 GetTextArea() const;

 private:
  mutable engine::Ref<engine::Text> textMeshReference;
};

/// The text broken at spaces into lines of at most width characters (UTF-8 aware); its own line
/// breaks stay, and a word longer than a line stays whole.
std::string WrapText(const std::string& text, size_t width);

/// Shows exactly one of its state elements while it is shown.
class UIIndicator : public UIElement {
 public:
  std::vector<engine::Ref<UIElement>> states;
  int state = 0;

  /// Shows the element at that index (when the indicator is shown), hides the
  /// others, and stores the index; an index outside the list hides them all.
  void SetState(int value);
  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
  /// True re-applies the stored state; false hides every state.
  void SetVisible(bool flag);
  void Hide();
};

/// A bar that only keeps its values; subclasses draw them.
class UIProgressBar : public UIContainer {
 public:
  void SetAlphaParam(float v) override { SetAlpha(v); }
  virtual void SetProgress(float value) { progressSource_ = value; }
  virtual float progress() const { return progressSource_; }
  virtual void SetAlpha(float value) { alphaSource_ = value; }
  virtual float alpha() const { return alphaSource_; }
  virtual void SetColor(engine::Color value) { colorSource_ = value; }
  virtual engine::Color color() const { return colorSource_; }

 private:
  float progressSource_ = 0;
  float alphaSource_ = 1;
  engine::Color colorSource_ = engine::Color::white();
};

/// A bar drawn by cutting the plane on its object to the progress.
class UILinearProgressBar : public UIProgressBar {
 public:
  float progressValue = 1;

  MutablePlaneEditor* meshEditor() const;
  /// Stores the value as given and cuts the plane to it clamped to [0, 1].
  void SetProgress(float value) override;
  float progress() const override { return progressValue; }
  void SetAlpha(float value) override;
  float alpha() const override;
  void SetColor(engine::Color value) override;
  engine::Color color() const override;

 private:
  mutable engine::Ref<MutablePlaneEditor> meshEditorSource;
};

/// A frame sized to the usable interface area once, before its first frame.
class UIBorder : public UIElement {
 public:
  engine::Ref<UIManager> manager;
  bool autoResize = false;

  MeshEditor* meshEditor() const;
  /// The mesh editor's size becomes the manager's usable area; with a one-sided
  /// safe-area inset the border also moves by the usable area's offset, from
  /// where it stood before its first resize.
  void Resize();

 protected:
  /// Resizes once, and again whenever the window is resized.
  void Start() override;
  void OnDestroy() override;

 private:
  mutable engine::Ref<MeshEditor> meshEditorPointer;
  engine::Ref<UIManager> subscribed_;
  uint64_t layoutId_ = 0;
  bool placed_ = false;
  engine::Vector3 origin_;
};

/// Fades a mesh through the alpha of its vertex colours.
class UIMeshElement : public UIElement {
 public:
  void SetAlphaParam(float v) override;

 private:
  // The mesh last faded; a new mesh in the holder is cached again.
  std::weak_ptr<engine::Mesh> mesh_;
};
