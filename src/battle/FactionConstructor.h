// Builds a faction's buildings and mechs. Only a reference on the faction so far.
#pragma once

#include "engine/core/object.h"

class FactionConstructor : public engine::Component {};
