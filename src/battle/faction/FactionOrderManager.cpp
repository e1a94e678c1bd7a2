/*
 * Files, advances and retires a faction's building and mech orders, and announces each step
 * through events. The manager owns every order object for its whole life; the active lists and the
 * pools hold plain pointers, and a retired order is reused by a later one. An order's id is its
 * position in its active list, so ids shift when an earlier order leaves. Building orders gain
 * time in FixedUpdate, whereas a mech order gains it through its own Update, which calls back into
 * the manager.
 */
#include "battle/faction/FactionOrderManager.h"

#include <algorithm>

#include "engine/core/world.h"

// --- orders ------------------------------------------------------------------

float FactionOrderManager::Order::progress() const {
  // Loaded times are above 0; a zero time still reads as done rather than as NaN.
  if (time <= 0) return 1;
  // A timer of 3 out of 12 gives 0.25; the clamp hides the overshoot of the last step.
  return std::clamp(timer / time, 0.0f, 1.0f);
}

bool FactionOrderManager::Order::Update(float deltaTime) {
  timer += deltaTime;
  return time <= timer;
}

bool FactionOrderManager::MechOrder::Update(float deltaTime) {
  timer += deltaTime;
  // A copy: the handler may finish the order, and releasing it clears this very callback.
  if (Callback callback = updatedCallback) callback(this);
  // Still valid if the handler has just retired the order, because Release leaves timer and time
  // alone.
  return timer >= time;
}

void FactionOrderManager::MechOrder::Cancel() {
  if (Callback callback = canceledCallback) callback(this);
}

// Cuts the ties of a retired order, so a late Update or Cancel from someone still holding it no
// longer reaches the manager or a factory.
void FactionOrderManager::MechOrder::Release() {
  updatedCallback = nullptr;
  canceledCallback = nullptr;
  factory = nullptr;
}

// Detaches the factory but keeps updatedCallback and the timer. The order stays listed,
// GetAvailableMechOrder can offer it again, and work resumes from the time already reached.
void FactionOrderManager::MechOrder::Stop() {
  factory = nullptr;
  canceledCallback = nullptr;
}

// --- the manager -------------------------------------------------------------

FactionOrderManager::FactionOrderManager() = default;
FactionOrderManager::~FactionOrderManager() = default;

// Restores the rule that id equals list position, which GetBuildingOrder and GetMechOrder index
// by. After id 1 of 0, 1, 2 is removed, the former 2 becomes 1, so an id kept across a removal may
// name another order.
template <class T>
void FactionOrderManager::Renumber(std::vector<T*>& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i]->id = static_cast<int>(i);
}

FactionOrderManager::BuildingOrder* FactionOrderManager::AddBuildingOrder(int type, int price, float time) {
  BuildingOrder* order;
  if (!buildingsOrdersPool_.empty()) {
    order = buildingsOrdersPool_.front();
    buildingsOrdersPool_.pop();
  } else {
    auto made = std::make_unique<BuildingOrder>();
    order = made.get();
    orders_.push_back(std::move(made));
  }
  // A reused object carries its old values, so each field is set again before the event shows the
  // order to listeners.
  order->id = static_cast<int>(buildingsOrders_.size());
  order->type = type;
  order->price = price;
  order->time = time;
  order->timer = 0;
  buildingsOrders_.push_back(order);
  onBuildingOrderAdded(order);
  return order;
}

FactionOrderManager::MechOrder* FactionOrderManager::AddMechOrder(Unit::Kind kind, int platform, int weapon,
                                                                  int price, int supply, float time) {
  MechOrder* order;
  if (!mechsOrdersPool_.empty()) {
    order = mechsOrdersPool_.front();
    mechsOrdersPool_.pop();
  } else {
    auto made = std::make_unique<MechOrder>();
    order = made.get();
    orders_.push_back(std::move(made));
  }
  order->id = static_cast<int>(mechsOrders_.size());
  order->timer = 0;
  order->kind = kind;
  order->platform = platform;
  order->weapon = weapon;
  order->supply = supply;
  order->price = price;
  order->time = time;
  order->factory = nullptr;
  order->canceledCallback = nullptr;
  // Routes the order's own progress back here, which is how a finished mech order gets completed
  // and removed.
  order->updatedCallback = [this](MechOrder* o) { OnMechOrderUpdated(o); };
  mechsOrders_.push_back(order);
  // Raised once supply is filled in, because Faction::OnMechOrderAdded reserves that amount from
  // the order.
  onMechOrderAdded(order);
  return order;
}

FactionOrderManager::BuildingOrder* FactionOrderManager::GetBuildingOrder(int id) const {
  if (id < 0 || id >= static_cast<int>(buildingsOrders_.size())) return nullptr;
  return buildingsOrders_[static_cast<size_t>(id)];
}

FactionOrderManager::MechOrder* FactionOrderManager::GetMechOrder(int id) const {
  if (id < 0 || id >= static_cast<int>(mechsOrders_.size())) return nullptr;
  return mechsOrders_[static_cast<size_t>(id)];
}

bool FactionOrderManager::CheckBuildingOrder(int type) const {
  return std::any_of(buildingsOrders_.begin(), buildingsOrders_.end(),
                     [type](const BuildingOrder* o) { return o->type == type; });
}

// New orders are appended and removals keep the sequence, so the oldest unfinished order of that
// kind without a factory comes first.
FactionOrderManager::MechOrder* FactionOrderManager::GetAvailableMechOrder(Unit::Kind kind) const {
  for (MechOrder* order : mechsOrders_)
    if (!order->completed() && order->kind == kind && !order->factory) return order;
  return nullptr;
}

void FactionOrderManager::RemoveBuildingOrder(int id) {
  BuildingOrder* order = GetBuildingOrder(id);
  if (!order) return;
  buildingsOrders_.erase(buildingsOrders_.begin() + id);
  Renumber(buildingsOrders_);
  // Pooled only after its handlers ran, so one of them filing a new order gets a fresh object.
  onBuildingOrderRemoved(order);
  buildingsOrdersPool_.push(order);
}

void FactionOrderManager::CancelMechOrder(int id) {
  MechOrder* order = GetMechOrder(id);
  if (!order) return;
  // The order's own callback runs first, while its factory and list entry are still in place; the
  // event then lets the faction free the reserved supply before the order is retired.
  order->Cancel();
  onMechOrderCanceled(order);
  RemoveMechOrder(order);
}

void FactionOrderManager::RemoveMechOrder(MechOrder* order) {
  auto it = std::find(mechsOrders_.begin(), mechsOrders_.end(), order);
  // An order that is no longer active is ignored, which keeps it from entering the pool twice.
  if (it == mechsOrders_.end()) return;
  mechsOrders_.erase(it);
  onMechOrderRemoved(order);
  order->Release();
  Renumber(mechsOrders_);
  // Pooled last: a handler above that files a new order must not be handed this one.
  mechsOrdersPool_.push(order);
}

void FactionOrderManager::OnMechOrderUpdated(MechOrder* order) {
  if (order->completed()) {
    // Completion is announced before removal, so handlers still see the order listed, with its
    // design and factory.
    onMechOrderCompleted(order);
    RemoveMechOrder(order);
  } else {
    onMechOrderUpdated(order);
  }
}

void FactionOrderManager::FixedUpdate() { UpdateBuildingOrders(engine::Time::deltaTime()); }

void FactionOrderManager::UpdateBuildingOrders(float deltaTime) {
  // A copy: a handler may place a finished order, or file a new one, while we walk.
  std::vector<BuildingOrder*> orders = buildingsOrders_;
  for (BuildingOrder* order : orders) {
    // A finished building order stays listed until RemoveBuildingOrder takes it, but gets no more
    // time and no more update events.
    if (order->completed()) continue;
    // An earlier handler in this walk may have removed the order. The copied pointer is still
    // valid, as the manager keeps the object, but a retired order must not advance.
    if (std::find(buildingsOrders_.begin(), buildingsOrders_.end(), order) == buildingsOrders_.end()) continue;
    order->Update(deltaTime);
    onBuildingOrderUpdated(order);
  }
}
