// The custom-game screen's planet: the chosen type and size drawn with the
// space map's spheres, turning while the screen is shown, hidden with it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/campaign/PlanetLooks.h"
#include "game/MenuScreens.h"
#include "game/services/GameResources.h"
#include "tests/support/menu_scene.h"
#include "ui/UIManager.h"
#include "ui/UIPlanetView.h"

namespace {

class CustomGamePlanetTest : public menu_test::MenuScene {
 protected:
  void SetUp() override {
    MenuScene::SetUp();
    world.LoadSceneNow("Main");
  }
};

TEST_F(CustomGamePlanetTest, TheChosenPlanetIsShownTurningAndHiddenWithTheScreen) {
  const content::PlanetLooks& looks = content::PlanetLooks::Default();
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  GameResources* holder = GameResources::Find();
  ASSERT_NE(holder, nullptr);
  holder->data.customGame.setting = 1;
  holder->data.customGame.size = 1;
  driver.Tap(*world.FindObjectOfType<MainScreen>()->customGameButton);
  driver.Wait(0.5f);
  auto* screen = world.FindObjectOfType<CustomGameScreen>();
  ASSERT_TRUE(screen && screen->planetView);
  UIPlanetView& view = *screen->planetView;
  ASSERT_EQ(view.types.size(), looks.types.size());
  ASSERT_TRUE(view.planet && view.atmosphere && view.planetRenderer);

  // What the screen shows, the picture shows: the stored choice, then each step of the arrows.
  auto expectShown = [&](int setting, int size) {
    SCOPED_TRACE("type " + std::to_string(setting) + " size " + std::to_string(size));
    EXPECT_EQ(view.type(), setting);
    EXPECT_EQ(view.size(), size);
    EXPECT_EQ(view.planetRenderer->sharedMaterial(), looks.types[static_cast<size_t>(setting)].material);
    const UIPlanetView::PlanetType::Size& s = view.types[static_cast<size_t>(setting)].sizes[static_cast<size_t>(size)];
    EXPECT_FLOAT_EQ(view.planet->transform().localScale().x, s.planet);
    EXPECT_FLOAT_EQ(view.atmosphere->transform().localScale().x, s.atmosphere);
    EXPECT_EQ(screen->planetTypeParam->valueLabel->text(), view.GetTypeTag());
    EXPECT_EQ(screen->planetSizeParam->valueLabel->text(), view.GetSizeTag());
  };
  expectShown(1, 1);
  EXPECT_EQ(screen->planetTypeParam->valueLabel->text(), "Barren");
  driver.Tap(*screen->rightButton);
  expectShown(1, 2);
  driver.Tap(*screen->rightButton);
  expectShown(0, 0);
  EXPECT_EQ(screen->planetSizeParam->valueLabel->text(), "Small");
  // Sizes read apart: a large planet fills more of the picture than a small one.
  EXPECT_GT(view.types[0].sizes[2].planet, 1.5f * view.types[0].sizes[0].planet);
  // Every sphere and glow lies within the interface camera's depth range: nothing is cut off.
  UIManager* ui = UIManager::current();
  ASSERT_TRUE(ui && ui->uiCamera);
  const float eye = ui->uiCamera->transform().position().z;
  for (const UIPlanetView::PlanetType& t : view.types)
    for (const UIPlanetView::PlanetType::Size& s : t.sizes) {
      EXPECT_GT(view.planet->transform().position().z - s.planet, eye + ui->uiCamera->nearClipPlane);
      EXPECT_GT(view.atmosphere->transform().position().z, eye + ui->uiCamera->nearClipPlane);
    }

  // Drawn by the interface camera and turning while shown.
  EXPECT_EQ(view.planet->layer(), UIElement::UI_LAYER);
  EXPECT_EQ(view.atmosphere->layer(), UIElement::UI_LAYER);
  const engine::Quaternion before = view.planet->transform().localRotation();
  driver.Wait(0.5f);
  const engine::Quaternion turned = view.planet->transform().localRotation();
  EXPECT_GT(engine::Quaternion::Angle(before, turned), 2.0f);

  // Back to the main screen: hidden, and still.
  driver.Tap(*screen->closeButton);
  driver.Wait(0.5f);
  EXPECT_EQ(view.planet->layer(), UIElement::INVISIBLE_LAYER);
  EXPECT_EQ(view.atmosphere->layer(), UIElement::INVISIBLE_LAYER);
  const engine::Quaternion hidden = view.planet->transform().localRotation();
  driver.Wait(0.5f);
  EXPECT_EQ(view.planet->transform().localRotation(), hidden);
}

}  // namespace
