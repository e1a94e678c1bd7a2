/*
 * Keeps the one shared set of hooks, built on first use.
 */
#include "foundation/PlatformHooks.h"

PlatformHooks& PlatformHooks::current() {
  static PlatformHooks hooks;
  return hooks;
}
