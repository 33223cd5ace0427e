#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bl::ParseResult parsed = bl::parseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "brisklane: %s\n%s\n", parsed.error.c_str(), bl::usageLine());
    return 2;
  }
  if (parsed.options->help) {
    std::printf("%s\n%s", bl::usageLine(), bl::helpText());
    return 0;
  }
  return bl::runGame(*parsed.options);
}
