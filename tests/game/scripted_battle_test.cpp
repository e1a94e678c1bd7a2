// Two scripted corporations (written for this test, not shipped) play a whole
// battle headless: they build, order mechs and attack until one base falls.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/Building.h"
#include "battle/BuildingTechnology.h"
#include "battle/Faction.h"
#include "battle/FactionConstructor.h"
#include "battle/FactionOrderManager.h"
#include "battle/FactionStatictics.h"
#include "battle/Factory.h"
#include "battle/Mech.h"
#include "battle/SinglePlayerScenario.h"
#include "engine/core/json.h"
#include "game/BattleScene.h"
#include "game/HeadlessBattle.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

using namespace engine;

namespace {

// Builds a factory and depots, keeps its factory busy with the cheapest design,
// and sends the army at the nearest enemy building, then onto the enemy's base.
struct ScriptedCorporation : BotController {
  using BotController::Init;
  int attackAt = 6;
  int mechsLost = 0;
  std::vector<bool> told;

  void Init(int botId, Scenario* s, Faction* f, const std::vector<std::string>& technologies, int difficulty) override {
    BotController::Init(botId, s, f, technologies, difficulty);
    InitTechnologies(technologies);
    SpawnDefaultRefinery();
    f->orderManager->onMechOrderCompleted.Add(this, &ScriptedCorporation::OnMechOrderCompleted);
    f->onMechDestroyed.Add([this](Mech*) { ++mechsLost; });
    f->onControlPointRemoved.Add([this](ControlPoint* p) {
      if (p == faction()->mainControlPoint()) scenario->Surrender(this);
    });
  }
  void ScenarioComplete(bool successful) override { told.push_back(successful); }

  void FixedUpdate() override {
    if (!faction() || !scenario || scenario->completed() || !GetTick(10)) return;
    if (!Has<Factory>()) Build(Building::Type::Factory);
    if (faction()->availableSupply() < 2 && faction()->supplyLimit() < faction()->maxSupply) Build(Building::Type::Depot);
    OrderMechs();
    Command();
  }

 private:
  template <class T>
  bool Has() const {
    for (Unit* u : faction()->units())
      if (dynamic_cast<T*>(u)) return true;
    return false;
  }
  void Build(Building::Type type) {
    const BuildingTechnology* tech = faction()->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(type));
    if (!tech || !faction()->CheckPayment(tech->price)) return;
    ControlPoint* home = faction()->mainControlPoint();
    const auto* blocks = map()->GetBuildingBlocks(home->zone());
    if (!blocks) return;
    for (const BuildingBlock* b : *blocks) {
      if (!map()->CheckBuildingLocation(b->location, home->zone(), Map::BUILDING_RANGE)) continue;
      if (Map::Point::Distance(b->location, map()->WorldToMapPoint(home->position())) < 3) continue;
      faction()->Payment(tech->price);
      faction()->constructor->ConstructBuilding(type, map()->MapToWorldPoint(b->location, true), false);
      return;
    }
  }
  void OrderMechs() {
    FactionOrderManager& orders = *faction()->orderManager;
    Mech::Info info = faction()->constructor->GetMechInfo(0, 0);
    if (orders.mechsOrders().size() >= 2 || !orders.isMeshOrderAvailable()) return;
    if (faction()->availableSupply() < info.supply || !faction()->Payment(info.price)) return;
    orders.AddMechOrder(info);
  }
  void OnMechOrderCompleted(FactionOrderManager::MechOrder* order) {
    if (order->factory)
      faction()->constructor->ConstructMech(order->platform, order->weapon, order->factory->GetSpawnPoint());
  }
  void Command() {
    std::vector<Mech*> army;
    for (Unit* u : faction()->units())
      if (auto* m = dynamic_cast<Mech*>(u)) army.push_back(m);
    if (static_cast<int>(army.size()) < attackAt) return;
    Faction* enemy = faction()->enemies().empty() ? nullptr : faction()->enemies().front();
    if (!enemy || !enemy->mainControlPoint()) return;
    Unit* target = nullptr;
    float best = Mathf::Infinity;
    for (Unit* u : faction()->targets()) {
      if (!dynamic_cast<Building*>(u) || !u->alive()) continue;
      float d = Vector3::SqrDistance(u->position(), army.front()->position());
      if (d < best) {
        best = d;
        target = u;
      }
    }
    for (Mech* m : army) {
      if (target)
        m->Attack(target);
      else
        m->MoveTo(enemy->mainControlPoint()->position());
    }
  }
};

HeadlessBattle ScriptedDuel(uint32_t seed) {
  HeadlessBattle b;
  b.config.size = 0;
  b.config.resources = 1500;
  b.config.mode = Scenario::Mode::Deathmatch;
  b.config.demo = true;
  b.config.enemies = {{0, 800, {}}, {1, 800, {}}};
  b.seed = seed;
  b.maxMinutes = 20;
  b.prepare = [](World&) {
    static const Template corporation{"ScriptedCorporation",
                                      [](GameObject& g) { g.AddComponent<ScriptedCorporation>(); }};
    FindBattleScenario()->botPrefab = &corporation;
  };
  return b;
}

struct Invariants {
  int frames = 0;
  std::vector<std::string> broken;
  void Check(World&) {
    ++frames;
    SinglePlayerScenario* s = FindBattleScenario();
    if (!s) return;
    for (Faction* f : s->factions) {
      auto fail = [&](const std::string& what) {
        if (broken.size() < 10) broken.push_back("frame " + std::to_string(frames) + " " + f->gameObject().name() + ": " + what);
      };
      if (f->resources() < 0 || f->resources() > Faction::MAX_RESOURCES_VALUE) fail("resources out of range");
      int supply = 0;
      for (Unit* u : f->units()) {
        if (auto* m = dynamic_cast<Mech*>(u)) supply += m->supply;
        Vector3 p = u->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) fail("a unit's position is not finite");
      }
      for (auto* order : f->orderManager->mechsOrders()) supply += order->supply;
      if (supply != f->supply()) fail("supply " + std::to_string(f->supply()) + " but mechs and orders take " + std::to_string(supply));
      for (Unit* t : f->targets()) {
        if (!t->alive()) fail("a target is dead");
        if (!f->IsEnemy(t->faction())) fail("a target is not an enemy's");
      }
    }
  }
};

TEST(ScriptedBattle, TwoCorporationsFightItOutToOneWinner) {
  HeadlessBattle battle = ScriptedDuel(21);
  Invariants invariants;
  int completions = 0;
  std::vector<int> lost;
  auto prepare = battle.prepare;
  battle.prepare = [&](World& w) {
    prepare(w);
    FindBattleScenario()->onCompleted.Add([&](Scenario*) { ++completions; });
  };
  battle.everyFrame = [&](World& w) {
    invariants.Check(w);
    if (SinglePlayerScenario* s = FindBattleScenario(); s && s->completed() && lost.empty())
      for (FactionController* bot : s->bots) lost.push_back(static_cast<ScriptedCorporation*>(bot)->mechsLost);
  };
  BattleSummary summary = battle.Run();
  EXPECT_TRUE(invariants.broken.empty()) << invariants.broken.front();
  ASSERT_TRUE(summary.completed) << json::ToJson(summary);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(summary.factions.size(), 2u);
  int winners = 0;
  for (size_t i = 0; i < summary.factions.size(); ++i) {
    const auto& f = summary.factions[i];
    winners += f.outcome == "victory";
    EXPECT_GT(f.statistics.units, 0) << f.name;
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(f.statistics.loses, lost[i]) << f.name;
  }
  EXPECT_EQ(winners, 1) << json::ToJson(summary);
}

TEST(ScriptedBattle, RepeatsExactlyForOneSeed) {
  BattleSummary a = ScriptedDuel(5).Run();
  BattleSummary b = ScriptedDuel(5).Run();
  a.wallTime = b.wallTime = 0;
  EXPECT_EQ(json::ToJson(a), json::ToJson(b));
}

}  // namespace
