/*
 * Hands the two configured values to the current platform hooks on Awake.
 */
#include "foundation/QualityConfigure.h"

#include "foundation/PlatformHooks.h"

void QualityConfigure::Awake() {
  const auto& hooks = PlatformHooks::current();
  hooks.SetTargetFrameRate(targetFrameRate);
  hooks.SetQualityLevel(qualityLevel, true);
}
