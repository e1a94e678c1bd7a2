/*
 * Reads the command settings from JSON and builds from them the player's cursor, the alert mark
 * and the scene objects that use them. Load parses the file at first use and keeps the outcome,
 * good or bad, for the rest of the run. Builders take their numbers through Settings, which falls
 * back to the defaults, while Commands and CommandsError report whether the file was accepted. The
 * two templates are handed out by address and run their build functions when instantiated;
 * BuildCommands wires them into the controllers.
 */
#include "content/ui/CommandMarkers.h"

#include "content/content_paths.h"
#include "content/ui/UIAtlas.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "map/MiniMapController.h"
#include "player/DynamicCamera.h"
#include "player/AlertManager.h"
#include "player/PlayerController.h"
#include "player/PlayerCursor.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "player/RallyPoint.h"
#include "ui/UIWorldMarkers.h"

namespace content::ui {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::json::AtLeast;

// Ties JSON names to members for the strict reader. AtLeast(0) refuses negative values but lets
// zero through.
template <class V>
void CommandSettings::Cursor::Fields(V& v) {
  v("animationTime", animationTime, AtLeast(0));
  v("pointerOffset", pointerOffset, AtLeast(0));
  v("startSize", startSize, AtLeast(0));
  v("endSize", endSize, AtLeast(0));
}

template <class V>
void CommandSettings::Mark::Fields(V& v) {
  // Carries no range here, because Parse checks this value afterwards with AlertMark's own rule.
  v("time", time);
  v("startArea", startArea, AtLeast(0));
  v("endArea", endArea, AtLeast(0));
}

template <class V>
void CommandSettings::Fields(V& v) {
  v("selectionRange", selectionRange, AtLeast(0));
  v("unitOffset", unitOffset, AtLeast(0));
  v("markTime", markTime, AtLeast(0));
  v("cursor", cursor);
  v("alertRange", alertRange, AtLeast(0));
  v("alertTime", alertTime, AtLeast(0));
  v("alertMark", alertMark);
}

// All or nothing: out is written only after both the reader and the alert mark's check have
// accepted the text, so a refused file leaves the caller's settings as they were. error may be
// null.
bool CommandSettings::Parse(std::string_view text, CommandSettings& out, const std::string& source,
                            std::string* error) {
  // Caps on the input's size and nesting. The byte cap equals the one Load passes to ReadTextFile,
  // so raising the limit means changing both.
  engine::json::Limits caps;
  caps.maxBytes = 16 * 1024;
  caps.maxDepth = 4;
  CommandSettings read;
  if (!engine::json::ReadStrict(text, read, source, error, caps)) return false;
  // CheckSettings answers with an empty string when the time is acceptable. Otherwise its text is
  // appended to the source and "alertMark.", so that the message names the field.
  if (std::string why = AlertMark::CheckSettings(read.alertMark.time); !why.empty()) {
    if (error) *error = source + ": alertMark." + why;
    return false;
  }
  out = read;
  return true;
}

namespace {

// The outcome of the single read: settings are usable in either case, ok tells whether they came
// from the file, and error is filled when they did not.
struct Loaded {
  CommandSettings settings;
  bool ok = false;
  std::string error;
};

// A function-local static runs its initialiser once, also when several threads arrive together. A
// failure is therefore logged once and remembered, and a corrected file is not picked up until the
// next start.
const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded l;
    const auto file = Directory() / "game" / "commands.json";
    std::string text, why;
    if (!engine::json::ReadTextFile(file, 16 * 1024, text, &why)) {
      l.error = file.string() + ": " + why;
    } else {
      l.ok = CommandSettings::Parse(text, l.settings, "game/commands.json", &l.error);
    }
    if (!l.ok) {
      engine::Log::Error(l.error);
      // Settings hands this object out without looking at ok, so after a failure it must hold the
      // defaults.
      l.settings = CommandSettings{};
    }
    return l;
  }();
  return loaded;
}

// For builders, which need numbers even when the file was refused. Callers that must know about a
// refusal use Commands instead.
const CommandSettings& Settings() { return Load().settings; }

constexpr float kCornerSize = 0.45f;  // each bracket's corner sprite, world units
const engine::Color kDefaultColor{1, 1, 1, 1};
const engine::Color kTargetColor{1, 0.25f, 0.2f, 1};

// size is the corner sprite's own size, while area is the side of the square that the corners
// frame. Enlarging area therefore moves the corners apart without stretching them.
UICursor* AddBracket(GameObject& parent, const char* name, float side) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  AddOverFogAtlasRenderer(*o);
  auto* cursor = o->AddComponent<UICursor>();
  cursor->size = {kCornerSize, kCornerSize};
  cursor->area = {side, side};
  cursor->uvsRect = UIAtlas::Shared().Get("cursor_corner");
  return cursor;
}

void BuildCursor(GameObject& g) {
  const CommandSettings& s = Settings();
  auto* cursor = g.AddComponent<PlayerCursor>();
  cursor->animationTime = s.cursor.animationTime;
  cursor->pointerOffset = s.cursor.pointerOffset;
  // The curves' keys lie at 0 and 1, not at seconds; the duration is given apart, in
  // animationTime. With the default settings the bracket shrinks from 1.6 to 0.4 while the other
  // curve fades from 1 to 0.
  cursor->pointCursorAnimationCurve = engine::AnimationCurve::EaseInOut(0, s.cursor.startSize, 1, s.cursor.endSize);
  cursor->pointCursorFadeCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
  cursor->defaultColor = kDefaultColor;
  cursor->targetColor = kTargetColor;
  // Starts at the size the curve has at 0, so bracket and curve agree before the first pulse.
  cursor->pointCursor = AddBracket(g, "Bracket", s.cursor.startSize);
  GameObject* line = GameObject::Create("Line", &g.transform());
  line->SetActive(false);  // built at its first showing
  AddOverFogAtlasRenderer(*line);
  auto* band = line->AddComponent<UILine>();
  band->width = 0.5f;
  band->border = 1.2f;
  band->uvsRect = UIAtlas::Shared().Get("cursor_line");
  cursor->line = band;
}

// The frame's start and end sides are squares from the settings, 9 and 2 by default. The curve
// itself only goes from 0 to 1, unlike the cursor's, whose curve holds the sizes directly.
void BuildAlertMark(GameObject& g) {
  const CommandSettings& s = Settings();
  auto* mark = g.AddComponent<AlertMark>();
  mark->time = s.alertMark.time;
  mark->startArea = {s.alertMark.startArea, s.alertMark.startArea};
  mark->endArea = {s.alertMark.endArea, s.alertMark.endArea};
  mark->animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  UICursor* bracket = AddBracket(g, "Bracket", s.alertMark.startArea);
  // Corners twice as large as the cursor's, 0.9 world units, to suit the wider frame.
  bracket->size = {kCornerSize * 2, kCornerSize * 2};
  // Laid on the ground a little above it, so that it frames the place seen from above.
  bracket->SetLocalPosition({0, 0.3f, 0});
  bracket->SetLocalRotation(engine::Quaternion::Euler({90, 0, 0}));
  mark->cursor = bracket;
}

}  // namespace

// The pointer leads into the static result, so it stays valid after the call and must not be
// freed. error is written only on failure and is otherwise left alone.
const CommandSettings* Commands(std::string* error) {
  const Loaded& l = Load();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.settings : nullptr;
}

std::string CommandsError() { return Load().error; }

// Static because controllers keep the template's address: BuildCommands stores it as
// playerCursorPrefab, so the object has to outlive the scene.
const engine::Template& PlayerCursorTemplate() {
  static const engine::Template t{"PlayerCursor", BuildCursor};
  return t;
}

const engine::Template& AlertMarkTemplate() {
  static const engine::Template t{"AlertMark", BuildAlertMark};
  return t;
}

// Does nothing on an object without a RallyPoint, so that component must be added first.
void AddRallyPointSelection(GameObject& g) {
  auto* rally = g.GetComponent<RallyPoint>();
  if (!rally) return;
  // A touch drags the flag about instead of panning the camera.
  rally->movable = true;
  // The bracket hangs on a carrier 1.2 above the point. The rally point gets both the bracket and
  // the carrier's transform, and moving or turning the carrier takes the bracket along.
  GameObject* carrier = GameObject::Create("Selection", &g.transform());
  carrier->transform().SetLocalPosition({0, 1.2f, 0});
  UICursor* bracket = AddBracket(*carrier, "Bracket", 1.6f);
  rally->selection = bracket;
  rally->selectionTransfrom = &carrier->transform();
}

UICursor* AddMiniMapCursor(DynamicCamera& camera) {
  GameObject* o = GameObject::Create("MiniMapCursor", &camera.transform());
  o->SetLayer(MiniMapController::MINIMAP_LAYER);
  // Over the highest ground and the units' minimap markers, facing the minimap's camera above.
  o->transform().SetLocalPosition({0, 4.5f, 0});
  // Sets the world rotation, not the local one, so the frame starts flat however the camera rig is
  // turned when this runs.
  o->transform().SetRotation(engine::Quaternion::Euler({90, 0, 0}));
  AddOverFogAtlasRenderer(*o);
  auto* cursor = o->AddComponent<UICursor>();
  cursor->size = {2.5f, 2.5f};
  cursor->uvsRect = UIAtlas::Shared().Get("cursor_corner");
  cursor->SetVisible(false);  // until the controller shows the view's frame
  return cursor;
}

// The selection component is made before the units controller, which refers to it, and shares its
// object. The alert manager gets an object of its own. The controller must outlive this call only
// as the receiver of the two references.
void BuildCommands(engine::World& world, PlayerController& controller) {
  const CommandSettings& s = Settings();
  GameObject* o = world.CreateObject("PlayerUnitsController");
  auto* selection = o->AddComponent<PlayerMechsSelection>();
  selection->selectionRange = s.selectionRange;
  selection->unitOffset = s.unitOffset;
  auto* units = o->AddComponent<PlayerUnitsController>();
  units->mechsSelection = selection;
  units->playerCursorPrefab = &PlayerCursorTemplate();
  units->markTime = s.markTime;
  controller.unitsController = units;

  auto* alerts = world.CreateObject("AlertManager")->AddComponent<AlertManager>();
  alerts->alertMarkPrefab = &AlertMarkTemplate();
  alerts->alertRange = s.alertRange;
  alerts->alertTime = s.alertTime;
  controller.alertManager = alerts;
}

}  // namespace content::ui
