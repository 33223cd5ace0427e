// Libraries opened at run time: failures say what is missing instead of crashing.
#include <gtest/gtest.h>

#include "platform/core/shared_library.h"

namespace bl {
namespace {

TEST(SharedLibraryTest, MissingLibraryAndMissingSymbolAreNamedInTheError) {
  SharedLibrary missing;
  std::string error;
  EXPECT_FALSE(missing.open("libbrisklane-no-such-library.so.9", error));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_NE(error.find("libbrisklane-no-such-library.so.9"), std::string::npos) << error;

  SharedLibrary libc;
  ASSERT_TRUE(libc.open("libc.so.6", error)) << error;
  const char* const present[] = {"strlen", "memcpy"};
  void* slots[2] = {};
  EXPECT_TRUE(libc.lookUp(present, slots, 2, error));
  EXPECT_NE(slots[0], nullptr);
  EXPECT_NE(slots[1], nullptr);

  const char* const absent[] = {"strlen", "bl_no_such_function"};
  EXPECT_FALSE(libc.lookUp(absent, slots, 2, error));
  EXPECT_NE(error.find("bl_no_such_function"), std::string::npos) << error;
  EXPECT_EQ(slots[1], nullptr);
}

}  // namespace
}  // namespace bl
