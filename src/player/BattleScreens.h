// The screens that frame a battle: the pause menu (resume, surrender, the
// sound choice), the final message, and the statistics of every faction with
// a continue button. They raise events; the player's controller decides what
// follows. None of them answers the back key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIPanels.h"
#include "ui/UIView.h"
#include "ui/UIWidgets.h"

class Faction;

class PauseMenuScreen : public UIScreen {
 public:
  enum class Sound { Off = 0, Sfx = 1, All = 2 };
  engine::Event<PauseMenuScreen*> onResumeClicked;
  engine::Event<PauseMenuScreen*> onSurrenderClicked;
  engine::Event<PauseMenuScreen*, Sound> onSoundClicked;
  engine::Ref<UIButton> resumeButton, surrenderButton;
  /// At the position of their Sound value.
  std::vector<engine::Ref<UITabButton>> soundTabs;

  bool handleEscapeButton() const override { return false; }
  /// Selects the tab of the value alone, so it cannot be chosen again.
  void SetSound(Sound value);
  /// Subscribes to the buttons (also done before the first frame); once.
  void SetUp();

 protected:
  void Start() override { SetUp(); }

 private:
  bool setUp_ = false;
};

class FinalScreen : public UIScreen {
 public:
  engine::Ref<UINotificationView> messageView;
  bool handleEscapeButton() const override { return false; }
  /// The message for that many seconds of unscaled time, then the screen.
  void Show(const std::string& text, float time);
  using UIScreen::Show;
};

/// One faction's row: a title, a background in its colour, the counters.
class UIStatisticsView : public UIContainer {
 public:
  engine::Ref<UIText> titleLabel;
  engine::Ref<UIView> backgroundView;
  std::vector<engine::Ref<UIText>> paramsLabels;
  bool hidden = false;

  void Show(const std::string& title, engine::Color color, const std::vector<int>& values);
  /// Takes effect at the next show.
  void Hide() { hidden = true; }
  void SetShow(bool value) override { UIContainer::SetShow(value && !hidden); }
  bool show() const override { return UIContainer::show(); }
};

class StatisticsScreen : public UIScreen {
 public:
  engine::Ref<UIButton> continueButton;
  std::vector<engine::Ref<UIStatisticsView>> views;
  std::function<void(StatisticsScreen*)> callback;

  bool handleEscapeButton() const override { return false; }
  /// A row per faction in the given order, titled "Player" for allies; surplus rows hidden.
  void Show(const std::vector<Faction*>& factions, std::function<void(StatisticsScreen*)> done);
  using UIScreen::Show;
  void SetUp();

 protected:
  void Start() override { SetUp(); }

 private:
  bool setUp_ = false;
};
