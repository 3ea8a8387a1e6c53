#include "battle/model/BattlePropHelper.h"

namespace forge {

void BattlePropHelper::Get(Scene*, int32_t, int32_t) {}

}  // namespace forge
