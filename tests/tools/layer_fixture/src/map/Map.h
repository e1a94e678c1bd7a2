// The game may use the engine.
#pragma once
#include "engine/core/clock.h"
