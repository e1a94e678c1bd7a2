/*
 * Keeps borrowed template pointers in a name-keyed map that is created on first use, so static
 * initialisers elsewhere can register, and whose transparent comparison looks up a string_view
 * without copying it.
 */
#include "engine/core/resources.h"

#include <map>

namespace engine::Resources {
namespace {
std::map<std::string, const Template*, std::less<>>& Registry() {
  static std::map<std::string, const Template*, std::less<>> registry;
  return registry;
}
}  // namespace

void Add(const Template* t) {
  if (t) Registry()[t->name] = t;
}

void Remove(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

const Template* Load(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}
}  // namespace engine::Resources
