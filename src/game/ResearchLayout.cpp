#include "game/ResearchLayout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/technology/TechnologyTree.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/ResearchLooks.h"
#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "content/ui/Widgets.h"
#include "game/MenuLayout.h"
#include "game/ResearchScreen.h"
#include "presentation/ModelIcons.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

using menu_layout::kDim;
using menu_layout::kText;
using menu_layout::Label;
using menu_layout::Text;

const Color kLine{0.55f, 0.62f, 0.70f, 1};
const Color kNoPoints{1, 0.35f, 0.3f, 1};

// Interface units; the interface is 640 units high.
// The panel stays below the resources bar pinned to the screen's top right.
constexpr float kPanelTop = 200;
constexpr float kPanelBottom = -310;
constexpr float kTop = 95;            // top of the tree's rows
constexpr float kRowsHeight = 340;    // room of the rows
constexpr float kMainWidth = 230;     // a technology tab
constexpr float kSubWidth = 180;      // an upgrade tab
constexpr float kGap = 24;            // between a node and its upgrades
constexpr float kInfoWidth = 320;
constexpr float kMargin = 20;
constexpr float kLineWidth = 4;
constexpr int kIconPixels = 128;

/// A chain of the tree by category: 0 platforms, 1 weapons, 2 supports.
const std::vector<TechnologyTree::Node>& Chain(const TechnologyTree& tree, int category) {
  return category == 0 ? tree.platforms : category == 1 ? tree.weapons : tree.supports;
}

/// Where a tier's row lies: its middle, its room and its tabs' height, the main tab's middle
/// and the height its line climbs to from the row's middle.
struct RowPlace {
  float y, width, spacing, rowHeight, mainX, above;
};

/// A tier's row: the technology, then its upgrades to the right, a line up to the row
/// above (the first row's to the category tabs) and a line between neighbours.
ResearchScreen::TechnologyPanel* BuildTierRow(engine::Transform* t, int index, int subTabs, const RowPlace& at) {
  engine::GameObject* row = content::ui::CreateElementObject(t, "Tier" + std::to_string(index), {0, at.y, 0.5f});
  content::ui::AddLayer(*row, {at.width, at.spacing}, true);
  auto* panel = row->AddComponent<ResearchScreen::TechnologyPanel>();
  engine::Transform* r = &row->transform();

  std::vector<std::pair<Vector2, Vector2>> pieces{{{at.mainX, at.rowHeight / 2}, {at.mainX, at.above}}};
  float edge = at.mainX + kMainWidth / 2;
  std::vector<float> subX;
  for (int k = 0; k < subTabs; ++k) {
    const float x = edge + kGap + kSubWidth / 2;
    pieces.push_back({{edge, 0}, {x - kSubWidth / 2, 0}});
    subX.push_back(x);
    edge = x + kSubWidth / 2;
  }
  panel->connector = content::ui::MakeLineConnector(r, "Lines", {0, 0, 0.2f}, pieces, kLineWidth, kLine);

  panel->tabButton =
      content::ui::MakeResearchTab(r, "Technology", {at.mainX, 0, 0}, {kMainWidth, at.rowHeight}, kIconPixels);
  panel->tabButtons.push_back(panel->tabButton);
  for (int k = 0; k < subTabs; ++k) {
    UITabButton* sub = content::ui::MakeResearchIconTab(r, "Upgrade" + std::to_string(k),
                                                        {subX[static_cast<size_t>(k)], 0, 0}, {kSubWidth, at.rowHeight});
    panel->subTabButtons.emplace_back(sub);
    panel->tabButtons.emplace_back(sub);
  }
  return panel;
}

/// The details at infoX between infoTop and infoBottom: the technology's name and
/// description, or a hint while none is chosen.
void BuildInfoPanel(ResearchScreen& screen, engine::Transform* t, float infoX, float infoTop, float infoBottom) {
  content::ui::AddPanel(t, "info", {infoX, (infoTop + infoBottom) / 2, 0.8f}, {kInfoWidth, infoTop - infoBottom},
                        "panel", {0.75f, 0.8f, 0.9f, 1});
  UIContainer* info = content::ui::AddGroup(t, "Info", {infoX, 0, 0.5f});
  auto* view = content::ui::CreateElementObject(&info->transform(), "view", {})->AddComponent<UIIndicator>();
  UIContainer* details = content::ui::AddGroup(&view->transform(), "details");
  UIContainer* hint = content::ui::AddGroup(&view->transform(), "hint");
  view->states = {details, hint};
  const float textLeft = -kInfoWidth / 2 + 20;
  screen.infoPanel.view = view;
  screen.infoPanel.titleLabel = Label(&details->transform(), "title", {textLeft, infoTop - 24, 0}, "", 22, kText,
                                      engine::TextAnchor::UpperLeft, engine::TextAlignment::Left);
  screen.infoPanel.descriptionLabel = Label(&details->transform(), "description", {textLeft, infoTop - 64, 0}, "",
                                            16, kDim, engine::TextAnchor::UpperLeft, engine::TextAlignment::Left);
  screen.infoPanel.maxLineLength = 30;
  Label(&hint->transform(), "text", {0, (infoTop + infoBottom) / 2, 0}, WrapText(Text("ResearchHint"), 28), 17, kDim);
  view->SetState(ResearchScreen::InfoPanel::NONE);
}

}  // namespace

ResearchScreenSize ResearchScreenSizeFor(const std::vector<const TechnologyTree*>& trees) {
  ResearchScreenSize size;
  for (const TechnologyTree* tree : trees) {
    if (!tree) continue;
    for (int c = 0; c < 3; ++c) {
      const auto& nodes = Chain(*tree, c);
      size.tiers = std::max(size.tiers, static_cast<int>(nodes.size()));
      for (const TechnologyTree::Node& n : nodes)
        size.subTabs = std::max(size.subTabs, static_cast<int>(n.subtechnologies.size()));
    }
  }
  return size;
}

ResearchScreen* BuildResearchScreen(engine::Transform* root, UIStatesController* states,
                                    const std::vector<const TechnologyTree*>& trees, TechnologyRenderer* renderer) {
  const ResearchScreenSize count = ResearchScreenSizeFor(trees);
  const int tiers = std::max(1, count.tiers);

  // A layer over the whole screen that keeps every touch, so the space map under it stays still.
  auto* screen = MenuScreen<ResearchScreen>(root, "ResearchScreen", states, 3);
  screen->technologyRenderer = renderer;
  screen->defaultColor = kText;
  screen->unavailableColor = kNoPoints;
  engine::Transform* t = &screen->view->transform();

  // The tree on the left, the details on the right.
  const float treeWidth = kMainWidth + static_cast<float>(count.subTabs) * (kGap + kSubWidth);
  const float width = kMargin + treeWidth + 2 * kMargin + kInfoWidth + kMargin;
  const float height = kPanelTop - kPanelBottom;
  const float middle = (kPanelTop + kPanelBottom) / 2;
  const float left = -width / 2 + kMargin;
  content::ui::AddPanel(t, "panel", {0, middle, 1}, {width, height});
  screen->headerLabel = Label(t, "header", {0, kPanelTop - 28, 0.5f}, Text("Research"), 26);

  const Vector2 tab{150, 40};
  const float tabsY = kTop + 30;
  UITabPanel* categories =
      content::ui::MakeTabPanel(t, "Categories", {left + 1.5f * tab.x, tabsY, 0.5f}, tab,
                                {Text("Platforms"), Text("Weapons"), Text("Supports")});
  for (const auto& b : categories->tabButtons) screen->tabsButtons.push_back(b);

  // A row per tier, as many as the deepest chain has.
  const float spacing = std::min(85.0f, kRowsHeight / static_cast<float>(tiers));
  const float rowHeight = std::min(72.0f, spacing - 14);
  const float mainX = left + kMainWidth / 2;
  for (int i = 0; i < tiers; ++i) {
    const float y = kTop - spacing * (static_cast<float>(i) + 0.5f);
    const float above = i == 0 ? tabsY - tab.y / 2 - y : spacing - rowHeight / 2;
    screen->technologyPanels.emplace_back(BuildTierRow(t, i, count.subTabs, {y, width, spacing, rowHeight, mainX, above}));
  }

  // The details from the category tabs' top down to the last row's bottom.
  const float infoX = width / 2 - kMargin - kInfoWidth / 2;
  const float infoBottom = kTop - spacing * static_cast<float>(tiers) + (spacing - rowHeight) / 2;
  BuildInfoPanel(*screen, t, infoX, tabsY + tab.y / 2, infoBottom);

  const float buttonsY = kPanelBottom + 34;
  screen->researchButton =
      content::ui::MakeTextButton(t, "Research", {infoX, buttonsY, 0.5f}, {220, 44}, Text("DoResearch"));
  screen->closeButton = content::ui::MakeTextButton(t, "Close", {mainX, buttonsY, 0.5f}, {180, 44}, Text("Back"));

  FinishScreen(*screen);
  return screen;
}
