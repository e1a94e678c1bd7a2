// What an outside test driver needs to play the game in a real window as a
// person would: a JSON file with the active scene, the current state of every
// interface states controller, the shown screens, the window-pixel rectangles
// of the shown buttons by name and, in a battle, a few points on the battlefield
// (a free building cell, the way to the enemy) with the player's unit counts.
//
// Off unless the game is started with IRONFIELD_PROBE=FILE. The file is
// replaced whole (a temporary file renamed over it) when anything in it
// changed, and at least every REFRESH_FRAMES frames with the frame count, so a
// reader never sees half a file and can tell that the game still runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/world.h"

class TestProbe : public engine::System {
 public:
  static constexpr const char* ENV = "IRONFIELD_PROBE";
  static constexpr int64_t REFRESH_FRAMES = 5;

  TestProbe(engine::World& world, std::string file) : world_(world), file_(std::move(file)) {}
  /// The file named by IRONFIELD_PROBE, or empty when the probe is off.
  static std::string FileFromEnvironment();

  /// The state as it is now, without the frame count (what change is judged by).
  std::string Describe() const;
  /// Writes the state when it changed or is due; false when the file could not be written.
  bool Write();

  void Render() override { Write(); }

 private:
  engine::World& world_;
  std::string file_;
  std::string last_;
  int64_t lastFrame_ = -REFRESH_FRAMES;
};
