#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace bl::sdl {

namespace {

struct Loaded {
  Api api;
  bool tried = false;
  bool ok = false;
  std::string error;
};

Loaded& state() {
  static Loaded s;
  return s;
}

}  // namespace

const Api* load() {
  Loaded& s = state();
  if (s.tried) return s.ok ? &s.api : nullptr;
  s.tried = true;
  // The runtime soname of SDL 2 on every Linux: the one its -dev package links.
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    const char* why = dlerror();
    s.error = std::string("cannot load SDL 2 (") + (why ? why : "unknown reason") +
              "); install the libsdl2-2.0-0 package";
    return nullptr;
  }
#define BL_SDL_LOOKUP(name)                                                            \
  s.api.name = reinterpret_cast<decltype(&::SDL_##name)>(dlsym(lib, "SDL_" #name));    \
  if (!s.api.name) {                                                                   \
    s.error = "the SDL 2 library lacks SDL_" #name "; it is older than the game needs"; \
    return nullptr;                                                                    \
  }
  BL_SDL_FUNCTIONS(BL_SDL_LOOKUP)
#undef BL_SDL_LOOKUP
  s.ok = true;
  return &s.api;
}

const Api& api() {
  if (const Api* a = load()) return *a;
  std::fprintf(stderr, "brisklane: %s\n", state().error.c_str());
  std::abort();
}

const std::string& loadError() { return state().error; }

Uint32 wasInit(Uint32 flags) {
  const Loaded& s = state();
  return s.ok ? s.api.WasInit(flags) : 0;
}

}  // namespace bl::sdl
