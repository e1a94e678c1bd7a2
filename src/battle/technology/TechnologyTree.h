// A faction's technology tree (data asset): what the faction always has, and the
// chains of platforms, weapons and support technologies in research order, each
// node with the upgrades researched under it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/technology/Technology.h"
#include "battle/technology/UpgradeTechnology.h"

class TechnologyTree {
 public:
  struct Node {
    const Technology* technology = nullptr;
    /// The upgrades researched under this node.
    std::vector<const UpgradeTechnology*> subtechnologies;
    /// The asset name of the node's technology; empty for a node without one.
    std::string name() const { return technology ? technology->name : std::string(); }
  };

  /// The asset name of the tree (one per faction template).
  std::string name;
  /// What the faction always has.
  std::vector<const Technology*> defaultTechnologies;
  std::vector<Node> supports;
  /// Position = weapon index.
  std::vector<Node> weapons;
  /// Position = platform index.
  std::vector<Node> platforms;

  /// Names of every node of platforms, weapons and supports in order, each followed
  /// by its sub-technologies' names; the defaults are not included.
  std::vector<std::string> GetTechnologies() const;
  /// The tops of the chains: the last platform's technology, then the last weapon's
  /// (null for an empty chain).
  std::vector<const Technology*> GetUniqueTechnologies() const;
  /// The technology of that asset name among the defaults, then the platforms,
  /// weapons and supports (each node before its sub-technologies); null when none.
  const Technology* FindTechnology(std::string_view name) const;
  /// For a weapon or platform, whether names holds the name of the node at the
  /// technology's index in its chain; false for anything else or an index off the chain.
  bool CheckTechnologyByLevel(const Technology* technology, const std::vector<std::string>& names) const;

  /// What a participant who researched names may use in battle, in the order the
  /// faction's list receives it: the defaults as they are; then the nodes of weapons,
  /// platforms and supports that are free or named, each followed by its named
  /// sub-technologies; every platform or weapon brings the buildings it requires
  /// (a weapon's ground and air requirements included), each technology listed once.
  std::vector<const Technology*> GetAvailableTechnologies(const std::vector<std::string>& names) const;
};
