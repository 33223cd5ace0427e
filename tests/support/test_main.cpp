#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests provoke errors on purpose; keep the output readable (counts still run).
  bl::Log::setQuiet(getenv("BL_TEST_LOG") == nullptr);
  return RUN_ALL_TESTS();
}
