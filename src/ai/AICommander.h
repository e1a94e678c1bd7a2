// The bot's army command. Every new mech joins the defence squad, which guards
// the bot's threatened points; in the passive posture part of the defence forms
// a scout squad that takes points it can hold and raids enemy economy; a large
// enough defence becomes the assault squad and attacks the most valuable enemy
// point. After a surrender every mech goes into one last assault.
#pragma once

#include <string>
#include <vector>

#include "ai/AIData.h"
#include "ai/AIModule.h"
#include "engine/core/math.h"

class AISquad;
class ControlPoint;
class Mech;
class Unit;
namespace engine {
struct Template;
}

class AICommander : public AIModule {
 public:
  enum class State { Passive = 0, Aggressive = 1, Surrender = 2 };

  /// What the scouts add to the bot's accuracy.
  static constexpr float SCOUT_ACCURACY = 0.1f;
  /// Below it the defence falls back to a factory point.
  static constexpr float MIN_DEFENCE_EFFECTIVITY = -0.5f;
  /// Below it an attack regroups.
  static constexpr float MIN_CONCENTRATION_RATIO = 0.5f;
  /// Directions tried for a rally point.
  static constexpr int RALLY_POINT_OFFSETS = 8;

  /// Orders mechs for the scout squad: fast aircraft with universal weapons first.
  struct ScoutsEffectivityComparer {
    /// Positive when a sorts before b, negative when after, 0 when equal (not a strict weak order).
    int Compare(const Mech* a, const Mech* b) const;
  };

  const engine::Template* squadPrefab = nullptr;
  AIData::IntRange scoutSquadSize{2, 4};
  /// Its min is the defence size at which an assault is launched.
  AIData::IntRange assaultSquadSize{6, 12};
  /// Search radius, in cells, for a rally area.
  int rallyPointRange = 10;
  /// Wanted size of a rally area.
  int rallyPointArea = 5;
  /// Set by the tactic control; only the minimum health rate depends on it.
  float intensity = 0.5f;
  /// The posture.
  State state = State::Passive;

  void Init(AIController* owner) override;
  /// The number of movement commands the squads gave.
  int Perform(float deltaTime) override;
  /// The bot gave up: its army makes one last assault.
  void Release() override;

  float minHealthRate() const;
  float scoutAccuracy() const;
  float assaultAccuracy() const;
  float defenceAccuracy() const { return assaultAccuracy(); }

  AISquad* scoutSquad() const { return scoutSquad_; }
  AISquad* assaultSquad() const { return assaultSquad_; }
  AISquad* defenceSquad() const { return defenceSquad_; }

  /// The best open area around the point, in eight directions, for the shortest walks.
  engine::Vector3 GetOptimalRallyPoint(ControlPoint* controlPoint);
  /// Neutral and enemy points near the based point.
  const std::vector<AIData::KeyPoint*>& GetAssaultKeyPoints(const AIData::KeyPoint* basedKeyPoint);
  AIData::KeyPoint* GetDefencePoint() const;
  AIData::KeyPoint* GetAssaultPoint(const AISquad& squad) const;
  AIData::KeyPoint* GetScoutPoint(const AISquad& squad) const;
  AIData::KeyPoint* GetHarassPoint() const;
  float GetHarassValue(const AIData::KeyPoint& keyPoint) const;
  AIData::KeyPoint* GetRetreatPoint(const AISquad& squad, float threshold);
  AIData::KeyPoint* GetRegroupPoint(const AIData::KeyPoint& target) const;
  bool GetRegroupPoint(engine::Vector3& point, const AISquad& squad);
  AIData::KeyPoint* GetClosestKeyPoint(engine::Vector3 point, bool allies) const;
  bool TransferMech(AISquad& source, AISquad& target, const std::vector<Unit*>& enemies);
  void TransferMechs(AISquad& source, AISquad& target);
  void GatherScoutsSquad(AISquad& source, AISquad& target, AIData::IntRange size);

 protected:
  void OnDestroy() override;

 private:
  int SurrenderPerform(float deltaTime);
  int PosturePerform(float deltaTime);
  void LaunchAssault();
  void RetreatCheck(AISquad& squad, float threshold);
  void OnMechAdded(Mech* mech);
  float accuracy() const;

  AISquad* scoutSquad_ = nullptr;
  AISquad* assaultSquad_ = nullptr;
  AISquad* defenceSquad_ = nullptr;
  std::vector<AIData::KeyPoint*> keyPointsList;
  std::vector<Mech*> mechsList;
  ScoutsEffectivityComparer scoutsEffectivityComparer;
  std::vector<engine::Vector3> path;
  Faction* subscribed = nullptr;
};
