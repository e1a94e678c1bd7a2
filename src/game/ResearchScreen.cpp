/*
 * Drives the research screen from the controller's data and keeps three things in step: the
 * selected category, the highlighted tab and the selected technology. Init stores the controller
 * and opens category 0; SelectTab then leads to UpdateContent, which refills the tier panels from
 * that category's nodes and clears the selection. A click inside a panel travels through
 * onTabButtonClicked to OnTabInPanel, which finds the tier and passes the technology to
 * SelectTechnology for the details and the research button. Pressing that button only raises an
 * event, so the display stays as it was until UpdateContent is called again.
 */
#include "game/ResearchScreen.h"

#include <algorithm>

#include "battle/technology/TechnologyTree.h"
#include "battle/technology/UpgradeTechnology.h"
#include "campaign/DominationResearchController.h"
#include "engine/core/log.h"
#include "game/services/Localizator.h"
#include "presentation/ModelIcons.h"

namespace {

std::string Text(const std::string& tag) { return Localizator::GetTextByTag(tag); }

}  // namespace

// --- InfoPanel ---

void ResearchScreen::InfoPanel::Show(const std::string& title, const std::string& description) {
  if (UIIndicator* v = view.get()) v->SetState(DETAILS);
  if (UIText* t = titleLabel.get()) t->SetText(title);
  // The floor of 1 matters because of the cast: a negative length would turn into a huge size_t
  // and the text would never be broken.
  if (UIText* d = descriptionLabel.get()) d->SetText(WrapText(description, static_cast<size_t>(std::max(1, maxLineLength))));
}

void ResearchScreen::InfoPanel::Hide() {
  if (UIIndicator* v = view.get()) v->SetState(NONE);
}

// --- TechnologyPanel ---

void ResearchScreen::TechnologyPanel::Init() {
  // A second call must not subscribe again, or one click would raise onTabButtonClicked twice.
  if (initialized_) return;
  initialized_ = true;
  // The position i is captured by value and becomes the event's index, so the order of tabButtons
  // decides which technology a click means: 0 is the main tab, 1 the first sub-tab.
  for (size_t i = 0; i < tabButtons.size(); ++i)
    if (UITabButton* tab = tabButtons[i].get())
      tab->onClicked.Add(this, [this, i](UITabButton*) { onTabButtonClicked(this, static_cast<int>(i)); });
}

void ResearchScreen::TechnologyPanel::SetDisable(bool value) {
  for (const auto& tab : tabButtons)
    if (UITabButton* t = tab.get()) t->SetActive(!value);
  if (DynamicLineConnector* c = connector.get()) c->SetActive(!value);
}

// Compares every position with the index, so -1 matches none and clears the highlight.
void ResearchScreen::TechnologyPanel::SelectTabButton(int index) {
  for (size_t i = 0; i < tabButtons.size(); ++i)
    if (UITabButton* t = tabButtons[i].get()) t->SetSelected(static_cast<int>(i) == index);
}

// --- ResearchScreen ---

void ResearchScreen::Start() {
  UIScreen::Start();
  if (UIButton* b = closeButton.get()) b->onClicked.Add(this, [this](UIButton*) { Close(); });
  // The handler reads selectedTechnology_ at the moment of the click, not at subscription, so it
  // reports the current selection.
  if (UIButton* b = researchButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onReseachClicked(this, selectedTechnology_); });
  for (size_t i = 0; i < tabsButtons.size(); ++i)
    if (UITabButton* tab = tabsButtons[i].get())
      tab->onClicked.Add(this, [this, i](UITabButton*) { SelectTab(static_cast<int>(i)); });
  for (const auto& p : technologyPanels)
    if (TechnologyPanel* panel = p.get()) {
      panel->Init();
      panel->onTabButtonClicked.Add(this, [this](TechnologyPanel* clicked, int index) { OnTabInPanel(clicked, index); });
    }
}

// Checks the three chains in turn and stops at the first misfit. With 3 panels, a chain of 4 nodes
// fails on length; a node with 3 upgrades fails on a panel with 2 sub-tabs.
bool ResearchScreen::Fits(const TechnologyTree& tree, std::string* why) const {
  const int tiers = static_cast<int>(technologyPanels.size());
  const char* chains[] = {"platforms", "weapons", "supports"};
  const std::vector<TechnologyTree::Node>* nodes[] = {&tree.platforms, &tree.weapons, &tree.supports};
  for (int c = 0; c < 3; ++c) {
    const auto& list = *nodes[c];
    if (static_cast<int>(list.size()) > tiers) {
      if (why)
        *why = "tree \"" + tree.name + "\": " + chains[c] + " has " + std::to_string(list.size()) +
               " tiers, the research screen " + std::to_string(tiers);
      return false;
    }
    // The length check above keeps i within technologyPanels.
    for (size_t i = 0; i < list.size(); ++i) {
      const TechnologyPanel* panel = technologyPanels[i].get();
      // An empty panel reference counts as having no sub-tabs.
      const size_t subTabs = panel ? panel->subTabButtons.size() : 0;
      if (list[i].subtechnologies.size() > subTabs) {
        if (why)
          *why = "tree \"" + tree.name + "\": " + chains[c] + " node \"" + list[i].name() + "\" has " +
                 std::to_string(list[i].subtechnologies.size()) + " upgrades, its research panel " +
                 std::to_string(subTabs) + " places";
        return false;
      }
    }
  }
  return true;
}

// A misfit is logged but does not stop the screen: UpdateContent walks the panels and their
// sub-tabs, so surplus nodes and upgrades are simply not shown. A null controller leaves every
// panel deactivated.
void ResearchScreen::Init(DominationResearchController* controller) {
  controller_ = controller;
  std::string why;
  if (controller_ && controller_->technologyTree && !Fits(*controller_->technologyTree, &why))
    engine::Log::Error("Research screen: " + why + "; what does not fit cannot be researched.");
  SelectTab(0);
}

void ResearchScreen::SelectTab(int index) {
  selectedTab_ = index;
  for (size_t i = 0; i < tabsButtons.size(); ++i)
    if (UITabButton* tab = tabsButtons[i].get()) tab->SetSelected(static_cast<int>(i) == index);
  // The refill also drops the selected technology, even when the current category is clicked
  // again.
  UpdateContent();
}

void ResearchScreen::Offer(UITabButton& tab, const Technology* technology) {
  const bool available = controller_ && technology && controller_->IsTechnologyAvailable(technology);
  tab.SetDisable(!available);
  // Past this point both controller_ and technology are non-null, which the colour choice below
  // relies on.
  if (!available) return;
  if (UIButtonView* look = tab.view.get())
    look->SetParams(controller_->CheckTechnology(technology) ? defaultColor : unavailableColor);
}

void ResearchScreen::UpdateContent() {
  // Static, so the reference below has a lasting empty list to bind to when there is no
  // controller.
  static const std::vector<TechnologyTree::Node> none;
  const std::vector<TechnologyTree::Node>& nodes = controller_ ? controller_->GetNodes(selectedTab_) : none;
  for (size_t i = 0; i < technologyPanels.size(); ++i) {
    TechnologyPanel* panel = technologyPanels[i].get();
    if (!panel) continue;
    // Panels beyond the end of the chain are switched off: with 5 panels and 3 nodes, panels 3 and
    // 4 disappear.
    if (i >= nodes.size()) {
      panel->SetDisable(true);
      continue;
    }
    // This activates every sub-tab of the panel, so it has to come before the loop below that
    // hides the unused ones.
    panel->SetDisable(false);
    panel->SelectTabButton(-1);
    const TechnologyTree::Node& node = nodes[i];
    // A node may lack a technology; its tab then shows an empty name and 0 points, and Offer
    // disables it. controller_ needs no check from here on, since without it the node list is
    // empty.
    const Technology* technology = node.technology;
    if (UITabButton* tab = panel->tabButton.get()) {
      if (UIButtonView* look = tab->view.get())
        look->SetParams(technology ? Text(technology->name) : std::string(), technology ? technology->points : 0,
                        technology && controller_->IsTechnologyReseached(technology));
      Offer(*tab, technology);
      auto* look = dynamic_cast<UIResearchTabView*>(tab->view.get());
      if (TechnologyRenderer* renderer = technologyRenderer.get(); renderer && look && technology)
        renderer->RenderTechnology(technology, look->icon());
    }
    const int upgrades = static_cast<int>(node.subtechnologies.size());
    // One piece for the main technology and one per upgrade: a node with 2 upgrades shows 3 pieces
    // and sub-tabs 0 and 1.
    if (DynamicLineConnector* c = panel->connector.get()) c->ShowPieces(upgrades + 1);
    for (size_t k = 0; k < panel->subTabButtons.size(); ++k) {
      UITabButton* sub = panel->subTabButtons[k].get();
      if (!sub) continue;
      if (static_cast<int>(k) >= upgrades) {
        sub->SetActive(false);
        continue;
      }
      sub->SetActive(true);
      const UpgradeTechnology* upgrade = node.subtechnologies[k];
      if (auto* look = dynamic_cast<UIResearchIconTabView*>(sub->view.get()))
        look->SetParams(upgrade ? Text(upgrade->name) : std::string(), upgrade ? upgrade->iconIndex : 0,
                        upgrade ? upgrade->points : 0, upgrade && controller_->IsTechnologyReseached(upgrade));
      Offer(*sub, upgrade);
    }
  }
  SelectTechnology(nullptr);
}

// Walks all panels even after finding the clicked one, because the others must lose their
// highlight. A click on tab 2 of the second panel asks for tier 1, index 2; a panel not in the
// list leaves tier at -1 and selects nothing.
void ResearchScreen::OnTabInPanel(TechnologyPanel* panel, int index) {
  int tier = -1;
  for (size_t i = 0; i < technologyPanels.size(); ++i) {
    TechnologyPanel* p = technologyPanels[i].get();
    if (p == panel) tier = static_cast<int>(i);
    if (p) p->SelectTabButton(p == panel ? index : -1);
  }
  SelectTechnology(controller_ && tier >= 0 ? controller_->GetTechnology(selectedTab_, tier, index) : nullptr);
}

void ResearchScreen::SelectTechnology(const Technology* technology) {
  selectedTechnology_ = technology;
  if (technology) {
    infoPanel.Show(Text(technology->name), Text(technology->description()));
    // Affordability is tested only here, so the button keeps its state until a technology is
    // selected again or the selection is cleared.
    if (UIButton* b = researchButton.get()) b->SetDisable(!(controller_ && controller_->CheckTechnology(technology)));
  } else {
    if (UIButton* b = researchButton.get()) b->SetDisable(true);
    infoPanel.Hide();
  }
}
