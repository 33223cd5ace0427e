#include "platform/render/gl_window.h"

#include "platform/sdl/sdl_library.h"
#include <epoxy/gl.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/startup_timeline.h"

namespace bl {

namespace {
SDL_Window* sdlOf(void* window) { return static_cast<SDL_Window*>(window); }
}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const WindowConfig& config, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Nothing to connect to: say so in one line before SDL's probes print theirs.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    error = "no display found (is DISPLAY set?); run with --headless to play without a window";
    return nullptr;
  }
#endif
  const sdl::Api* api = sdl::load();
  if (!api) {
    error = sdl::loadError() + "; run with --headless to play without a window";
    return nullptr;
  }
  startup_timeline::mark("SDL loaded");
  const sdl::Api& s = *api;
  // Read when the window is made: a phone then never turns the game to portrait.
  if (!config.orientations.empty()) s.SetHint(SDL_HINT_ORIENTATIONS, config.orientations.c_str());
  if (s.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + s.GetError() +
            "); is there a display? Run with --headless to play without one";
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing; a player
  // would face a game running in no window. Only take them when asked for.
  const char* driver = s.GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && strcasecmp(asked, driver) == 0)) {
    s.QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display found (is DISPLAY set?); run with --headless to play without a window";
    return nullptr;
  }
  startup_timeline::mark("SDL video started");
  // On X11 a GLES context made through EGL presents every frame with
  // xcb_put_image; the same context through GLX presents from shared memory,
  // about half the cost a frame. So GLX first, EGL when GLX cannot make one.
  // (SDL_OPENGL_ES_DRIVER in the environment still decides when set.)
  std::unique_ptr<GlWindow> w;
  for (const char* esDriver : {"0", "1"}) {
    s.SetHint(SDL_HINT_OPENGL_ES_DRIVER, esDriver);
    w = openWith(config, error);
    if (w) {
      w->presentPath_ = std::strcmp(esDriver, "0") == 0 ? "glx" : "egl";
      break;
    }
    logDiag("window: no GL ES 3 context through ", std::strcmp(esDriver, "0") == 0 ? "GLX" : "EGL", " (", error,
            ")");
  }
  if (!w) {
    s.QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  s.GL_SetSwapInterval(config.vsync ? 1 : 0);
  logInfo("window: video driver ", s.GetCurrentVideoDriver(), " (", w->presentPath_, "), ",
          reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

std::unique_ptr<GlWindow> GlWindow::openWith(const WindowConfig& config, std::string& error) {
  const sdl::Api& s = sdl::api();
  s.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  s.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  s.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  s.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  s.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  s.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  s.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  s.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // The video subsystem stays up for the next try; the destructor's quit
  // pairs with the init in open().
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = s.CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.width, config.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window (") + s.GetError() + "); run with --headless to play without one";
    w->ownsVideo_ = false;
    return nullptr;
  }
  startup_timeline::mark("window created");
  w->context_ = s.GL_CreateContext(sdlOf(w->window_));
  if (!w->context_) {
    error = std::string("no OpenGL ES 3 context (") + s.GetError() +
            "); run with --headless to play without one";
    w->ownsVideo_ = false;
    return nullptr;
  }
  s.GL_MakeCurrent(sdlOf(w->window_), w->context_);
  startup_timeline::mark("GL context made");
  if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
    error = "the GL driver offers no OpenGL ES 3.0; run with --headless to play without one";
    w->ownsVideo_ = false;
    return nullptr;
  }
  return w;
}

GlWindow::~GlWindow() {
  if (context_) sdl::api().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) sdl::api().DestroyWindow(sdlOf(window_));
  if (ownsVideo_) sdl::api().QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::drawableSize(int& width, int& height) const {
  sdl::api().GL_GetDrawableSize(sdlOf(window_), &width, &height);
}

void GlWindow::touchBuffers() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
}

void GlWindow::swap() { sdl::api().GL_SwapWindow(sdlOf(window_)); }

bool GlWindow::fullscreen() const {
  return (sdl::api().GetWindowFlags(sdlOf(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlWindow::setFullscreen(bool on) {
  sdl::api().SetWindowFullscreen(sdlOf(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace bl
