/*
 * Draws a campaign map in steps that build on each other: the grid is cut into two-cell zones,
 * each zone becomes a planet, neighbouring zones are linked, and then types, sizes, resources and
 * home planets are filled in. A zone's number is also its planet's id, which is how links are
 * looked up in the grid and in the list. Generate runs the steps once and returns an empty list
 * when the draw is too small or falls apart into groups; GeneratePlayable repeats it. The steps
 * share the settings and the two budgets that Generate stores.
 */
#include "campaign/PlanetsMapGenerator.h"

#include <algorithm>
#include <deque>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

using engine::Vector3;

float CampaignCurve::Evaluate(float t) const {
  if (points.empty()) return 0;
  if (t <= points.front().time) return points.front().value;
  for (size_t i = 1; i < points.size(); ++i) {
    const Point& a = points[i - 1];
    const Point& b = points[i];
    // The first point at or after t closes the segment, so the points have to be in ascending
    // time.
    if (t > b.time) continue;
    if (b.time <= a.time) return b.value;
    // Here a.time < t <= b.time, so the divisor is above 0. Points (0, 0) and (0.5, 1) give 0.5 at
    // t 0.25.
    return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
  }
  return points.back().value;
}

namespace {

// The pointer leads into the vector and holds only while the vector is not resized.
Planet::Data* FindById(std::vector<Planet::Data>& planets, int id) {
  for (Planet::Data& p : planets)
    if (p.id == id) return &p;
  return nullptr;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

std::vector<Planet::Data> PlanetsMapGenerator::Generate(int playerFaction, int resources, int research,
                                                        const std::vector<int>& factions, std::string* fault) {
  // GenerateResources reads the budgets from these fields, so they are set before the steps run.
  maxResearch = research;
  maxResources = resources;
  const auto zones = GenerateZones(width, height);
  std::vector<Planet::Data> planets = GeneratePlanets(width, height, zones);
  // The number of planets is an outcome of the draw: the size step divides by n - 1 and the
  // homes start at playerPlanetIndex, so a short draw cannot go on.
  const size_t needed = static_cast<size_t>(std::max(2, playerPlanetIndex + 1));
  if (planets.size() < needed) {
    if (fault)
      *fault = "the grid gave " + std::to_string(planets.size()) + " planet(s), fewer than the " + std::to_string(needed) +
               " a campaign needs";
    return {};
  }
  GenerateConnections(planets, zones);
  // A planet that no chain of links joins to the player's home could never be taken by anyone.
  if (!AllReachable(planets, static_cast<size_t>(playerPlanetIndex))) {
    if (fault) *fault = "some planets have no chain of links to the player's home";
    return {};
  }
  // The order matters: types look at the links, resources depend on the sizes, and homes skip
  // planets of size 0.
  GenerateTypes(planets);
  GenerateSizes(planets);
  GenerateResources(planets);
  SetHomesPlanets(planets, playerFaction, factions);
  return planets;
}

std::vector<Planet::Data> PlanetsMapGenerator::GeneratePlayable(int playerFaction, int resources, int research,
                                                                const std::vector<int>& factions, int tries,
                                                                std::string* error) {
  std::string fault;
  // Each pass goes on in the random sequence where the last one stopped, so a retry is a different
  // draw. With tries below 1 nothing is drawn and the result is empty.
  for (int attempt = 1; attempt <= tries; ++attempt) {
    std::vector<Planet::Data> planets = Generate(playerFaction, resources, research, factions, &fault);
    if (!planets.empty()) return planets;
    engine::Log::Warning("Planets map, draw " + std::to_string(attempt) + " of " + std::to_string(tries) + ": " + fault +
                         "; drawn again.");
  }
  if (error)
    *error = "no planets map after " + std::to_string(tries) + " draws (the last: " + fault +
             "); the grid, its gaps or maxConnections cannot make a campaign";
  return {};
}

// Walks the grid column by column and pairs a free cell with the next one in y or in x, as a
// random value decides. It looks ahead only, so a cell left as a gap is not picked up later.
std::vector<std::vector<int>> PlanetsMapGenerator::GenerateZones(int w, int h) const {
  std::vector<std::vector<int>> zones(static_cast<size_t>(std::max(w, 0)), std::vector<int>(static_cast<size_t>(std::max(h, 0)), 0));
  int next = 1;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      auto& cell = zones[static_cast<size_t>(x)][static_cast<size_t>(y)];
      // The second half of an earlier pair is skipped before the random value is taken, so it uses
      // up no draw.
      if (cell != 0) continue;
      // One try per cell: a pairing that is not possible leaves a gap for good.
      if (engine::Random::value() > 0.5f) {
        if (y + 1 < h && zones[static_cast<size_t>(x)][static_cast<size_t>(y + 1)] == 0) {
          cell = next;
          // The increment comes after the assignment, so both cells get the same number and the
          // next pair a new one.
          zones[static_cast<size_t>(x)][static_cast<size_t>(y + 1)] = next++;
        }
      } else if (x + 1 < w && zones[static_cast<size_t>(x + 1)][static_cast<size_t>(y)] == 0) {
        cell = next;
        zones[static_cast<size_t>(x + 1)][static_cast<size_t>(y)] = next++;
      }
    }
  return zones;
}

std::vector<Planet::Data> PlanetsMapGenerator::GeneratePlanets(int w, int h,
                                                               const std::vector<std::vector<int>>& zones) const {
  // Shifts the grid by half its extent: width 8 and range 10 give -40, so the columns run from x
  // -40 to 30.
  const Vector3 origin(-static_cast<float>(w) * 0.5f * range, -static_cast<float>(h) * 0.5f * range, 0);
  std::vector<Planet::Data> planets;
  std::vector<bool> made;
  std::vector<std::string> pool;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const int zone = zones[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (zone == 0) continue;
      // Zone numbers index this list directly, so it grows to the number plus one; slot 0 stays
      // unused because gaps are skipped above.
      if (made.size() <= static_cast<size_t>(zone)) made.resize(static_cast<size_t>(zone) + 1, false);
      // A zone covers two cells, and the first one visited already made its planet.
      if (made[static_cast<size_t>(zone)]) continue;
      made[static_cast<size_t>(zone)] = true;
      const Vector3 a(range * static_cast<float>(x), range * static_cast<float>(y), 0);
      // The first cell visited is the lower one of its pair, so the partner lies at x + 1 or else
      // at y + 1.
      const bool across = x + 1 < w && zones[static_cast<size_t>(x + 1)][static_cast<size_t>(y)] == zone;
      const Vector3 b = across ? Vector3(range * static_cast<float>(x + 1), range * static_cast<float>(y), 0)
                               : Vector3(range * static_cast<float>(x), range * static_cast<float>(y + 1), 0);
      const float t = engine::Random::value();
      // With range 10 and a pair along x from cell 0, t 0.3 puts the planet at x 3 before the
      // shift.
      Planet::Data planet(zone, a + (b - a) * t + origin);
      // Names repeat only after all of them have been used.
      if (pool.empty()) pool = names;
      if (!pool.empty()) {
        // The name is copied because the erase below removes the entry it came from.
        const std::string name = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        pool.erase(std::find(pool.begin(), pool.end(), name));
        planet.name = name;
      }
      planets.push_back(std::move(planet));
    }
  return planets;
}

std::vector<int> PlanetsMapGenerator::FindAvailableConnections(const Planet::Data& planet,
                                                               const std::vector<std::vector<int>>& zones) const {
  std::vector<int> candidates;
  const int w = static_cast<int>(zones.size());
  for (int x = 0; x < w; ++x) {
    const int h = static_cast<int>(zones[static_cast<size_t>(x)].size());
    for (int y = 0; y < h; ++y) {
      if (zones[static_cast<size_t>(x)][static_cast<size_t>(y)] != planet.id) continue;
      for (const auto& o : OFFSETS) {
        const int nx = x + o[0], ny = y + o[1];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int zone = zones[static_cast<size_t>(nx)][static_cast<size_t>(ny)];
        // Drops gaps, the planet's own other cell, zones already listed and zones already linked.
        // A pair of cells touches six others, so there are at most six candidates.
        if (zone == 0 || zone == planet.id || Contains(candidates, zone) || Contains(planet.connections, zone)) continue;
        candidates.push_back(zone);
      }
    }
  }
  return candidates;
}

void PlanetsMapGenerator::GenerateConnections(std::vector<Planet::Data>& planets,
                                              const std::vector<std::vector<int>>& zones) const {
  for (size_t i = 0; i < planets.size(); ++i) {
    // Links opened by earlier planets count too, so a planet may be full before its own turn.
    if (static_cast<int>(planets[i].connections.size()) >= maxConnections) continue;
    std::vector<int> candidates = FindAvailableConnections(planets[i], zones);
    // Largest id, smallest, largest...: only this planet is held to maxConnections.
    for (int n = 0; !candidates.empty() && static_cast<int>(planets[i].connections.size()) < maxConnections; ++n) {
      // Candidates 2, 5, 8 and 9 with room for three links are taken as 9, 2, 8.
      auto it = n % 2 == 0 ? std::max_element(candidates.begin(), candidates.end())
                           : std::min_element(candidates.begin(), candidates.end());
      const int id = *it;
      candidates.erase(it);
      Planet::Data* other = FindById(planets, id);
      if (!other) continue;
      planets[i].connections.push_back(id);
      // The link is written on both sides. AllReachable follows links one way and relies on this,
      // and FindAvailableConnections uses it to keep the other planet from opening the same link
      // again.
      other->connections.push_back(planets[i].id);
    }
  }
}

void PlanetsMapGenerator::GenerateTypes(std::vector<Planet::Data>& planets) const {
  if (types.empty()) return;
  for (Planet::Data& planet : planets) {
    std::vector<int> candidates = types;
    for (int id : planet.connections) {
      const Planet::Data* linked = FindById(planets, id);
      if (!linked) continue;
      auto it = std::find(candidates.begin(), candidates.end(), linked->type);
      // One entry is struck per linked planet, so a type listed twice keeps a chance: {1, 1, 2}
      // beside a planet of type 1 leaves {1, 2}.
      if (it != candidates.end()) candidates.erase(it);
      // Refilling keeps the draw below from an empty list. Types {1, 2} with linked types 1, 2, 1
      // run out after the second, refill, and end as {2}.
      if (candidates.empty()) candidates = types;
    }
    planet.type = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  }
}

void PlanetsMapGenerator::GenerateSizes(std::vector<Planet::Data>& planets) const {
  const size_t n = planets.size();
  // Fewer than two planets would make the rank divide by 0 below.
  if (n < 2 || sizes.empty() || playerPlanetIndex < 0 || static_cast<size_t>(playerPlanetIndex) >= n) return;
  const Vector3 start = planets[static_cast<size_t>(playerPlanetIndex)].location;
  std::vector<Planet::Data*> sorted;
  for (Planet::Data& p : planets) sorted.push_back(&p);
  // Squared distances sort the same as distances. The stable sort keeps list order between equals,
  // so a seed still gives one map.
  std::stable_sort(sorted.begin(), sorted.end(), [start](const Planet::Data* a, const Planet::Data* b) {
    return (a->location - start).sqrMagnitude() < (b->location - start).sqrMagnitude();
  });
  const int classes = static_cast<int>(sizes.size());
  std::vector<int> quota;
  // With rate 0.25 and 20 planets a class gets 5 + 1 places. The extra one covers rounding, so
  // rates that add up to 1 always leave room for all planets.
  for (const Size& s : sizes) quota.push_back(engine::Mathf::RoundToInt(s.rate * static_cast<float>(n)) + 1);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // The curve bounds the draw by distance rank: where it reads 0.5, r stays within the lower
    // half of the classes' range.
    const float r = engine::Random::Range(0.0f, sizesCurve.Evaluate(t));
    // The curve is held to [0, 1] when read; the modulo keeps a stray value in range all the same.
    const int k = engine::Mathf::RoundToInt(r * static_cast<float>(classes - 1)) % classes;
    int chosen = k;
    // Moves on from a used-up class and wraps round: with three classes, k 2 tries 2, 0, 1. If all
    // are used up, k stands and its quota goes below 0.
    for (int step = 0; step < classes; ++step) {
      const int c = (k + step) % classes;
      if (quota[static_cast<size_t>(c)] > 0) {
        chosen = c;
        break;
      }
    }
    --quota[static_cast<size_t>(chosen)];
    sorted[i]->size = sizes[static_cast<size_t>(chosen)].size;
  }
}

void PlanetsMapGenerator::GenerateResources(std::vector<Planet::Data>& planets) const {
  const int n = static_cast<int>(planets.size());
  if (n == 0 || resourcesRatio <= 0) return;
  const int R = maxResearch / n;
  // S counts units of resourcesRatio, turned back into resources by Settle. A budget of 1000 with
  // ratio 10 and 8 planets gives 100 / 8 = 12 units each.
  const int S = (maxResources / resourcesRatio) / n;
  const int halfR = R / 2, halfS = S / 2;
  int totalResearch = 0, totalResources = 0;
  for (Planet::Data& p : planets) {
    if (p.size == 0) {
      p.research = halfR;
      p.resources = halfS;
    } else if (p.size == 2) {
      p.research = R + halfR;
      p.resources = S + halfS;
    } else {
      p.research = R;
      p.resources = S;
    }
    // Totals are taken before trading; a trade moves equal amounts between two planets, so they
    // still hold afterwards.
    totalResearch += p.research;
    totalResources += p.resources;
  }

  // Trading: a planet gives resources for research to a neighbour. The first planet never trades.
  const int first = planets.front().id;
  std::vector<Planet::Data*> pool;
  for (Planet::Data& p : planets) pool.push_back(&p);
  Planet::Data* current = pool.front();
  for (;;) {
    // Each pass removes the current planet, so the loop ends. The first planet is removed on the
    // first pass, before any trade.
    pool.erase(std::find(pool.begin(), pool.end(), current));
    if (pool.empty()) break;
    current = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
    if (engine::Random::value() <= mixRatioRate) continue;
    // A planet without links has nobody to trade with.
    if (current->connections.empty()) continue;
    const int id = current->connections[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(current->connections.size())))];
    // The first planet is not a partner either, so its shares stay as its size set them.
    if (id == first) continue;
    Planet::Data* linked = FindById(planets, id);
    if (!linked) continue;
    current->research += halfR;
    current->resources -= halfS;
    // A partner can be picked again by another planet. One of size 0 starts with halfR, so a
    // second trade leaves it at -halfR for Settle to mend.
    linked->research -= halfR;
    linked->resources += halfS;
    // A partner no longer starts a trade of its own.
    auto it = std::find(pool.begin(), pool.end(), linked);
    if (it != pool.end()) pool.erase(it);
  }

  // What the whole-number shares left over: a research budget of 100 over 8 planets of full share
  // 12 leaves 4.
  Settle(planets, halfR, halfS, maxResearch - totalResearch, maxResources / resourcesRatio - totalResources,
         resourcesRatio);
}

void PlanetsMapGenerator::Settle(std::vector<Planet::Data>& planets, int halfR, int halfS, int RR, int RS, int ratio) {
  // What trading left negative is given half a share while the budget has some left, else nothing.
  for (Planet::Data& p : planets) {
    if (p.research < 0) {
      // Earlier planets in the list are served first. With halfR 6 and RR 10, the first negative
      // one gets 6 and the next gets 0, as only 4 remain.
      if (RR >= halfR) {
        p.research = halfR;
        RR -= halfR;
      } else {
        p.research = 0;
      }
    }
    if (p.resources < 0) {
      if (RS >= halfS) {
        // Multiplied here because the else branch, which converts the other planets, is not
        // reached.
        p.resources = halfS * ratio;
        RS -= halfS;
      } else {
        p.resources = 0;
      }
    } else {
      p.resources *= ratio;
    }
  }
}

void PlanetsMapGenerator::SetHomesPlanets(std::vector<Planet::Data>& planets, int playerFaction,
                                          const std::vector<int>& factions) const {
  if (playerPlanetIndex < 0 || static_cast<size_t>(playerPlanetIndex) >= planets.size()) return;
  Planet::Data& home = planets[static_cast<size_t>(playerPlanetIndex)];
  home.faction = playerFaction;
  home.home = true;
  std::deque<int> queue;
  // Homes are handed out in this order, so earlier factions get the farther planets.
  for (int f : factions)
    if (f != playerFaction) queue.push_back(f);
  std::vector<Vector3> chosen{home.location};
  while (!queue.empty()) {
    // FindFurtherPlanet: the largest product of distances; a chosen planet's product is 0.
    Planet::Data* best = nullptr;
    float bestProduct = 0;
    for (Planet::Data& p : planets) {
      if (p.size <= 0) continue;
      float product = 1;
      // A product favours planets far from all homes at once: distances 10 and 10 give 100 and
      // beat 2 and 30, which give 60.
      for (const Vector3& c : chosen) product *= (p.location - c).magnitude();
      if (product > bestProduct) {
        bestProduct = product;
        best = &p;
      }
    }
    // No planet is left with a size above 0 and away from the chosen homes, so the remaining
    // factions go without one.
    if (!best) break;
    best->faction = queue.front();
    queue.pop_front();
    best->home = true;
    chosen.push_back(best->location);
  }
}

// Spreads out from one planet, with reached serving as both result and work queue. Links 1-2 and
// 3-4 from planet 1 reach {1, 2}, so 3 is missing and the answer is false.
bool PlanetsMapGenerator::AllReachable(const std::vector<Planet::Data>& planets, size_t from) {
  if (from >= planets.size()) return false;
  std::vector<int> reached{planets[from].id};
  // Goes by index because the list grows inside the loop, which could invalidate iterators.
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const Planet::Data& p : planets) {
      if (p.id != reached[i]) continue;
      for (int id : p.connections)
        if (!Contains(reached, id)) reached.push_back(id);
    }
  }
  for (const Planet::Data& p : planets)
    if (!Contains(reached, p.id)) return false;
  return true;
}
