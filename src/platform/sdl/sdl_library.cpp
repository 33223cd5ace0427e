#include "platform/sdl/sdl_library.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/shared_library.h"

namespace bl::sdl {

namespace {

struct Loaded {
  SharedLibrary library;
  Api api;
  bool tried = false;
  bool ok = false;
  std::string error;
};

Loaded& state() {
  static Loaded s;
  return s;
}

#define BL_SDL_NAME(name) "SDL_" #name,
constexpr const char* kNames[] = {BL_SDL_FUNCTIONS(BL_SDL_NAME)};
#undef BL_SDL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

const Api* load() {
  Loaded& s = state();
  if (s.tried) return s.ok ? &s.api : nullptr;
  s.tried = true;
  // The runtime soname of SDL 2 on every Linux: the one its -dev package links.
  void* slots[kCount] = {};
  if (!s.library.open("libSDL2-2.0.so.0", s.error) || !s.library.lookUp(kNames, slots, kCount, s.error)) {
    s.error += "; install SDL 2 (Debian: libsdl2-2.0-0)";
    return nullptr;
  }
  int i = 0;
#define BL_SDL_TAKE(name) s.api.name = reinterpret_cast<decltype(&::SDL_##name)>(slots[i++]);
  BL_SDL_FUNCTIONS(BL_SDL_TAKE)
#undef BL_SDL_TAKE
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
