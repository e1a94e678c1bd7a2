// The pirates' economy: a fixed income every second while the army is below
// its cap, and every seventh second one build order: a station on a hidden
// free spot, or one pirate mech at each of several stations for one price.
#pragma once

#include <vector>

#include "ai/PiratesCommanderModule.h"

class Station;

class PiratesEconomicModule : public PiratesCommanderModule {
 public:
  enum class BuildOrder : int { Station = 0, Pirate = 1 };

  /// The station's building index, and the pirate mech's design.
  static constexpr int STATION_INDEX = 0;
  static constexpr int WEAPON_INDEX = 0;
  static constexpr int PLATFORM_INDEX = 0;
  /// Seconds that pass between order steps, less one.
  static constexpr int SPAWN_COOLDOWN = 5;

  /// Minerals earned per second.
  int defaultIncome = 0;
  /// Head first; the template may start it with entries.
  std::vector<BuildOrder> buildOrders;

  /// Takes the station's and the pirate mech's prices from the faction's constructor.
  void Init(PiratesCommander* owner) override;
  /// One pirate second: the income, then the order step on every seventh.
  void Step();
  /// The order step: queues an order when there is none, else handles the head one.
  void ProcessOrders();

 protected:
  void FixedUpdate() override;

 private:
  BuildOrder ChooseOrder() const;
  /// The head station order: false when it must wait for minerals.
  bool BuildStation();
  /// The head pirate order: false when it must wait for minerals.
  bool BuildPirates();

  int stationPrice = 0;
  int piratePrice = 0;
  int cooldown = 0;
  /// The stations not yet used in this order step.
  std::vector<Station*> stations;
};
