// Templates that the game loads by name from the stored resources (the
// persistent holders the menus create on first use). The program registers
// them at start; a name nobody registered loads nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace engine::Resources {
/// Makes the template loadable under its name; a second template of the same name replaces the first.
/// The template must outlive its registration.
void Add(const Template* t);
/// Forgets the template of that name.
void Remove(std::string_view name);
/// The template registered under the name; null when none.
const Template* Load(std::string_view name);
}  // namespace engine::Resources
