// A staged battle moment for pictures and the frame benchmark (never shipped):
// a stage file names the map (size, setting, seed), the corporations, the
// buildings and mechs each holds by cell with their health, the orders the
// mechs follow, the seconds to run, whether the fog is drawn and where the camera looks. The battle is
// set up headless, run at the fixed frame time, and can then be drawn from the
// battle camera's view over the drawn battlefield.
//
// A building may drop in its construction crate ("crate": seconds into the run,
// 0 at set-up) and may be under repair ("repair": true); "previews" show the
// placement preview of a faction's building at a cell, green where the building
// may stand and red where it may not.
//
// A cell is [x, y] on the map, or {"base": [dx, dy]} counted from the owner's
// main control point ({"base": [dx, dy], "of": F} from faction F's). Buildings take the free building spot nearest their cell
// in the owner's home zone; a mech group stands in rows around its cell.
// "pirates": true brings the pirates in as faction 4; their mechs stand by
// cells counted from a corporation's base. "marks" put the player's command
// markers up at a time into the run: a tap's bracket on a cell ("point"), the
// target bracket on faction F's unit nearest a cell ("target"), the drag line
// from the player's mech nearest "from" to a cell ("line"), an alert mark in
// faction F's colour on a cell ("alert").
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "player/PlayerController.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "content/models/building_looks.h"
#include "content/models/faction_colors.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "game/BattleScene.h"
#include "game/Battlefield.h"
#include "map/FogOfWarView.h"
#include "game/Scenes.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "player/AlertManager.h"
#include "player/DynamicCamera.h"
#include "player/PlayerCursor.h"
#include "player/PlayerUnitsController.h"
#include "ui/UIWorldMarkers.h"
#include "presentation/BuildingPreview.h"

namespace staged {

struct Cell {
  /// Counted from a main control point (else: a map cell): the owner's, or that of faction `of`.
  bool fromBase = false;
  int of = -1;
  int x = 0, y = 0;
};

/// The pirates' faction id in a stage.
constexpr int PIRATES = 4;

struct Stage {
  int size = 0, setting = 0;
  uint32_t seed = 1;
  int resources = 1500;
  /// Corporation ids (faction templates) that fight; every unit's faction is one of them.
  std::vector<int> factions;
  struct Building {
    int faction = 0;
    std::string type;
    Cell cell;
    float health = 1;
    /// Seconds into the run at which it drops in its crate; below 0, it stands from the start.
    float crate = -1;
    bool repair = false;
  };
  /// The placement preview of a building of faction's at a cell.
  struct Preview {
    int faction = 0;
    std::string type;
    Cell cell;
  };
  struct Mechs {
    int faction = 0;
    std::string platform, weapon;
    Cell cell;
    int count = 1;
    float health = 1;
  };
  /// A faction's mechs attack the nearest unit of another faction, or walk to a cell.
  struct Order {
    int faction = 0;
    int attack = -1;
    bool move = false;
    Cell cell;
  };
  std::vector<Building> buildings;
  std::vector<Preview> previews;
  std::vector<Mechs> mechs;
  std::vector<Order> orders;
  struct Mark {
    std::string kind;
    int faction = 0;
    Cell cell, from;
    float at = 0;
  };
  std::vector<Mark> marks;
  float seconds = 0;
  /// Off: the fog of war is not drawn (a lineup to look at, drawn before anyone has looked around).
  bool fog = true;
  /// The corporation the player leads (-1: none, every side sees for all); the
  /// others then hide in its fog of war.
  int player = -1;
  /// The corporation whose mechs stand selected (-1: none).
  int selected = -1;
  /// The pirates join (faction 4): their units stand by cells counted from a corporation's base ("of").
  bool pirates = false;
  /// The camera looks at this cell (from the base of lookFaction when set) ...
  Cell lookAt;
  int lookFaction = -1;
  /// ... from nearer (0) or farther (1).
  float zoom = 0.5f;
};

namespace detail {
using engine::json::Json;

inline bool Fail(std::string* error, const std::string& file, const std::string& why) {
  if (error) *error = file + ": " + why;
  return false;
}
inline bool Int(const Json& j, const char* name, const std::string& at, int& out, bool required, std::string& fault) {
  auto it = j.find(name);
  if (it == j.end()) {
    if (required) fault = at + name + " is missing";
    return !required;
  }
  if (!it->is_number_integer()) {
    fault = at + name + " must be an integer";
    return false;
  }
  out = it->get<int>();
  return true;
}
inline bool Float(const Json& j, const char* name, const std::string& at, float& out, std::string& fault) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (!it->is_number()) {
    fault = at + name + " must be a number";
    return false;
  }
  out = it->get<float>();
  return true;
}
inline bool Bool(const Json& j, const char* name, const std::string& at, bool& out, std::string& fault) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (!it->is_boolean()) {
    fault = at + name + " must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}
inline bool Text(const Json& j, const char* name, const std::string& at, std::string& out, std::string& fault) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_string()) {
    fault = at + name + " must be a name";
    return false;
  }
  out = it->get<std::string>();
  return true;
}
inline bool ReadCell(const Json& j, const char* name, const std::string& at, Cell& out, std::string& fault) {
  auto it = j.find(name);
  if (it == j.end()) {
    fault = at + name + " is missing";
    return false;
  }
  const Json* pair = &*it;
  out.fromBase = false;
  if (it->is_object()) {
    auto base = it->find("base");
    if (base == it->end()) {
      fault = at + name + " must be [x, y] or {\"base\": [dx, dy]}";
      return false;
    }
    pair = &*base;
    out.fromBase = true;
    if (auto of = it->find("of"); of != it->end()) {
      if (!of->is_number_integer()) {
        fault = at + name + ".of must be a corporation id";
        return false;
      }
      out.of = of->get<int>();
    }
  }
  if (!pair->is_array() || pair->size() != 2 || !(*pair)[0].is_number_integer() || !(*pair)[1].is_number_integer()) {
    fault = at + name + " must be [x, y] or {\"base\": [dx, dy]}";
    return false;
  }
  out.x = (*pair)[0].get<int>();
  out.y = (*pair)[1].get<int>();
  return true;
}
}  // namespace detail

/// Reads a stage; false with "file: field why" in *error.
inline bool ParseStage(const std::string& text, const std::string& file, Stage& stage, std::string* error) {
  using detail::Json;
  auto j = engine::json::Parse(text);
  if (!j || !j->is_object()) return detail::Fail(error, file, "the text is not a JSON object");
  std::string fault;
  Stage s;
  int seed = 1;
  if (!detail::Int(*j, "size", "", s.size, true, fault) || !detail::Int(*j, "setting", "", s.setting, false, fault) ||
      !detail::Int(*j, "seed", "", seed, false, fault) || !detail::Int(*j, "resources", "", s.resources, false, fault) ||
      !detail::Float(*j, "seconds", "", s.seconds, fault) || !detail::Bool(*j, "fog", "", s.fog, fault) ||
      !detail::Bool(*j, "pirates", "", s.pirates, fault))
    return detail::Fail(error, file, fault);
  if (!detail::Int(*j, "player", "", s.player, false, fault) || !detail::Int(*j, "selected", "", s.selected, false, fault))
    return detail::Fail(error, file, fault);
  s.seed = static_cast<uint32_t>(seed);
  if (s.size < 0 || s.size > 2) return detail::Fail(error, file, "size must be from 0 to 2");
  if (s.setting < 0 || s.setting > 2) return detail::Fail(error, file, "setting must be from 0 to 2");
  if (!(s.seconds >= 0 && s.seconds <= 600)) return detail::Fail(error, file, "seconds must be from 0 to 600");
  auto factions = j->find("factions");
  if (factions == j->end() || !factions->is_array() || factions->empty())
    return detail::Fail(error, file, "factions must be a non-empty array of corporation ids");
  for (size_t i = 0; i < factions->size(); ++i) {
    const Json& f = (*factions)[i];
    if (!f.is_number_integer() || f.get<int>() < 0 || f.get<int>() > 3)
      return detail::Fail(error, file, "factions[" + std::to_string(i) + "] must be a corporation id from 0 to 3");
    s.factions.push_back(f.get<int>());
  }
  auto owner = [&](int id, const std::string& at) {
    if (std::find(s.factions.begin(), s.factions.end(), id) != s.factions.end()) return true;
    if (s.pirates && id == PIRATES) return true;
    fault = at + "faction " + std::to_string(id) + " is not one of factions";
    return false;
  };
  auto list = [&](const char* name) -> const Json* {
    auto it = j->find(name);
    if (it == j->end()) return nullptr;
    if (!it->is_array()) fault = std::string(name) + " must be an array";
    return &*it;
  };
  if (const Json* b = list("buildings")) {
    for (size_t i = 0; i < b->size(); ++i) {
      const std::string at = "buildings[" + std::to_string(i) + "].";
      Stage::Building u;
      const Json& e = (*b)[i];
      if (!e.is_object() || !detail::Int(e, "faction", at, u.faction, true, fault) || !owner(u.faction, at) ||
          !detail::Text(e, "type", at, u.type, fault) || !detail::ReadCell(e, "cell", at, u.cell, fault) ||
          !detail::Float(e, "health", at, u.health, fault) || !detail::Float(e, "crate", at, u.crate, fault) ||
          !detail::Bool(e, "repair", at, u.repair, fault))
        return detail::Fail(error, file, fault.empty() ? at + " must be an object" : fault);
      if (u.crate > 600) return detail::Fail(error, file, at + "crate must be at most 600 seconds");
      s.buildings.push_back(u);
    }
  }
  if (const Json* b = list("previews")) {
    for (size_t i = 0; i < b->size(); ++i) {
      const std::string at = "previews[" + std::to_string(i) + "].";
      Stage::Preview u;
      const Json& e = (*b)[i];
      if (!e.is_object() || !detail::Int(e, "faction", at, u.faction, true, fault) || !owner(u.faction, at) ||
          !detail::Text(e, "type", at, u.type, fault) || !detail::ReadCell(e, "cell", at, u.cell, fault))
        return detail::Fail(error, file, fault.empty() ? at + " must be an object" : fault);
      s.previews.push_back(u);
    }
  }
  if (const Json* m = list("mechs")) {
    for (size_t i = 0; i < m->size(); ++i) {
      const std::string at = "mechs[" + std::to_string(i) + "].";
      Stage::Mechs u;
      const Json& e = (*m)[i];
      if (!e.is_object() || !detail::Int(e, "faction", at, u.faction, true, fault) || !owner(u.faction, at) ||
          !detail::Text(e, "platform", at, u.platform, fault) || !detail::Text(e, "weapon", at, u.weapon, fault) ||
          !detail::ReadCell(e, "cell", at, u.cell, fault) || !detail::Int(e, "count", at, u.count, false, fault) ||
          !detail::Float(e, "health", at, u.health, fault))
        return detail::Fail(error, file, fault.empty() ? at + " must be an object" : fault);
      if (u.count < 1 || u.count > 100) return detail::Fail(error, file, at + "count must be from 1 to 100");
      s.mechs.push_back(u);
    }
  }
  if (const Json* o = list("orders")) {
    for (size_t i = 0; i < o->size(); ++i) {
      const std::string at = "orders[" + std::to_string(i) + "].";
      Stage::Order u;
      const Json& e = (*o)[i];
      if (!e.is_object() || !detail::Int(e, "faction", at, u.faction, true, fault) || !owner(u.faction, at) ||
          !detail::Int(e, "attack", at, u.attack, false, fault))
        return detail::Fail(error, file, fault.empty() ? at + " must be an object" : fault);
      u.move = e.contains("move");
      if (u.move && !detail::ReadCell(e, "move", at, u.cell, fault)) return detail::Fail(error, file, fault);
      if (u.attack >= 0 && !owner(u.attack, at)) return detail::Fail(error, file, at + "attack is not one of factions");
      if ((u.attack >= 0) == u.move) return detail::Fail(error, file, at + " must either attack a faction or move");
      s.orders.push_back(u);
    }
  }
  if (const Json* m = list("marks")) {
    for (size_t i = 0; i < m->size(); ++i) {
      const std::string at = "marks[" + std::to_string(i) + "].";
      Stage::Mark u;
      const Json& e = (*m)[i];
      if (!e.is_object() || !detail::Text(e, "kind", at, u.kind, fault) ||
          !detail::Int(e, "faction", at, u.faction, false, fault) || !detail::ReadCell(e, "cell", at, u.cell, fault) ||
          !detail::Float(e, "at", at, u.at, fault))
        return detail::Fail(error, file, fault.empty() ? at + " must be an object" : fault);
      if (u.kind != "point" && u.kind != "target" && u.kind != "line" && u.kind != "alert")
        return detail::Fail(error, file, at + "kind must be point, target, line or alert");
      if (u.kind == "line" && !detail::ReadCell(e, "from", at, u.from, fault)) return detail::Fail(error, file, fault);
      if (!owner(u.faction, at)) return detail::Fail(error, file, fault);
      s.marks.push_back(u);
    }
  }
  if (!fault.empty()) return detail::Fail(error, file, fault);
  if (s.player >= 0 && !owner(s.player, "")) return detail::Fail(error, file, "player: " + fault);
  if (s.selected >= 0 && !owner(s.selected, "")) return detail::Fail(error, file, "selected: " + fault);
  auto camera = j->find("camera");
  if (camera == j->end() || !camera->is_object()) return detail::Fail(error, file, "camera must be an object");
  if (!detail::ReadCell(*camera, "lookAt", "camera.", s.lookAt, fault) ||
      !detail::Int(*camera, "faction", "camera.", s.lookFaction, s.lookAt.fromBase, fault) ||
      !detail::Float(*camera, "zoom", "camera.", s.zoom, fault))
    return detail::Fail(error, file, fault);
  if (s.lookAt.fromBase && !owner(s.lookFaction, "camera.")) return detail::Fail(error, file, fault);
  if (!(s.zoom >= 0 && s.zoom <= 1)) return detail::Fail(error, file, "camera.zoom must be from 0 to 1");
  stage = std::move(s);
  return true;
}

inline bool LoadStage(const std::string& path, Stage& stage, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return detail::Fail(error, path, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return ParseStage(text.str(), path, stage, error);
}

/// The battle of a stage, set up and ready to run or draw.
class StagedBattle {
 public:
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  SinglePlayerScenario* scenario = nullptr;
  Map* map = nullptr;
  int mechsPlaced = 0, buildingsPlaced = 0;

  /// Builds the battle scene for the stage, places its units and gives the orders.
  bool SetUp(const Stage& stage, std::string* error) {
    stage_ = stage;
    engine::Random::InitState(stage.seed);
    config_.size = stage.size;
    config_.setting = stage.setting;
    config_.resources = stage.resources;
    config_.mode = Scenario::Mode::Deathmatch;
    config_.demo = stage.player < 0;
    for (int f : stage.factions)
      if (f == stage.player)
        config_.player = {f, 5000, {}};
      else
        config_.enemies.push_back({f, 5000, {}});
    config_.pirates = stage.pirates;
    previous_ = SinglePlayerScenario::gameConfigSource;
    SinglePlayerScenario::gameConfigSource = [this] { return &config_; };
    RegisterScenes(world);
    world.LoadSceneNow("Map");
    // The stage commands every unit: the corporations get controllers that do nothing of their own.
    if (SinglePlayerScenario* s = FindBattleScenario()) {
      s->botPrefab = nullptr;
      // The player's side starts with the stage's mechs only, not with the default one.
      if (auto* player = dynamic_cast<PlayerController*>(s->playerController)) player->spawnDefaultMech = false;
    }
    // The battlefield drawn: a scene with a screen brings its own, else it is added
    // here, so the null renderer's figures count the tiles, the water and the fog.
    camera_ = world.FindObjectOfType<DynamicCamera>();
    if (Map* m = world.FindObjectOfType<Map>(); m && !m->mapRenderer && camera_) AddBattlefield(world, *m, camera_);
    world.Frame();  // the scenario sets the battle up before its first step
    scenario = FindBattleScenario();
    map = Map::Find();
    if (!scenario || scenario->refused() || !map) {
      if (error) *error = "the battle could not be set up (map size " + std::to_string(stage.size) + ")";
      return false;
    }
    for (const Stage::Building& b : stage.buildings)
      if (b.crate < 0 || b.crate == 0) {
        if (!PlaceBuilding(b, error)) return false;
      } else {
        dropping_.push_back(b);
      }
    for (const Stage::Preview& p : stage.previews)
      if (!ShowPreview(p, error)) return false;
    for (const Stage::Mechs& m : stage.mechs)
      if (!PlaceMechs(m, error)) return false;
    marks_ = stage.marks;
    world.Frame();  // agents join the crowd before they are ordered about
    GiveOrders();
    if (Faction* f = stage.selected >= 0 ? FactionOf(stage.selected) : nullptr)
      for (Unit* u : f->units())
        if (dynamic_cast<Mech*>(u)) u->SetSelect(true);
    return true;
  }
  ~StagedBattle() {
    if (rendering_) world.RemoveSystem(&render_);
    SinglePlayerScenario::gameConfigSource = previous_;
  }

  /// From now on every frame draws every camera through the current backend.
  void EnableRendering() {
    if (!rendering_) world.AddSystem(&render_);
    rendering_ = true;
  }

  /// Runs the battle for seconds of game time at the fixed frame time.
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 30));
    for (int i = 0; i < frames; ++i) {
      // Crates due by now drop before the frame.
      for (size_t k = 0; k < dropping_.size();)
        if (dropping_[k].crate <= runTime_ + 1e-4f) {
          std::string ignored;
          PlaceBuilding(dropping_[k], &ignored);
          dropping_.erase(dropping_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
          ++k;
        }
      for (size_t k = 0; k < marks_.size();)
        if (marks_[k].at <= runTime_ + 1e-4f) {
          PutMark(marks_[k]);
          marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
          ++k;
        }
      world.Frame();
      runTime_ += world.headlessFrameTime;
    }
  }
  /// The placement previews the stage shows.
  std::vector<BuildingPreview*> previews;

  Faction* FactionOf(int id) const {
    for (Faction* f : scenario->factions)
      if (f->id == id) return f;
    return nullptr;
  }
  engine::Vector3 WorldPoint(const Cell& c, int faction) const {
    Map::Point p{c.x, c.y};
    if (c.fromBase) {
      Faction* f = FactionOf(c.of >= 0 ? c.of : faction);
      if (f && f->mainControlPoint()) p = map->WorldToMapPoint(f->mainControlPoint()->position()) + p;
    }
    const int n = static_cast<int>(map->data().size) - 1;
    p.x = std::clamp(p.x, 0, n);
    p.y = std::clamp(p.y, 0, n);
    return map->MapToWorldPoint(p, true);
  }

  /// The battle camera's view of the stage's cell at the stage's zoom, or
  /// (wholeMap) of the map's centre from wide enough to see all of it; that is
  /// wider than the battle camera ever zooms, so the fog's grid covers less.
  engine::Camera* AddCamera(bool wholeMap = false) {
    if (!camera_) return nullptr;
    const int n = map->data().size;
    camera_->SetZoom(stage_.zoom);
    camera_->SetPosition(wholeMap ? WorldPoint({false, -1, n / 2, n / 2}, -1)
                                  : WorldPoint(stage_.lookAt, stage_.lookFaction));
    if (!stage_.fog)
      if (auto* view = world.FindObjectOfType<FogOfWarView>())
        if (auto* r = view->gameObject().GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    if (wholeMap && camera_->gameCamera)
      camera_->gameCamera->orthographicSize =
          0.5f * static_cast<float>(n) * std::sin(camera_->pitch * engine::Mathf::Deg2Rad) + 1;
    return camera_->gameCamera;
  }

 private:
  DynamicCamera* camera_ = nullptr;
  bool PlaceBuilding(const Stage::Building& b, std::string* error) {
    Faction* f = FactionOf(b.faction);
    const std::string what = "building " + b.type + " of faction " + std::to_string(b.faction);
    if (!f || !f->constructor || !f->mainControlPoint()) return Refuse(error, what + ": no such faction in the battle");
    int index = -1;
    for (size_t i = 0; i < f->constructor->buildings.size(); ++i)
      if (f->constructor->buildings[i] && f->constructor->buildings[i]->name == f->gameObject().name() + "." + b.type)
        index = static_cast<int>(i);
    if (index < 0) return Refuse(error, what + ": the faction has no such building");
    const int zone = f->mainControlPoint()->zone();
    const auto* blocks = map->GetBuildingBlocks(zone);
    const engine::Vector3 want = WorldPoint(b.cell, b.faction);
    const Map::Point wanted = map->WorldToMapPoint(want);
    const BuildingBlock* best = nullptr;
    for (const BuildingBlock* block : blocks ? *blocks : std::vector<BuildingBlock*>{}) {
      if (!map->CheckBuildingLocation(block->location, zone, Map::BUILDING_RANGE)) continue;
      if (Map::Point::Distance(block->location, map->WorldToMapPoint(f->mainControlPoint()->position())) < 3) continue;
      if (!best || Map::Point::SqrDistance(block->location, wanted) < Map::Point::SqrDistance(best->location, wanted))
        best = block;
    }
    if (!best) return Refuse(error, what + ": no free building spot is left in its home zone");
    const size_t before = f->units().size();
    if (b.crate >= 0) {
      // Dropped in its crate: the building is a unit from the crate's opening on.
      const engine::Vector3 at = map->MapToWorldPoint(best->location, true);
      f->onBuildingAdded.Add([at, b](::Building* opened) {
        if (engine::Vector3::Distance(opened->position(), at) > 0.01f) return;
        opened->SetHealthRate(b.health);
        if (b.repair) opened->Repair();
      });
      f->constructor->ConstructBuilding(index, at, true);
      ++buildingsPlaced;
      return true;
    }
    f->constructor->ConstructBuilding(index, map->MapToWorldPoint(best->location, true), false);
    if (f->units().size() == before) return Refuse(error, what + ": the constructor refused it");
    auto* placed = static_cast<::Building*>(f->units().back());
    placed->SetHealthRate(b.health);
    if (b.repair) placed->Repair();
    ++buildingsPlaced;
    return true;
  }

  bool ShowPreview(const Stage::Preview& p, std::string* error) {
    Faction* f = FactionOf(p.faction);
    const std::string what = "preview " + p.type + " of faction " + std::to_string(p.faction);
    if (!f || !f->constructor) return Refuse(error, what + ": no such faction in the battle");
    const BuildingTechnology* technology = nullptr;
    for (const BuildingTechnology* t : f->constructor->buildingTechnologies)
      if (t && t->name == p.type) technology = t;
    if (!technology) return Refuse(error, what + ": the faction has no such building");
    BuildingPreview* preview = BuildingPreview::Instantiate(content::models::BuildingPreviewTemplate());
    if (!preview) return Refuse(error, what + ": the content has no preview");
    // As the player's drag does it: the map's cell under the point, green when free.
    engine::Vector3 cell;
    const bool valid = map->CheckBuildingLocation(WorldPoint(p.cell, p.faction), f->zones(), cell);
    preview->Show(cell, technology);
    preview->SetAvailability(valid);
    previews.push_back(preview);
    return true;
  }

  bool PlaceMechs(const Stage::Mechs& m, std::string* error) {
    Faction* f = FactionOf(m.faction);
    const std::string what = "mechs " + m.platform + "/" + m.weapon + " of faction " + std::to_string(m.faction);
    if (!f || !f->constructor || !f->technologyTree) return Refuse(error, what + ": no such faction in the battle");
    int platform = -1, weapon = -1;
    for (size_t i = 0; i < f->technologyTree->platforms.size(); ++i)
      if (f->technologyTree->platforms[i].name() == m.platform) platform = static_cast<int>(i);
    for (size_t i = 0; i < f->technologyTree->weapons.size(); ++i)
      if (f->technologyTree->weapons[i].name() == m.weapon) weapon = static_cast<int>(i);
    if (platform < 0 || weapon < 0) return Refuse(error, what + ": the faction's tree has no such design");
    const engine::Vector3 centre = WorldPoint(m.cell, m.faction);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(m.count))));
    for (int i = 0; i < m.count; ++i) {
      const float dx = (static_cast<float>(i % side) - static_cast<float>(side - 1) / 2) * 1.3f;
      const float dz = (static_cast<float>(i / side) - static_cast<float>(side - 1) / 2) * 1.3f;
      const engine::Vector3 at = map->GetNavMeshPoint(centre + engine::Vector3{dx, 0, dz}, 16, 3);
      Mech* mech = f->constructor->ConstructMech(platform, weapon, at);
      if (!mech) return Refuse(error, what + ": the constructor refused it");
      mech->SetHealthRate(m.health);
      ++mechsPlaced;
    }
    return true;
  }

  void GiveOrders() {
    for (const Stage::Order& o : stage_.orders) {
      Faction* f = FactionOf(o.faction);
      Faction* enemy = o.attack >= 0 ? FactionOf(o.attack) : nullptr;
      if (!f) continue;
      for (Unit* u : f->units()) {
        auto* mech = dynamic_cast<Mech*>(u);
        if (!mech) continue;
        if (o.move) {
          mech->MoveTo(WorldPoint(o.cell, o.faction));
          continue;
        }
        if (!enemy) continue;
        Unit* nearest = nullptr;
        for (Unit* t : enemy->units())
          if (t->alive() && mech->weapon() && mech->weapon()->CheckTarget(t) &&
              (!nearest || (t->position() - mech->position()).sqrMagnitude() <
                               (nearest->position() - mech->position()).sqrMagnitude()))
            nearest = t;
        if (nearest) mech->Attack(nearest);
      }
    }
  }

  /// The unit of the faction nearest the point, mechs only when asked.
  Unit* Nearest(Faction* f, engine::Vector3 point, bool mechs) const {
    Unit* best = nullptr;
    if (f)
      for (Unit* u : f->units())
        if ((!mechs || dynamic_cast<Mech*>(u)) &&
            (!best || (u->position() - point).sqrMagnitude() < (best->position() - point).sqrMagnitude()))
          best = u;
    return best;
  }
  void PutMark(const Stage::Mark& m) {
    auto* player = dynamic_cast<PlayerController*>(scenario->playerController);
    PlayerCursor* cursor = player && player->unitsController ? player->unitsController->playerCursor() : nullptr;
    const engine::Vector3 p = WorldPoint(m.cell, m.faction);
    if (m.kind == "alert") {
      AlertManager* alerts = player ? player->alertManager : nullptr;
      if (alerts && alerts->alertMarkPrefab)
        if (AlertMark* mark = AlertMark::Instantiate(*alerts->alertMarkPrefab, p))
          mark->Show(FactionOf(m.faction) ? FactionOf(m.faction)->colorScheme : engine::Color::red());
      return;
    }
    if (!cursor) return;
    if (m.kind == "point") cursor->SetPoint(p);
    if (m.kind == "target")
      if (Unit* u = Nearest(FactionOf(m.faction), p, false)) cursor->SetTarget(u);
    if (m.kind == "line")
      if (Unit* u = Nearest(FactionOf(stage_.player), WorldPoint(m.from, stage_.player), true)) cursor->SetLine(u, p);
  }

  static bool Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  Stage stage_;
  std::vector<Stage::Building> dropping_;
  std::vector<Stage::Mark> marks_;
  float runTime_ = 0;
  Scenario::Config config_;
  engine::RenderSystem render_;
  bool rendering_ = false;
  std::function<const Scenario::Config*()> previous_;
};

}  // namespace staged
