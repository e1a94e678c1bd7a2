/*
 * Reads the factions' colours from JSON and makes the shared materials from them. Load reads the
 * file and passes the text to Parse, which checks it field by field, stops at the first fault and
 * makes the materials only when everything has passed. A scheme's position in the array is its
 * faction id, and the material lists follow the same order. Default keeps one loaded instance for
 * the whole program and falls back to neutral grey when loading fails.
 */
#include "content/models/faction_colors.h"

#include <fstream>
#include <sstream>

#include "content/content_paths.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace content {
namespace {
using engine::json::Json;

// A colour is [r, g, b] with each channel in 0..1.
bool ReadColor(const Json& owner, const char* name, const std::string& at, engine::Color& out, std::string& fault) {
  // The owner must already be known to be an object; both callers check that first.
  auto it = owner.find(name);
  const std::string field = at + "." + name;
  if (it == owner.end()) {
    fault = field + " is missing";
    return false;
  }
  if (!it->is_array() || it->size() != 3) {
    fault = field + " must be [r, g, b]";
    return false;
  }
  float c[3];
  for (size_t i = 0; i < 3; ++i) {
    const Json& v = (*it)[i];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
      // The fault names the exact channel, as in "schemes[1].main[2] must be a number in 0..1".
      fault = field + "[" + std::to_string(i) + "] must be a number in 0..1";
      return false;
    }
    c[i] = v.get<float>();
  }
  // Written only after all three channels pass, so a fault leaves out unchanged. The file has no
  // alpha; colours are opaque.
  out = {c[0], c[1], c[2], 1};
  return true;
}

bool ReadScheme(const Json& j, const std::string& at, FactionColors::Scheme& s, std::string& fault) {
  if (!j.is_object()) {
    fault = at + " must be an object";
    return false;
  }
  // The chain stops at the first bad colour, so fault describes that one. The faction name is not
  // read here, because the neutral scheme has none in the file.
  return ReadColor(j, "main", at, s.main, fault) && ReadColor(j, "glow", at, s.glow, fault) &&
         ReadColor(j, "marker", at, s.marker, fault) && ReadColor(j, "ring", at, s.ring, fault);
}

std::shared_ptr<engine::Material> Make(FactionColors::Role role, const FactionColors::Scheme& s,
                                       const std::string& owner) {
  using Role = FactionColors::Role;
  auto m = std::make_shared<engine::Material>(role == Role::Main ? engine::ShaderKind::LitOpaque
                                                                 : engine::ShaderKind::Unlit);
  // The ring colour gets no material; it is only kept in the scheme.
  m->color = role == Role::Main ? s.main : role == Role::Glow ? s.glow : s.marker;
  // Must stay in the order of the Role enum, whose value is the index.
  static const char* const names[] = {"Main", "Glow", "Marker"};
  m->name = owner + "." + names[static_cast<int>(role)];
  return m;
}
}  // namespace

// Has to run after any change to the schemes or the neutral one, as the materials hold copies of
// the colours. Clearing first keeps a second run from appending to the old lists.
void FactionColors::MakeMaterials() {
  for (int r = 0; r < ROLES; ++r) {
    auto role = static_cast<Role>(r);
    materials_[r].clear();
    for (const Scheme& s : schemes) materials_[r].push_back(Make(role, s, s.faction));
    neutralMaterials_[r] = Make(role, neutral, "Neutral");
  }
}

const std::vector<std::shared_ptr<engine::Material>>& FactionColors::Materials(Role role) const {
  return materials_[static_cast<int>(role)];
}

std::shared_ptr<engine::Material> FactionColors::Material(Role role, int id) const {
  const auto& list = Materials(role);
  // With two schemes, ids 0 and 1 have their own material, while -1 and 2 get the neutral one.
  if (id < 0 || id >= static_cast<int>(list.size())) return neutralMaterials_[static_cast<int>(role)];
  return list[static_cast<size_t>(id)];
}

// Compares names exactly, case included.
int FactionColors::IdOf(std::string_view faction) const {
  for (size_t i = 0; i < schemes.size(); ++i)
    if (schemes[i].faction == faction) return static_cast<int>(i);
  return -1;
}

std::optional<FactionColors> FactionColors::Parse(std::string_view text, const std::string& file, std::string* error) {
  // Every fault leaves through here: it is logged, copied to the caller if asked for, and turned
  // into nullopt.
  auto fail = [&](const std::string& why) -> std::optional<FactionColors> {
    const std::string message = file + ": " + why;
    engine::Log::Error(message);
    if (error) *error = message;
    return std::nullopt;
  };
  auto j = engine::json::Parse(text);
  if (!j || !j->is_object()) return fail("the text is not a JSON object");
  FactionColors c;
  std::string fault;
  auto schemes = j->find("schemes");
  if (schemes == j->end() || !schemes->is_array() || schemes->empty()) return fail("schemes must be a non-empty array");
  for (size_t i = 0; i < schemes->size(); ++i) {
    const std::string at = "schemes[" + std::to_string(i) + "]";
    const Json& js = (*schemes)[i];
    Scheme s;
    // Colours are checked before the name, so a scheme with both wrong reports the colour.
    if (!ReadScheme(js, at, s, fault)) return fail(fault);
    auto name = js.find("faction");
    if (name == js.end() || !name->is_string() || name->get<std::string>().empty())
      return fail(at + ".faction must be the faction's name");
    s.faction = name->get<std::string>();
    // c holds only the earlier schemes at this point, so a match means a repeated name. Unique
    // names keep IdOf unambiguous.
    if (c.IdOf(s.faction) >= 0) return fail(at + ".faction " + s.faction + " has a scheme already");
    c.schemes.push_back(std::move(s));
  }
  auto neutral = j->find("neutral");
  if (neutral == j->end()) return fail("neutral is missing");
  if (!ReadScheme(*neutral, "neutral", c.neutral, fault)) return fail(fault);
  // The name is fixed here; a faction field in the file's neutral scheme is ignored.
  c.neutral.faction = "Neutral";
  auto settings = j->find("settings");
  // Unlike the schemes, this array may be empty, but it must be present.
  if (settings == j->end() || !settings->is_array()) return fail("settings must be an array");
  for (size_t i = 0; i < settings->size(); ++i) {
    const std::string at = "settings[" + std::to_string(i) + "]";
    const Json& js = (*settings)[i];
    if (!js.is_object()) return fail(at + " must be an object");
    Setting s;
    // The name is optional and stays empty when missing or not a string; the ground colour is
    // required.
    if (auto n = js.find("name"); n != js.end() && n->is_string()) s.name = n->get<std::string>();
    if (!ReadColor(js, "ground", at, s.ground, fault)) return fail(fault);
    c.settings.push_back(std::move(s));
  }
  c.MakeMaterials();
  return c;
}

std::optional<FactionColors> FactionColors::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const std::string message = file.string() + ": cannot be read";
    engine::Log::Error(message);
    if (error) *error = message;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The path goes along only to head the error messages.
  return Parse(text.str(), file.string(), error);
}

std::filesystem::path FactionColors::DefaultFile() { return Directory() / "models" / "faction_colors.json"; }

const FactionColors& FactionColors::Default() {
  static const FactionColors colors = [] {
    std::string error;
    // The copy shares its materials with the loaded object, since both hold shared pointers to
    // them.
    if (auto loaded = Load(DefaultFile(), &error)) return *loaded;
    // The fallback has no faction schemes, so every id gets the neutral material and the lists
    // from Materials are empty.
    FactionColors fallback;
    fallback.neutral = {"Neutral", {0.7f, 0.7f, 0.7f}, {1, 1, 1}, {0.7f, 0.7f, 0.7f}, {1, 1, 1}};
    fallback.MakeMaterials();
    return fallback;
  }();
  return colors;
}

}  // namespace content
