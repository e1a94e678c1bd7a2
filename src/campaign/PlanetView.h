// What a planet object shows: the sphere by type and size, and the marker
// under it with the owner's colour and the selection ring. Here they keep
// what they were told; the space scene's drawing is built on these values.
#pragma once

#include "engine/core/object.h"

class PlanetView : public engine::Component {
 public:
  /// The planet type (battle setting) and size shown; -1 before Init.
  int type = -1;
  int size = 0;

  void Init(int type_, int size_) {
    type = type_;
    size = size_;
  }
};

class PlanetMarker : public engine::Component {
 public:
  /// The disc's colour: an owner's faction id, -1 for the free planets' colour.
  int color = -1;
  /// The ring's colour while selected: a faction id, -1 for the default colour.
  int selectColor = -1;
  int size = 0;
  bool selected = false;

  void Init(int color_, int size_) {
    SetSelect(false, -1);
    SetColor(color_);
    SetSize(size_);
  }
  void SetSelect(bool value, int colorIndex) {
    selected = value;
    selectColor = value ? colorIndex : -1;
  }
  void SetColor(int color_) { color = color_; }
  void SetSize(int index) { size = index; }
};
