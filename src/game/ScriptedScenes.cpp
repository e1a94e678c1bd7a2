/*
 * Turns a JSON script and the map record it names into a staged battle scene holding a screenshot
 * or video scenario. Register defers the work: a scene's files are read when the scene is built,
 * not when it is registered. A builder first sets up the battle stage, then reads the script into
 * the Text structs, checks it against the content and the name tables, and only then copies it
 * into the scenario. A script that fails a check ends in the scenario's setUpError, and the
 * scenario is still returned. Type names become enum values through their position in the tables,
 * so the tables must keep the order of the enums.
 */
#include "game/ScriptedScenes.h"

#include <array>

#include "ai/VideoEnemyController.h"
#include "content/content_paths.h"
#include "engine/core/json_strict.h"
#include "game/BattleScene.h"
#include "game/HeadlessBattle.h"
#include "game/ScreenshotScenario.h"
#include "game/VideoActor.h"
#include "game/VideoScenario.h"
#include "map/MapData.h"
#include "content/battle/FactionTemplates.h"
#include "player/DynamicCamera.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace scripted_scenes {
namespace {

using engine::json::AtLeast;
using engine::json::Optional;
using engine::json::Range;

// --- the scripts as they are written ---

struct ActionText {
  float cooldown = 0;
  std::string type;
  std::vector<int> parameters;
  Map::Point point;
  std::string element;
  // Names the JSON keys for the strict reader. A key marked Optional may be left out, and its
  // member then keeps the default above; cooldown and type must be present.
  template <class V> void Fields(V& v) {
    v("cooldown", cooldown, AtLeast(0));
    v("type", type);
    v("parameters", parameters, Optional());
    v("point", point, Optional());
    v("element", element, Optional());
  }
};

struct MechText {
  int platfrom = 0, weapon = 0;
  Map::Point location;
  // The quoted names are the keys the scripts must use, so "platfrom" has to be spelled the same
  // way here and in the JSON.
  template <class V> void Fields(V& v) {
    v("platfrom", platfrom, AtLeast(0));
    v("weapon", weapon, AtLeast(0));
    v("location", location);
  }
};

struct StructureText {
  std::string type;
  Map::Point location;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("location", location);
  }
};

struct ParticipantText {
  ScriptedScenario::Participant side;
  std::vector<int> controlPoints;
  std::vector<MechText> mechs;
  std::vector<StructureText> buildings;
  template <class V> void Fields(V& v) {
    // The side's own fields are read from the same JSON object as the lists below, not from a
    // nested one.
    side.Fields(v);
    v("controlPoints", controlPoints, Optional());
    v("mechs", mechs, Optional());
    v("buildings", buildings, Optional());
  }
};

struct ScriptText {
  /// "actions" for a screenshot, "commands" for the video.
  const char* listName = "actions";
  std::string map;
  int setting = 0;
  // Used when the script leaves visionRange out; the video builder hands it to the enemy's
  // controller.
  float visionRange = 12;
  ParticipantText player, enemy;
  std::vector<ActionText> actions;
  template <class V> void Fields(V& v) {
    v("map", map);
    v("setting", setting, AtLeast(0).Optional());
    v("visionRange", visionRange, AtLeast(0).Optional());
    v("player", player);
    v("enemy", enemy);
    // The key comes from listName, so a builder that wants "commands" must set it before the
    // script is read.
    v(listName, actions);
  }
};

// --- names of the scripts' types ---

constexpr std::array<const char*, 17> kActionNames = {
    "ConstructMech", "ConstractBuilding", "OrderMech",       "OrderBuilding",      "CameraPosition", "Snapshot",
    "BuildingsScreen", "ConstructorScreen", "MovePlayerMechs", "AssistPlayerMech", "CapturePoint",   "SpawnEnemyMech",
    "SpawnEnemyBuilding", "MoveEnemyMechs", "MechExplosion",  "LostPoint",          "EnemyExplosion"};
/// The parameters each action needs at least.
constexpr std::array<size_t, 17> kActionParameters = {2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 2, 0, 2};

// IndexOf's result is cast to VideoScenario::Command::Type, so this is the order of that enum:
// ClickButton must have the value 1. A new name goes where its enumerator stands, with its minimum
// at the same place in kCommandParameters.
constexpr std::array<const char*, 12> kCommandNames = {"Snapshot",   "ClickButton", "OrderMech",    "OrderBuilding",
                                                       "DragAndDrop", "SetCamera",   "SelectMechs", "MoveCamera",
                                                       "MoveMechs",   "EnemyAssault", "SelectMech", "AttackEnemy"};
// Lined up with kCommandNames by index. OrderMech is at index 2 and needs two numbers, so one with
// a single number is refused; ClickButton asks for none because it works from its element path.
constexpr std::array<size_t, 12> kCommandParameters = {0, 0, 2, 1, 1, 0, 1, 0, 0, 0, 1, 1};

// Side casts a position in this list to Building::Type, so the order is that enum's: "Turret"
// becomes 6.
constexpr std::array<const char*, 11> kBuildingNames = {"Refinery", "Factory",   "Depot",   "Armory",
                                                        "TracksLab", "CannonLab", "Turret",  "Airport",
                                                        "MechLab",  "RocketLab", "LaserLab"};

// The match is exact, including case. -1 means the name is unknown and must be refused before the
// result is cast to an enum.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Joins the names for an error message, with the comma put before every name but the first.
template <size_t N>
std::string OneOf(const std::array<const char*, N>& names) {
  std::string all;
  for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  return all;
}

/// The script read and checked against the content; "source: field why" in *error when it cannot be used.
bool ReadScript(std::string_view text, const std::string& source, const std::filesystem::path& folder, ScriptText& script,
                std::string& mapText, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = source + ": " + why;
    return false;
  };
  std::string why;
  std::optional<engine::json::Json> parsed = engine::json::ParseLimited(text, {}, &why);
  if (!parsed) return fail(why);
  // ReadStrict gets source and error itself and writes the whole message, so this path does not go
  // through fail, which would put the source in front.
  if (!engine::json::ReadStrict(*parsed, script, source, error)) return false;
  // The upper bounds depend on the loaded content, so they can't be written into Fields. They are
  // exclusive: with 4 settings, 3 passes and 4 is refused.
  const BattleConfigLimits limits = BattleConfigLimits::FromContent();
  if (script.setting >= limits.settings)
    return fail("setting must be below " + std::to_string(limits.settings));
  for (auto [side, name] : {std::pair{&script.player, "player"}, std::pair{&script.enemy, "enemy"}}) {
    if (side->side.faction >= limits.factions)
      return fail(std::string(name) + ".faction must be below " + std::to_string(limits.factions));
    // Checking the names here is what lets Side cast IndexOf's result without looking for -1.
    for (size_t i = 0; i < side->buildings.size(); ++i)
      if (IndexOf(kBuildingNames, side->buildings[i].type) < 0)
        return fail(std::string(name) + ".buildings[" + std::to_string(i) + "].type must be one of " +
                    OneOf(kBuildingNames));
  }
  // The map record is only read as text here, with the size capped at the map's own limit. Its
  // path is relative to the script's folder.
  if (!engine::json::ReadTextFile(folder / script.map, MapData::MAX_TEXT_BYTES, mapText, &why))
    return fail("map " + script.map + ": " + why);
  return true;
}

// Checks each action's type against the table for the kind of scene being built. It must pass
// before a builder casts the types, since an unknown name would be cast from -1.
template <size_t N>
bool CheckTypes(const ScriptText& script, const std::string& source, const std::array<const char*, N>& names,
                const std::array<size_t, N>& parameters, std::string* error) {
  for (size_t i = 0; i < script.actions.size(); ++i) {
    const ActionText& a = script.actions[i];
    // Gives the place as the script's writer sees it, such as "scenes/video.json: commands[3]",
    // counting from 0.
    const std::string at = source + ": " + script.listName + "[" + std::to_string(i) + "]";
    const int type = IndexOf(names, a.type);
    if (type < 0) {
      *error = at + ".type must be one of " + OneOf(names);
      return false;
    }
    // Only a minimum: extra numbers are let through and copied along with the others.
    if (a.parameters.size() < parameters[static_cast<size_t>(type)]) {
      *error = at + ".parameters must hold at least " + std::to_string(parameters[static_cast<size_t>(type)]) +
               " numbers for " + a.type;
      return false;
    }
  }
  return true;
}

void Side(const ParticipantText& text, VideoScenario::Participant& side) {
  // Assigns just the base part that both kinds of scenario share; the video's own lists follow one
  // by one.
  static_cast<ScriptedScenario::Participant&>(side) = text.side;
  side.controlPoints = text.controlPoints;
  for (const MechText& m : text.mechs) side.mechs.push_back({m.platfrom, m.weapon, m.location});
  for (const StructureText& b : text.buildings)
    side.buildings.push_back({static_cast<Building::Type>(IndexOf(kBuildingNames, b.type)), b.location});
}

/// The element a click goes to: each step of the path names an object below the previous one.
engine::GameObject* FindElement(engine::Transform& root, const std::string& path) {
  engine::Transform* at = &root;
  size_t from = 0;
  // For "Panel/Button" the first round takes "Panel" and moves from to 6, and the second takes
  // "Button" and stops as there is no further slash. A step that finds nothing sets at to null and
  // ends the walk.
  while (at && from <= path.size()) {
    const size_t slash = path.find('/', from);
    const std::string step = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    // Searches level by level, so the match nearest to the previous step wins and a step may skip
    // levels in between. The choice is final: if the next step isn't below this match, another
    // object of the same name is not tried.
    std::vector<engine::Transform*> open{at};
    engine::Transform* found = nullptr;
    while (!open.empty() && !found) {
      engine::Transform* t = open.front();
      open.erase(open.begin());
      for (engine::Transform* child : t->children()) {
        if (child->gameObject().name() == step) {
          found = child;
          break;
        }
        open.push_back(child);
      }
    }
    at = found;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return at ? &at->gameObject() : nullptr;
}

/// The battle scene's parts around a staged scenario of kind S, with the player's controller.
template <class S>
S* BuildStage(engine::World& world, BattleSceneParts& parts) {
  // The order matters: the ground supplies the map and the camera that the scenario and the
  // player's controller are attached to, and the scene is finished only after both are in place.
  parts = BuildBattleGround(world);
  auto* scenario = world.CreateObject("Scenario")->AddComponent<S>();
  scenario->map = parts.map;
  auto* player = world.CreateObject("PlayerController", &parts.camera->transform())->AddComponent<PlayerController>();
  WireBattlePlayer(world, parts, *player);
  scenario->playerController = player;
  scenario->factionPrefabs = content::FactionTemplates();
  // Kept in the scenario instead of stopping here, so the caller still gets a complete stage and
  // can skip reading the script.
  if (std::string why = BattleContentError(); !why.empty()) scenario->setUpError = why;
  FinishBattleScene(world, parts);
  return scenario;
}

}  // namespace

const std::vector<Entry>& Scenes() {
  static const std::vector<Entry> scenes = {
      {"ScreenshotBase", Kind::Screenshot, "screenshot_base.json"},
      {"ScreenshotFight", Kind::Screenshot, "screenshot_fight.json"},
      {"ScreenshotExpansion", Kind::Screenshot, "screenshot_expansion.json"},
      {"Video", Kind::Video, "video.json"},
  };
  return scenes;
}

// The pointer leads into the static list of Scenes, which is built once and not changed here, so
// it stays valid after the call.
const Entry* Find(std::string_view name) {
  for (const Entry& e : Scenes())
    if (e.name == name) return &e;
  return nullptr;
}

void Register(engine::World& world) {
  // The callback takes its own copy of the entry and reads the script each time the scene is
  // built, so an edited script is picked up on the next build.
  for (const Entry& e : Scenes())
    world.RegisterScene(e.name, [e](engine::World& w) {
      const std::filesystem::path folder = content::Directory() / "scenes";
      const std::string source = "scenes/" + e.script;
      std::string text, why;
      // An unreadable file still goes through the builder as empty text, so that the scene and its
      // scenario exist to carry the message.
      if (!engine::json::ReadTextFile(folder / e.script, 1u << 20, text, &why)) text.clear();
      if (e.kind == Kind::Screenshot) {
        ScreenshotScenario* s = BuildScreenshotScene(w, text, source, folder);
        // Replaces the builder's complaint about the empty text with the real reason the file
        // could not be read.
        if (!why.empty()) s->setUpError = source + ": " + why;
      } else {
        VideoScenario* s = BuildVideoScene(w, text, source, folder);
        if (!why.empty()) s->setUpError = source + ": " + why;
      }
    });
}

ScreenshotScenario* BuildScreenshotScene(engine::World& world, std::string_view text, const std::string& source,
                                         const std::filesystem::path& folder) {
  BattleSceneParts parts;
  auto* scenario = BuildStage<ScreenshotScenario>(world, parts);
  if (!scenario->setUpError.empty()) return scenario;
  ScriptText script;
  std::string error;
  // The map text goes straight into scenario->data. CheckTypes runs second because it needs the
  // actions that ReadScript fills in.
  if (!ReadScript(text, source, folder, script, scenario->data, &error) ||
      !CheckTypes(script, source, kActionNames, kActionParameters, &error)) {
    scenario->setUpError = error;
    return scenario;
  }
  // The map's name in messages, placed beside the script: "scenes/video.json" with the map
  // "a.json" gives "scenes/a.json".
  scenario->dataSource = (std::filesystem::path(source).parent_path() / script.map).generic_string();
  scenario->setting = script.setting;
  // A screenshot takes only the shared part of each side; control points, mechs and buildings are
  // copied for the video alone.
  scenario->player = script.player.side;
  scenario->enemy = script.enemy.side;
  for (const ActionText& a : script.actions)
    scenario->actions.push_back({a.cooldown, static_cast<ScreenshotScenario::Action::Type>(IndexOf(kActionNames, a.type)),
                                 a.parameters, a.point});
  return scenario;
}

VideoScenario* BuildVideoScene(engine::World& world, std::string_view text, const std::string& source,
                               const std::filesystem::path& folder) {
  BattleSceneParts parts;
  auto* scenario = BuildStage<VideoScenario>(world, parts);
  // The controller and the actor are made and wired before the error check, so a scenario with a
  // set-up error has them too.
  scenario->enemyController = world.CreateObject("VideoEnemyController")->AddComponent<VideoEnemyController>();
  scenario->actor = world.CreateObject("VideoActor")->AddComponent<VideoActor>();
  UIManager* interface = UIManager::current();
  scenario->actor->manager = interface;
  scenario->actor->dynamicCamera = parts.camera;
  scenario->actor->hud = parts.hud;
  if (!scenario->setUpError.empty()) return scenario;
  ScriptText script;
  // Must come before ReadScript: the name is both the key that is read and the one shown in
  // messages.
  script.listName = "commands";
  std::string error;
  if (!ReadScript(text, source, folder, script, scenario->data, &error) ||
      !CheckTypes(script, source, kCommandNames, kCommandParameters, &error)) {
    scenario->setUpError = error;
    return scenario;
  }
  scenario->dataSource = (std::filesystem::path(source).parent_path() / script.map).generic_string();
  scenario->setting = script.setting;
  scenario->enemyController->visionRange = script.visionRange;
  Side(script.player, scenario->player);
  Side(script.enemy, scenario->enemy);
  for (size_t i = 0; i < script.actions.size(); ++i) {
    const ActionText& a = script.actions[i];
    VideoScenario::Command c;
    c.cooldown = a.cooldown;
    c.type = static_cast<VideoScenario::Command::Type>(IndexOf(kCommandNames, a.type));
    c.parameters = a.parameters;
    c.point = a.point;
    // Click targets are looked up now rather than when the command runs, so a wrong path stops the
    // scene at its start. The interface's objects must therefore exist by this point; with no
    // interface at all, the click is refused in the same way.
    if (c.type == VideoScenario::Command::Type::ClickButton) {
      c.element = interface ? FindElement(interface->transform(), a.element) : nullptr;
      if (!c.element) {
        scenario->setUpError =
            source + ": commands[" + std::to_string(i) + "].element names no interface element: \"" + a.element + "\"";
        return scenario;
      }
    }
    scenario->commands.push_back(c);
  }
  return scenario;
}

// Looks for the shared base class, so it finds a screenshot's scenario as well as a video's.
ScriptedScenario* FindScenario() { return engine::World::current().FindObjectOfType<ScriptedScenario>(); }

}  // namespace scripted_scenes
