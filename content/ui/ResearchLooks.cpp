/*
 * Builds the research screen's tabs and connecting lines, and paints the upgrade pictograms. Each
 * pictogram is a function giving the signed distance to its outline, negative inside; Paint
 * samples it at every pixel centre and turns the distance into alpha. Both tab makers take their
 * faces and labels from StartTab, then add a picture: an icon that starts without a texture, or an
 * indicator with one state per pictogram. Tab parts are placed from the tab's centre, with y up.
 */
#include "content/ui/ResearchLooks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/ui/UIFactory.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kIconPixels = 64;
// Faces at the tab's depth; pictures and texts just in front.
constexpr float kContentZ = -0.01f;
// The researched face: green, like a selected button; the locked one dim.
constexpr const char* kResearchedImage = "button_selected";
constexpr const char* kLockedImage = "tab_disabled";
const Color kTitle{0.92f, 0.95f, 1, 1};

// --- pictograms: signed distances in pixels, y down, on a 64 x 64 square ---

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  // Where the point projects onto a-b, held to 0..1 so that past an end the nearest point is that
  // end. The ends must differ, or this divides zero by zero.
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

/// Negative inside the closed polygon, by the even-odd rule.
float Polygon(float px, float py, const std::vector<Vector2>& points) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is covered without repeating the
  // first point.
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[j], b = points[i];
    d = std::min(d, Segment(px, py, a.x, a.y, b.x, b.y));
    // Counts the edges crossed by a ray going right from the point. The first test drops
    // horizontal edges, so a.y - b.y is never zero in the division.
    if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -d : d;
}

float Shield(float px, float py) {
  const float outer = Polygon(px, py, {{12, 8}, {52, 8}, {52, 30}, {32, 58}, {12, 30}});
  const float inner = Polygon(px, py, {{19, 15}, {45, 15}, {45, 29}, {32, 48}, {19, 29}});
  // An outline, with a bar down its middle.
  const float bar = Segment(px, py, 32, 15, 32, 44) - 3.0f;
  // max with a negated distance cuts a shape out, min joins two. At (32, 20) outer is -12 and
  // inner -5, so the cut gives 5, which is clear, but the bar's -3 wins and the pixel is painted.
  return std::min(std::max(outer, -inner), bar);
}

float Chevrons(float px, float py) {
  const float first = std::min(Segment(px, py, 12, 14, 28, 32), Segment(px, py, 28, 32, 12, 50));
  const float second = std::min(Segment(px, py, 32, 14, 48, 32), Segment(px, py, 48, 32, 32, 50));
  return std::min(first, second) - 4.0f;
}

float Burst(float px, float py) {
  std::vector<Vector2> star;
  for (int k = 0; k < 16; ++k) {
    const float a = static_cast<float>(k) * 3.14159265f / 8.0f;
    // Sixteen corners 22.5 degrees apart alternate between two radii, giving eight spikes; k = 0
    // lands at (32, 5), straight up since y runs down.
    const float r = k % 2 == 0 ? 27.0f : 11.0f;
    star.push_back({32 + r * std::sin(a), 32 - r * std::cos(a)});
  }
  return Polygon(px, py, star);
}

float Sight(float px, float py) {
  const float ring = std::abs(std::sqrt((px - 32) * (px - 32) + (py - 32) * (py - 32)) - 18.0f) - 2.5f;
  const float cross = std::min({Segment(px, py, 32, 5, 32, 22), Segment(px, py, 32, 42, 32, 59),
                                Segment(px, py, 5, 32, 22, 32), Segment(px, py, 42, 32, 59, 32)}) -
                      2.5f;
  const float dot = std::sqrt((px - 32) * (px - 32) + (py - 32) * (py - 32)) - 3.5f;
  return std::min({ring, cross, dot});
}

std::shared_ptr<engine::Texture> Paint(float (*shape)(float, float), const char* name) {
  auto texture = std::make_shared<engine::Texture>(kIconPixels, kIconPixels);
  texture->name = name;
  for (int y = 0; y < kIconPixels; ++y)
    for (int x = 0; x < kIconPixels; ++x) {
      const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Alpha falls across one pixel at the outline: 1 at d = -0.5, 0.5 at 0, 0 at 0.5. Shapes
      // count rows from the top and textures from the bottom, so y = 0 goes to row 63.
      texture->SetPixel(x, kIconPixels - 1 - y, Color{1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
    }
  texture->Apply();
  return texture;
}

// --- tabs ---

UIView* Face(engine::Transform* parent, const char* name, Vector2 size, const std::string& image) {
  engine::GameObject* o = CreateElementObject(parent, name, {});
  // On a small face the border shrinks to a third of the shorter side, so opposite borders cannot
  // meet: 200 x 30 gets 10.
  const float b = std::min(16.0f, std::min(size.x, size.y) / 3);
  AddNine(*o, size, {b, b}, image);
  return o->AddComponent<UIView>();
}

/// The disabled face: locked (0) or researched (1).
UIIndicator* DisabledFaces(engine::Transform* parent, Vector2 size) {
  auto* indicator = CreateElementObject(parent, "disabled", {})->AddComponent<UIIndicator>();
  engine::Transform* t = &indicator->transform();
  indicator->states = {Face(t, "locked", size, kLockedImage), Face(t, "researched", size, kResearchedImage)};
  return indicator;
}

/// The tab, its faces, and a title and points on the right of an icon of side `side` on the left.
template <class Look>
Look* StartTab(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size, float side,
               float titleSize, UITabButton*& tab) {
  tab = CreateElementObject(parent, name, pos)->AddComponent<UITabButton>();
  tab->size = size;
  auto* look = tab->gameObject().AddComponent<Look>();
  engine::Transform* t = &tab->transform();
  look->normalView = Face(t, "normal", size, "tab_normal");
  look->selectedView = Face(t, "selected", size, "tab_selected");
  look->disabledView = DisabledFaces(t, size);
  const float left = -size.x / 2 + side + 16;
  look->titleLabel = AddLabel(t, "title", {left, size.y / 2 - 8, kContentZ}, "", titleSize,
                              engine::TextAnchor::UpperLeft, engine::TextAlignment::Left, kTitle);
  look->countLabel = AddLabel(t, "points", {size.x / 2 - 10, -size.y / 2 + 14, kContentZ}, "0", 18,
                              engine::TextAnchor::MiddleRight, engine::TextAlignment::Right);
  tab->view = look;
  return look;
}

}  // namespace

// The textures are painted on the first call and shared by later ones, so a change to one shows
// wherever it is used. An index out of range gives null.
std::shared_ptr<engine::Texture> UpgradeIcon(int index) {
  static const std::array<std::shared_ptr<engine::Texture>, kUpgradeIcons> icons = {
      Paint(Shield, "upgrade_plating"), Paint(Chevrons, "upgrade_engine"), Paint(Burst, "upgrade_damage"),
      Paint(Sight, "upgrade_range")};
  if (index < 0 || index >= kUpgradeIcons) return nullptr;
  return icons[static_cast<size_t>(index)];
}

UITabButton* MakeResearchTab(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size,
                             int iconSize) {
  // Leaves 6 above and below. A 200 x 60 tab gets a 48 icon centred at x = -70, ending at -46, and
  // its title starts at -36.
  const float side = size.y - 12;
  UITabButton* tab = nullptr;
  auto* look = StartTab<UIResearchTabView>(parent, name, pos, size, side, 18, tab);
  look->iconSize = iconSize;
  look->titleLineLength = 16;
  look->iconView = AddIcon(&tab->transform(), "icon", {-size.x / 2 + 6 + side / 2, 0, kContentZ}, {side, side}, nullptr);
  // The picture is drawn into the texture whenever the screen fills the tab.
  look->icon();
  tab->SetShow(true);
  return tab;
}

UITabButton* MakeResearchIconTab(engine::Transform* parent, const std::string& name, Vector3 pos, Vector2 size) {
  // Keeps at least 10 free above and below and stops at 44: a height of 50 gives 30, a height of
  // 80 gives 44.
  const float side = std::min(44.0f, size.y - 20);
  UITabButton* tab = nullptr;
  auto* look = StartTab<UIResearchIconTabView>(parent, name, pos, size, side, 13, tab);
  look->titleLineLength = 13;
  auto* icons = CreateElementObject(&tab->transform(), "icon", {-size.x / 2 + 8 + side / 2, 0, kContentZ})
                    ->AddComponent<UIIndicator>();
  for (int k = 0; k < kUpgradeIcons; ++k)
    icons->states.emplace_back(AddIcon(&icons->transform(), "icon" + std::to_string(k), {}, {side, side}, UpgradeIcon(k)));
  look->iconView = icons;
  tab->SetShow(true);
  return tab;
}

DynamicLineConnector* MakeLineConnector(engine::Transform* parent, const std::string& name, Vector3 pos,
                                        const std::vector<std::pair<Vector2, Vector2>>& pieces, float width,
                                        Color color) {
  auto* connector = CreateElementObject(parent, name, pos)->AddComponent<DynamicLineConnector>();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto& [from, to] = pieces[i];
    const Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // A piece is an unrotated rectangle, so each pair should run straight across or straight up:
    // (0, 0) to (0, 40) at width 4 becomes 4 x 40 around (0, 20), while a slanted pair would fill
    // its whole bounding box.
    const Vector2 size{std::max(std::abs(to.x - from.x), width), std::max(std::abs(to.y - from.y), width)};
    connector->connects.push_back(
        {AddView(&connector->transform(), "piece" + std::to_string(i), {mid.x, mid.y, 0}, size, "white", color), false});
  }
  connector->SetShow(true);
  return connector;
}

}  // namespace content::ui
