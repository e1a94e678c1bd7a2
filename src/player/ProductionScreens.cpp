/*
 * Fills the production screens from the faction's state and hands the player's clicks on as
 * events, without paying or ordering anything here. The building list and the mech designer hook
 * the faction's events once in Init; their handlers do nothing while the screen is hidden, so
 * ViewWillAppear brings the view up to date. The upgrade screen instead listens just while it is
 * on view, and the single-building screen follows its building from Show until Close. Init has to
 * come before the first showing, since it supplies the faction or the renderer that the refreshes
 * depend on.
 */
#include "player/ProductionScreens.h"

#include <cmath>
#include <string>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/UnitUpgradeData.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "game/services/Localizator.h"
#include "player/PlayerSeams.h"

namespace {

// Nearest integer, halves to even, in decimal.
std::string Rounded(float value) { return std::to_string(static_cast<long long>(std::nearbyint(value))); }

std::string Text(const char* tag) { return Localizator::GetTextByTag(tag); }

// Puts the view back to full size before a screen appears, whatever scale it was left with.
void ResetScale(UIController& screen) {
  if (UIElement* v = screen.view.get()) v->SetScale({1, 1, 1});
}

}  // namespace

// The flag is set before subscribing, so a second call, such as Start after
// ConstructorScreen::ViewWillAppear, adds no second handler and a click is not raised twice.
void ClosableScreen::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  // Close is virtual: on a BuildingScreen this click also deselects the building and stops
  // following it.
  if (UIButton* close = closeButton.get()) close->onClicked.Add(this, [this](UIButton*) { Close(); });
  SetUpButtons();
}

// --- the buildings screen ---

void BuildingsScreen::SetUpButtons() {
  // The position is captured by value and sent with the event; it is the same index that Init uses
  // to look up the technology, so an empty slot must keep its place in the list.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (UIButton* b = buttons[i].get())
      b->onClicked.Add(this, [this, i](UIButton*) { onButtonClicked(this, static_cast<int>(i)); });
}

void BuildingsScreen::Watch(Unit* unit) {
  // A lost building can take a requirement with it: refresh on loss as on arrival.
  // Once per life: a pooled building comes back through onBuildingAdded.
  if (dynamic_cast<Building*>(unit))
    unit->onDestroyed.Add(this, [this](Unit* lost) {
      lost->onDestroyed.RemoveAll(this);
      if (show()) UpdateInfo();
    });
}

// Handlers are added on each call without removing earlier ones, hence one call per battle. A null
// faction leaves the map empty, and UpdateInfo then returns at once.
void BuildingsScreen::Init(Faction* f, UnitIconRenderer* unitRenderer) {
  faction = f;
  buildingTechnologyMap.clear();
  if (!f) return;
  auto refresh = [this] {
    if (show()) UpdateInfo();
  };
  f->onResourcesUpdated.Add(this, [refresh](int) { refresh(); });
  f->onBuildingAdded.Add(this, [this, refresh](Building* b) {
    Watch(b);
    refresh();
  });
  // Units the faction already has get their loss handler here; later buildings get it through
  // onBuildingAdded.
  for (Unit* u : f->units()) Watch(u);
  if (FactionOrderManager* orders = f->orderManager) {
    // Orders take and free slots, and a full queue disables every button, so both changes need a
    // refresh.
    orders->onBuildingOrderAdded.Add(this, [refresh](FactionOrderManager::BuildingOrder*) { refresh(); });
    orders->onBuildingOrderRemoved.Add(this, [refresh](FactionOrderManager::BuildingOrder*) { refresh(); });
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    UIButton* b = buttons[i].get();
    if (!b) continue;
    const auto* t = f->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(i));
    if (!t) {
      // A button without a technology is switched off and stays out of the map, so UpdateInfo
      // never touches it.
      b->SetActive(false);
      continue;
    }
    buildingTechnologyMap[static_cast<int>(i)] = t;
    // The full look gets an icon, a name and a price; a plainer look gets the name alone.
    if (auto* look = dynamic_cast<UIBuildingButtonView*>(b->view.get())) {
      if (unitRenderer) unitRenderer->RenderBuilding(t->index, look->icon());
      look->SetParams(Localizator::GetTextByTag(t->name), t->price);
    } else if (UIButtonView* v = b->view.get()) {
      v->SetParams(Localizator::GetTextByTag(t->name));
    }
  }
  // Must follow the loop above: a connector hides its line to a button that is inactive at this
  // moment, and the loop is what deactivates buttons.
  for (const auto& c : connectors)
    if (LineConnector* l = c.get()) l->Init();
}

void BuildingsScreen::ViewWillAppear() {
  ResetScale(*this);
  UpdateInfo();
  UIScreen::ViewWillAppear();
}

// Settles each button in two steps: a masked or locked building is disabled outright; otherwise it
// needs both a free order slot and enough money.
void BuildingsScreen::UpdateInfo() {
  if (!faction) return;
  FactionOrderManager* orders = faction->orderManager;
  const bool slot = orders && orders->isBuildingOrderAvailable();
  if (InfoView* info = infoView.get()) {
    if (slot)
      info->Hide();
    else
      info->ShowMessage(Text(QUEUE_IS_FULL));
  }
  for (const auto& [i, t] : buildingTechnologyMap) {
    UIButton* b = i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)].get() : nullptr;
    if (!b || !b->activeSelf()) continue;
    UIButtonView* look = b->view.get();
    // The bound keeps the shift within a positive int. With a mask of 5 (binary 101), buildings 0
    // and 2 are locked and building 1 is left to the faction's technologies.
    const bool masked = i < 31 && (availabilityMask & (1 << i)) != 0;
    if (masked || !faction->IsTechnologyAvailable(t)) {
      if (look) {
        // Clears a red price left from an earlier refresh, as money is not what holds this
        // building back.
        look->SetParams(defaultColor);
        look->SetParams(false);
      }
      b->SetDisable(true);
      continue;
    }
    // Availability is restored before SetDisable, because a UIBuildingButtonView keeps its
    // unavailable face for as long as it is marked so.
    if (look) look->SetParams(true);
    const bool money = faction->CheckPayment(t->price);
    b->SetDisable(!(slot && money));
    // The colour speaks of money alone: with a full queue and enough minerals the button is
    // disabled but its price keeps the default colour.
    if (look) look->SetParams(money ? defaultColor : noMoneyColor);
  }
}

// --- the building screen ---

void BuildingScreen::Init(UnitIconRenderer* renderer) {
  // The texture is made once at iconSize and reused: Show draws each building into it, so the size
  // has to be set before this call.
  unitRenderer = renderer;
  iconTexture = std::make_shared<engine::RenderTexture>(iconSize, iconSize, DEFAULT_BUFFER);
  if (UIView* v = iconView.get()) v->SetTexture(iconTexture);
}

// The handlers read building_ at the moment of the click, so one subscription serves whichever
// building is on show.
void BuildingScreen::SetUpButtons() {
  if (UIButton* b = repairButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onRepairBuildingClick(this, building_); });
  if (UIButton* b = destroyButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onDestroyBuildingClick(this, building_); });
}

void BuildingScreen::Show(Building* value) {
  // Shown again, for the same building or another: the earlier one is let go first.
  Release();
  building_ = value;
  // A null building still opens the screen, with nothing selected or followed and the labels and
  // icon left untouched.
  if (value) {
    value->SetSelect(true);
    value->onHealthUpdated.Add(this, [this](Unit*, float) { Refresh(); });
    // Losing the building closes the screen, and Close releases it, so building_ does not outlive
    // the loss.
    value->onDestroyed.Add(this, [this](Unit*) { Close(); });
    if (UIText* h = headerLabel.get())
      h->SetText(value->technology ? Localizator::GetTextByTag(value->technology->name) : std::string());
    if (unitRenderer && iconTexture && value->technology) unitRenderer->RenderBuilding(value->technology->index, iconTexture);
    Refresh();
  }
  UIScreen::Show();
}

// Shows current over full health as whole numbers: 149.6 of 200 reads "150/200". Repair is offered
// only below full health and while no repair is running.
void BuildingScreen::Refresh() {
  Building* b = building_;
  if (!b) return;
  if (UIText* s = statusLabel.get())
    s->SetText(Localizator::Format(statusFormat, {Rounded(b->hitPoints()), Rounded(b->health)}));
  if (UIButton* r = repairButton.get()) r->SetDisable(b->isRepairing() || b->heathRate() >= 1);
}

// Undoes what Show did to the building. Clearing building_ makes a repeated call harmless, which
// matters because both Show and Close come through here.
void BuildingScreen::Release() {
  Building* b = building_;
  if (!b) return;
  b->SetSelect(false);
  b->onHealthUpdated.RemoveAll(this);
  b->onDestroyed.RemoveAll(this);
  building_ = nullptr;
}

void BuildingScreen::Close() {
  Release();
  UIScreen::Close();
}

void BuildingScreen::SetDisableDestroyButton(bool value) {
  if (UIButton* b = destroyButton.get()) b->SetDisable(value);
}

// --- the constructor screen ---

namespace {

// Tab i stands for the faction's technology of index i, titled with its name; without one it is disabled.
template <class T, class Select>
void FillTabs(const Faction& f, const std::vector<engine::Ref<UITabButton>>& tabs, std::map<int, const T*>& map,
              Select select) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    UITabButton* tab = tabs[i].get();
    if (!tab) continue;
    // A tab without a technology gets no click handler and no map entry, so a selection of its
    // index is looked up as null.
    const T* t = f.GetTechnologyByIndex<T>(static_cast<int>(i));
    if (!t) {
      tab->SetDisable(true);
      continue;
    }
    map[static_cast<int>(i)] = t;
    if (UIButtonView* v = tab->view.get()) v->SetParams(Localizator::GetTextByTag(t->name));
    // The tab itself is the subscriber; the index and a copy of the select callback travel in the
    // handler.
    tab->onClicked.Add(tab, [select, i](UITabButton*) { select(static_cast<int>(i)); });
  }
}

}  // namespace

void ConstructorScreen::Init(Faction* f, UnitIconRenderer* renderer) {
  faction = f;
  unitRenderer = renderer;
  weaponsTechnologiesMap.clear();
  platformTechnologiesMap.clear();
  if (!f) return;
  // Each tab changes one half of the design and reads the other when tapped: with platform 1
  // selected, weapon tab 2 calls SelectComponents(1, 2).
  FillTabs(*f, weaponsTabs, weaponsTechnologiesMap, [this](int i) { SelectComponents(selectedPlatform, i); });
  FillTabs(*f, platformsTabs, platformTechnologiesMap, [this](int i) { SelectComponents(i, selectedWeapon); });
  auto refresh = [this] {
    if (show()) UpdateInfo();
  };
  f->onSupplyUpdated.Add(this, [refresh](int, int) { refresh(); });
  f->onResourcesUpdated.Add(this, [refresh](int) { refresh(); });
  f->onBuildingAdded.Add(this, [this, refresh](Building* b) {
    Watch(b);
    refresh();
  });
  for (Unit* u : f->units()) Watch(u);
  // A removed order can free a slot, which may lift the refusal on show.
  if (FactionOrderManager* orders = f->orderManager)
    orders->onMechOrderRemoved.Add(this, [refresh](FactionOrderManager::MechOrder*) { refresh(); });
}

void ConstructorScreen::Watch(Unit* unit) {
  // A lost laboratory takes its designs with it: refresh on loss as on arrival.
  // Once per life: a pooled building comes back through onBuildingAdded.
  if (dynamic_cast<Building*>(unit))
    unit->onDestroyed.Add(this, [this](Unit* lost) {
      lost->onDestroyed.RemoveAll(this);
      if (show()) UpdateInfo();
    });
}

// The texture is created before the design is first drawn. The construct handler reads mechInfo at
// the click, so it sends the design then on show.
void ConstructorScreen::SetUpButtons() {
  if (!renderTexture) {
    renderTexture = std::make_shared<engine::RenderTexture>(iconSize, iconSize, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture);
  }
  if (UIButton* b = constructButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onConstructClicked(this, mechInfo); });
}

void ConstructorScreen::ViewWillAppear() {
  ResetScale(*this);
  // Start may not have run yet, and SelectComponents skips the drawing without the texture that
  // SetUp creates.
  SetUp();
  SelectComponents(selectedPlatform, selectedWeapon);
  UIScreen::ViewWillAppear();
}

// Makes the given pair the current design: draws it, reads its figures, marks its tabs and finally
// checks whether it can be ordered.
void ConstructorScreen::SelectComponents(int platform, int weapon) {
  selectedPlatform = platform;
  selectedWeapon = weapon;
  if (unitRenderer && renderTexture) unitRenderer->RenderMech(platform, weapon, renderTexture);
  // Without a constructor the previous figures stay in mechInfo.
  if (faction && faction->constructor) mechInfo = faction->constructor->GetMechInfo(platform, weapon);
  if (UIParamField* p = damageParam.get()) p->SetValue(Rounded(mechInfo.damage));
  const auto kind = static_cast<size_t>(mechInfo.weaponKind);
  // The weapon kind indexes the list, so kind 1 reads "Gnd" by default; a kind beyond the list
  // gives an empty text.
  if (UIParamField* p = targetParam.get()) p->SetValue(kind < targetsType.size() ? targetsType[kind] : std::string());
  if (UIParamField* p = armorParam.get()) p->SetValue(Rounded(mechInfo.health));
  // The speed is scaled for display only: 1.25 with the default ratio of 10 is 12.5, shown as "12"
  // because halves round to even.
  if (UIParamField* p = speedParam.get()) p->SetValue(Rounded(mechInfo.speed * speedRatio));
  if (UIButton* b = constructButton.get())
    if (UIButtonView* v = b->view.get()) v->SetParams(Localizator::Format(priceFormat, {std::to_string(mechInfo.price)}));
  for (size_t i = 0; i < weaponsTabs.size(); ++i)
    if (UITabButton* t = weaponsTabs[i].get()) t->SetSelected(static_cast<int>(i) == weapon);
  for (size_t i = 0; i < platformsTabs.size(); ++i)
    if (UITabButton* t = platformsTabs[i].get()) t->SetSelected(static_cast<int>(i) == platform);
  // Comes last because the check reads the price and supply of the mechInfo just fetched.
  UpdateInfo();
}

void ConstructorScreen::UpdateInfo() {
  auto p = platformTechnologiesMap.find(selectedPlatform);
  auto w = weaponsTechnologiesMap.find(selectedWeapon);
  UpdateInfo(p == platformTechnologiesMap.end() ? nullptr : p->second,
             w == weaponsTechnologiesMap.end() ? nullptr : w->second);
}

// Tests the design in a fixed order and shows the first obstacle: missing buildings, then a full
// queue, supply and money. The construct button is enabled only when all of them pass.
void ConstructorScreen::UpdateInfo(const PlatformTechnology* platform, const WeaponTechnology* weapon) {
  if (!faction) return;
  UIButton* construct = constructButton.get();
  InfoView* info = infoView.get();
  auto refuse = [&](const std::string& message) {
    if (info) info->ShowMessage(message);
    if (construct) construct->SetDisable(true);
  };
  // Emptied first so that the list holds just what the two checks below report for this design.
  requirements.clear();
  // A design off the faction's tabs (set by hand, never by a tap) cannot be ordered.
  if (!platform || !weapon) {
    if (info) info->Hide();
    if (construct) construct->SetDisable(true);
    return;
  }
  // The weapon is checked against the platform's kind, then the platform itself; both add to one
  // list, so the player sees the needs of both halves together.
  faction->IsTechnologyAvailable(weapon, platform->kind, requirements);
  faction->IsTechnologyAvailable(static_cast<const MechTechnology*>(platform), requirements);
  if (!requirements.empty()) {
    std::vector<std::string> names;
    for (const BuildingTechnology* t : requirements) names.push_back(Localizator::GetTextByTag(t->name));
    if (info) info->ShowList(names);
    if (construct) construct->SetDisable(true);
    return;
  }
  FactionOrderManager* orders = faction->orderManager;
  if (!orders || !orders->isMeshOrderAvailable()) return refuse(Text(QUEUE_IS_FULL));
  // A design needing 2 supply with 1 available is refused. The message depends on whether the
  // supply has already reached the faction's maximum or could still grow.
  if (faction->availableSupply() < mechInfo.supply)
    return refuse(Text(faction->supply() == faction->maxSupply ? UNITS_CAPACITY_REACHED : NOT_ENOUGH_SUPPLIES));
  if (!faction->CheckPayment(mechInfo.price)) return refuse(Text(NOT_ENOUGH_MINERALS));
  if (info) info->Hide();
  if (construct) construct->SetDisable(false);
}

// --- the upgrades screen ---

void UpgradesScreen::SetUpButtons() {
  for (size_t i = 0; i < upgradesViews.size(); ++i)
    if (UIUpgradeView* v = upgradesViews[i].get()) {
      v->SetUp();
      v->onClicked.Add(this, [this, i](UIUpgradeView*) { onUpgradeButtonClicked(this, static_cast<int>(i)); });
    }
}

// Fits the bars to the levels but adds no listeners; those come with ViewWillAppear.
void UpgradesScreen::Init(Faction* f) {
  faction = f;
  FactionUpgradeManager* m = manager();
  if (!m) return;
  for (size_t i = 0; i < upgradesViews.size(); ++i) {
    UIUpgradeView* line = upgradesViews[i].get();
    FactionUpgradeManager::Upgrade* upgrade = m->GetUpgrade(static_cast<int>(i));
    if (!line || !upgrade || !upgrade->data) continue;
    const size_t count = upgrade->data->levels.size();
    // Surplus bars are deactivated before the list drops them, as they cannot be reached through
    // it afterwards. With 3 levels and 5 bars, the last two go.
    for (size_t k = count; k < line->levels.size(); ++k)
      if (UIProgressBar* bar = line->levels[k].get()) bar->SetActive(false);
    if (line->levels.size() > count) line->levels.resize(count);
  }
}

FactionUpgradeManager* UpgradesScreen::manager() const { return faction ? faction->upgradeManager : nullptr; }

bool UpgradesScreen::hasArmory() const {
  FactionUpgradeManager* m = manager();
  return m && !m->armories().empty();
}

void UpgradesScreen::ViewWillAppear() {
  ResetScale(*this);
  // The flag keeps a repeated appearance from subscribing twice; ViewWillDisappear clears it along
  // with the handlers.
  if (FactionUpgradeManager* m = manager(); m && !listening_) {
    listening_ = true;
    using Upgrade = FactionUpgradeManager::Upgrade;
    // Progress moves only the bars, while completion or an abort also changes the button's text
    // and state, hence the full refresh.
    m->onUpgradeUpdated.Add(this, [this](Upgrade* u) { UpdateData(u, PROGRESS_ONLY); });
    m->onUpgradeCompleted.Add(this, [this](Upgrade* u) { UpdateData(u, 0); });
    m->onUpgradeAborted.Add(this, [this](Upgrade* u) { UpdateData(u, 0); });
    m->onArmoriesListUpdated.Add(this, [this](FactionUpgradeManager*) {
      UpdateInfoView();
      UpdateData(0);
    });
    faction->onResourcesUpdated.Add(this, [this](int) { UpdateData(PRICE_ONLY); });
  }
  UpdateInfoView();
  // A full refresh makes up for events missed while the screen was not listening.
  UpdateData(0);
  UIScreen::ViewWillAppear();
}

void UpgradesScreen::ViewWillDisappear() {
  if (listening_) {
    listening_ = false;
    if (FactionUpgradeManager* m = manager()) {
      m->onUpgradeUpdated.RemoveAll(this);
      m->onUpgradeCompleted.RemoveAll(this);
      m->onUpgradeAborted.RemoveAll(this);
      m->onArmoriesListUpdated.RemoveAll(this);
    }
    if (faction) faction->onResourcesUpdated.RemoveAll(this);
  }
  UIScreen::ViewWillDisappear();
}

void UpgradesScreen::UpdateInfoView() {
  InfoView* info = infoView.get();
  if (!info) return;
  if (hasArmory())
    info->Hide();
  else
    info->ShowMessage(Text(REQUIRED_ARMORY));
}

void UpgradesScreen::UpdateData(int level) {
  FactionUpgradeManager* m = manager();
  if (!m) return;
  for (size_t i = 0; i < upgradesViews.size(); ++i) UpdateData(m->GetUpgrade(static_cast<int>(i)), level);
}

// The upgrade's type is its line's position; a null upgrade or one without a line is skipped.
void UpgradesScreen::UpdateData(FactionUpgradeManager::Upgrade* upgrade, int level) {
  if (!upgrade) return;
  const auto at = static_cast<size_t>(upgrade->type);
  UIUpgradeView* line = at < upgradesViews.size() ? upgradesViews[at].get() : nullptr;
  if (!line) return;
  // Finished levels plus the running fraction: level 1 at half progress gives 1.5, which fills the
  // first bar and half of the second.
  const float progress = static_cast<float>(upgrade->level) + upgrade->progress();
  const bool completed = upgrade->completed();
  if (level == PROGRESS_ONLY) {
    line->SetProgress(progress);
    return;
  }
  if (level == PRICE_ONLY) {
    // A running upgrade's button cancels and a finished one's stays disabled, so a change in
    // minerals must affect neither.
    if (upgrade->processing() || completed) return;
    line->SetDisable(!hasArmory() || !faction->CheckPayment(upgrade->price()));
    return;
  }
  line->SetProgress(progress);
  if (upgrade->processing()) {
    line->SetButtonParams(Text(CANCEL));
    // Cancelling needs neither an armory nor money, so the button stays enabled.
    line->SetDisable(false);
  } else if (!completed) {
    line->SetButtonParams(Localizator::Format(priceFormat, {std::to_string(upgrade->price())}));
    line->SetDisable(!hasArmory() || !faction->CheckPayment(upgrade->price()));
  } else {
    line->SetButtonParams(Text(DONE));
    line->SetDisable(true);
  }
}
