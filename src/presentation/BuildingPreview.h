// The tinted ghost of a building that follows the player's finger while a
// finished building order is dragged onto the battlefield: green where the
// building may stand, red where it may not. One per player for the whole
// battle; each element previews one building technology with one renderer,
// whose materials are the preview's own so that tinting touches no shared one.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

class Technology;

class BuildingPreview : public AObject {
 public:
  struct Element {
    /// One mesh of the building's model, placed in the element's frame.
    struct Component {
      std::shared_ptr<engine::Mesh> mesh;
      engine::Vector3 position;
      /// Euler angles, degrees.
      engine::Vector3 rotation;
    };

    /// The technology whose building this element previews.
    const Technology* technology = nullptr;
    /// Draws the element's one mesh (a MeshFilter on the same object holds it).
    engine::Renderer* renderer = nullptr;
    std::vector<Component> components;

    /// The components combined into one new mesh for the renderer; the
    /// renderer's materials replaced by private copies; the element hidden.
    void Init();
    void SetVisible(bool value);
    bool visible() const;
    void SetColor(engine::Color color);
    const std::vector<std::shared_ptr<engine::Material>>& privateMaterials() const { return materials; }

   private:
    std::vector<std::shared_ptr<engine::Material>> materials;
  };

  /// Smoothing time of the glide, in frame times.
  float smoothingRatio = 6;
  engine::Color positiveColor{0, 1, 0, 1};
  engine::Color negativeColor = engine::Color::red();
  std::vector<Element> elements;

  /// A new copy of the template (not pooled), initialised.
  static BuildingPreview* Instantiate(const engine::Template& prefab);

  void Init();
  /// Jumps to point and shows the element of technology (nothing, and hidden, without one).
  void Show(engine::Vector3 point, const Technology* technology);
  using AObject::SetPosition;
  /// Jumps to point, or glides there on scaled time when animated.
  void SetPosition(engine::Vector3 point, bool animated);
  /// Tints the selected element: positiveColor when the building may stand there.
  void SetAvailability(bool value);
  /// Every private material of the selected element takes color; nothing when none is selected.
  void SetColor(engine::Color color);
  /// Hides the selected element; nothing when none has been selected yet.
  void Hide();
  /// No element selected, or the selected one hidden.
  bool hidden() const;

  int selectedElement() const { return selectedElement_; }
  engine::Vector3 destination() const { return destination_; }

 protected:
  void Update() override;

 private:
  int selectedElement_ = -1;
  engine::Vector3 velocity_;
  engine::Vector3 destination_;
};
