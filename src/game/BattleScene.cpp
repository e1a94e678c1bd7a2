#include "game/BattleScene.h"

#include <optional>

#include "battle/units/HitController.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "content/ai/OpponentTemplate.h"
#include "content/ai/PiratesTemplate.h"
#include "content/battle/FactionTemplates.h"
#include "content/battle/MapTemplates.h"
#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/models/building_looks.h"
#include "content/models/icon_stages.h"
#include "content/models/explosion_looks.h"
#include "content/models/unit_looks.h"
#include "content/ui/BattleHud.h"
#include "content/ui/CommandMarkers.h"
#include "content/ui/InterfaceRoot.h"
#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "foundation/SceneResources.h"
#include "game/Battlefield.h"
#include "game/InterfaceSounds.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "player/DynamicCamera.h"
#include "player/InteractiveElementsController.h"
#include "player/PlayerController.h"
#include "player/RallyPoint.h"
#include "ui/UIManager.h"

namespace {
struct LoadedMapSets {
  std::optional<Map::MapConfigsManager> sets;
  std::string error;
};

// Read once; a fault is told by the battle that it refuses.
const LoadedMapSets& MapSets() {
  static const LoadedMapSets loaded = [] {
    LoadedMapSets l;
    l.sets = content::LoadMapSets(&l.error);
    return l;
  }();
  return loaded;
}
}  // namespace

BattleSceneParts BuildBattleGround(engine::World& world) {
  BattleSceneParts parts;
  world.CreateObject("SceneResources")->AddComponent<SceneResources>();
  world.CreateObject("HitController")->AddComponent<HitController>();
  // The battlefield's gestures come from a recogniser behind every button of the
  // interface; it is there before the first unit registers with it.
  // The HUD carries it; a battle with a human player is the same drawn or headless.
  UIManager* ui = content::ui::BuildInterfaceRoot(world);
  parts.hud = content::ui::BuildBattleInterface(&ui->transform()).hud;
  // The HUD's clicks and screens are heard; sounds never reach the battle.
  InterfaceSounds::Build(ui->transform());

  world.CreateObject("CameraBorder")->AddComponent<CameraBorder>();
  parts.camera = world.CreateObject("DynamicCamera")->AddComponent<DynamicCamera>();
  parts.camera->Build();
  // The shared emitters are looks: a battle built without them emits into nothing.
  if (content::models::Looks()) content::effects::BuildEffectsLibrary(world);

  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  map->fogController = world.CreateObject("FogOfWar")->AddComponent<FogOfWarController>();
  map->controlPointTemplate = &content::ControlPointTemplate();
  if (MapSets().sets) map->mapConfigsManager = *MapSets().sets;
  parts.map = map;
  return parts;
}

void WireBattlePlayer(engine::World& world, BattleSceneParts& parts, PlayerController& player) {
  player.dynamicCamera = parts.camera;
  player.hudRef = parts.hud;
  player.miniMapCursor = content::ui::AddMiniMapCursor(*parts.camera);
  static const engine::Template rallyPoint{"RallyPoint", [](engine::GameObject& g) {
                                             g.AddComponent<RallyPoint>()->dress = content::models::DressRallyPoint;
                                             content::ui::AddRallyPointSelection(g);
                                           }};
  player.rallyPointPrefab = &rallyPoint;
  content::ui::BuildCommands(world, player);
  // The placement preview's ghosts are looks; without them the controller keeps its flat box.
  if (content::models::Looks()) player.previewPrefab = &content::models::BuildingPreviewTemplate();
  parts.player = &player;
}

void FinishBattleScene(engine::World& world, const BattleSceneParts& parts) {
  // Rockets, flashes and debris (of the factions' unit templates, made by now) are made before
  // the battle, so that a big fight makes none.
  if (content::models::Looks()) content::models::WarmUpEffects(world);
  // Drawn only where there is something to draw on; a headless battle is the same battle.
  if (engine::RenderBackend::Current().hasGpu()) AddBattlefield(world, *parts.map, parts.camera);
  // The interface's model icons (UnitRenderer::Find), looks like the emitters.
  if (content::models::Looks() && content::Technologies())
    content::models::BuildUnitRenderer(world, *content::Technologies());
}

void BuildBattleScene(engine::World& world) {
  BattleSceneParts parts = BuildBattleGround(world);
  auto* scenario = world.CreateObject("Scenario")->AddComponent<SinglePlayerScenario>();
  scenario->map = parts.map;
  // The controller rides the camera rig: the rally-point button searches around the view's centre.
  auto* player =
      world.CreateObject("PlayerController", &parts.camera->transform())->AddComponent<PlayerController>();
  WireBattlePlayer(world, parts, *player);
  scenario->playerController = player;
  scenario->factionPrefabs = content::FactionTemplates();
  scenario->botPrefab = content::OpponentTemplate(&scenario->botsError);
  // Brought in by a configuration that asks for pirates; such a battle is refused when they cannot be made.
  scenario->piratesPrefab = content::PiratesTemplate(content::Directory() / "ai", &scenario->piratesError);
  // Content that cannot be loaded refuses the battle: never one of bare factions.
  scenario->setUpError = BattleContentError();
  // The battle scene started on its own shows two corporations fighting it out.
  scenario->demoConfig.size = 0;
  scenario->demoConfig.resources = 1500;
  scenario->demoConfig.demo = true;
  scenario->demoConfig.enemies = {{0, 300, {}}, {1, 300, {}}};
  FinishBattleScene(world, parts);
}

std::string BattleContentError() {
  if (!MapSets().sets) return MapSets().error;
  if (std::string why = content::ui::CommandsError(); !why.empty()) return why;
  return content::FactionTemplatesError();
}

int BattleMapSizes() { return MapSets().sets ? static_cast<int>(MapSets().sets->mapSets.size()) : 0; }

SinglePlayerScenario* FindBattleScenario() {
  return engine::World::current().FindObjectOfType<SinglePlayerScenario>();
}
