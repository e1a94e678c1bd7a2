// Widgets with their looks, in one call each: draggable (order) buttons, tab
// panels, toggles, the minimap view, messages, lists, parameter fields and the
// notification panel with its hint. Builders that are given impossible
// settings refuse, log a message naming the widget and return null.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "ui/UIPanels.h"
#include "ui/UIWidgets.h"

namespace content::ui {

/// A draggable button with the default look of the order face.
UIDraggableButton* MakeDraggableButton(engine::Transform* parent, const std::string& name,
                                       engine::Vector3 localPosition, engine::Vector2 size,
                                       const std::string& title);
/// A tab panel with one text tab per title, side by side; the first is selected.
UITabPanel* MakeTabPanel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                         engine::Vector2 tabSize, const std::vector<std::string>& titles);
/// A toggle with the text toggle look.
UIToggleButton* MakeToggleButton(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                                 engine::Vector2 size, const std::string& title);
/// The minimap's surface: size and textureSize must be above 0.
UIMiniMapView* MakeMiniMapView(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                               engine::Vector2 size, int textureSize);
/// The background configuration of a container that follows its text (padding on both axes).
UIDynamicContainer::Background FitText(engine::Vector2 padding);
/// A message whose background follows its text; a limited axis must have min <= max.
UIMessageView* MakeMessageView(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                               const UIDynamicContainer::Background& background, float emSize = 16);
/// A list with a header line above it, its background following both.
UIListView* MakeListView(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                         const std::string& header, float emSize = 14);
/// A title on the left and a value on the right of a field of that width.
UIParamField* MakeParamField(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                             float width, const std::string& title, const std::string& value, float emSize = 14);
/// The notification panel with count views and the hint, each fitting its text.
UINotificationPanel* MakeNotificationPanel(engine::Transform* parent, const std::string& name,
                                           engine::Vector3 localPosition, int count, float seconds);

}  // namespace content::ui
