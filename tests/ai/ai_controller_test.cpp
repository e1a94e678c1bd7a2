// The bot controller on its own: pacing by actions per second, the rotation of
// module turns, the income tax, the tactic control and giving the battle up,
// with stand-in modules that count their turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIController.h"
#include "ai/AIDebug.h"
#include "ai/AIEconomic.h"
#include "ai/AIMilitary.h"
#include "ai/AIOpening.h"
#include "ai/AITechnology.h"
#include "battle/faction/Faction.h"
#include "battle/scenario/Scenario.h"
#include "engine/core/world.h"
#include "map/ControlPoint.h"

using namespace engine;

namespace {

/// Who took which turn, at which physics step.
struct TurnLog {
  struct Entry {
    std::string module;
    int bot;
    int64_t step;
  };
  std::vector<Entry> entries;
  void Add(const std::string& module, int bot) {
    entries.push_back({module, bot, World::current().fixedStepCount()});
  }
};

/// A module that logs its turns and returns the actions it is told to.
template <class Base>
struct Counting : Base {
  TurnLog* log = nullptr;
  std::string label;
  int bot = 0;
  std::vector<int> actions;  // per turn; 0 once they run out
  int turns = 0;
  float effectivity = 0;
  int Perform(float) override {
    if (log) log->Add(label, bot);
    size_t i = static_cast<size_t>(turns++);
    return i < actions.size() ? actions[i] : 0;
  }
  float GetEffectivity() override { return effectivity; }
};

struct FakeAnalyser : Counting<AIAnalyser> {
  float army = 1;
  float safety = 1;
  float GetArmyEffectivity() const override { return army; }
  float GetSafetyRatio() const override { return safety; }
};

struct FakeTechnology : Counting<AITechnology> {
  int resets = 0;
  void ResetReservedResources() override { ++resets; }
};

struct CountingScenario : Scenario {
  std::vector<FactionController*> surrendered;
  void Surrender(FactionController* c) override { surrendered.push_back(c); }
};

struct Bot {
  AIController* controller = nullptr;
  FakeAnalyser* analyser = nullptr;
  Counting<AIBuilder>* builder = nullptr;
  Counting<AIEconomic>* economic = nullptr;
  FakeTechnology* technology = nullptr;
  Counting<AIMilitary>* military = nullptr;
  Counting<AICommander>* commander = nullptr;
  AIOpening* opening = nullptr;
  Faction* faction = nullptr;
};

AIController::Level MakeLevel(int aps, float tax = 0, float accuracy = 0) {
  AIController::Level l;
  l.aps = {aps, aps};
  l.incomeTax = {tax, tax};
  l.accuracy = {accuracy, accuracy};
  l.openingLevel = 1;
  return l;
}

class AIControllerTest : public ::testing::Test {
 protected:
  AIControllerTest() {
    Random::InitState(5);
    scenario = world.CreateObject("Scenario")->AddComponent<CountingScenario>();
  }

  /// A bot with stand-in modules; Init left to the caller when init is false.
  Bot MakeBot(int id, AIController::Level level, ControlPoint* main = nullptr, bool init = true) {
    Bot b;
    GameObject* f = world.CreateObject("Faction" + std::to_string(id));
    b.faction = f->AddComponent<Faction>();
    GameObject* o = world.CreateObject("Bot", &f->transform());
    b.controller = o->AddComponent<AIController>();
    b.analyser = Module<FakeAnalyser>(o, b.controller->analyser, "analyser", id);
    b.builder = Module<Counting<AIBuilder>>(o, b.controller->builder, "builder", id);
    b.economic = Module<Counting<AIEconomic>>(o, b.controller->economic, "economic", id);
    b.technology = Module<FakeTechnology>(o, b.controller->technology, "technology", id);
    b.military = Module<Counting<AIMilitary>>(o, b.controller->military, "military", id);
    b.commander = Module<Counting<AICommander>>(o, b.controller->commander, "commander", id);
    b.opening = b.controller->opening = o->AddComponent<AIOpening>();
    b.controller->debug = o->AddComponent<AIDebug>();
    b.controller->levels = {level};
    b.faction->Init(main, 100, false);
    if (init) b.controller->Init(id, scenario, b.faction, {}, 0);
    return b;
  }

  template <class T, class Slot>
  T* Module(GameObject* o, Slot*& slot, const char* label, int id) {
    T* m = o->AddComponent<T>();
    m->log = &log;
    m->label = label;
    m->bot = id;
    slot = m;
    return m;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(world.fixedDeltaTime);
  }
  /// The modules whose turns the log holds, in order (the builder shares the analyser's turn).
  std::vector<std::string> Turns(int bot) const {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
      if (e.bot == bot && e.module != "builder") out.push_back(e.module);
    return out;
  }

  World world;
  CountingScenario* scenario = nullptr;
  TurnLog log;
};

TEST_F(AIControllerTest, BotsOfEitherParityTakeAlternateSteps) {
  MakeBot(0, MakeLevel(1));
  MakeBot(1, MakeLevel(1));
  Steps(6);
  // Turns with no actions buy no cooldown: each bot takes one on every second step, its own parity.
  std::vector<int64_t> zeroSteps, oneSteps;
  for (const auto& e : log.entries)
    if (e.module != "builder") (e.bot == 0 ? zeroSteps : oneSteps).push_back(e.step);
  EXPECT_EQ(zeroSteps, (std::vector<int64_t>{1, 3, 5}));
  EXPECT_EQ(oneSteps, (std::vector<int64_t>{2, 4, 6}));
}

TEST_F(AIControllerTest, ActionsBuyACooldownOfOneOverApsEach) {
  struct Case {
    int aps, actions;
    int waitingSteps;  // controller steps counting the cooldown down before the next turn
  };
  // d = 0.1f a controller step: 1.5 takes 15 steps, 1 takes 10, 0.25 takes 3 (0.1f is a shade above 0.1).
  for (Case c : {Case{2, 3, 15}, Case{1, 1, 10}, Case{4, 1, 3}, Case{3, 0, 0}}) {
    SCOPED_TRACE("aps " + std::to_string(c.aps) + ", actions " + std::to_string(c.actions));
    log.entries.clear();
    Bot b = MakeBot(0, MakeLevel(c.aps));
    b.analyser->actions = {c.actions};
    Steps(1);
    ASSERT_EQ(b.analyser->turns, 1);
    EXPECT_FLOAT_EQ(b.controller->cooldown(), (1.0f / static_cast<float>(c.aps)) * static_cast<float>(c.actions));
    // The next turn (the economic module's) comes at the first controller step that finds no cooldown left.
    int controllerSteps = 0;
    while (b.economic->turns == 0 && controllerSteps < 100) {
      Steps(2);
      ++controllerSteps;
    }
    EXPECT_EQ(controllerSteps, c.waitingSteps + 1);
    Object::Destroy(&b.faction->gameObject());
    Steps(1);
  }
}

TEST_F(AIControllerTest, TurnsRotateOverFiveSlotsAndTheBuilderSharesTheAnalysersTurn) {
  Bot b = MakeBot(0, MakeLevel(1));
  Steps(2 * 7);
  EXPECT_EQ(Turns(0), (std::vector<std::string>{"analyser", "economic", "technology", "military", "commander",
                                                "analyser", "economic"}));
  EXPECT_EQ(b.builder->turns, 2);
  EXPECT_EQ(b.controller->moduleIndex(), 7);
}

TEST_F(AIControllerTest, TheTacticControlRunsAtTheTenthTurnWhenTheTimerPassesOne) {
  Bot b = MakeBot(0, MakeLevel(1));
  b.economic->intensity = 0.123f;
  Steps(2 * 9);
  // Nine turns of 0.1f: the timer stands at 0.9 and nothing was retuned.
  EXPECT_EQ(b.controller->moduleIndex(), 9);
  EXPECT_FLOAT_EQ(b.controller->timer(), 0.9f);
  EXPECT_EQ(b.economic->intensity, 0.123f);
  Steps(2);
  // Ten sum to 1.00000012 in float, past 1.0: the tactic control ran and the timer starts again.
  EXPECT_EQ(b.controller->moduleIndex(), 10);
  EXPECT_EQ(b.controller->timer(), 0.0f);
  EXPECT_EQ(b.economic->intensity, 1.0f);  // army effectiveness 1 with no research need
}

TEST_F(AIControllerTest, TheTimerStandsStillWhileACooldownRunsOut) {
  Bot b = MakeBot(0, MakeLevel(1));
  b.analyser->actions = {2};
  Steps(1);
  EXPECT_FLOAT_EQ(b.controller->timer(), 0.1f);
  Steps(2 * 10);  // the cooldown of 2 s takes 20 controller steps; half of them here
  EXPECT_FLOAT_EQ(b.controller->timer(), 0.1f);
  EXPECT_EQ(b.economic->turns, 0);
}

TEST_F(AIControllerTest, IncomeTaxIsRoundedHalvesToEvenAndSkippedWhenUnaffordable) {
  Bot b = MakeBot(0, MakeLevel(1, 0.5f));
  ASSERT_EQ(b.controller->incomeTax, 0.5f);
  struct Case {
    int income, taken;
  };
  for (Case c : {Case{5, 2}, Case{7, 4}, Case{1, 0}, Case{3, 2}}) {
    int before = b.faction->resources();
    b.faction->Income(c.income);
    EXPECT_EQ(b.faction->resources(), before + c.income - c.taken) << "income " << c.income;
  }
  // Someone spends everything before the tax is asked for: the tax is skipped, nothing goes below zero.
  Bot spent = MakeBot(1, MakeLevel(1, 0.5f), nullptr, false);
  Faction* f = spent.faction;
  f->onResourcesAdded.Add([f](int) { f->Payment(f->resources()); });
  spent.controller->Init(1, scenario, f, {}, 0);
  f->Income(7);
  EXPECT_EQ(spent.faction->resources(), 0);
}

TEST_F(AIControllerTest, AnUntaxedBotKeepsItsIncome) {
  Bot b = MakeBot(0, MakeLevel(1, 0.0f));
  b.faction->Income(9);
  EXPECT_EQ(b.faction->resources(), 109);
}

TEST_F(AIControllerTest, DrawsComeFromTheLevelInStepsOfFiveHundredths) {
  AIController::Level level = MakeLevel(1);
  level.aps = {2, 4};
  level.incomeTax = {0.1f, 0.3f};
  level.accuracy = {-0.2f, 0.2f};
  std::vector<int> apsSeen(6, 0);
  for (int i = 0; i < 60; ++i) {
    Bot b = MakeBot(i, level);
    ASSERT_GE(b.controller->aps, 2);
    ASSERT_LE(b.controller->aps, 4);
    ++apsSeen[static_cast<size_t>(b.controller->aps)];
    for (float v : {b.controller->incomeTax, b.controller->accuracy}) {
      float k = v / AIController::LEVEL_DELTA;
      EXPECT_NEAR(k, std::round(k), 1e-3f) << v;
    }
    EXPECT_GE(b.controller->incomeTax, 0.1f - 1e-6f);
    EXPECT_LE(b.controller->incomeTax, 0.3f + 1e-6f);
    EXPECT_GE(b.controller->accuracy, -0.2f - 1e-6f);
    EXPECT_LE(b.controller->accuracy, 0.2f + 1e-6f);
  }
  // Both ends of the actions per second are drawn.
  EXPECT_GT(apsSeen[2], 0);
  EXPECT_GT(apsSeen[4], 0);
}

TEST_F(AIControllerTest, ADifficultyOutsideTheLevelsPlaysTheNearestLevel) {
  for (int difficulty : {-1, 5}) {
    Bot b = MakeBot(0, MakeLevel(3), nullptr, false);
    b.controller->levels = {MakeLevel(1), MakeLevel(2)};
    b.controller->Init(0, scenario, b.faction, {}, difficulty);
    EXPECT_EQ(b.controller->difficulty(), difficulty < 0 ? 0 : 1);
    EXPECT_EQ(b.controller->aps, difficulty < 0 ? 1 : 2);
  }
}

TEST_F(AIControllerTest, TheTacticTable) {
  struct Row {
    const char* name;
    float army, technologyNeed, economy, safety;
    float economic, technology, military, commander;
    bool refund;
  };
  const Row rows[] = {
      {"winning, research pays", 0.8f, 2, 0, 1, 1.0f, 0.5f, 0.75f, 1.0f, false},
      {"winning", 0.8f, 1, 0, 1, 1.0f, 0.75f, 0.5f, 1.0f, false},
      {"ahead, research pays, economy strong", 0.3f, 2, 0.6f, 1, 0.5f, 0.25f, 1.0f, 0.5f, false},
      {"ahead, economy weak", 0.5f, 0.5f, 0.5f, 1, 0.75f, 0.5f, 0.75f, 0.5f, false},
      {"losing, research pays, safe", 0.0f, 1.5f, 0, 0.6f, 0.5f, 0.0f, 1.0f, 0.0f, true},
      {"losing, unsafe", -0.7f, 1, 0, 0.5f, 0.25f, 0.5f, 1.0f, 0.0f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Bot b = MakeBot(0, MakeLevel(1));
    b.analyser->army = r.army;
    b.analyser->safety = r.safety;
    b.technology->effectivity = r.technologyNeed;
    b.economic->effectivity = r.economy;
    b.controller->DynamicTacticControl();
    EXPECT_EQ(b.economic->intensity, r.economic);
    EXPECT_EQ(b.technology->intensity, r.technology);
    EXPECT_EQ(b.military->intensity, r.military);
    EXPECT_EQ(b.commander->intensity, r.commander);
    EXPECT_EQ(b.technology->resets, r.refund ? 1 : 0);
  }
}

TEST_F(AIControllerTest, ThePostureFollowsSupplyAndArmyButNeverLeavesSurrender) {
  using State = AICommander::State;
  struct Case {
    State from;
    float army, military;
    State to;
  };
  const Case cases[] = {
      {State::Passive, 0.0f, 0.8f, State::Aggressive}, {State::Passive, 1.0f, 0.75f, State::Passive},
      {State::Aggressive, 0.4f, 0.4f, State::Passive}, {State::Aggressive, 0.5f, 0.4f, State::Aggressive},
      {State::Aggressive, 0.4f, 0.5f, State::Aggressive}, {State::Surrender, -1.0f, 0.9f, State::Surrender},
      {State::Surrender, 1.0f, 0.0f, State::Surrender},
  };
  for (const Case& c : cases) {
    Bot b = MakeBot(0, MakeLevel(1));
    b.commander->state = c.from;
    b.analyser->army = c.army;
    b.military->effectivity = c.military;
    b.controller->DynamicTacticControl();
    EXPECT_EQ(b.commander->state, c.to) << static_cast<int>(c.from) << " army " << c.army << " military " << c.military;
  }
}

TEST_F(AIControllerTest, LosingTheMainPointWithNothingToFallBackToSurrenders) {
  Template pointTemplate{"ControlPoint", [](GameObject& g) { g.AddComponent<ControlPoint>(); }};
  auto* main = world.Instantiate(pointTemplate)->GetComponent<ControlPoint>();
  auto* other = world.Instantiate(pointTemplate)->GetComponent<ControlPoint>();
  Bot b = MakeBot(0, MakeLevel(1), main);
  other->SetFaction(b.faction);
  // Another point lost changes nothing.
  other->SetFaction(nullptr);
  EXPECT_TRUE(scenario->surrendered.empty());
  EXPECT_TRUE(b.analyser->initiated);
  main->SetFaction(nullptr);
  ASSERT_EQ(scenario->surrendered.size(), 1u);
  EXPECT_EQ(scenario->surrendered[0], b.controller);
  EXPECT_TRUE(b.controller->surrendered());
  for (AIModule* m : std::initializer_list<AIModule*>{b.analyser, b.builder, b.economic, b.technology, b.military,
                                                      b.commander})
    EXPECT_FALSE(m->initiated);
  EXPECT_TRUE(b.opening->initiated);
  EXPECT_EQ(b.commander->state, AICommander::State::Surrender);
  // The controller plays on until the battle is declared over: the commander keeps its turn.
  EXPECT_TRUE(b.controller->enabled());
  Steps(2 * 5);
  EXPECT_EQ(b.commander->turns, 1);
  b.controller->ScenarioComplete(true);
  EXPECT_FALSE(b.controller->enabled());
  Steps(2 * 5);
  EXPECT_EQ(b.commander->turns, 1);
  // The surrender is told once, and the commander stays in its last assault.
  main->SetFaction(b.faction);
  main->SetFaction(nullptr);
  EXPECT_EQ(scenario->surrendered.size(), 1u);
  b.controller->DynamicTacticControl();
  EXPECT_EQ(b.commander->state, AICommander::State::Surrender);
}

}  // namespace
