// The base of the bot controller's modules: each is a component of the opponent
// template that the controller hands a turn to.
#pragma once

#include "foundation/AObject.h"

class AIController;
class Faction;
class Map;

class AIModule : public AObject {
 public:
  AIController* controller = nullptr;
  bool initiated = false;

  /// The controller's battle map.
  Map* map() const;
  /// The controller's faction.
  Faction* faction() const;

  /// Keeps the controller and starts the module.
  virtual void Init(AIController* owner);
  /// The module's turn; returns the number of actions it took.
  virtual int Perform(float deltaTime);
  /// Stops the module's own decisions (the bot gave up).
  virtual void Release();
  /// How well the module's field stands, in the module's own measure.
  virtual float GetEffectivity();

  /// Buys something of that price through a module's reserve: from the reserve
  /// alone when it holds enough, else the reserve and the faction's minerals
  /// together (the reserve is then spent). False, and nothing taken, when neither can.
  static bool PayThroughReserve(Faction& faction, int& reserved, int price);
  /// What a turn that could not buy sets aside: intensity x income rounded (halves
  /// to even), taken from the faction into the reserve when it can pay it.
  static void PutAside(Faction& faction, int& reserved, float intensity, int income);
  /// Gives a positive reserve back to the faction (when there is one) and empties it.
  static void GiveBack(Faction* faction, int& reserved);
};
