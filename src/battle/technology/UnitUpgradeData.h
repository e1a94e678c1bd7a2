// The levels of one upgrade line (data asset): position = the level being bought.
#pragma once

#include <string>
#include <vector>

class UnitUpgradeData {
 public:
  struct Level {
    /// Minerals paid when the level is started.
    int price = 0;
    /// Seconds of research; always above 0 in loaded data.
    float time = 0;
  };

  /// The asset name.
  std::string name;
  std::vector<Level> levels;
};
