// A campaign controller in a world of its own, with screens, a space view and
// a menu flow that only record what they are asked, and the shipped settings
// and technology trees.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationController.h"
#include "campaign/PlanetView.h"
#include "content/campaign/CampaignContent.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace campaign_test {

// Builds one campaign controller in a world of its own and records what it asks of its screens and
// scene flow. Calls from the controller end up as counters, last-seen values and kept callbacks,
// which a test reads or runs itself. SetUp loads the shipped settings and trees first, because
// MakeController hands them on to the component. The controller is given pointers to the fixture's
// record, config, screens and flow, so a test can change or inspect those members directly.
struct RecordingScreens : DominationScreens {
  int dominationShown = 0, dominationHidden = 0, researchShown = 0, researchUpdated = 0, congratulations = 0;
  const Planet::Data* planet = nullptr;
  // Starts at -5 so that a test can tell an untouched field from a difficulty of 0 that was passed
  // in.
  int difficulty = -5;
  bool available = false;
  int resources = -1, research = -1;
  // Kept but not run: the controller's follow-up happens only when the test calls this. A later
  // congratulation replaces the earlier callback.
  std::function<void()> congratulationDone;
  std::function<void(bool)> answer;
  void ShowDomination() override { ++dominationShown; }
  void HideDomination() override { ++dominationHidden; }
  void SetPlanet(const Planet::Data* p, int d, bool a) override { planet = p, difficulty = d, available = a; }
  void SetResources(int value) override { resources = value; }
  void SetResearch(int value) override { research = value; }
  void ShowResearch() override { ++researchShown; }
  void UpdateResearch() override { ++researchUpdated; }
  void ShowCongratulation(int, const std::string&, std::function<void()> done) override {
    ++congratulations;
    congratulationDone = std::move(done);
  }
  void Confirm(const std::string&, const std::string&, std::function<void(bool)> a) override { answer = std::move(a); }
};

struct RecordingFlow : DominationFlow {
  std::vector<std::string> loads;
  int restarts = 0, tutorials = 0;
  // Only the name is noted, in call order; the world and its controller stay as they are.
  void LoadScene(const std::string& name) override { loads.push_back(name); }
  void RestartScene() override { ++restarts; }
  void StartTutorial(int, Scenario::Mode) override { ++tutorials; }
};

class DominationFixture : public ::testing::Test {
 protected:
  engine::World world;
  CampaignSettings settings;
  GameResourcesData record;
  Scenario::Config config;
  RecordingScreens screens;
  RecordingFlow flow;
  DominationController* controller = nullptr;
  std::vector<const TechnologyTree*> trees;

  void SetUp() override {
    std::string error;
    // A fatal failure here leaves SetUp with controller still null, and the test body is then not
    // run.
    ASSERT_TRUE(content::LoadCampaignSettings(settings, &error)) << error;
    trees = content::CorporationTrees();
    ASSERT_EQ(trees.size(), 4u);
    record.tutorialCompleted = true;
    controller = MakeController();
  }

  // Each call adds a new controller and a new map to the same world, while record, config, screens
  // and flow stay shared. The result is only returned: P() goes on looking at the map of the
  // controller member until a test assigns the new one.
  DominationController* MakeController() {
    // No frame runs between adding the component and the end of this function, so every field is
    // filled before the world's next frame.
    auto* c = world.CreateObject("Domination")->AddComponent<DominationController>();
    c->settings = settings.domination;
    c->factions = trees;
    c->record = &record;
    c->gameConfig = &config;
    c->screens = &screens;
    c->flow = &flow;
    // The generator's settings live on the planets map.
    auto* mapObject = world.CreateObject("PlanetsMap");
    c->planetsMap = mapObject->AddComponent<PlanetsMap>();
    c->planetsMap->generator = settings.generator;
    return c;
  }

  /// The planet object with that id.
  Planet* P(int id) const { return controller->planetsMap->GetPlanet(id); }
};

/// Points a corporation has spent on a tree: every owned technology's points.
inline int Spent(const TechnologyTree& tree, const std::vector<std::string>& names) {
  // A name the tree does not find adds nothing, and a name listed twice counts twice.
  int spent = 0;
  for (const std::string& n : names)
    if (const Technology* t = tree.FindTechnology(n)) spent += t->points;
  return spent;
}

}  // namespace campaign_test
