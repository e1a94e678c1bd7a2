// The campaign research screen's pieces: the look of a technology tab (its
// model drawn into a render texture made once), the look of an upgrade tab (an
// icon chosen among the indicator's states) and the line pieces that join a
// node to its upgrades. Both looks share one visibility rule: the normal or
// the selected face while enabled, the disabled face (researched or locked)
// while disabled, the points only while enabled, the icon and the title while
// visible.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UIView.h"

/// The states of a research tab's disabled face.
struct UIResearchFaces {
  static constexpr int LOCKED = 0;
  static constexpr int RESEARCHED = 1;
};

/// What both research looks share: the faces, the title, the points and the flags.
class UIResearchLook : public UIButtonView {
 public:
  engine::Ref<UIView> normalView, selectedView;
  engine::Ref<UIText> titleLabel, countLabel;
  /// State 1 for a researched technology, 0 for a locked one.
  engine::Ref<UIIndicator> disabledView;
  bool isVisible = false, isDisable = false, isSelected = false;
  /// Titles are broken at spaces into lines of at most this many characters; 0 keeps them whole.
  int titleLineLength = 0;

  using UIButtonView::SetParams;
  void Disable(bool value) override;
  void Show(bool value) override;
  void Select(bool value) override;
  /// The title and the points as decimal text.
  void SetParams(const std::string& title, int count) override;
  /// The same, and the disabled face's state: researched (1) or locked (0).
  void SetParams(const std::string& title, int count, bool researched) override;
  /// The points' colour.
  void SetParams(engine::Color color) override;

 protected:
  virtual UIElement* iconElement() const = 0;

 private:
  void ApplyFaces() const;
};

/// A technology's tab: its model drawn into the icon.
class UIResearchTabView : public UIResearchLook {
 public:
  static constexpr int DEFAULT_BUFFER = 16;

  engine::Ref<UIView> iconView;
  int iconSize = 128;

  /// A square render texture of iconSize pixels with a 16-bit depth buffer, made
  /// on first use and put on the icon view; later uses return the same one.
  std::shared_ptr<engine::RenderTexture> icon();

 protected:
  UIElement* iconElement() const override { return iconView.get(); }

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};

/// An upgrade's tab: one of the indicator's icons.
class UIResearchIconTabView : public UIResearchLook {
 public:
  /// One state per upgrade icon.
  engine::Ref<UIIndicator> iconView;

  using UIResearchLook::SetParams;
  /// Title, the icon's state, the count and the disabled face's state.
  void SetParams(const std::string& title, int icon, int count, bool researched);

 protected:
  UIElement* iconElement() const override { return iconView.get(); }
};

/// Line pieces between a node and its upgrades: a piece is shown while the
/// connector is shown and the piece is not hidden.
class DynamicLineConnector : public UIElement {
 public:
  struct Connect {
    engine::Ref<UIElement> element;
    bool hidden = false;
  };
  std::vector<Connect> connects;

  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
  /// Hides every piece from index count on, shows those before it, and applies the connector's show again.
  void ShowPieces(int count);
};
