/*
 * Decides who owns a point, in two stages. FixedUpdate counts units every few physics steps and
 * leaves the result in challenger_ and occupants_. Update turns that balance into power_ over time
 * and hands the point over through SetFaction once the power runs out. SetFaction is where the
 * owner changes, and it also resets the capture, swaps the fog role and recolours the view. Map
 * building events only adjust a count that blocks or breaks off challenges to an owned point.
 */
#include "map/ControlPoint.h"

#include <algorithm>
#include <cmath>

#include "battle/faction/Faction.h"
#include "battle/scenario/Scenario.h"
#include "foundation/Utils.h"
#include "map/ControlPointView.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

void ControlPoint::Init(Map* map, int zone, const std::vector<Map::Point>& mineralsPoints) {
  zone_ = zone;
  mineralsPoints_.clear();
  gameObject().SetName("ControlPoint[" + std::to_string(zone) + "]");
  // Drops the handlers on the previous map first, so a repeated Init cannot leave this point
  // subscribed there or subscribed twice.
  LeaveMap();
  map_ = map;
  map->onBuildingAdded.Add(this, &ControlPoint::OnBuildingAdded);
  map->onBuildingRemoved.Add(this, &ControlPoint::OnBuildingRemoved);
  if (mineralPointTemplate) {
    for (const Map::Point& cell : mineralsPoints) {
      engine::Vector3 fieldPosition = map->MapToWorldPoint(cell, true);
      // The field faces the point along a map axis.
      engine::Quaternion rotation = Map::GetDirection(position(), fieldPosition);
      if (auto* field = MapElement::Instantiate<MineralPoint>(*mineralPointTemplate, fieldPosition, rotation,
                                                               &transform()))
        mineralsPoints_.push_back(field);
    }
  }
  scenario_ = Scenario::Find();
  // Applies the current owner, possibly none, to the fog and the view. It comes last so that
  // whoever hears onFactionUpdated finds the fields and the scenario in place.
  SetFaction(faction_);
}

void ControlPoint::LeaveMap() {
  if (Map* map = map_.get()) {
    map->onBuildingAdded.Remove(this, &ControlPoint::OnBuildingAdded);
    map->onBuildingRemoved.Remove(this, &ControlPoint::OnBuildingRemoved);
  }
  // With the reference empty a second call does nothing, so Init and OnDestroy can both call this
  // freely.
  map_.reset();
}

void ControlPoint::OnDestroy() { LeaveMap(); }

void ControlPoint::OnBuildingAdded(int zone) {
  if (zone == zone_) ++buildingsCount_;
}

void ControlPoint::OnBuildingRemoved(int zone) {
  if (zone == zone_) --buildingsCount_;
}

void ControlPoint::SetFaction(Faction* faction) {
  faction_ = faction;
  // Gives up the old fog role before the new one starts: a former dispeller stops lighting its
  // cells, and a former listener loses its callback.
  if (observer) observer->Release();
  challenger_ = nullptr;
  power_ = 1;
  // The view hides the ring at exactly 0 and 1, so this ends any capture display.
  SetCaptureProgress(1);
  if (view) view->SetColorScheme(faction ? faction->id : -1);
  if (faction && faction->ally()) {
    if (observer) observer->InitAsDispeller();
    if (view) view->SetVisibile(true);
  } else if (observer) {
    // The callback already runs once inside this call, which gives the view its starting
    // visibility.
    observer->InitAsListener([this](bool visible) {
      if (view) view->SetVisibile(visible);
    });
  } else if (view) {
    view->SetVisibile(true);  // no fog to hide it
  }
  if (faction) faction->AddControlPoint(this);
  onFactionUpdated(this, faction);
}

float ControlPoint::mineralsRate() const {
  if (mineralsPoints_.empty()) return 0;
  float sum = 0;
  for (const MineralPoint* field : mineralsPoints_) sum += field->resourcesRate();
  return sum / static_cast<float>(mineralsPoints_.size());
}

const std::vector<Faction*>& ControlPoint::battleFactions() const {
  return scenario_ ? scenario_->factions : factions;
}

int ControlPoint::GetTargetCounts(const Faction* faction) const {
  int count = 0;
  for (const Unit* unit : faction->units())
    if (Utils::IsRangeLow(unit->position(), position(), controlRange)) ++count;
  return count;
}

// Picks the invader with the most units in range, who must strictly outnumber the target. With 3
// defenders, enemies with 3 and 5 units yield the one with 5, while a lone enemy with 3 yields
// null. On a neutral point one unit is enough, and equal candidates resolve to the first in the
// list.
Faction* ControlPoint::FindChallenger(Faction* target) const {
  const std::vector<Faction*>& candidates = target ? target->enemies() : battleFactions();
  int best = target ? GetTargetCounts(target) : 0;
  Faction* result = nullptr;
  for (Faction* candidate : candidates) {
    int count = candidate->invader ? GetTargetCounts(candidate) : 0;
    if (count > best) {
      best = count;
      result = candidate;
    }
  }
  return result;
}

Faction* ControlPoint::FindResistance(Faction* challenger) const {
  int best = 0;
  Faction* result = nullptr;
  for (Faction* candidate : challenger->enemies()) {
    int count = candidate->invader ? GetTargetCounts(candidate) : 0;
    if (count > best) {
      best = count;
      result = candidate;
    }
  }
  return result;
}

void ControlPoint::Start() { RandomizeTick(20); }

void ControlPoint::FixedUpdate() {
  if (!GetTick(DELAY)) return;
  if (faction_) {
    if (!challenger_) {
      if (buildingsCount_ != 0) return;
      challenger_ = FindChallenger(faction_);
      if (!challenger_) return;
      if (view) view->SetCaptureColorScheme(challenger_->id);
    } else if (buildingsCount_ > 0) {
      challenger_ = nullptr;  // the power is left where it is and recovers
      return;
    }
    // May be zero or negative: 2 challengers against 5 defenders give -3, which makes Update
    // restore the owner's power.
    occupants_ = GetTargetCounts(challenger_) - GetTargetCounts(faction_);
  } else {
    if (!challenger_) {
      challenger_ = FindChallenger(nullptr);
      if (!challenger_) return;
      if (view) view->SetCaptureColorScheme(challenger_->id);
    }
    occupants_ = GetTargetCounts(challenger_);
    resistance_ = FindResistance(challenger_);
    if (resistance_) occupants_ -= GetTargetCounts(resistance_);
  }
}

void ControlPoint::Update() {
  float dt = engine::Time::deltaTime();
  if (challenger_) {
    if (occupants_ > 0) {
      power_ -= occupantsForceCurve.Evaluate(static_cast<float>(occupants_) / maxOccupants) * dt;
      // SetFaction puts power_ back to 1, so after a takeover the next line reports a progress of
      // 0.
      if (power_ <= 0) SetFaction(challenger_);
      SetCaptureProgress(engine::Mathf::Clamp01(1 - power_));
    } else {
      // A tie counts as a balance of 1, so the hold still recovers: with maxOccupants 20 the curve
      // is read at 0.05.
      float balance = static_cast<float>(std::max(std::abs(occupants_), 1));
      power_ += occupantsForceCurve.Evaluate(balance / maxOccupants) * dt;
      if (power_ >= 1) {
        // The challenge ends only at full power; until then the same challenger stays, even with
        // no units left in range.
        challenger_ = nullptr;
        power_ = 1;
      }
      SetCaptureProgress(1 - power_);
    }
  } else if (power_ < 1) {
    power_ = std::min(power_ + recoverForce * dt, 1.0f);
    SetCaptureProgress(engine::Mathf::Clamp01(1 - power_));
  }
}

void ControlPoint::SetCaptureProgress(float value) {
  if (view) view->SetCaptureProgress(value);
}
