/*
 * Plays a rival's turn directly on the campaign's stored records: it claims one free planet, then
 * spends the research budget on technologies. The budget is a total, not an income, so each
 * purchase round first subtracts what the owned technologies cost. Purchases are appended to the
 * corporation's own name list, which the next round reads back.
 */
#include "campaign/DominationRivalController.h"

#include <algorithm>

namespace {
// The technology must not be null; the callers test it first.
bool Owns(const std::vector<std::string>& names, const Technology* t) {
  return std::find(names.begin(), names.end(), t->name) != names.end();
}
}  // namespace

DominationRivalController::DominationRivalController(Corporation& corporation_, const TechnologyTree* tree,
                                                     const TechnologyTree* playerTree)
    : corporation(&corporation_), technologyTree(tree), enemyTechnologyTree(playerTree) {}

DominationRivalController::DominationRivalController(Corporation& corporation_, const TechnologyTree* tree,
                                                     int resources, int research)
    : corporation(&corporation_), technologyTree(tree) {
  corporation->resources = resources;
  corporation->research = research;
  UpdateTechnologies(nullptr);
}

// The new amounts replace the old ones. The player's names are passed on so that buying can
// compare the rival with the player.
void DominationRivalController::MakeTurn(GameResourcesData::DominationGame& game, int resources, int research) {
  if (Planet::Data* planet = FindNextConquerPlanet(game.data)) planet->faction = faction();
  corporation->resources = resources;
  corporation->research = research;
  UpdateTechnologies(&game.player.technologies);
}

void DominationRivalController::UpdateTechnologies(const std::vector<std::string>* enemyTechnologies) {
  if (!technologyTree) return;
  const std::vector<std::string>& owned = corporation->technologies;
  // Main holds at most one platform and one weapon; extra holds the next support and the missing
  // upgrades of nodes passed on the way. Both are filled before anything is bought, so what a
  // purchase opens waits for the next call.
  std::vector<const Technology*> main, extra;
  int spent = 0;
  // Each chain is walked to its first node not yet owned: that node is the next purchase.
  auto walk = [&](const std::vector<TechnologyTree::Node>& chain, bool toMain) {
    for (const TechnologyTree::Node& node : chain) {
      const Technology* t = node.technology;
      if (t && t->points > 0 && !Owns(owned, t)) {
        (toMain ? main : extra).push_back(t);
        return;
      }
      if (t) spent += t->points;
      for (const UpgradeTechnology* sub : node.subtechnologies) {
        if (!sub) continue;
        if (Owns(owned, sub))
          spent += sub->points;
        else
          extra.push_back(sub);
      }
    }
  };
  walk(technologyTree->platforms, true);
  walk(technologyTree->weapons, true);
  walk(technologyTree->supports, false);
  // Cheapest first; at equal cost the platform stays ahead of the weapon.
  std::stable_sort(main.begin(), main.end(), [](const Technology* a, const Technology* b) { return a->points < b->points; });
  std::stable_sort(extra.begin(), extra.end(), [](const Technology* a, const Technology* b) {
    return a->points != b->points ? a->points < b->points : a->index < b->index;
  });

  // With research 100 and 60 spent, 40 is left. Main technologies of 30 and 50 then give one
  // purchase and 10 left over, which goes to extras unless the rival is saving up for the second.
  int budget = corporation->research - spent;
  if (budget <= 0) return;
  for (const Technology* t : main) {
    if (t->points <= budget) {
      corporation->technologies.push_back(t->name);
      budget -= t->points;
      continue;
    }
    // Behind the player at this level: save up for it, buy nothing else.
    if (enemyTechnologies && enemyTechnologyTree && enemyTechnologyTree->CheckTechnologyByLevel(t, *enemyTechnologies))
      return;
    break;
  }
  for (const Technology* t : extra) {
    // The list is sorted by cost, so nothing after this one would fit either.
    if (t->points > budget) return;
    corporation->technologies.push_back(t->name);
    budget -= t->points;
  }
}

Planet::Data* DominationRivalController::FindNextConquerPlanet(std::vector<Planet::Data>& planets) const {
  const int own = faction();
  std::vector<Planet::Data*> candidates;
  for (Planet::Data& p : planets)
    if (p.faction < 0 && CheckConnections(planets, p, own)) candidates.push_back(&p);
  if (candidates.empty()) return nullptr;
  std::vector<engine::Vector3> targets;
  for (const Planet::Data& p : planets)
    if (p.home && p.faction != own) targets.push_back(p.location);
  // The sum must exceed the best so far, starting from 0: sums of 7, 10 and 10 pick the second
  // planet. With no other home on the map the sums stay 0 and the result is null.
  Planet::Data* best = nullptr;
  float bestSum = 0;
  for (Planet::Data* c : candidates) {
    float sum = 0;
    for (const engine::Vector3& t : targets) sum += (c->location - t).magnitude();
    if (sum > bestSum) {
      bestSum = sum;
      best = c;
    }
  }
  return best;
}

bool DominationRivalController::CheckConnections(const std::vector<Planet::Data>& planets, const Planet::Data& planet,
                                                 int faction) {
  for (int id : planet.connections) {
    // Linked ids that match no planet are skipped.
    const Planet::Data* linked = GetPlanet(planets, id);
    if (linked && linked->faction == faction) return true;
  }
  return false;
}

Planet::Data* DominationRivalController::GetPlanet(std::vector<Planet::Data>& planets, int id) {
  for (Planet::Data& p : planets)
    if (p.id == id) return &p;
  return nullptr;
}

const Planet::Data* DominationRivalController::GetPlanet(const std::vector<Planet::Data>& planets, int id) {
  for (const Planet::Data& p : planets)
    if (p.id == id) return &p;
  return nullptr;
}
