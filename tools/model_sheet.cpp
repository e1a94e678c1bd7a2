// Every model of the game in a labelled grid, in one faction's colours, with
// the factions' colour swatches along the bottom: to check at a glance that
// the models read well and the colours stay apart.
//
//   model-sheet --out FILE.png [--faction N] [--list] [--icons]
//
// --list prints each model's triangles, meshes, parts and bounds instead of
// (or, with --out, as well as) drawing the sheet. Models are drawn from the
// three-quarter view the battle camera takes, each scaled to fill its cell.
// --icons draws instead every icon the two icon stages render (the battle's
// buildings, mechs and rally point, then the menu's technologies), each a
// render texture of its own shown over a checkerboard, so that what the
// transparent background lets through shows. --bars draws the world-space
// progress bars instead: rings and strips at several progress values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/models/faction_colors.h"
#include "content/models/icon_stages.h"
#include "content/models/models.h"
#include "engine/render/renderer.h"
#include "foundation/ProgressBar.h"
#include "offscreen.h"
#include "presentation/ModelIcons.h"

using namespace engine;
namespace models = content::models;

namespace {

// Reads the command line, then prints tables of the models and colour schemes, draws one PNG
// sheet, or does both. Each sheet follows one path: count the entries, derive the image size from
// them, open an offscreen context of that size, fill a world with objects, render once and capture
// the result. A scene camera goes first and an interface camera lays pixel-placed labels over it,
// so layouts are worked out in pixels from the bottom left and turned into world units where
// needed. Exit codes are 0 for success, 1 when drawing or writing fails and 2 for bad arguments.
int Usage() {
  std::fprintf(stderr, "usage: model-sheet --out FILE.png [--faction N] [--list] [--icons | --bars]\n");
  return 2;
}

// Needs no graphics context, so main can call it before, or instead of, opening one.
void List(const content::FactionColors& colors) {
  std::printf("%-22s %9s %6s %6s  %s\n", "model", "triangles", "meshes", "parts", "bounds (x y z)");
  for (const std::string& name : models::Names()) {
    // The result is dereferenced unchecked: every name that Names() returns has to be one that
    // Find() knows.
    const models::Model& m = *models::Find(name);
    // Only the box's size is printed, not where it lies, so an off-centre model looks the same
    // here as a centred one.
    const Bounds b = m.bounds();
    std::printf("%-22s %9d %6d %6zu  %.2f x %.2f x %.2f\n", name.c_str(), m.triangleCount(), m.meshCount(),
                m.parts.size(), b.size().x, b.size().y, b.size().z);
  }
  std::printf("\n%-10s %-22s %-22s %-22s\n", "scheme", "main", "glow", "marker");
  auto row = [](const content::FactionColors::Scheme& s) {
    std::printf("%-10s %.2f %.2f %.2f         %.2f %.2f %.2f         %.2f %.2f %.2f\n", s.faction.c_str(), s.main.r,
                s.main.g, s.main.b, s.glow.r, s.glow.g, s.glow.b, s.marker.r, s.marker.g, s.marker.b);
  };
  for (const auto& s : colors.schemes) row(s);
  // The neutral scheme is kept outside the schemes list, so the loop above does not reach it and
  // it gets a row of its own.
  row(colors.neutral);
}

/// Every icon of both stages in a labelled grid.
int DrawIcons(const std::string& out, int faction) {
  const TechnologySet* technologies = content::Technologies();
  if (!technologies) {
    std::fprintf(stderr, "model-sheet: %s\n", content::FactionTemplatesError().c_str());
    return 1;
  }
  constexpr int kIcon = 128, kCell = 150, kColumns = 10, kTitle = 40, kLabel = 20;
  // A caption with a deferred render call. The sheet's height depends on the number of icons and
  // the context is opened at that height, so the icons are first listed and only rendered once the
  // context exists.
  struct Icon {
    std::string label;
    std::function<void(const std::shared_ptr<RenderTexture>&)> render;
  };
  std::vector<Icon> icons;
  World world;
  RenderSystem system;
  UnitRenderer* units = content::models::BuildUnitRenderer(world, *technologies);
  TechnologyRenderer* techs = content::models::BuildTechnologyRenderer(world, *technologies);
  units->Init(faction);
  techs->Init(faction);
  // The closures copy the technology pointer instead of referring to the loop variable, because
  // they run long after this loop has ended.
  for (const auto& b : units->buildings)
    icons.push_back({b.technology->name, [units, t = b.technology](auto& rt) { units->RenderBuilding(t, rt); }});
  // One icon for each pairing of a platform with a weapon: a platform with three weapon children
  // gives three icons.
  for (const auto& m : units->mechs)
    for (const auto& w : m.children) {
      // Unchecked downcasts: they hold only while the outer entries are platforms and their
      // children are weapons.
      auto* p = static_cast<const PlatformTechnology*>(m.element.technology);
      auto* k = static_cast<const WeaponTechnology*>(w.technology);
      icons.push_back({p->name + " " + k->name, [units, p, k](auto& rt) { units->RenderMech(p, k, rt); }});
    }
  icons.push_back({"Rally point", [units](auto& rt) { units->RenderRallyPoint(rt); }});
  // Marks where the battle's icons end and the menu's begin. The title prints it plus one because
  // readers count from 1: with 20 battle icons it says "from 21 on".
  const size_t battleIcons = icons.size();
  for (const auto& e : techs->elements)
    icons.push_back({e.technology->name, [techs, t = e.technology](auto& rt) { techs->RenderTechnology(t, rt); }});

  // Rounds up so that a partly filled last row still gets its space: 23 icons give (23 + 9) / 10 =
  // 3 rows, and the image is then 1500 x 490.
  const int rows = (static_cast<int>(icons.size()) + kColumns - 1) / kColumns;
  const int width = kCell * kColumns, height = kCell * rows + kTitle;
  tools::Offscreen screen;
  if (!screen.Open("model-sheet", width, height)) return 1;
  GameObject* camObj = world.CreateObject("Camera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = {0.17f, 0.19f, 0.22f, 1};
  // This camera draws no layer at all. It is here for the background colour, since the interface
  // camera that follows clears depth only.
  cam->cullingMask = 0;
  tools::InterfaceCamera(world, width, height);
  const content::FactionColors& colors = content::FactionColors::Default();
  // The range test comes before the index, so -1 picks the other wording and never reaches the
  // schemes list.
  const std::string who = faction >= 0 && faction < static_cast<int>(colors.schemes.size())
                              ? colors.schemes[static_cast<size_t>(faction)].faction + " colours"
                              : "models' own materials";
  tools::Label(world, "Ironfield icons - " + who + "; from " + std::to_string(battleIcons + 1) + " on, the menu's",
               12, static_cast<float>(height - kTitle / 2), 22, Color::white(), TextAnchor::MiddleLeft);
  // A checkerboard under every icon: transparent pixels show it.
  auto checker = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      checker->SetPixel(x, y, (x + y) % 2 ? Color{0.3f, 0.32f, 0.35f, 1} : Color{0.22f, 0.24f, 0.27f, 1});
  checker->Apply();
  auto quad = Meshes::Quad();
  // Places one textured square of kIcon pixels on the interface layer. Each call makes a material
  // of its own, because each square may show a different texture or use a different shader.
  auto panel = [&](const std::shared_ptr<Texture>& texture, ShaderKind kind, float x, float y, float z) {
    GameObject* o = world.CreateObject("Icon");
    o->SetLayer(kInterfaceLayer);
    o->transform().SetPosition({x, y, z});
    o->transform().SetLocalScale({kIcon, kIcon, 1});
    o->AddComponent<MeshFilter>()->sharedMesh = quad;
    auto* r = o->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>(kind);
    mat->SetMainTexture(texture);
    r->SetSharedMaterial(mat);
    r->frustumCulled = false;
  };
  // Holds a reference to every icon's texture until the function returns, past the render and the
  // capture that need them.
  std::vector<std::shared_ptr<RenderTexture>> textures;
  for (size_t i = 0; i < icons.size(); ++i) {
    auto rt = std::make_shared<RenderTexture>(kIcon);
    // Runs the deferred call now that the context is open, filling this icon's texture before the
    // sheet that shows it is rendered.
    icons[i].render(rt);
    textures.push_back(rt);
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    const float u = (static_cast<float>(col) + 0.5f) * kCell;
    // Rows count down from under the title, while y grows upwards. With a height of 490, row 0 is
    // centred at 450 - 75 + 10 = 385; the added half label height lifts the icon to leave room for
    // its caption below.
    const float v = static_cast<float>(height - kTitle) - (static_cast<float>(row) + 0.5f) * kCell + kLabel / 2.0f;
    // The interface camera looks along +z from z = -100, so a smaller z is nearer: the
    // checkerboard at 2 lies behind the icon at 1, and labels sit at 0 in front of both.
    panel(checker, ShaderKind::Unlit, u, v, 2);
    panel(rt, ShaderKind::AlphaBlended, u, v, 1);
    tools::Label(world, icons[i].label, u, v - kIcon / 2.0f - 9, 12, {0.9f, 0.9f, 0.9f, 1});
  }
  system.Render();
  const bool written = RenderSystem::CaptureScreenshot(out);
  if (!written) {
    std::fprintf(stderr, "model-sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("model-sheet: wrote %zu icons to %s (%d x %d)\n", icons.size(), out.c_str(), width, height);
  return 0;
}

/// Rings and strips at progress 0, 0.25, 0.5, 0.75 and 1 (and 1.2, clamped), a
/// ring of 240 degrees and the strip's frame quad, over a dark ground.
int DrawBars(const std::string& out) {
  constexpr int kCell = 160, kColumns = 6, kTitle = 40, kRows = 4;
  const int width = kCell * kColumns, height = kCell * kRows + kTitle;
  tools::Offscreen screen;
  if (!screen.Open("model-sheet", width, height)) return 1;
  World world;
  RenderSystem system;
  // One world unit per 100 pixels, looking along +z.
  GameObject* camObj = world.CreateObject("Camera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // This is half the view's height in world units. At 680 pixels it is 3.4, so 6.8 units cover 680
  // pixels and one unit is 100 pixels.
  cam->orthographicSize = static_cast<float>(height) / 200;
  cam->backgroundColor = {0.17f, 0.19f, 0.22f, 1};
  // Layer 0 only. The labels are put on the interface layer, which the interface camera draws.
  cam->cullingMask = 1u;
  tools::InterfaceCamera(world, width, height);
  tools::Label(world, "Ironfield world-space progress bars (rings: filled black from the top, clockwise; strips: "
               "empty red from the left)", 12, static_cast<float>(height - kTitle / 2), 16, Color::white(),
               TextAnchor::MiddleLeft);
  auto material = std::make_shared<Material>(ShaderKind::Unlit);
  // Turns a cell into two positions: the bar's in world units, measured from the image centre, and
  // the label's in pixels. Cell (0, 0) of the 960 x 680 sheet is centred at pixel (80, 560), which
  // gives the bar (-4, 2.3) and the label (80, 494). The 10 pixels added to the bar lift it clear
  // of the label.
  auto place = [&](int col, int row) {
    const float u = (static_cast<float>(col) + 0.5f) * kCell;
    const float v = static_cast<float>(height - kTitle) - (static_cast<float>(row) + 0.5f) * kCell;
    return std::pair{Vector3{(u - width / 2.0f) / 100, (v + 10 - height / 2.0f) / 100, 0}, Vector2{u, v - kCell / 2.0f + 14}};
  };
  // Returns the object still inactive, so that the caller can add the bar component and set its
  // fields before activating it. A caller that forgets SetActive(true) gets a bar that is switched
  // off.
  auto bar = [&](const std::string& name, Vector3 at) {
    GameObject* o = world.CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>();
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return std::pair{o, r};
  };
  // The last value lies above 1 on purpose, to show that a bar given too much progress looks like
  // a full one.
  const float progress[kColumns] = {0, 0.25f, 0.5f, 0.75f, 1, 1.2f};
  char text[64];
  for (int c = 0; c < kColumns; ++c) {
    // Row 0 keeps the component's own arc and segment count; row 1 overrides both, to show a
    // partial ring with coarser steps.
    for (int row = 0; row < 2; ++row) {
      auto [at, label] = place(c, row);
      auto [o, r] = bar("Ring", at);
      auto* ring = o->AddComponent<DynamicCircleBar>();
      ring->barRenderer = r;
      ring->radius = 0.55f;
      ring->height = 0.18f;
      ring->secondColor = {0.1f, 0.1f, 0.1f, 1};
      if (row == 1) {
        ring->arcAngle = 240;
        ring->segments = 12;
        ring->firstColor = {0.95f, 0.8f, 0.3f, 1};
      }
      o->SetActive(true);
      // Progress is set after activation, once the radius, arc and colours are in place.
      ring->SetProgress(progress[c]);
      // Both formats take exactly one number, so they can share the argument; a format with
      // another placeholder would need its own call.
      std::snprintf(text, sizeof text, row ? "ring 240 deg, 12: %.2f" : "ring 16: %.2f", progress[c]);
      tools::Label(world, text, label.x, label.y, 13, {0.9f, 0.9f, 0.9f, 1});
    }
    for (int row = 2; row < 4; ++row) {
      auto [at, label] = place(c, row);
      if (row == 3) {
        // The frame quad the strip could sit on, behind it.
        GameObject* f = world.CreateObject("Frame");
        // Half a unit further along +z, away from the camera, so the strip is drawn in front. The
        // frame is 0.1 wider and 0.15 taller than the strip, which leaves a thin border showing.
        f->transform().SetPosition(at + Vector3{0, 0, 0.5f});
        f->AddComponent<MeshFilter>()->sharedMesh =
            DynamicLinearBar::CreateBorderMesh({1.3f, 0.5f}, Vector3::zero(), {0.05f, 0.05f, 0.05f, 1});
        f->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
      }
      auto [o, r] = bar("Strip", at);
      auto* strip = o->AddComponent<DynamicLinearBar>();
      strip->barSize = {1.2f, 0.35f};
      if (row == 3) strip->segments = 3;
      o->SetActive(true);
      strip->SetProgress(progress[c]);
      // Reads the segment count back from the strip, so row 2 reports the component's default and
      // row 3 the 3 set above.
      std::snprintf(text, sizeof text, "strip %d: %.2f", strip->segments, progress[c]);
      tools::Label(world, text, label.x, label.y, 13, {0.9f, 0.9f, 0.9f, 1});
    }
  }
  system.Render();
  if (!RenderSystem::CaptureScreenshot(out)) {
    std::fprintf(stderr, "model-sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("model-sheet: wrote the bars to %s (%d x %d)\n", out.c_str(), width, height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int faction = 0;
  bool list = false, iconSheet = false, bars = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that takes a value but comes last has nothing to consume, fails this test and ends
    // at Usage().
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--faction" && i + 1 < argc) {
      faction = std::atoi(argv[++i]);
    } else if (a == "--list") {
      list = true;
    } else if (a == "--icons") {
      iconSheet = true;
    } else if (a == "--bars") {
      bars = true;
    } else {
      return Usage();
    }
  }
  // An output file may be left out only with --list, which has something to print without one.
  if (out.empty() && !list) return Usage();
  const content::FactionColors& colors = content::FactionColors::Default();
  // Checked before any sheet is drawn, because the sheets use the number as an index into the
  // schemes. With four schemes, -1 to 3 pass.
  if (faction < -1 || faction >= static_cast<int>(colors.schemes.size())) {
    std::fprintf(stderr, "model-sheet: --faction must be -1 (neutral) to %zu\n", colors.schemes.size() - 1);
    return 2;
  }
  if (list) List(colors);
  if (out.empty()) return 0;
  // When both sheet options are given, the icons win and the bars are not drawn.
  if (iconSheet) return DrawIcons(out, faction);
  if (bars) return DrawBars(out);

  const std::vector<std::string>& names = models::Names();
  constexpr int kCell = 190, kColumns = 9, kSwatchBand = 120, kTitle = 40;
  // Rounded up as for the icons: 20 models give (20 + 8) / 9 = 3 rows, and a height of 3 * 190 +
  // 120 + 40 = 730.
  const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
  const int width = kCell * kColumns, height = kCell * rows + kSwatchBand + kTitle;
  tools::Offscreen screen;
  if (!screen.Open("model-sheet", width, height)) return 1;
  // Declared outside the block so that the result outlives it. The block destroys the world and
  // the render system while the screen's renderer still exists.
  bool written = false;
  {
    World world;
    RenderSystem system;
    // The battle camera's view: looking down at 50 degrees, turned 35 degrees about the vertical.
    GameObject* camObj = world.CreateObject("Camera");
    camObj->transform().SetEulerAngles({50, 35, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    const float unit = 4.0f;  // world units per cell
    // Half the view's height in units, chosen so that one cell spans exactly 4 units: 730 pixels
    // give 730 / 190 * 4 / 2, about 7.7.
    cam->orthographicSize = static_cast<float>(height) / kCell * unit / 2;
    cam->backgroundColor = {0.17f, 0.19f, 0.22f, 1};
    cam->cullingMask = 1u;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 400;
    // Read after the rotation is set, since these axes follow from it. Moving the camera later
    // does not change them.
    const Vector3 right = camObj->transform().right(), up = camObj->transform().up(),
                  forward = camObj->transform().forward();
    // The camera sits back from the sheet's plane; (u, v) in pixels maps onto that plane.
    auto at = [&](float u, float v) {
      // Offsets run along the camera's own right and up axes, so the sheet faces the camera
      // squarely despite the tilt. A point 190 pixels right of the image centre lands 4 units
      // along right.
      const float w = static_cast<float>(width), h = static_cast<float>(height);
      return right * ((u - w / 2) / kCell * unit) + up * ((v - h / 2) / kCell * unit);
    };
    // The view is orthographic, so this distance does not affect size; it only has to keep the
    // models between the near plane at 0.1 and the far plane at 400.
    camObj->transform().SetPosition(forward * -100.0f);
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({55, -30, 0});
    sun->AddComponent<Light>()->color = {1, 0.97f, 0.92f, 1};
    RenderSettings::SetAmbientLight({0.38f, 0.4f, 0.45f, 1});
    tools::InterfaceCamera(world, width, height);

    models::BuildOptions options;
    options.material = colors.Material(content::FactionColors::Role::Main, faction);
    const std::string who = faction < 0 ? "neutral" : colors.schemes[static_cast<size_t>(faction)].faction;
    tools::Label(world, "Ironfield models - " + who + " colours", 12, static_cast<float>(height - kTitle / 2), 22,
                 Color::white(), TextAnchor::MiddleLeft);
    for (size_t i = 0; i < names.size(); ++i) {
      const models::Model& m = *models::Find(names[i]);
      const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      const float u = (static_cast<float>(col) + 0.5f) * kCell;
      const float v = static_cast<float>(height - kTitle) - (static_cast<float>(row) + 0.5f) * kCell;
      const Bounds b = m.bounds();
      // The floor of 0.01 keeps the division below from dividing by zero for a model with an empty
      // box.
      const float extent = std::max({b.size().x, b.size().y, b.size().z, 0.01f});
      // The longest side becomes 0.58 of a cell, 2.32 units or about 110 pixels; a model 2 units
      // long is scaled by 1.16. The rest of the cell is for the two labels and the slanted
      // outline.
      const float scale = unit * 0.58f / extent;
      GameObject* holder = world.CreateObject(names[i]);
      // The model's box centre lands on the cell's centre, a little above the label.
      // Turned to show its front-left three-quarters (models face +z, the camera looks along +z).
      const Quaternion turn = Quaternion::Euler(0, 200, 0);
      // A model point p ends up at position + turn * (p * scale), so subtracting the turned and
      // scaled box centre puts that centre on the target, even for a model whose origin is at its
      // feet.
      holder->transform().SetPositionAndRotation(at(u, v + 22) - turn * (b.center * scale), turn);
      holder->transform().SetLocalScale(Vector3::one() * scale);
      models::BuildModel(m, holder->transform(), options);
      tools::Label(world, names[i], u, v - kCell / 2.0f + 14, 15, {0.9f, 0.9f, 0.9f, 1});
      tools::Label(world, std::to_string(m.triangleCount()) + " tris", u, v - kCell / 2.0f + 32, 12,
                   {0.6f, 0.65f, 0.7f, 1});
    }
    // The swatches: each faction's main, glow and marker colours, and the settings' grounds under them.
    auto quad = Meshes::Quad();
    auto swatch = [&](Color c, float x, float y, float w, float h) {
      GameObject* o = world.CreateObject("Swatch");
      o->SetLayer(kInterfaceLayer);
      o->transform().SetPosition({x, y, 1});
      o->transform().SetLocalScale({w, h, 1});
      o->AddComponent<MeshFilter>()->sharedMesh = quad;
      auto* r = o->AddComponent<MeshRenderer>();
      auto mat = std::make_shared<Material>(ShaderKind::Unlit);
      mat->color = c;
      r->SetSharedMaterial(mat);
      r->frustumCulled = false;
    };
    // A copy, so that the neutral scheme can be appended here without changing the shared default
    // colours.
    std::vector<content::FactionColors::Scheme> schemes = colors.schemes;
    schemes.push_back(colors.neutral);
    // Schemes and settings share the band in equal columns: five schemes and four settings on 1710
    // pixels get 190 each.
    const float sw = static_cast<float>(width) / static_cast<float>(schemes.size() + colors.settings.size());
    for (size_t i = 0; i < schemes.size(); ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * sw;
      swatch(schemes[i].main, x - 30, 60, 50, 50);
      // Glow and marker are stacked beside the main swatch: glow covers y 59 to 85 and marker 33
      // to 59, so they meet without overlapping.
      swatch(schemes[i].glow, x + 18, 72, 26, 26);
      swatch(schemes[i].marker, x + 18, 46, 26, 26);
      // The number in brackets is the value to pass to --faction, so the appended neutral entry
      // shows -1 instead of its index.
      tools::Label(world, schemes[i].faction + " (" + std::to_string(i == schemes.size() - 1 ? -1 : int(i)) + ")", x,
                   18, 14, Color::white());
    }
    for (size_t i = 0; i < colors.settings.size(); ++i) {
      const float x = (static_cast<float>(schemes.size() + i) + 0.5f) * sw;
      swatch(colors.settings[i].ground, x, 60, sw - 16, 50);
      // Stops one short of the end to leave out the neutral entry; the small squares show how each
      // faction's main colour stands out on this ground.
      for (size_t f = 0; f + 1 < schemes.size(); ++f)
        swatch(schemes[f].main, x - (sw - 16) / 2 + 14 + static_cast<float>(f) * 22, 60, 14, 14);
      tools::Label(world, colors.settings[i].name + " ground", x, 18, 14, Color::white());
    }
    system.Render();
    written = RenderSystem::CaptureScreenshot(out);
    std::printf("model-sheet: %zu models, %d draw calls\n", names.size(), screen.renderer->drawCalls());
  }
  if (!written) {
    std::fprintf(stderr, "model-sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("model-sheet: wrote %s (%d x %d)\n", out.c_str(), width, height);
  return 0;
}
