// A engine header that wrongly reaches up into the game.
#pragma once
#include "src/map/Map.h"
