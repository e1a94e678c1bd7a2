// A small offscreen GL frame for pixel tests; tests skip when no context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_backend.h"

namespace enginetest {

class GlFrameTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  // One hidden window and renderer serve the whole suite. Without a device the renderer stays
  // null, which is what SetUp tests for.
  static void SetUpTestSuite() {
    engine::GlDevice::Options o;
    o.hidden = true;
    o.width = o.height = kSize;
    o.vsync = false;
    device_ = engine::GlDevice::Create(o).release();
    if (device_) renderer_ = new engine::GlRenderer(device_);
  }
  static void TearDownTestSuite() {
    // The renderer was built on the device, so it goes first. Nulling both lets another suite
    // start afresh, as these statics are shared by all suites using the fixture.
    delete renderer_;
    delete device_;
    renderer_ = nullptr;
    device_ = nullptr;
  }
  void SetUp() override {
    // Skipping leaves SetUp at once, so no null renderer becomes the current backend.
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core context could be made: " << engine::GlDevice::error();
    engine::Screen::SetSize(kSize, kSize);
    engine::RenderBackend::SetCurrent(renderer_);
  }
  void TearDown() override { engine::RenderBackend::SetCurrent(nullptr); }

  void Frame() { system_.Render(); }
  // Reads the whole screen back on each call, so it shows the last frame drawn; call Frame()
  // first.
  engine::Color Pixel(int x, int y) {
    engine::Texture t;
    renderer_->ReadScreen(t);
    return t.GetPixel(x, y);
  }
  static void ExpectColor(engine::Color got, engine::Color want, float eps = 0.02f) {
    EXPECT_NEAR(got.r, want.r, eps) << "red";
    EXPECT_NEAR(got.g, want.g, eps) << "green";
    EXPECT_NEAR(got.b, want.b, eps) << "blue";
  }

  engine::World world;
  engine::RenderSystem system_;
  static inline engine::GlDevice* device_ = nullptr;
  static inline engine::GlRenderer* renderer_ = nullptr;
};

}  // namespace enginetest
