// Whole campaigns played headless on the shipped settings: the test decides
// each battle (two victories in three), researches between battles, and the
// saved record goes through its text between entries, as a restart would.
#include <algorithm>
#include <cstdio>

#include "campaign/domination_fixture.h"

using namespace campaign_test;

namespace {

// Plays twelve campaigns to their end, four factions with three random seeds each, without running
// a battle scene. Each pass of the loop enters the campaign with a new controller, checks the sums
// and budgets that Init left, researches until nothing more is affordable, then starts a battle
// and decides it by calling PlanetCaptured or not. The record is then saved, loaded and put in
// place of the old one, so the next entry sees only what survives the text.
class CampaignPlayed : public DominationFixture {};

/// The cheapest technology the player may research and afford; null when none.
const Technology* Cheapest(DominationResearchController& r) {
  const Technology* best = nullptr;
  // The strict comparison keeps the first of equally cheap technologies. A null result is what
  // ends the research loop in the test.
  for (const Technology* t : r.availableTechnologies())
    if (r.CheckTechnology(t) && (!best || t->points < best->points)) best = t;
  return best;
}

TEST_F(CampaignPlayed, ToTheCongratulationWithinABoundOfBattles) {
  constexpr int MAX_BATTLES = 60;
  const GameResourcesData::Limits limits{4, 3, 3, 3};
  std::vector<int> lengths;
  int allResearched = 0, allBattles = 0, firstPlatformOrWeapon = 0;
  for (int faction = 0; faction < 4; ++faction)
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE("corporation " + std::to_string(faction) + ", seed " + std::to_string(seed));
      engine::Random::InitState(seed);
      record = GameResourcesData{};
      record.tutorialCompleted = true;
      record.selectedFaction = faction;
      for (int f = 0; f < 4; ++f) {
        std::vector<int> others;
        for (int o = 0; o < 4; ++o)
          if (o != f) others.push_back(o);
        record.dominationGames.emplace_back(f, others);
      }
      screens = RecordingScreens{};
      int battles = 0, researched = 0, firstChainHead = -1;
      bool congratulated = false;
      // The bound is inclusive because the end shows only on entry: after battle 60 one more pass
      // can still find the congratulation.
      while (battles <= MAX_BATTLES) {
        // Fetched again on each pass, because the record it points into is replaced at the end of
        // the loop.
        GameResourcesData::DominationGame* g = record.dominationGame();
        ASSERT_NE(g, nullptr);
        std::vector<int> owners;
        // Copied before Init, which plays the rivals' turns on these same records. On the first
        // entry the map is not generated yet, so there is nothing to compare.
        for (const Planet::Data& p : g->data) owners.push_back(p.faction);

        controller = MakeController();
        ASSERT_TRUE(controller->Init(g, nullptr, false));
        EXPECT_EQ(g->turn, 0);
        // The rivals took free planets only.
        for (size_t i = 0; i < owners.size(); ++i)
          if (owners[i] >= 0) {
            EXPECT_EQ(g->data[i].faction, owners[i]) << "planet " << g->data[i].id;
          }
        int research = 0, resources = 0;
        for (const Planet::Data& p : g->data)
          if (p.faction == faction) research += p.research, resources += p.resources;
        EXPECT_EQ(g->player.research, research);
        EXPECT_EQ(g->player.resources, resources);
        DominationResearchController& r = *controller->researchController();
        EXPECT_GE(r.availableResearchPoints(), 0);
        for (const auto& rival : g->enemies)
          EXPECT_LE(Spent(*trees[static_cast<size_t>(rival.faction)], rival.technologies), rival.research);

        // Tested before the selected planet is required below, since a finished campaign has none
        // to select.
        if (screens.congratulations > 0) {
          congratulated = true;
          EXPECT_GE(g->progress(), 1.0f);
          break;
        }
        while (const Technology* t = Cheapest(r)) {
          ASSERT_TRUE(controller->Research(t));
          ++researched;
          // Stores the battles already fought when the first technology that is not an upgrade is
          // bought, so a purchase before the first battle gives 0.
          if (firstChainHead < 0 && t->name != "" && !dynamic_cast<const UpgradeTechnology*>(t)) firstChainHead = battles;
          EXPECT_GE(r.availableResearchPoints(), 0);
        }

        ASSERT_NE(controller->selectedPlanet(), nullptr);
        ASSERT_TRUE(controller->StartBattle());
        EXPECT_EQ(config.player.resources, settings.domination.startResources + g->player.resources);
        EXPECT_FALSE(config.enemies.empty());
        // Counted before the outcome is decided: battles 1 and 2 are won, 3 is lost, 4 and 5 are
        // won.
        ++battles;
        // The player's controller records a victory at the end of the battle.
        if (battles % 3 != 0) g->PlanetCaptured();

        std::string problem;
        auto loaded = GameResourcesData::Load(record.Save(), &problem);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(problem, "");
        // Any correction Repair reports counts as a failure, so a saved record has to load already
        // within the limits.
        for (const std::string& line : loaded->Repair(limits, GameResourcesData{})) ADD_FAILURE() << line;
        record = std::move(*loaded);
      }
      EXPECT_TRUE(congratulated) << "still going after " << battles << " battles";
      EXPECT_GT(researched, 5);
      lengths.push_back(battles);
      allResearched += researched, allBattles += battles, firstPlatformOrWeapon += firstChainHead;
    }
  std::sort(lengths.begin(), lengths.end());
  // With twelve sorted lengths the median printed is element 6, the upper of the two middle ones.
  std::printf("12 campaigns: %d to %d battles (median %d); %.2f technologies researched per battle; the first "
              "platform or weapon after %.1f battles\n",
              lengths.front(), lengths.back(), lengths[lengths.size() / 2],
              static_cast<double>(allResearched) / allBattles, firstPlatformOrWeapon / 12.0);
}

}  // namespace
