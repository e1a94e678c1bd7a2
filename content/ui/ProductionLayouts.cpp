/*
 * Lays out the contents of the four production dialogs: the building tree, a single building, the
 * constructor and the upgrades. A layout function takes a screen whose view already exists,
 * creates elements under that view and stores those the screen will update in its fields. Texts
 * such as "-", "0/0" and "$0" are placeholders. Coordinates start from the dialog's centre, so
 * rows are measured from plus or minus half the dialog's height. Several lists are appended to, so
 * a layout should run once for a screen.
 */
#include "content/ui/ProductionLayouts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/Building.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/UIFactory.h"
#include "content/ui/Widgets.h"
#include "player/ProductionScreens.h"
#include "ui/UIButtonViews.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using Type = Building::Type;

const Color kLine{0.45f, 0.62f, 0.8f, 0.9f};
// Tints the disabled face a second time, so that "unavailable" looks different from "disabled"
// although both use one image.
const Color kLocked{0.35f, 0.38f, 0.44f, 1};
const Color kNoMoney{1, 0.32f, 0.28f, 1};
const Color kBarBack{0.05f, 0.07f, 0.1f, 0.9f};
const Color kBarFill{0.45f, 0.85f, 1, 1};

constexpr float kLineWidth = 4;
// Contents sit in front of the dialog's panel (z 1), the tree's lines behind the buttons.
constexpr float kContentZ = 0.5f;
constexpr float kLineZ = 0.7f;

// Dereferences screen.view without a check: the view has to be set before a layout function is
// called.
engine::Transform* ViewOf(UIScreen& screen) { return &screen.view->transform(); }

// Unlike the face helper of the plain buttons, this one takes a tint and a depth, which the
// building button's "unavailable" face needs.
UIView* Face(engine::Transform* parent, const std::string& name, Vector2 size, const std::string& image,
             Color color = Color::white(), float z = 0) {
  UIView* v = AddPanel(parent, name, {0, 0, z}, size, image, color);
  return v;
}

/// Nothing, a message or a list, centred at pos.
InfoView* MakeInfoView(engine::Transform* parent, Vector3 pos) {
  // The info view and its content are separate objects, so the indicator can switch what is shown
  // without touching the object that carries InfoView.
  engine::GameObject* o = CreateElementObject(parent, "InfoView", pos);
  auto* info = o->AddComponent<InfoView>();
  engine::GameObject* c = CreateElementObject(&o->transform(), "content", {});
  auto* indicator = c->AddComponent<UIIndicator>();
  UIContainer* none = AddGroup(&c->transform(), "none");
  info->messageView = MakeMessageView(&c->transform(), "message", {}, FitText({28, 16}), 18);
  if (UIMessageView* m = info->messageView.get())
    if (UIText* t = m->textView.get()) t->SetColor(kNoMoney);
  info->listView = MakeListView(&c->transform(), "list", {}, "Required:", 16);
  // The order is nothing, message, list. InfoView's stages select from this list, so the two must
  // be kept in step.
  indicator->states = {none, info->messageView.get(), info->listView.get()};
  info->content = indicator;
  // Starts in the hidden stage, so that neither the empty message nor the bare "Required:" list
  // appears before there is something to say.
  indicator->SetState(InfoView::HIDE_STAGE);
  return info;
}

/// A building button: faces by state, icon, name and price.
UIButton* MakeBuildingButton(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size) {
  // Built by hand because its normal look is itself an indicator with three faces, nested under
  // the button's look; the pressed face stays outside that group.
  engine::GameObject* o = CreateElementObject(parent, name, pos);
  auto* button = o->AddComponent<UIButton>();
  button->size = size;
  auto* look = o->AddComponent<UIBuildingButtonView>();
  engine::Transform* t = &o->transform();
  engine::GameObject* n = CreateElementObject(t, "normal", {});
  auto* normal = n->AddComponent<UIIndicator>();
  normal->states = {Face(&n->transform(), "default", size, "button_normal"),
                    Face(&n->transform(), "disabled", size, "button_disabled"),
                    Face(&n->transform(), "unavailable", size, "button_disabled", kLocked)};
  look->normalView = normal;
  look->pressedView = Face(t, "pressed", size, "button_pressed");
  // Keeps 42 units of the height for the two text lines. At 150 x 96 the icon is 54 high and,
  // raised by 12, spans -15 to 39; the name is centred at -22 and the price at -38, above the
  // lower edge at -48.
  const float side = size.y - 42;
  look->iconSize = 128;
  // Created without a texture; the view exists from the start so that the look can be given a
  // picture later.
  look->iconView = AddIcon(t, "icon", {0, 12, -0.02f}, {side, side}, nullptr);
  look->headerLabel = AddLabel(t, "header", {0, -size.y / 2 + 26, -0.02f}, "-", 15, engine::TextAnchor::MiddleCenter,
                               engine::TextAlignment::Center, kText);
  look->priceLabel = AddLabel(t, "price", {0, -size.y / 2 + 10, -0.02f}, "", 14, engine::TextAnchor::MiddleCenter,
                              engine::TextAlignment::Center, kText);
  button->view = look;
  button->SetShow(true);
  return button;
}

// Draws a horizontal or vertical line as a stretched white rectangle centred between its ends, at
// least kLineWidth thick. From (0, 142) to (0, 131) it is 4 wide and 11 high, centred at (0,
// 136.5). Slanted ends would give a filled box, so callers pass points that share an x or a y.
UIView* Segment(engine::Transform* parent, const std::string& name, Vector2 from, Vector2 to) {
  const Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
  const Vector2 size{std::max(std::abs(to.x - from.x), kLineWidth), std::max(std::abs(to.y - from.y), kLineWidth)};
  return AddView(parent, name, {mid.x, mid.y, 0}, size, "white", kLine);
}

// One building's place in the tree: at is the centre of its button in the view's coordinates.
struct Node {
  Type type;
  Vector2 at;
};

}  // namespace

// Works in two passes. Buttons and their positions come first, indexed by building type; the
// connecting lines then look up both, so the passes cannot be swapped.
void LayOutBuildingsScreen(BuildingsScreen& screen) {
  engine::Transform* v = ViewOf(screen);
  const Vector2 size{150, 96};
  const float dx = 165, dy = 118, top = 190;
  // Columns count from the middle and may be negative, rows count downwards from 0. Column -2, row
  // 3 would be (-330, 190 - 354) = (-330, -164).
  auto at = [&](float column, int row) { return Vector2{column * dx, top - dy * static_cast<float>(row)}; };
  // The tree: depth downwards, a building's requirements above it.
  const std::vector<Node> nodes = {
      {Type::Depot, at(-2, 0)},     {Type::Refinery, at(0, 0)},   {Type::Factory, at(0, 1)},
      {Type::Turret, at(2, 1)},     {Type::Armory, at(-2, 2)},    {Type::TracksLab, at(-1, 2)},
      {Type::CannonLab, at(0, 2)},  {Type::Airport, at(1, 2)},    {Type::RocketLab, at(2, 2)},
      {Type::MechLab, at(-1, 3)},   {Type::LaserLab, at(0, 3)},
  };
  // Sized for the whole enumeration, not for the nodes, so that a type's value can be used as the
  // index. A type without a node keeps a null button.
  screen.buttons.assign(Building::TYPES_COUNT, nullptr);
  std::vector<Vector2> where(Building::TYPES_COUNT);
  for (const Node& n : nodes) {
    const auto i = static_cast<size_t>(n.type);
    where[i] = n.at;
    // The index in the object's name is the type's value, not the node's position in the list
    // above.
    screen.buttons[i] = MakeBuildingButton(v, "Building" + std::to_string(i), {n.at.x, n.at.y, kContentZ}, size);
  }
  // A stem down from the parent to the bus between the rows, the bus across to
  // each child and a drop onto it.
  const std::vector<std::pair<Type, std::vector<Type>>> tree = {
      {Type::Refinery, {Type::Factory, Type::Turret}},
      {Type::Factory, {Type::Armory, Type::TracksLab, Type::CannonLab, Type::Airport, Type::RocketLab}},
      {Type::TracksLab, {Type::MechLab}},
      {Type::CannonLab, {Type::LaserLab}},
  };
  // Parents and children named here must also be among the nodes, since their positions and
  // buttons are taken from there. Children are expected one row below the parent.
  for (const auto& [parent, children] : tree) {
    const Vector2 p = where[static_cast<size_t>(parent)];
    // Half a row pitch below the parent's centre, which is the middle of the gap between rows. For
    // the refinery at y 190 the bus is at 131: the button ends at 142 and the next row begins at
    // 120, so stem and drop are 11 long each.
    const float bus = p.y - dy / 2;
    engine::GameObject* o =
        CreateElementObject(v, "Lines" + std::to_string(static_cast<int>(parent)), {0, 0, kLineZ});
    auto* lines = o->AddComponent<LineConnector>();
    engine::Transform* t = &o->transform();
    // The stem is shared by the children and belongs to the connector's root, apart from the lines
    // to single children.
    lines->rootConnector = Segment(t, "stem", {p.x, p.y - size.y / 2}, {p.x, bus});
    for (Type child : children) {
      const Vector2 c = where[static_cast<size_t>(child)];
      // Each child gets a group with its own stretch of bus and its own drop, so that one
      // connection can be changed as a whole without affecting its siblings.
      UIContainer* line = AddGroup(t, "to" + std::to_string(static_cast<int>(child)));
      // Lengthened by half a line width at both ends to fill the corners where it meets stem and
      // drop. For a child straight below its parent it shrinks to a 4 x 4 square that joins the
      // two.
      Segment(&line->transform(), "bus", {std::min(p.x, c.x) - kLineWidth / 2, bus},
              {std::max(p.x, c.x) + kLineWidth / 2, bus});
      Segment(&line->transform(), "drop", {c.x, bus}, {c.x, c.y + size.y / 2});
      lines->connections.push_back({screen.buttons[static_cast<size_t>(child)].get(), line, false});
    }
    screen.connectors.emplace_back(lines);
  }
  screen.defaultColor = kText;
  screen.noMoneyColor = kNoMoney;
  // The queue's message in the tree's free corner.
  screen.infoView = MakeInfoView(v, {2 * dx, top, kContentZ - 0.1f});
  // Placed 40 units above the dialog's lower edge, so it follows a change of the dialog's height.
  screen.closeButton = MakeTextButton(v, "Close", {0, -kBuildingsDialog.y / 2 + 40, kContentZ}, {160, 44}, "Close");
}

void LayOutBuildingScreen(BuildingScreen& screen) {
  engine::Transform* v = ViewOf(screen);
  // Also used negated, for the lower edge: -top + 40 is the close button's row and -top + 100 the
  // row of actions above it.
  const float top = kBuildingDialog.y / 2;
  // Separate from the size on screen, which is the 170 x 170 given to AddIcon.
  screen.iconSize = 256;
  screen.iconView = AddIcon(v, "icon", {-120, 20, kContentZ}, {170, 170}, nullptr);
  screen.headerLabel = AddLabel(v, "header", {90, 80, kContentZ}, "-", 24, engine::TextAnchor::MiddleCenter,
                                engine::TextAlignment::Center, kText);
  // A fixed caption, so its pointer is not kept; the status label below it is the one that
  // changes.
  AddLabel(v, "healthTitle", {90, 36, kContentZ}, "Health", 16, engine::TextAnchor::MiddleCenter,
           engine::TextAlignment::Center, kDim);
  screen.statusLabel = AddLabel(v, "status", {90, 8, kContentZ}, "0/0", 22, engine::TextAnchor::MiddleCenter,
                                engine::TextAlignment::Center, kText);
  screen.repairButton = MakeTextButton(v, "Repair", {-110, -top + 100, kContentZ}, {190, 48}, "Repair");
  screen.destroyButton = MakeTextButton(v, "Destroy", {110, -top + 100, kContentZ}, {190, 48}, "Destroy");
  screen.closeButton = MakeTextButton(v, "Close", {0, -top + 40, kContentZ}, {160, 44}, "Close");
}

// Tabs run across the top in two rows, the picture stands on the left and the figures with the
// construct button on the right.
void LayOutConstructorScreen(ConstructorScreen& screen) {
  engine::Transform* v = ViewOf(screen);
  const float top = kConstructorDialog.y / 2;
  const Vector2 tab{160, 44};
  // Titles until the faction's technologies name them.
  UITabPanel* platforms = MakeTabPanel(v, "Platforms", {0, top - 80, kContentZ}, tab, {"-", "-", "-", "-"});
  UITabPanel* weapons = MakeTabPanel(v, "Weapons", {0, top - 132, kContentZ}, tab, {"-", "-", "-", "-"});
  // Keeps the panel's order, so a tab's index is the same in the screen's list as in the panel.
  for (const auto& t : platforms->tabButtons) screen.platformsTabs.push_back(t);
  for (const auto& t : weapons->tabButtons) screen.weaponsTabs.push_back(t);
  screen.iconSize = 320;
  // The frame is 10 units larger than the icon, showing 5 on each side, and lies 0.05 further back
  // so that the icon covers its middle.
  AddPanel(v, "iconBack", {-190, -20, kContentZ + 0.05f}, {250, 250}, "frame", kDim);
  screen.iconView = AddIcon(v, "icon", {-190, -20, kContentZ}, {240, 240}, nullptr);
  const float x = 170, width = 320;
  // The four fields are 40 apart. Centred at x 170 and 320 wide, they span 10 to 330 and stay
  // clear of the icon's frame, which ends at -65.
  screen.damageParam = MakeParamField(v, "Damage", {x, 60, kContentZ}, width, "Damage", "0", 18);
  screen.targetParam = MakeParamField(v, "Target", {x, 20, kContentZ}, width, "Target", "-", 18);
  screen.armorParam = MakeParamField(v, "Armor", {x, -20, kContentZ}, width, "Armor", "0", 18);
  screen.speedParam = MakeParamField(v, "Speed", {x, -60, kContentZ}, width, "Speed", "0", 18);
  screen.constructButton = MakeTextButton(v, "Construct", {x, -120, kContentZ}, {220, 52}, "$0");
  // A depth 0.1 less than that of the other contents puts the message in front of them where they
  // overlap.
  screen.infoView = MakeInfoView(v, {x, -top + 110, kContentZ - 0.1f});
  screen.closeButton = MakeTextButton(v, "Close", {0, -top + 40, kContentZ}, {160, 44}, "Close");
}

// Makes one line for each title, holding a header, a row of level bars and a button. Adding a
// title also means raising the loop's count.
void LayOutUpgradesScreen(UpgradesScreen& screen) {
  engine::Transform* v = ViewOf(screen);
  const float top = kUpgradesDialog.y / 2;
  const char* titles[] = {"Damage", "Armor"};
  for (int line = 0; line < 2; ++line) {
    // The first line is 120 below the upper edge and the second 110 further down.
    const float y = top - 120 - 110.0f * static_cast<float>(line);
    engine::GameObject* o = CreateElementObject(v, std::string(titles[line]) + "Line", {0, y, kContentZ});
    auto* view = o->AddComponent<UIUpgradeView>();
    engine::Transform* t = &o->transform();
    view->headerLabel = AddLabel(t, "header", {-310, 0, 0}, titles[line], 20, engine::TextAnchor::MiddleLeft,
                                 engine::TextAlignment::Left, kText);
    // Bars are centred at -130, -70, -10 and so on; slots 52 wide at a step of 60 leave gaps of 8.
    // Five bars end at x 136, whereas a sixth would reach 196 and touch the line's button, which
    // begins at 195.
    const float barWidth = 52, step = 60, left = -130;
    for (int i = 0; i < kUpgradeBars; ++i) {
      const float bx = left + step * static_cast<float>(i);
      // The bar is 48 x 12 inside a 52 x 16 slot, which leaves a rim of 2 units all round.
      UILinearProgressBar* bar = AddLinearBar(t, "level" + std::to_string(i), {bx, 0, 0}, {barWidth - 4, 12}, 0,
                                              MutablePlaneEditor::UVAnchor::Left, kBarFill);
      // The slot behind the bar goes with it when a line has fewer levels.
      AddView(&bar->transform(), "back", {0, 0, 0.02f}, {barWidth, 16}, "white", kBarBack);
      view->levels.emplace_back(bar);
    }
    // Buttons take touches from the screen's layer, so the line's button stands on it beside the line.
    view->button = MakeTextButton(v, std::string(titles[line]) + "Button", {270, y, kContentZ}, {150, 48}, "$0");
    // Appended in the order of titles, so index 0 is damage and index 1 is armor for the screen.
    screen.upgradesViews.emplace_back(view);
  }
  screen.infoView = MakeInfoView(v, {0, -top + 100, kContentZ - 0.1f});
  screen.closeButton = MakeTextButton(v, "Close", {0, -top + 40, kContentZ}, {160, 44}, "Close");
}

}  // namespace content::ui
