// The bot's opening: one scripted build order from the knowledge base, played
// stage by stage. Each stage sets the economy's, research's and production's
// intensities and the commander's posture, then waits for a building, for a
// number of mechs, or for nothing. While a stage is active it stands in for
// the tactic control; the opening is dropped when the bot is losing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/AICommander.h"
#include "ai/AIModule.h"

class AIOpening;
class Building;
class BuildingTechnology;
class Faction;
class Mech;

class AIOpening : public AIModule {
 public:
  static constexpr int MAX_LEVEL = 2;

  /// One stage; plays the phase it was made from.
  class Stage {
   public:
    using Callback = std::function<void(Stage*)>;
    virtual ~Stage() = default;
    float economic = 1;
    float technology = 1;
    float military = 1;
    AICommander::State commander = AICommander::State::Passive;
    Callback callback;
    AIController* controller = nullptr;

    virtual void Init(AIOpening* opening, Callback onComplete);
    virtual int Perform();
    virtual void Release() {}
    void Complete();
  };

  /// Waits until each listed building has joined the faction, ordering what is missing.
  class BuildingStage : public Stage {
   public:
    std::vector<const BuildingTechnology*> buildings;
    void Init(AIOpening* opening, Callback onComplete) override;
    int Perform() override;
    void Release() override;

   private:
    void OnBuildingAdded(Building* building);
    void OnOrderDropped(int type);
    Faction* faction_ = nullptr;
    AIOpening* opening_ = nullptr;
  };

  /// Waits until a number of mechs have joined the faction.
  class UnitsStage : public Stage {
   public:
    int unitsCount() const { return unitsCount_; }
    void SetUnitsCount(int value) { unitsCount_ = value; }
    void Init(AIOpening* opening, Callback onComplete) override;
    int Perform() override;
    void Release() override;

   private:
    void OnMechAdded(Mech* mech);
    int unitsCount_ = 0;
    Faction* faction_ = nullptr;
  };

  /// The name of the opening played, "None" when there is none.
  std::string tactic = "None";

  void Init(AIController* owner) override;
  /// The active stage's actions; drops the opening when the bot is losing.
  int Perform(float deltaTime) override;
  void NextStage();
  /// The highest opening level the bot may play; set before Init.
  void SetLevel(int value) { level_ = value; }
  int level() const { return level_; }
  /// No stage is active.
  bool done() const { return activeStage_ == nullptr; }
  Stage* activeStage() const { return activeStage_; }
  int stagesLeft() const { return static_cast<int>(stages_.size()); }

 protected:
  void OnDestroy() override;

 private:
  int level_ = MAX_LEVEL;
  /// Every stage of the opening, kept for the battle so that a completing stage outlives its own call.
  std::vector<std::unique_ptr<Stage>> owned_;
  std::vector<Stage*> stages_;
  Stage* activeStage_ = nullptr;
};
