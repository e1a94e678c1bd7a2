// Where the authored data lives: $IRONFIELD_CONTENT when set, else the source tree's content/.
#pragma once

#include <filesystem>

namespace content {
std::filesystem::path Directory();
}
