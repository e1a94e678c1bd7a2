/*
 * Places creatures on sand, decides when each one walks and moves the crab's body. Creature::Init
 * sets the home, the faction list and the first sleep, so it must run before a creature can wake.
 * A near ally unit leads to UpdateLocation, which hands the view a target. The crab's view then
 * waits for the animator's event before Update carries the body along the timed path and ends in
 * Stop.
 */
#include "presentation/Creatures.h"

#include "battle/faction/Faction.h"
#include "battle/scenario/Scenario.h"
#include "battle/units/Unit.h"
#include "engine/core/random.h"
#include "presentation/EffectsLibrary.h"

using engine::Vector3;

// --- Creature --------------------------------------------------------------------

Creature* Creature::Instantiate(const engine::Template& prefab, Vector3 position, engine::Quaternion rotation,
                                engine::Transform* parent) {
  engine::GameObject* copy = engine::World::current().Instantiate(prefab, position, rotation, parent);
  copy->SetName(prefab.name);
  return copy->GetComponent<Creature>();
}

void Creature::Init() {
  if (view) view->Init();
  basePosition = position();
  Scenario* scenario = Scenario::Find();
  if (!scenario) {
    SetEnabled(false);  // placed, never woken
    return;
  }
  factions = &scenario->factions;
  sleepTimer = sleepTime.random(engine::Random::Visual());
}

void Creature::Start() { RandomizeTick(DELAY, engine::Random::Visual()); }

void Creature::FixedUpdate() {
  if (sleepTimer > 0) {
    sleepTimer -= engine::Time::fixedDeltaTime();
    return;
  }
  if (!GetTick(DELAY) || !factions) return;
  const Vector3 here = position();
  for (Faction* faction : *factions) {
    if (!faction || !faction->ally()) continue;
    for (Unit* unit : faction->units())
      if (unit && Utils::IsDistanceLow(unit->position(), here, activeRange)) {
        UpdateLocation();
        // One near unit is enough; going on would draw a new target and sleep time for each
        // further one.
        return;
      }
  }
}

void Creature::UpdateLocation() {
  engine::RandomGenerator& random = engine::Random::Visual();
  // The sleep runs from the order, not from the arrival, so a new walk may replace one still under
  // way.
  sleepTimer = sleepTime.random(random);
  const engine::Vector2 disc = random.insideUnitCircle();
  // The disc point is at most 1 long, so the drawn distance is an upper bound: (0.5, 0) times 2
  // ends 1 unit from home. Measuring from basePosition keeps repeated walks from drifting away.
  const Vector3 target = basePosition + Vector3{disc.x, 0, disc.y} * activeDistance.random(random);
  if (view) view->MoveTo(target);
}

// --- CreaturesController ---------------------------------------------------------

void CreaturesController::Init(Map& map) {
  if (!creaturePrefab) return;
  static constexpr int SQUARE[] = {Map::SAND};
  for (Vector3 point : ChoosePlaces(map, area, SQUARE, minDistance, maxDistance, engine::Random::Visual())) {
    Creature* creature = Creature::Instantiate(*creaturePrefab, point, engine::Quaternion::identity(), &goTransform());
    if (!creature) continue;
    creature->Init();
    creatures.push_back(creature);
  }
}

// --- CrabCreatureView ------------------------------------------------------------

void CrabCreatureView::Init() {
  effectsLibrary = EffectsLibrary::Find();
  if (viewMeshFilter && !skins.empty())
    viewMeshFilter->sharedMesh = skins[static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(skins.size())))];
  // The flag keeps a second Init from adding the handler twice, and tells OnDestroy whether there
  // is one to remove.
  if (crabAnimator && !listening_) {
    crabAnimator->onEvent.Add(this, &CrabCreatureView::OnAnimationEvent);
    listening_ = true;
  }
}

void CrabCreatureView::OnAnimationEvent(const std::string& name) {
  if (name == READY_TO_MOVE) ReadyToMove();
}

void CrabCreatureView::OnDestroy() {
  if (crabAnimator && listening_) crabAnimator->onEvent.Remove(this, &CrabCreatureView::OnAnimationEvent);
  listening_ = false;
}

void CrabCreatureView::Dust() {
  if (effectsLibrary) effectsLibrary->Emit(EffectsLibrary::EffectType::Dust, position() + dustOffset, dustSize);
}

void CrabCreatureView::MoveTo(Vector3 point) {
  if (crabAnimator) crabAnimator->SetBool(MOVE, true);
  Dust();
  // Starts from where the body is now, so a walk replaced halfway goes on without a jump.
  path = {position(), point};
  const float length = path.length();
  // A walk of no length, or a crab that cannot move, would never reach its end.
  if (!(length > 0) || !(speed > 0)) {
    timer = time = 0;
    Stop();
    return;
  }
  timer = time = length / speed;
}

void CrabCreatureView::Update() {
  // The timer stands still until the clip's event arrives, so a late event delays the walk but
  // does not shorten it.
  if (!(timer > 0) || !isReadyToMove) return;
  const float dt = engine::Time::deltaTime();
  if (!(dt > 0)) return;
  timer -= dt;
  // Progress runs from 0 to 1: with time 2 and timer 0.5 left, the body is at 0.75 of the path.
  const Vector3 p = Vector3::Slerp(path.startPoint, path.endPoint, 1 - timer / time);
  // Turns before moving, while p still lies ahead of the body.
  LookAt(p);
  SetPosition(p);
  if (timer <= 0) Stop();
}

void CrabCreatureView::Stop() {
  // Cleared so that the next walk waits for its own event.
  isReadyToMove = false;
  Dust();
  if (crabAnimator) crabAnimator->SetBool(MOVE, false);
}
