#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer scans library globals at exit. Mesa unloads its GL driver when
// the window closes, and the pointers in the driver's globals go with it, so
// everything the driver still owns would read as our leak. Sanitizer builds
// keep every library mapped instead.
extern "C" int dlclose(void*) { return 0; }
#endif

// glibc raises its mmap threshold after each large free, so the songs and
// mesh buffers made at load end up inside the heap, where what they leave
// behind stays resident. A fixed threshold gives every large block back to the
// system when it is freed; two arenas are plenty for the few threads that
// allocate (the clip worker, OpenAL's mixer, llvmpipe's), where one each kept
// memory no other thread could reuse.
void keepTheHeapLean() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
}

int main(int argc, char** argv) {
  keepTheHeapLean();
  std::vector<std::string> args(argv + 1, argv + argc);
  bl::ParseResult parsed = bl::parseOptions(args);
  if (!parsed.options) {
    bl::printBadRun(parsed.error);
    return 2;
  }
  if (parsed.options->version) {
    std::printf("brisklane %s\n", bl::versionText());
    return 0;
  }
  if (parsed.options->help) {
    std::printf("%s\n%s", bl::usageLine(), bl::helpText());
    return 0;
  }
  return bl::runGame(*parsed.options);
}
