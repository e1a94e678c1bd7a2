/*
 * Relays calls between the campaign controller and the menu's screens. Attach hands the controller
 * this component as its screens and flow; Start subscribes to the campaign screen's events and
 * sends them back. Widgets are looked up at each call, and a missing one is skipped, but calls
 * that carry a continuation still run it, so the campaign is not left waiting.
 */
#include "game/MenuDomination.h"

#include "campaign/Planet.h"
#include "campaign/PlanetsMapGestures.h"
#include "game/CampaignScreens.h"
#include "game/GameModes.h"
#include "game/MenuScreens.h"
#include "presentation/ModelIcons.h"
#include "ui/LoadingScreen.h"

void MenuDomination::Attach(DominationController* campaign) {
  controller = campaign;
  if (!campaign) return;
  // The controller receives the addresses of this component and of its space member, so it may use
  // them only while this component exists.
  campaign->screens = this;
  campaign->flow = this;
  campaign->space = &space;
}

void MenuDomination::Start() {
  DominationController* c = controller.get();
  DominationScreen* screen = dominationScreen.get();
  // The controller and the campaign screen must both be set before Start runs; otherwise nothing
  // is subscribed here.
  if (!c || !screen) return;
  // The back key or the close button leaves the campaign.
  screen->onClosed.Add(this, [this](UIScreen*) {
    // The controller is looked up again at each event, so one that is null by then is simply
    // skipped.
    if (DominationController* d = controller.get()) d->OnDominationClosed();
  });
  screen->onStartClicked.Add(this, [this](DominationScreen*) {
    if (DominationController* d = controller.get()) d->StartBattle();
  });
  screen->onResearchButtonClicked.Add(this, [this](DominationScreen*) {
    if (DominationController* d = controller.get()) d->OnResearchButtonClicked();
  });
  // The space map's taps and pans.
  if (InteractiveElementsController* gestures = screen->elementsController.get()) PlanetsMapGestures::Bind(*gestures, *c);
}

void MenuDomination::ShowDomination() {
  if (DominationScreen* s = dominationScreen.get()) s->Show();
}

void MenuDomination::HideDomination() {
  if (DominationScreen* s = dominationScreen.get()) s->Hide();
}

void MenuDomination::SetPlanet(const Planet::Data* planet, int difficulty, bool available) {
  if (DominationScreen* s = dominationScreen.get()) s->SetPlanet(planet, difficulty, available);
}

engine::Vector2 MenuDomination::centerOffset() const {
  const DominationScreen* s = dominationScreen.get();
  return s ? s->centerOffset : engine::Vector2{};
}

void MenuDomination::SetResources(int value) {
  if (DominationResourcesBar* b = resourcesBar.get()) b->SetResources(value);
}

void MenuDomination::SetResearch(int value) {
  if (DominationResourcesBar* b = resourcesBar.get()) b->SetResearch(value);
}

void MenuDomination::InitResearch(DominationResearchController* researchController) {
  if (research) research->InitResearch(researchController);
}

void MenuDomination::ShowResearch() {
  if (research) research->ShowResearch();
}

void MenuDomination::UpdateResearch() {
  if (research) research->UpdateResearch();
}

void MenuDomination::InitTechnologyRenderer(int faction) {
  // Both sides need the faction: the icon renderer first, then the research side.
  if (TechnologyRenderer* r = technologyRenderer.get()) r->Init(faction);
  if (research) research->InitTechnologyRenderer(faction);
}

void MenuDomination::ShowCongratulation(int iconIndex, const std::string& text, std::function<void()> done) {
  CongratulationScreen* s = congratulationScreen.get();
  // With no screen to show, the continuation runs at once.
  if (!s) {
    if (done) done();
    return;
  }
  s->Show(iconIndex, text, [this, done = std::move(done)] {
    // The screen is hidden before done runs, so whatever done shows next comes after the hiding.
    if (CongratulationScreen* c = congratulationScreen.get()) c->Hide();
    if (done) done();
  });
}

void MenuDomination::Confirm(const std::string& title, const std::string& text, std::function<void(bool)> answer) {
  ConfirmDialog* dialog = confirmDialog.get();
  // Without a dialog nobody can agree, so the answer is no.
  if (!dialog) {
    if (answer) answer(false);
    return;
  }
  // Both callbacks hold their own copy of answer, since either button may be the one pressed; the
  // dialog's Close also ends in the second one and answers no.
  dialog->Show(
      title, text, [answer](ConfirmDialog*) { if (answer) answer(true); },
      [answer](ConfirmDialog*) { if (answer) answer(false); });
}

void MenuDomination::ShowLoading(std::function<void()> load) {
  // Without a loading screen the load still happens, directly inside this call.
  if (LoadingScreen* s = loadingScreen.get())
    s->Show(std::move(load));
  else if (load)
    load();
}

void MenuDomination::StartTutorial(int faction, Scenario::Mode mode) {
  if (TutorialGameController* t = tutorialController.get()) t->Init(faction, static_cast<int>(mode));
}
