#pragma once

#include "state/ClassWide.h"

// Class-wide copy of the reward settings' instance flag, so the rewarded-ad adapters can read it
// without a reference to the settings object.
#define STAGBOW_REWARDED_ADDS_SETTINGS_VALUES(VALUE) \
  VALUE(bool, isRewardedAdsOneButtonClickStatic, false)

struct RewardedAddsSettingsState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_REWARDED_ADDS_SETTINGS_VALUES)
};

#undef STAGBOW_REWARDED_ADDS_SETTINGS_VALUES
