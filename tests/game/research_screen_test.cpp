// The campaign's research screen, built as the menu builds it, driven with
// injected mouse input: which panels and tabs a category shows, the colours
// and faces of what may, may not or need not be researched, the looks'
// visibility rule, every corporation's whole tree researched through it, and
// one research reaching the campaign once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/technology/TechnologySet.h"
#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationResearchController.h"
#include "campaign/domination_fixture.h"
#include "content/battle/FactionTemplates.h"
#include "content/campaign/CampaignContent.h"
#include "content/models/icon_stages.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/ScreenBuilder.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/CampaignScreens.h"
#include "game/GameController.h"
#include "game/MenuResearch.h"
#include "game/services/Localizator.h"
#include "game/ResearchLayout.h"
#include "game/ResearchScreen.h"
#include "presentation/ModelIcons.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/menu_scene.h"
#include "ui/UIManager.h"

namespace {

using Panel = ResearchScreen::TechnologyPanel;

// The research screen is tested at three depths: alone with a hand-made research controller,
// behind a campaign controller through MenuResearch, and in the loaded menu scene. Mouse taps go
// in through the gesture driver, and the results are read from the tabs, labels and faces. A
// controller works on a list of researched names owned by the test or the campaign; after that
// list changes, UpdateTechnologies and then UpdateContent bring points and screen up to date.
// MainLook gives the look of a panel's main tab.
UIResearchTabView* MainLook(const Panel& panel) {
  return dynamic_cast<UIResearchTabView*>(panel.tabButton->view.get());
}
// The index counts upgrades from 0, so upgrade k sits at k + 1 in the panel's tabButtons, where
// the main tab comes first. Asking for an upgrade beyond the list is out of range.
UIResearchIconTabView* SubLook(const Panel& panel, size_t k) {
  return dynamic_cast<UIResearchIconTabView*>(panel.subTabButtons[k]->view.get());
}

/// The menu's interface root with the research screen and the two states around it.
struct ResearchUi {
  UIManager* manager = nullptr;
  UIStatesController* states = nullptr;
  ResearchScreen* screen = nullptr;

  // Builds the interface root, a states controller and the screen, in that order, because each
  // needs the one before it. The members are filled inside the callback and are usable once Build
  // returns. The tests here pass no renderer.
  void Build(engine::World& world, const std::vector<const TechnologyTree*>& trees, TechnologyRenderer* renderer) {
    // The size is set first, so the interface is built for a known window and the taps land where
    // the tabs are.
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    world.Build([&] {
      manager = content::ui::BuildInterfaceRoot(world);
      states = content::ui::MakeStatesController(&manager->transform(), "MenuStates");
      // The campaign shows its screens itself.
      states->showAtStart = false;
      screen = BuildResearchScreen(&manager->transform(), states, trees, renderer);
      // The empty state stands for no screen shown; the second one holds the research screen.
      content::ui::AddState(*states, "None", {});
      content::ui::AddState(*states, "ResearchScreen", {screen});
    });
  }
  Panel& panel(size_t i) const { return *screen->technologyPanels[i].get(); }
};

// Gives each test a fresh world with the screen built for the trees of the four corporations. No
// research controller is attached yet, so a test calls Init on the screen before it reads any
// technology.
class ResearchScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is shared by the whole process, so keys or buttons left over from an earlier test must
    // not reach this one.
    engine::Input::Reset();
    trees = content::CorporationTrees();
    // A fatal failure here keeps the test body from running, so the tests can index the trees and
    // use the screen without checking them again.
    ASSERT_EQ(trees.size(), 4u);
    ui.Build(world, trees, nullptr);
    ASSERT_NE(ui.screen, nullptr);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Application::SetPlatform({});
  }
  /// Shows the screen and lets its appear animation play out.
  void Open(gestures::Driver& driver) {
    ui.screen->Show();
    // Half a second passes before the first tap, as a tab still moving in its animation might not
    // be where the tap goes.
    driver.Wait(0.5f);
  }

  engine::World world;
  std::vector<const TechnologyTree*> trees;
  ResearchUi ui;
};

TEST_F(ResearchScreenTest, PanelsAndSubTabsCoverTheLongestChainAndTheMostUpgrades) {
  // The size is worked out over all the trees together, because one set of panels serves every
  // corporation: the longest chain sets the number of panels, the node with the most upgrades the
  // number of small tabs.
  const ResearchScreenSize need = ResearchScreenSizeFor(trees);
  EXPECT_GE(need.tiers, 4);
  EXPECT_GE(need.subTabs, 1);
  ASSERT_EQ(ui.screen->technologyPanels.size(), static_cast<size_t>(need.tiers));
  for (size_t i = 0; i < ui.screen->technologyPanels.size(); ++i) {
    const Panel& p = ui.panel(i);
    EXPECT_EQ(p.subTabButtons.size(), static_cast<size_t>(need.subTabs));
    // The list of tabs is the main tab followed by the upgrades, and the loops in the later tests
    // rely on that order.
    ASSERT_EQ(p.tabButtons.size(), p.subTabButtons.size() + 1);
    EXPECT_EQ(p.tabButtons[0], p.tabButton);
    // One line up to the row above, one to each upgrade.
    ASSERT_NE(p.connector.get(), nullptr);
    EXPECT_EQ(p.connector->connects.size(), p.subTabButtons.size() + 1);
  }
  for (const TechnologyTree* tree : trees) {
    std::string why;
    // When a tree does not fit, the reason written to the string becomes the failure message.
    EXPECT_TRUE(ui.screen->Fits(*tree, &why)) << why;
  }
  ASSERT_EQ(ui.screen->tabsButtons.size(), 3u);
}

TEST_F(ResearchScreenTest, ACategoryShowsAPanelPerNodeAndDisablesTheRest) {
  // A tree whose chains hold four, two and one nodes.
  TechnologyTree tree = *trees[0];
  // The tree is a copy, so the new name and the shortened chain leave the shared content tree as
  // it is for other tests.
  tree.name = "ShortTree";
  ASSERT_GE(tree.weapons.size(), 3u);
  tree.weapons.resize(2);
  std::vector<std::string> names;
  // With no points to spend the panels must still appear: whether a panel shows depends on there
  // being a node, not on its price.
  DominationResearchController research(&tree, &names, 0);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  ui.screen->Init(&research);
  Open(driver);

  for (int category : {ResearchScreen::PLATFORMS, ResearchScreen::WEAPONS, ResearchScreen::SUPPORTS}) {
    SCOPED_TRACE("category " + std::to_string(category));
    // The category is changed by a tap, as a player does it, and the check that follows stops the
    // test if the tap missed.
    driver.Tap(*ui.screen->tabsButtons[static_cast<size_t>(category)]);
    ASSERT_EQ(ui.screen->selectedTab(), category);
    // One comparison per tab covers both sides: the tapped tab is selected and the others are not.
    for (size_t t = 0; t < ui.screen->tabsButtons.size(); ++t)
      EXPECT_EQ(ui.screen->tabsButtons[t]->selected(), static_cast<int>(t) == category);
    const auto& nodes = research.GetNodes(category);
    for (size_t i = 0; i < ui.screen->technologyPanels.size(); ++i) {
      SCOPED_TRACE("tier " + std::to_string(i));
      const Panel& p = ui.panel(i);
      const bool used = i < nodes.size();
      EXPECT_EQ(p.tabButton->activeSelf(), used);
      EXPECT_EQ(p.connector->activeSelf(), used);
      // An unused panel counts as having no upgrades, so all its small tabs must be off. A node
      // with one upgrade shows small tab 0 and the connector's pieces 0 and 1.
      const size_t upgrades = used ? nodes[i].subtechnologies.size() : 0;
      for (size_t k = 0; k < p.subTabButtons.size(); ++k) EXPECT_EQ(p.subTabButtons[k]->activeSelf(), k < upgrades);
      if (!used) continue;
      EXPECT_EQ(MainLook(p)->titleLabel->text(), nodes[i].technology->name);
      // The line from above, and one per upgrade.
      for (size_t c = 0; c < p.connector->connects.size(); ++c)
        EXPECT_EQ(p.connector->connects[c].element->show(), c < upgrades + 1) << "piece " << c;
    }
  }
  EXPECT_EQ(ui.screen->selectedTechnology(), nullptr);
}

TEST_F(ResearchScreenTest, ATooDearTechnologyIsSelectableButNotResearchable) {
  const TechnologyTree& tree = *trees[0];
  // Enough for the first platform's upgrade, not for the second platform.
  const Technology* wheels = tree.platforms[0].technology;
  const Technology* plating = tree.platforms[0].subtechnologies[0];
  const Technology* tracks = tree.platforms[1].technology;
  const Technology* third = tree.platforms[2].technology;
  // The test depends on these prices: a free first platform and an upgrade cheaper than the second
  // platform. If the content changes, it stops here instead of failing later with a misleading
  // message.
  ASSERT_EQ(wheels->points, 0);
  ASSERT_LT(plating->points, tracks->points);
  std::vector<std::string> names;
  // The points equal the price of the upgrade exactly, which also tests the boundary: a price
  // equal to what is left can still be paid.
  DominationResearchController research(&tree, &names, plating->points);
  gestures::Driver driver(world, gestures::Mode::Mouse);
  ui.screen->Init(&research);
  Open(driver);
  int requests = 0;
  // The handler only counts requests. The screen asks for research but does not carry it out, so
  // the upgrade stays unresearched until its name is added by hand further down.
  ui.screen->onReseachClicked.Add([&](ResearchScreen*, const Technology*) { ++requests; });

  const Panel& first = ui.panel(0);
  const Panel& second = ui.panel(1);
  const Panel& locked = ui.panel(2);
  // A free technology is researched: its tab is disabled with the researched face and no points.
  EXPECT_TRUE(first.tabButton->disable());
  EXPECT_EQ(MainLook(first)->disabledView->state, UIResearchFaces::RESEARCHED);
  EXPECT_TRUE(MainLook(first)->disabledView->show());
  EXPECT_FALSE(MainLook(first)->countLabel->show());
  // The affordable upgrade in the default colour, the dear platform in the unavailable one.
  EXPECT_FALSE(first.subTabButtons[0]->disable());
  // Colour tells what can be paid and the disabled state what can be reached: the dear platform
  // keeps an enabled tab, so its details can be read.
  EXPECT_EQ(SubLook(first, 0)->countLabel->color(), ui.screen->defaultColor);
  EXPECT_EQ(SubLook(first, 0)->countLabel->text(), std::to_string(plating->points));
  EXPECT_FALSE(second.tabButton->disable());
  EXPECT_EQ(MainLook(second)->countLabel->color(), ui.screen->unavailableColor);
  EXPECT_EQ(MainLook(second)->countLabel->text(), std::to_string(tracks->points));
  EXPECT_TRUE(MainLook(second)->countLabel->show());
  // What follows an unresearched node is locked.
  EXPECT_TRUE(locked.tabButton->disable());
  EXPECT_EQ(MainLook(locked)->disabledView->state, UIResearchFaces::LOCKED);
  EXPECT_EQ(MainLook(locked)->titleLabel->text(), third->name);
  // Nothing selected yet: no details, no research.
  EXPECT_EQ(ui.screen->infoPanel.view->state, ResearchScreen::InfoPanel::NONE);
  EXPECT_TRUE(ui.screen->researchButton->disable());

  driver.Tap(*second.tabButton);
  EXPECT_EQ(ui.screen->selectedTechnology(), tracks);
  EXPECT_TRUE(second.tabButton->selected());
  EXPECT_EQ(ui.screen->infoPanel.view->state, ResearchScreen::InfoPanel::DETAILS);
  EXPECT_EQ(ui.screen->infoPanel.titleLabel->text(), tracks->name);
  EXPECT_EQ(ui.screen->infoPanel.descriptionLabel->text(), tracks->description());
  EXPECT_TRUE(ui.screen->researchButton->disable());
  // The tap goes to the disabled button on purpose; the request count must stay at zero.
  driver.Tap(*ui.screen->researchButton);
  EXPECT_EQ(requests, 0);

  // Another tab in another panel: the first selection goes, research is offered.
  driver.Tap(*first.subTabButtons[0]);
  EXPECT_EQ(ui.screen->selectedTechnology(), plating);
  EXPECT_FALSE(second.tabButton->selected());
  EXPECT_TRUE(first.subTabButtons[0]->selected());
  EXPECT_FALSE(ui.screen->researchButton->disable());
  driver.Tap(*ui.screen->researchButton);
  EXPECT_EQ(requests, 1);

  // Researched at exactly the points there were: whatever costs points is now too dear, in every category.
  names.push_back(plating->name);
  // The controller works on the list of names it was given, so it has to be told that the list
  // grew. The price then comes off the points and leaves none.
  research.UpdateTechnologies();
  ASSERT_EQ(research.availableResearchPoints(), 0);
  // Counts the tabs that get past the filter below, since a loop that skipped them all would pass
  // without testing anything.
  int offered = 0;
  for (int category : {ResearchScreen::PLATFORMS, ResearchScreen::WEAPONS, ResearchScreen::SUPPORTS}) {
    ui.screen->SelectTab(category);
    for (const auto& panel : ui.screen->technologyPanels)
      for (size_t k = 0; k < panel->tabButtons.size(); ++k) {
        UITabButton& tab = *panel->tabButtons[k];
        // Inactive tabs have no node behind them, and disabled ones are locked or already
        // researched, so what remains could be researched if there were points.
        if (!tab.activeSelf() || tab.disable()) continue;
        // The common base of both looks gives access to the label and title without asking whether
        // this is a main tab or an upgrade.
        auto* look = dynamic_cast<UIResearchLook*>(tab.view.get());
        EXPECT_EQ(look->countLabel->color(), ui.screen->unavailableColor) << look->titleLabel->text();
        ++offered;
        driver.Tap(tab);
        EXPECT_TRUE(ui.screen->researchButton->disable()) << look->titleLabel->text();
      }
  }
  EXPECT_GE(offered, 3);  // the next platform, the next weapon and the turret at least
  // Going back to the platforms shows the upgrade with its researched face, although the other
  // categories have used the same panels since.
  ui.screen->SelectTab(ResearchScreen::PLATFORMS);
  EXPECT_TRUE(first.subTabButtons[0]->disable());
  EXPECT_EQ(SubLook(first, 0)->disabledView->state, UIResearchFaces::RESEARCHED);

  // A category change clears the selection.
  driver.Tap(*ui.screen->tabsButtons[ResearchScreen::WEAPONS]);
  EXPECT_EQ(ui.screen->selectedTechnology(), nullptr);
  EXPECT_EQ(ui.screen->infoPanel.view->state, ResearchScreen::InfoPanel::NONE);
  EXPECT_TRUE(ui.screen->researchButton->disable());
}

TEST_F(ResearchScreenTest, BothLooksFollowOneVisibilityRule) {
  // The first three flags are the input, the other five what must be visible. A hidden look shows
  // nothing at all; in a visible one, disabled wins over selected, and the count disappears while
  // title and icon stay.
  struct Case {
    bool visible, disabled, selected;
    bool normal, selectedFace, disabledFace, count, content;
  };
  const Case cases[] = {
      {false, false, false, false, false, false, false, false}, {false, true, true, false, false, false, false, false},
      {true, false, false, true, false, false, true, true},     {true, false, true, false, true, false, true, true},
      {true, true, false, false, false, true, false, true},     {true, true, true, false, false, true, false, true},
  };
  const Panel& p = ui.panel(0);
  UIResearchLook* looks[] = {MainLook(p), SubLook(p, 0)};
  // The icons are listed in the same order as the looks, so one index serves both arrays.
  UIElement* icons[] = {MainLook(p)->iconView.get(), SubLook(p, 0)->iconView.get()};
  for (int l = 0; l < 2; ++l)
    for (const Case& c : cases) {
      SCOPED_TRACE("look " + std::to_string(l) + ": visible " + std::to_string(c.visible) + ", disabled " +
                   std::to_string(c.disabled) + ", selected " + std::to_string(c.selected));
      UIResearchLook& look = *looks[l];
      // Flags in every order end in the same faces.
      look.Show(!c.visible);
      // Visibility was set to its opposite just before, so the Show that follows is a real change
      // and has to apply flags set in the meantime.
      look.Select(c.selected);
      look.Disable(c.disabled);
      look.Show(c.visible);
      EXPECT_EQ(look.normalView->show(), c.normal);
      EXPECT_EQ(look.selectedView->show(), c.selectedFace);
      EXPECT_EQ(look.disabledView->show(), c.disabledFace);
      EXPECT_EQ(look.countLabel->show(), c.count);
      EXPECT_EQ(look.titleLabel->show(), c.content);
      EXPECT_EQ(icons[l]->show(), c.content);
      // Each flag is turned to its opposite and back, which must lead to the same faces. A look
      // that switched only the face of the latest change would leave a wrong one behind.
      look.Disable(!c.disabled);
      look.Disable(c.disabled);
      look.Select(!c.selected);
      look.Select(c.selected);
      EXPECT_EQ(look.normalView->show(), c.normal);
      EXPECT_EQ(look.selectedView->show(), c.selectedFace);
      EXPECT_EQ(look.disabledView->show(), c.disabledFace);
      EXPECT_EQ(look.countLabel->show(), c.count);
    }
  // The upgrade look's icon is the indicator state of its icon index; its disabled face tells researched from locked.
  UIResearchIconTabView& sub = *SubLook(p, 0);
  sub.Show(true);
  sub.Disable(true);
  // The arguments are the title, the icon's index, the points and whether it is researched: 3
  // selects icon state 3, 7 becomes the count's text, and true picks the researched face. The look
  // is disabled beforehand because that face shows only then.
  sub.SetParams("Plating", 3, 7, true);
  EXPECT_EQ(sub.iconView->state, 3);
  EXPECT_TRUE(sub.iconView->states[3]->show());
  EXPECT_FALSE(sub.iconView->states[0]->show());
  EXPECT_EQ(sub.countLabel->text(), "7");
  EXPECT_TRUE(sub.disabledView->states[UIResearchFaces::RESEARCHED]->show());
  EXPECT_FALSE(sub.disabledView->states[UIResearchFaces::LOCKED]->show());
  // Only the last argument differs, so the face must change from researched to locked without
  // another call to Disable.
  sub.SetParams("Plating", 3, 7, false);
  EXPECT_TRUE(sub.disabledView->states[UIResearchFaces::LOCKED]->show());
}

TEST_F(ResearchScreenTest, TheIconIsOneRenderTextureWithASixteenBitDepth) {
  UIResearchTabView& look = *MainLook(ui.panel(0));
  const auto icon = look.icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), look.iconSize);
  EXPECT_EQ(icon->height(), look.iconSize);
  EXPECT_EQ(icon->depthBits(), UIResearchTabView::DEFAULT_BUFFER);
  // The image shown and the look's own icon must be one object, or drawing into the icon would
  // never reach the screen.
  EXPECT_EQ(look.iconView->texture(), icon);
  std::vector<std::string> names;
  DominationResearchController research(trees[0], &names, 10);
  ui.screen->Init(&research);
  ui.screen->SelectTab(ResearchScreen::WEAPONS);
  // A change of controller and category keeps the texture and its link to the view; these checks
  // compare identity, not the picture.
  EXPECT_EQ(look.icon(), icon);
  EXPECT_EQ(look.iconView->texture(), icon);
}

TEST_F(ResearchScreenTest, EveryCorporationsWholeTreeIsResearchedThroughTheScreen) {
  gestures::Driver driver(world, gestures::Mode::Mouse);
  // The screen is opened once and then given one controller after another, so Init must also work
  // on a screen that is already showing.
  Open(driver);
  for (size_t corporation = 0; corporation < trees.size(); ++corporation) {
    const TechnologyTree& tree = *trees[corporation];
    SCOPED_TRACE(tree.name);
    std::vector<std::string> names;
    // The points have to cover a whole tree; if a tree came to cost more than 1000, the checks at
    // the end of the loop would fail.
    DominationResearchController research(&tree, &names, 1000);
    ui.screen->Init(&research);
    // The handler of the previous round refers to that round's list and controller, which no
    // longer exist, so it must be removed before the next one is added.
    ui.screen->onReseachClicked.Clear();
    // Plays the campaign's part: it records the name, updates the controller and then refreshes
    // the screen. The refresh comes last so that it reads the new points and unlocked nodes.
    ui.screen->onReseachClicked.Add([&](ResearchScreen* s, const Technology* t) {
      ASSERT_NE(t, nullptr);
      names.push_back(t->name);
      research.UpdateTechnologies();
      s->UpdateContent();
    });
    // Every tab of every panel of every category, tapped and researched while anything is left.
    std::set<std::string> seen;
    // Rounds go on until one adds nothing, with 20 as the upper limit. The -1 lets the first round
    // start with an empty list. If round one researches six technologies, before is still 0 and a
    // second round runs; it adds none, so 6 meets 6 and the loop ends.
    for (int round = 0, before = -1; round < 20 && before != static_cast<int>(names.size()); ++round) {
      before = static_cast<int>(names.size());
      for (size_t category = 0; category < ui.screen->tabsButtons.size(); ++category) {
        // The selected category is not tapped again, because the pass only needs it to be open.
        if (!ui.screen->tabsButtons[category]->selected()) driver.Tap(*ui.screen->tabsButtons[category]);
        ASSERT_EQ(ui.screen->selectedTab(), static_cast<int>(category));
        for (const auto& ref : ui.screen->technologyPanels)
          for (size_t k = 0; k < ref->tabButtons.size(); ++k) {
            UITabButton& tab = *ref->tabButtons[k];
            if (!tab.activeSelf()) continue;
            // The title is noted before the check for disabled tabs, so free technologies, which
            // need no tap, and locked ones count as shown too.
            seen.insert(k == 0 ? MainLook(*ref)->titleLabel->text() : SubLook(*ref, k - 1)->titleLabel->text());
            if (tab.disable()) continue;
            driver.Tap(tab);
            ASSERT_TRUE(tab.selected());
            ASSERT_NE(ui.screen->selectedTechnology(), nullptr);
            // The tap runs the handler above, so a node unlocked by it can be taken later in the
            // same pass.
            driver.Tap(*ui.screen->researchButton);
          }
      }
    }
    const std::vector<std::string> all = tree.GetTechnologies();
    // Two separate faults are told apart: a technology that has no tab, and one that has a tab but
    // could not be researched.
    for (const std::string& name : all) {
      EXPECT_TRUE(seen.count(name)) << name << " is on no tab";
      EXPECT_TRUE(research.IsTechnologyReseached(tree.FindTechnology(name))) << name << " was not researched";
    }
    EXPECT_EQ(research.availableTechnologies().size(), 0u);
  }
}

TEST_F(ResearchScreenTest, ATreeLongerThanThePanelsIsReported) {
  TechnologyTree tree = *trees[0];
  // The new name is what the error is searched for below. The chain is then lengthened until it
  // has one platform more than there are panels.
  tree.name = "LongTree";
  while (tree.platforms.size() <= ui.screen->technologyPanels.size()) tree.platforms.push_back(tree.platforms.back());
  std::vector<std::string> errors;
  // The sink keeps error lines only, so other log levels do not disturb the count.
  engine::Log::Sink previous = engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
    if (level == engine::Log::Level::Error) errors.push_back(line);
  });
  std::vector<std::string> names;
  DominationResearchController research(&tree, &names, 0);
  ui.screen->Init(&research);
  // The old sink comes back before the first assertion: a failing ASSERT leaves the test at once,
  // and the log would keep a handler that refers to the lost list.
  engine::Log::SetSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("LongTree"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("platforms"), std::string::npos) << errors[0];
}

// --- the campaign's research through the screen ---

/// The campaign's screens with the menu's research side in them: what it is asked is counted.
struct ResearchScreens : campaign_test::RecordingScreens {
  // Must be set before the campaign controller is initialised, because the calls below go straight
  // through this pointer.
  MenuResearch* menu = nullptr;
  void InitResearch(DominationResearchController* c) override { menu->InitResearch(c); }
  // The base class counts the call first, and the real research side is then updated, so the test
  // sees both that it was asked and what came of it.
  void UpdateResearch() override {
    RecordingScreens::UpdateResearch();
    menu->UpdateResearch();
  }
  void ShowResearch() override {
    RecordingScreens::ShowResearch();
    menu->ShowResearch();
  }
};

class CampaignResearchTest : public campaign_test::DominationFixture {
 protected:
  // Input and platform belong to the whole process, so they are put back for the next test.
  void TearDown() override {
    engine::Input::Reset();
    engine::Application::SetPlatform({});
  }
};

TEST_F(CampaignResearchTest, OneTapOfResearchResearchesOnceThroughTheCampaign) {
  ResearchUi ui;
  ui.Build(world, trees, nullptr);
  auto* menu = world.CreateObject("MenuResearch")->AddComponent<MenuResearch>();
  menu->screen = ui.screen;
  menu->controller = controller;
  ResearchScreens researchScreens;
  researchScreens.menu = menu;
  // The screens are exchanged before Init, so that the controller hands its research to the menu's
  // side and not only to the recording base.
  controller->screens = &researchScreens;

  GameResourcesData::DominationGame game(0, {1, 2, 3});
  ASSERT_TRUE(controller->Init(&game, nullptr, false));
  // The screen and the campaign must share one research controller; with two, points spent in one
  // would not show in the other.
  ASSERT_EQ(ui.screen->controller(), controller->researchController());
  gestures::Driver driver(world, gestures::Mode::Mouse);
  controller->OnResearchButtonClicked();
  driver.Wait(0.5f);
  ASSERT_TRUE(ui.screen->show());

  // The first upgrade of the free first platform: available from the start.
  const Panel& first = ui.panel(0);
  ASSERT_TRUE(first.subTabButtons[0]->activeSelf());
  ASSERT_FALSE(first.subTabButtons[0]->disable());
  // Points and the number of owned technologies are noted before the taps, so the checks do not
  // depend on how many the campaign starts with.
  const int before = controller->researchController()->availableResearchPoints();
  const size_t owned = game.player.technologies.size();
  driver.Tap(*first.subTabButtons[0]);
  const Technology* chosen = ui.screen->selectedTechnology();
  ASSERT_NE(chosen, nullptr);
  ASSERT_LE(chosen->points, before) << "the campaign's first research points must pay for the first upgrade";
  driver.Tap(*ui.screen->researchButton);

  // The name must arrive in the campaign's own data, exactly once; a request handled by both the
  // screen and the menu would add it twice.
  ASSERT_EQ(game.player.technologies.size(), owned + 1);
  EXPECT_EQ(game.player.technologies.back(), chosen->name);
  EXPECT_EQ(researchScreens.researchUpdated, 1);
  // The recorded points are what remains after the price: with 5 points and a price of 2, it would
  // have to be 3.
  EXPECT_EQ(researchScreens.research, before - chosen->points);
  // The screen refreshed: the upgrade reads researched, nothing is selected.
  EXPECT_TRUE(first.subTabButtons[0]->disable());
  EXPECT_EQ(SubLook(first, 0)->disabledView->state, UIResearchFaces::RESEARCHED);
  EXPECT_EQ(ui.screen->selectedTechnology(), nullptr);
  EXPECT_TRUE(ui.screen->researchButton->disable());
  // The disabled button takes no second tap.
  driver.Tap(*ui.screen->researchButton);
  EXPECT_EQ(game.player.technologies.size(), owned + 1);
  EXPECT_EQ(researchScreens.researchUpdated, 1);

  // Back: the campaign screen again.
  driver.Tap(*ui.screen->closeButton);
  // The count covers the whole test, so it includes the campaign screen's showing before the
  // research screen as well as the return.
  EXPECT_EQ(researchScreens.dominationShown, 2);
}

// --- in the menu scene ---

class MenuResearchTest : public menu_test::MenuScene {};

TEST_F(MenuResearchTest, TheCampaignScreensResearchButtonOpensItAndTheBackKeyReturns) {
  OpenMenuWith(GameResourcesData{});
  GameController* game = controller();
  ASSERT_NE(game, nullptr);
  game->gameResources()->data.tutorialCompleted = true;
  game->ExtendDominationGames();
  // The reference is taken after the list has been extended, since adding games may move the ones
  // already there.
  auto& campaign = game->gameResources()->data.dominationGames[0];
  game->SelectFaction(0, false);
  ASSERT_TRUE(game->dominationController->Init(&campaign, [] {}, false));
  gestures::Driver driver(world, gestures::Mode::Mouse);
  // The menu changes its state over some frames, so the test waits before it asks for the state's
  // name.
  driver.Wait(0.5f);
  ASSERT_EQ(menu_test::MenuState(), "DominationScreen");

  auto* domination = world.FindObjectOfType<DominationScreen>();
  auto* research = world.FindObjectOfType<ResearchScreen>();
  ASSERT_NE(domination, nullptr);
  ASSERT_NE(research, nullptr);
  driver.Tap(*domination->researchButton);
  driver.Wait(0.5f);
  ASSERT_EQ(menu_test::MenuState(), "ResearchScreen");
  // As in the test above, the screen must work on the campaign's controller; here the link is made
  // by the menu scene itself.
  EXPECT_EQ(research->controller(), game->dominationController->researchController());
  // The campaign's research points are on the bar beside the screen.
  auto* bar = world.FindObjectOfType<DominationResourcesBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->show());
  // The platforms of the player's tree, each drawn by the icon stage.
  const TechnologyTree& tree = *game->dominationController->factions[0];
  for (size_t i = 0; i < tree.platforms.size(); ++i) {
    // In the menu the titles pass through the Localizator, so they are compared with the
    // translated text and not with the bare name.
    EXPECT_EQ(MainLook(*research->technologyPanels[i])->titleLabel->text(),
              Localizator::GetTextByTag(tree.platforms[i].technology->name));
    EXPECT_NE(MainLook(*research->technologyPanels[i])->iconView->texture(), nullptr);
  }

  const Panel& first = *research->technologyPanels[0];
  ASSERT_FALSE(first.subTabButtons[0]->disable());
  const size_t owned = campaign.player.technologies.size();
  driver.Tap(*first.subTabButtons[0]);
  driver.Tap(*research->researchButton);
  ASSERT_EQ(campaign.player.technologies.size(), owned + 1);
  EXPECT_EQ(campaign.player.technologies.back(), tree.platforms[0].subtechnologies[0]->name);
  // The bar is a separate element, so this shows that a purchase also refreshes what lies outside
  // the research screen.
  EXPECT_EQ(bar->reserchLabel->valueLabel->text(),
            std::to_string(game->dominationController->researchController()->availableResearchPoints()));

  // The return goes by the key and not by the close button, which the test before covers.
  driver.Key(engine::KeyCode::Escape);
  driver.Wait(0.5f);
  EXPECT_EQ(menu_test::MenuState(), "DominationScreen");
}

}  // namespace
