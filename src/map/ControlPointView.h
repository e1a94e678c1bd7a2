// What a control point shows: its owner's colours on a beacon and the capture
// progress on a ring. The drawing is done behind two small interfaces that the
// presentation implements; either may be missing (headless battles).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class ControlPointView : public engine::Component {
 public:
  struct ColorScheme {
    /// Colour of the capture ring.
    engine::Color color = engine::Color::white();
    /// The beacon's material, by name.
    std::string material;
  };

  /// The beacon's renderer.
  class Beacon {
   public:
    virtual ~Beacon() = default;
    virtual void SetMaterial(const ColorScheme& scheme) = 0;
  };
  /// The capture ring (a circle bar).
  class Ring {
   public:
    virtual ~Ring() = default;
    virtual void SetProgress(float value) = 0;
    virtual void SetColor(engine::Color color) = 0;
    virtual void SetShow(bool value) = 0;
  };

  Beacon* beaconRenderer = nullptr;
  Ring* progressBar = nullptr;
  ColorScheme defaultColorScheme;
  /// Indexed by faction id.
  std::vector<ColorScheme> colorSchemes;

  void SetCaptureProgress(float value);
  /// A negative index is the neutral scheme.
  void SetColorScheme(int index);
  /// Hidden by fog: the ring goes, the beacon keeps the last owner seen.
  void SetVisibile(bool value);
  void SetCaptureColorScheme(int index);

  bool visible() const { return visible_; }
  int colorSchemeIndex() const { return colorSchemeIndex_; }
  float progress() const { return progress_; }

 private:
  void ApplyMaterial();
  void ShowRing();
  /// The scheme for a faction id; ids without an authored scheme show the neutral one.
  const ColorScheme& Scheme(int index) const;

  bool visible_ = false;
  int colorSchemeIndex_ = -1;
  float progress_ = 0;
};
