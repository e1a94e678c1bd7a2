// The parts the production screens are made of: the info view under a screen
// (nothing, a message or a list), the building button's look with its drawn
// icon, the lines of the building tree, and one upgrade line with its level
// bars and its buy, cancel or done button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UIPanels.h"
#include "ui/UIView.h"

/// Nothing, a one-line message or a list, under a screen's controls.
class InfoView : public UIContainer {
 public:
  static constexpr int HIDE_STAGE = 0;
  static constexpr int MESSAGE_STAGE = 1;
  static constexpr int LIST_STAGE = 2;

  /// Its states: nothing (may be empty), the message view, the list view.
  engine::Ref<UIIndicator> content;
  engine::Ref<UIMessageView> messageView;
  engine::Ref<UIListView> listView;

  void ShowMessage(const std::string& text);
  void ShowList(const std::vector<std::string>& list);
  void Hide();
  int stage() const;
  /// The message on show; empty unless the message stage is.
  std::string message() const;

 private:
  std::string shownMessage_;
  std::vector<std::string> shownList_;
};

/// A building on offer: its icon, name and price, and a face per state.
class UIBuildingButtonView : public UIButtonView {
 public:
  static constexpr int DEFAULT = 0;
  static constexpr int DISABLED = 1;
  static constexpr int UNAVAILABLE = 2;
  static constexpr int DEFAULT_BUFFER = 16;

  /// The face: default, disabled or unavailable.
  engine::Ref<UIIndicator> normalView;
  engine::Ref<UIElement> pressedView;
  engine::Ref<UIView> iconView;
  engine::Ref<UIText> headerLabel, priceLabel;
  int iconSize = 100;
  std::string priceFormat = "${0}";
  bool isVisible = false, isDisable = false, isAvailable = true;

  /// Made on first use and set on the icon view; the building is drawn into it.
  std::shared_ptr<engine::RenderTexture> icon();
  int state() const;

  using UIButtonView::SetParams;
  void Show(bool value) override;
  void Press(bool value) override;
  void Disable(bool value) override;
  /// Available or locked.
  void SetParams(bool flag) override;
  /// The price's colour.
  void SetParams(engine::Color color) override;
  void SetParams(const std::string& title, int value) override;

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};

/// The lines of the building tree from one button to the buttons it leads to:
/// a line shows only towards a button of a building the faction has.
class LineConnector : public UIElement {
 public:
  struct Connect {
    /// The button the line leads to.
    engine::Ref<UIElement> element;
    /// The line.
    engine::Ref<UIElement> connector;
    bool hidden = false;
    void SetShow(bool value) const;
  };
  /// The stem every line leaves from; may be missing.
  engine::Ref<UIElement> rootConnector;
  std::vector<Connect> connections;

  /// Hides for good the lines to deactivated buttons.
  void Init();
  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
};

/// One upgrade line: its title, a bar per level and the buy, cancel or done button.
class UIUpgradeView : public UIContainer {
 public:
  engine::Event<UIUpgradeView*> onClicked;
  engine::Ref<UIText> headerLabel;
  engine::Ref<UIButton> button;
  std::vector<engine::Ref<UIProgressBar>> levels;

  void SetDisable(bool value);
  /// Level bar i (from 1) is full when i <= v, else filled by max(v - (i - 1), 0).
  void SetProgress(float value);
  void SetButtonParams(const std::string& text);
  /// Subscribes to the button (also done before the first frame); once.
  void SetUp();

 protected:
  void Start() override { SetUp(); }

 private:
  bool setUp_ = false;
};
