/*
 * Keeps one process-wide table of SDL functions, filled from the shared library by load(). api()
 * builds on load() and ends the program when that fails, while wasInit() asks for the table
 * without triggering a load.
 */
#include "platform/sdl/sdl_library.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/shared_library.h"

namespace bl::sdl {

namespace {

RuntimeApi<Api>& runtime() {
  static RuntimeApi<Api> r;
  return r;
}

// Names and Api's pointers expand from the same list, so both keep the same order.
#define BL_SDL_NAME(name) "SDL_" #name,
constexpr const char* kNames[] = {BL_SDL_FUNCTIONS(BL_SDL_NAME)};
#undef BL_SDL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

// The runtime soname of SDL 2 on every Linux: the one its -dev package links.
const Api* load() { return runtime().get("libSDL2-2.0.so.0", kNames, kCount); }

const Api& api() {
  if (const Api* a = load()) return *a;
  std::fprintf(stderr, "brisklane: %s\n", loadError().c_str());
  std::abort();
}

const std::string& loadError() {
  static std::string message;
  // Rebuilt on every call, so a reference kept from an earlier call shows the new text.
  message = runtime().error().empty() ? std::string()
                                      : runtime().error() + "; install SDL 2 (Debian: libsdl2-2.0-0)";
  return message;
}

Uint32 wasInit(Uint32 flags) {
  const Api* a = runtime().ifLoaded();
  return a ? a->WasInit(flags) : 0;
}

}  // namespace bl::sdl
