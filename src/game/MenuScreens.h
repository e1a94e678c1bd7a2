// The menu scene's screens: the main screen with its four buttons and the
// version, the yes/no dialog whose background follows its message, and the
// custom game's choices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "ui/LoadingScreen.h"
#include "ui/MeshEditor.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIPanels.h"
#include "ui/UIView.h"
#include "ui/UIWidgets.h"

class MainScreen : public UIScreen {
 public:
  engine::Ref<UIButton> quickGameButton, dominationButton, customGameButton, moreGamesButton;
  engine::Ref<UIText> versionLabel;
  engine::Event<MainScreen*> onQuickGameButtomClicked;
  engine::Event<MainScreen*> onDominationGameButtomClicked;
  engine::Event<MainScreen*> onCustomGameButtonClicked;
  engine::Event<MainScreen*> onMoreGameButtomClicked;

  void SetVersion(const std::string& value);

 protected:
  void Start() override;
};

class ConfirmDialog : public UIScreen {
 public:
  using Callback = std::function<void(ConfirmDialog*)>;
  struct Border {
    float top = 90, bottom = 100, side = 80;
    engine::Vector2 headerOffset{40, 36};
    engine::Vector2 buttonsOffset{110, 0};
    engine::Vector2 textOffset{0, 10};
  };

  engine::Ref<UIButton> confirmButton, cancelButton;
  engine::Ref<UIText> headerLabel, textLabel;
  engine::Ref<MeshEditor> backgroundEditor;
  Border backgroundBorder;
  engine::Ref<UIMessageView> messageView;
  /// Longer messages are broken at spaces into lines of at most this many characters.
  int maxLineLength = 44;

  /// Lays the dialog out around the message and shows it; the callbacks stay until the next Show.
  /// The dialog does not hide itself: each callback shows the next screen.
  void Show(const std::string& header, const std::string& text, Callback confirm, Callback cancel);
  using UIScreen::Show;
  /// The back key never closes the dialog.
  bool handleEscapeButton() const override { return false; }
  /// Runs the cancel callback.
  void Close() override;

 protected:
  void Start() override;

 private:
  Callback confirmCallback_, cancelCallback_;
};

class UITabPanel;
class UIPlanetView;

/// The custom game's choices: corporation, mode and difficulty tabs, and the planet stepped with
/// the left and right buttons.
class CustomGameScreen : public UIScreen {
 public:
  engine::Ref<UIButton> closeButton, startButton, leftButton, rightButton;
  engine::Ref<UITabPanel> corporationTabPanel, modeTabPanel, difficultyTabPanel;
  engine::Ref<UIParamField> planetTypeParam, planetSizeParam;
  /// The chosen planet, turning; without one the names come from the tags below.
  engine::Ref<UIPlanetView> planetView;
  std::vector<std::string> sizeTags{"Small", "Medium", "Large"};
  std::vector<std::string> typesTags{"Desert", "Barren", "Ice"};
  engine::Event<CustomGameScreen*, int> onCorpotarionUpdated;
  engine::Event<CustomGameScreen*, int> onModeUpdated;
  engine::Event<CustomGameScreen*, int> onDifficultyUpdated;
  engine::Event<CustomGameScreen*, int> onPlanetUpdated;
  engine::Event<CustomGameScreen*> onStartButtonClicked;

  /// Selects the three tabs, shows the planet and the screen.
  void Show(int player, int mode, int difficulty, int setting, int size);
  using UIScreen::Show;
  /// Shows the planet and its type and size names (the English words, as the preview names them).
  void SetPlanet(int setting, int size);

 protected:
  void Start() override;
};
