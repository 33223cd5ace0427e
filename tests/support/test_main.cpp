#include <gtest/gtest.h>

#include "platform/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer scans library globals at exit. Mesa unloads its GL driver when
// the last window closes, and the pointers in the driver's globals go with it,
// so everything the driver still owns would read as our leak. Sanitizer test
// runs keep every library mapped instead.
extern "C" int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests provoke errors on purpose; keep the output readable (counts still run).
  bl::Log::setQuiet(getenv("BL_TEST_LOG") == nullptr);
  return RUN_ALL_TESTS();
}
