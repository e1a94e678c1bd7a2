// What a weapon can hit. Stored as authored integers, so values outside the
// three kinds can reach the code; they hit nothing.
#pragma once

enum class WeaponKind : int { Universal = 0, AntiGround = 1, AntiAir = 2 };
