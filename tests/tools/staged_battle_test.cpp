// Stages for battle pictures and the frame benchmark: a stage file that is
// wrong is refused naming the field, and a good one stands every unit it names.
#include <gtest/gtest.h>

#include "content/content_paths.h"
#include "content/models/unit_looks.h"
#include "presentation/EffectsLibrary.h"
#include "map/MapRenderer.h"
#include "battle/units/BuildingRepairController.h"
#include "support/staged_battle.h"

namespace {

// Checks stage files from text to running battle. ParseStage and LoadStage turn a stage into a
// staged::Stage or an error, StagedBattle::SetUp stands its units in a world, and Run plays that
// world for a number of seconds. The tests keep to that order, since the counts, previews and
// views they read come from the set-up battle. Except for the refusal cases, the stages are the
// files in tools/stages, so changing one of those files can change what is expected here.
TEST(StagedBattleTest, AWrongStageIsRefusedNamingTheField) {
  // A valid camera joined to most cases, so that the fault being looked for is not hidden behind a
  // missing camera. The two camera cases bring their own text instead.
  const std::string camera = R"("camera":{"lookAt":[5,5]})";
  struct Case {
    std::string text, fault;
  };
  // A faction has to be a known corporation id and also be listed in the stage's factions. Id 7
  // fails the first rule, as ids run from 0 to 3; faction 1 on a building passes it but fails the
  // second when factions is [0].
  const std::vector<Case> cases{
      {"[1]", "the text is not a JSON object"},
      {R"({"factions":[0],)" + camera + "}", "size is missing"},
      {R"({"size":3,"factions":[0],)" + camera + "}", "size must be from 0 to 2"},
      {R"({"size":0,"factions":[],)" + camera + "}", "factions must be a non-empty array of corporation ids"},
      {R"({"size":0,"factions":[7],)" + camera + "}", "factions[0] must be a corporation id from 0 to 3"},
      {R"({"size":0,"factions":[0],"buildings":[{"faction":1,"type":"Depot","cell":[1,1]}],)" + camera + "}",
       "buildings[0].faction 1 is not one of factions"},
      {R"({"size":0,"factions":[0],"mechs":[{"faction":0,"platform":"Legs","weapon":"Laser","cell":[1]}],)" + camera +
           "}",
       "mechs[0].cell must be [x, y] or {\"base\": [dx, dy]}"},
      {R"({"size":0,"factions":[0],"mechs":[{"faction":0,"platform":"Legs","weapon":"Laser","cell":[1,1],"count":0}],)" +
           camera + "}",
       "mechs[0].count must be from 1 to 100"},
      {R"({"size":0,"factions":[0],"orders":[{"faction":0}],)" + camera + "}",
       "orders[0]. must either attack a faction or move"},
      {R"({"size":0,"factions":[0]})", "camera must be an object"},
      {R"({"size":0,"factions":[0],"camera":{"lookAt":[1,1],"zoom":2}})", "camera.zoom must be from 0 to 1"},
      {R"({"size":0,"factions":[0],"fog":"off",)" + camera + "}", "fog must be true or false"},
      {R"({"size":0,"factions":[0],"player":1,)" + camera + "}", "player: faction 1 is not one of factions"},
      {R"({"size":0,"factions":[0,1],"selected":2,)" + camera + "}", "selected: faction 2 is not one of factions"},
      {R"({"size":0,"factions":[0],"buildings":[{"faction":0,"type":"Depot","cell":[1,1],"crate":"soon"}],)" + camera +
           "}",
       "buildings[0].crate must be a number"},
      {R"({"size":0,"factions":[0],"previews":[{"faction":1,"type":"Turret","cell":[1,1]}],)" + camera + "}",
       "previews[0].faction 1 is not one of factions"},
  };
  for (const Case& c : cases) {
    staged::Stage s;
    std::string error;
    EXPECT_FALSE(staged::ParseStage(c.text, "stage.json", s, &error)) << c.text;
    // The whole message is compared, including the file name given to ParseStage as its prefix, so
    // a reworded message must be changed here too.
    EXPECT_EQ(error, "stage.json: " + c.fault) << c.text;
  }
}

TEST(StagedBattleTest, TheSkirmishStageStandsEveryUnitItNames) {
  staged::Stage stage;
  std::string error;
  const std::string file = (content::Directory().parent_path() / "tools" / "stages" / "skirmish.json").string();
  ASSERT_TRUE(staged::LoadStage(file, stage, &error)) << error;
  staged::StagedBattle battle;
  ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
  int mechs = 0;
  // One mechs entry can stand several mechs, so the counts are added up: entries with counts 3 and
  // 2 would make 5. A buildings entry stands for a single building.
  for (const auto& m : stage.mechs) mechs += m.count;
  EXPECT_EQ(battle.mechsPlaced, mechs);
  EXPECT_EQ(battle.buildingsPlaced, static_cast<int>(stage.buildings.size()));
  // The damaged factory keeps the health the stage gave it.
  bool damaged = false;
  // An open range rather than an exact value leaves room for rounding. The cast keeps mechs out,
  // and the health is read before Run, while it is still what the set-up gave.
  for (Unit* u : battle.FactionOf(0)->units())
    damaged |= dynamic_cast<Building*>(u) && u->heathRate() < 0.6f && u->heathRate() > 0.5f;
  EXPECT_TRUE(damaged);
  battle.Run(1);
}

TEST(StagedBattleTest, PlatformsOnTheMoveLeaveTheirMarksOnlyWithLooks) {
  staged::Stage stage;
  std::string error;
  const std::string file = (content::Directory().parent_path() / "tools" / "stages" / "moving.json").string();
  ASSERT_TRUE(staged::LoadStage(file, stage, &error)) << error;
  // The pass with looks comes first, so the second pass also shows that the library of the first
  // battle went away with it.
  for (bool looks : {true, false}) {
    SCOPED_TRACE(looks ? "looks" : "no looks");
    // The switch is shared by the whole process and is set before SetUp, so the battle is built
    // under it from the start.
    content::models::SetLooks(looks);
    staged::StagedBattle battle;
    ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
    battle.Run(stage.seconds);
    EffectsLibrary* library = EffectsLibrary::Find();
    if (!looks) {
      EXPECT_EQ(library, nullptr) << "a battle without looks has no emitters";
      continue;
    }
    ASSERT_NE(library, nullptr);
    // These are lower bounds, not exact counts: at least 21 tread marks and 2 footprints have to
    // be there when the stage's seconds are over.
    EXPECT_GT(library->emitter(EffectsLibrary::EffectType::Track)->particleCount(), 20) << "treads";
    EXPECT_GT(library->emitter(EffectsLibrary::EffectType::FootTrack)->particleCount(), 1) << "footprints";
  }
  // The switch outlives the battles, so it is put back on for the tests that follow in this
  // process.
  content::models::SetLooks(true);
}

TEST(StagedBattleTest, StagesStandOnTheBattlefieldSeenFromTheStageCamera) {
  staged::Stage stage;
  std::string error;
  const std::string file = (content::Directory().parent_path() / "tools" / "stages" / "lineup.json").string();
  ASSERT_TRUE(staged::LoadStage(file, stage, &error)) << error;
  EXPECT_FALSE(stage.fog);
  staged::StagedBattle battle;
  ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
  engine::Camera* camera = battle.AddCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_NE(battle.world.FindObjectOfType<MapRenderer>(), nullptr);
  // The fog view exists even when the stage turns fog off; what changes is whether its renderer is
  // enabled.
  auto* fog = battle.world.FindObjectOfType<FogOfWarView>();
  ASSERT_NE(fog, nullptr);
  EXPECT_FALSE(fog->gameObject().GetComponent<engine::MeshRenderer>()->enabled());  // the stage asks for no fog
}

TEST(StagedBattleTest, BuildingsDropInCratesGetRepairedAndThePreviewsShowWhereTheyMayStand) {
  staged::Stage stage;
  std::string error;
  const std::string file = (content::Directory().parent_path() / "tools" / "stages" / "building.json").string();
  ASSERT_TRUE(staged::LoadStage(file, stage, &error)) << error;
  staged::StagedBattle battle;
  ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
  ASSERT_EQ(battle.previews.size(), 2u);
  for (BuildingPreview* p : battle.previews) EXPECT_FALSE(p->hidden());
  // Reads the colour of the first material of the element the preview has selected, which is where
  // the verdict on its ground shows.
  const auto tint = [](BuildingPreview* p) {
    return p->elements[static_cast<size_t>(p->selectedElement())].privateMaterials().front()->color;
  };
  EXPECT_EQ(tint(battle.previews[0]), battle.previews[0]->positiveColor) << "free ground in the base";
  EXPECT_EQ(tint(battle.previews[1]), battle.previews[1]->negativeColor) << "open ground outside it";
  Faction* ironclad = battle.FactionOf(0);
  // Matches a building by its technology's index against the type's number. Buildings without a
  // technology are passed over, and one still in its crate does not count yet.
  const auto count = [&](Building::Type type) {
    int n = 0;
    for (Unit* u : ironclad->units())
      if (auto* b = dynamic_cast<Building*>(u); b && b->technology && b->technology->index == static_cast<int>(type)) ++n;
    return n;
  };
  EXPECT_EQ(count(Building::Type::Depot), 0) << "still in its crate";
  int repairing = 0, drones = 0;
  for (Unit* u : ironclad->units())
    if (auto* b = dynamic_cast<Building*>(u); b && b->isRepairing()) {
      ++repairing;
      drones += static_cast<int>(b->repairController->repairDrones().size());
    }
  EXPECT_EQ(repairing, 2);
  // The drones are summed over both buildings under repair, so this does not tell how they are
  // divided between them.
  EXPECT_EQ(drones, 4);
  // The checks above hold straight after the set-up. This run has to be long enough for the
  // Depot's crate to open and short enough for the Armory's to be still in the air, so the stage's
  // seconds and crate times belong together.
  battle.Run(stage.seconds);
  EXPECT_EQ(count(Building::Type::Depot), 1) << "opened";
  EXPECT_EQ(count(Building::Type::Armory), 0) << "still falling";
}

}  // namespace
