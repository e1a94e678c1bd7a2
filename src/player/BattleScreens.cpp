/*
 * Connects the widgets of the battle's menus to events and fills them with data. The two SetUp
 * methods subscribe to buttons once, guarded by a flag, while the Show methods fill in their
 * content before they open the screen. Widget references may be empty, and such a widget is
 * skipped.
 */
#include "player/BattleScreens.h"

#include "battle/faction/Faction.h"
#include "battle/faction/FactionStatictics.h"

void PauseMenuScreen::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (UIButton* b = resumeButton.get()) b->onClicked.Add(this, [this](UIButton*) { onResumeClicked.Invoke(this); });
  if (UIButton* b = surrenderButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onSurrenderClicked.Invoke(this); });
  // The tab's index is cast straight to Sound, so the tabs must stand in the order Off, Sfx, All.
  for (size_t i = 0; i < soundTabs.size(); ++i)
    if (UITabButton* tab = soundTabs[i].get())
      tab->onClicked.Add(this, [this, i](UITabButton*) { onSoundClicked.Invoke(this, static_cast<Sound>(i)); });
}

void PauseMenuScreen::SetSound(Sound value) {
  for (size_t i = 0; i < soundTabs.size(); ++i)
    if (UITabButton* tab = soundTabs[i].get()) tab->SetSelected(static_cast<int>(i) == static_cast<int>(value));
}

void FinalScreen::Show(const std::string& text, float time) {
  if (UINotificationView* v = messageView.get()) v->Show(text, time, nullptr);
  UIScreen::Show();
}

void UIStatisticsView::Show(const std::string& title, engine::Color color, const std::vector<int>& values) {
  if (UIText* t = titleLabel.get()) t->SetText(title);
  if (UIView* b = backgroundView.get()) b->SetColor(color);
  // Labels beyond the values are blanked, so no counter from an earlier show remains; values
  // beyond the labels are dropped.
  for (size_t i = 0; i < paramsLabels.size(); ++i)
    if (UIText* l = paramsLabels[i].get()) l->SetText(i < values.size() ? std::to_string(values[i]) : std::string());
  hidden = false;
}

void StatisticsScreen::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (UIButton* b = continueButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      // Read at the click, so the button follows the latest Show without subscribing again.
      if (callback) callback(this);
    });
}

void StatisticsScreen::Show(const std::vector<Faction*>& factions, std::function<void(StatisticsScreen*)> done) {
  callback = std::move(done);
  for (size_t i = 0; i < views.size(); ++i) {
    UIStatisticsView* row = views[i].get();
    if (!row) continue;
    // A null faction hides the row at its own index; later factions keep theirs.
    if (i >= factions.size() || !factions[i]) {
      row->Hide();
      continue;
    }
    const Faction* f = factions[i];
    const FactionStatictics* s = f->statictics;
    row->Show(f->ally() ? "Player" : "Enemy", f->colorScheme,
              {s ? s->minerals() : 0, s ? s->structures() : 0, s ? s->units() : 0, s ? s->loses() : 0});
  }
  // Comes last because a row's hidden flag only takes effect when the screen shows its children.
  UIScreen::Show();
}
