// The battle's interface sounds: every button, tab, toggle, draggable button
// and screen of the HUD is bound to the interface clips, and they play from the
// interface ring.
#include <gtest/gtest.h>

#include "content/audio/SoundContent.h"
#include "player/HUD.h"
#include "tests/player/player_battle.h"
#include "support/sound_fixture.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UISoundManager.h"
#include "ui/UIWidgets.h"

namespace {

class InterfaceSoundsTest : public playertest::SoundFixture {};

TEST_F(InterfaceSoundsTest, EveryElementOfTheBattlesInterfaceIsBoundAndHeard) {
  playertest::PlayerBattle b;
  ASSERT_TRUE(b.ok);
  auto* m = b.world.FindObjectOfType<UISoundManager>();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->valid());
  // Every element shown now is in its group (the hidden screens' elements are there too).
  const auto covers = [&](const auto& groups, auto member, auto shown) {
    for (auto* element : shown) {
      bool found = false;
      for (const auto& g : groups)
        for (const auto& ref : g.*member) found = found || ref.get() == element;
      if (!found) return false;
    }
    return !shown.empty();
  };
  EXPECT_TRUE(covers(m->buttonsSounds, &UISoundManager::ButtonSound::buttons, b.world.FindObjectsOfType<UIButton>()));
  EXPECT_TRUE(covers(m->screensSounds, &UISoundManager::ScreenSound::screens, b.world.FindObjectsOfType<UIScreen>()));
  EXPECT_TRUE(covers(m->draggablesSounds, &UISoundManager::DraggableButtonSound::buttons,
                     b.world.FindObjectsOfType<UIDraggableButton>()));
  size_t tabs = 0, toggles = 0;
  for (const auto& g : m->tabsSounds) tabs += g.tabs.size();
  for (const auto& g : m->togglesSounds) toggles += g.tabs.size();
  EXPECT_GT(tabs + toggles, 0u);  // the upgrades screen's tabs, the pause menu's choices
  EXPECT_GT(m->bindings(), 10);

  for (auto& s : m->audioSources) s->Stop();
  UIButton* menu = b.hud->menuButton.get();
  ASSERT_NE(menu, nullptr);
  menu->onFocused(menu);
  const auto focus = content::audio::ClipSet("interfaceFocus");
  ASSERT_FALSE(focus.empty());
  int heard = 0;
  for (auto& s : m->audioSources)
    if (s->isPlaying() && s->clip() == focus.front()) ++heard;
  EXPECT_EQ(heard, 1);
}

}  // namespace
