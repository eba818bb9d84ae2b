/*
 * Checks the share links at two levels: first the functions that build them from settings, then
 * the component whose buttons open them through the device. Every test starts from one good set of
 * settings and changes single entries, so a refusal can be traced to the entry changed. The store
 * link is built first and then travels inside the link of each network as one escaped value. Bad
 * values must be refused both when a link is built and when the content is checked.
 */
#include "menus/ShareIt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/Settings.h"
#include "engine/scene/ComponentType.h"
#include "menus/MenuWorld.h"
#include "menus/ShareLinks.h"

namespace test {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

const Values kGood = {{"storeHost", "play.google.com"},
                      {"packageIdentifier", "com.example.stagbow"},
                      {"facebookShareHost", "www.facebook.com"},
                      {"twitterShareHost", "twitter.com"}};

// Entries in `changes` replace those of kGood and the others stay good; with no argument the
// result is the good set itself.
std::shared_ptr<const engine::Settings> settings(const Values& changes = {}) {
  Values v = kGood;
  for (const auto& [key, value] : changes) {
    v[key] = value;
  }
  return std::make_shared<const engine::Settings>("app", v);
}

// The & before hl must become %26. Left bare, it would end the shared value and hand hl to the
// share page as a parameter of its own.
constexpr const char* kEscapedStoreLink =
    "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.example.stagbow%26hl%3Den";

TEST(ShareLinksTest, TheStoreLinkTravelsAsOneEscapedQueryValue) {
  EXPECT_EQ(menus::storeLink(*settings()),
            "https://play.google.com/store/apps/details?id=com.example.stagbow&hl=en");
  EXPECT_EQ(menus::facebookShareLink(*settings()),
            std::string("https://www.facebook.com/sharer/sharer.php?u=") + kEscapedStoreLink);
  EXPECT_EQ(menus::twitterShareLink(*settings()),
            std::string("https://twitter.com/home?status=") + kEscapedStoreLink);
}

TEST(ShareLinksTest, EscapingKeepsTheLinkWhole) {
  struct Case {
    const char* link;
    const char* shared;
  };
  // A space becomes %20, and a real plus becomes %2B because query readers often take a bare + for
  // a space. The accented letter is two bytes in UTF-8, so it gives two escapes, %C3%A9. Letters,
  // digits and - _ . ~ pass unchanged.
  const Case cases[] = {
      {"https://a.example/x?id=1&hl=en", "https%3A%2F%2Fa.example%2Fx%3Fid%3D1%26hl%3Den"},
      {"https://a.example/my game", "https%3A%2F%2Fa.example%2Fmy%20game"},
      {"https://a.example/?q=a+b#top", "https%3A%2F%2Fa.example%2F%3Fq%3Da%2Bb%23top"},
      {"https://a.example/caf\xC3\xA9", "https%3A%2F%2Fa.example%2Fcaf%C3%A9"},
      {"A-z_0.9~", "A-z_0.9~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menus::shareLink("https://share.example/s", "u", c.link),
              std::string("https://share.example/s?u=") + c.shared)
        << c.link;
  }
}

TEST(ShareLinksTest, SettingsThatWouldChangeWhereALinkGoesAreRefused) {
  // A slash or question mark in a host would turn the rest into path or query, and with an @ the
  // real host is the part after it. The identifiers fail on an added parameter, a missing dot, an
  // empty part and a part that starts with a digit.
  const Values bad[] = {
      {{"storeHost", "evil.example/x?"}},
      {{"facebookShareHost", "www.facebook.com@evil.example"}},
      {{"twitterShareHost", ""}},
      {{"packageIdentifier", "com.example.stagbow&id=other"}},
      {{"packageIdentifier", "stagbow"}},
      {{"packageIdentifier", "com..stagbow"}},
      {{"packageIdentifier", "com.9lives"}},
  };
  for (const Values& b : bad) {
    const auto links = settings(b);
    // Both links are built because each share host appears in just one of them, while the store
    // settings go into both.
    const auto both = [&] {
      menus::facebookShareLink(*links);
      menus::twitterShareLink(*links);
    };
    EXPECT_THROW(both(), std::invalid_argument) << b.begin()->first << " = " << b.begin()->second;
  }
  // A missing entry raises a different exception from an entry with a bad value.
  EXPECT_THROW(menus::storeLink(engine::Settings("empty", {})), std::out_of_range);
}

// The share buttons of the menu, opening their links through the device.
class ShareItTest : public MenuWorld {
 protected:
  void start(const std::shared_ptr<const engine::Settings>& links) {
    startScene(1, [links](engine::World& w) {
      auto& share = w.createObject("Share").addComponent<ShareIt>();
      share.mySkin = makeSkin("share", 2);
      share.linkSettings = links;
    });
  }
};

TEST_F(ShareItTest, EachButtonOpensItsNetworksSharePage) {
  start(settings());
  tap({0.5f * kW, 0.88f * kH, 0.15f * kW, 0.08f * kH});
  tap({0.7f * kW, 0.88f * kH, 0.15f * kW, 0.08f * kH});
  // Asserted, not expected, because the next lines index the list. Its order is the order of the
  // taps.
  ASSERT_EQ(world.device().openedUrls().size(), 2u);
  EXPECT_EQ(world.device().openedUrls()[0], menus::facebookShareLink(*settings()));
  EXPECT_EQ(world.device().openedUrls()[1], menus::twitterShareLink(*settings()));
}

TEST_F(ShareItTest, ContentWithoutWorkingLinksIsRefusedWhenItLoads) {
  start(settings());
  ShareIt& share = *world.find("Share")->getComponent<ShareIt>();
  const engine::ComponentType& type = engine::componentTypeOf<ShareIt>();
  EXPECT_NO_THROW(type.check(share));
  share.linkSettings = settings({{"twitterShareHost", "twitter.com/evil"}});
  EXPECT_THROW(type.check(share), std::invalid_argument);
  share.linkSettings = nullptr;
  EXPECT_THROW(type.check(share), std::invalid_argument);
  // Good links are put back first, so that the skin with too few styles is the only reason left to
  // refuse.
  share.linkSettings = settings();
  share.mySkin = makeSkin("one style", 1);
  EXPECT_THROW(type.check(share), std::invalid_argument);
}

}  // namespace
}  // namespace test
