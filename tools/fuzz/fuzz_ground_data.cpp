// Fuzz target: the ground data reader takes any bytes without crashing, and
// whatever it answers is a ground a race can be built on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "scenes/ground/ground_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Log::setQuiet(true);  // every bad input is logged; millions of lines say nothing
  bl::GroundDataResult r = bl::parseGroundData(std::string(reinterpret_cast<const char*>(data), size));
  // Broken or not, the answer is a closed road of some nodes.
  if (r.data.nodes.size() < 3) std::abort();
  return 0;
}
