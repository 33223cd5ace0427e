#include "platform/render/gl_driver_preload.h"

#include <dlfcn.h>

#include <cstdlib>
#include <future>
#include <string>

#include "platform/core/startup_timeline.h"
#include "platform/sdl/sdl_library.h"

namespace bl::gl_driver_preload {

namespace {

// Where Mesa's loader looks for the DRI driver: LIBGL_DRIVERS_PATH, else the
// "dri" folder beside libGL. Every Mesa driver in that folder is one shared
// file, so mapping swrast_dri.so serves llvmpipe and the hardware drivers alike.
std::string driverFile(void* libGL) {
  if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
    std::string first(path);
    first = first.substr(0, first.find(':'));
    return first + "/swrast_dri.so";
  }
  Dl_info info{};
  void* symbol = dlsym(libGL, "glXGetProcAddressARB");
  if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return {};
  std::string lib(info.dli_fname);
  auto slash = lib.rfind('/');
  if (slash == std::string::npos) return {};
  return lib.substr(0, slash) + "/dri/swrast_dri.so";
}

// The handles stay open for the life of the process, as SDL's and Mesa's own do.
void mapDriver() {
  // SDL opens the same soname for GLX; the environment may name another.
  const char* gl = std::getenv("SDL_VIDEO_GL_DRIVER");
  void* libGL = dlopen(gl && *gl ? gl : "libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!libGL) return;
  std::string driver = driverFile(libGL);
  if (!driver.empty()) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

std::future<void>& worker() {
  static std::future<void> f;  // its destructor waits, so an early exit is safe
  return f;
}

}  // namespace

void start() {
  if (worker().valid()) return;
  sdl::load();
  startup_timeline::mark("SDL loaded");
  worker() = std::async(std::launch::async, mapDriver);
}

void wait() {
  if (worker().valid()) worker().wait();
}

}  // namespace bl::gl_driver_preload
