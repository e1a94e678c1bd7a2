/*
 * Fits finished models with the components that show a unit's state: views with idle motion,
 * minimap markers, status bars and the capture ring. Each unit function first looks up the
 * gameplay component on the root and returns with nothing changed if it is missing, so that
 * component must be there before the call. It then hands the view or marker it made to that
 * component, along with the address of a status bar template to build from. Marker meshes,
 * materials and bar templates are function statics, made at first use and shared by later units,
 * so changing one in place changes it for every unit using it.
 */
#include "content/models/unit_views.h"

#include <cmath>
#include <memory>
#include <string>

#include "battle/units/Building.h"
#include "battle/units/Depot.h"
#include "battle/units/Drone.h"
#include "battle/units/Mech.h"
#include "battle/units/Refinery.h"
#include "content/effects/effects_content.h"
#include "content/models/building_looks.h"
#include "content/models/faction_colors.h"
#include "content/ui/UIAtlas.h"
#include "map/ControlPointView.h"
#include "map/MiniMapController.h"
#include "presentation/BeamEffects.h"
#include "presentation/Effect.h"
#include "presentation/UnitStatusBar.h"
#include "presentation/UnitViews.h"
#include "ui/MeshEditor.h"
#include "ui/UIWorldMarkers.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace content::models {
namespace {

// --- the looks' figures ---
constexpr float kCornerSize = 0.5f;       // each selection bracket, world units
constexpr float kMechFrame = 1.0f;        // the frame of a mech or drone (buildings size theirs)
constexpr float kHealthOffset = 0.05f;    // strip above half the frame
const Vector2 kHealthSize{1.2f, 0.2f};
const Color kHealthColor{0.35f, 0.95f, 0.35f, 1};
const Color kHealthBack{0, 0, 0, 0.6f};
const Color kSelectionColor{0.75f, 1, 0.75f, 1};
constexpr float kMarkerHeight = 4;        // above the highest ground, under the minimap camera
constexpr float kBuildingMarker = 2.2f;   // side of a building's square, cells
constexpr float kMechMarker = 0.75f;      // radius of a mech's disc
constexpr float kDroneMarker = 0.45f;

/// A square facing up, clockwise seen from above, in one colour.
std::shared_ptr<Mesh> SquareMarker(float side, Color color) {
  // Works on a copy, so scaling and colouring leave the mesh that Plane() returned as it was.
  auto m = std::make_shared<Mesh>(*engine::Meshes::Plane());
  m->name = "MiniMapSquare";
  // Scales about the origin, which keeps the square centred on its unit: with side 2.2 a vertex at
  // x = 0.5 moves to 1.1.
  for (Vector3& v : m->editVertices()) v = v * side;
  // One colour per vertex, so the count of four has to match the plane's vertices.
  m->SetColors(std::vector<Color>(4, color));
  m->RecalculateBounds();
  return m;
}

/// A disc of eight sides facing up: a turning mech's marker looks the same at any heading.
std::shared_ptr<Mesh> DiscMarker(float radius, Color color) {
  constexpr int sides = 8;
  // Vertex 0 is the centre; the rim takes 1 to 8.
  std::vector<Vector3> v{Vector3::zero()};
  std::vector<uint32_t> t;
  for (int i = 0; i < sides; ++i) {
    const float a = engine::Mathf::Deg2Rad * 360.0f * static_cast<float>(i) / sides;
    // The angle runs from +z towards +x: i = 0 gives (0, 0, radius) and i = 2 gives (radius, 0,
    // 0). That order is clockwise seen from above, as in the square.
    v.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    // The modulo closes the fan: i = 0 gives triangle 0, 1, 2 and i = 7 gives 0, 8, 1. Without it
    // the last triangle would ask for a vertex 9 that does not exist.
    t.insert(t.end(), {0u, static_cast<uint32_t>(1 + i), static_cast<uint32_t>(1 + (i + 1) % sides)});
  }
  auto m = std::make_shared<Mesh>("MiniMapDisc");
  // Taken before the move below, after which v can no longer be relied on for its size.
  const size_t n = v.size();
  m->SetVertices(std::move(v));
  m->SetNormals(std::vector<Vector3>(n, Vector3::up()));
  m->SetColors(std::vector<Color>(n, color));
  m->SetTriangles(std::move(t));
  m->RecalculateBounds();
  return m;
}

// The values index the array of three in MarkerMeshes, so a new kind needs a larger array there
// and its own branch in the mesh choice.
enum class MarkerKind { Building, Mech, Drone };

/// One marker mesh per faction id, made once.
const std::vector<std::shared_ptr<Mesh>>& MarkerMeshes(MarkerKind kind) {
  // One slot per kind, filled at the first request for it. Meshes follow the order of the schemes,
  // so a mesh's index is its scheme's index.
  static std::vector<std::shared_ptr<Mesh>> made[3];
  auto& slot = made[static_cast<int>(kind)];
  if (slot.empty())
    for (const FactionColors::Scheme& s : FactionColors::Default().schemes)
      slot.push_back(kind == MarkerKind::Building ? SquareMarker(kBuildingMarker, s.marker)
                     : kind == MarkerKind::Mech   ? DiscMarker(kMechMarker, s.marker)
                                                  : DiscMarker(kDroneMarker, s.marker));
  return slot;
}

// One material serves every faction, since the markers' colours are in the vertices of their
// meshes.
const std::shared_ptr<engine::Material>& MarkerMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    material->name = "MiniMapMarker";
    return material;
  }();
  return m;
}

/// The marker object under the unit, on the layer only the minimap camera draws.
UnitView::MiniMapView AddMarker(GameObject& root, MarkerKind kind) {
  GameObject* o = GameObject::Create("MiniMapMarker", &root.transform());
  o->SetLayer(MiniMapController::MINIMAP_LAYER);
  // Local to the root, so the marker rides with the unit: a root at height 2 has its marker at 6.
  o->transform().SetLocalPosition({0, kMarkerHeight, 0});
  UnitView::MiniMapView view;
  view.meshFilter = o->AddComponent<engine::MeshFilter>();
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(MarkerMaterial());
  view.renderer = renderer;
  // The view gets the meshes of all schemes, so it can change faction without building any. The
  // first one only stands in until then; with no schemes no mesh is set here.
  view.schemesMeshs = MarkerMeshes(kind);
  if (!view.schemesMeshs.empty()) view.meshFilter->sharedMesh = view.schemesMeshs.front();
  renderer->SetEnabled(false);  // until the unit is seen
  return view;
}

/// The first transform of that name anywhere under t.
engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
  // A direct child wins over a deeper one of the same name; after that the search goes depth first
  // in child order. The starting transform's own name is not tested, and callers must expect null.
  if (engine::Transform* direct = t.Find(name)) return direct;
  for (int i = 0; i < t.childCount(); ++i)
    if (engine::Transform* found = FindDeep(*t.GetChild(i), name)) return found;
  return nullptr;
}

/// The renderer of the model's main part: the one whose being on screen runs idle motion.
engine::Renderer* MainRenderer(GameObject& root, const std::vector<engine::Renderer*>& all) {
  if (engine::Transform* model = root.transform().Find("Model"))
    if (auto* r = model->gameObject().GetComponent<engine::Renderer>()) return r;
  // A model without a renderer on a "Model" child falls back to the first in the list, and to null
  // when the list is empty.
  return all.empty() ? nullptr : all.front();
}

// Bar, cursor and strip hang under one "View" child, so moving or turning that transform carries
// them together. Each part's renderer also goes into the bar's list, in the order selection,
// health, track.
void BuildStatusBar(GameObject& g, bool dynamic) {
  auto* bar = g.AddComponent<UnitStatusBar>();
  bar->dynamic = dynamic;
  bar->healthBarOffset = kHealthOffset;
  GameObject* view = GameObject::Create("View", &g.transform());
  bar->viewTransform = &view->transform();

  GameObject* selection = GameObject::Create("Selection", &view->transform());
  selection->SetActive(false);  // built at its first showing
  bar->renderes.push_back(content::AddOverFogAtlasRenderer(*selection));
  auto* cursor = selection->AddComponent<UICursor>();
  cursor->size = {kCornerSize, kCornerSize};
  cursor->area = {kMechFrame, kMechFrame};
  cursor->uvsRect = UIAtlas::Shared().Get("cursor_corner");
  cursor->defaultColor = kSelectionColor;
  bar->selection = cursor;

  GameObject* health = GameObject::Create("Health", &view->transform());
  // With a frame of 1 this is 0.5 + 0.05 = 0.55 above the view's origin.
  health->transform().SetLocalPosition(Vector3::up() * (kMechFrame * 0.5f + kHealthOffset));
  health->SetActive(false);  // shown once the unit is damaged
  bar->renderes.push_back(content::AddOverFogAtlasRenderer(*health));
  auto* strip = health->AddComponent<MutablePlaneEditor>();
  strip->sizeSource = kHealthSize;
  strip->uvSource = UIAtlas::Shared().Get("bar_fill");
  strip->ratio = 1;
  strip->colorSource = kHealthColor;
  auto* healthBar = health->AddComponent<UnitHealthBar>();
  healthBar->meshEditor = strip;
  bar->healthBar = healthBar;

  // The strip's track, a little behind it as the bar faces the camera.
  GameObject* back = GameObject::Create("Back", &health->transform());
  // As a child of the health object the track is hidden and shown with the strip and needs no
  // switch of its own.
  back->transform().SetLocalPosition({0, 0, 0.01f});
  bar->renderes.push_back(content::AddOverFogAtlasRenderer(*back));
  auto* track = back->AddComponent<PlaneEditor>();
  // Comes to 1.28 by 0.28, which leaves a border of 0.04 on each side of a full strip centred on
  // it.
  track->sizeSource = kHealthSize + Vector2{0.08f, 0.08f};
  track->uvSource = UIAtlas::Shared().Get("white");
  track->colorSource = kHealthBack;
}

}  // namespace

// Units keep the address of the result, so both templates are statics that outlive the call; a
// template made locally would leave them a dangling pointer.
const engine::Template& StatusBarTemplate(bool dynamic) {
  static const engine::Template fixed{"UnitStatusBar", [](GameObject& g) { BuildStatusBar(g, false); }};
  static const engine::Template turning{"UnitStatusBar.Dynamic", [](GameObject& g) { BuildStatusBar(g, true); }};
  return dynamic ? turning : fixed;
}

void DressBuildingView(GameObject& root, const std::vector<engine::Renderer*>& schemes,
                       const std::vector<engine::Renderer*>& all) {
  auto* building = root.GetComponent<Building>();
  if (!building) return;
  BuildingView* view = nullptr;
  if (dynamic_cast<Station*>(building)) {
    auto* station = root.AddComponent<StationView>();
    // Null when the model has no part of that name.
    station->animationElement = FindDeep(root.transform(), "Rotor");
    station->animationAngle = {0, 90, 0};
    view = station;
  } else if (dynamic_cast<Refinery*>(building)) {
    auto* refinery = root.AddComponent<RefineryView>();
    // Pistons are numbered from 0 without gaps, as the first missing number ends the search:
    // Piston0, Piston1 and Piston3 would give two moving parts.
    for (int i = 0;; ++i) {
      engine::Transform* piston = FindDeep(root.transform(), "Piston" + std::to_string(i));
      if (!piston) break;
      refinery->animatedElements.push_back(piston);
    }
    refinery->animationVector = {0, 0.2f, 0};
    refinery->animationCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    refinery->animationSpeed = 0.8f;
    view = refinery;
  } else {
    view = root.AddComponent<BuildingView>();
  }
  // From here on the three kinds of view are filled alike, through the base pointer.
  view->mainRenderer = MainRenderer(root, all);
  view->renderers = all;
  view->schemesRenderers = schemes;
  view->colorSchemes = FactionColors::Default().Materials(FactionColors::Role::Main);
  // The marker's renderer is made after the model's were collected, so it is not in the view's
  // renderers and is reached only through miniMapView.
  view->miniMapView = AddMarker(root, MarkerKind::Building);
  building->view = view;
  building->statusBarPrefab = &StatusBarTemplate(false);
}

void DressDroneView(GameObject& root, const std::vector<engine::Renderer*>& schemes,
                    const std::vector<engine::Renderer*>& all) {
  auto* drone = root.GetComponent<Drone>();
  if (!drone) return;
  auto* view = root.AddComponent<DroneView>();
  view->mainRenderer = MainRenderer(root, all);
  // Has to come before the laser and sparks are appended below, since the assignment replaces the
  // whole list.
  view->renderers = all;
  view->schemesRenderers = schemes;
  view->colorSchemes = FactionColors::Default().Materials(FactionColors::Role::Main);
  view->handsTansfrom = FindDeep(root.transform(), "Hands");
  view->loadedHandAngle = {-20, 0, 0};
  if (engine::Transform* mineral = FindDeep(root.transform(), "Mineral")) view->miniralView = &mineral->gameObject();
  engine::Transform* beamStart = FindDeep(root.transform(), "BeamStart0");
  // The beam starts at the model's own muzzle part, or at the root's origin if the model has none.
  GameObject* laser = engine::World::current().Instantiate(effects::LaserTemplate(), beamStart ? beamStart : &root.transform());
  laser->transform().SetLocalPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
  view->lazerEffect = laser->GetComponent<LaserEffect>();
  // Effect renderers join the view's list but not schemesRenderers, which holds those drawn in the
  // owner's colours.
  if (view->lazerEffect && view->lazerEffect->meshRenderer) view->renderers.push_back(view->lazerEffect->meshRenderer);
  view->miningEffect = AddSparks(root);
  if (view->miningEffect && view->miningEffect->effectParticleSystem)
    view->renderers.push_back(view->miningEffect->effectParticleSystem);
  view->audioEffect = AddLoop(root, "droneMining");
  view->miniMapView = AddMarker(root, MarkerKind::Drone);
  drone->view = view;
  drone->statusBarPrefab = &StatusBarTemplate(true);
}

// Makes no view for the model and takes no renderer lists; the marker sits in a component of its
// own on the root.
void DressMechBody(GameObject& root) {
  auto* mech = root.GetComponent<Mech>();
  if (!mech) return;
  auto* marker = root.AddComponent<MiniMapMarkerView>();
  marker->view = AddMarker(root, MarkerKind::Mech);
  mech->miniMapView = marker;
  mech->statusBarPrefab = &StatusBarTemplate(true);
}

namespace {
/// The capture ring behind the control point's view: its object stays active
/// from set-up, so the ring is built before any progress is given, and showing
/// it switches only its renderer.
class CaptureRing : public engine::Component, public ControlPointView::Ring {
 public:
  // Set by DressCaptureRing right after the component is added; until then the setters do nothing.
  UICircleBar* ring = nullptr;
  void SetProgress(float value) override {
    if (ring) ring->SetProgress(value);
  }
  void SetColor(Color color) override {
    if (ring) ring->SetColor(color);
  }
  void SetShow(bool value) override {
    if (ring) ring->SetVisible(value);
  }
};

// Blended because the ring's second colour is see-through, with an alpha of 0.45.
const std::shared_ptr<engine::Material>& RingMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
    material->name = "CaptureRing";
    return material;
  }();
  return m;
}
}  // namespace

void DressCaptureRing(GameObject& root, ControlPointView& view) {
  GameObject* o = GameObject::Create("CaptureRing", &root.transform());
  // Lifted slightly off the root's plane, so the flat ring does not coincide with a surface at
  // that height.
  o->transform().SetLocalPosition({0, 0.06f, 0});
  o->AddComponent<engine::MeshFilter>();
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(RingMaterial());
  // Drawn without the test of its bounds against the camera's view.
  renderer->frustumCulled = false;
  auto* ring = o->AddComponent<UICircleBar>();
  ring->segments = 48;
  ring->radius = 1.9f;
  ring->width = 0.3f;
  ring->firstColor = Color::white();
  ring->secondColor = {0.1f, 0.1f, 0.1f, 0.45f};
  // Hidden until the view calls SetShow(true) through the adapter.
  ring->SetVisible(false);
  auto* adapter = root.AddComponent<CaptureRing>();
  adapter->ring = ring;
  // The view reaches the ring through this interface alone. The adapter is on the root and the bar
  // on its child, so the pointer is good only while the root exists.
  view.progressBar = adapter;
}

}  // namespace content::models
