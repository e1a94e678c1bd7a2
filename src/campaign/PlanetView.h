// What a planet object shows: the turning sphere by type and size in an
// atmosphere that always faces the camera, and the flat marker under it with
// the owner's colour, the planet's size and, while selected, a turning ring.
// Objects made without drawing parts (headless scenes) keep only the values.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "ui/UIPlanetView.h"

class UISprite;

class PlanetView : public engine::Component {
 public:
  /// A range of spins; one draw picks a point between the ends, the same share on every axis.
  struct Vector3Range {
    engine::Vector3 min, max;
    /// min + (max - min) times one visual draw in [0, 1].
    engine::Vector3 random() const;
  };
  /// Per type the sphere's material and, by planet size, the sphere's and the shell's scales:
  /// the looks the interface's planet picture takes too.
  using PlanetType = UIPlanetView::PlanetType;

  engine::Renderer* planetRenderer = nullptr;
  /// The shell, turned to face the camera every frame.
  engine::Transform* atmosphere = nullptr;
  /// The sphere.
  engine::Transform* planet = nullptr;
  /// Spread of the random start orientation, in degrees.
  float randomization = 180;
  /// Range of the spin, degrees per second about each axis.
  Vector3Range rotation;
  std::vector<PlanetType> types;

  /// The planet type (battle setting) and size shown; -1 before Init.
  int type = -1;
  int size = 0;

  /// The type's material and the size's scales. A type or size with no entry keeps the
  /// look as it was (the planet checks what it is given first).
  void Init(int type_, int size_);
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void SetSize(float planetSize, float atmosphereSize);
  /// Whether the look has an entry for that type and size.
  bool HasLook(int type_, int size_) const;

  /// The spin drawn before the first frame, degrees per second.
  engine::Vector3 rotate() const { return rotate_; }
  /// Turns the shell to face the camera (the main one unless told).
  void FaceCamera();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 rotate_;
  engine::Transform* cameraTransform_ = nullptr;
};

class PlanetMarker : public engine::Component {
 public:
  /// The selection ring and the disc; null on a marker without drawing.
  UISprite* cursor = nullptr;
  UISprite* background = nullptr;
  /// The ring's turn, degrees per second about its own axes.
  engine::Vector3 animationRotation{0, 0, -40};
  /// Colour of free planets, and of a ring without an owner colour.
  engine::Color defaultColor = engine::Color::white();
  /// Owner colours by faction id.
  std::vector<engine::Color> colors;
  /// The disc's local scale by planet size.
  std::vector<engine::Vector3> sizes;
  bool selected = false;

  /// The disc's colour as an owner's faction id, -1 for the free planets' colour.
  int color = -1;
  /// The ring's colour while selected as a faction id, -1 for the default colour.
  int selectColor = -1;
  int size = 0;

  void Init(int color_, int size_);
  /// Shows the ring in the faction's colour (the default for -1), or hides it and resets its turn.
  void SetSelect(bool value, int colorIndex);
  void SetColor(engine::Color value);
  void SetSize(int index);
  /// The colour of a faction id: its own, or defaultColor for -1 or an id without one.
  engine::Color ColorOf(int faction) const;

 protected:
  void Update() override;
};
