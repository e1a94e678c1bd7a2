// A faction's production queues: building orders, paid when filed, that run their
// own timers and then wait to be placed; and mech orders, whose supply is reserved
// when filed, that an idle factory of the right kind claims and advances.
//
// The manager neither checks the limits nor takes payment: callers test
// isBuildingOrderAvailable / isMeshOrderAvailable and Faction::Payment first, and
// refund a cancelled order themselves. Order ids are list positions and are
// renumbered whenever an order leaves its list, so holders of an id follow
// onBuildingOrderRemoved and onMechOrderRemoved. Order objects are pooled: a
// removed order keeps its last values until it is filed again, so the removal
// handlers still read them.
#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <type_traits>
#include <vector>

#include "battle/units/Unit.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class Factory;

class FactionOrderManager : public engine::Component {
 public:
  class Order {
   public:
    virtual ~Order() = default;
    /// Position in its list.
    int id = 0;
    /// Seconds of production needed.
    float time = 0;
    /// Seconds of production done.
    float timer = 0;

    bool completed() const { return time <= timer; }
    /// timer / time clamped to [0, 1].
    float progress() const;
    /// Adds deltaTime; whether the order is now finished.
    virtual bool Update(float deltaTime);
  };

  class BuildingOrder : public Order {
   public:
    /// A Building::Type value.
    int type = 0;
    /// Minerals paid when it was filed: the full refund when it is cancelled.
    int price = 0;
  };

  class MechOrder : public Order {
   public:
    using Callback = std::function<void(MechOrder*)>;

    /// Only a factory building this kind takes the order.
    Unit::Kind kind = Unit::Kind::Ground;
    /// Platform and weapon index of the design.
    int platform = 0;
    int weapon = 0;
    /// Supply the mech will take; reserved by the faction while the order is queued.
    int supply = 0;
    /// Minerals paid when it was filed.
    int price = 0;
    /// The factory working on it, or null.
    Factory* factory = nullptr;
    /// The manager's progress handler, set when the order is filed.
    Callback updatedCallback;
    /// The working factory's handler, called when the order is cancelled.
    Callback canceledCallback;

    /// Adds deltaTime and tells the manager; whether the order is finished (read after that).
    bool Update(float deltaTime) override;
    /// Lets the working factory go of the order.
    void Cancel();
    /// Clears both callbacks and the factory.
    void Release();
    /// Clears the factory and its cancel handler; the order keeps its timer.
    void Stop();
  };

  static constexpr int DEFAULT_BUILDING_ORDERS = 3;
  static constexpr int DEFAULT_MECH_ORDERS = 5;
  /// Limit of the building list (finished orders waiting to be placed count).
  int maxBuildingOrders = DEFAULT_BUILDING_ORDERS;
  /// Limit of the mech list.
  int maxMechsOrders = DEFAULT_MECH_ORDERS;
  /// No operation reads or writes it.
  int reservedSuppy = 0;

  /// A building order advanced (also on the step it finishes; see completed).
  engine::Event<BuildingOrder*> onBuildingOrderUpdated;
  engine::Event<BuildingOrder*> onBuildingOrderAdded;
  /// A building order left the list; the others are already renumbered.
  engine::Event<BuildingOrder*> onBuildingOrderRemoved;
  engine::Event<MechOrder*> onMechOrderAdded;
  /// A factory advanced a mech order that is not finished.
  engine::Event<MechOrder*> onMechOrderUpdated;
  engine::Event<MechOrder*> onMechOrderCompleted;
  engine::Event<MechOrder*> onMechOrderCanceled;
  engine::Event<MechOrder*> onMechOrderRemoved;

  FactionOrderManager();
  ~FactionOrderManager() override;

  /// In filing order.
  const std::vector<BuildingOrder*>& buildingsOrders() const { return buildingsOrders_; }
  const std::vector<MechOrder*>& mechsOrders() const { return mechsOrders_; }

  bool isBuildingOrderAvailable() const { return static_cast<int>(buildingsOrders_.size()) < maxBuildingOrders; }
  bool isMeshOrderAvailable() const { return static_cast<int>(mechsOrders_.size()) < maxMechsOrders; }

  /// Files a paid building order; raises onBuildingOrderAdded.
  BuildingOrder* AddBuildingOrder(int type, int price, float time);
  /// The same with a Building::Type.
  template <class E>
    requires std::is_enum_v<E>
  BuildingOrder* AddBuildingOrder(E type, int price, float time) {
    return AddBuildingOrder(static_cast<int>(type), price, time);
  }
  /// Files a paid mech order; raises onMechOrderAdded (the faction reserves the supply).
  MechOrder* AddMechOrder(Unit::Kind kind, int platform, int weapon, int price, int supply, float time);
  /// The same from a design's Mech::Info.
  template <class Info>
  MechOrder* AddMechOrder(const Info& info) {
    return AddMechOrder(info.kind, info.platform, info.weapon, info.price, info.supply, info.time);
  }

  /// The order at that list position; null when there is none.
  BuildingOrder* GetBuildingOrder(int id) const;
  MechOrder* GetMechOrder(int id) const;
  /// Whether any building order, finished or not, has that type.
  bool CheckBuildingOrder(int type) const;
  template <class E>
    requires std::is_enum_v<E>
  bool CheckBuildingOrder(E type) const {
    return CheckBuildingOrder(static_cast<int>(type));
  }
  /// The first unfinished order of that kind that no factory works on; null when none.
  MechOrder* GetAvailableMechOrder(Unit::Kind kind) const;

  /// Takes the order at that position off the list and renumbers the rest, then
  /// raises onBuildingOrderRemoved. An id off the list does nothing.
  void RemoveBuildingOrder(int id);
  /// Lets the working factory go, raises onMechOrderCanceled, then removes the order.
  void CancelMechOrder(int id);
  /// Takes the order off the list, raises onMechOrderRemoved, releases it,
  /// renumbers the rest, and only then pools it.
  void RemoveMechOrder(MechOrder* order);

  /// Advances the unfinished building orders by the physics step.
  void FixedUpdate() override;
  /// Advances the unfinished building orders by deltaTime, announcing each.
  void UpdateBuildingOrders(float deltaTime);

 private:
  void OnMechOrderUpdated(MechOrder* order);
  template <class T>
  static void Renumber(std::vector<T*>& list);

  std::vector<BuildingOrder*> buildingsOrders_;
  std::vector<MechOrder*> mechsOrders_;
  std::queue<BuildingOrder*> buildingsOrdersPool_;
  std::queue<MechOrder*> mechsOrdersPool_;
  /// Every order object ever made; the lists and pools only point into it.
  std::vector<std::unique_ptr<Order>> orders_;
};
