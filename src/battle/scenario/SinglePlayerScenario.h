// The ordinary battle (quick game, custom game, campaign battle): sets the
// battle up from the hand-over configuration, forms teams by mode, counts
// surrenders and ends the battle when fewer than two teams remain or the
// player gives up.
#pragma once

#include <functional>
#include <string>

#include "battle/faction/FactionController.h"
#include "battle/scenario/Scenario.h"
#include "foundation/AObject.h"

/// What the scenario needs of a bot's controller; the computer opponents build on it.
class BotController : public FactionController {
 public:
  using FactionController::Init;
  /// id is the bot's position among the configuration's enemies.
  virtual void Init(int id, Scenario* scenario, Faction* faction, const std::vector<std::string>& technologies,
                    int difficulty);
  int id() const { return id_; }

 protected:
  /// For controllers whose Init takes its own steps.
  void SetId(int id) { id_ = id; }

 private:
  int id_ = -1;
};

/// What the scenario needs of the human player's controller.
class PlayerControllerBase : public FactionController {
 public:
  using FactionController::Init;
  /// A demo battle: the player watches and commands nothing.
  virtual void Init(Scenario* scenario);
};

/// What the scenario needs of the pirates.
class PiratesBase : public AObject {
 public:
  /// False when the pirates decline to join this battle.
  virtual bool Init(Scenario* scenario) = 0;
  virtual void AddEnemy(Faction* enemy) = 0;
  virtual Faction* faction() const = 0;
};

class SinglePlayerScenario : public Scenario {
 public:
  PlayerControllerBase* playerController = nullptr;
  const engine::Template* botPrefab = nullptr;
  const engine::Template* piratesPrefab = nullptr;
  std::vector<Team> teams;
  /// Used when nothing hands a configuration over (the battle scene started by itself).
  Config demoConfig;
  /// Where the hand-over configuration comes from; null or returning null means demoConfig.
  static inline std::function<const Config*()> gameConfigSource;
  /// Tools only (headless battles): a difficulty per enemy, in place of the configuration's one for all.
  std::vector<int> botDifficulties;
  /// Why no bot template could be made; with enemies and no botPrefab the battle is refused with it.
  std::string botsError;
  /// Why no pirates' template could be made; a battle that asks for pirates is then refused with it.
  std::string piratesError;
  /// Set before the first frame when the battle cannot be set up (its content
  /// could not be loaded): the battle is then refused with this message.
  std::string setUpError;

  void Surrender(FactionController* controller) override;
  /// Ends the battle by decree: the first team is told victory, the second the opposite, the rest false.
  void ForcedComplete(bool victory);
  /// The set-up was refused (broken content, no map, or fewer starting bases than participants).
  bool refused() const { return refused_; }
  /// Why, as it was logged.
  const std::string& refusal() const { return refusal_; }
  PiratesBase* pirates() const { return pirates_; }

 protected:
  void Start() override;

 private:
  void SetUp(const Config& config);
  void InitResources(int resources);
  void InitBots(const std::vector<Config::Participant>& enemies, int difficulty, bool demo);
  void InitPlayer(const Config::Participant& player, bool spectator);
  void InitScenario(Mode mode);
  void InitPirates();
  Faction* MakeFaction(int index);

  void Refuse(const std::string& message);

  bool refused_ = false;
  std::string refusal_;
  PiratesBase* pirates_ = nullptr;
};
