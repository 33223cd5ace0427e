// JSON from outside: whatever the text, reading never throws and never takes a
// member of the wrong type.
#include "platform/core/json_read.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

// The two flags differ for valid JSON whose top level is no object, such as an array or null:
// parseJson accepts it and parseJsonObject refuses it. A good object with text after it fails
// both.
TEST(JsonReadTest, OnlyAWholeJsonObjectParsesAsAnObject) {
  struct Case {
    const char* text;
    bool json;
    bool object;
  } cases[] = {
      {R"({"show_ads": true})", true, true},
      {"{}", true, true},
      {"", false, false},
      {"   ", false, false},
      {"[true]", true, false},
      {"\"false\"", true, false},
      {"false", true, false},
      {"null", true, false},
      {"<html><body>500</body></html>", false, false},
      {R"({"show_ads": true} trailing)", false, false},
      {R"({"show_ads": tru)", false, false},
      {"\xff\xfe{}", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseJson(c.text).has_value(), c.json);
    EXPECT_EQ(parseJsonObject(c.text).has_value(), c.object);
  }
}

TEST(JsonReadTest, MembersReadOnlyWithTheirOwnType) {
  auto doc = parseJsonObject(
      R"({"b": false, "s": "false", "n": 2.5, "i": 7, "big": 1e20, "a": [1], "o": {"x": 1}, "z": null})");
  ASSERT_TRUE(doc);
  // The result is an optional, so a stored false compares equal to false while a missing or
  // mistyped member gives nullopt. Callers can tell "off" from "not said".
  EXPECT_EQ(jsonBool(*doc, "b"), false);
  EXPECT_EQ(jsonBool(*doc, "s"), std::nullopt) << "a string is not a boolean";
  EXPECT_EQ(jsonBool(*doc, "z"), std::nullopt);
  EXPECT_EQ(jsonBool(*doc, "missing"), std::nullopt);
  EXPECT_EQ(jsonString(*doc, "s"), "false");
  EXPECT_EQ(jsonString(*doc, "n"), std::nullopt);
  EXPECT_EQ(jsonString(*doc, "missing", "fallback"), "fallback");
  EXPECT_EQ(jsonNumber(*doc, "n"), 2.5);
  EXPECT_EQ(jsonInt(*doc, "i"), 7);
  // 2.5 has a fraction, so it is refused and not cut to 2.
  EXPECT_EQ(jsonInt(*doc, "n"), std::nullopt);
  // 1e20 is whole but beyond even a 64-bit integer, whose limit is about 9.2e18, so it reads as
  // missing instead of overflowing.
  EXPECT_EQ(jsonInt(*doc, "big"), std::nullopt);
  EXPECT_NE(jsonArray(*doc, "a"), nullptr);
  EXPECT_EQ(jsonArray(*doc, "o"), nullptr);
  EXPECT_NE(jsonObject(*doc, "o"), nullptr);

  auto array = parseJson("[1, 2]");
  ASSERT_TRUE(array);
  EXPECT_EQ(jsonBool(*array, "b"), std::nullopt) << "members of a non-object read as missing";
}

}  // namespace
}  // namespace bl
