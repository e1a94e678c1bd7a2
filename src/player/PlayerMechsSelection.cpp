/*
 * Keeps the list of the player's mechs in step with the faction and holds the selection that
 * orders go to. Init takes the mechs already there and subscribes for later ones, and each listed
 * mech is dropped from both lists when it is destroyed, so no pointer outlives its mech here.
 * Selecting goes through AddMech and RemoveMech, which keep a mech's own select flag equal to its
 * place in the selection. MoveTo spreads several mechs over the slots that FormationSlots lays
 * out.
 */
#include "player/PlayerMechsSelection.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "foundation/Utils.h"

using engine::Vector3;

void PlayerMechsSelection::Init(Faction* faction) {
  faction_ = faction;
  if (!faction) return;
  // Mechs already in the faction are listed without raising onMechsListUpdated; the event goes out
  // for later arrivals.
  faction->onUnitAdded.Add(this, &PlayerMechsSelection::OnUnitAdded);
  for (Unit* unit : faction->units())
    if (auto* mech = dynamic_cast<Mech*>(unit)) Listen(mech);
}

void PlayerMechsSelection::OnUnitAdded(Unit* unit) {
  auto* mech = dynamic_cast<Mech*>(unit);
  if (!mech) return;
  Listen(mech);
  onMechsListUpdated(this);
}

// Does not look for duplicates, so a mech must be passed here once.
void PlayerMechsSelection::Listen(Mech* mech) {
  mech->onDestroyed.Add(this, &PlayerMechsSelection::OnMechDestroyed);
  mechs_.push_back(mech);
}

void PlayerMechsSelection::OnMechDestroyed(Unit* unit) {
  // The cast holds because Listen subscribes mechs and nothing else.
  auto* mech = static_cast<Mech*>(unit);
  // Deselecting comes first, so onSelectionEmpty can be raised while the mech is still in the list
  // of own mechs. onMechsListUpdated follows when it has left both.
  if (IsSelected(mech)) RemoveMech(mech);
  unit->onDestroyed.Remove(this, &PlayerMechsSelection::OnMechDestroyed);
  if (auto it = std::find(mechs_.begin(), mechs_.end(), mech); it != mechs_.end()) mechs_.erase(it);
  onMechsListUpdated(this);
}

Mech* PlayerMechsSelection::GetMech(int index) const {
  return index >= 0 && index < mechsCount() ? mechs_[static_cast<size_t>(index)] : nullptr;
}

bool PlayerMechsSelection::IsSelected(const Mech* mech) const {
  return std::find(selectedMechs_.begin(), selectedMechs_.end(), mech) != selectedMechs_.end();
}

// Does not check for a mech that is already selected: SelectAllUnits tests that itself, and the
// other callers here start from an emptied selection.
void PlayerMechsSelection::AddMech(Mech* mech) {
  mech->SetSelect(true);
  selectedMechs_.push_back(mech);
}

void PlayerMechsSelection::RemoveMech(Mech* mech) {
  auto it = std::find(selectedMechs_.begin(), selectedMechs_.end(), mech);
  if (it == selectedMechs_.end()) return;
  mech->SetSelect(false);
  selectedMechs_.erase(it);
  // Raised after the erase, so a handler sees the selection already empty.
  if (selectedMechs_.empty()) onSelectionEmpty(this);
}

// Goes through RemoveMech to reset each select flag. onSelectionEmpty comes once, with the last
// mech, and not at all if nothing was selected.
void PlayerMechsSelection::Clear() {
  while (!selectedMechs_.empty()) RemoveMech(selectedMechs_.front());
}

void PlayerMechsSelection::SelectMech(Mech* mech) {
  // Replacing a selection therefore raises onSelectionEmpty before onMechSelected. A null mech
  // just clears.
  Clear();
  if (!mech) return;
  AddMech(mech);
  onMechSelected(this, mech);
}

// With a range of 1 and mechs at x 0, 0.8 and 1.6, a list starting with the first gains the second
// and, through it, the third, though that one is 1.6 away from the first.
void PlayerMechsSelection::Grow(std::vector<Mech*>& list) const {
  // The list grows while it is walked: each newcomer links the mechs near it in turn.
  for (size_t k = 0; k < list.size(); ++k) {
    const Vector3 from = list[k]->position();
    for (Mech* other : mechs_)
      if (Utils::IsRangeLow(other->position(), from, selectionRange) &&
          std::find(list.begin(), list.end(), other) == list.end())
        list.push_back(other);
  }
}

void PlayerMechsSelection::SelectMechsGroup(Mech* mech) {
  Clear();
  if (!mech) return;
  std::vector<Mech*> group{mech};
  Grow(group);
  for (Mech* m : group) AddMech(m);
  onGroupSelected(this, selectedMechs_);
}

std::vector<Mech*> PlayerMechsSelection::GetConnectedMechs(Mech* mech) const {
  std::vector<Mech*> list;
  if (!mech) return list;
  list.push_back(mech);
  Grow(list);
  return list;
}

int PlayerMechsSelection::SelectAllUnits() {
  int added = 0;
  for (Mech* mech : mechs_)
    if (!IsSelected(mech)) {
      AddMech(mech);
      ++added;
    }
  return added;
}

void PlayerMechsSelection::Attack(Unit* target) {
  for (Mech* mech : selectedMechs_) mech->Attack(target);
}

int PlayerMechsSelection::GetClosestPoint(Vector3 point, const std::vector<Vector3>& list) {
  int best = -1;
  float bestDistance = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    const float d = Vector3::SqrDistance(list[k], point);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(k);
      bestDistance = d;
    }
  }
  return best;
}

void PlayerMechsSelection::FormationSlots(Vector3 to, Vector3 from, int n, float u, std::vector<Vector3>& out) {
  // The grid grows by turns across (i) and in depth (j) until it has a slot for everyone. Five
  // mechs go 1x1, 2x1, 2x2, 3x2 and get six slots.
  int i = 1, j = 1;
  while (i * j < n) {
    if (i > j) ++j;
    else ++i;
  }
  Vector3 dir = to - from;
  // Height is dropped so that the grid lies level even when the group goes up or down a slope.
  dir.y = 0;
  dir = dir.normalized();
  // A quarter turn to the right of the way the group goes.
  const Vector3 perp{dir.z, 0, -dir.x};
  Vector3 corner = to + dir * (static_cast<float>(j) / 2 * u) + perp * (static_cast<float>(i) / 2 * u);
  if (j % 2 == 0) corner -= dir * (u / 2);
  if (i % 2 == 0) corner -= perp * (u / 2);
  for (int k = 0; k < i; ++k)
    for (int l = 0; l < j; ++l)
      out.push_back(corner - perp * (static_cast<float>(k) * u) - dir * (static_cast<float>(l) * u));
}

void PlayerMechsSelection::MoveTo(Vector3 point) {
  // Slots an earlier move left free must not draw a mech of this one.
  points_.clear();
  if (selectedMechs_.empty()) return;
  if (selectedMechs_.size() == 1) {
    selectedMechs_.front()->MoveTo(point);
    return;
  }
  Vector3 mean = Vector3::zero();
  for (const Mech* mech : selectedMechs_) mean += mech->position();
  mean /= static_cast<float>(selectedMechs_.size());
  FormationSlots(point, mean, static_cast<int>(selectedMechs_.size()), unitOffset, points_);
  for (Mech* mech : selectedMechs_) {
    // Each mech wants the place it would have if the group moved without changing shape: with the
    // mean at x 3, a mech at 5 and the goal at 10, it looks for the slot nearest 12.
    const int slot = GetClosestPoint(point + (mech->position() - mean), points_);
    mech->MoveTo(points_[static_cast<size_t>(slot)]);
    // A taken slot is removed so that no two mechs share it. The grid has at least as many slots
    // as mechs, so the search does not come up empty.
    points_.erase(points_.begin() + slot);
  }
}
