#pragma once

#include <string_view>

namespace engine {
class Behaviour;
}

// What the rewarded adapters share: where an outcome text goes and how a reward is credited.
namespace ads {

// The status text of a network's rewarded adapter: its own object (for example
// "StatusOrvia") or, in one-click mode, the one text of the one-click button.
std::string_view rewardedStatusObject(std::string_view networkStatusObject);
// Writes the outcome into that status text; a missing object is skipped.
void writeRewardedStatus(const engine::Behaviour& adapter, std::string_view networkStatusObject,
                         std::string_view outcome);
// Credits a reward through the RewardedAddsSettings on the adapter's own object; the amount
// comes from those settings, never from the network.
void creditReward(const engine::Behaviour& adapter);

inline constexpr const char* kStatusAdmob = "StatusAdmob";
inline constexpr const char* kStatusAppLovin = "StatusAppLovin";
inline constexpr const char* kStatusOrvia = "StatusOrvia";
inline constexpr const char* kStatusOneClick = "StatusRewardOneClick";

inline constexpr const char* kUserRewarded = "User Rewarded";
inline constexpr const char* kUserFailed = "User Failed";
inline constexpr const char* kUserSkip = "User Skip";

}  // namespace ads
