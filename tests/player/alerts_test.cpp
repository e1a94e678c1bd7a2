// Enemy alerts in a headless battle: a mark and the detection sound for an
// enemy that turns visible off-screen, none in view or near a recent alert,
// none for a building seen before or a drone, and the tension that switches
// the music while enemies are in view.
#include <gtest/gtest.h>

#include "battle/faction/FactionConstructor.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/units/Refinery.h"
#include "content/ui/CommandMarkers.h"
#include "engine/audio/audio_system.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "player/AlertManager.h"
#include "player/DynamicCamera.h"
#include "presentation/UnitViews.h"
#include "tests/player/player_battle.h"
#include "support/sound_fixture.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Vector3;
using playertest::PlayerBattle;

void Frames(engine::World& world, int count) {
  for (int k = 0; k < count; ++k) world.Frame();
}

class AlertsTest : public playertest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    b = std::make_unique<PlayerBattle>();
    ASSERT_TRUE(b->ok);
    alerts = b->player->alertManager;
    ASSERT_NE(alerts, nullptr);
    sound = b->player->soundManager();
    ASSERT_NE(sound, nullptr);
    home = b->faction->mainControlPoint()->position();
    alerts->onEnemyDetected.Add([this](AlertManager*, Unit* u) { detected.push_back(u); });
    alerts->onTensionModeUpdated.Add([this](AlertManager*, bool on) { tension.push_back(on); });
  }
  void TearDown() override {
    b.reset();
    SoundFixture::TearDown();
  }
  /// The camera over the enemy's base, far from the player's.
  void LookAway() {
    // The map's corner farthest from the player's base.
    const float n = static_cast<float>(b->map->data().size);
    Vector3 far = home;
    for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{n, 0, 0}, Vector3{0, 0, n}, Vector3{n, 0, n}})
      if (Vector3::SqrDistance(corner, home) > Vector3::SqrDistance(far, home)) far = corner;
    b->camera->SetPosition(far);
    Frames(b->world, 2);
    for (Vector3 d : {Vector3{0, 0, 0}, Vector3{8, 0, 8}, Vector3{-8, 0, -8}, Vector3{8, 0, -8}, Vector3{-8, 0, 8}})
      ASSERT_FALSE(b->camera->CheckVisibility(home + d));
  }
  Mech* EnemyMech(Vector3 at) { return b->enemy()->constructor->ConstructMech(0, 0, at); }
  int Marks() const { return static_cast<int>(b->world.FindObjectsOfType<AlertMark>().size()); }
  /// Long enough for every alert point to age out.
  void OutlastAlerts() { Frames(b->world, static_cast<int>((alerts->alertTime + 1) / b->world.headlessFrameTime)); }

  std::unique_ptr<PlayerBattle> b;
  AlertManager* alerts = nullptr;
  SoundManager* sound = nullptr;
  Vector3 home;
  std::vector<Unit*> detected;
  std::vector<bool> tension;
};

TEST_F(AlertsTest, AnEnemyMadeInViewRaisesNoAlertButTension) {
  engine::AudioSystem audio(b->world);
  b->camera->SetPosition(home);
  Frames(b->world, 2);
  // Made where the player's side sees it: it is told so before it joins its faction.
  Mech* enemy = EnemyMech(home + Vector3{2, 0, 2});
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(enemy->visible());
  EXPECT_TRUE(detected.empty());
  EXPECT_EQ(Marks(), 0);
  EXPECT_EQ(alerts->enemies(), std::vector<Unit*>{enemy});
  EXPECT_EQ(tension, std::vector<bool>{true});
  EXPECT_EQ(sound->stage(), SoundManager::Stage::Battle);
  // A second report in view lists it no twice: one hidden report ends the tension.
  enemy->SetVisible(true);
  EXPECT_EQ(alerts->enemies().size(), 1u);
  enemy->SetVisible(false);
  EXPECT_TRUE(alerts->enemies().empty());
  EXPECT_EQ(tension, (std::vector<bool>{true, false}));
  // The battle music lingers, then the game's comes back.
  EXPECT_EQ(sound->stage(), SoundManager::Stage::Battle);
  EXPECT_FLOAT_EQ(sound->countdown(), PlayerController::BATTLE_THEME_DELAY);
  Frames(b->world, static_cast<int>((PlayerController::BATTLE_THEME_DELAY + 1) / b->world.headlessFrameTime));
  EXPECT_EQ(sound->stage(), SoundManager::Stage::Game);
}

TEST_F(AlertsTest, TwoEnemiesNearEachOtherOffScreenMakeOneMarkAndTensionLastsUntilBothAreGone) {
  engine::AudioSystem audio(b->world);
  LookAway();
  Heard(*sound);
  Mech* first = EnemyMech(home + Vector3{2, 0, 2});
  Mech* second = EnemyMech(home + Vector3{4, 0, 2});
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->visible() && second->visible());
  EXPECT_EQ(detected, std::vector<Unit*>{first});
  EXPECT_EQ(Marks(), 1);
  EXPECT_EQ(Heard(*sound), Only(Sound::EnemyDetected));
  ASSERT_EQ(alerts->alertPoints().size(), 1u);
  EXPECT_EQ(alerts->enemies(), (std::vector<Unit*>{first, second}));
  EXPECT_EQ(tension, std::vector<bool>{true});

  // The mark shrinks in the enemy's colour and goes back to the pool.
  AlertMark* mark = b->world.FindObjectOfType<AlertMark>();
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->cursor, nullptr);
  EXPECT_EQ(mark->cursor->colors.front(), b->enemy()->colorScheme);
  const engine::Vector2 start = mark->cursor->area;
  Frames(b->world, 5);
  EXPECT_LT(mark->cursor->area.x, start.x);
  Frames(b->world, static_cast<int>(mark->time / b->world.headlessFrameTime) + 2);
  EXPECT_EQ(Marks(), 0);

  first->SetVisible(false);
  EXPECT_EQ(tension, std::vector<bool>{true}) << "one is still in view";
  second->Destroy();
  EXPECT_EQ(tension, (std::vector<bool>{true, false}));
  // Alert points age away; a new enemy there alerts again.
  OutlastAlerts();
  EXPECT_TRUE(alerts->alertPoints().empty());
  first->SetVisible(true);
  EXPECT_EQ(detected.size(), 2u);
}

TEST_F(AlertsTest, ABuildingSeenBeforeADroneAndTheLastDestroyedEnemy) {
  LookAway();
  // A building never seen before alerts; seen again later, it does not.
  Building* depot = nullptr;
  const Vector3 at = home + Vector3{0, 0, 6};
  b->enemy()->constructor->ConstructBuilding(Building::Type::Depot, at, false);
  for (Unit* u : b->enemy()->units())
    if (dynamic_cast<Building*>(u) && Utils::IsRangeLow(u->position(), at, 2)) depot = static_cast<Building*>(u);
  ASSERT_NE(depot, nullptr);
  ASSERT_NE(dynamic_cast<BuildingView*>(depot->view), nullptr) << "the building has its view";
  if (!depot->visible()) depot->SetVisible(true);
  EXPECT_EQ(detected, std::vector<Unit*>{depot});
  depot->SetVisible(false);
  OutlastAlerts();
  depot->SetVisible(true);
  EXPECT_EQ(detected.size(), 1u) << "discovered before";
  EXPECT_EQ(alerts->enemies(), std::vector<Unit*>{depot});
  EXPECT_EQ(tension, (std::vector<bool>{true, false, true}));
  tension.clear();

  // A mining drone never alerts, but counts as an enemy in view.
  b->enemy()->constructor->ConstructBuilding(Building::Type::Refinery,
                                             b->enemy()->mainControlPoint()->position() + Vector3{5, 0, 0}, false);
  Frames(b->world, static_cast<int>((Refinery::SPAWN_DELAY + 0.5f) / b->world.headlessFrameTime));
  RefineryDrone* drone = nullptr;
  for (Unit* u : b->enemy()->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) drone = r->drone();
  ASSERT_NE(drone, nullptr);
  ASSERT_FALSE(drone->visible()) << "far from the player's side";
  const size_t before = alerts->enemies().size();
  drone->SetVisible(true);
  EXPECT_EQ(detected.size(), 1u);
  EXPECT_EQ(alerts->enemies().size(), before + 1);

  // Destroyed, they leave the list; the last one ends the tension.
  drone->Destroy();
  EXPECT_TRUE(tension.empty());
  depot->Destroy();
  EXPECT_EQ(tension, std::vector<bool>{false});
  EXPECT_TRUE(alerts->enemies().empty());
}

TEST(AlertMarkSettingsTest, AMarkOfNoTimeIsRefusedNamingTheFileAndField) {
  const std::string good = R"({"selectionRange": 3, "unitOffset": 1.5, "markTime": 2,
    "cursor": {"animationTime": 0.5, "pointerOffset": 0.5, "startSize": 1, "endSize": 0.5},
    "alertRange": 10, "alertTime": 5, "alertMark": {"time": 1, "startArea": 8, "endArea": 2}})";
  content::ui::CommandSettings s;
  std::string error;
  EXPECT_TRUE(content::ui::CommandSettings::Parse(good, s, "commands.json", &error)) << error;
  EXPECT_EQ(s.alertMark.time, 1);
  for (const char* time : {"0", "-1"}) {
    std::string bad = good;
    bad.replace(bad.find("\"time\": 1"), 9, std::string("\"time\": ") + time);
    EXPECT_FALSE(content::ui::CommandSettings::Parse(bad, s, "commands.json", &error));
    EXPECT_NE(error.find("commands.json: alertMark.time must be above 0"), std::string::npos) << error;
  }
  std::string missing = good;
  missing.replace(missing.find("\"markTime\": 2,"), 14, "");
  EXPECT_FALSE(content::ui::CommandSettings::Parse(missing, s, "commands.json", &error));
  EXPECT_NE(error.find("markTime is missing"), std::string::npos) << error;
  // The shipped file reads.
  EXPECT_EQ(content::ui::CommandsError(), "");
}

}  // namespace
