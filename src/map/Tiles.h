// The battlefield's tiles: which model stands on a cell is chosen by the 3 by 3
// pattern of like neighbours around it. A scheme lists the tiles of one kind
// with the neighbourhoods each fits; the spawner turns a kind, a mask and the
// battle's environment setting into a tile object.
//
// Neighbourhood masks: bit k is the neighbour at dx = (k mod 3) - 1,
// dy = (k div 3) - 1, so bit 4 is the cell itself and 511 a cell whose whole
// neighbourhood is of its kind (Map::GetTileMask makes them).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "foundation/AObject.h"

/// The tile kinds, in the order of the spawner's schemes.
enum class SchemeType { Sand = 0, LowGround = 1, HighGround = 2, Lift = 3, Obstacle = 4, Props = 5 };
inline constexpr int SCHEME_TYPES = 6;
/// "Sand", "LowGround", ...; "?" for a value outside the kinds.
const char* SchemeTypeName(SchemeType type);

/// The neighbourhoods one tile fits: a pattern of nine entries and the masks it accepts.
class TileMask {
 public:
  static constexpr int MASK_COLS = 3;
  static constexpr int MASK_ROWS = 3;
  static constexpr int MASK_SIZE = 9;
  /// LowGround: the neighbour must not be of the kind; Ground: it must; Anything: either.
  enum class MaskType { LowGround = 0, Ground = 1, Anything = 2 };

  std::array<MaskType, MASK_SIZE> maskScheme{};
  /// Every mask the pattern accepts, made by GenerateMasks.
  std::vector<int> masks;

  /// Fills masks from the pattern: the Ground bits, plus every combination of the
  /// Anything bits (2^n masks for n Anything entries).
  void GenerateMasks();
};

/// Model variants of one tile per environment setting.
class TileSettings {
 public:
  struct Element {
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
  };
  /// Indexed by environment setting.
  std::vector<Element> elements;

  /// Gives the tile's mesh filter a variant of the setting, drawn from the visual
  /// generator. A setting outside the elements, or one without variants, leaves
  /// the tile's own model.
  void ApplySetting(int index, engine::GameObject& tile) const;
};

class TileSchemes {
 public:
  struct Element {
    /// The tile's template object, and the rotation it stands with.
    const engine::Template* prefab = nullptr;
    engine::Quaternion prefabRotation;
    TileMask mask;
    std::shared_ptr<const TileSettings> settings;
    /// The tile's flat mesh on the minimap; none leaves the cell off the minimap.
    std::shared_ptr<engine::Mesh> miniMapMesh;
    /// The tile may stand turned by any quarter turn.
    bool rotatable = false;
    /// Quarter turns about the up axis: 0, 90, 180, 270 degrees.
    std::array<engine::Quaternion, 4> rotations;

    Element();
    const std::vector<int>& masks() const { return mask.masks; }
    /// A quarter turn drawn from the visual generator when rotatable, else the template's own.
    engine::Quaternion rotation() const;
  };

  std::vector<Element> elements;
};

class TileSpawner : public AObject {
 public:
  /// Indexed by SchemeType; a kind without a scheme gets no tiles.
  std::vector<std::shared_ptr<const TileSchemes>> tileSchemes;

  /// Builds the mask tables from tileSchemes (done on the first spawn when not called).
  /// A mask two elements of one scheme share keeps the first and logs the second.
  void BuildTables();

  /// Spawns the tile that fits the mask at the point under this object; true, with
  /// the entry filled, when the tile has a minimap mesh. No element for the mask: no tile.
  bool SpawnTileWithMiniMap(SchemeType type, int setting, int mask, engine::Vector3 point, engine::CombineInstance& combine);
  /// The same without the minimap part; the tile, or null.
  engine::GameObject* SpawnTile(SchemeType type, int setting, int mask, engine::Vector3 point);

  /// The element a kind uses for a mask, or null.
  const TileSchemes::Element* Find(SchemeType type, int mask);

 private:
  engine::GameObject* Spawn(const TileSchemes::Element& element, int setting, engine::Vector3 point);

  std::vector<std::map<int, const TileSchemes::Element*>> tilesMaps;
  bool built_ = false;
};
