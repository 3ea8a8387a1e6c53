#include "live/UnlockFeatureComponent.h"

namespace forge {

// The gates are header-only so far; this unit gives the library its object file.
static_assert(sizeof(UnlockFeatureComponent) > 0);

}  // namespace forge
