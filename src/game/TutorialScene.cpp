/*
 * Assembles the tutorial battle on top of the ordinary battle ground and hands its pieces to one
 * TutorialScenario. The ground comes first, because the scenario, player and pointer take the map
 * and camera from its parts; the finishing step comes last. Content that fails to load does not
 * stop the build: the first problem found goes into the scenario's setUpError and the remaining
 * objects are still made. Without settings the scene has no pointer and no stages.
 */
#include "game/TutorialScene.h"

#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/battle/TutorialContent.h"
#include "content/ui/UIAtlas.h"
#include "engine/render/camera.h"
#include "game/BattleScene.h"
#include "player/DynamicCamera.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialEnemyController.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialScenario.h"
#include "tutorial/TutorialStage.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::GameObject;
using Settings = content::TutorialSettings;

// A list that does not hold exactly four numbers, an empty one included, gives white.
engine::Color ColorOf(const std::vector<float>& c) {
  return c.size() == 4 ? engine::Color{c[0], c[1], c[2], c[3]} : engine::Color::white();
}

// Two numbers are the curve's values at time 0 and time 1, so {1, 1.2} eases from 1 up to 1.2. Any
// other count gives a flat curve at 1.
engine::AnimationCurve Ease(const std::vector<float>& range) {
  return range.size() == 2 ? engine::AnimationCurve::EaseInOut(0, range[0], 1, range[1])
                           : engine::AnimationCurve::Constant(0, 1, 1);
}

// The bracket is a child of the given object, so it takes on the rotation that BuildPointer sets
// there. Cursor and marker use the same corner sprite and differ in size and name.
UICursor* AddBracket(GameObject& parent, const char* name, float cornerSize, engine::Color color) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  content::AddOverFogAtlasRenderer(*o);
  auto* cursor = o->AddComponent<UICursor>();
  cursor->size = {cornerSize, cornerSize};
  cursor->uvsRect = content::UIAtlas::Shared().Get("cursor_corner");
  cursor->defaultColor = color;
  return cursor;
}

// The camera's rotation is copied once, here, and not followed later; with no game camera the
// pointer keeps its default rotation. The three curves come from number pairs in the settings, and
// a malformed pair falls back to a constant 1.
TutorialPointer* BuildPointer(engine::World& world, const Settings::Pointer& s, DynamicCamera& camera) {
  GameObject* o = world.CreateObject("TutorialPointer");
  // Both brackets face the camera, whose angle never changes in a battle.
  if (camera.gameCamera) o->transform().SetRotation(camera.gameCamera->transform().rotation());
  auto* pointer = o->AddComponent<TutorialPointer>();
  const engine::Color color = ColorOf(s.color);
  pointer->cursor = AddBracket(*o, "Cursor", s.cornerSize, color);
  // The marker's corners are half as large again as the cursor's: a corner size of 2 gives 3 here.
  pointer->marker = AddBracket(*o, "Marker", s.cornerSize * 1.5f, color);
  pointer->cursorAnimationCurve = Ease(s.cursorPulse);
  pointer->cursorAnimationArea = s.cursorAnimationArea;
  pointer->markerAnimationArea = s.markerAnimationArea;
  pointer->animationSpeed = s.animationSpeed;
  pointer->markerAnimationCurve = Ease(s.markerIntro);
  pointer->animationTime = s.animationTime;
  pointer->fadeAnimationCurve = Ease(s.fade);
  return pointer;
}

// The kind decides which stage component is added and which settings are read; the others are
// ignored. The object's name joins index and kind, as in "Stage0-building". A new kind needs its
// own branch here, or it would be built as a destroy stage.
TutorialStage* BuildStage(GameObject& parent, size_t i, const Settings::Stage& s) {
  GameObject* o = GameObject::Create("Stage" + std::to_string(i) + "-" + s.kind, &parent.transform());
  if (s.kind == "building") {
    auto* stage = o->AddComponent<TutorialBuildingStage>();
    // When the technologies did not load, the stage is still made with its texts, and its
    // technology is left at the default.
    if (const TechnologySet* set = content::Technologies())
      stage->technology = set->Find<BuildingTechnology>(s.technology);
    stage->orderDescription = s.orderDescription;
    stage->buildDescription = s.buildDescription;
    return stage;
  }
  if (s.kind == "mech") {
    auto* stage = o->AddComponent<TutorialMechStage>();
    stage->mechsCount = s.mechsCount;
    stage->singleDescription = s.singleDescription;
    stage->pluralDescription = s.pluralDescription;
    return stage;
  }
  if (s.kind == "selection") {
    auto* stage = o->AddComponent<TutorialSelectionStage>();
    stage->description = s.description;
    return stage;
  }
  if (s.kind == "capture") {
    auto* stage = o->AddComponent<TutorialCaptureStage>();
    stage->description = s.description;
    return stage;
  }
  // The loader takes no other kind.
  auto* stage = o->AddComponent<TutorialDestroyStage>();
  stage->description = s.description;
  stage->color = ColorOf(s.color);
  return stage;
}

}  // namespace

void BuildTutorialScene(engine::World& world) {
  BattleSceneParts parts = BuildBattleGround(world);
  auto* scenario = world.CreateObject("Scenario")->AddComponent<TutorialScenario>();
  scenario->map = parts.map;
  // The player's object hangs under the camera's transform, so it moves with the camera.
  auto* player =
      world.CreateObject("PlayerController", &parts.camera->transform())->AddComponent<TutorialController>();
  // The controller is wired to the battle parts before the scenario gets it.
  WireBattlePlayer(world, parts, *player);
  scenario->playerController = player;
  scenario->factionPrefabs = content::FactionTemplates();

  // One message at most is kept, in this order: a fault in the battle content, then the tutorial
  // settings, then the enemy's faction template. The loader's own text is used for the settings.
  std::string error;
  const Settings* settings = content::Tutorial(&error);
  const engine::Template* enemyFaction = content::PiratesFactionTemplate();
  if (std::string why = BattleContentError(); !why.empty())
    scenario->setUpError = why;
  else if (!settings)
    scenario->setUpError = error;
  else if (!enemyFaction)
    scenario->setUpError = "the technologies hold no faction for the tutorial's enemy";

  // The enemy is a faction of the scene's own, with no bot: only its guards move.
  GameObject* enemy = world.CreateObject("TutorialEnemy");
  auto* enemyController = enemy->AddComponent<TutorialEnemyController>();
  // The faction is made under the enemy's object and so belongs to its hierarchy. Without a
  // template the controller gets no faction, and setUpError already holds a reason.
  if (enemyFaction) enemyController->faction = Faction::Instantiate(*enemyFaction, &enemy->transform());
  scenario->enemyController = enemyController;
  // Started by itself, the scene plays the tutorial with the first corporation.
  scenario->demoConfig.resources = 1000;
  scenario->demoConfig.player = {0, 150, {}};
  // Everything below reads the settings, so it is skipped as a whole when they did not load.
  if (settings) {
    scenario->mapConfig = settings->map;
    enemyController->defenceRange = settings->enemy.defenceRange;
    enemyController->activeRange = settings->enemy.activeRange;
    scenario->pointer = BuildPointer(world, settings->pointer, *parts.camera);
    GameObject* stages = world.CreateObject("Stages");
    // Stages are added in the order of the settings, so a stage's place in the scenario's list
    // equals the number in its object's name.
    for (size_t i = 0; i < settings->stages.size(); ++i)
      scenario->stages.push_back(BuildStage(*stages, i, settings->stages[i]));
  }
  // Runs even after a failed set-up, so the scene is completed and the scenario can carry the
  // error.
  FinishBattleScene(world, parts);
}

// Looks through the current world at each call and caches nothing, so no pointer outlives a scene
// change.
TutorialScenario* FindTutorialScenario() { return engine::World::current().FindObjectOfType<TutorialScenario>(); }
