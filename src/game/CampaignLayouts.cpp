/*
 * Assembles the campaign's screens in code. Each builder makes a screen, hangs panels, labels and
 * buttons under its view, stores the ones that change later in the screen's fields, and calls
 * FinishScreen once those fields are filled. Positions are relative to the parent and measured
 * from centres, and a larger z lies further back, so panels sit behind their labels. Buttons go
 * into layers made by ButtonLayer, which take the touches for them. Texts that depend on the
 * campaign start empty or as placeholders.
 */
#include "game/CampaignLayouts.h"

#include "content/campaign/PlanetLooks.h"
#include "content/models/faction_colors.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/Widgets.h"
#include "game/CampaignScreens.h"
#include "game/MenuLayout.h"

namespace campaign_layouts {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using A = RelativeLayout::Rule::Alignment;

using menu_layout::kDim;
using menu_layout::kText;
using menu_layout::Label;
using menu_layout::Text;

// Sets titles and progress apart from the ordinary text colour.
const Color kGold{1, 0.86f, 0.35f, 1};

/// A group of buttons with its own touch source; a clear one lets the touches its buttons do not take pass on.
engine::Transform* ButtonLayer(engine::Transform* parent, const std::string& name, Vector3 at, Vector2 size,
                               bool clear = true) {
  // The size is the touch area, centred on the layer, so it has to cover the buttons placed
  // inside; the returned transform is their parent.
  engine::GameObject* o = content::ui::CreateElementObject(parent, name, at);
  content::ui::AddLayer(*o, size, clear);
  return &o->transform();
}

/// A corporation button: its name and its campaign's progress over a face that shows the selection.
UITabButton* CorporationButton(engine::Transform* parent, const std::string& name, Vector3 at, Vector2 size,
                               const std::string& title) {
  // The tab holds the size and the selection, the look holds what is drawn. All the drawn parts
  // hang under the "view" group, so they can be shown or hidden together.
  engine::GameObject* o = content::ui::CreateElementObject(parent, name, at);
  auto* tab = o->AddComponent<UITabButton>();
  tab->size = size;
  auto* look = o->AddComponent<UICorporationTabView>();
  engine::Transform* t = &o->transform();
  UIContainer* face = content::ui::AddGroup(t, "view");
  engine::Transform* f = &face->transform();
  engine::GameObject* back = content::ui::CreateElementObject(f, "background", {0, 0, 0.2f});
  auto* indicator = back->AddComponent<UIIndicator>();
  // The order matters: state 0 is the normal face and state 1 the selected one.
  indicator->states = {content::ui::AddPanel(&back->transform(), "normal", {}, size, "tab_normal"),
                       content::ui::AddPanel(&back->transform(), "selected", {}, size, "tab_selected")};
  // Title and progress are anchored to opposite edges, 18 units in: on a tab 240 wide they start
  // at x = -102 and end at x = 102, growing towards each other.
  Label(f, "title", {-size.x / 2 + 18, 0, 0}, title, 22, kText, engine::TextAnchor::MiddleLeft,
        engine::TextAlignment::Left);
  look->textView = Label(f, "progress", {size.x / 2 - 18, 0, 0}, "0%", 20, kGold, engine::TextAnchor::MiddleRight,
                         engine::TextAlignment::Right);
  look->view = face;
  look->background = indicator;
  tab->view = look;
  tab->SetShow(true);
  return tab;
}

}  // namespace

// Lays out the list of corporations on the left, the chosen one's description on the right and the
// buttons along the bottom. The list grows with the number of factions, while the panel around it
// has a fixed height of 580.
CorporationScreen* BuildCorporationScreen(engine::Transform* root, UIStatesController* states,
                                          const std::vector<const engine::Template*>& factions) {
  auto* screen = MenuScreen<CorporationScreen>(root, "CorporationScreen", states, 3);
  engine::Transform* t = &screen->view->transform();
  content::ui::AddPanel(t, "panel", {0, 0, 1}, {860, 580});
  Label(t, "header", {0, 250, 0.5f}, Text("DominationGame"), 28);

  const Vector2 tabSize{240, 72};
  const float count = static_cast<float>(factions.size());
  // Each tab takes its height plus a gap of 14, that is 86 units, so three factions need a layer
  // 258 high.
  engine::Transform* column = ButtonLayer(t, "Corporations", {-285, 20, 0.5f}, {tabSize.x + 20, (tabSize.y + 14) * count});
  for (size_t i = 0; i < factions.size(); ++i) {
    // A null template still gets a button, with an empty name, so that a button's index stays
    // equal to its faction's.
    const std::string name = factions[i] ? factions[i]->name : std::string();
    // Centres the column on the layer, first faction on top: three tabs stand at 86, 0 and -86,
    // and a single one at 0.
    const float y = (count - 1) * (tabSize.y + 14) / 2 - static_cast<float>(i) * (tabSize.y + 14);
    screen->corporationsButtons.emplace_back(
        CorporationButton(column, "Corporation" + std::to_string(i), {0, y, 0}, tabSize, Text(name.c_str())));
  }

  // The description panel with the two signature technologies.
  CorporationScreen::CorporationView& view = screen->corporationView;
  // Spans x from -120 to 400, clear of the list's layer, which ends at -155; the text below starts
  // 20 units inside its left edge.
  content::ui::AddPanel(t, "description", {140, 20, 0.8f}, {520, 400});
  view.titleLabel = Label(t, "title", {140, 190, 0.5f}, "", 26, kGold);
  view.textLabel = Label(t, "text", {-100, 150, 0.5f}, "", 17, kText, engine::TextAnchor::UpperLeft,
                         engine::TextAlignment::Left);
  for (int i = 0; i < 2; ++i) {
    CorporationScreen::CorporationView::TechView tech;
    // The two technologies stand 120 units to either side of the description's centre, at x = 20
    // and x = 260.
    const float x = 140 + (i == 0 ? -120.0f : 120.0f);
    content::ui::AddPanel(t, "techFrame" + std::to_string(i), {x, -55, 0.7f}, {172, 172}, "frame");
    // The icon has no picture yet. It is 12 units smaller than its frame, which leaves a border of
    // 6 on each side.
    tech.iconView = content::ui::AddIcon(t, "techIcon" + std::to_string(i), {x, -55, 0.6f}, {160, 160}, nullptr);
    tech.titleLabel = Label(t, "techTitle" + std::to_string(i), {x, -160, 0.5f}, "", 17, kDim);
    // Stored only after its icon and label are set, because the vector receives a copy of tech.
    view.techViews.push_back(tech);
  }

  // The layer reaches from -420 to 420 and the three buttons fill -395 to 390 of it; a wider
  // button needs the neighbours moved as well.
  engine::Transform* bottom = ButtonLayer(t, "Buttons", {0, -240, 0.5f}, {840, 70});
  screen->closeButton = content::ui::MakeTextButton(bottom, "Close", {-285, 0, 0}, {220, 56}, Text("Back"));
  screen->newGameButton = content::ui::MakeToggleButton(bottom, "NewGame", {20, 0, 0}, {300, 56}, Text("NewGame"));
  screen->selectButton = content::ui::MakeTextButton(bottom, "Select", {290, 0, 0}, {200, 56}, Text("Select"));
  FinishScreen(*screen);
  return screen;
}

// Puts the planet's details and the actions in a strip on the left and leaves the rest of the
// screen to the space map, whose gestures are taken by a recogniser at the back.
DominationScreen* BuildDominationScreen(engine::Transform* root, UIStatesController* states,
                                        engine::Camera* spaceCamera) {
  auto* screen = MenuScreen<DominationScreen>(root, "DominationScreen", states, 3);
  engine::Transform* t = &screen->view->transform();
  // The space map's gestures, behind everything else of the screen.
  engine::GameObject* gestures = content::ui::CreateElementObject(t, "SpaceMap", {0, 0, 5});
  auto* recogniser = gestures->AddComponent<InteractiveElementsController>();
  // Without a space camera the recogniser keeps whatever camera it has by default.
  if (spaceCamera) recogniser->SetGameCamera(spaceCamera);
  screen->elementsController = recogniser;

  // The planet panel on the left; a targeted planet sits to its right.
  // A layer of its own: touches on the panel never reach the map behind it.
  engine::Transform* l = ButtonLayer(t, "Left", {0, 0, 0.5f}, {360, 720}, false);
  content::ui::Pin(l->gameObject(), A::Left, 200);
  // The group is raised by 70, so its background covers y from -95 to 235 of the strip and ends
  // above the Start button, whose top is at -121. The buttons are children of the strip, not of
  // this group, so hiding the group leaves them in place.
  UIContainer* info = content::ui::AddGroup(l, "InfoPanel", {0, 70, 0});
  screen->infoPanel = info;
  engine::Transform* p = &info->transform();
  content::ui::AddPanel(p, "background", {0, 0, 0.5f}, {340, 330});
  DominationScreen::PlanetPanel& panel = screen->planetPanel;
  panel.title = Label(p, "title", {0, 130, 0}, "", 26, kGold);
  // Runs parallel to the fields below: entry i names the row, gives its caption and fills field i.
  // A new row needs an entry in both arrays and a higher loop limit.
  const char* titles[] = {"PlanetType", "Size", "Difficulty", "ResearchPoints", "Resources"};
  // Pointers to the panel's own references, so the assignment in the loop writes straight into the
  // screen. The rows go down in steps of 46, from y = 70 to y = -114.
  engine::Ref<UIParamField>* fields[] = {&panel.type, &panel.size, &panel.difficulty, &panel.research, &panel.resources};
  for (int i = 0; i < 5; ++i)
    *fields[i] = content::ui::MakeParamField(p, titles[i], {0, 70 - 46.0f * static_cast<float>(i), 0}, 300,
                                             Text(titles[i]), DominationScreen::NONE, 17);
  screen->startButton = content::ui::MakeTextButton(l, "Start", {0, -150, 0}, {300, 58}, Text("Attack"));
  screen->researchButton = content::ui::MakeTextButton(l, "Research", {0, -215, 0}, {300, 52}, Text("Research"));
  screen->closeButton = content::ui::MakeTextButton(l, "Close", {0, -280, 0}, {300, 52}, Text("Back"));
  screen->centerOffset = {160, 0};
  FinishScreen(*screen);
  return screen;
}

// Unlike the screens, the bar takes no states controller and makes its own object and view instead
// of going through MenuScreen.
DominationResourcesBar* BuildDominationResourcesBar(engine::Transform* root) {
  engine::GameObject* o = content::ui::CreateElementObject(root, "DominationResourcesBar", {0, 0, 2.5f});
  auto* bar = o->AddComponent<DominationResourcesBar>();
  bar->view = content::ui::AddGroup(&o->transform(), "view");
  // The contents hang on a corner group inside the view, so pinning moves them together while the
  // view itself stays put.
  engine::GameObject* corner = &content::ui::AddGroup(&bar->view->transform(), "Corner")->gameObject();
  // One rule for each axis: the first places the group horizontally, the second vertically.
  content::ui::Pin(*corner, A::Right, 170);
  content::ui::Pin(*corner, A::Top, 60);
  engine::Transform* c = &corner->transform();
  content::ui::AddPanel(c, "background", {0, 0, 0.5f}, {320, 100});
  bar->resourcesLabel = content::ui::MakeParamField(c, "Minerals", {0, 22, 0}, 290, Text("Minerals"), "0", 17);
  bar->reserchLabel = content::ui::MakeParamField(c, "Research", {0, -22, 0}, 290, Text("ResearchPoints"), "0", 17);
  FinishScreen(*bar);
  return bar;
}

// Shows a victory message with the emblem of one faction and a single button to leave.
CongratulationScreen* BuildCongratulationScreen(engine::Transform* root, UIStatesController* states) {
  auto* screen = MenuScreen<CongratulationScreen>(root, "CongratulationScreen", states, 3);
  engine::Transform* t = &screen->view->transform();
  content::ui::AddPanel(t, "panel", {0, 0, 1}, {640, 440});
  Label(t, "header", {0, 175, 0.5f}, Text("Victory"), 30, kGold);
  engine::GameObject* emblem = content::ui::CreateElementObject(t, "Emblem", {0, 70, 0.5f});
  auto* indicator = emblem->AddComponent<UIIndicator>();
  const content::FactionColors& colors = content::FactionColors::Default();
  // Builds one emblem per colour scheme, all at the same spot, as states of the indicator; a
  // state's index is therefore the scheme's index.
  for (size_t i = 0; i < colors.schemes.size(); ++i) {
    UIContainer* e = content::ui::AddGroup(&emblem->transform(), "Emblem" + std::to_string(i));
    // Frame, colour and picture are stacked by falling z, from 0.2 to 0.05, so the picture ends up
    // in front.
    content::ui::AddPanel(&e->transform(), "frame", {0, 0, 0.2f}, {120, 120}, "frame");
    content::ui::AddView(&e->transform(), "colour", {0, 0, 0.1f}, {96, 96}, "white", colors.schemes[i].main);
    const auto& emblems = content::PlanetLooks::Default().emblems;
    // There may be fewer emblems than schemes; such a state shows its frame and colour alone but
    // still takes its place, which keeps the later indices right.
    if (i < emblems.size()) content::ui::AddIcon(&e->transform(), "emblem", {0, 0, 0.05f}, {80, 80}, emblems[i]);
    indicator->states.emplace_back(e);
  }
  screen->iconIndicator = indicator;
  screen->textLabel = Label(t, "text", {0, -50, 0.5f}, "", 20);
  engine::Transform* buttons = ButtonLayer(t, "Buttons", {0, -170, 0.5f}, {260, 70});
  // The button is 220 by 56 inside a layer of 260 by 70, so its whole face lies within the touch
  // area.
  screen->doneButton = content::ui::MakeTextButton(buttons, "Done", {0, 0, 0}, {220, 56}, Text("Done"));
  FinishScreen(*screen);
  return screen;
}

}  // namespace campaign_layouts
