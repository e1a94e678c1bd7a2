#include "engine/gl/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {
namespace {
std::string gError;
int gSdlUsers = 0;

#if defined(__SANITIZE_ADDRESS__)
/// The GL driver (Mesa's *_dri.so, loaded by EGL or GLX) keeps allocations for
/// the process's life and is unloaded when the display closes. LeakSanitizer,
/// checking at exit, then sees them from an unknown module that no suppression
/// can name; kept loaded, they are reported as the driver's, which
/// scripts/lsan.supp suppresses. Sanitizer builds only.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && (std::strstr(info->dlpi_name, "_dri.so") || std::strstr(info->dlpi_name, "libgallium")))
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif
}  // namespace

const std::string& GlDevice::error() { return gError; }

std::unique_ptr<GlDevice> GlDevice::Create(const Options& o) {
  // Touches reach the game as touches; the platform's copies as mouse events are dropped.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    gError = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  ++gSdlUsers;
  std::unique_ptr<GlDevice> d(new GlDevice());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!d->window_) {
    gError = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  if (o.resizable && o.minWidth > 0 && o.minHeight > 0) SDL_SetWindowMinimumSize(d->window_, o.minWidth, o.minHeight);
  d->context_ = SDL_GL_CreateContext(d->window_);
  if (!d->context_) {
    gError = std::string("GL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(d->window_, d->context_);
  KeepGlDriverLoaded();
  if (epoxy_gl_version() < 33) {
    gError = "GL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return d;
}

GlDevice::~GlDevice() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (--gSdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GlDevice::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlDevice::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
bool GlDevice::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
bool GlDevice::SetFullscreen(bool value) {
  return SDL_SetWindowFullscreen(window_, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}
void GlDevice::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
