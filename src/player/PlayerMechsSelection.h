// The player's living mechs and the current selection: one mech, the chain of
// mechs standing close to one another around a tapped one, or all of them;
// the selection attacks together and moves in a grid formation.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "foundation/AObject.h"

class Faction;
class Mech;
class Unit;

class PlayerMechsSelection : public AObject {
 public:
  /// The last selected mech left the selection.
  engine::Event<PlayerMechsSelection*> onSelectionEmpty;
  engine::Event<PlayerMechsSelection*, Mech*> onMechSelected;
  engine::Event<PlayerMechsSelection*, const std::vector<Mech*>&> onGroupSelected;
  /// A mech joined or left the list of own mechs.
  engine::Event<PlayerMechsSelection*> onMechsListUpdated;

  /// Ground-plane distance below which two mechs are linked in a group.
  float selectionRange = 1;
  /// Spacing of the formation's slots.
  float unitOffset = 1;

  void Init(Faction* faction);

  void SelectMech(Mech* mech);
  /// The chain-connected cluster of own mechs around the mech.
  void SelectMechsGroup(Mech* mech);
  /// Adds every own mech not yet selected; returns how many were added. Raises nothing.
  int SelectAllUnits();
  /// The cluster SelectMechsGroup would select, starting with the mech; the selection is untouched.
  std::vector<Mech*> GetConnectedMechs(Mech* mech) const;
  void AddMech(Mech* mech);
  void RemoveMech(Mech* mech);
  void Clear();

  void Attack(Unit* target);
  /// The selection moves to the point: one mech straight there, more in a grid around it.
  void MoveTo(engine::Vector3 point);
  /// The index of the list's point nearest the point (squared distance, the first on ties); -1 when empty.
  static int GetClosestPoint(engine::Vector3 point, const std::vector<engine::Vector3>& list);
  /// The slots of a grid formation of n mechs whose centre is at `from` sent to `to`, in order.
  static void FormationSlots(engine::Vector3 to, engine::Vector3 from, int n, float offset,
                             std::vector<engine::Vector3>& out);

  int mechsCount() const { return static_cast<int>(mechs_.size()); }
  int selectedMechsCount() const { return static_cast<int>(selectedMechs_.size()); }
  /// mechs[index], or null when the index is out of the list.
  Mech* GetMech(int index) const;
  const std::vector<Mech*>& mechs() const { return mechs_; }
  const std::vector<Mech*>& selectedMechs() const { return selectedMechs_; }
  bool IsSelected(const Mech* mech) const;
  /// The free slots left by the last move.
  const std::vector<engine::Vector3>& points() const { return points_; }

 private:
  void OnUnitAdded(Unit* unit);
  void Listen(Mech* mech);
  void OnMechDestroyed(Unit* unit);
  /// Grows the list from its first mech by chain links among own mechs.
  void Grow(std::vector<Mech*>& list) const;

  Faction* faction_ = nullptr;
  std::vector<Mech*> selectedMechs_;
  std::vector<Mech*> mechs_;
  std::vector<engine::Vector3> points_;
};
