/*
 * Checks with two tables of cases which URIs isOpenableUri accepts and how escapeUri
 * percent-encodes text; a failing input is printed in quotes so that an empty string or leading
 * space shows.
 */
#include "platform/services/open_uri.h"

#include <gtest/gtest.h>

namespace bl::test {
namespace {

TEST(OpenUri, OnlyMailAndWebSchemesPass) {
  struct Case {
    const char* uri;
    bool openable;
  };
  // The scheme is matched without regard to case, so HTTPS passes and JavaScript stays refused. A
  // bare "mailto:", a single slash after "https:", and a space or newline before or inside the
  // address each refuse the URI.
  const Case cases[] = {
      {"mailto:team@example.com?subject=Hi%20there&body=", true},
      {"https://example.com/brisklane/index.html", true},
      {"http://example.com/", true},
      {"HTTPS://example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"ftp://example.com/", false},
      {"mailto:", false},
      {"https:/example.com", false},
      {"", false},
      {" https://example.com/", false},
      {"https://example.com/ --flag", false},
      {"https://example.com/\nfile:///x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableUri(c.uri), c.openable) << '"' << c.uri << '"';
  // Refused ones never reach the system.
  EXPECT_FALSE(openUri("file:///etc/passwd"));
  EXPECT_FALSE(openUri("javascript:alert(1)"));
}

TEST(OpenUri, EscapeForMailSubjectAndBody) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Escaping works byte by byte with lower-case hex: the e-acute is two bytes, c3 a9, and becomes
  // %c3%a9.
  const Case cases[] = {
      {"Hi there", "Hi%20there"},
      {"1+1", "1%2b1"},
      {"a/b", "a%2fb"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {"", ""},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
       "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"line\nnext\x7f", "line%0anext%7f"},
      {"keep-_.~*()Az09", "keep-_.~*()Az09"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeUri(c.text), c.escaped) << '"' << c.text << '"';
}

}  // namespace
}  // namespace bl::test
