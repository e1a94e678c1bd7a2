#include "battle/technology/TechnologySet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/json.h"

std::vector<FactionUpgradeManager::Upgrade> TechnologySet::FactionTechnologies::UpgradeLines() const {
  std::vector<FactionUpgradeManager::Upgrade> lines(2);
  lines[0].type = FactionUpgradeManager::Upgrade::Type::Damage;
  lines[0].data = damage;
  lines[1].type = FactionUpgradeManager::Upgrade::Type::Armor;
  lines[1].data = armor;
  return lines;
}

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
// Strict where the tolerant record reader is lenient: every field must be there
// with its type, because a default standing in for a typo would only show as a
// wrong battle. The first fault ends the load; nothing half-loaded escapes.

namespace {

using engine::json::Json;

struct Fault {
  std::string message;
};

/// One file's reading: every fault names the file and the field's path.
class Doc {
 public:
  Doc(std::string file, std::string_view text) : file_(std::move(file)) {
    auto j = engine::json::Parse(text);
    if (!j) throw Fault{file_ + ": the text is not JSON"};
    root_ = std::move(*j);
    if (!root_.is_object()) throw Fault{file_ + ": must hold a JSON object"};
  }

  const Json& root() const { return root_; }

  [[noreturn]] void Fail(const std::string& at, const std::string& why) const {
    throw Fault{file_ + ": " + at + " " + why};
  }

  static std::string At(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }
  static std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  const Json& Member(const Json& object, const std::string& path, const char* name) const {
    auto it = object.find(name);
    if (it == object.end()) Fail(At(path, name), "is missing");
    return *it;
  }
  const Json& Array(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (!j.is_array()) Fail(At(path, name), "must be an array");
    return j;
  }
  const Json& Object(const Json& j, const std::string& at) const {
    if (!j.is_object()) Fail(at, "must be an object");
    return j;
  }
  int Int(const Json& object, const std::string& path, const char* name, int min) const {
    const Json& j = Member(object, path, name);
    if (!j.is_number_integer()) Fail(At(path, name), "must be an integer");
    auto v = j.get<int64_t>();
    if (v < min || v > INT32_MAX) Fail(At(path, name), "must be at least " + std::to_string(min));
    return static_cast<int>(v);
  }
  float Number(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (!j.is_number()) Fail(At(path, name), "must be a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail(At(path, name), "must be a finite number");
    return static_cast<float>(v);
  }
  float Positive(const Json& object, const std::string& path, const char* name) const {
    float v = Number(object, path, name);
    if (!(v > 0)) Fail(At(path, name), "must be above 0");
    return v;
  }
  float NonNegative(const Json& object, const std::string& path, const char* name) const {
    float v = Number(object, path, name);
    if (v < 0) Fail(At(path, name), "must not be negative");
    return v;
  }
  std::string Name(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (!j.is_string() || j.get<std::string>().empty()) Fail(At(path, name), "must be a non-empty name");
    return j.get<std::string>();
  }
  /// A name, or null for none.
  std::string OptionalName(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (j.is_null()) return {};
    return Name(object, path, name);
  }
  std::vector<std::string> Names(const Json& object, const std::string& path, const char* name) const {
    const Json& list = Array(object, path, name);
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string() || list[i].get<std::string>().empty())
        Fail(At(At(path, name), i), "must be a non-empty name");
      names.push_back(list[i].get<std::string>());
    }
    return names;
  }
  template <class E>
  E Enum(const Json& object, const std::string& path, const char* name,
         std::initializer_list<std::pair<const char*, E>> values) const {
    const Json& j = Member(object, path, name);
    if (j.is_string())
      for (const auto& [text, value] : values)
        if (j.get<std::string>() == text) return value;
    std::string allowed;
    for (const auto& [text, value] : values) allowed += std::string(allowed.empty() ? "" : ", ") + text;
    Fail(At(path, name), "must be one of " + allowed);
  }

 private:
  std::string file_;
  Json root_;
};

Unit::Kind UnitKind(const Doc& doc, const Json& o, const std::string& at) {
  return doc.Enum<Unit::Kind>(o, at, "kind", {{"Ground", Unit::Kind::Ground}, {"Air", Unit::Kind::Air}});
}

WeaponKind WeaponKindOf(const Doc& doc, const Json& o, const std::string& at) {
  return doc.Enum<WeaponKind>(o, at, "kind",
                              {{"Universal", WeaponKind::Universal},
                               {"AntiGround", WeaponKind::AntiGround},
                               {"AntiAir", WeaponKind::AntiAir}});
}

}  // namespace

class TechnologyLoaderAccess {
 public:
  explicit TechnologyLoaderAccess(TechnologySet& set) : set_(set) {}

  void ReadTechnologies(const Doc& doc) {
    const Json& root = doc.root();
    // Families in an order that lets later ones refer to earlier ones.
    ReadFamily(doc, root, "buildings", [&](const Json& o, const std::string& at) {
      auto t = std::make_unique<BuildingTechnology>();
      ReadBuilding(doc, o, at, *t);
      return t;
    });
    ReadFamily(doc, root, "turrets", [&](const Json& o, const std::string& at) {
      auto t = std::make_unique<TurretTechnology>();
      ReadBuilding(doc, o, at, *t);
      t->damage = doc.Positive(o, at, "damage");
      t->range = doc.Positive(o, at, "range");
      t->kind = WeaponKindOf(doc, o, at);
      return t;
    });
    ReadFamily(doc, root, "upgrades", [&](const Json& o, const std::string& at) {
      auto t = std::make_unique<UpgradeTechnology>();
      ReadBase(doc, o, at, *t);
      t->iconIndex = doc.Int(o, at, "iconIndex", 0);
      t->health = doc.Number(o, at, "health");
      t->speed = doc.Number(o, at, "speed");
      t->damage = doc.Number(o, at, "damage");
      t->range = doc.Number(o, at, "range");
      t->time = doc.NonNegative(o, at, "time");
      t->price = doc.Int(o, at, "price", 0);
      return t;
    });
    ReadFamily(doc, root, "platforms", [&](const Json& o, const std::string& at) {
      auto t = std::make_unique<PlatformTechnology>();
      ReadMechPart(doc, o, at, *t);
      t->kind = UnitKind(doc, o, at);
      t->health = doc.Positive(o, at, "health");
      t->speed = doc.Positive(o, at, "speed");
      t->supply = doc.Int(o, at, "supply", 0);
      t->upgrades = Upgrades(doc, o, at);
      // Whatever subset of its upgrades a faction has, the mech must keep some health and speed.
      float health = t->health, speed = t->speed;
      for (const UpgradeTechnology* u : t->upgrades) {
        health += std::min(u->health, 0.0f);
        speed += std::min(u->speed, 0.0f);
      }
      if (!(health > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the platform's health");
      if (!(speed > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the platform's speed");
      return t;
    });
    ReadFamily(doc, root, "weapons", [&](const Json& o, const std::string& at) {
      auto t = std::make_unique<WeaponTechnology>();
      ReadMechPart(doc, o, at, *t);
      t->range = doc.Positive(o, at, "range");
      t->damage = doc.Positive(o, at, "damage");
      t->kind = WeaponKindOf(doc, o, at);
      t->groundRequirement = OptionalBuilding(doc, o, at, "groundRequirement");
      t->airRequirement = OptionalBuilding(doc, o, at, "airRequirement");
      t->upgrades = Upgrades(doc, o, at);
      float damage = t->damage, range = t->range;
      for (const UpgradeTechnology* u : t->upgrades) {
        damage += std::min(u->damage, 0.0f);
        range += std::min(u->range, 0.0f);
      }
      if (!(damage > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the weapon's damage");
      if (!(range > 0)) doc.Fail(Doc::At(at, "upgrades"), "take all of the weapon's range");
      return t;
    });
    technologiesRead_ = true;
  }

  void ReadUpgradeTables(const Doc& doc) {
    const Json& tables = doc.Array(doc.root(), "", "tables");
    for (size_t i = 0; i < tables.size(); ++i) {
      std::string at = Doc::At("tables", i);
      const Json& o = doc.Object(tables[i], at);
      auto table = std::make_unique<UnitUpgradeData>();
      table->name = doc.Name(o, at, "name");
      if (set_.FindUpgradeTable(table->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + table->name + "\"");
      const Json& levels = doc.Array(o, at, "levels");
      if (levels.empty()) doc.Fail(Doc::At(at, "levels"), "must not be empty");
      for (size_t l = 0; l < levels.size(); ++l) {
        std::string lat = Doc::At(Doc::At(at, "levels"), l);
        const Json& lo = doc.Object(levels[l], lat);
        UnitUpgradeData::Level level;
        level.price = doc.Int(lo, lat, "price", 0);
        // A level of no time would finish without its events and divide the progress by zero.
        level.time = doc.Positive(lo, lat, "time");
        table->levels.push_back(level);
      }
      set_.upgradeTables_.push_back(std::move(table));
    }
  }

  void ReadTrees(const Doc& doc) {
    const Json& trees = doc.Array(doc.root(), "", "trees");
    for (size_t i = 0; i < trees.size(); ++i) {
      std::string at = Doc::At("trees", i);
      const Json& o = doc.Object(trees[i], at);
      auto tree = std::make_unique<TechnologyTree>();
      tree->name = doc.Name(o, at, "name");
      if (set_.FindTree(tree->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + tree->name + "\"");
      std::vector<const Technology*> listed;
      auto list = [&](const Technology* t, const std::string& where) {
        // Names are the keys by which technologies travel; one tree may not hold one twice.
        if (std::find(listed.begin(), listed.end(), t) != listed.end())
          doc.Fail(where, "lists \"" + t->name + "\" a second time in the tree");
        listed.push_back(t);
      };
      std::vector<std::string> defaults = doc.Names(o, at, "defaultTechnologies");
      for (size_t d = 0; d < defaults.size(); ++d) {
        std::string dat = Doc::At(Doc::At(at, "defaultTechnologies"), d);
        const Technology* t = Resolve<Technology>(doc, defaults[d], dat, "a technology");
        list(t, dat);
        tree->defaultTechnologies.push_back(t);
      }
      tree->platforms = Nodes<PlatformTechnology>(doc, o, at, "platforms", list);
      tree->weapons = Nodes<WeaponTechnology>(doc, o, at, "weapons", list);
      tree->supports = Nodes<Technology>(doc, o, at, "supports", list);
      set_.trees_.push_back(std::move(tree));
    }
  }

  void ReadFactions(const Doc& doc) {
    const Json& factions = doc.Array(doc.root(), "", "factions");
    for (size_t i = 0; i < factions.size(); ++i) {
      std::string at = Doc::At("factions", i);
      const Json& o = doc.Object(factions[i], at);
      TechnologySet::FactionTechnologies faction;
      faction.name = doc.Name(o, at, "name");
      if (set_.FindFaction(faction.name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + faction.name + "\"");
      std::string treeName = doc.Name(o, at, "tree");
      faction.tree = set_.FindTree(treeName);
      if (!faction.tree) doc.Fail(Doc::At(at, "tree"), "names no tree: \"" + treeName + "\"");
      faction.damage = Table(doc, o, at, "damage");
      faction.armor = Table(doc, o, at, "armor");
      // Armour is a tenth per level: ten levels would absorb whole hits and more.
      if (faction.armor->levels.size() > 9) doc.Fail(Doc::At(at, "armor"), "must have at most 9 levels");
      std::vector<std::string> buildings = doc.Names(o, at, "buildings");
      for (size_t b = 0; b < buildings.size(); ++b) {
        std::string bat = Doc::At(Doc::At(at, "buildings"), b);
        const BuildingTechnology* t = Resolve<BuildingTechnology>(doc, buildings[b], bat, "a building technology");
        if (t->index != static_cast<int>(b))
          doc.Fail(bat, "is \"" + t->name + "\" of index " + std::to_string(t->index) + ", not " + std::to_string(b));
        faction.buildings.push_back(t);
      }
      CheckBuildable(doc, faction, at);
      set_.factions_.push_back(std::move(faction));
    }
  }

 private:
  template <class Make>
  void ReadFamily(const Doc& doc, const Json& root, const char* family, Make make) {
    const Json& list = doc.Array(root, "", family);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = Doc::At(family, i);
      auto technology = make(doc.Object(list[i], at), at);
      if (set_.Find(technology->name)) doc.Fail(Doc::At(at, "name"), "repeats \"" + technology->name + "\"");
      set_.technologies_.push_back(std::move(technology));
    }
  }

  void ReadBase(const Doc& doc, const Json& o, const std::string& at, Technology& t) {
    t.name = doc.Name(o, at, "name");
    t.index = doc.Int(o, at, "index", 0);
    t.points = doc.Int(o, at, "points", 0);
  }

  void ReadBuilding(const Doc& doc, const Json& o, const std::string& at, BuildingTechnology& t) {
    ReadBase(doc, o, at, t);
    t.health = doc.Positive(o, at, "health");
    t.price = doc.Int(o, at, "price", 0);
    t.time = doc.Positive(o, at, "time");
    // Buildings come first in their file, so a requirement names one listed before it.
    t.requirements = Buildings(doc, o, at, "requirements");
  }

  void ReadMechPart(const Doc& doc, const Json& o, const std::string& at, MechTechnology& t) {
    ReadBase(doc, o, at, t);
    t.price = doc.Int(o, at, "price", 0);
    t.time = doc.Positive(o, at, "time");
    t.requirements = Buildings(doc, o, at, "requirements");
  }

  template <class T>
  const T* Resolve(const Doc& doc, const std::string& name, const std::string& at, const char* what) {
    const Technology* found = set_.Find(name);
    if (!found)
      doc.Fail(at, std::string(technologiesRead_ ? "names no technology" : "names no technology listed before it") +
                       ": \"" + name + "\"");
    const T* typed = dynamic_cast<const T*>(found);
    if (!typed) doc.Fail(at, "\"" + name + "\" is not " + what);
    return typed;
  }

  std::vector<const BuildingTechnology*> Buildings(const Doc& doc, const Json& o, const std::string& at,
                                                   const char* field) {
    std::vector<std::string> names = doc.Names(o, at, field);
    std::vector<const BuildingTechnology*> result;
    for (size_t i = 0; i < names.size(); ++i)
      result.push_back(Resolve<BuildingTechnology>(doc, names[i], Doc::At(Doc::At(at, field), i), "a building technology"));
    return result;
  }

  const BuildingTechnology* OptionalBuilding(const Doc& doc, const Json& o, const std::string& at, const char* field) {
    std::string name = doc.OptionalName(o, at, field);
    if (name.empty()) return nullptr;
    return Resolve<BuildingTechnology>(doc, name, Doc::At(at, field), "a building technology");
  }

  std::vector<const UpgradeTechnology*> Upgrades(const Doc& doc, const Json& o, const std::string& at) {
    std::vector<std::string> names = doc.Names(o, at, "upgrades");
    std::vector<const UpgradeTechnology*> result;
    for (size_t i = 0; i < names.size(); ++i)
      result.push_back(Resolve<UpgradeTechnology>(doc, names[i], Doc::At(Doc::At(at, "upgrades"), i), "an upgrade technology"));
    return result;
  }

  const UnitUpgradeData* Table(const Doc& doc, const Json& o, const std::string& at, const char* field) {
    std::string name = doc.Name(o, at, field);
    const UnitUpgradeData* table = set_.FindUpgradeTable(name);
    if (!table) doc.Fail(Doc::At(at, field), "names no upgrade table: \"" + name + "\"");
    return table;
  }

  /// Nodes of one chain; in the platform and weapon chains position = the technology's index.
  template <class T, class List>
  std::vector<TechnologyTree::Node> Nodes(const Doc& doc, const Json& o, const std::string& at, const char* chain,
                                          List& list) {
    const Json& nodes = doc.Array(o, at, chain);
    std::vector<TechnologyTree::Node> result;
    for (size_t i = 0; i < nodes.size(); ++i) {
      std::string nat = Doc::At(Doc::At(at, chain), i);
      const Json& no = doc.Object(nodes[i], nat);
      TechnologyTree::Node node;
      std::string name = doc.Name(no, nat, "technology");
      std::string tat = Doc::At(nat, "technology");
      const T* t = Resolve<T>(doc, name, tat, std::is_same_v<T, PlatformTechnology> ? "a platform technology"
                                               : std::is_same_v<T, WeaponTechnology> ? "a weapon technology"
                                                                                     : "a technology");
      if constexpr (!std::is_same_v<T, Technology>) {
        if (t->index != static_cast<int>(i))
          doc.Fail(tat, "is \"" + name + "\" of index " + std::to_string(t->index) + ", not " + std::to_string(i));
      }
      list(t, tat);
      node.technology = t;
      std::vector<std::string> subs = doc.Names(no, nat, "subtechnologies");
      for (size_t s = 0; s < subs.size(); ++s) {
        std::string sat = Doc::At(Doc::At(nat, "subtechnologies"), s);
        const UpgradeTechnology* u = Resolve<UpgradeTechnology>(doc, subs[s], sat, "an upgrade technology");
        // Researched under a part that does not carry it, it would change nothing.
        if (!CarriesUpgrade(t, u)) doc.Fail(sat, "\"" + subs[s] + "\" is not an upgrade of \"" + name + "\"");
        list(u, sat);
        node.subtechnologies.push_back(u);
      }
      result.push_back(std::move(node));
    }
    return result;
  }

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
    auto check = [&](const Technology* t) {
      if (!t) return;
      std::vector<const BuildingTechnology*> needed;
      if (auto* b = dynamic_cast<const BuildingTechnology*>(t)) {
        needed.push_back(b);
        needed.insert(needed.end(), b->requirements.begin(), b->requirements.end());
      }
      if (auto* m = dynamic_cast<const MechTechnology*>(t))
        needed.insert(needed.end(), m->requirements.begin(), m->requirements.end());
      if (auto* w = dynamic_cast<const WeaponTechnology*>(t)) {
        needed.push_back(w->groundRequirement);
        needed.push_back(w->airRequirement);
      }
      for (const BuildingTechnology* b : needed)
        if (b && !has(b))
          doc.Fail(Doc::At(at, "buildings"), "lack \"" + b->name + "\", which \"" + t->name + "\" of its tree needs");
    };
    for (const Technology* t : faction.tree->defaultTechnologies) check(t);
    for (const auto* chain : {&faction.tree->platforms, &faction.tree->weapons, &faction.tree->supports})
      for (const TechnologyTree::Node& node : *chain) check(node.technology);
    for (const BuildingTechnology* b : faction.buildings) check(b);
  }

  TechnologySet& set_;
  bool technologiesRead_ = false;
};

namespace TechnologyLoader {

std::unique_ptr<TechnologySet> Parse(const Texts& texts, std::string* error) {
  auto set = std::make_unique<TechnologySet>();
  TechnologyLoaderAccess loader(*set);
  try {
    loader.ReadTechnologies(Doc("technologies.json", texts.technologies));
    loader.ReadUpgradeTables(Doc("upgrades.json", texts.upgrades));
    loader.ReadTrees(Doc("trees.json", texts.trees));
    loader.ReadFactions(Doc("factions.json", texts.factions));
  } catch (const Fault& fault) {
    if (error) *error = fault.message;
    return nullptr;
  }
  return set;
}

std::unique_ptr<TechnologySet> Load(const std::filesystem::path& folder, std::string* error) {
  Texts texts;
  for (auto [file, text] : {std::pair{"technologies.json", &texts.technologies}, std::pair{"upgrades.json", &texts.upgrades},
                            std::pair{"trees.json", &texts.trees}, std::pair{"factions.json", &texts.factions}}) {
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) {
      if (error) *error = (folder / file).string() + ": cannot be read";
      return nullptr;
    }
    std::stringstream content;
    content << in.rdbuf();
    *text = content.str();
  }
  return Parse(texts, error);
}

}  // namespace TechnologyLoader
