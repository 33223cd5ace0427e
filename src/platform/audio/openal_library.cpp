#include "platform/audio/openal_library.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/shared_library.h"

namespace bl::audio_detail {

namespace {

struct Loaded {
  SharedLibrary library;
  OpenAlApi api;
  bool tried = false;
  bool ok = false;
};

Loaded& state() {
  static Loaded s;
  return s;
}

#define BL_OPENAL_NAME(name) #name,
constexpr const char* kNames[] = {BL_OPENAL_FUNCTIONS(BL_OPENAL_NAME)};
#undef BL_OPENAL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

const OpenAlApi* loadOpenAl() {
  Loaded& s = state();
  if (s.tried) return s.ok ? &s.api : nullptr;
  s.tried = true;
  std::string error;
  void* slots[kCount] = {};
  if (!s.library.open("libopenal.so.1", error) || !s.library.lookUp(kNames, slots, kCount, error)) {
    logWarning("audio: ", error, "; install OpenAL Soft (Debian: libopenal1). The game stays silent");
    return nullptr;
  }
  int i = 0;
#define BL_OPENAL_TAKE(name) s.api.name = reinterpret_cast<decltype(&::name)>(slots[i++]);
  BL_OPENAL_FUNCTIONS(BL_OPENAL_TAKE)
#undef BL_OPENAL_TAKE
  s.ok = true;
  return &s.api;
}

const OpenAlApi& oal() {
  if (const OpenAlApi* a = loadOpenAl()) return *a;
  std::fprintf(stderr, "brisklane: OpenAL is not loaded\n");
  std::abort();
}

}  // namespace bl::audio_detail
