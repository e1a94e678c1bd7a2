// A planet of the campaign's map. The stored record (Data) is what the
// campaign keeps in the saved progress; the planet object of the space scene
// is built on it, pooled, and picked by taps like a battle's units.
#pragma once

#include <string>
#include <vector>

#include "battle/units/InteractiveElement.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

class PlanetView;
class PlanetMarker;

class Planet : public InteractiveElement {
 public:
  /// One planet of a campaign map, stored with the campaign.
  struct Data {
    /// Unique within the map, from 1.
    int id = 0;
    /// The battle's environment setting; -1 until generated.
    int type = 0;
    /// The battle map's size index (0 small, 1 medium, 2 large).
    int size = 0;
    std::string name;
    /// Owner's faction id; -1 when free.
    int faction = 0;
    int research = 0;
    int resources = 0;
    /// A corporation's home planet.
    bool home = false;
    /// Position in the planets map's own frame (z = 0).
    engine::Vector3 location;
    /// Ids of the linked planets; every link is stored on both planets.
    std::vector<int> connections;

    Data() = default;
    /// A new, free, untyped planet.
    Data(int id_, engine::Vector3 location_) : id(id_), type(-1), faction(-1), location(location_) {}
    bool captured() const { return faction >= 0; }

    template <class V> void Fields(V& v) {
      constexpr auto O = engine::json::Optional();
      v("id", id, O); v("type", type, O); v("size", size, O); v("name", name, O); v("faction", faction, O);
      v("research", research, O); v("resources", resources, O); v("home", home, O); v("location", location, O);
      v("connections", connections, O);
    }
  };

  /// The sphere (its look by type and size); null on a planet made without one.
  PlanetView* view = nullptr;
  /// The disc under it (owner and size) and the selection ring.
  PlanetMarker* marker = nullptr;

  /// The record shown: one of the campaign's records, which outlives the object's use.
  Data* data() const { return data_; }
  int id() const { return data_ ? data_->id : 0; }
  int faction() const { return data_ ? data_->faction : -1; }

  /// An active instance of the template from the scene's pool at that pose (parented when given).
  static Planet* Instantiate(const engine::Template& planetTemplate, engine::Vector3 position,
                             engine::Quaternion rotation, engine::Transform* parent = nullptr);
  /// A plain planet object (a view and a marker with no drawing) for scenes that draw none.
  static const engine::Template& DefaultTemplate();

  /// Shows the record: the view by type and size, the marker by owner and size; joins the pickable
  /// elements. A stored type, size or owner that the looks have no entry for is not used: it is
  /// reported (naming the planet and the field) and the planet drawn with the first type, the
  /// first size or as free.
  void Init(Data* record);
  /// Leaves the pickable elements and goes back to the pool, unparented and inactive.
  void Remove();

 protected:
  void Awake() override;

 private:
  Data* data_ = nullptr;
};
