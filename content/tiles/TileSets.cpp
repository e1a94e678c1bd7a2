/*
 * Turns authored tile schemes into the element lists used for spawning tiles. MakeTileSchemes
 * walks the scheme types in order, checks each authored model name, and fills an element with its
 * turn, mask, minimap mesh, template and per-setting variants. The template and the variants come
 * from caches keyed by model name, so elements that repeat a model share them. LoadTileSchemes
 * puts the reading of the file in front of this.
 */
#include "content/tiles/TileSets.h"

#include <map>

#include "content/tiles/TileModels.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace content {
namespace {

// One template per model: a mesh filter with the first desert variant (what a
// setting without variants keeps) and a renderer with the tile material.
const engine::Template& ModelTemplate(const std::string& model) {
  // Scheme elements keep a bare pointer to the template returned here. Each template sits behind a
  // unique_ptr in a static map that is only added to, so the pointer stays good as more models are
  // cached.
  static std::map<std::string, std::unique_ptr<engine::Template>> templates;
  auto& t = templates[model];
  if (!t) {
    auto variants = tiles::Variants(model, tiles::DESERT);
    std::shared_ptr<engine::Mesh> mesh = variants.empty() ? nullptr : variants.front();
    t = std::make_unique<engine::Template>(engine::Template{model, [mesh](engine::GameObject& root) {
      root.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
      root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(TileMaterial());
    }});
  }
  return *t;
}

std::shared_ptr<const TileSettings> SettingsOf(const std::string& model) {
  static std::map<std::string, std::shared_ptr<const TileSettings>> made;
  auto& s = made[model];
  if (!s) {
    auto settings = std::make_shared<TileSettings>();
    // Pushed in setting order, so an element's index is its Setting value: 0 desert, 1 barren, 2
    // ice.
    for (int i = 0; i < tiles::SETTINGS; ++i) settings->elements.push_back({tiles::Variants(model, i)});
    s = settings;
  }
  return s;
}

}  // namespace

std::shared_ptr<engine::Material> TileMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
    m->name = "Tiles";
    return m;
  }();
  return material;
}

std::optional<TileSchemeSet> MakeTileSchemes(const TileSchemesFile& file, const std::string& source,
                                             std::string* error) {
  TileSchemeSet set;
  for (int i = 0; i < SCHEME_TYPES; ++i) {
    auto schemes = std::make_shared<TileSchemes>();
    const auto& elements = file.schemes[static_cast<size_t>(i)];
    for (size_t e = 0; e < elements.size(); ++e) {
      const auto& authored = elements[e];
      // Checked before the caches are used, so an unknown name leaves no empty template in them.
      // One such name gives up the whole set, including the scheme types already built.
      if (tiles::Variants(authored.model, tiles::DESERT).empty()) {
        if (error)
          *error = source + ": " + SchemeTypeName(static_cast<SchemeType>(i)) + "[" + std::to_string(e) +
                   "].model \"" + authored.model + "\" is not a tile model";
        return std::nullopt;
      }
      TileSchemes::Element element;
      element.prefab = &ModelTemplate(authored.model);
      element.prefabRotation = engine::Quaternion::Euler(0, static_cast<float>(authored.turn), 0);
      element.mask = authored.tileMask;
      element.settings = SettingsOf(authored.model);
      element.miniMapMesh = tiles::MiniMapMesh(authored.model);
      element.rotatable = authored.rotatable;
      schemes->elements.push_back(std::move(element));
    }
    // A type with no authored elements still gets an entry, which keeps the set's index equal to
    // the SchemeType value.
    set.push_back(std::move(schemes));
  }
  return set;
}

std::optional<TileSchemeSet> LoadTileSchemes(const std::filesystem::path& contentFolder, std::string* error) {
  const std::filesystem::path file = contentFolder / "tiles" / "tile_schemes.json";
  auto read = TileSchemesLoader::Load(file, error);
  if (!read) return std::nullopt;
  return MakeTileSchemes(*read, file.string(), error);
}

}  // namespace content
