// The screen a window shows when the game cannot start: the whole message,
// drawn where the camera sees it.
#include <gtest/gtest.h>

#include "engine/gl_fixture.h"
#include "engine/render/text.h"
#include "game/RefusalScene.h"
#include "ui/UIView.h"

namespace {

// Line breaking is tested on text alone and the drawing on pixels read back from a rendered frame.
// With a width of 24, "buildings[0].price must" has 23 characters and " be" would make 26, so the
// break falls before "be"; a word longer than the width stays whole on its own line.
TEST(RefusalScene, LongMessagesAreBrokenAtSpaces) {
  EXPECT_EQ(WrapText("technologies.json: buildings[0].price must be at most 2147483647", 24),
            "technologies.json:\nbuildings[0].price must\nbe at most 2147483647");
  EXPECT_EQ(WrapText("short", 24), "short");
  EXPECT_EQ(WrapText("averyveryverylongwordthatcannotbebroken x", 10), "averyveryverylongwordthatcannotbebroken\nx");
}

class RefusalScenePixelTest : public enginetest::GlFrameTest {};

TEST_F(RefusalScenePixelTest, TheMessageIsOnScreenInsideTheFrame) {
  // Without the font no text could be drawn, and the pixel counts would fail for a reason outside
  // the scene.
  if (!engine::Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
  BuildRefusalScene(world, "The game cannot start: technologies.json: is empty");
  Frame();
  engine::Texture shot;
  renderer_->ReadScreen(shot);
  int lit = 0, edge = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      engine::Color c = shot.GetPixel(x, y);
      // A pixel counts as text when red is above 0.3 and exceeds blue by more than 0.1, so white,
      // grey and bluish pixels are left out.
      if (c.r > 0.3f && c.r > c.b + 0.1f) {
        ++lit;
        // Text that runs off the screen would leave lit pixels in the outermost rows or columns.
        if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) ++edge;
      }
    }
  EXPECT_GT(lit, 8) << "the message is drawn in its colour (small on a 64-pixel screen)";
  EXPECT_EQ(edge, 0) << "and all of it fits inside the screen";
}

}  // namespace
