// The SDL layer turns window coordinates (top-left origin) into the game's
// (bottom-left), numbers fingers from 0 and drops touch-made mouse events.
#include <SDL.h>

#include "engine/app/input.h"
#include "engine/gl/sdl_platform.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

class SdlPlatformTest : public enginetest::GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    if (IsSkipped()) return;
    Input::Reset();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Input::Reset();
    GlFrameTest::TearDown();
  }
  static void PushButton(int x, int y, bool down, Uint32 which) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    SDL_PushEvent(&e);
  }
  static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlPlatformTest, MouseAndFingersArriveWithTheOriginAtTheBottomLeft) {
  SdlPlatform platform(*device_);
  int w = Screen::width(), h = Screen::height();
  ASSERT_GT(h, 0);
  PushButton(10, 5, true, 0);
  ASSERT_TRUE(platform.PumpEvents());
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 10.0f * float(w) / kSize, 1e-3f);
  EXPECT_NEAR(Input::mousePosition().y, float(h) - 5.0f * float(h) / kSize, 1e-3f);
  PushButton(10, 5, false, 0);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);

  // A finger lands at the top right: it becomes finger 0, and the mouse copy
  // SDL would make of it does not press the button a second time.
  PushFinger(SDL_FINGERDOWN, 987654, 0.75f, 0.25f);
  PushButton(48, 16, true, SDL_TOUCH_MOUSEID);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 0.75f * float(w), 1e-3f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 0.75f * float(h), 1e-3f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  PushFinger(SDL_FINGERUP, 987654, 0.75f, 0.25f);
  PushButton(48, 16, false, SDL_TOUCH_MOUSEID);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
