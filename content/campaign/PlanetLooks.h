// The space map's looks, built in code: a textured sphere per planet type
// (Desert, Barren, Ice) with its scales per size, an atmosphere glow that faces
// the camera, the owner's disc, the selection ring, the links' band, a starry
// backdrop, and a colour and an emblem per corporation. The planet and link
// templates and the map itself (with the collider plane the screen's rays hit)
// are assembled from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/PlanetView.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

class PlanetsMap;
class UIPlanetView;

namespace content {

struct PlanetLooks {
  /// By planet type: the sphere's material and the sphere and atmosphere scales by size (map units).
  std::vector<PlanetView::PlanetType> types;
  /// By planet type: the texture the sphere's material shows.
  std::vector<std::shared_ptr<engine::Texture>> textures;
  /// A sphere of radius 1, poles on its y axis.
  std::shared_ptr<engine::Mesh> sphere;
  /// A glow of radius 1 around a planet of radius 1 / ATMOSPHERE_SHELL.
  std::shared_ptr<engine::Material> atmosphere;
  std::shared_ptr<engine::Material> disc, ring, band, backdrop;
  /// The disc's scale by planet size.
  std::vector<engine::Vector3> discSizes;
  /// Owner colours by faction id, and the free planets' colour.
  std::vector<engine::Color> colors;
  engine::Color freeColor;
  /// A link between planets of different or no owners.
  engine::Color linkColor;
  /// By faction id: the corporation's emblem, white on clear (tinted by whoever draws it).
  std::vector<std::shared_ptr<engine::Texture>> emblems;

  /// The share of an atmosphere quad's radius the planet covers.
  static constexpr float ATMOSPHERE_SHELL = 0.74f;
  /// The gap between a link's end and its planet's centre.
  static constexpr float LINK_OFFSET = 1.25f;

  /// The looks of the shipped content, built once.
  static const PlanetLooks& Default();
  /// "" when every planet type of the settings, size class and corporation has a look, else why not.
  std::string Check(int settings, int sizes, int corporations) const;
};

/// A planet object of the space map: the sphere and its atmosphere, the disc and the ring.
const engine::Template& PlanetTemplate();
/// A link of the space map: the band between two planets.
const engine::Template& PlanetConnectorTemplate();

/// The planets map of the space scene at that pose (its own x-y plane holds the planets), with
/// the templates, its links' scheme, the collider plane the rays hit and the backdrop behind;
/// the generator's settings are the caller's to give.
PlanetsMap* BuildPlanetsMap(engine::World& world, engine::Vector3 position, engine::Quaternion rotation);

/// Gives an interface planet view its sphere and atmosphere (children at the view, in interface
/// units: `radius` for a large planet) and the looks of every type.
void BuildPlanetPicture(UIPlanetView& view, float radius);

}  // namespace content
