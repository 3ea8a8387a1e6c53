#pragma once
// The local A/B test's build suffix is drawn by the kit's start-up (QZSDKBundleBehaviour).

#include "publisher/startup/QZSDKBundleBehaviour.h"
