// Tests that listen to the interface's sounds: the game's sound set-up over a
// silent device, and which sounds the interface sources are playing.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/audio/SoundContent.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "game/SoundTemplates.h"
#include "game/services/SoundManager.h"

namespace playertest {

class SoundFixture : public ::testing::Test {
 protected:
  using Sound = SoundManager::Sound;
  void SetUp() override {
    engine::AudioDevice::OpenNull();
    engine::Prefs::DeleteAll();
    std::string error;
    ASSERT_TRUE(SoundTemplates::Register(content::audio::Folder(), &error)) << error;
  }
  void TearDown() override {
    engine::Resources::Remove("SoundManager");
    engine::Prefs::DeleteAll();
    engine::AudioDevice::Close();
  }
  /// The interface sounds playing now, by sound; then all of them stopped.
  static std::map<Sound, int> Heard(SoundManager& m) {
    std::map<Sound, int> heard;
    for (auto& s : m.audioSources)
      if (s && s->isPlaying())
        for (int k = 0; k < SoundManager::SOUND_COUNT; ++k)
          if (s->clip() == m.clips[static_cast<size_t>(k)]) ++heard[static_cast<Sound>(k)];
    for (auto& s : m.audioSources)
      if (s) s->Stop();
    return heard;
  }
  static std::map<Sound, int> Only(Sound s) { return {{s, 1}}; }
};

}  // namespace playertest
