/*
 * Checks by tables of accepted and refused strings which text counts as a web address and which as
 * a bare host name.
 */
#include "engine/core/Url.h"

#include <gtest/gtest.h>

namespace {

using engine::isHostName;
using engine::isWebUrl;

TEST(UrlTest, OnlyHttpAndHttpsAddressesAreWebLinks) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=a.b&hl=en", true},
      {"http://twitter.com/home?status=x", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=a.b", false},
      {"--help", false},
      {"", false},
      {"https://a.example/has space", false},
      {"https://a.example/\nsecond line", false},
      {" https://a.example", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
  }
}

// Empty labels and hyphens at a label's end are refused, as are ports and user parts.
TEST(UrlTest, AHostNameIsLabelsOfLettersDigitsAndHyphens) {
  for (const char* good : {"play.google.com", "a", "x-1.example", "123.example"}) {
    EXPECT_TRUE(isHostName(good)) << good;
  }
  for (const char* bad : {"", ".a", "a.", "a..b", "-a.b", "a-.b", "a/b", "a@b", "a:80", "a b"}) {
    EXPECT_FALSE(isHostName(bad)) << bad;
  }
}

}  // namespace
