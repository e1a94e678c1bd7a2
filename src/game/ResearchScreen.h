// The campaign's research screen: one category of the player's technology tree
// at a time (platforms, weapons, supports), a panel per tier of the chain with
// the node's technology and its upgrades beside it, the selected technology's
// details, and the research button. The screen only raises onReseachClicked;
// the campaign researches and asks it to refresh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIResearchViews.h"
#include "ui/UIView.h"
#include "ui/UIWidgets.h"

class DominationResearchController;
class Technology;
class TechnologyRenderer;
class TechnologyTree;

class ResearchScreen : public UIScreen {
 public:
  /// The selected technology's name and description.
  struct InfoPanel {
    static constexpr int DETAILS = 0;
    static constexpr int NONE = 1;
    engine::Ref<UIText> titleLabel, descriptionLabel;
    /// State 0 while a technology's details are shown, 1 while none is selected.
    engine::Ref<UIIndicator> view;
    /// Descriptions are broken at spaces into lines of at most this many characters.
    int maxLineLength = 34;

    void Show(const std::string& title, const std::string& description);
    void Hide();
  };

  /// One tier of the chain: the node's technology and its upgrades.
  class TechnologyPanel : public engine::Component {
   public:
    /// The panel and the clicked tab's index in tabButtons.
    engine::Event<TechnologyPanel*, int> onTabButtonClicked;
    /// The main tab first, then the sub-tabs.
    std::vector<engine::Ref<UITabButton>> tabButtons;
    engine::Ref<DynamicLineConnector> connector;
    /// The node's technology; its look is a UIResearchTabView.
    engine::Ref<UITabButton> tabButton;
    /// The node's upgrades; their looks are UIResearchIconTabViews.
    std::vector<engine::Ref<UITabButton>> subTabButtons;

    /// Subscribes to the tab buttons (once).
    void Init();
    /// Deactivates (true) or activates (false) every tab button and the connector.
    void SetDisable(bool value);
    /// Exactly the tab at that index is selected; -1 selects none.
    void SelectTabButton(int index);

   private:
    bool initialized_ = false;
  };

  static constexpr int PLATFORMS = 0;
  static constexpr int WEAPONS = 1;
  static constexpr int SUPPORTS = 2;

  engine::Event<ResearchScreen*, const Technology*> onReseachClicked;
  engine::Ref<UIButton> closeButton, researchButton;
  engine::Ref<UIText> headerLabel;
  engine::Ref<TechnologyRenderer> technologyRenderer;
  InfoPanel infoPanel;
  /// Category tabs: 0 platforms, 1 weapons, 2 supports.
  std::vector<engine::Ref<UITabButton>> tabsButtons;
  /// One per tier (position in the chain).
  std::vector<engine::Ref<TechnologyPanel>> technologyPanels;
  /// The points of a technology the player can afford, and of one it cannot.
  engine::Color defaultColor = engine::Color::white();
  engine::Color unavailableColor = engine::Color::red();

  /// Takes the research bookkeeping and shows the first category. A tree with a
  /// chain longer than the panels, or a node with more upgrades than a panel has
  /// sub-tabs, is logged: what does not fit cannot be researched here.
  void Init(DominationResearchController* controller);
  void SelectTab(int index);
  /// Fills the panels from the selected category's nodes; nothing is selected afterwards.
  void UpdateContent();
  /// Shows the technology's details and enables research when the player can
  /// afford it; none hides the details and disables research.
  void SelectTechnology(const Technology* technology);

  int selectedTab() const { return selectedTab_; }
  const Technology* selectedTechnology() const { return selectedTechnology_; }
  DominationResearchController* controller() const { return controller_; }

  /// Whether every chain and every node of the tree fits the panels; the first misfit is named in why.
  bool Fits(const TechnologyTree& tree, std::string* why = nullptr) const;

 protected:
  void Start() override;

 private:
  void OnTabInPanel(TechnologyPanel* panel, int index);
  /// Enabled with the affordability colour when available, else disabled.
  void Offer(UITabButton& tab, const Technology* technology);

  int selectedTab_ = 0;
  const Technology* selectedTechnology_ = nullptr;
  DominationResearchController* controller_ = nullptr;
};
