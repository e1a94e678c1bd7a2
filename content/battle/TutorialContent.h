// The tutorial as authored in content/game/tutorial.json: its fixed map
// configuration, the guards' ranges, the pointer's looks and the stages in the
// order they are played, each with the tags of its texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "map/MapConfig.h"

namespace content {

struct TutorialSettings {
  static constexpr const char* KINDS = "\"building\", \"mech\", \"selection\", \"capture\" or \"destroy\"";

  struct Enemy {
    float defenceRange = 6;
    float activeRange = 8;
    template <class V> void Fields(V& v);
  };
  struct Pointer {
    /// Each bracket's corner sprite, world units.
    float cornerSize = 0.45f;
    /// The pulse's ease from time 0 to 1: {from, to}.
    std::vector<float> cursorPulse{0.6f, 1};
    float cursorAnimationArea = 0.25f;
    float markerAnimationArea = 4;
    /// The marker's side during the intro: {from, to}.
    std::vector<float> markerIntro{10, 2.4f};
    /// The opacity during the intro: {from, to}.
    std::vector<float> fade{0, 1};
    float animationSpeed = 1;
    float animationTime = 0.25f;
    /// r, g, b, a.
    std::vector<float> color{1, 1, 1, 1};
    template <class V> void Fields(V& v);
  };
  struct Stage {
    std::string kind;
    /// building: the building technology's name and the two tags.
    std::string technology, orderDescription, buildDescription;
    /// mech
    int mechsCount = 1;
    std::string singleDescription, pluralDescription;
    /// selection, capture, destroy
    std::string description;
    /// destroy: the pointer's colour, r, g, b, a.
    std::vector<float> color{1, 0, 0, 1};
    template <class V> void Fields(V& v);
  };

  MapConfig map;
  Enemy enemy;
  Pointer pointer;
  std::vector<Stage> stages;
  template <class V> void Fields(V& v);

  /// Strict, then checked: the map must pass its validation, each stage must have its kind's fields,
  /// a building stage must name a building technology of `buildings`. False and why, naming the source and the field.
  static bool Parse(std::string_view text, TutorialSettings& out, const std::string& source,
                    const std::vector<std::string>& buildings, std::string* error);
};

/// The shipped tutorial, read once; null (and why) when it is refused.
const TutorialSettings* Tutorial(std::string* error = nullptr);

}  // namespace content
