// The order in which meshes, textures and materials were made.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

/// A number from one counter shared by every mesh, texture and material, taken
/// when the asset is made; a copy is a new asset and takes its own. Draw lists
/// sort by it rather than by address, so which items share a call, and the
/// order of the calls, follow the order of creation alone and never change
/// from run to run.
class AssetSerial {
 public:
  AssetSerial() : value_(Next()) {}
  AssetSerial(const AssetSerial&) : AssetSerial() {}
  AssetSerial& operator=(const AssetSerial&) { return *this; }
  uint64_t value() const { return value_; }

 private:
  static uint64_t Next() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  uint64_t value_;
};

}  // namespace engine
