// The bar over every building, mech and drone: a health strip shown only while
// the unit is damaged, a corner-bracket frame for selection and timed marks.
// It faces the screen: it takes the main camera's rotation when made and, on
// units that turn, again after every frame.
//
// A bar is made once per unit instance and stays with it across reuse from the
// pool; Init resets it for each life. Everything it draws is small meshes on
// the interface atlas's one material, so many bars cost few draw calls.
#pragma once

#include <vector>

#include "battle/units/UnitPresentation.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

class MutablePlaneEditor;
class UICursor;

/// The health strip: a cut plane showing the remaining share of health.
class UnitHealthBar : public AObject {
 public:
  MutablePlaneEditor* meshEditor = nullptr;

  float progress() const { return progressValue; }
  /// Stores the value and cuts the strip to clamp01(value) of its length.
  void SetProgress(float value);
  /// Activates or deactivates the strip's object.
  void SetActive(bool value) { gameObject().SetActive(value); }

 private:
  float progressValue = 1;
};

class UnitStatusBar : public AObject, public UnitStatusBarView {
 public:
  /// The bar's root, placed at the unit's pivot.
  engine::Transform* viewTransform = nullptr;
  /// Everything the bar draws, switched by visibility.
  std::vector<engine::Renderer*> renderes;
  UICursor* selection = nullptr;
  UnitHealthBar* healthBar = nullptr;
  /// Height of the strip above half the frame's size.
  float healthBarOffset = 0.2f;
  /// Set on units that turn: the bar's rotation is restored after every frame.
  bool dynamic = false;

  void Init(engine::Vector3 pivot) override;
  void Init(engine::Vector3 pivot, float size) override;
  void Init(engine::Vector3 pivot, engine::Color color);
  void Init(engine::Vector3 pivot, engine::Color color, float size);
  void SetSize(float value);
  void SetColor(engine::Color color);
  void SetStatus(float rate) override;
  void SetVisible(bool value) override;
  void SetSelected(bool value) override;
  /// Shows the frame for time seconds of physics steps, then hides it (also on a selected unit).
  void Mark(float time) override;

  float timer() const { return timer_; }
  const engine::Quaternion& defaultRotation() const { return defaultRotation_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  engine::Quaternion defaultRotation_ = engine::Quaternion::identity();
  float timer_ = 0;
};
