// Technologies: the data assets that describe what a faction can build.
//
// Every value comes from the authored data; the constructors set nothing but
// zeroes. A technology is known everywhere outside a battle by its asset name
// (participants, the campaign and the saved record carry names), and the name
// is also the localisation tag of its title.
//
// battle/technology may use battle/units for unit and weapon kinds and a mech's
// parts, and battle/faction for the faction whose upgrades a figure includes;
// the loader (TechnologySet) is given its texts or folder and knows no content.
#pragma once

#include <string>

class Technology {
 public:
  Technology() = default;
  Technology(const Technology&) = delete;
  Technology& operator=(const Technology&) = delete;
  virtual ~Technology() = default;

  /// The asset name: the technology's key in trees, participants and saved records.
  std::string name;
  /// Position of the technology in its family (building type, platform or weapon index).
  int index = 0;
  /// Research points it costs in the campaign; 0 is free, available without research.
  int points = 0;

  /// Localisation tag of the description text.
  std::string description() const { return name + "Description"; }
};
