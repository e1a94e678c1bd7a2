// What the player's controller asks of two presentation parts that are made
// elsewhere: the icons drawn into order and unit buttons, and the placement
// preview shown while a finished building order is dragged over the map. Each
// has a plain stand-in here: blank icons, and a flat box on the cell, green
// where the building may stand and red where it may not.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "foundation/AObject.h"

class BuildingTechnology;
class Faction;
class UnitRenderer;

/// Draws buildings, mechs and the rally point into interface textures.
class UnitIconRenderer {
 public:
  virtual ~UnitIconRenderer() = default;
  /// The faction's colour scheme for everything drawn from now on.
  virtual void Init(int factionId) = 0;
  virtual void RenderBuilding(int type, const std::shared_ptr<engine::RenderTexture>& target) = 0;
  virtual void RenderMech(int platform, int weapon, const std::shared_ptr<engine::RenderTexture>& target) = 0;
  virtual void RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& target) = 0;
};

/// Leaves every icon as it is.
class BlankIcons : public UnitIconRenderer {
 public:
  void Init(int) override {}
  void RenderBuilding(int, const std::shared_ptr<engine::RenderTexture>&) override {}
  void RenderMech(int, int, const std::shared_ptr<engine::RenderTexture>&) override {}
  void RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>&) override {}
};

/// The scene's model icons (the icon stage's renderer) in a faction's technologies.
class ModelIconsOf : public UnitIconRenderer {
 public:
  ModelIconsOf(UnitRenderer* renderer, const Faction* faction) : renderer_(renderer), faction_(faction) {}
  void Init(int factionId) override;
  void RenderBuilding(int type, const std::shared_ptr<engine::RenderTexture>& target) override;
  void RenderMech(int platform, int weapon, const std::shared_ptr<engine::RenderTexture>& target) override;
  void RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& target) override;

 private:
  UnitRenderer* renderer_;
  const Faction* faction_;
};

/// The building placement preview.
class BuildingPlacementPreview {
 public:
  virtual ~BuildingPlacementPreview() = default;
  /// Appears at the cell point with the look of the technology's building.
  virtual void Show(engine::Vector3 point, const BuildingTechnology* technology) = 0;
  virtual void SetPosition(engine::Vector3 point, bool animated) = 0;
  virtual void SetAvailability(bool value) = 0;
  virtual void Hide() = 0;
  virtual bool shown() const = 0;
  virtual bool availability() const = 0;
};

/// A flat box on the cell in the colour of the location's verdict.
class PlacementBox : public AObject, public BuildingPlacementPreview {
 public:
  engine::Color validColor{0.2f, 0.9f, 0.3f, 0.55f};
  engine::Color invalidColor{0.95f, 0.2f, 0.15f, 0.55f};
  /// The box's side in world units.
  float side = 2;

  void Show(engine::Vector3 point, const BuildingTechnology* technology) override;
  void SetPosition(engine::Vector3 point, bool animated) override;
  void SetAvailability(bool value) override;
  void Hide() override;
  bool shown() const override { return show(); }
  bool availability() const override { return availability_; }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<engine::Material> material_;
  bool availability_ = true;
};
