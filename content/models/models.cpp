/*
 * Describes every model as code and keeps them in one catalogue that is searched by name. Each
 * model function draws its meshes through Build and adds them as named parts; what has to move by
 * itself, such as a head, rotor, barrel or leg, is a part of its own with its origin on the pivot.
 * Empty parts mark points such as muzzles, beam starts and track marks. Load runs all the
 * functions once, on the first Find or Names call, and the result stays unchanged afterwards. Part
 * and model names are the link to the code that looks them up, so renaming one breaks that lookup.
 */
#include "content/models/models.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace content::models {
namespace {

using engine::Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

// T and T2 carry owner mask 1 and take the faction's tint, T2 at 0.62 of the brightness. The rest
// have mask 0 and look the same for every owner.
constexpr Color T = Paint::Team(1.0f);
constexpr Color T2 = Paint::Team(0.62f);
constexpr Color M = Paint::Metal();
constexpr Color D = Paint::DarkMetal();
constexpr Color R = Paint::Rubber();
constexpr Color G = Paint::Glass();
constexpr Color L = Paint::Light();
constexpr Color CRYSTAL = Paint::Fixed(0.30f, 0.95f, 0.80f);
constexpr Color CRYSTAL_DARK = Paint::Fixed(0.12f, 0.55f, 0.50f);
constexpr Color CONCRETE = Paint::Fixed(0.62f, 0.60f, 0.56f);

MeshPtr Build(const std::string& name, const std::function<void(MeshBuilder&)>& fn) {
  // Each mesh gets a fresh builder, so no placement or face carries over from another. The
  // callback runs before Build returns, which is why callers may capture locals by reference.
  MeshBuilder b;
  fn(b);
  return b.Finish(name);
}

/// A flat disc a little above the ground: the soft shadow of a unit.
MeshPtr ShadowDisc(const std::string& name, float rx, float rz) {
  return Build(name, [&](MeshBuilder& b) {
    std::vector<Vector3> ring;
    // Ten corners on an ellipse, starting on +z: for rx 0.7 and rz 0.6 the first is (0, 0.03,
    // 0.6). The height keeps the disc from lying in the same plane as the ground.
    for (int i = 0; i < 10; ++i) {
      const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / 10;
      ring.push_back({std::sin(a) * rx, 0.03f, std::cos(a) * rz});
    }
    b.Polygon(ring, Vector3::up(), Paint::Fixed(0, 0, 0));
  });
}

int AddShadow(Model& m, MeshPtr mesh, int parent = -1) {
  // With the default parent the shadow is a root part, so it stays on the ground while "Model" or
  // "View" beside it lifts or tilts. The flag gives it the shared shadow material and keeps it out
  // of bounds and debris.
  int i = m.Add("Shadow", parent, {}, {}, std::move(mesh));
  m.parts[static_cast<size_t>(i)].shadow = true;
  return i;
}

/// A cylinder lying along z (barrels, tubes, wheels turned sideways use Push).
void Tube(MeshBuilder& b, Vector3 start, float radius, float length, int sides, Color c) {
  // A pitch of 90 degrees takes the cylinder's y axis to +z, so start is the centre of the rear
  // end and the tube reaches to start.z + length.
  b.Push(start, {90, 0, 0});
  b.Cylinder({}, radius, length, sides, c);
  b.Pop();
}

/// A wheel: a short cylinder along x.
void Wheel(MeshBuilder& b, Vector3 centre, float radius, float width) {
  // The roll lays the cylinder's axis along x, and starting at -width / 2 centres it. The hub is
  // 0.01 longer at each end, so its faces do not share a plane with the tyre's: for width 0.16 the
  // tyre ends at 0.08 and the hub at 0.09.
  b.Push(centre, {0, 0, 90});
  b.Cylinder({0, -width / 2, 0}, radius, width, 8, R);
  b.Cylinder({0, -width / 2 - 0.01f, 0}, radius * 0.5f, width + 0.02f, 6, M);
  b.Pop();
}

// ---------------------------------------------------------------- buildings

/// The 3 by 3 cell slab every building stands on.
void Foundation(MeshBuilder& b, float size = 2.8f) {
  // The slab's top is at y = 0.16, the height from which the buildings on it are measured. The
  // posts begin at 0.15, slightly sunk in, so no gap shows below them.
  b.Bevel({0, 0.08f, 0}, {size, 0.16f, size}, 0.12f, CONCRETE);
  // Corner posts in the owner's colour make a building's side readable from afar.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) b.Box({x * (size / 2 - 0.12f), 0.2f, z * (size / 2 - 0.12f)}, {0.2f, 0.1f, 0.2f}, T);
}

Model Refinery() {
  Model m{"Refinery", {}};
  // The index is kept because the pistons hang under this part and follow it.
  int model = m.Add("Model", -1, {}, {}, Build("Refinery.Base", [](MeshBuilder& b) {
    Foundation(b);
    b.Bevel({-0.35f, 0.6f, -0.2f}, {1.6f, 0.9f, 1.6f}, 0.15f, T);        // the hall
    b.Box({-0.35f, 1.1f, -0.2f}, {1.3f, 0.12f, 1.3f}, D);                 // roof plate
    // The silo ends at 0.16 + 1.5 = 1.66, where its cone starts with the same radius, so the two
    // join without a step.
    b.Cylinder({0.75f, 0.16f, -0.6f}, 0.42f, 1.5f, 10, M);               // the silo
    b.Cone({0.75f, 1.66f, -0.6f}, 0.42f, 0.12f, 0.3f, 10, T2);
    b.Box({0.2f, 0.45f, 0.85f}, {1.6f, 0.5f, 0.5f}, T2);                  // the intake toward the dock
    b.Box({0.2f, 0.72f, 0.85f}, {1.4f, 0.06f, 0.3f}, L);
    b.Cylinder({-0.9f, 1.16f, -0.75f}, 0.1f, 0.7f, 6, D);                 // chimney
  }));
  // The pistons pump in turn on the hall's roof.
  auto piston = Build("Refinery.Piston", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.12f, 0.45f, 6, M);
    b.Cylinder({0, 0.45f, 0}, 0.18f, 0.1f, 6, T);
  });
  // One mesh serves all three parts, at x -0.8, -0.35 and 0.1. They stand at 1.16, the top of the
  // roof plate (1.1 + 0.06), and being separate parts they can be moved one by one.
  for (int i = 0; i < 3; ++i)
    m.Add("Piston" + std::to_string(i), model, {-0.8f + 0.45f * static_cast<float>(i), 1.16f, 0.2f}, {}, piston);
  return m;
}

Model Factory(bool air) {
  // The flag picks the model's name as well as its shape, and the mesh name is made from it,
  // giving "Airport.Base" or "Factory.Base".
  Model m{air ? "Airport" : "Factory", {}};
  m.Add("Model", -1, {}, {}, Build(m.name + ".Base", [air](MeshBuilder& b) {
    Foundation(b);
    if (!air) {
      // A hall with a wide door facing the dock (+z), a crane on the roof.
      b.Bevel({0, 0.75f, -0.25f}, {2.4f, 1.2f, 1.9f}, 0.2f, T);
      b.Box({0, 0.6f, 0.72f}, {1.3f, 0.9f, 0.06f}, D);                   // the door
      // The layers step forward so that no two front faces coincide: the hall ends at z = 0.70,
      // the door at 0.75 and the bars at 0.77.
      for (int i = 0; i < 4; ++i) b.Box({0, 0.25f + 0.2f * static_cast<float>(i), 0.76f}, {1.2f, 0.04f, 0.02f}, M);
      b.Box({0, 1.4f, -0.25f}, {2.0f, 0.12f, 0.3f}, M);
      b.Box({0.8f, 1.55f, -0.25f}, {0.3f, 0.3f, 0.5f}, T2);
      b.Cylinder({-0.85f, 1.35f, -0.85f}, 0.14f, 0.8f, 6, D);
      b.Cylinder({-0.45f, 1.35f, -0.85f}, 0.14f, 0.6f, 6, D);
      b.Box({-1.0f, 0.5f, 0.6f}, {0.3f, 0.6f, 0.3f}, T2);
      b.Box({1.0f, 0.5f, 0.6f}, {0.3f, 0.6f, 0.3f}, T2);
    } else {
      // A landing pad with a control tower at its back corner.
      b.Cylinder({0.2f, 0.16f, 0.25f}, 1.05f, 0.1f, 12, D);
      b.Cylinder({0.2f, 0.26f, 0.25f}, 0.8f, 0.02f, 12, T);
      b.Box({0.2f, 0.29f, 0.25f}, {0.9f, 0.02f, 0.16f}, L);
      b.Box({0.2f, 0.29f, 0.25f}, {0.16f, 0.02f, 0.9f}, L);
      // The tower's pieces follow on from each other: the shaft to 1.45, the glass cabin to 1.75,
      // its roof to 1.9 and the mast to 2.4. Changing one height means moving all that stands
      // above it.
      b.Bevel({-0.95f, 0.8f, -0.95f}, {0.6f, 1.3f, 0.6f}, 0.08f, T);
      b.Cone({-0.95f, 1.45f, -0.95f}, 0.45f, 0.55f, 0.3f, 8, G);
      b.Cone({-0.95f, 1.75f, -0.95f}, 0.55f, 0.2f, 0.15f, 8, T2);
      b.Cylinder({-0.95f, 1.9f, -0.95f}, 0.03f, 0.5f, 4, M);
      b.Box({0.9f, 0.4f, -1.0f}, {0.7f, 0.5f, 0.5f}, T2);
    }
  }));
  return m;
}

Model Depot() {
  Model m{"Depot", {}};
  m.Add("Model", -1, {}, {}, Build("Depot.Base", [](MeshBuilder& b) {
    // A smaller slab than the default 2.8; Foundation moves the corner posts in with it, to 1.08
    // from the centre.
    Foundation(b, 2.4f);
    // Stacked containers: supply.
    b.Box({-0.5f, 0.45f, -0.4f}, {0.9f, 0.55f, 1.5f}, T);
    b.Box({0.5f, 0.45f, -0.4f}, {0.9f, 0.55f, 1.5f}, T2);
    b.Box({0, 0.98f, -0.4f}, {0.9f, 0.5f, 1.4f}, T);
    for (float x : {-0.5f, 0.5f}) b.Box({x, 0.45f, 0.37f}, {0.7f, 0.4f, 0.02f}, D);
    b.Box({0.6f, 0.35f, 0.75f}, {0.5f, 0.4f, 0.4f}, M);
    b.Box({-0.6f, 0.3f, 0.75f}, {0.4f, 0.3f, 0.4f}, M);
  }));
  return m;
}

Model Armory() {
  Model m{"Armory", {}};
  m.Add("Model", -1, {}, {}, Build("Armory.Base", [](MeshBuilder& b) {
    Foundation(b);
    // A low bunker with sloped armour and a radar mast.
    b.Push({0, 0.16f, 0});
    b.Extrude({{-1.15f, 0}, {-0.85f, 0.9f}, {0.85f, 0.9f}, {1.15f, 0}}, -0.95f, 0.95f, T);
    b.Pop();
    b.Box({0, 1.1f, 0}, {1.5f, 0.1f, 1.7f}, D);
    b.Box({0, 0.5f, 0.97f}, {0.8f, 0.5f, 0.04f}, D);
    b.Box({0, 0.82f, 0.98f}, {0.9f, 0.06f, 0.04f}, L);
    b.Cylinder({0.6f, 1.15f, -0.5f}, 0.05f, 0.7f, 4, M);
    // The cone widens upward, from 0.05 to 0.3, which makes a dish. It starts at 1.8, a little
    // below the mast's end at 1.85, so the two overlap.
    b.Cone({0.6f, 1.8f, -0.5f}, 0.05f, 0.3f, 0.15f, 6, M);
    b.Box({-0.55f, 1.3f, -0.4f}, {0.5f, 0.3f, 0.5f}, T2);
    b.Box({-0.55f, 1.3f, -0.13f}, {0.3f, 0.1f, 0.1f}, D);
  }));
  return m;
}

/// The five laboratories share a domed building; an emblem on the roof tells them apart.
Model Lab(const std::string& name) {
  Model m{name, {}};
  m.Add("Model", -1, {}, {}, Build(name + ".Base", [&name](MeshBuilder& b) {
    Foundation(b);
    b.Bevel({0, 0.5f, 0}, {2.2f, 0.7f, 2.2f}, 0.25f, T);
    // The dome starts at 0.85, the top of the block below it (0.5 + 0.35), and its last point has
    // radius 0, so it closes without a cap.
    b.Lathe({{0.9f, 0.85f}, {0.85f, 1.1f}, {0.6f, 1.35f}, {0.0f, 1.45f}}, 10, G);
    b.Box({0, 0.45f, 1.11f}, {0.6f, 0.5f, 0.02f}, D);
    b.Box({-0.9f, 0.95f, 0.9f}, {0.3f, 0.2f, 0.3f}, T2);
    // The emblem's frame is at roof height and about 1.06 from the centre, outside the dome's
    // radius of 0.9. The branches below draw around its origin.
    b.Push({0.75f, 0.85f, -0.75f});
    // The name picks the emblem, and whatever matches none of the four gets the dish. A new
    // laboratory therefore needs a branch of its own as well as a line in Load.
    if (name == "TracksLab") {
      b.Bevel({0, 0.15f, 0}, {0.3f, 0.3f, 0.8f}, 0.1f, R);
    } else if (name == "CannonLab") {
      b.Box({0, 0.12f, 0}, {0.35f, 0.25f, 0.35f}, D);
      Tube(b, {0, 0.15f, 0}, 0.07f, 0.6f, 6, M);
    } else if (name == "MechLab") {
      b.Box({0, 0.4f, 0}, {0.1f, 0.8f, 0.1f}, M);
      b.Box({0, 0.05f, 0.1f}, {0.2f, 0.1f, 0.35f}, D);
    } else if (name == "RocketLab") {
      b.Cylinder({0, 0, 0}, 0.1f, 0.55f, 6, M);
      b.Cone({0, 0.55f, 0}, 0.1f, 0, 0.25f, 6, T2);
    } else {  // LaserLab
      b.Cylinder({0, 0, 0}, 0.06f, 0.3f, 4, M);
      // The pitch leans the dish's axis 50 degrees from upright toward -z; the dish is drawn
      // around the placed origin, so it tilts at the top of its stand.
      b.Push({0, 0.35f, 0}, {-50, 0, 0});
      b.Cone({0, 0, 0}, 0.05f, 0.32f, 0.12f, 8, M);
      b.Pop();
    }
    b.Pop();
  }));
  return m;
}

Model Turret() {
  Model m{"Turret", {}};
  m.Add("Model", -1, {}, {}, Build("Turret.Base", [](MeshBuilder& b) {
    Foundation(b, 2.0f);
    b.Cone({0, 0.16f, 0}, 0.75f, 0.55f, 0.75f, 8, T);
    b.Cylinder({0, 0.91f, 0}, 0.6f, 0.12f, 8, D);
  }));
  // The lightning head: a turning housing with two coils forward.
  int head = m.Add("Head", -1, {0, 1.2f, 0}, {}, Build("Turret.Head", [](MeshBuilder& b) {
    b.Bevel({0, 0.05f, -0.1f}, {0.8f, 0.4f, 0.8f}, 0.12f, T2);
    for (float x : {-0.2f, 0.2f}) {
      Tube(b, {x, 0.1f, 0.2f}, 0.06f, 0.45f, 6, D);
      for (int k = 0; k < 3; ++k) Tube(b, {x, 0.1f, 0.3f + 0.1f * static_cast<float>(k)}, 0.1f, 0.04f, 6, L);
      // The glass bulb is centred at z = 0.7 and reaches 0.79; the points added below stand at
      // 0.8, so beams begin just in front of it.
      b.Push({x, 0.1f, 0.7f});
      b.Lathe({{0, -0.1f}, {0.09f, -0.05f}, {0.09f, 0.05f}, {0, 0.1f}}, 6, G);
      b.Pop();
    }
    b.Box({0, 0.3f, -0.3f}, {0.3f, 0.2f, 0.3f}, T);
  }));
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the left coil at x = -0.2 and 1 the right. The beam start and the fire point of a
    // coil share one place, and both hang under the head so that they turn with it.
    const Vector3 tip{i % 2 ? 0.2f : -0.2f, 0.1f, 0.8f};
    m.Add("BeamStart" + std::to_string(i), head, tip);
    m.Add("FirePoint" + std::to_string(i), head, tip);
  }
  return m;
}

Model Station() {
  Model m{"Station", {}};
  int model = m.Add("Model", -1, {}, {}, Build("Station.Base", [](MeshBuilder& b) {
    // The pirates' den: a rough octagonal fort of scrap, spikes and a mast.
    b.Prism({0, 0, 0}, 1.9f, 0.2f, 8, CONCRETE);
    b.Cone({0, 0.2f, 0}, 1.6f, 1.3f, 0.8f, 8, T);
    b.Cone({0, 1.0f, 0}, 1.0f, 0.8f, 0.4f, 8, D);
    for (int i = 0; i < 8; ++i) {
      // The half step puts the spikes at 22.5, 67.5 degrees and so on, in the middle of the
      // octagon's sides, because its corners lie at multiples of 45. At 1.55 with radius 0.16 they
      // reach 1.71 and stay on the slab, whose sides are about 1.755 from the centre.
      const float a = (static_cast<float>(i) + 0.5f) * 45 * engine::Mathf::Deg2Rad;
      b.Cone({std::sin(a) * 1.55f, 0.2f, std::cos(a) * 1.55f}, 0.16f, 0, 0.9f, 4, M);
    }
    b.Box({0, 0.45f, 1.45f}, {1.0f, 0.5f, 0.25f}, D);                       // the gate toward the dock
    b.Box({0, 0.75f, 1.5f}, {0.9f, 0.06f, 0.2f}, Paint::Fixed(0.55f, 1.0f, 0.2f));
    b.Box({-1.0f, 1.1f, -0.6f}, {0.6f, 0.4f, 0.6f}, T2);
    b.Cylinder({0.9f, 1.0f, -0.7f}, 0.07f, 1.2f, 4, M);
  }));
  // The rotor turns over the fort: a radar arm on a hub.
  m.Add("Rotor", model, {0, 1.4f, 0}, {}, Build("Station.Rotor", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.25f, 0.25f, 8, D);
    b.Box({0, 0.35f, 0}, {1.8f, 0.08f, 0.25f}, T2);
    b.Box({0.9f, 0.45f, 0}, {0.1f, 0.3f, 0.4f}, M);
    b.Box({-0.9f, 0.45f, 0}, {0.1f, 0.3f, 0.4f}, M);
  }));
  return m;
}

// ---------------------------------------------------------------- platforms

Model Wheels() {
  Model m{"Wheels", {}};
  m.Add("Body", -1, {}, {}, Build("Wheels.Body", [](MeshBuilder& b) {
    b.Bevel({0, 0.38f, 0}, {0.7f, 0.26f, 1.2f}, 0.08f, T);
    b.Box({0, 0.55f, -0.05f}, {0.5f, 0.12f, 0.6f}, D);
    b.Push({0, 0.45f, 0.6f}, {20, 0, 0});
    b.Box({0, 0, 0}, {0.6f, 0.1f, 0.12f}, T2);
    b.Pop();
    // The height of a wheel's centre equals its radius, so the wheels touch y = 0. They belong to
    // the body's mesh and do not turn separately.
    for (float x : {-0.42f, 0.42f})
      for (float z : {-0.4f, 0.4f}) Wheel(b, {x, 0.22f, z}, 0.22f, 0.16f);
  }));
  int i = 0;
  // The loops run in the same order as for the wheels: Mark0 is left rear, Mark1 left front, Mark2
  // right rear and Mark3 right front, each on the ground below its wheel.
  for (float x : {-0.42f, 0.42f})
    for (float z : {-0.4f, 0.4f}) m.Add("Mark" + std::to_string(i++), -1, {x, 0, z});
  return m;
}

Model Tracks() {
  Model m{"Tracks", {}};
  m.Add("Body", -1, {}, {}, Build("Tracks.Body", [](MeshBuilder& b) {
    for (float x : {-0.42f, 0.42f}) {
      b.Bevel({x, 0.2f, 0}, {0.28f, 0.4f, 1.3f}, 0.12f, R);
      b.Box({x, 0.41f, 0}, {0.3f, 0.04f, 1.1f}, T2);
      for (float z : {-0.45f, 0.0f, 0.45f}) {
        // The belt's outer side is 0.14 from its middle. A disc 0.02 thick centred at 0.145 sticks
        // out to 0.155, so the road wheels show on the outside of either track.
        b.Push({x < 0 ? x - 0.145f : x + 0.145f, 0.2f, z}, {0, 0, 90});
        b.Cylinder({0, -0.01f, 0}, 0.12f, 0.02f, 6, M);
        b.Pop();
      }
    }
    b.Bevel({0, 0.6f, -0.05f}, {0.7f, 0.34f, 1.1f}, 0.12f, T);
    b.Box({0, 0.55f, 0.52f}, {0.5f, 0.15f, 0.06f}, D);
  }));
  // One mark for each track, at the middle of its length, where the wheeled platform has one for
  // each wheel.
  m.Add("Mark0", -1, {-0.42f, 0, 0});
  m.Add("Mark1", -1, {0.42f, 0, 0});
  return m;
}

Model Aircraft() {
  Model m{"Aircraft", {}};
  // "Model" tilts as the aircraft flies; the weapon hangs under WeaponRoot.
  int model = m.Add("Model", -1, {0, 2.5f, 0});
  m.Add("Hull", model, {}, {}, Build("Aircraft.Hull", [](MeshBuilder& b) {
    b.Push({0, 0, 0});
    b.Extrude({{-0.22f, -0.12f}, {-0.26f, 0.06f}, {-0.1f, 0.2f}, {0.1f, 0.2f}, {0.26f, 0.06f}, {0.22f, -0.12f}}, -0.6f,
              0.45f, T);
    b.Pop();
    // The pitch turns the lathe's axis forward, so the nose grows from z = 0.45, where the hull's
    // extrusion ends, to a point at 0.75.
    b.Push({0, 0.04f, 0.45f}, {90, 0, 0});
    b.Lathe({{0.2f, 0}, {0.14f, 0.2f}, {0, 0.3f}}, 6, T2);  // the nose
    b.Pop();
    b.Box({0, 0.14f, 0.15f}, {0.24f, 0.12f, 0.35f}, G);
    b.Box({0, 0.02f, -0.1f}, {1.4f, 0.06f, 0.35f}, T2);   // the wing that carries the engines
    b.Box({0, 0.2f, -0.55f}, {0.06f, 0.3f, 0.2f}, T);     // the tail fin
    for (float x : {-0.7f, 0.7f}) b.Cylinder({x, -0.05f, -0.1f}, 0.12f, 0.15f, 6, D);
  }));
  auto rotor = Build("Aircraft.Rotor", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.05f, 0.06f, 4, M);
    b.Box({0, 0.05f, 0}, {0.7f, 0.02f, 0.08f}, M);
    b.Box({0, 0.05f, 0}, {0.08f, 0.02f, 0.7f}, M);
  });
  // The engines sit on the pods' tops (-0.05 + 0.15 = 0.1) and share one mesh drawn around its own
  // axis, so each can spin about its own y.
  m.Add("Engine0", model, {-0.7f, 0.1f, -0.1f}, {}, rotor);
  m.Add("Engine1", model, {0.7f, 0.1f, -0.1f}, {}, rotor);
  m.Add("WeaponRoot", model, {0, -0.3f, 0.4f});
  AddShadow(m, ShadowDisc("Aircraft.Shadow", 0.7f, 0.6f));
  return m;
}


Model Legs() {
  Model m{"Legs", {}};
  m.Add("Body", -1, {}, {}, Build("Legs.Body", [](MeshBuilder& b) {
    b.Bevel({0, 1.12f, -0.05f}, {0.8f, 0.36f, 0.7f}, 0.12f, T);   // hips and cockpit
    b.Box({0, 1.12f, 0.32f}, {0.4f, 0.14f, 0.06f}, G);
    b.Box({0, 1.0f, 0}, {0.95f, 0.12f, 0.18f}, D);                 // the hip axle
    b.Box({0, 1.34f, -0.3f}, {0.3f, 0.1f, 0.25f}, T2);
  }));
  // A leg hangs from its hip joint; its foot is the point that leaves prints.
  auto leg = Build("Legs.Leg", [](MeshBuilder& b) {
    b.Cylinder({0, -0.08f, 0}, 0.12f, 0.16f, 6, M);
    b.Push({0, -0.08f, 0.05f}, {-15, 0, 0});
    b.Bevel({0, -0.25f, 0}, {0.16f, 0.5f, 0.2f}, 0.05f, T2);
    b.Pop();
    // The lower leg is placed from the hip again, not from the upper leg, because the first
    // placement has been popped. The two meet near y = -0.55 with opposite tilts, which bends the
    // knee forward.
    b.Push({0, -0.55f, 0.12f}, {20, 0, 0});
    b.Bevel({0, -0.22f, 0}, {0.13f, 0.45f, 0.16f}, 0.04f, D);
    b.Pop();
    b.Bevel({0, -0.93f, 0.08f}, {0.24f, 0.1f, 0.38f}, 0.04f, T);
  });
  for (int side = 0; side < 2; ++side) {
    const std::string n = side ? "Right" : "Left";
    const float x = side ? 0.52f : -0.52f;
    int l = m.Add(n + "Leg", -1, {x, 1.0f, 0}, {}, leg);
    // The foot point hangs under its leg and swings with it. It sits at the sole: 1.0 - 0.98
    // leaves it 0.02 above the ground when the leg is at rest.
    m.Add(n + "Foot", l, {0, -0.98f, 0.08f});
  }
  AddShadow(m, ShadowDisc("Legs.Shadow", 0.7f, 0.55f));
  return m;
}

Model Raider() {
  Model m{"Raider", {}};
  m.Add("Body", -1, {}, {}, Build("Raider.Body", [](MeshBuilder& b) {
    // A pirate buggy: a roll cage over a wedge, big rear wheels.
    b.Push({0, 0.3f, 0}, {0, 90, 0});
    b.Extrude({{-0.6f, 0}, {-0.55f, 0.25f}, {0.1f, 0.32f}, {0.6f, 0.1f}, {0.6f, 0}}, -0.32f, 0.32f, T);
    b.Pop();
    for (float x : {-0.28f, 0.28f}) {
      b.Box({x, 0.72f, -0.1f}, {0.05f, 0.3f, 0.05f}, M);
      b.Box({x, 0.86f, 0.05f}, {0.05f, 0.05f, 0.4f}, M);
    }
    b.Box({0, 0.86f, -0.1f}, {0.6f, 0.05f, 0.05f}, M);
    b.Cone({0, 0.5f, 0.62f}, 0.06f, 0, 0.25f, 4, M);  // ram spike
    for (float x : {-0.4f, 0.4f}) {
      // Each wheel's height equals its own radius, 0.24 behind and 0.18 in front, so both sizes
      // stand on the ground.
      Wheel(b, {x, 0.24f, -0.38f}, 0.24f, 0.18f);
      Wheel(b, {x, 0.18f, 0.4f}, 0.18f, 0.14f);
    }
  }));
  int i = 0;
  // The z values are those of the wheels above; change them together, or the marks will appear
  // beside the wheels.
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.38f, 0.4f}) m.Add("Mark" + std::to_string(i++), -1, {x, 0, z});
  return m;
}

// ---------------------------------------------------------------- weapons
// A weapon's frame is its "Root", at the mount height of its platform, aiming along +z.

/// FirePoints and muzzles of barrels: one per barrel, at its tip.
void Barrels(Model& m, int root, const std::string& prefix, const std::vector<Vector3>& at, float length,
             const MeshPtr& mesh) {
  for (size_t i = 0; i < at.size(); ++i) {
    const std::string n = std::to_string(i);
    int barrel = m.Add("Barrel" + n, root, at[i], {}, mesh);
    // Muzzle and fire point start at the same place but have different parents. The muzzle hangs
    // under the barrel and moves with its recoil or spin, while the fire point hangs under the
    // root and stays steady. For the gatling both start at z = 0.22 + 0.42 = 0.64.
    m.Add("Muzzle" + n, barrel, {0, 0, length});
    m.Add("FirePoint" + n, root, at[i] + Vector3{0, 0, length});
  }
  (void)prefix;
}

Model Gatling() {
  Model m{"Gatling", {}};
  int root = m.Add("Root");
  m.Add("Body", root, {}, {}, Build("Gatling.Body", [](MeshBuilder& b) {
    b.Bevel({0, 0, -0.08f}, {0.42f, 0.26f, 0.42f}, 0.06f, T);
    b.Box({0, 0.17f, -0.15f}, {0.2f, 0.08f, 0.2f}, D);
    for (float x : {-0.15f, 0.15f}) Tube(b, {x, 0.05f, 0.1f}, 0.08f, 0.12f, 6, D);
  }));
  // A barrel is a cluster of three that spins about its own axis.
  auto cluster = Build("Gatling.Barrel", [](MeshBuilder& b) {
    for (int k = 0; k < 3; ++k) {
      const float a = static_cast<float>(k) * 120 * engine::Mathf::Deg2Rad;
      // The tubes stand 120 degrees apart at 0.04 from the part's z axis, so the barrel spins
      // without wobbling. They reach 0.04 + 0.022 = 0.062, and the collar's radius of 0.065 just
      // encloses them.
      Tube(b, {std::sin(a) * 0.04f, std::cos(a) * 0.04f, 0}, 0.022f, 0.42f, 4, M);
    }
    Tube(b, {0, 0, 0.3f}, 0.065f, 0.03f, 6, D);
  });
  Barrels(m, root, "", {{-0.15f, 0.05f, 0.22f}, {0.15f, 0.05f, 0.22f}}, 0.42f, cluster);
  return m;
}

Model Cannon() {
  Model m{"Cannon", {}};
  int root = m.Add("Root");
  m.Add("Body", root, {}, {}, Build("Cannon.Body", [](MeshBuilder& b) {
    // The placement lowers the housing by 0.1, so the outline's foot can be written as y = 0 while
    // the root stays at the mount height.
    b.Push({0, -0.1f, -0.1f});
    b.Extrude({{-0.28f, 0}, {-0.22f, 0.26f}, {0.22f, 0.26f}, {0.28f, 0}}, -0.3f, 0.3f, T);
    b.Pop();
    b.Box({0, 0.2f, -0.25f}, {0.2f, 0.06f, 0.2f}, D);
  }));
  // Barrels recoil along their own axis.
  auto barrel = Build("Cannon.Barrel", [](MeshBuilder& b) {
    Tube(b, {0, 0, 0}, 0.055f, 0.5f, 6, M);
    // The sleeve ends at 0.42 + 0.1 = 0.52, past the tube's 0.5. That is the length handed to
    // Barrels, so shots start at the true tip.
    Tube(b, {0, 0, 0.42f}, 0.075f, 0.1f, 6, D);
  });
  Barrels(m, root, "", {{-0.1f, 0.04f, 0.18f}, {0.1f, 0.04f, 0.18f}}, 0.52f, barrel);
  return m;
}

Model Rockets() {
  Model m{"Rockets", {}};
  int root = m.Add("Root");
  m.Add("Body", root, {}, {}, Build("Rockets.Body", [](MeshBuilder& b) {
    b.Box({0, -0.05f, -0.05f}, {0.22f, 0.16f, 0.3f}, D);
    for (float x : {-0.2f, 0.2f}) {
      b.Bevel({x, 0.05f, 0.0f}, {0.2f, 0.3f, 0.5f}, 0.04f, T);
      // The dark openings lie at y -0.04, 0.05 and 0.14, just in front of the pod's face at z =
      // 0.25. The fire points below are worked out to the same three heights.
      for (int k = 0; k < 3; ++k) b.Box({x, -0.04f + 0.09f * static_cast<float>(k), 0.255f}, {0.12f, 0.06f, 0.01f}, R);
    }
  }));
  // Six tubes, three in each pod, from the top down.
  for (int i = 0; i < 6; ++i) {
    // Even numbers are the left pod and odd the right, and i / 2 is the row. Point 3 is on the
    // right in row 1, at y = 0.14 - 0.09 = 0.05, so firing in order changes sides at each shot.
    const float x = i % 2 ? 0.2f : -0.2f;
    const float y = 0.14f - 0.09f * static_cast<float>(i / 2);
    m.Add("FirePoint" + std::to_string(i), root, {x, y, 0.27f});
  }
  return m;
}

Model Laser() {
  Model m{"Laser", {}};
  int root = m.Add("Root");
  m.Add("Body", root, {}, {}, Build("Laser.Body", [](MeshBuilder& b) {
    b.Bevel({0, 0, -0.1f}, {0.34f, 0.28f, 0.46f}, 0.08f, T);
    Tube(b, {0, 0.04f, 0.1f}, 0.08f, 0.35f, 6, M);
    for (int k = 0; k < 3; ++k) Tube(b, {0, 0.04f, 0.16f + 0.08f * static_cast<float>(k)}, 0.11f, 0.03f, 6, D);
    // The red lens ends at 0.45 + 0.03 = 0.48, where the beam start and the fire point are put.
    Tube(b, {0, 0.04f, 0.45f}, 0.06f, 0.03f, 6, Paint::Fixed(1.0f, 0.3f, 0.3f));
    b.Box({0, 0.18f, -0.2f}, {0.1f, 0.1f, 0.25f}, T2);
  }));
  m.Add("BeamStart0", root, {0, 0.04f, 0.48f});
  m.Add("FirePoint0", root, {0, 0.04f, 0.48f});
  return m;
}

Model Plasma() {
  Model m{"Plasma", {}};
  int root = m.Add("Root");
  m.Add("Body", root, {}, {}, Build("Plasma.Body", [](MeshBuilder& b) {
    b.Bevel({0, 0, -0.1f}, {0.36f, 0.22f, 0.4f}, 0.06f, T);
    for (float x : {-0.14f, 0.14f}) {
      Tube(b, {x, 0.02f, 0.05f}, 0.05f, 0.32f, 5, D);
      // Turned forward, the bulb reaches from 0.42 - 0.05 = 0.37, the tube's end, to 0.42 + 0.06 =
      // 0.48, the z of the fire points.
      b.Push({x, 0.02f, 0.42f}, {90, 0, 0});
      b.Lathe({{0, -0.05f}, {0.07f, 0}, {0, 0.06f}}, 5, Paint::Fixed(0.55f, 1.0f, 0.2f));
      b.Pop();
    }
    b.Cone({0, 0.11f, -0.2f}, 0.05f, 0, 0.18f, 4, M);
  }));
  m.Add("FirePoint0", root, {-0.14f, 0.02f, 0.48f});
  m.Add("FirePoint1", root, {0.14f, 0.02f, 0.48f});
  return m;
}

// ---------------------------------------------------------------- drones

Model Drone() {
  Model m{"Drone", {}};
  int model = m.Add("Model", -1, {}, {}, Build("Drone.Body", [](MeshBuilder& b) {
    // A hovering hull with a skirt, a sensor eye forward.
    b.Cone({0, 0.2f, 0}, 0.32f, 0.26f, 0.12f, 8, D);
    b.Bevel({0, 0.42f, -0.02f}, {0.5f, 0.3f, 0.55f}, 0.1f, T);
    b.Box({0, 0.45f, 0.27f}, {0.18f, 0.08f, 0.04f}, G);
    b.Box({0, 0.62f, -0.12f}, {0.12f, 0.06f, 0.2f}, T2);
  }));
  // The hands are a part of their own and the mineral is their child, so the load moves with them
  // and can be shown or hidden by itself.
  int hands = m.Add("Hands", model, {0, 0.38f, 0.22f}, {}, Build("Drone.Hands", [](MeshBuilder& b) {
    for (float x : {-0.2f, 0.2f}) {
      b.Box({x, 0, 0.08f}, {0.05f, 0.05f, 0.2f}, M);
      b.Box({x * 0.8f, -0.06f, 0.18f}, {0.05f, 0.12f, 0.05f}, M);
    }
  }));
  m.Add("Mineral", hands, {0, -0.08f, 0.2f}, {}, Build("Drone.Mineral", [](MeshBuilder& b) {
    b.Prism({0, -0.08f, 0}, 0.09f, 0.18f, 5, CRYSTAL);
    b.Cone({0, 0.1f, 0}, 0.09f, 0, 0.08f, 5, CRYSTAL_DARK);
  }));
  // The beam point belongs to "Model" and not to the hands, so moving the hands leaves it in
  // place, just in front of the eye at z = 0.29.
  m.Add("BeamStart0", model, {0, 0.45f, 0.3f});
  AddShadow(m, ShadowDisc("Drone.Shadow", 0.35f, 0.35f));
  return m;
}

Model RepairDrone() {
  Model m{"RepairDrone", {}};
  // The body is drawn around its own origin, not from the ground up like the larger drone, so its
  // height comes from whoever places it. It has no shadow part.
  int view = m.Add("View", -1, {}, {}, Build("RepairDrone.Body", [](MeshBuilder& b) {
    b.Lathe({{0, -0.08f}, {0.14f, -0.04f}, {0.16f, 0.03f}, {0.08f, 0.09f}, {0, 0.1f}}, 6, T);
    b.Box({0, 0, 0.14f}, {0.06f, 0.06f, 0.1f}, L);
    for (float x : {-0.2f, 0.2f}) b.Box({x, 0.02f, 0}, {0.14f, 0.02f, 0.06f}, M);
  }));
  m.Add("BeamStart0", view, {0, 0, 0.2f});
  return m;
}

// ---------------------------------------------------------------- map objects

/// A crystal of a mineral field at a fraction of its size: tall prisms round a core.
MeshPtr CrystalMesh(const std::string& name, float size) {
  return Build(name, [size](MeshBuilder& b) {
    b.Cone({0, 0, 0}, 0.3f, 0.24f, 0.08f, 6, Paint::Fixed(0.32f, 0.3f, 0.28f));  // the rock it grows from
    // At size 0 the shards would shrink to points and leave nothing to draw, so the used-up stage
    // gets a low stump on the rock instead.
    if (size <= 0) {
      b.Cone({0, 0.08f, 0}, 0.14f, 0.08f, 0.06f, 5, CRYSTAL_DARK);
      return;
    }
    const float h[5] = {0.75f, 0.5f, 0.42f, 0.55f, 0.35f};
    const Vector3 at[5] = {{0, 0, 0}, {0.15f, 0, 0.08f}, {-0.14f, 0, 0.1f}, {0.05f, 0, -0.15f}, {-0.1f, 0, -0.1f}};
    const Vector3 tilt[5] = {{0, 0, 0}, {15, 0, -20}, {15, 0, 20}, {-20, 0, -10}, {-15, 0, 20}};
    for (int i = 0; i < 5; ++i) {
      // The scale applies inside the placement, so each shard shrinks about its own foot while the
      // feet and the rock stay put. The middle one reaches 0.06 + 0.75 + 0.15 = 0.96 at full size
      // and 0.06 + 0.9 * 0.4 = 0.42 at 0.4. The 0.06 sinks the feet into the rock, whose top is at
      // 0.08.
      b.Push(at[i] + Vector3{0, 0.06f, 0}, tilt[i], Vector3::one() * size);
      const float r = i == 0 ? 0.1f : 0.07f;
      b.Prism({0, 0, 0}, r, h[i], 5, i % 2 ? CRYSTAL_DARK : CRYSTAL);
      b.Cone({0, h[i], 0}, r, 0, r * 1.5f, 5, CRYSTAL);
      b.Pop();
    }
  });
}

Model Crystal(const std::string& name, float size) {
  Model m{name, {}};
  m.Add("Crystal", -1, {}, {}, CrystalMesh(name, size));
  return m;
}

Model Crate() {
  Model m{"Crate", {}};
  // The falling part: walls and lid apart, so the opening clip can swing them out.
  int view = m.Add("View");
  m.Add("Base", view, {}, {}, Build("Crate.Base", [](MeshBuilder& b) {
    b.Box({0, 0.06f, 0}, {2.6f, 0.12f, 2.6f}, D);
  }));
  auto wall = Build("Crate.Wall", [](MeshBuilder& b) {
    // A wall hinged at its foot; it stands in the xy plane and opens outward along -z.
    b.Box({0, 0.7f, 0}, {2.5f, 1.3f, 0.08f}, T);
    b.Box({0, 0.7f, -0.06f}, {2.3f, 0.12f, 0.04f}, T2);
    b.Box({0, 1.2f, -0.06f}, {2.3f, 0.12f, 0.04f}, T2);
    b.Box({0, 0.2f, -0.06f}, {2.3f, 0.12f, 0.04f}, T2);
  });
  for (int i = 0; i < 4; ++i) {
    // The angle sets both the place and the turn. Wall 0 stands at z = -1.25 unturned; wall 1 at
    // 90 degrees stands at x = -1.25, and its yaw takes the outer -z side to -x. Each wall then
    // swings about its own x axis in the same way.
    const float a = 90.0f * static_cast<float>(i);
    const float rad = a * engine::Mathf::Deg2Rad;
    // Wall i faces outward: its -z side looks away from the crate's centre.
    m.Add("Wall" + std::to_string(i), view, {std::sin(rad) * -1.25f, 0.1f, std::cos(rad) * -1.25f}, {0, a, 0}, wall);
  }
  m.Add("Lid", view, {0, 1.42f, 0}, {}, Build("Crate.Lid", [](MeshBuilder& b) {
    b.Bevel({0, 0.06f, 0}, {2.6f, 0.14f, 2.6f}, 0.06f, T2);
    b.Box({0, 0.15f, 0}, {1.0f, 0.06f, 1.0f}, L);
  }));
  AddShadow(m, Build("Crate.Shadow", [](MeshBuilder& b) {
    b.Polygon({{-1.4f, 0.03f, -1.4f}, {-1.4f, 0.03f, 1.4f}, {1.4f, 0.03f, 1.4f}, {1.4f, 0.03f, -1.4f}}, Vector3::up(),
              Paint::Fixed(0, 0, 0));
  }));
  return m;
}

Model ControlPointModel() {
  Model m{"ControlPoint", {}};
  m.Add("Model", -1, {}, {}, Build("ControlPoint.Base", [](MeshBuilder& b) {
    b.Prism({0, 0, 0}, 1.1f, 0.12f, 8, CONCRETE);
    b.Prism({0, 0.12f, 0}, 0.8f, 0.08f, 8, D);
    for (int i = 0; i < 4; ++i) {
      // The 45 degree offset puts the four posts on the diagonals, at 135, 225 and 315 after the
      // first.
      const float a = (45.0f + 90.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
      b.Box({std::sin(a) * 0.55f, 0.5f, std::cos(a) * 0.55f}, {0.1f, 0.8f, 0.1f}, M);
    }
    b.Cylinder({0, 0.2f, 0}, 0.12f, 1.1f, 6, M);
  }));
  // The beacon shows its owner's colour (unlit, so it reads at any distance).
  m.Add("Beacon", -1, {0, 1.3f, 0}, {}, Build("ControlPoint.Beacon", [](MeshBuilder& b) {
    b.Lathe({{0, -0.25f}, {0.22f, 0}, {0.16f, 0.25f}, {0, 0.35f}}, 6, Paint::Team(1));
    b.Box({0, -0.5f, 0}, {0.6f, 0.06f, 0.06f}, Paint::Team(0.8f));
    b.Box({0, -0.5f, 0}, {0.06f, 0.06f, 0.6f}, Paint::Team(0.8f));
  }));
  return m;
}

Model RallyPoint() {
  Model m{"RallyPoint", {}};
  m.Add("Model", -1, {}, {}, Build("RallyPoint.Flag", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.25f, 0.05f, 6, D);
    b.Cylinder({0, 0.05f, 0}, 0.03f, 1.3f, 4, M);
    b.Push({0, 1.05f, 0});
    // The outline starts at x = 0, inside the pole, so the cloth is attached to it. The thickness
    // of 0.02 gives the flag a face on each side.
    b.Extrude({{0, 0}, {0, 0.25f}, {0.5f, 0.2f}, {0.45f, 0.05f}}, -0.01f, 0.01f, T);
    b.Pop();
  }));
  return m;
}

MeshPtr CrabBody(const std::string& name, Color shell, Color belly) {
  return Build(name, [shell, belly](MeshBuilder& b) {
    // The uneven scale flattens the lathed shell to 0.45 of its height and 0.8 of its depth.
    // Normals stay right, because Polygon works them out from the placed corners.
    b.Push({0, 0.12f, 0}, {0, 0, 0}, {1, 0.45f, 0.8f});
    b.Lathe({{0, -0.1f}, {0.18f, -0.05f}, {0.2f, 0.05f}, {0, 0.15f}}, 7, shell);
    b.Pop();
    b.Box({0, 0.07f, 0}, {0.22f, 0.04f, 0.18f}, belly);
    // The sign x mirrors places and angles together, so both sides get the same three legs and
    // claw.
    for (float x : {-1.0f, 1.0f}) {
      for (int k = 0; k < 3; ++k) {
        b.Push({x * 0.17f, 0.08f, 0.08f - 0.08f * static_cast<float>(k)}, {0, 0, x * 40});
        b.Box({x * 0.06f, 0, 0}, {0.14f, 0.025f, 0.025f}, belly);
        b.Pop();
      }
      b.Push({x * 0.12f, 0.1f, 0.17f}, {0, x * -30, 0});
      b.Box({0, 0, 0.06f}, {0.05f, 0.04f, 0.12f}, shell);
      b.Box({0, 0, 0.14f}, {0.08f, 0.05f, 0.06f}, shell);
      b.Pop();
    }
    for (float x : {-0.05f, 0.05f}) b.Box({x, 0.2f, 0.12f}, {0.02f, 0.06f, 0.02f}, Paint::Fixed(0.05f, 0.05f, 0.05f));
  });
}

Model Crab() {
  Model m{"Crab", {}};
  // The model holds the first skin's mesh itself, not a copy. The other skins have the same shape
  // in other colours, so one can be put in its place.
  m.Add("Body", -1, {}, {}, CrabSkins()[0]);
  return m;
}

// Props and obstacles of the settings: an obstacle fills its cell, a prop is a small decoration.
struct SettingLook {
  // The name is the prefix of all four model names of the setting.
  const char* name;
  Color rock, rockDark, accent;
};
// The position in this table is the setting's number, and SettingModels branches on 0, 1 and 2
// directly, so the order has to stay.
const SettingLook kSettings[3] = {
    {"Desert", Paint::Fixed(0.72f, 0.48f, 0.3f), Paint::Fixed(0.55f, 0.35f, 0.22f), Paint::Fixed(0.3f, 0.55f, 0.25f)},
    {"Barren", Paint::Fixed(0.45f, 0.42f, 0.4f), Paint::Fixed(0.3f, 0.28f, 0.27f), Paint::Fixed(0.35f, 0.25f, 0.18f)},
    {"Ice", Paint::Fixed(0.7f, 0.85f, 0.95f), Paint::Fixed(0.45f, 0.6f, 0.75f), Paint::Fixed(0.95f, 0.97f, 1.0f)},
};

void Rock(MeshBuilder& b, Vector3 at, float size, float twist, Color top, Color side) {
  b.Push(at, {0, twist, 0}, Vector3::one() * size);
  // The lower cone ends with the radius 0.38 at height 0.45, where the upper one begins. The
  // uniform scale keeps them joined at every size; at 0.9 the rock is 0.63 * 0.9 = 0.567 high.
  b.Cone({0, 0, 0}, 0.5f, 0.38f, 0.45f, 6, side);
  b.Cone({0, 0.45f, 0}, 0.38f, 0.15f, 0.18f, 6, top);
  b.Pop();
}

std::vector<Model> SettingModels(int setting) {
  // The number is used unchecked here. Load passes 0 to 2, and the two public name functions test
  // the range themselves.
  const SettingLook& s = kSettings[setting];
  const std::string n = s.name;
  std::vector<Model> out;
  // Wraps a mesh as a model with a single part called "Model". The names given to it must match
  // those that SettingProps and SettingObstacles put together.
  auto one = [&](const std::string& name, MeshPtr mesh) {
    Model m{name, {}};
    m.Add("Model", -1, {}, {}, std::move(mesh));
    out.push_back(std::move(m));
  };
  // Obstacle0: a block that fills the cell; Obstacle1: a cluster.
  one(n + ".Obstacle0", Build(n + ".Obstacle0", [&](MeshBuilder& b) {
    if (setting == 2) {
      // For ice the second cone starts where the first ends, at 0.9, and the block reaches 1.4;
      // the other settings' blocks end at 1.0.
      b.Cone({0, 0, 0}, 0.55f, 0.35f, 0.9f, 5, s.rock);
      b.Cone({0, 0.9f, 0}, 0.35f, 0.05f, 0.5f, 5, s.accent);
    } else {
      b.Cone({0, 0, 0}, 0.58f, 0.48f, 0.85f, 7, s.rockDark);
      b.Cone({0, 0.85f, 0}, 0.48f, 0.3f, 0.15f, 7, s.rock);
    }
  }));
  one(n + ".Obstacle1", Build(n + ".Obstacle1", [&](MeshBuilder& b) {
    Rock(b, {-0.2f, 0, -0.15f}, 0.9f, 10, s.rock, s.rockDark);
    Rock(b, {0.25f, 0, 0.1f}, 0.7f, 40, s.rock, s.rockDark);
    Rock(b, {-0.1f, 0, 0.3f}, 0.5f, 70, s.rock, s.rockDark);
  }));
  one(n + ".Prop0", Build(n + ".Prop0", [&](MeshBuilder& b) {
    if (setting == 0) {  // a cactus
      b.Cylinder({0, 0, 0}, 0.07f, 0.55f, 6, s.accent);
      b.Cylinder({0.12f, 0.2f, 0}, 0.05f, 0.22f, 6, s.accent);
      b.Box({0.06f, 0.22f, 0}, {0.1f, 0.05f, 0.05f}, s.accent);
    } else if (setting == 1) {  // a dead tree
      b.Cone({0, 0, 0}, 0.06f, 0.03f, 0.6f, 5, s.accent);
      // The branch starts at 0.4 up the trunk, which is 0.6 high, and leans 40 degrees about z.
      b.Push({0, 0.4f, 0}, {0, 0, 40});
      b.Cone({0, 0, 0}, 0.025f, 0.01f, 0.25f, 4, s.accent);
      b.Pop();
    } else {  // an ice shard
      b.Push({0, 0, 0}, {10, 0, 8});
      b.Prism({0, 0, 0}, 0.1f, 0.4f, 4, s.rock);
      b.Cone({0, 0.4f, 0}, 0.1f, 0, 0.2f, 4, s.accent);
      b.Pop();
    }
  }));
  one(n + ".Prop1", Build(n + ".Prop1", [&](MeshBuilder& b) {
    Rock(b, {0, 0, 0}, 0.35f, 0, s.rock, s.rockDark);
    Rock(b, {0.22f, 0, 0.12f}, 0.2f, 30, s.rock, s.rockDark);
  }));
  return out;
}

// ---------------------------------------------------------------- the catalogue

struct Catalogue {
  // The map serves lookups by name, while names keeps the order in which models were added; a map
  // would give them sorted.
  std::map<std::string, Model> models;
  std::vector<std::string> names;
  void Add(Model m) {
    names.push_back(m.name);
    std::string key = m.name;
    // The key is a copy of its own, so moving the model cannot empty it. emplace keeps the first
    // model of a name, while a second Add of that name would still lengthen names, so names must
    // be unique.
    models.emplace(std::move(key), std::move(m));
  }
};

const Catalogue& Load() {
  // A function-local static: built on the first call, by one thread even if several arrive
  // together. Nothing called in here may use Find or Names, since that would enter Load again
  // before it is finished.
  static const Catalogue c = [] {
    Catalogue k;
    k.Add(Refinery());
    k.Add(Factory(false));
    k.Add(Depot());
    k.Add(Armory());
    k.Add(Lab("TracksLab"));
    k.Add(Lab("CannonLab"));
    k.Add(Turret());
    k.Add(Factory(true));
    k.Add(Lab("MechLab"));
    k.Add(Lab("RocketLab"));
    k.Add(Lab("LaserLab"));
    k.Add(Station());
    k.Add(Wheels());
    k.Add(Tracks());
    k.Add(Aircraft());
    k.Add(Legs());
    k.Add(Raider());
    k.Add(Gatling());
    k.Add(Cannon());
    k.Add(Rockets());
    k.Add(Laser());
    k.Add(Plasma());
    k.Add(Drone());
    k.Add(RepairDrone());
    const std::vector<std::string>& stages = CrystalStages();
    // One size for each name in CrystalStages, in the same order, from full to empty. The loop
    // runs over the names, so a fifth stage needs a fifth size here.
    const float sizes[4] = {1.0f, 0.7f, 0.4f, 0.0f};
    for (size_t i = 0; i < stages.size(); ++i) k.Add(Crystal(stages[i], sizes[i]));
    k.Add(Crate());
    k.Add(ControlPointModel());
    k.Add(RallyPoint());
    k.Add(Crab());
    for (int s = 0; s < 3; ++s)
      for (Model& m : SettingModels(s)) k.Add(std::move(m));
    return k;
  }();
  return c;
}

}  // namespace

const Model* Find(const std::string& name) {
  const auto& models = Load().models;
  auto it = models.find(name);
  // The pointer leads into the static map, which does not change after loading, so it can be kept.
  // Names are matched exactly, including case; an unknown one gives null.
  return it == models.end() ? nullptr : &it->second;
}

const std::vector<std::string>& Names() { return Load().names; }

const std::vector<std::string>& CrystalStages() {
  // The order runs from full to empty, and Load pairs each name with a size by its index.
  static const std::vector<std::string> stages{"CrystalFull", "CrystalHalf", "CrystalLow", "CrystalEmpty"};
  return stages;
}

const std::vector<std::shared_ptr<engine::Mesh>>& CrabSkins() {
  // The meshes are built once and shared by everyone who asks. This list does not depend on the
  // catalogue, so Crab can read it while Load is still running.
  static const std::vector<MeshPtr> skins{
      CrabBody("Crab.Skin0", Paint::Fixed(0.85f, 0.35f, 0.2f), Paint::Fixed(0.95f, 0.75f, 0.55f)),
      CrabBody("Crab.Skin1", Paint::Fixed(0.55f, 0.5f, 0.45f), Paint::Fixed(0.8f, 0.75f, 0.65f)),
      CrabBody("Crab.Skin2", Paint::Fixed(0.3f, 0.45f, 0.6f), Paint::Fixed(0.75f, 0.8f, 0.85f)),
  };
  return skins;
}

std::vector<std::string> SettingProps(int setting) {
  // An unknown setting gives an empty list and not a read past the table. Setting 1 gives
  // "Barren.Prop0" and "Barren.Prop1", both of which Find knows.
  if (setting < 0 || setting > 2) return {};
  const std::string n = kSettings[setting].name;
  return {n + ".Prop0", n + ".Prop1"};
}

std::vector<std::string> SettingObstacles(int setting) {
  if (setting < 0 || setting > 2) return {};
  const std::string n = kSettings[setting].name;
  // These match the names SettingModels registers; an obstacle added there has to be listed here
  // too before callers of this function see it.
  return {n + ".Obstacle0", n + ".Obstacle1"};
}

}  // namespace content::models
