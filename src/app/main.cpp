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

int main(int argc, char** argv) {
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
