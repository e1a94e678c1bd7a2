// The staged scenes for promotional pictures and films: each is the battle
// scene with a scripted scenario in place of the ordinary one, set up from a
// script under content/scenes/ (a stored map record, the two sides and the
// timed list of actions or commands). The menu never loads them; they are
// registered by name and started directly (`game --scene NAME`).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

class ScreenshotScenario;
class ScriptedScenario;
class VideoScenario;

namespace scripted_scenes {

enum class Kind { Screenshot, Video };

struct Entry {
  std::string name;
  Kind kind;
  /// The script, relative to content/scenes/.
  std::string script;
};

/// The staged scenes by name: three screenshots and the video.
const std::vector<Entry>& Scenes();
const Entry* Find(std::string_view name);

/// Registers every staged scene with the world, after its ordinary scenes.
void Register(engine::World& world);

/// Builds the screenshot's battle scene from a script's text; a script or map record that
/// cannot be used leaves the scenario with the message, and it stops the scene at its start.
ScreenshotScenario* BuildScreenshotScene(engine::World& world, std::string_view script, const std::string& source,
                                         const std::filesystem::path& folder);
VideoScenario* BuildVideoScene(engine::World& world, std::string_view script, const std::string& source,
                               const std::filesystem::path& folder);

/// The staged scene's scenario once it is built; null in any other scene.
ScriptedScenario* FindScenario();

}  // namespace scripted_scenes
