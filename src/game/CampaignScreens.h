// The campaign's screens in the menu scene: the corporation choice (each
// campaign's progress, a description and the corporation's two signature
// technologies, the choice to start anew), the campaign screen with the
// selected planet's panel over the space map, the resources bar and the
// congratulation that closes a won campaign. The screens raise events; the
// menu's and the campaign's controllers decide what happens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/Planet.h"
#include "engine/core/event.h"
#include "engine/render/texture.h"
#include "game/services/GameResourcesData.h"
#include "player/InteractiveElementsController.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIPanels.h"
#include "ui/UIView.h"
#include "ui/UIWidgets.h"

/// The look of a corporation button: its face, a background showing the selection and the
/// campaign's progress in percent.
class UICorporationTabView : public UIButtonView {
 public:
  engine::Ref<UIElement> view;
  engine::Ref<UIIndicator> background;
  engine::Ref<UIText> textView;
  bool isVisible = false;
  bool isSelected = false;

  using UIButtonView::SetParams;
  void Show(bool value) override;
  void Select(bool value) override;
  /// The progress, "{0}%".
  void SetParams(int value) override;
};

class CorporationScreen : public UIScreen {
 public:
  struct CorporationView {
    struct TechView {
      static constexpr int DEFAULT_BUFFER = 16;
      engine::Ref<UIText> titleLabel;
      engine::Ref<UIView> iconView;
      int iconSize = 256;

      /// A square render texture of iconSize pixels, made on first use and put on the icon view;
      /// later uses give the same one.
      std::shared_ptr<engine::RenderTexture> icon();
      void SetTitle(const std::string& value);

     private:
      std::shared_ptr<engine::RenderTexture> renderTexture_;
    };
    engine::Ref<UIText> titleLabel, textLabel;
    std::vector<TechView> techViews;
    /// Descriptions are broken at spaces into lines of at most this many characters.
    int maxLineLength = 44;

    void SetTitle(const std::string& value);
    void SetText(const std::string& value);
  };

  engine::Event<CorporationScreen*, int> onCorporationSelect;
  engine::Event<CorporationScreen*, int, bool> onSelectClicked;
  engine::Ref<UIButton> closeButton, selectButton;
  engine::Ref<UIToggleButton> newGameButton;
  CorporationView corporationView;
  /// One per corporation, in faction order; their looks are UICorporationTabView.
  std::vector<engine::Ref<UITabButton>> corporationsButtons;

  /// Each button shows its campaign's progress (0% without one), then the corporation is selected
  /// and the screen shown.
  void Show(const std::vector<GameResourcesData::DominationGame>& games, int selected);
  using UIScreen::Show;
  /// Selects exactly that corporation's button, clears the new-game choice and raises onCorporationSelect.
  void SelectCorporation(int value);
  void Hide();

  int selectedCorporation() const { return selectedCorporation_; }
  bool isNewGame() const { return isNewGame_; }

 protected:
  void Start() override;

 private:
  int selectedCorporation_ = 0;
  bool isNewGame_ = false;
};

class DominationScreen : public UIScreen {
 public:
  static constexpr const char* NONE = "-";

  struct PlanetPanel {
    engine::Ref<UIText> title;
    engine::Ref<UIParamField> type, size, difficulty, resources, research;
    /// Research and resources read "+{0}" above 0, else "-".
    void SetParams(const std::string& title, const std::string& type, const std::string& size,
                   const std::string& difficulty, int research, int resources);
  };

  engine::Event<DominationScreen*> onStartClicked, onResearchButtonClicked;
  engine::Ref<UIButton> closeButton, startButton, researchButton;
  engine::Ref<UIElement> infoPanel;
  /// The gesture recogniser of the space map, behind the buttons.
  engine::Ref<InteractiveElementsController> elementsController;
  PlanetPanel planetPanel;
  /// The point of the interface plane where a targeted planet should appear.
  engine::Vector2 centerOffset;
  /// The planet words, shown as they stand.
  std::vector<std::string> types{"Desert", "Barren", "Ice"};
  std::vector<std::string> sizes{"Small", "Medium", "Large"};
  std::vector<std::string> difficulties{"Easy", "Normal", "Hard"};

  /// The planet's panel; the start button is enabled only for an available planet. No planet (none
  /// is left to fight for) shows "-" everywhere with the start disabled.
  void SetPlanet(const Planet::Data* planet, int difficulty, bool available);
  void Hide();

 protected:
  void Start() override;
};

/// The player's battle minerals and free research points.
class DominationResourcesBar : public UIController {
 public:
  engine::Ref<UIParamField> resourcesLabel, reserchLabel;
  void SetResources(int value);
  void SetResearch(int value);
  void SetVaues(int resources, int research);
};

class CongratulationScreen : public UIScreen {
 public:
  engine::Ref<UIButton> doneButton;
  /// The corporation's emblem, by faction id.
  engine::Ref<UIIndicator> iconIndicator;
  engine::Ref<UIText> textLabel;

  void Show(int iconIndex, const std::string& text, std::function<void()> callback);
  using UIScreen::Show;
  void Hide();
  /// The back key does not close it: only its button does.
  bool handleEscapeButton() const override { return false; }

 protected:
  void Start() override;

 private:
  std::function<void()> callback_;
};
