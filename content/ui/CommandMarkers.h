// The player's command markers and alerts as the battle scene gets them: the
// settings of content/game/commands.json, the cursor's and the alert mark's
// templates (brackets and the drag line on the interface atlas), the rally
// point's selection bracket, and the scene objects that turn gestures into
// commands and watch for enemies.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/world.h"

class DynamicCamera;
class PlayerController;
class UICursor;

namespace content::ui {

struct CommandSettings {
  float selectionRange = 3.5f;
  float unitOffset = 1.6f;
  float markTime = 2;
  struct Cursor {
    float animationTime = 0.5f;
    float pointerOffset = 0.6f;
    /// The bracket's side at the start and at the end of a pulse (a target's bound comes on top).
    float startSize = 1.6f;
    float endSize = 0.4f;
    template <class V> void Fields(V& v);
  } cursor;
  float alertRange = 12;
  float alertTime = 8;
  struct Mark {
    float time = 1.5f;
    float startArea = 9;
    float endArea = 2;
    template <class V> void Fields(V& v);
  } alertMark;
  template <class V> void Fields(V& v);

  /// Strict: a missing or unknown field, a negative distance or a mark of no time is refused, naming the source.
  static bool Parse(std::string_view text, CommandSettings& out, const std::string& source, std::string* error);
};

/// The shipped settings, read once; null (and why) when they are refused.
const CommandSettings* Commands(std::string* error = nullptr);
/// Empty when the shipped settings were read; else why.
std::string CommandsError();

/// The cursor and the alert mark made from the shipped settings (defaults when they were refused).
const engine::Template& PlayerCursorTemplate();
const engine::Template& AlertMarkTemplate();
/// Gives a rally point its selection bracket.
void AddRallyPointSelection(engine::GameObject& rallyPoint);
/// The frame of the camera's view on the minimap: brackets on the minimap's layer, riding the
/// camera rig flat over the ground, so that only the minimap's camera draws them.
UICursor* AddMiniMapCursor(DynamicCamera& camera);
/// The scene objects of the player's commands and alerts, handed to the controller.
void BuildCommands(engine::World& world, PlayerController& controller);

}  // namespace content::ui
