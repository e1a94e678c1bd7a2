// The staged scenes for screenshots and the video: set up from a script on a
// stored map record, their timed scripts, the actor's synthetic drag through
// the player's own drop handling, the staged enemy's target sharing, and the
// refusal of a broken script or record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ai/VideoEnemyController.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "content/content_paths.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "foundation/Game.h"
#include "game/Scenes.h"
#include "game/ScreenshotScenario.h"
#include "game/ScriptedScenes.h"
#include "game/VideoActor.h"
#include "game/VideoScenario.h"
#include "ui/UIController.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "foundation/Utils.h"
#include <memory>
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "map/MineralPoint.h"
#include "battle/technology/BuildingTechnology.h"
#include "engine/core/log.h"
#include <unistd.h>
#include "player/DynamicCamera.h"

namespace {

using engine::Vector3;
using Kind = scripted_scenes::Kind;

std::filesystem::path ScenesFolder() { return content::Directory() / "scenes"; }

/// A staged scene built headless from a script's text (maps read from `folder`).
struct StagedScene {
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  ScriptedScenario* scenario = nullptr;

  StagedScene(Kind kind, const std::string& script, std::filesystem::path folder = ScenesFolder()) {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
    engine::Random::InitState(5);
    world.RegisterScene("Staged", [&](engine::World& w) {
      if (kind == Kind::Screenshot) scenario = scripted_scenes::BuildScreenshotScene(w, script, "test.json", folder);
      else scenario = scripted_scenes::BuildVideoScene(w, script, "test.json", folder);
    });
    world.LoadSceneNow("Staged");
  }
  ~StagedScene() {
    Game::SetPause(false);
    engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
  }
  /// Exactly one physics step.
  void Step() {
    const int64_t before = world.fixedStepCount();
    while (world.fixedStepCount() == before) world.Frame(world.fixedDeltaTime / 2);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 30); ++i) world.Frame();
  }
  Faction* player() const { return scenario->playerFaction(); }
  Faction* enemy() const { return scenario->enemyFaction(); }
  VideoScenario* video() const { return dynamic_cast<VideoScenario*>(scenario); }
  ScreenshotScenario* screenshot() const { return dynamic_cast<ScreenshotScenario*>(scenario); }
  size_t scriptLeft() const {
    return video() ? video()->commands.size() : screenshot()->actions.size();
  }
};

/// The two sides on the shipped map of seed 7 (both main bases), and a script list.
std::string Script(const std::string& list, const std::string& items, const std::string& extra = "") {
  return R"({"map": "maps/seed7.json", "setting": 0,
             "player": {"faction": 0, "resources": 500, "point": 0)" + extra + R"(},
             "enemy": {"faction": 1, "resources": 500, "point": 1},
             ")" + list + "\": [" + items + "]}";
}

int MechsOf(Faction* f) {
  int n = 0;
  while (ScriptedScenario::GetMech(f, n)) ++n;
  return n;
}

template <class T>
std::vector<T*> UnitsOf(Faction* f) {
  std::vector<T*> out;
  for (Unit* u : f->units())
    if (auto* t = dynamic_cast<T*>(u)) out.push_back(t);
  return out;
}

TEST(ScriptedScenes, EveryShippedSceneSetsItsBattleUp) {
  for (const scripted_scenes::Entry& entry : scripted_scenes::Scenes()) {
    SCOPED_TRACE(entry.name);
    engine::World world;
    engine::Navigation navigation{world};
    engine::PhysicsScene physics{world};
    RegisterScenes(world);
    world.LoadSceneNow(entry.name);
    world.Frame();
    ScriptedScenario* s = scripted_scenes::FindScenario();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->refused()) << s->refusal();
    EXPECT_TRUE(s->initiated());
    ASSERT_EQ(s->factions.size(), 2u);
    EXPECT_TRUE(s->playerFaction()->ally());
    EXPECT_FALSE(s->enemyFaction()->ally());
    // Every mineral field starts at the staged value.
    for (ControlPoint* point : s->map->controlPoints)
      for (MineralPoint* field : point->mineralsPoints()) EXPECT_EQ(field->GetResourcesCount(), ScriptedScenario::RESOURCES);
    Game::SetPause(false);
  }
}

// The screenshot runs an action once its cooldown is below 0, the video once it is 0 or
// less: with cooldowns of whole steps the two part by one step.
TEST(ScriptedScenes, ACooldownRunsOnTheStepItIsUsedUp) {
  struct Case {
    Kind kind;
    const char* cooldown;
    int step;
  };
  for (const Case& c : {Case{Kind::Screenshot, "0", 1}, Case{Kind::Video, "0", 1}, Case{Kind::Screenshot, "0.1", 3},
                        Case{Kind::Video, "0.1", 2}}) {
    SCOPED_TRACE(std::string(c.kind == Kind::Video ? "video " : "screenshot ") + c.cooldown);
    const std::string order = std::string(R"({"cooldown": )") + c.cooldown + R"(, "type": "OrderMech", "parameters": [0, 0]})";
    StagedScene scene(c.kind, Script(c.kind == Kind::Video ? "commands" : "actions", order));
    ASSERT_FALSE(scene.scenario->refused()) << scene.scenario->refusal();
    int ranOn = 0;
    for (int step = 1; step <= 5 && !ranOn; ++step) {
      scene.Step();
      if (!scene.player()->orderManager->mechsOrders().empty()) ranOn = step;
    }
    EXPECT_EQ(ranOn, c.step);
    EXPECT_EQ(scene.scriptLeft(), 0u);
  }
}

TEST(ScriptedScenes, TheScreenshotsOrdersAreFreeAndShowTheirButtons) {
  StagedScene scene(Kind::Screenshot,
                    Script("actions", R"({"cooldown": 0, "type": "OrderMech", "parameters": [1, 1]},
                                         {"cooldown": 0, "type": "OrderBuilding", "parameters": [2]},
                                         {"cooldown": 0, "type": "Snapshot"})"));
  scene.Seconds(1);
  FactionOrderManager& orders = *scene.player()->orderManager;
  ASSERT_EQ(orders.mechsOrders().size(), 1u);
  ASSERT_EQ(orders.buildingsOrders().size(), 1u);
  EXPECT_EQ(orders.buildingsOrders()[0]->type, static_cast<int>(Building::Type::Depot));
  EXPECT_EQ(scene.player()->resources(), 500);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  HUD* hud = scene.scenario->playerController->hud();
  ASSERT_EQ(hud->mechsPanel->activeButtons().size(), 1u);
  ASSERT_EQ(hud->buildingsPanel->activeButtons().size(), 1u);
  EXPECT_FALSE(hud->buildingsPanel->activeButtons()[0]->draggable);
  EXPECT_FALSE(hud->buildingsPanel->activeButtons()[0]->disable());
}

// The shipped video to its end: every command has its turn, the building it orders is
// dragged onto the map and the enemy comes to the assault.
TEST(ScriptedScenes, TheShippedVideoRunsToItsLastCommand) {
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
  engine::Random::InitState(1);
  RegisterScenes(world);
  world.LoadSceneNow("Video");
  world.Frame();
  auto* video = dynamic_cast<VideoScenario*>(scripted_scenes::FindScenario());
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(video->initiated()) << video->refusal();
  const int total = static_cast<int>(video->commands.size());
  const size_t buildings = UnitsOf<Building>(video->playerFaction()).size();
  EXPECT_TRUE(world.RunUntil([&] { return video->commands.empty(); }, 30 * 120));
  EXPECT_EQ(video->commandsRun(), total);
  world.RunFrames(90);
  EXPECT_GT(UnitsOf<Building>(video->playerFaction()).size(), buildings);
  EXPECT_EQ(video->enemyController->state, VideoEnemyController::State::Assault);
  Game::SetPause(false);
}

TEST(ScriptedScenes, MovingPlayerMechsSkipsAnIndexPastTheirNumber) {
  StagedScene scene(Kind::Screenshot,
                    Script("actions", R"({"cooldown": 0, "type": "ConstructMech", "parameters": [0, 0], "point": {"x": 17, "y": 7}},
                                         {"cooldown": 0.5, "type": "MovePlayerMechs", "parameters": [9, 1], "point": {"x": 24, "y": 10}})"));
  scene.Seconds(0.4f);
  ASSERT_EQ(MechsOf(scene.player()), 2);  // the controller's first mech and the staged one
  Mech* staged = ScriptedScenario::GetMech(scene.player(), 1);
  const Vector3 from = staged->position();
  scene.Seconds(2);
  EXPECT_EQ(scene.scriptLeft(), 0u);
  EXPECT_EQ(MechsOf(scene.player()), 2);
  const Vector3 goal = scene.scenario->WorldPoint({24, 10}, true);
  EXPECT_LT(Vector3::Distance(staged->position(), goal), Vector3::Distance(from, goal) - 1);
}

TEST(ScriptedScenes, CapturedAndLostPointsChangeHands) {
  StagedScene scene(Kind::Screenshot, Script("actions", R"({"cooldown": 0, "type": "CapturePoint", "parameters": [3, 4]},
                                                           {"cooldown": 0, "type": "LostPoint", "parameters": [4, 99]})"));
  scene.Seconds(0.5f);
  EXPECT_EQ(scene.scenario->map->GetControlPoint(3)->faction(), scene.player());
  EXPECT_EQ(scene.scenario->map->GetControlPoint(4)->faction(), scene.enemy());
}

TEST(ScriptedScenes, TheVideoSetUpHandsOverPointsAndBuildsItsSides) {
  const std::string sides = R"(, "controlPoints": [3],
      "buildings": [{"type": "Factory", "location": {"x": 21, "y": 10}}, {"type": "Depot", "location": {"x": 21, "y": 3}}],
      "mechs": [{"platfrom": 1, "weapon": 1, "location": {"x": 17, "y": 7}}, {"platfrom": 0, "weapon": 0, "location": {"x": 16, "y": 9}}])";
  std::string script = Script("commands", "", sides);
  // The enemy's side too: a point, a building and two mechs.
  script.replace(script.find(R"("point": 1})"), 11,
                 R"("point": 1, "controlPoints": [5], "buildings": [{"type": "Turret", "location": {"x": 35, "y": 31}}],
                    "mechs": [{"platfrom": 1, "weapon": 1, "location": {"x": 22, "y": 34}}, {"platfrom": 0, "weapon": 0, "location": {"x": 24, "y": 34}}]})");
  StagedScene scene(Kind::Video, script);
  scene.Seconds(0.2f);
  ASSERT_TRUE(scene.scenario->initiated()) << scene.scenario->refusal();
  Map* map = scene.scenario->map;
  EXPECT_EQ(map->GetControlPoint(3)->faction(), scene.player());
  EXPECT_EQ(map->GetControlPoint(5)->faction(), scene.enemy());
  auto typesOf = [](Faction* f) {
    std::vector<Building::Type> types;
    for (Building* b : UnitsOf<Building>(f)) types.push_back(static_cast<Building::Type>(b->technology->index));
    return types;
  };
  using T = Building::Type;
  // The player's controller places its first refinery; the staged buildings follow.
  EXPECT_EQ(typesOf(scene.player()), (std::vector<T>{T::Refinery, T::Factory, T::Depot}));
  EXPECT_EQ(typesOf(scene.enemy()), (std::vector<T>{T::Turret}));
  EXPECT_EQ(Vector3::Distance(UnitsOf<Building>(scene.player())[1]->position(), map->MapToWorldPoint({21, 10}, true)), 0);
  EXPECT_EQ(MechsOf(scene.player()), 3);
  ASSERT_EQ(MechsOf(scene.enemy()), 2);
  // The staged enemy commands its mechs, which do not defend themselves.
  VideoEnemyController* enemy = scene.video()->enemyController;
  ASSERT_EQ(enemy->mechs.size(), 2u);
  for (Mech* m : enemy->mechs) EXPECT_FALSE(m->controller->enableDefence);
  EXPECT_EQ(enemy->state, VideoEnemyController::State::None);
}

// A finished building order dragged by the actor lands through the player's own drop:
// on a free cell of its zone it is built and the order leaves; on water nothing is.
TEST(ScriptedScenes, TheVideosDragOfAFinishedOrderBuildsThroughThePlayersDrop) {
  struct Case {
    int x, y;
    bool built;
  };
  for (const Case& c : {Case{28, 3, true}, Case{5, 45, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y));
    const std::string cell = R"({"x": )" + std::to_string(c.x) + R"(, "y": )" + std::to_string(c.y) + "}";
    StagedScene scene(Kind::Video, Script("commands", R"({"cooldown": 0, "type": "OrderBuilding", "parameters": [2]},
                                                         {"cooldown": 0, "type": "SetCamera", "point": )" + cell + R"(},
                                                         {"cooldown": 1, "type": "DragAndDrop", "parameters": [0], "point": )" +
                                                             cell + "}"));
    scene.Seconds(0.3f);
    FactionOrderManager& orders = *scene.player()->orderManager;
    ASSERT_EQ(orders.buildingsOrders().size(), 1u);
    orders.UpdateBuildingOrders(orders.buildingsOrders()[0]->time);  // the order is done: its button may be dragged
    const size_t before = UnitsOf<Building>(scene.player()).size();
    scene.Seconds(2.5f);
    EXPECT_EQ(scene.scriptLeft(), 0u);
    // A building ordered by the player arrives in its crate, and joins the faction once it has opened.
    scene.world.RunUntil([&] { return UnitsOf<Building>(scene.player()).size() > before; }, 300);
    std::vector<Building*> buildings = UnitsOf<Building>(scene.player());
    if (c.built) {
      ASSERT_EQ(buildings.size(), before + 1);
      EXPECT_EQ(buildings.back()->technology->index, static_cast<int>(Building::Type::Depot));
      EXPECT_LT(Vector3::Distance(buildings.back()->position(), scene.scenario->WorldPoint({c.x, c.y}, true)), 1.5f);
      EXPECT_TRUE(orders.buildingsOrders().empty());
    } else {
      EXPECT_EQ(buildings.size(), before);
      EXPECT_EQ(orders.buildingsOrders().size(), 1u);
    }
  }
}

// A click holds the button for a quarter of a second: the screen opens on the release.
TEST(ScriptedScenes, TheVideosClickReleasesTheButtonAfterItsDelay) {
  StagedScene scene(Kind::Video, Script("commands", R"({"cooldown": 0.9, "type": "ClickButton", "element": "HUD/BuildingButton"})"));
  auto state = [] {
    auto* states = UIStatesController::Find("BattleStates");
    return states && states->currentState() ? states->currentState()->name : std::string("none");
  };
  scene.Seconds(1);  // the HUD has appeared, and the button is taken since 0.9 s
  ASSERT_EQ(scene.scriptLeft(), 0u);
  VideoActor* actor = scene.video()->actor;
  ASSERT_NE(actor->activeElement(), nullptr);
  EXPECT_EQ(state(), "HUD");
  scene.Seconds(VideoScenario::CLICK_DELAY);
  EXPECT_EQ(actor->activeElement(), nullptr);
  scene.Seconds(0.5f);
  EXPECT_EQ(state(), "BuildingsScreen");
}

TEST(ScriptedScenes, TheVideosCommandsDriveTheSelectionAndTheAssault) {
  StagedScene scene(Kind::Video, Script("commands", R"({"cooldown": 0, "type": "SelectMechs", "parameters": [0]},
                                                       {"cooldown": 0.2, "type": "MoveMechs", "point": {"x": 20, "y": 14}},
                                                       {"cooldown": 0, "type": "EnemyAssault", "point": {"x": 24, "y": 20}})",
                                        R"(, "mechs": [{"platfrom": 0, "weapon": 0, "location": {"x": 17, "y": 9}}])"));
  scene.Seconds(1);
  EXPECT_EQ(scene.video()->commandsRun(), 3);
  EXPECT_TRUE(ScriptedScenario::GetMech(scene.player(), 0)->movement->isMoving());
  VideoEnemyController* enemy = scene.video()->enemyController;
  EXPECT_EQ(enemy->state, VideoEnemyController::State::Assault);
  EXPECT_EQ(Vector3::Distance(enemy->position(), scene.scenario->WorldPoint({24, 20}, true)), 0);
}

TEST(VideoEnemyController, AssistsLowerATargetsPriorityTruncatedTowardsZero) {
  engine::World world;
  auto* controller = world.CreateObject("Enemy")->AddComponent<VideoEnemyController>();
  auto* target = world.CreateObject("Target")->AddComponent<Unit>();
  struct Case {
    int priority, assists, expected;
  };
  for (const Case& c : {Case{1, 4, 0}, Case{1, 0, 1}, Case{1, 3, 0}, Case{2, 3, 1}, Case{3, 1, 2}, Case{5, 10, 2},
                        Case{0, 5, -1}}) {
    target->attackPriority = c.priority;
    controller->assistTable()[target] = c.assists;
    EXPECT_EQ(controller->GetAttackPriority(target), c.expected) << c.priority << " assisted by " << c.assists;
  }
}

// A script or record the scene cannot use stops it with a message naming the file and the field.
TEST(ScriptedScenes, ABrokenScriptOrRecordStopsTheSceneWithItsMessage) {
  const auto folder = std::filesystem::temp_directory_path() / ("ironfield-scenes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "maps");
  std::ifstream in(ScenesFolder() / "maps" / "seed7.json");
  std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string cut = good;
  cut.replace(cut.find("\"tiles\":["), 9, "\"tiles\":[3,");  // one cell too many
  std::ofstream(folder / "maps" / "seed7.json") << cut;
  std::filesystem::copy_file(ScenesFolder() / "maps" / "seed7.json", folder / "maps" / "good.json",
                             std::filesystem::copy_options::overwrite_existing);
  auto on = [](const std::string& map, const std::string& items) {
    std::string s = Script("actions", items);
    return s.replace(s.find("maps/seed7.json"), 15, map);
  };
  struct Case {
    std::string script, message;
  };
  const std::vector<Case> cases = {
      {on("maps/seed7.json", ""), "maps/seed7.json: tiles"},
      {on("maps/none.json", ""), "test.json: map maps/none.json"},
      {on("maps/good.json", R"({"cooldown": 0, "type": "Explode"})"), "test.json: actions[0].type must be one of"},
      {on("maps/good.json", R"({"cooldown": 0, "type": "ConstructMech", "parameters": [1]})"),
       "test.json: actions[0].parameters must hold at least 2"},
      {on("maps/good.json", R"({"cooldown": -1, "type": "Snapshot"})"), "test.json: actions[0].cooldown"},
      {std::string(R"({"map": "maps/good.json", "player": {"faction": 0, "resources": 0, "point": 7},
                       "enemy": {"faction": 1, "resources": 0, "point": 1}, "actions": []})"),
       "maps/good.json has 6 control points, and a participant starts on point 7"},
      {std::string("{\"map\": 3}"), "test.json: map must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string logged;
    auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { logged += m; });
    StagedScene scene(Kind::Screenshot, c.script, folder);
    scene.Seconds(0.2f);
    engine::Log::SetSink(previous);
    EXPECT_TRUE(scene.scenario->refused());
    EXPECT_FALSE(scene.scenario->initiated());
    EXPECT_TRUE(scene.scenario->factions.empty());
    EXPECT_NE(scene.scenario->refusal().find(c.message), std::string::npos) << scene.scenario->refusal();
    EXPECT_NE(logged.find("The scene is stopped"), std::string::npos);
  }
  // A click on an element the interface lacks is refused with its path.
  StagedScene click(Kind::Video, Script("commands", R"({"cooldown": 0, "type": "ClickButton", "element": "HUD/NoSuchButton"})"));
  click.Seconds(0.2f);
  EXPECT_NE(click.scenario->refusal().find("commands[0].element names no interface element: \"HUD/NoSuchButton\""),
            std::string::npos)
      << click.scenario->refusal();
  std::filesystem::remove_all(folder);
}

// The screenshot's timer of the last action goes to the debug log on every step, at debug level.
TEST(ScriptedScenes, TheScreenshotLogsItsTimerAtDebugLevel) {
  std::vector<std::string> debug;
  auto previous = engine::Log::SetSink([&](engine::Log::Level level, const std::string& m) {
    if (level == engine::Log::Level::Debug) debug.push_back(m);
  });
  {
    StagedScene scene(Kind::Screenshot, Script("actions", R"({"cooldown": 0, "type": "AssistPlayerMech"})"));
    scene.Step();
    EXPECT_TRUE(debug.empty());  // off unless asked for
    engine::Log::SetDebug(true);
    for (int i = 0; i < 3; ++i) scene.Step();
    engine::Log::SetDebug(false);
  }
  engine::Log::SetSink(previous);
  EXPECT_EQ(debug, (std::vector<std::string>{"0.05", "0.10", "0.15"}));
}

}  // namespace

namespace {

/// The video's staged enemy with one mech (a gatling of range 5) at 23x23 sent to assault 27x23
/// (vision 10), against the player's mechs at the given cells on the open sand.
struct Skirmish {
  std::unique_ptr<StagedScene> scene;
  VideoEnemyController* enemy = nullptr;
  Mech* attacker = nullptr;
  std::vector<Mech*> targets;

  explicit Skirmish(const std::vector<int>& xs) {
    std::string mechs;
    for (int x : xs)
      mechs += std::string(mechs.empty() ? "" : ", ") + R"({"platfrom": 0, "weapon": 0, "location": {"x": )" +
               std::to_string(x) + R"(, "y": 23}})";
    std::string script = Script("commands", "", ", \"mechs\": [" + mechs + "]");
    script.replace(script.find(R"("point": 1})"), 11,
                   R"("point": 1, "mechs": [{"platfrom": 0, "weapon": 0, "location": {"x": 23, "y": 23}}]})");
    script.insert(script.find("\"setting\""), "\"visionRange\": 10, ");
    scene = std::make_unique<StagedScene>(Kind::Video, script);
    scene->world.Frame();
    enemy = scene->video()->enemyController;
    attacker = enemy->mechs.empty() ? nullptr : enemy->mechs[0];
    // The player's controller starts with a mech of its own at its base, far from the assault.
    for (size_t i = 0; i < xs.size(); ++i) targets.push_back(ScriptedScenario::GetMech(scene->player(), static_cast<int>(i) + 1));
    enemy->SetPosition(scene->scenario->WorldPoint({27, 23}, true));
  }
  int IndexOf(Unit* u) const {
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i] == u) return static_cast<int>(i);
    return -1;
  }
};

// In reach of the weapon the later of two targets wins, out of it the nearer; an assisted
// target loses to one of a higher priority; beyond the assault's vision nothing counts.
TEST(VideoEnemyController, TheOptimalTargetFollowsPriorityReachAndDistance) {
  struct Case {
    const char* what;
    std::vector<int> xs;
    int assisted;
    int expected;
  };
  const std::vector<Case> cases = {
      {"both in reach: the later", {25, 27, 30, 32}, -1, 1},
      {"both out of reach: the nearer", {32, 30}, -1, 1},
      {"the nearer assisted by four: the farther", {30, 32}, 0, 1},
      {"beyond the vision: none", {38}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Skirmish s(c.xs);
    ASSERT_NE(s.attacker, nullptr);
    ASSERT_FLOAT_EQ(s.attacker->weapon()->range(), 5);
    if (c.assisted >= 0) s.enemy->assistTable()[s.targets[static_cast<size_t>(c.assisted)]] = 4;
    EXPECT_EQ(s.IndexOf(s.enemy->GetOptimalTarget(s.attacker, nullptr)), c.expected);
  }
}

// The attack point keeps the target in reach and steps out of the reach of the others.
TEST(VideoEnemyController, TheAttackPointIsInReachAndOutOfTheOthersReach) {
  Skirmish s({26, 30});
  ASSERT_NE(s.attacker, nullptr);
  const Vector3 from = s.attacker->position();
  EXPECT_EQ(s.enemy->GetDangersCount(from), 1);  // the mech three cells off; the other is seven away
  // Attacking the far one: in its reach, out of the near one's.
  const Vector3 point = s.enemy->GetOptimalAttackPoint(s.attacker, s.targets[1]);
  EXPECT_TRUE(Utils::IsRangeLow(point, s.targets[1]->position(), 5));
  EXPECT_EQ(s.enemy->GetDangersCount(point), 1);  // only the target reaches it
  EXPECT_GE(Vector3::Distance(point, s.targets[0]->position()), 5);
}

}  // namespace
