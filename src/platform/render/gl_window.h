#pragma once
/// GlWindow: an SDL2 window with an OpenGL ES 3.0 context (vsync on when the
/// driver allows). Used by the game's window host, window tests and benchmarks.
#include <memory>
#include <string>

namespace bl {

struct WindowConfig {
  std::string title = "Brisklane";
  int width = 1280;  ///< pixels (windowed size)
  int height = 720;
  bool fullscreen = false;  ///< desktop fullscreen
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  ///< tests and benchmarks: no need to show it
  /// The screen turns a phone may take (SDL_HINT_ORIENTATIONS, e.g.
  /// "LandscapeLeft LandscapeRight"); empty: the platform's default.
  std::string orientations;
};

class GlWindow {
 public:
  /// Opens the window and context; null with `error` set (one line) when there
  /// is no display or no GL ES 3 driver.
  static std::unique_ptr<GlWindow> open(const WindowConfig& config, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Clears the back buffer (colour and depth) and flushes, without showing it.
  /// On a software driver the first frame would otherwise fault in those
  /// megabytes as it draws; done right after start-up, the driver's threads
  /// touch them while the game builds its first scene.
  void touchBuffers();
  /// Drawable size in pixels now.
  void drawableSize(int& width, int& height) const;
  void swap();
  bool fullscreen() const;
  void setFullscreen(bool on);
  /// How frames reach the screen: "glx" (shared memory on X11) or "egl".
  const std::string& presentPath() const { return presentPath_; }

 private:
  GlWindow() = default;
  /// One try at a window and context with the hints as they are set now.
  static std::unique_ptr<GlWindow> openWith(const WindowConfig& config, std::string& error);
  void* window_ = nullptr;   ///< SDL_Window, kept opaque so SDL stays out of this header
  void* context_ = nullptr;  ///< SDL_GLContext
  std::string presentPath_;
  bool ownsVideo_ = true;  ///< pairs the video subsystem's init in open()
};

}  // namespace bl
