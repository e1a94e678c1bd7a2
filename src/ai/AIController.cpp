/*
 * Sets a bot up, paces its modules and answers its faction's events. Init draws the difficulty's
 * values, initialises the modules and hooks the event handlers; FixedUpdate then hands control to
 * one module slot at a time and turns the actions it reports into a cooldown. DynamicTacticControl
 * steers the modules only by writing their intensity fields and the commander's state. Each
 * faction object that was subscribed to is kept in its own pointer, so that Unsubscribe can undo
 * exactly what was set up.
 */
#include "ai/AIController.h"

#include <algorithm>

#include "ai/AITurnTimes.h"
#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIDebug.h"
#include "ai/AIEconomic.h"
#include "ai/AIMilitary.h"
#include "ai/AIOpening.h"
#include "ai/AITechnology.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/units/Factory.h"
#include "engine/core/log.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

namespace {
// A missing module reports zero actions, so its slot passes without adding any cooldown.
int Turn(AIModule* module, float d) { return module ? module->Perform(d) : 0; }

const char* StateName(AICommander::State state) {
  switch (state) {
    case AICommander::State::Passive: return "Passive";
    case AICommander::State::Aggressive: return "Aggressive";
    case AICommander::State::Surrender: return "Surrender";
  }
  return "Passive";
}
}  // namespace

AIController* AIController::Instantiate(const engine::Template& opponentTemplate, engine::Transform* parent) {
  engine::GameObject* copy = engine::World::current().Instantiate(opponentTemplate, parent);
  return copy->GetComponent<AIController>();
}

// --- set-up ----------------------------------------------------------------------

void AIController::Init(int id, Scenario* s, Faction* f, const std::vector<std::string>& technologies,
                        int difficulty) {
  SetId(id);
  SetTick(id);
  if (levels.empty()) {
    engine::Log::Error(gameObject().name() + " has no difficulty levels; it plays one action a second, untaxed.");
    aps = 1;
  } else {
    // Out-of-range difficulties are clamped: with three levels, 5 plays level 2 and -1 plays level
    // 0.
    int last = static_cast<int>(levels.size()) - 1;
    difficulty_ = std::clamp(difficulty, 0, last);
    if (difficulty_ != difficulty)
      engine::Log::Warning("Difficulty " + std::to_string(difficulty) + " has no level; the bot plays level " +
                           std::to_string(difficulty_) + ".");
    const Level& level = levels[static_cast<size_t>(difficulty_)];
    // Set before the modules are initialised, so the opening has its cap when its own Init runs.
    if (opening) opening->SetLevel(level.openingLevel);
    aps = level.aps.GetRandom(true);
    accuracy = level.accuracy.GetRandom(LEVEL_DELTA);
    incomeTax = level.incomeTax.GetRandom(LEVEL_DELTA);
    if (aps < 1) {
      // The cooldown divides by it; the level files refuse such levels, this guards hand-made ones.
      engine::Log::Warning("A bot drew " + std::to_string(aps) + " actions per second; it plays 1.");
      aps = 1;
    }
  }
  // An untaxed bot never listens. The faction is remembered so that the handler is later removed
  // from the same object.
  if (incomeTax > 0 && f) {
    f->onResourcesAdded.Add(this, &AIController::OnResourcesAdded);
    taxed_ = f;
  }
  Init(s, f, technologies);
}

void AIController::Init(Scenario* s, Faction* f, const std::vector<std::string>& technologies) {
  FactionController::Init(s, f, technologies);
  InitTechnologies(technologies);
  // Chosen before the module loop, so the modules can find it during their Init.
  if (knowledgeBaseOf && f) knowledgeBase = knowledgeBaseOf(*f);
  // Later modules subscribe to the analyser and read its key points.
  for (AIModule* module : std::initializer_list<AIModule*>{analyser, builder, economic, technology, military,
                                                           commander, opening, debug})
    if (module) module->Init(this);
  // Without a faction the modules are still initialised, but no faction events are hooked and
  // nothing is spawned.
  if (!f) return;
  ControlPoint* main = f->mainControlPoint();
  startZone_ = main ? main->zone() : Map::NULL_ZONE;
  engine::Vector3 location;
  // When no rally point is found, the first mech starts at the control point itself.
  if (main && !GetOptimalRallyPoint(*main, location)) location = main->position();
  if (f->orderManager) {
    f->orderManager->onMechOrderCompleted.Add(this, &AIController::OnMechOrderCompleted);
    orders_ = f->orderManager;
  }
  f->onControlPointRemoved.Add(this, &AIController::OnControlPointRemoved);
  watched_ = f;
  if (main) SpawnDefaultMech(location, 0, 0);
  SpawnDefaultRefinery();
}

// Only the turns stop here; the event subscriptions last until OnDestroy.
void AIController::ScenarioComplete(bool) { SetEnabled(false); }

void AIController::OnDestroy() { Unsubscribe(); }

// Clearing the pointers makes a second call do nothing.
void AIController::Unsubscribe() {
  if (taxed_) taxed_->onResourcesAdded.Remove(this, &AIController::OnResourcesAdded);
  if (orders_) orders_->onMechOrderCompleted.Remove(this, &AIController::OnMechOrderCompleted);
  if (watched_) watched_->onControlPointRemoved.Remove(this, &AIController::OnControlPointRemoved);
  taxed_ = nullptr;
  orders_ = nullptr;
  watched_ = nullptr;
}

// --- pacing ----------------------------------------------------------------------

void AIController::FixedUpdate() {
  if (!GetTick(DELAY)) return;
  // One tick stands for DELAY physics steps: at a fixed step of 0.02 s, d is 0.04 s.
  const float d = static_cast<float>(DELAY) * engine::Time::fixedDeltaTime();
  // Returning here leaves timer_ and moduleIndex_ alone, so timer_ adds up only the ticks on which
  // a turn ran, not the time spent cooling down. The tick that brings the cooldown to zero or
  // below still returns; the next one acts.
  if (cooldown_ > 0) {
    cooldown_ -= d;
    return;
  }
  ai::TurnTimer clock(&ai::TurnTimes::bots);
  int actions = 0;
  // The analyser and the builder share slot 0, so both act in the same turn and their actions are
  // added together.
  switch (moduleIndex_++ % MODULES_COUNT) {
    case 0: actions = Turn(analyser, d) + Turn(builder, d); break;
    case 1: actions = Turn(economic, d); break;
    case 2: actions = Turn(technology, d); break;
    case 3: actions = Turn(military, d); break;
    default: actions = Turn(commander, d); break;
  }
  timer_ += d;
  if (timer_ > ANALYSE_COOLDOWN) {
    timer_ = 0;
    if (opening && !opening->done())
      actions += opening->Perform(d);
    else
      DynamicTacticControl();
  }
  // At 4 aps, three actions cost 0.75 s. A turn without actions leaves no cooldown, so the next
  // tick can act at once. The opening's actions are paid for here too.
  cooldown_ = (1.0f / static_cast<float>(aps)) * static_cast<float>(actions);
}

// Army effectivity picks one of three bands: above 0.5, above 0 up to 0.5, and the rest. Within
// each band a technology effectivity above 1 lowers the technology intensity, and in the upper two
// it raises the military one in exchange. All five modules must be present, since their fields are
// written without further checks.
void AIController::DynamicTacticControl() {
  if (!analyser || !economic || !technology || !military || !commander) return;
  const float e = analyser->GetArmyEffectivity();
  const bool research = technology->GetEffectivity() > 1;
  if (e > 0.5f) {
    economic->intensity = 1.0f;
    technology->intensity = research ? 0.5f : 0.75f;
    military->intensity = research ? 0.75f : 0.5f;
    commander->intensity = 1.0f;
  } else if (e > 0) {
    economic->intensity = economic->GetEffectivity() > 0.5f ? 0.5f : 0.75f;
    technology->intensity = research ? 0.25f : 0.5f;
    military->intensity = research ? 1.0f : 0.75f;
    commander->intensity = 0.5f;
  } else {
    economic->intensity = analyser->GetSafetyRatio() > 0.5f ? 0.5f : 0.25f;
    if (research) {
      technology->intensity = 0;
      technology->ResetReservedResources();
    } else {
      technology->intensity = 0.5f;
    }
    military->intensity = 1.0f;
    commander->intensity = 0;
  }
  // A bot that gave up stays in its last assault.
  if (commander->state == AICommander::State::Passive) {
    // The two thresholds keep the posture from flickering: it turns aggressive above 0.75 and goes
    // back only below 0.5, with a weak army as well. At 0.6 whichever posture is set stays.
    if (military->GetEffectivity() > 0.75f) commander->state = AICommander::State::Aggressive;
  } else if (commander->state == AICommander::State::Aggressive) {
    if (e < 0.5f && military->GetEffectivity() < 0.5f) commander->state = AICommander::State::Passive;
  }
}

// --- events ----------------------------------------------------------------------

void AIController::OnResourcesAdded(int value) {
  Faction* f = faction();
  // Small incomes can round to no tax: at a rate of 0.1, an income of 4 gives 0 and is left alone,
  // while 30 gives 3.
  int tax = engine::Mathf::RoundToInt(incomeTax * static_cast<float>(value));
  // A tax the faction cannot pay is skipped.
  if (f && tax > 0) f->Payment(tax);
}

// The finished mech appears at the factory that took the order; an order without a factory
// produces none.
void AIController::OnMechOrderCompleted(FactionOrderManager::MechOrder* order) {
  Faction* f = faction();
  if (!f || !f->constructor || !order || !order->factory) return;
  f->constructor->ConstructMech(order->platform, order->weapon, order->factory->GetSpawnPoint());
}

// Only the loss of the current main point matters, and a replacement found by the analyser ends
// the matter. The flag is raised before the modules are released, so further point losses during
// or after the surrender return at the first check.
void AIController::OnControlPointRemoved(ControlPoint* point) {
  Faction* f = faction();
  if (!f || surrendered_ || point != f->mainControlPoint()) return;
  if (analyser && analyser->FindNewMainControlPoint()) return;
  // Nothing to fall back to: the bot gives up, and its army makes one last assault.
  surrendered_ = true;
  for (AIModule* module : std::initializer_list<AIModule*>{analyser, builder, economic, technology, military, commander})
    if (module) module->Release();
  // The scenario is told last, when the modules have already switched to their surrender
  // behaviour.
  if (scenario) scenario->Surrender(this);
}

// startZone_ dates from Init, so the summary keeps the original zone even if the main point has
// moved since. A missing opening or commander is reported as "None" or "Passive".
AIController::Summary AIController::GetSummary() const {
  Summary s;
  s.faction = faction() ? faction()->gameObject().name() : std::string();
  s.startZone = startZone_;
  s.difficulty = difficulty_;
  s.aps = aps;
  s.accuracy = accuracy;
  s.incomeTax = incomeTax;
  s.tactic = opening ? opening->tactic : "None";
  s.state = commander ? StateName(commander->state) : "Passive";
  s.surrendered = surrendered_;
  return s;
}
