/*
 * Turns finished building orders into buildings on the map. An order enters through
 * AddBuildingOrder and waits in the faction's queue until Perform finds it completed and hands it
 * to Place, which picks a control point and a free block there and passes both to the faction's
 * constructor. The constructor's start event then lists the building until it reports itself
 * initiated, so GetOrdersCount can add up queued orders and buildings still going up. Init has to
 * run first, since it makes the subscription that fills the building list.
 */
#include "ai/AIBuilder.h"

#include <algorithm>
#include <limits>

#include "ai/AIAnalyser.h"
#include "ai/AIController.h"
#include "ai/AIEconomic.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "foundation/Utils.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MineralPoint.h"

using engine::Vector3;

namespace {
/// Ground walkers' navigation areas: a refinery's drone walks to its minerals.
constexpr int GROUND_MASK = 16;
}  // namespace

bool AIBuilder::isReady() const {
  const Faction* f = faction();
  return f && f->orderManager && f->orderManager->isBuildingOrderAvailable();
}

void AIBuilder::Init(AIController* owner) {
  AIModule::Init(owner);
  orders.clear();
  buildings.clear();
  if (Faction* f = faction(); f && f->constructor) {
    // The constructor is remembered so that OnDestroy unsubscribes from the same object without
    // asking the faction for it again.
    constructor_ = f->constructor;
    constructor_->onBuildingStartConstruction.Add(this, &AIBuilder::OnBuildingStartConstruction);
  }
}

void AIBuilder::OnDestroy() {
  if (constructor_) constructor_->onBuildingStartConstruction.Remove(this, &AIBuilder::OnBuildingStartConstruction);
  constructor_ = nullptr;
  // Buildings still going up hold a handler that points at this module, so each must be released
  // before the list that finds them is cleared.
  for (Building* b : buildings) b->onInitiated.Remove(this, &AIBuilder::OnBuildingInitiated);
  buildings.clear();
}

void AIBuilder::OnBuildingStartConstruction(FactionConstructor*, Building* building) {
  // A building announced twice is listed and subscribed once; a second entry would count twice in
  // GetOrdersCount.
  if (!building || std::find(buildings.begin(), buildings.end(), building) != buildings.end()) return;
  buildings.push_back(building);
  building->onInitiated.Add(this, &AIBuilder::OnBuildingInitiated);
}

void AIBuilder::OnBuildingInitiated(Unit* unit) {
  unit->onInitiated.Remove(this, &AIBuilder::OnBuildingInitiated);
  auto it = std::find(buildings.begin(), buildings.end(), unit);
  if (it != buildings.end()) buildings.erase(it);
}

void AIBuilder::AddBuildingOrder(const BuildingTechnology* building) {
  Faction* f = faction();
  if (!building || !f || !f->orderManager) return;
  if (auto* order = f->orderManager->AddBuildingOrder(building->index, building->price, building->time))
    orders.push_back(order);
}

bool AIBuilder::CheckOrder(const BuildingTechnology* building) const { return GetOrdersCount(building) > 0; }

// Buildings are matched by technology pointer and orders by type index: two crates still opening
// plus one queued order of the same technology give 3. A null technology counts 0.
int AIBuilder::GetOrdersCount(const BuildingTechnology* building) const {
  if (!building) return 0;
  int count = 0;
  for (const Building* b : buildings)
    if (b->technology == building) ++count;
  for (const auto* order : orders)
    if (order->type == building->index) ++count;
  return count;
}

int AIBuilder::Perform(float) {
  if (!initiated) return 0;
  Faction* f = faction();
  if (!f || !f->orderManager) return 0;
  int placed = 0;
  // The loop head does not advance i: an erase moves the next order into the same slot, so only an
  // order that is still unfinished steps past it.
  for (size_t i = 0; i < orders.size();) {
    FactionOrderManager::BuildingOrder* order = orders[i];
    // Orders are pooled: one that left the queue some other way is no longer ours.
    const auto& queued = f->orderManager->buildingsOrders();
    if (std::find(queued.begin(), queued.end(), order) == queued.end()) {
      orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!order->completed()) {
      ++i;
      continue;
    }
    // Type and price are copied first because the pooled order must not be read once
    // RemoveBuildingOrder has released it. The drop event comes last, when the order has left both
    // lists and its price is back, so a listener that files a replacement does not meet the old
    // order.
    const int type = order->type;
    const int price = order->price;
    const bool built = Place(*order);
    if (!built) f->Refund(price);
    orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
    f->orderManager->RemoveBuildingOrder(order->id);
    if (built) ++placed;
    else onOrderDropped(type);
  }
  return placed;
}

bool AIBuilder::Place(const FactionOrderManager::BuildingOrder& order) {
  Faction* f = faction();
  if (!f->constructor) return false;
  ControlPoint* point = nullptr;
  Vector3 location;
  bool found = false;
  // A refinery depends on the economic module's choice of point and has no second choice: if that
  // point has no room, the order fails and Perform refunds it.
  if (order.type == static_cast<int>(Building::Type::Refinery)) {
    point = controller->economic ? controller->economic->GetOptimalMineralsPoint() : nullptr;
    found = point && GetEconomicLocation(point, location);
  } else {
    const bool production = order.type == static_cast<int>(Building::Type::Factory);
    auto locate = [&](const ControlPoint* p) {
      return production ? GetProductionLocation(p, location) : GetSupplyLocation(p, location);
    };
    point = GetSafeControlPoint();
    found = point && locate(point);
    // The safest point may have room only near its minerals: the bot's other safe
    // points, nearest its home first, take the building before it is given up.
    AIAnalyser* analyser = controller->analyser;
    // The search goes on only if a safe point existed at all. It follows the analyser's order and
    // stops at the first point with room, because locate has then already written the location.
    for (int i = 0; !found && point && analyser && i < analyser->keyPointsCount(); ++i) {
      AIData::KeyPoint* k = analyser->GetKeyPoint(i);
      if (k && k->controlPoint != point && k->faction() == f && !k->isSieged()) found = locate(k->controlPoint);
    }
  }
  if (!found) return false;
  f->constructor->ConstructBuilding(order.type, location, GetVisibility(location));
  return true;
}

// --- placement -------------------------------------------------------------------

namespace {
/// The first of the locations with a score below best, which it lowers; +infinity never wins.
template <class Score>
bool Lowest(const std::vector<Vector3>& locations, Score score, Vector3& location,
            float& best) {
  // The strict comparison keeps the earlier location on a tie. Scores 5, 3, 3 from a best of
  // infinity pick the second location; a further call with best at 3 and scores 4, 3 changes
  // nothing and returns false.
  bool found = false;
  for (const Vector3& p : locations) {
    const float d = score(p);
    if (d < best) {
      best = d;
      location = p;
      found = true;
    }
  }
  return found;
}
template <class Score>
bool Lowest(const std::vector<Vector3>& locations, Score score, Vector3& location) {
  float best = std::numeric_limits<float>::infinity();
  return Lowest(locations, score, location, best);
}
}  // namespace

// The returned reference is to one member buffer that the next call refills, so a caller must
// finish with it before asking for another zone. A zone without blocks gives an empty list.
const std::vector<Vector3>& AIBuilder::FreeLocations(const Map& m, int zone, int range) const {
  freeLocations_.clear();
  if (const auto* blocks = m.GetBuildingBlocks(zone))
    for (const BuildingBlock* block : *blocks)
      if (m.CheckBuildingLocation(block->location, zone, range))
        freeLocations_.push_back(m.MapToWorldPoint(block->location, true));
  return freeLocations_;
}

bool AIBuilder::GetEconomicLocation(const ControlPoint* controlPoint, Vector3& location) {
  Map* m = map();
  if (!m || !controlPoint || controlPoint->mineralsPoints().empty()) return false;
  // A half-width of 1 is asked for here, not buildingRange, so with the default of 2 a refinery
  // can fit into tighter gaps than other buildings.
  const auto& free = FreeLocations(*m, controlPoint->zone(), 1);
  // Over every field, then every free block: the least ground path wins, the first on a tie.
  float best = std::numeric_limits<float>::infinity();
  bool found = false;
  for (const MineralPoint* minerals : controlPoint->mineralsPoints()) {
    const Vector3 pivot = minerals->pivot();
    // The best distance carries over from field to field, and the |= keeps an earlier success when
    // a later field offers nothing nearer.
    found |= Lowest(free, [&](Vector3 p) { return m->GetNavMeshDistance(p, pivot, GROUND_MASK); }, location, best);
  }
  return found;
}

bool AIBuilder::GetProductionLocation(const ControlPoint* controlPoint, Vector3& location) const {
  Map* m = map();
  if (!m || !controlPoint) return false;
  const int zone = controlPoint->zone();
  Vector3 v = Vector3::zero();
  if (!controlPoint->mineralsPoints().empty()) {
    // Summing the negated offsets points away from the minerals. Fields at (6, 0, 0) and (0, 0, 8)
    // give (-6, 0, -8); with a building radius of 20 and a ratio of 0.75 the target lies 15 out,
    // at (-9, 0, -12) from the point.
    for (const MineralPoint* minerals : controlPoint->mineralsPoints()) v = v - minerals->localPosition();
  } else {
    // Without minerals the factory goes towards the map's centre as seen from this point, or as
    // seen from the faction's main point when this point's local position is zero.
    Vector3 from = controlPoint->position();
    const Faction* f = faction();
    if (controlPoint->localPosition() == Vector3::zero() && f && f->mainControlPoint())
      from = f->mainControlPoint()->position();
    v = m->centerPoint() - from;
  }
  // Mineral fields placed symmetrically around the point cancel out; the factory then goes to the centre.
  const Vector3 target = controlPoint->position() + v.normalized() * (m->GetBuildingRadius(zone) * productionRangeRatio);
  return Lowest(FreeLocations(*m, zone, buildingRange), [&](Vector3 p) { return Vector3::SqrDistance(p, target); },
                location);
}

bool AIBuilder::GetSupplyLocation(const ControlPoint* controlPoint, Vector3& location) const {
  Map* m = map();
  if (!m || !controlPoint) return false;
  const Vector3 center = controlPoint->position();
  return Lowest(
      FreeLocations(*m, controlPoint->zone(), buildingRange),
      [&](Vector3 p) {
        // Infinity rules a block out, as Lowest never accepts it. If every free block is too near
        // the minerals the search fails, and Place tries the bot's other points.
        return CheckDistance(controlPoint, p) ? Vector3::SqrDistance(p, center) : std::numeric_limits<float>::infinity();
      },
      location);
}

bool AIBuilder::CheckDistance(const ControlPoint* controlPoint, Vector3 location) const {
  for (const MineralPoint* minerals : controlPoint->mineralsPoints())
    if (Utils::IsRangeLow(location, minerals->pivot(), mineralsRange)) return false;
  return true;
}

float AIBuilder::GetBuildUpRatio(const ControlPoint* controlPoint) const {
  Map* m = map();
  if (!m || !controlPoint) return 1;
  const int zone = controlPoint->zone();
  const auto* blocks = m->GetBuildingBlocks(zone);
  // A zone with no block has no room at all.
  if (!blocks || blocks->empty()) return 1;
  int free = 0;
  for (const BuildingBlock* block : *blocks)
    if (m->CheckBuildingLocation(block->location, zone, buildingRange)) ++free;
  // With 12 blocks of which 3 are still free the ratio is 1 - 3/12 = 0.75.
  return 1 - static_cast<float>(free) / static_cast<float>(blocks->size());
}

ControlPoint* AIBuilder::GetSafeControlPoint() const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  const Faction* f = faction();
  if (!analyser || !f) return nullptr;
  ControlPoint* best = nullptr;
  // Starting at -1 with a ratio of 1 sends a point with the worst estimate to the tie branch,
  // where it can still be chosen as long as it is not completely built up.
  float bestEffectivity = -1;
  float bestRatio = 1;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    AIData::KeyPoint* k = analyser->GetKeyPoint(i);
    if (!k || k->faction() != f || k->isSieged()) continue;
    const float e = analyser->GetEffectivityAtPoint(k->position(), k->range());
    if (e > bestEffectivity) {
      best = k->controlPoint;
      bestEffectivity = e;
      bestRatio = std::max(optimalBuildUpRatio, GetBuildUpRatio(k->controlPoint));
    } else if (e == bestEffectivity) {
      // The floor makes lightly built points equal: at 0.5, ratios of 0.2 and 0.4 both count as
      // 0.5 and the earlier point stays, while 0.5 beats 0.75.
      const float ratio = std::max(optimalBuildUpRatio, GetBuildUpRatio(k->controlPoint));
      if (ratio < bestRatio) {
        best = k->controlPoint;
        bestRatio = ratio;
      }
    }
  }
  return best;
}

bool AIBuilder::GetVisibility(Vector3 location) const {
  const Faction* f = faction();
  if (f && f->ally()) return true;
  // Without a fog controller the place counts as unseen, unless the faction is an ally.
  const FogOfWarController* fog = FogOfWarController::Find();
  return fog && fog->GetVisibility(location);
}
