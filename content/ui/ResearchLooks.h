// The research screen's tabs and lines, in one call each: a technology tab
// (its model's picture on the left, the title and the points on the right), an
// upgrade tab (a pictogram chosen by the upgrade's icon index), and the line
// pieces joining a node to its upgrades. Both tabs have a normal, a selected,
// a locked (dim) and a researched (green) face.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "ui/UIResearchViews.h"
#include "ui/UIWidgets.h"

namespace content::ui {

/// The upgrade pictograms by icon index: 0 plating (a shield), 1 engine (chevrons),
/// 2 damage (a burst), 3 range (a sight); white on clear, made once.
inline constexpr int kUpgradeIcons = 4;
std::shared_ptr<engine::Texture> UpgradeIcon(int index);

/// A tab with the UIResearchTabView look; its icon is a render texture of iconSize pixels.
UITabButton* MakeResearchTab(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                             engine::Vector2 size, int iconSize);
/// A tab with the UIResearchIconTabView look, one icon state per upgrade pictogram.
UITabButton* MakeResearchIconTab(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                                 engine::Vector2 size);
/// A connector with one straight line piece per (from, to) pair, in order, in the connector's local plane.
DynamicLineConnector* MakeLineConnector(engine::Transform* parent, const std::string& name,
                                        engine::Vector3 localPosition,
                                        const std::vector<std::pair<engine::Vector2, engine::Vector2>>& pieces,
                                        float width, engine::Color color);

}  // namespace content::ui
