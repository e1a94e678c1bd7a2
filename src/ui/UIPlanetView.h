// A planet picture inside the interface (the custom game's planet choice): a
// sphere of the chosen type and size in its atmosphere shell, started at a
// random orientation and turning while shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "ui/UIElement.h"

class UIPlanetView : public UIElement {
 public:
  struct PlanetType {
    struct Size {
      float planet = 1, atmosphere = 1;
    };
    std::shared_ptr<engine::Material> material;
    std::vector<Size> sizes;
  };

  engine::GameObject* planet = nullptr;
  engine::GameObject* atmosphere = nullptr;
  engine::Renderer* planetRenderer = nullptr;
  /// Spread of the random start orientation, in degrees.
  float randomization = 180;
  /// Spin in degrees per second about each axis.
  engine::Vector3 rotate;
  std::vector<PlanetType> types;
  std::vector<std::string> sizeTags{"Small", "Medium", "Large"};
  std::vector<std::string> typesTags{"Desert", "Barren", "Ice"};

  int type() const { return type_; }
  int size() const { return size_; }

  /// Shows the type at the size, from a random start orientation. A type (or size) the
  /// view has no entry for leaves it as it was.
  void SetType(int type, int size);
  /// The English names of the shown type and size; empty for one without a name.
  std::string GetTypeTag() const;
  std::string GetSizeTag() const;

  /// The planet and its shell go to the interface layer when shown, the hidden one otherwise.
  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }

 protected:
  void Update() override;

 private:
  int type_ = 0;
  int size_ = 0;
};
