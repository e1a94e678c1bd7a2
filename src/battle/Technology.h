// Technologies: the data assets that describe what a faction can build.
// Only the fields the faction's availability checks read so far.
#pragma once

class Technology {
 public:
  virtual ~Technology() = default;
  /// Position of the technology in its family (building type, platform or weapon index).
  int index = 0;
};
