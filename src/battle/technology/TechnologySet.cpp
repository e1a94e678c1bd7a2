/*
 * Turns four JSON texts into one set of technologies, upgrade tables, trees and factions that
 * point at each other. Each text is read into plain records, then the loader class checks them,
 * resolves names to pointers and appends the results to the set. The texts must go in the order
 * technologies, upgrade tables, trees, factions, because names are looked up in what is already in
 * the set. Any broken rule throws a Fault, which Parse turns into an error message and a null
 * result. The resolved pointers do not own their targets, so they are good only as long as the set
 * lives.
 */
#include "battle/technology/TechnologySet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/json_strict.h"

// Gives the damage line and then the armour line. Only type and data are filled in; the rest of
// each line keeps its default values.
std::vector<FactionUpgradeManager::Upgrade> TechnologySet::FactionTechnologies::UpgradeLines() const {
  std::vector<FactionUpgradeManager::Upgrade> lines(2);
  lines[0].type = FactionUpgradeManager::Upgrade::Type::Damage;
  lines[0].data = damage;
  lines[1].type = FactionUpgradeManager::Upgrade::Type::Armor;
  lines[1].data = armor;
  return lines;
}

// An exact, linear search over all families together, null when nothing matches. The loader relies
// on it both to resolve names and to detect repeated ones.
const Technology* TechnologySet::Find(std::string_view wanted) const {
  for (const auto& technology : technologies_)
    if (technology->name == wanted) return technology.get();
  return nullptr;
}

const UnitUpgradeData* TechnologySet::FindUpgradeTable(std::string_view wanted) const {
  for (const auto& table : upgradeTables_)
    if (table->name == wanted) return table.get();
  return nullptr;
}

const TechnologyTree* TechnologySet::FindTree(std::string_view wanted) const {
  for (const auto& tree : trees_)
    if (tree->name == wanted) return tree.get();
  return nullptr;
}

const TechnologySet::FactionTechnologies* TechnologySet::FindFaction(std::string_view wanted) const {
  for (const auto& faction : factions_)
    if (faction.name == wanted) return &faction;
  return nullptr;
}

// --- loading -----------------------------------------------------------------
//
// Each file is first read strictly into plain records (every field required
// with its type and range, no unknown member), then the names are resolved and
// the rules that span records are checked. The first fault ends the load;
// nothing half-loaded escapes.

namespace {

using engine::json::Json;
using engine::json::AtLeast;
using engine::json::Range;

/// Authored figures stay well inside what a float adds up exactly.
constexpr double MAX_FIGURE = 1e9;
// Leaves the lower side of Figure open, so a zero or negative figure passes the reader and is
// turned down by Doc::Positive with its own message.
constexpr double kInf = std::numeric_limits<double>::infinity();
/// At most MAX_FIGURE; "above 0" is checked after reading, with its own message.
constexpr engine::json::Rule Figure() { return Range(-kInf, MAX_FIGURE); }

// The members every technology shares. Base is a separate template so that each derived record can
// visit these first and then its own, without listing them again.
struct BaseRecord {
  std::string name;
  int index = 0;
  int points = 0;
  template <class V> void Base(V& v) {
    v("name", name);
    v("index", index, AtLeast(0));
    v("points", points, AtLeast(0));
  }
};

// Building stands apart from Fields so that a turret can visit the building members and then add
// its own.
struct BuildingRecord : BaseRecord {
  float health = 0;
  int price = 0;
  float time = 0;
  std::vector<std::string> requirements;
  template <class V> void Building(V& v) {
    Base(v);
    v("health", health, Figure());
    v("price", price, AtLeast(0));
    v("time", time, Figure());
    v("requirements", requirements);
  }
  template <class V> void Fields(V& v) { Building(v); }
};

struct TurretRecord : BuildingRecord {
  float damage = 0;
  float range = 0;
  std::string kind;
  template <class V> void Fields(V& v) {
    Building(v);
    v("damage", damage, Figure());
    v("range", range, Figure());
    v("kind", kind);
  }
};

// The four figures may be negative, since an upgrade can take from one while adding to another.
// Time and price may not, so an upgrade never makes a part cheaper or quicker to build.
struct UpgradeRecord : BaseRecord {
  int iconIndex = 0;
  float health = 0, speed = 0, damage = 0, range = 0, time = 0;
  int price = 0;
  template <class V> void Fields(V& v) {
    Base(v);
    v("iconIndex", iconIndex, AtLeast(0));
    v("health", health, Range(-MAX_FIGURE, MAX_FIGURE));
    v("speed", speed, Range(-MAX_FIGURE, MAX_FIGURE));
    v("damage", damage, Range(-MAX_FIGURE, MAX_FIGURE));
    v("range", range, Range(-MAX_FIGURE, MAX_FIGURE));
    v("time", time, Range(0, MAX_FIGURE));
    v("price", price, AtLeast(0));
  }
};

// Part does not visit upgrades: the platform and weapon records do so themselves, after their own
// members. A new kind of part has to do the same or its list stays empty.
struct MechPartRecord : BaseRecord {
  int price = 0;
  float time = 0;
  std::vector<std::string> requirements;
  std::vector<std::string> upgrades;
  template <class V> void Part(V& v) {
    Base(v);
    v("price", price, AtLeast(0));
    v("time", time, Figure());
    v("requirements", requirements);
  }
};

struct PlatformRecord : MechPartRecord {
  std::string kind;
  float health = 0, speed = 0;
  int supply = 0;
  template <class V> void Fields(V& v) {
    Part(v);
    v("kind", kind);
    v("health", health, Figure());
    v("speed", speed, Figure());
    v("supply", supply, AtLeast(0));
    v("upgrades", upgrades);
  }
};

struct WeaponRecord : MechPartRecord {
  float range = 0, damage = 0;
  std::string kind;
  // An absent requirement becomes a null pointer in OptionalBuilding. A name that is given must
  // resolve to a building.
  std::optional<std::string> groundRequirement, airRequirement;
  template <class V> void Fields(V& v) {
    Part(v);
    v("range", range, Figure());
    v("damage", damage, Figure());
    v("kind", kind);
    v("groundRequirement", groundRequirement);
    v("airRequirement", airRequirement);
    v("upgrades", upgrades);
  }
};

struct TechnologiesFile {
  std::vector<BuildingRecord> buildings;
  std::vector<TurretRecord> turrets;
  std::vector<UpgradeRecord> upgrades;
  std::vector<PlatformRecord> platforms;
  std::vector<WeaponRecord> weapons;
  template <class V> void Fields(V& v) {
    v("buildings", buildings);
    v("turrets", turrets);
    v("upgrades", upgrades);
    v("platforms", platforms);
    v("weapons", weapons);
  }
};

struct LevelRecord {
  int price = 0;
  float time = 0;
  template <class V> void Fields(V& v) {
    v("price", price, AtLeast(0));
    v("time", time, Figure());
  }
};
struct TableRecord {
  std::string name;
  std::vector<LevelRecord> levels;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("levels", levels);
  }
};
struct UpgradesFile {
  std::vector<TableRecord> tables;
  template <class V> void Fields(V& v) { v("tables", tables); }
};

// The technology is a name, and the subtechnologies are names of upgrades which that same
// technology must carry; Nodes checks this.
struct NodeRecord {
  std::string technology;
  std::vector<std::string> subtechnologies;
  template <class V> void Fields(V& v) {
    v("technology", technology);
    v("subtechnologies", subtechnologies);
  }
};
struct TreeRecord {
  std::string name;
  std::vector<std::string> defaultTechnologies;
  std::vector<NodeRecord> platforms, weapons, supports;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("defaultTechnologies", defaultTechnologies);
    v("platforms", platforms);
    v("weapons", weapons);
    v("supports", supports);
  }
};
struct TreesFile {
  std::vector<TreeRecord> trees;
  template <class V> void Fields(V& v) { v("trees", trees); }
};

// Apart from name, these are references: tree names a tree, damage and armor name upgrade tables,
// and buildings name building technologies in order of their index.
struct FactionRecord {
  std::string name, tree, damage, armor;
  std::vector<std::string> buildings;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("tree", tree);
    v("damage", damage);
    v("armor", armor);
    v("buildings", buildings);
  }
};
struct FactionsFile {
  std::vector<FactionRecord> factions;
  // A battle is fought by factions: a file of none is no technology set.
  template <class V> void Fields(V& v) { v("factions", factions, engine::json::Items(1)); }
};

// The one exception type of the loader. Doc throws it and Parse catches it, so code that uses Doc
// outside Parse would have to catch it itself.
struct Fault {
  std::string message;
};

/// One file's resolution: every fault names the file and the field's path.
class Doc {
 public:
  explicit Doc(std::string file) : file_(std::move(file)) {}

  /// The file's record, read strictly.
  template <class T>
  T Read(std::string_view text) const {
    engine::json::Limits caps;
    caps.maxBytes = TechnologyLoader::MAX_FILE_BYTES;
    // Counting each object and array as a level, the tree file goes deepest with six: file, trees,
    // tree, chain, node, subtechnologies. A format that nests further may need a higher cap.
    caps.maxDepth = 8;
    T record;
    std::string error;
    // A failed read throws, so the caller never sees a partly filled record. The reader gets the
    // file name for its own messages.
    if (!engine::json::ReadStrict(text, record, file_, &error, caps)) throw Fault{error};
    return record;
  }

  // Never returns, which lets callers use a pointer right after checking it. With file trees.json,
  // at trees[0].name and why "must be a non-empty name", the message reads: trees.json:
  // trees[0].name must be a non-empty name.
  [[noreturn]] void Fail(const std::string& at, const std::string& why) const {
    throw Fault{file_ + ": " + at + " " + why};
  }

  // The two overloads build a path step by step: "trees" with 0 gives trees[0], and that with
  // "name" gives trees[0].name. An empty path gives the bare name, without a leading dot.
  static std::string At(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }
  static std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  float Positive(float value, const std::string& path, const char* name) const {
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused along with zero and negatives.
    if (!(value > 0)) Fail(At(path, name), "must be above 0");
    return value;
  }
  const std::string& Name(const std::string& name, const std::string& at) const {
    if (name.empty()) Fail(at, "must be a non-empty name");
    return name;
  }
  // Matches whole words with their case. When none fits, the fault lists the allowed words in the
  // order given; Fail does not return, so the function needs no value at its end.
  template <class E>
  E Enum(const std::string& text, const std::string& at, std::initializer_list<std::pair<const char*, E>> values) const {
    for (const auto& [word, value] : values)
      if (text == word) return value;
    std::string allowed;
    for (const auto& [word, value] : values) allowed += std::string(allowed.empty() ? "" : ", ") + word;
    Fail(at, "must be one of " + allowed);
  }

 private:
  std::string file_;
};

// A platform of kind "ground" is refused, as case counts: platforms[0].kind must be one of Ground,
// Air.
Unit::Kind UnitKind(const Doc& doc, const std::string& kind, const std::string& at) {
  return doc.Enum<Unit::Kind>(kind, Doc::At(at, "kind"), {{"Ground", Unit::Kind::Ground}, {"Air", Unit::Kind::Air}});
}

WeaponKind WeaponKindOf(const Doc& doc, const std::string& kind, const std::string& at) {
  return doc.Enum<WeaponKind>(kind, Doc::At(at, "kind"),
                              {{"Universal", WeaponKind::Universal},
                               {"AntiGround", WeaponKind::AntiGround},
                               {"AntiAir", WeaponKind::AntiAir}});
}

}  // namespace

// Carries the checks and the name resolution, and writes straight into the lists of a set it does
// not own. After a fault the set may hold the records read so far, so the caller must throw it
// away.
class TechnologyLoaderAccess {
 public:
  explicit TechnologyLoaderAccess(TechnologySet& set) : set_(set) {}

  void ReadTechnologies(const Doc& doc, std::string_view text) {
    const auto file = doc.Read<TechnologiesFile>(text);
    // Families in an order that lets later ones refer to earlier ones.
    ReadFamily(doc, file.buildings, "buildings", [&](const BuildingRecord& r, const std::string& at) {
      auto t = std::make_unique<BuildingTechnology>();
      ReadBuilding(doc, r, at, *t);
      return t;
    });
    // A turret is a building technology too, so it may require buildings and turrets listed before
    // it, and mech parts may require turrets. A plain building cannot require a turret, because
    // turrets are read later.
    ReadFamily(doc, file.turrets, "turrets", [&](const TurretRecord& r, const std::string& at) {
      auto t = std::make_unique<TurretTechnology>();
      ReadBuilding(doc, r, at, *t);
      t->damage = doc.Positive(r.damage, at, "damage");
      t->range = doc.Positive(r.range, at, "range");
      t->kind = WeaponKindOf(doc, r.kind, at);
      return t;
    });
    // The figures are taken without a sign check here. Whether a loss is too large depends on the
    // part that carries the upgrade, so it is checked with the platforms and weapons.
    ReadFamily(doc, file.upgrades, "upgrades", [&](const UpgradeRecord& r, const std::string& at) {
      auto t = std::make_unique<UpgradeTechnology>();
      ReadBase(doc, r, at, *t);
      t->iconIndex = r.iconIndex;
      t->health = r.health;
      t->speed = r.speed;
      t->damage = r.damage;
      t->range = r.range;
      t->time = r.time;
      t->price = r.price;
      return t;
    });
    ReadFamily(doc, file.platforms, "platforms", [&](const PlatformRecord& r, const std::string& at) {
      auto t = std::make_unique<PlatformTechnology>();
      ReadMechPart(doc, r, at, *t);
      t->kind = UnitKind(doc, r.kind, at);
      t->health = doc.Positive(r.health, at, "health");
      t->speed = doc.Positive(r.speed, at, "speed");
      t->supply = r.supply;
      t->upgrades = Upgrades(doc, r.upgrades, at);
      // Whatever subset of its upgrades a faction has, the mech must keep some health and speed.
      float health = t->health, speed = t->speed;
      // Counts losses only, as a faction may hold the harmful upgrades without the helpful ones.
      // Health 100 with +50, -60 and -50 sums to 40, but the two losses alone leave -10, so the
      // platform is refused.
      for (const UpgradeTechnology* u : t->upgrades) {
        health += std::min(u->health, 0.0f);
        speed += std::min(u->speed, 0.0f);
      }
      if (!(health > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the platform's health");
      if (!(speed > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the platform's speed");
      return t;
    });
    ReadFamily(doc, file.weapons, "weapons", [&](const WeaponRecord& r, const std::string& at) {
      auto t = std::make_unique<WeaponTechnology>();
      ReadMechPart(doc, r, at, *t);
      t->range = doc.Positive(r.range, at, "range");
      t->damage = doc.Positive(r.damage, at, "damage");
      t->kind = WeaponKindOf(doc, r.kind, at);
      t->groundRequirement = OptionalBuilding(doc, r.groundRequirement, Doc::At(at, "groundRequirement"));
      t->airRequirement = OptionalBuilding(doc, r.airRequirement, Doc::At(at, "airRequirement"));
      t->upgrades = Upgrades(doc, r.upgrades, at);
      float damage = t->damage, range = t->range;
      // The same worst case as for platforms, here for damage and range: gains are ignored and
      // every loss is counted.
      for (const UpgradeTechnology* u : t->upgrades) {
        damage += std::min(u->damage, 0.0f);
        range += std::min(u->range, 0.0f);
      }
      if (!(damage > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the weapon's damage");
      if (!(range > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the weapon's range");
      return t;
    });
    // Set only after the last family. Until then an unknown name may simply stand later in the
    // file, and Resolve words its fault accordingly.
    technologiesRead_ = true;
  }

  // Tables refer to nothing else, but they must be in the set before the factions, which name
  // them. Levels keep the order of the file.
  void ReadUpgradeTables(const Doc& doc, std::string_view text) {
    const auto file = doc.Read<UpgradesFile>(text);
    for (size_t i = 0; i < file.tables.size(); ++i) {
      const TableRecord& r = file.tables[i];
      std::string at = Doc::At("tables", i);
      auto table = std::make_unique<UnitUpgradeData>();
      table->name = doc.Name(r.name, Doc::At(at, "name"));
      // The table is not in the set yet, so a match can only be an earlier one of the same name.
      if (set_.FindUpgradeTable(table->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + table->name + "\"");
      if (r.levels.empty()) doc.Fail(Doc::At(at, "levels"), "must not be empty");
      for (size_t l = 0; l < r.levels.size(); ++l) {
        UnitUpgradeData::Level level;
        level.price = r.levels[l].price;
        // A level of no time would finish without its events and divide the progress by zero.
        level.time = doc.Positive(r.levels[l].time, Doc::At(Doc::At(at, "levels"), l), "time");
        table->levels.push_back(level);
      }
      set_.upgradeTables_.push_back(std::move(table));
    }
  }

  // Needs the technologies in the set. A tree is appended only once all its parts have resolved,
  // so FindTree sees finished trees only.
  void ReadTrees(const Doc& doc, std::string_view text) {
    const auto file = doc.Read<TreesFile>(text);
    for (size_t i = 0; i < file.trees.size(); ++i) {
      const TreeRecord& r = file.trees[i];
      std::string at = Doc::At("trees", i);
      auto tree = std::make_unique<TechnologyTree>();
      tree->name = doc.Name(r.name, Doc::At(at, "name"));
      if (set_.FindTree(tree->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + tree->name + "\"");
      // Collects every technology of one tree: defaults, chain nodes and subtechnologies alike. It
      // starts empty for each tree, so two trees may share a technology.
      std::vector<const Technology*> listed;
      auto list = [&](const Technology* t, const std::string& where) {
        // Names are the keys by which technologies travel; one tree may not hold one twice.
        if (std::find(listed.begin(), listed.end(), t) != listed.end())
          doc.Fail(where, "lists \"" + t->name + "\" a second time in the tree");
        listed.push_back(t);
      };
      for (size_t d = 0; d < r.defaultTechnologies.size(); ++d) {
        std::string dat = Doc::At(Doc::At(at, "defaultTechnologies"), d);
        const Technology* t = Resolve<Technology>(doc, r.defaultTechnologies[d], dat, "a technology");
        list(t, dat);
        tree->defaultTechnologies.push_back(t);
      }
      // All three calls share the list function, so a repeat is caught across chains as well. The
      // order of the calls decides which of the two places the fault names.
      tree->platforms = Nodes<PlatformTechnology>(doc, r.platforms, at, "platforms", list);
      tree->weapons = Nodes<WeaponTechnology>(doc, r.weapons, at, "weapons", list);
      tree->supports = Nodes<Technology>(doc, r.supports, at, "supports", list);
      set_.trees_.push_back(std::move(tree));
    }
  }

  // Comes last, since a faction points at a tree, two upgrade tables and its buildings, all of
  // which must be in the set by now.
  void ReadFactions(const Doc& doc, std::string_view text) {
    const auto file = doc.Read<FactionsFile>(text);
    for (size_t i = 0; i < file.factions.size(); ++i) {
      const FactionRecord& r = file.factions[i];
      std::string at = Doc::At("factions", i);
      TechnologySet::FactionTechnologies faction;
      faction.name = doc.Name(r.name, Doc::At(at, "name"));
      if (set_.FindFaction(faction.name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + faction.name + "\"");
      faction.tree = set_.FindTree(r.tree);
      // An empty tree name ends here as well, because no tree can have one.
      if (!faction.tree) doc.Fail(Doc::At(at, "tree"), "names no tree: \"" + r.tree + "\"");
      faction.damage = Table(doc, r.damage, Doc::At(at, "damage"));
      faction.armor = Table(doc, r.armor, Doc::At(at, "armor"));
      // Armour is a tenth per level: ten levels would absorb whole hits and more.
      if (faction.armor->levels.size() > 9) doc.Fail(Doc::At(at, "armor"), "must have at most 9 levels");
      for (size_t b = 0; b < r.buildings.size(); ++b) {
        std::string bat = Doc::At(Doc::At(at, "buildings"), b);
        const BuildingTechnology* t = Resolve<BuildingTechnology>(doc, r.buildings[b], bat, "a building technology");
        // A building's place in the list must equal its index, so buildings[i] is the building of
        // index i. One of index 2 listed first is refused as being "of index 2, not 0".
        if (t->index != static_cast<int>(b))
          doc.Fail(bat, "is \"" + t->name + "\" of index " + std::to_string(t->index) + ", not " + std::to_string(b));
        faction.buildings.push_back(t);
      }
      // Has to follow the loop above, as it compares the tree's needs with the complete list of
      // buildings.
      CheckBuildable(doc, faction, at);
      set_.factions_.push_back(std::move(faction));
    }
  }

 private:
  template <class Record, class Make>
  void ReadFamily(const Doc& doc, const std::vector<Record>& list, const char* family, Make make) {
    // Each technology enters the set before the next record is made, which is what lets a record
    // refer to those above it. A building that requires itself is refused, since it is not in the
    // set yet. Find covers all families, so a weapon cannot share a name with a building either.
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = Doc::At(family, i);
      auto technology = make(list[i], at);
      if (set_.Find(technology->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + technology->name + "\"");
      set_.technologies_.push_back(std::move(technology));
    }
  }

  void ReadBase(const Doc& doc, const BaseRecord& r, const std::string& at, Technology& t) {
    t.name = doc.Name(r.name, Doc::At(at, "name"));
    t.index = r.index;
    t.points = r.points;
  }

  // Serves buildings and turrets; what a turret has beyond a building is read by the caller.
  void ReadBuilding(const Doc& doc, const BuildingRecord& r, const std::string& at, BuildingTechnology& t) {
    ReadBase(doc, r, at, t);
    t.health = doc.Positive(r.health, at, "health");
    t.price = r.price;
    t.time = doc.Positive(r.time, at, "time");
    // Buildings come first in their file, so a requirement names one listed before it.
    t.requirements = Buildings(doc, r.requirements, Doc::At(at, "requirements"));
  }

  // Leaves the upgrades to the caller, because platforms and weapons each hold their own list and
  // check different figures against it.
  void ReadMechPart(const Doc& doc, const MechPartRecord& r, const std::string& at, MechTechnology& t) {
    ReadBase(doc, r, at, t);
    t.price = r.price;
    t.time = doc.Positive(r.time, at, "time");
    t.requirements = Buildings(doc, r.requirements, Doc::At(at, "requirements"));
  }

  // Turns a name into a pointer of the wanted type and never returns null. An empty name, an
  // unknown name and a technology of another type each get a fault of their own. The type test
  // follows inheritance, so a turret passes where a building is wanted and anything passes for
  // Technology.
  template <class T>
  const T* Resolve(const Doc& doc, const std::string& name, const std::string& at, const char* what) {
    doc.Name(name, at);
    const Technology* found = set_.Find(name);
    if (!found)
      doc.Fail(at, std::string(technologiesRead_ ? "names no technology" : "names no technology listed before it") +
                       ": \"" + name + "\"");
    const T* typed = dynamic_cast<const T*>(found);
    if (!typed) doc.Fail(at, "\"" + name + "\" is not " + what);
    return typed;
  }

  // Expects the path of the list itself, to which it adds the position. Order is kept, and so is a
  // name given twice.
  std::vector<const BuildingTechnology*> Buildings(const Doc& doc, const std::vector<std::string>& names,
                                                   const std::string& at) {
    std::vector<const BuildingTechnology*> result;
    for (size_t i = 0; i < names.size(); ++i)
      result.push_back(Resolve<BuildingTechnology>(doc, names[i], Doc::At(at, i), "a building technology"));
    return result;
  }

  const BuildingTechnology* OptionalBuilding(const Doc& doc, const std::optional<std::string>& name,
                                             const std::string& at) {
    if (!name) return nullptr;
    return Resolve<BuildingTechnology>(doc, *name, at, "a building technology");
  }

  // Expects the path of the part and adds "upgrades" itself, unlike Buildings, which is given the
  // whole path.
  std::vector<const UpgradeTechnology*> Upgrades(const Doc& doc, const std::vector<std::string>& names,
                                                 const std::string& at) {
    std::vector<const UpgradeTechnology*> result;
    for (size_t i = 0; i < names.size(); ++i)
      result.push_back(
          Resolve<UpgradeTechnology>(doc, names[i], Doc::At(Doc::At(at, "upgrades"), i), "an upgrade technology"));
    return result;
  }

  // Never returns null, so ReadFactions can look at the armour levels straight away.
  const UnitUpgradeData* Table(const Doc& doc, const std::string& name, const std::string& at) {
    doc.Name(name, at);
    const UnitUpgradeData* table = set_.FindUpgradeTable(name);
    if (!table) doc.Fail(at, "names no upgrade table: \"" + name + "\"");
    return table;
  }

  /// Nodes of one chain; in the platform and weapon chains position = the technology's index.
  template <class T, class List>
  std::vector<TechnologyTree::Node> Nodes(const Doc& doc, const std::vector<NodeRecord>& nodes, const std::string& at,
                                          const char* chain, List& list) {
    std::vector<TechnologyTree::Node> result;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const NodeRecord& r = nodes[i];
      std::string nat = Doc::At(Doc::At(at, chain), i);
      TechnologyTree::Node node;
      const std::string& name = r.technology;
      std::string tat = Doc::At(nat, "technology");
      const T* t = Resolve<T>(doc, name, tat, std::is_same_v<T, PlatformTechnology> ? "a platform technology"
                                               : std::is_same_v<T, WeaponTechnology> ? "a weapon technology"
                                                                                     : "a technology");
      // The supports chain is exempt: it takes technologies of any family, whose indices are
      // counted separately and need not match a place in the chain.
      if constexpr (!std::is_same_v<T, Technology>) {
        if (t->index != static_cast<int>(i))
          doc.Fail(tat, "is \"" + name + "\" of index " + std::to_string(t->index) + ", not " + std::to_string(i));
      }
      // The node is listed before its subtechnologies, so a repeat among them is reported at the
      // subtechnology.
      list(t, tat);
      node.technology = t;
      for (size_t s = 0; s < r.subtechnologies.size(); ++s) {
        std::string sat = Doc::At(Doc::At(nat, "subtechnologies"), s);
        const UpgradeTechnology* u = Resolve<UpgradeTechnology>(doc, r.subtechnologies[s], sat, "an upgrade technology");
        // Researched under a part that does not carry it, it would change nothing.
        if (!CarriesUpgrade(t, u)) doc.Fail(sat, "\"" + r.subtechnologies[s] + "\" is not an upgrade of \"" + name + "\"");
        list(u, sat);
        node.subtechnologies.push_back(u);
      }
      result.push_back(std::move(node));
    }
    return result;
  }

  // Comparing pointers is enough, as each technology exists once in the set. Anything but a
  // platform or weapon has no upgrades and gives false, so a building in the supports chain cannot
  // have subtechnologies.
  static bool CarriesUpgrade(const Technology* t, const UpgradeTechnology* u) {
    const std::vector<const UpgradeTechnology*>* upgrades = nullptr;
    if (auto* p = dynamic_cast<const PlatformTechnology*>(t)) upgrades = &p->upgrades;
    if (auto* w = dynamic_cast<const WeaponTechnology*>(t)) upgrades = &w->upgrades;
    return upgrades && std::find(upgrades->begin(), upgrades->end(), u) != upgrades->end();
  }

  /// Every building the faction's tree may ask for must be one its constructor can build.
  void CheckBuildable(const Doc& doc, const TechnologySet::FactionTechnologies& faction, const std::string& at) {
    auto has = [&](const BuildingTechnology* b) {
      return std::find(faction.buildings.begin(), faction.buildings.end(), b) != faction.buildings.end();
    };
    // Gathers the buildings one technology needs directly and faults on the first that the faction
    // lacks. Requirements of requirements are not followed here.
    auto check = [&](const Technology* t) {
      if (!t) return;
      std::vector<const BuildingTechnology*> needed;
      // A building in the tree must itself be buildable, besides the buildings it requires.
      if (auto* b = dynamic_cast<const BuildingTechnology*>(t)) {
        needed.push_back(b);
        needed.insert(needed.end(), b->requirements.begin(), b->requirements.end());
      }
      if (auto* m = dynamic_cast<const MechTechnology*>(t))
        needed.insert(needed.end(), m->requirements.begin(), m->requirements.end());
      if (auto* w = dynamic_cast<const WeaponTechnology*>(t)) {
        // Either may be null when the weapon sets no such requirement; the loop below skips nulls.
        needed.push_back(w->groundRequirement);
        needed.push_back(w->airRequirement);
      }
      for (const BuildingTechnology* b : needed)
        if (b && !has(b))
          doc.Fail(Doc::At(at, "buildings"), "lack \"" + b->name + "\", which \"" + t->name + "\" of its tree needs");
    };
    // Subtechnologies are left out because they are upgrades, whose records name no buildings.
    for (const Technology* t : faction.tree->defaultTechnologies) check(t);
    for (const auto* chain : {&faction.tree->platforms, &faction.tree->weapons, &faction.tree->supports})
      for (const TechnologyTree::Node& node : *chain) check(node.technology);
    // This closes the chain to any depth. If the tree needs A, A requires B and B requires C, the
    // tree demands A, checking A demands B, and checking B demands C.
    for (const BuildingTechnology* b : faction.buildings) check(b);
  }

  // Not owned; the set must outlive the loader.
  TechnologySet& set_;
  bool technologiesRead_ = false;
};

namespace TechnologyLoader {

// On a fault the unfinished set is destroyed and null comes back, with the message in error unless
// error is null. On success error is left untouched. Only Fault is caught, so other exceptions,
// such as running out of memory, pass through to the caller.
std::unique_ptr<TechnologySet> Parse(const Texts& texts, std::string* error) {
  auto set = std::make_unique<TechnologySet>();
  TechnologyLoaderAccess loader(*set);
  try {
    loader.ReadTechnologies(Doc("technologies.json"), texts.technologies);
    loader.ReadUpgradeTables(Doc("upgrades.json"), texts.upgrades);
    loader.ReadTrees(Doc("trees.json"), texts.trees);
    loader.ReadFactions(Doc("factions.json"), texts.factions);
  } catch (const Fault& fault) {
    if (error) *error = fault.message;
    return nullptr;
  }
  return set;
}

// Reads all four files before parsing any, so an unreadable factions.json is reported ahead of a
// mistake inside technologies.json. Read errors carry the folder in the message, while faults
// found by Parse name the file alone.
std::unique_ptr<TechnologySet> Load(const std::filesystem::path& folder, std::string* error) {
  Texts texts;
  for (auto [file, text] : {std::pair{"technologies.json", &texts.technologies}, std::pair{"upgrades.json", &texts.upgrades},
                            std::pair{"trees.json", &texts.trees}, std::pair{"factions.json", &texts.factions}}) {
    std::string why;
    if (!engine::json::ReadTextFile(folder / file, MAX_FILE_BYTES, *text, &why)) {
      if (error) *error = (folder / file).string() + ": " + why;
      return nullptr;
    }
  }
  return Parse(texts, error);
}

}  // namespace TechnologyLoader
