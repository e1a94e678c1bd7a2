/*
 * Picks one opening among those the bot's level and faction allow and turns its phases into stages
 * that run one after another. Starting a stage applies its intensities and posture; Perform then
 * hands the turn to it until it completes, and its callback starts the next. The queue holds plain
 * pointers while owned_ keeps the stages alive, because a stage completes from inside its own
 * call. A stage may have hooked events, so dropping the opening or destroying the module releases
 * the active one first.
 */
#include "ai/AIOpening.h"

#include <algorithm>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIController.h"
#include "ai/AIEconomic.h"
#include "ai/AIKnowledgeBase.h"
#include "ai/AIMilitary.h"
#include "ai/AITechnology.h"
#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "engine/core/random.h"

namespace {
/// Below this share of enemy mechs not heading for the bot, a losing bot drops its opening.
constexpr float ABANDON_SAFETY_RATIO = 0.75f;
}  // namespace

// --- the opening -------------------------------------------------------------------

void AIOpening::Init(AIController* owner) {
  AIModule::Init(owner);
  owned_.clear();
  stages_.clear();
  activeStage_ = nullptr;
  tactic = "None";
  const Faction* f = faction();
  // Returning here, or below without candidates, leaves the tactic at "None" and done() true.
  if (!f || !owner->knowledgeBase) return;
  std::vector<const AIData::Opening*> candidates;
  for (const AIData::Opening& o : owner->knowledgeBase->openings)
    if (o.level <= level_ && o.CheckAvailability(*f)) candidates.push_back(&o);
  if (candidates.empty()) return;
  const AIData::Opening& chosen = *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  tactic = chosen.name;
  for (const AIData::Opening::Phase& phase : chosen.phases) {
    std::unique_ptr<Stage> stage;
    switch (phase.condition) {
      case AIData::Opening::Phase::Condition::Structure: {
        auto s = std::make_unique<BuildingStage>();
        // When the faction has no technology at that index the list stays empty, and the stage
        // completes on its first turn.
        if (const auto* t = f->GetTechnologyByIndex<BuildingTechnology>(phase.param)) s->buildings.push_back(t);
        stage = std::move(s);
        break;
      }
      case AIData::Opening::Phase::Condition::Units: {
        auto s = std::make_unique<UnitsStage>();
        s->SetUnitsCount(phase.param);
        stage = std::move(s);
        break;
      }
      default: stage = std::make_unique<Stage>(); break;
    }
    stage->economic = phase.economic;
    stage->technology = phase.technology;
    stage->military = phase.military;
    stage->commander = static_cast<AICommander::State>(phase.commander);
    stages_.push_back(stage.get());
    owned_.push_back(std::move(stage));
  }
  NextStage();
}

void AIOpening::NextStage() {
  // After the last stage done() turns true, while the intensities and posture that stage set
  // remain in force until something else changes them.
  if (stages_.empty()) {
    activeStage_ = nullptr;
    return;
  }
  activeStage_ = stages_.front();
  stages_.erase(stages_.begin());
  activeStage_->Init(this, [this](Stage*) { NextStage(); });
}

int AIOpening::Perform(float) {
  if (!activeStage_) return 0;
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  // Both conditions must hold: an army effectivity of -0.2 drops the opening at a safety ratio of
  // 0.7 but not at 0.8. The stage is released rather than completed, since Complete would call
  // back and start the next one.
  if (analyser && analyser->GetArmyEffectivity() < 0 && analyser->GetSafetyRatio() < ABANDON_SAFETY_RATIO) {
    activeStage_->Release();
    stages_.clear();
    activeStage_ = nullptr;
    return 0;
  }
  return activeStage_->Perform();
}

void AIOpening::OnDestroy() {
  if (activeStage_) activeStage_->Release();
  activeStage_ = nullptr;
  stages_.clear();
  owned_.clear();
}

// --- stages ----------------------------------------------------------------------

void AIOpening::Stage::Init(AIOpening* opening, Callback onComplete) {
  callback = std::move(onComplete);
  controller = opening->controller;
  if (!controller) return;
  // These overwrite the modules' own values; an intensity of 0 stops the economy or the military
  // from acting until something raises it again.
  if (controller->economic) controller->economic->intensity = economic;
  if (controller->technology) controller->technology->intensity = technology;
  if (controller->military) controller->military->intensity = military;
  if (controller->commander) controller->commander->state = commander;
}

// The plain stage waits for nothing: Init has applied its settings, so its first turn ends it.
int AIOpening::Stage::Perform() {
  Complete();
  return 0;
}

void AIOpening::Stage::Complete() {
  // Its handlers come off before the next stage starts, so a finished stage no longer reacts to
  // events.
  Release();
  // The callback starts the next stage; this one stays alive, owned by the opening.
  if (callback) callback(this);
}

void AIOpening::BuildingStage::Init(AIOpening* opening, Callback onComplete) {
  // The base call comes first because it sets the controller that the lines below read.
  Stage::Init(opening, std::move(onComplete));
  opening_ = opening;
  faction_ = controller ? controller->faction() : nullptr;
  if (faction_) faction_->onBuildingAdded.Add(this, &BuildingStage::OnBuildingAdded);
  if (controller && controller->builder) controller->builder->onOrderDropped.Add(this, &BuildingStage::OnOrderDropped);
}

void AIOpening::BuildingStage::Release() {
  if (faction_) faction_->onBuildingAdded.Remove(this, &BuildingStage::OnBuildingAdded);
  faction_ = nullptr;
  if (controller && controller->builder) controller->builder->onOrderDropped.Remove(this, &BuildingStage::OnOrderDropped);
}

void AIOpening::BuildingStage::OnBuildingAdded(Building* building) {
  // One new building strikes one entry, so a technology listed twice has to be built twice.
  // Buildings that are not listed change nothing.
  auto it = std::find(buildings.begin(), buildings.end(), building->technology);
  if (it != buildings.end()) buildings.erase(it);
}

void AIOpening::BuildingStage::OnOrderDropped(int type) {
  // The builder found no place for it: the stage goes on as if it stood, so the opening never sticks.
  auto it = std::find_if(buildings.begin(), buildings.end(),
                         [type](const BuildingTechnology* t) { return t && t->index == type; });
  if (it != buildings.end()) buildings.erase(it);
}

int AIOpening::BuildingStage::Perform() {
  if (buildings.empty()) {
    Complete();
    return 0;
  }
  Faction* f = controller ? controller->faction() : nullptr;
  AIBuilder* builder = controller ? controller->builder : nullptr;
  const BuildingTechnology* head = buildings.front();
  // An order the builder already holds is waited for, so the head is not paid for twice.
  if (!f || !builder || !builder->isReady() || builder->CheckOrder(head)) return 0;
  // Its requirements first: the first missing one goes to the front, unless it is on its way.
  for (const BuildingTechnology* r : head->requirements) {
    if (f->CheckTechnology(r)) continue;
    // The requirement becomes the head on the next turn and has its own requirements checked the
    // same way. If A needs B and B needs C, the orders go out as C, B, A.
    if (!builder->CheckOrder(r)) buildings.insert(buildings.begin(), r);
    return 0;
  }
  // Pays straight from the faction, without a reserve; when the minerals fall short, the next turn
  // tries again.
  if (!f->Payment(head->price)) return 0;
  builder->AddBuildingOrder(head);
  return 1;
}

void AIOpening::UnitsStage::Init(AIOpening* opening, Callback onComplete) {
  Stage::Init(opening, std::move(onComplete));
  faction_ = controller ? controller->faction() : nullptr;
  if (faction_) faction_->onMechAdded.Add(this, &UnitsStage::OnMechAdded);
}

void AIOpening::UnitsStage::Release() {
  if (faction_) faction_->onMechAdded.Remove(this, &UnitsStage::OnMechAdded);
  faction_ = nullptr;
}

// The count may drop below 0 when several mechs arrive between turns, which Perform treats as
// reached.
void AIOpening::UnitsStage::OnMechAdded(Mech*) { --unitsCount_; }

int AIOpening::UnitsStage::Perform() {
  // Completion waits for the turn instead of happening in OnMechAdded, so the handler is not
  // removed while its event is being raised.
  if (unitsCount_ <= 0) Complete();
  return 0;
}
