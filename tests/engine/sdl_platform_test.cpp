// The SDL layer turns window coordinates (top-left origin) into the game's
// (bottom-left), numbers fingers from 0 and drops touch-made mouse events.
#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/prefs.h"
#include "engine/gl/sdl_platform.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

// Feeds made-up SDL events through the real queue and checks what the game sees of them. Each step
// pushes events, lets SdlPlatform::PumpEvents translate them and then calls Input::BeginFrame,
// after which Input is queried; the order matters because the checks are about that one frame.
// Input, Screen and Prefs are static and shared between tests, so the fixture resets Input and the
// tests delete the keys they store. The last test needs no window and checks how stored window
// settings become device options.
class SdlPlatformTest : public enginetest::GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so without this check the SDL
    // calls below would still run.
    if (IsSkipped()) return;
    Input::Reset();
    // Pumping first brings waiting system events into the queue, so the flush removes them too and
    // the test sees only its own.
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
  // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the
  // mouse.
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
  // Window units are scaled to screen pixels, as the two sizes can differ: with a screen twice
  // kSize wide, x 10 becomes 20.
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
  // A quarter down from the top is three quarters up from the bottom.
  EXPECT_NEAR(Input::GetTouch(0).position.y, 0.75f * float(h), 1e-3f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  PushFinger(SDL_FINGERUP, 987654, 0.75f, 0.25f);
  PushButton(48, 16, false, SDL_TOUCH_MOUSEID);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  // A lifted finger is still listed in the frame where it ends, so the game can see the release.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST_F(SdlPlatformTest, F11AndAltEnterSwitchFullScreenAndTheStateIsStoredForTheNextRun) {
  // Clears any stored state, so the default of -1 below would reveal that nothing was saved.
  Prefs::DeleteKey(WindowPrefs::FULLSCREEN);
  SdlPlatform platform(*device_);
  const bool before = device_->fullscreen();
  PushKey(SDLK_F11, true);
  PushKey(SDLK_F11, false);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  // Checked only after the key was handled, since a driver without full screen shows itself by not
  // changing.
  if (device_->fullscreen() == before) GTEST_SKIP() << "this video driver has no full screen";
  EXPECT_EQ(Screen::fullScreen(), !before);
  EXPECT_EQ(Prefs::GetInt(WindowPrefs::FULLSCREEN, -1), before ? 0 : 1);

  PushKey(SDLK_RETURN, true, KMOD_LALT);
  PushKey(SDLK_RETURN, false, KMOD_LALT);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  EXPECT_EQ(device_->fullscreen(), before);
  EXPECT_EQ(Prefs::GetInt(WindowPrefs::FULLSCREEN, -1), before ? 1 : 0);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return)) << "Alt+Enter is the window's, not the game's";

  // The same key without Alt must reach the game and leave the window alone.
  PushKey(SDLK_RETURN, true);
  platform.PumpEvents();
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "Enter alone is the game's";
  EXPECT_EQ(device_->fullscreen(), before);
  PushKey(SDLK_RETURN, false);
  platform.PumpEvents();
  Prefs::DeleteKey(WindowPrefs::FULLSCREEN);
}

TEST(WindowPrefsTest, AStoredSizeInRangeAndTheFullScreenStateAreTakenOthersIgnored) {
  struct Case {
    int width, height, fullscreen;
    int wantWidth, wantHeight;
    bool wantFullscreen;
  };
  // Width and height are accepted or refused together: 639 x 600 gives 1280 x 720, not 1280 x 600.
  // The full-screen value is judged apart, and 7 is read as off.
  const Case cases[] = {
      {1024, 600, 0, 1024, 600, false},
      {1920, 1080, 1, 1920, 1080, true},
      {639, 600, 0, 1280, 720, false},                        // narrower than the interface fits
      {1024, 100, 0, 1280, 720, false},                       // too low
      {WindowPrefs::MAX_SIZE + 1, 720, 0, 1280, 720, false},  // no display is that wide
      {-5, -5, 7, 1280, 720, false},                          // not a state
  };
  for (const Case& c : cases) {
    Prefs::SetInt(WindowPrefs::WIDTH, c.width);
    Prefs::SetInt(WindowPrefs::HEIGHT, c.height);
    Prefs::SetInt(WindowPrefs::FULLSCREEN, c.fullscreen);
    GlDevice::Options o;
    WindowPrefs::Apply(o);
    EXPECT_EQ(o.width, c.wantWidth) << c.width << " x " << c.height;
    EXPECT_EQ(o.height, c.wantHeight) << c.width << " x " << c.height;
    EXPECT_EQ(o.fullscreen, c.wantFullscreen) << c.fullscreen;
    // The minimum is set on every row, even when the stored size is refused.
    EXPECT_EQ(o.minWidth, WindowPrefs::MIN_WIDTH);
  }
  // The keys must go before the final check, which covers a first start with nothing stored.
  for (const char* key : {WindowPrefs::WIDTH, WindowPrefs::HEIGHT, WindowPrefs::FULLSCREEN}) Prefs::DeleteKey(key);
  GlDevice::Options o;
  WindowPrefs::Apply(o);
  EXPECT_EQ(o.width, 1280) << "nothing stored: the default window";
  EXPECT_FALSE(o.fullscreen);
}

}  // namespace
