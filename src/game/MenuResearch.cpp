/*
 * Joins the research screen to the campaign controller in both directions. The screen must be set
 * before Start, which subscribes to it; the controller is read at each event and may be set later.
 */
#include "game/MenuResearch.h"

#include "game/ResearchScreen.h"

void MenuResearch::Start() {
  ResearchScreen* s = screen.get();
  if (!s) return;
  s->onReseachClicked.Add(this, [this](ResearchScreen*, const Technology* technology) {
    // A click that carries no technology is dropped.
    if (DominationController* c = controller.get(); c && technology) c->Research(technology);
  });
  s->onClosed.Add(this, [this](UIScreen*) {
    if (DominationController* c = controller.get()) c->OnResearchClosed();
  });
}

void MenuResearch::InitResearch(DominationResearchController* researchController) {
  if (ResearchScreen* s = screen.get()) s->Init(researchController);
}

void MenuResearch::ShowResearch() {
  if (ResearchScreen* s = screen.get()) s->Show();
}

void MenuResearch::UpdateResearch() {
  if (ResearchScreen* s = screen.get()) s->UpdateContent();
}
