// Libraries opened at run time: failures say what is missing instead of crashing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/shared_library.h"

namespace bl {
namespace {

// The names are made up so that neither the library nor the symbol can exist; each error text must
// quote the name that failed.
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

  // The first name resolves and the second does not, and the call fails as a whole. The slots are
  // reused on purpose: slots[1] still holds memcpy's address from the lookup above, so null
  // afterwards shows that it was cleared.
  const char* const absent[] = {"strlen", "bl_no_such_function"};
  EXPECT_FALSE(libc.lookUp(absent, slots, 2, error));
  EXPECT_NE(error.find("bl_no_such_function"), std::string::npos) << error;
  EXPECT_EQ(slots[1], nullptr);
}

TEST(SharedLibraryTest, RuntimeApiFillsItsTableOnceOrSaysWhy) {
  // The pointers stand in the same order as the names below, since the table is filled by
  // position.
  struct LibcApi {
    size_t (*strlen_)(const char*);
    int (*abs_)(int);
  };
  const char* const names[] = {"strlen", "abs"};
  RuntimeApi<LibcApi> libc;
  EXPECT_EQ(libc.ifLoaded(), nullptr) << "nothing is opened before it is asked for";
  const LibcApi* api = libc.get("libc.so.6", names, 2);
  ASSERT_NE(api, nullptr) << libc.error();
  EXPECT_EQ(api->strlen_("brisk"), 5u);
  EXPECT_EQ(api->abs_(-3), 3);
  EXPECT_EQ(libc.ifLoaded(), api);

  // One name for a table of two pointers is refused, with an error, although the library itself
  // opens.
  RuntimeApi<LibcApi> wrongCount;
  EXPECT_EQ(wrongCount.get("libc.so.6", names, 1), nullptr) << "a table that does not match its names";
  EXPECT_FALSE(wrongCount.error().empty());
  RuntimeApi<LibcApi> missing;
  EXPECT_EQ(missing.get("libbrisklane-no-such-library.so.9", names, 2), nullptr);
  EXPECT_NE(missing.error().find("libbrisklane-no-such-library.so.9"), std::string::npos);
  // This library opens for the first object above, so null here comes from the remembered failure.
  EXPECT_EQ(missing.get("libc.so.6", names, 2), nullptr) << "a failed open is not retried";
}

}  // namespace
}  // namespace bl
