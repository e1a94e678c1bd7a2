// What the menu scene's screen builders share: a screen whose view is a layer
// over the whole screen that keeps every touch, the screens' fades, the menu's
// text colours, its labels and its texts by tag.
#pragma once

#include <string>

#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "game/services/Localizator.h"
#include "ui/UIController.h"
#include "ui/UILayer.h"

namespace menu_layout {

/// Plain text, and the menu's dimmer text of secondary lines (versions, captions, descriptions).
inline constexpr engine::Color kText = content::ui::kText;
inline constexpr engine::Color kDim{0.62f, 0.7f, 0.8f, 1};

/// The text under that tag in this run's language.
inline std::string Text(const char* tag) { return Localizator::GetTextByTag(tag); }

/// A label in the interface font, centred unless an anchor and an alignment are given.
inline UIText* Label(engine::Transform* parent, const std::string& name, engine::Vector3 at, const std::string& text,
                     float em, engine::Color color = kText,
                     engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter,
                     engine::TextAlignment alignment = engine::TextAlignment::Center) {
  return content::ui::AddLabel(parent, name, at, text, em, anchor, alignment, color);
}

}  // namespace menu_layout

template <class T>
T* MenuScreen(engine::Transform* root, const std::string& name, UIStatesController* states, float z) {
  return content::ui::MakeLayerScreen<T>(root, name, states, z, false);
}

/// Fades in and out, filled from the finished tree; hidden until shown.
inline void FinishScreen(UIController& screen) {
  content::ui::AddFades(screen, 0.25f);
  content::ui::CollectFades(screen);
  screen.SetShow(false);
}
