#include "content/battle/TutorialContent.h"

#include <algorithm>

#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "engine/core/json_strict.h"

namespace content {

using engine::json::AtLeast;
using engine::json::Items;
using engine::json::Optional;
using engine::json::Range;

template <class V>
void TutorialSettings::Enemy::Fields(V& v) {
  v("defenceRange", defenceRange, AtLeast(0));
  v("activeRange", activeRange, AtLeast(0));
}

template <class V>
void TutorialSettings::Pointer::Fields(V& v) {
  v("cornerSize", cornerSize, AtLeast(0));
  v("cursorPulse", cursorPulse, Items(2, 2));
  v("cursorAnimationArea", cursorAnimationArea, AtLeast(0));
  v("markerAnimationArea", markerAnimationArea, AtLeast(0));
  v("markerIntro", markerIntro, Items(2, 2).AtLeast(0));
  v("fade", fade, Items(2, 2).Range(0, 1));
  v("animationSpeed", animationSpeed, AtLeast(0));
  v("animationTime", animationTime, AtLeast(0));
  v("color", color, Items(4, 4).Range(0, 1));
}

template <class V>
void TutorialSettings::Stage::Fields(V& v) {
  v("kind", kind);
  v("technology", technology, Optional());
  v("orderDescription", orderDescription, Optional());
  v("buildDescription", buildDescription, Optional());
  v("mechsCount", mechsCount, Range(1, 100).Optional());
  v("singleDescription", singleDescription, Optional());
  v("pluralDescription", pluralDescription, Optional());
  v("description", description, Optional());
  v("color", color, Items(4, 4).Range(0, 1).Optional());
}

template <class V>
void TutorialSettings::Fields(V& v) {
  v("map", map);
  v("enemy", enemy);
  v("pointer", pointer);
  v("stages", stages);
}

bool TutorialSettings::Parse(std::string_view text, TutorialSettings& out, const std::string& source,
                             const std::vector<std::string>& buildings, std::string* error) {
  engine::json::Limits caps;
  caps.maxBytes = 64 * 1024;
  caps.maxDepth = 6;
  TutorialSettings read;
  if (!engine::json::ReadStrict(text, read, source, error, caps)) return false;
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  if (std::string why = read.map.Validate(); !why.empty()) return fail("map." + why);
  for (size_t i = 0; i < read.stages.size(); ++i) {
    const Stage& s = read.stages[i];
    const std::string at = "stages[" + std::to_string(i) + "].";
    auto need = [&](const char* name, const std::string& value) {
      if (!value.empty()) return true;
      return fail(at + name + " is missing");
    };
    if (s.kind == "building") {
      if (!need("technology", s.technology) || !need("orderDescription", s.orderDescription) ||
          !need("buildDescription", s.buildDescription))
        return false;
      if (std::find(buildings.begin(), buildings.end(), s.technology) == buildings.end())
        return fail(at + "technology \"" + s.technology + "\" is not a building");
    } else if (s.kind == "mech") {
      if (!need("singleDescription", s.singleDescription) || !need("pluralDescription", s.pluralDescription))
        return false;
    } else if (s.kind == "selection" || s.kind == "capture" || s.kind == "destroy") {
      if (!need("description", s.description)) return false;
    } else {
      return fail(at + "kind must be " + KINDS);
    }
  }
  out = std::move(read);
  return true;
}

namespace {
struct Loaded {
  TutorialSettings settings;
  bool ok = false;
  std::string error;
};
}  // namespace

const TutorialSettings* Tutorial(std::string* error) {
  static const Loaded loaded = [] {
    Loaded l;
    const auto file = GameFolder() / "tutorial.json";
    std::string text, why;
    std::vector<std::string> buildings;
    if (const TechnologySet* set = Technologies())
      for (const auto& t : set->technologies())
        if (dynamic_cast<const BuildingTechnology*>(t.get())) buildings.push_back(t->name);
    if (!engine::json::ReadTextFile(file, 64 * 1024, text, &why))
      l.error = file.string() + ": " + why;
    else
      l.ok = TutorialSettings::Parse(text, l.settings, "game/tutorial.json", buildings, &l.error);
    return l;
  }();
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.settings : nullptr;
}

}  // namespace content
