// The look of the HUD's units button: the model of the first listed mech as
// its icon and the number of the player's mechs beside it.
#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UIView.h"

class UIUnitButtonView : public UIButtonView {
 public:
  using UIButtonView::SetParams;
  static constexpr int DEFAULT_BUFFER = 16;
  engine::Ref<UIView> normalView, pressedView, iconView;
  /// May be missing.
  engine::Ref<UIText> textView;
  int iconSize = 120;
  bool isVisible = false;
  bool isDisable = false;

  /// Made on first use and set on the icon view.
  std::shared_ptr<engine::RenderTexture> icon();
  void Show(bool value) override;
  void Press(bool value) override;
  void Disable(bool value) override;
  /// The number of the player's mechs.
  void SetParams(int value) override;

 private:
  void ShowParts();
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};
