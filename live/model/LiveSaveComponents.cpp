#include "live/model/LiveSaveComponents.h"

namespace forge {}  // namespace forge
