// Shared between the audio module's sources: not part of its interface.
#pragma once

#include <vector>

namespace engine {
class AudioSource;
namespace audio_detail {
/// Every source that plays (heard or not), in the order they started.
std::vector<AudioSource*>& Playing();
}  // namespace audio_detail
}  // namespace engine
