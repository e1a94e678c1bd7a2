// The factions' colours (content/models/faction_colors.json): one scheme per
// faction id, in the order of the factions' technologies, and a neutral scheme
// for what nobody owns. Each role has one shared material per faction, so every
// model of a faction draws with the same few materials and a faction's copies
// of one mesh differ only in colour.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace content {

class FactionColors {
 public:
  enum class Role {
    /// Tints the owner-coloured parts of lit models.
    Main,
    /// Unlit lights, engines, beacons.
    Glow,
    /// Minimap markers (unlit).
    Marker,
  };
  static constexpr int ROLES = 3;

  struct Scheme {
    std::string faction;
    engine::Color main, glow, marker;
    /// The control point's capture ring.
    engine::Color ring;
  };
  struct Setting {
    std::string name;
    engine::Color ground;
  };

  std::vector<Scheme> schemes;
  Scheme neutral;
  /// By setting index (Desert, Barren, Ice).
  std::vector<Setting> settings;

  /// The materials of one role by faction id: what colour-scheme arrays hold.
  const std::vector<std::shared_ptr<engine::Material>>& Materials(Role role) const;
  /// The material of a faction id; the neutral one for a negative or unknown id.
  std::shared_ptr<engine::Material> Material(Role role, int id) const;
  /// The faction id whose scheme carries that name; -1 when none.
  int IdOf(std::string_view faction) const;

  /// Reads the schemes; nullopt with "file: field ..." in *error when the text is not a colour file.
  static std::optional<FactionColors> Parse(std::string_view text, const std::string& file, std::string* error);
  static std::optional<FactionColors> Load(const std::filesystem::path& file, std::string* error);
  static std::filesystem::path DefaultFile();
  /// The authored colours, loaded once; a file that does not load leaves one
  /// neutral grey scheme (and says why in the log), so models still draw.
  static const FactionColors& Default();

 private:
  void MakeMaterials();
  std::vector<std::shared_ptr<engine::Material>> materials_[ROLES];
  std::shared_ptr<engine::Material> neutralMaterials_[ROLES];
};

}  // namespace content
