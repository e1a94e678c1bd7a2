// The base of the pirates' three modules: each keeps its commander and works
// in the physics step once it has been initiated, on a phase of its own.
#pragma once

#include "foundation/AObject.h"

class Faction;
class PiratesCommander;

class PiratesCommanderModule : public AObject {
 public:
  /// Physics steps: half a pirate second and a whole one.
  static constexpr int HALF_SEC_DELAY = 10;
  static constexpr int SEC_DELAY = 20;

  PiratesCommander* commander = nullptr;

  bool initiated() const { return initiated_; }
  /// The commander's faction; null before Init.
  Faction* faction() const;

  virtual void Init(PiratesCommander* owner);
  /// Stops the module's work; nothing in a battle calls it.
  virtual void Release();

 protected:
  /// The modules of one commander start on different steps.
  void Start() override { RandomizeTick(SEC_DELAY); }

 private:
  bool initiated_ = false;
};
