// The controller of one computer opponent (a bot). It plays its faction through
// eight modules, components of the same opponent template, and decides which
// of them acts when: one module turn every second physics step at most, each
// action buying a cooldown of 1 / aps seconds, and every second of turn time the
// opening, or once it is over the tactic control that retunes the modules.
// It also takes the difficulty's income tax and gives the battle up when its
// main control point falls with no other built-up point to move to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ai/AIData.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/scenario/SinglePlayerScenario.h"

class AIAnalyser;
class AIBuilder;
class AICommander;
class AIDebug;
class AIEconomic;
class AIKnowledgeBase;
class AIMilitary;
class AIOpening;
class AITechnology;

class AIController : public BotController {
 public:
  /// The controller acts on every DELAY-th physics step.
  static constexpr int DELAY = 2;
  /// Turns rotate over this many slots.
  static constexpr int MODULES_COUNT = 5;
  /// Step of the drawn accuracy and income tax.
  static constexpr float LEVEL_DELTA = 0.05f;
  /// Turn time after which the opening or the tactic control runs.
  static constexpr float ANALYSE_COOLDOWN = 1.0f;

  /// One difficulty.
  struct Level {
    /// Actions per second.
    AIData::IntRange aps;
    AIData::FloatRange incomeTax;
    AIData::FloatRange accuracy;
    /// The highest opening level a bot of this difficulty may play.
    int openingLevel = 0;
    template <class V> void Fields(V& v) {
      v("aps", aps); v("incomeTax", incomeTax); v("accuracy", accuracy); v("openingLevel", openingLevel);
    }
  };

  /// What a finished or stopped battle tells of a bot.
  struct Summary {
    std::string faction;
    int startZone = 0;
    int difficulty = 0;
    int aps = 0;
    float accuracy = 0;
    float incomeTax = 0;
    std::string tactic;
    /// The commander's posture: "Passive", "Aggressive" or "Surrender".
    std::string state;
    bool surrendered = false;
    template <class V> void Fields(V& v) {
      v("faction", faction); v("startZone", startZone); v("difficulty", difficulty); v("aps", aps);
      v("accuracy", accuracy); v("incomeTax", incomeTax); v("tactic", tactic); v("state", state);
      v("surrendered", surrendered);
    }
  };

  const AIKnowledgeBase* knowledgeBase = nullptr;
  /// Chooses the knowledge base for the bot's faction at Init, when set.
  std::function<const AIKnowledgeBase*(const Faction&)> knowledgeBaseOf;
  AIAnalyser* analyser = nullptr;
  AIBuilder* builder = nullptr;
  AIEconomic* economic = nullptr;
  AITechnology* technology = nullptr;
  AIMilitary* military = nullptr;
  AICommander* commander = nullptr;
  AIOpening* opening = nullptr;
  AIDebug* debug = nullptr;

  /// Drawn at Init from the difficulty.
  int aps = 1;
  /// The estimate a place or an army must reach before the bot commits to it.
  float accuracy = 0;
  /// Share of every income the bot gives back.
  float incomeTax = 0;
  /// One per difficulty, indexed by the battle's difficulty.
  std::vector<Level> levels;

  /// A copy of the opponent template under parent, named like the template.
  static AIController* Instantiate(const engine::Template& opponentTemplate, engine::Transform* parent);

  using BotController::Init;
  void Init(int id, Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies,
            int difficulty) override;
  void Init(Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies) override;
  /// The battle is over: the controller stops.
  void ScenarioComplete(bool successful) override;
  /// Retunes the modules' intensities and the commander's posture from the state of the battle.
  void DynamicTacticControl();

  float cooldown() const { return cooldown_; }
  float timer() const { return timer_; }
  int moduleIndex() const { return moduleIndex_; }
  /// The level index played (the battle's difficulty, kept within the levels).
  int difficulty() const { return difficulty_; }
  bool surrendered() const { return surrendered_; }
  Summary GetSummary() const;

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnResourcesAdded(int value);
  void OnMechOrderCompleted(FactionOrderManager::MechOrder* order);
  void OnControlPointRemoved(ControlPoint* point);
  void Unsubscribe();

  float cooldown_ = 0;
  float timer_ = 0;
  int moduleIndex_ = 0;
  int difficulty_ = 0;
  int startZone_ = 0;
  bool surrendered_ = false;
  Faction* taxed_ = nullptr;
  Faction* watched_ = nullptr;
  FactionOrderManager* orders_ = nullptr;
};
