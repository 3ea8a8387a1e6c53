#include "store/model/InGameStoreComponent.h"

#include "store/model/AdComponent.h"

namespace forge {

// The store's classes are header-only so far; this unit gives the library its object file.
static_assert(sizeof(AdComponent) > 0 && sizeof(ProfitBoostComponent) > 0);

}  // namespace forge
