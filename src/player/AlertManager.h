// Enemy alerts. The manager watches the units of the player's enemies: when
// one turns visible where the camera does not look, it drops a mark there in
// the enemy's colour and reports the detection, unless another alert was
// raised near it a short while ago. It also keeps the enemies in view and
// reports when the first comes into view and when the last is gone (tension).
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "foundation/AObject.h"

class DynamicCamera;
class Faction;
class PlayerController;
class UICursor;
class Unit;

/// A pooled bracket that shrinks (or grows) over its time on an alerted place, then goes back to the pool.
class AlertMark : public AObject {
 public:
  UICursor* cursor = nullptr;
  /// Input 0..1 over the mark's life: how far the area has gone from startArea to endArea.
  engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Vector2 startArea{6, 6};
  engine::Vector2 endArea{1, 1};
  /// The mark's life, seconds; above 0 (a mark without a life would never leave).
  float time = 1.5f;

  /// An instance of the template from the scene pool at the position, activated.
  static AlertMark* Instantiate(const engine::Template& prefab, engine::Vector3 position);
  /// Empty when the settings make a mark that leaves; else why.
  static std::string CheckSettings(float time);

  void Show(engine::Color color);
  /// Deactivated and back to the pool.
  void Remove();
  float timer() const { return timer_; }

 protected:
  void Update() override;

 private:
  float timer_ = 0;
};

class AlertManager : public AObject {
 public:
  /// Physics steps between two agings of the alert points.
  static constexpr int DELAY = 10;

  struct AlertPoint {
    engine::Vector3 position;
    /// Seconds left.
    float time = 0;
  };

  engine::Event<AlertManager*, Unit*> onEnemyDetected;
  /// True: the first enemy came into view; false: none is left in view.
  engine::Event<AlertManager*, bool> onTensionModeUpdated;

  const engine::Template* alertMarkPrefab = nullptr;
  /// Ground-plane radius around a recent alert in which no new one is raised.
  float alertRange = 12;
  /// Seconds an alert keeps new ones away.
  float alertTime = 8;

  void Init(PlayerController* controller);
  /// The same for a faction seen through a camera.
  void Init(Faction* faction, DynamicCamera* camera);

  void OnTargetVisibilityUpdated(Unit* target, bool visible);

  const std::vector<AlertPoint>& alertPoints() const { return alertPoints_; }
  /// Enemy units in view, in the order they came into view.
  const std::vector<Unit*>& enemies() const { return enemies_; }
  bool tension() const { return !enemies_.empty(); }

 protected:
  void FixedUpdate() override;

 private:
  void OnTargetAdded(Unit* target);
  void OnTargetDestroyed(Unit* target);
  bool ShouldAlert(Unit* target) const;
  void AddEnemy(Unit* enemy);
  void RemoveEnemy(Unit* enemy);

  DynamicCamera* dynamicCamera_ = nullptr;
  std::vector<AlertPoint> alertPoints_;
  std::vector<Unit*> enemies_;
};
