/*
 * Ties a module to its commander, whose current faction it looks up on each call, and switches its
 * work on and off.
 */
#include "ai/PiratesCommanderModule.h"

#include "ai/PiratesCommander.h"

Faction* PiratesCommanderModule::faction() const { return commander ? commander->faction() : nullptr; }

void PiratesCommanderModule::Init(PiratesCommander* owner) {
  commander = owner;
  initiated_ = true;
}

void PiratesCommanderModule::Release() { initiated_ = false; }
