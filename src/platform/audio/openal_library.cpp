/*
 * Looks up the OpenAL functions in a shared library at run time and hands out one table of them;
 * loadOpenAl() reports failure as null, while oal() ends the program.
 */
#include "platform/audio/openal_library.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/shared_library.h"

namespace bl::audio_detail {

namespace {

RuntimeApi<OpenAlApi>& runtime() {
  static RuntimeApi<OpenAlApi> r;
  return r;
}

#define BL_OPENAL_NAME(name) #name,
// Made from the same macro list as the fields of OpenAlApi, so names and function pointers agree
// in order and number.
constexpr const char* kNames[] = {BL_OPENAL_FUNCTIONS(BL_OPENAL_NAME)};
#undef BL_OPENAL_NAME
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

const OpenAlApi* loadOpenAl() {
  static bool warned = false;
  const OpenAlApi* api = runtime().get("libopenal.so.1", kNames, kCount);
  if (!api && !warned) {
    warned = true;
    logWarning("audio: ", runtime().error(),
               "; install OpenAL Soft (Debian: libopenal1). The game stays silent");
  }
  return api;
}

const OpenAlApi& oal() {
  if (const OpenAlApi* a = loadOpenAl()) return *a;
  std::fprintf(stderr, "brisklane: OpenAL is not loaded\n");
  std::abort();
}

}  // namespace bl::audio_detail
