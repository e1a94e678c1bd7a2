/*
 * Logs the analyser's estimate for two unit lists, or does nothing without a controller or
 * analyser.
 */
#include "ai/AIDebug.h"

#include <string>

#include "ai/AIAnalyser.h"
#include "ai/AIController.h"
#include "engine/core/log.h"

void AIDebug::GetLogEffectivity() {
  if (!controller || !controller->analyser) return;
  float e = controller->analyser->GetEffectivity(units, targets);
  engine::Log::Info("Effectivity: " + std::to_string(e));
}
