/*
 * Adds no data to MechTechnology, but gives platforms their own type.
 */
#pragma once

#include "battle/MechTechnology.h"

class PlatformTechnology : public MechTechnology {};
