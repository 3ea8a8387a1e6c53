/*
 * Supplies a Load that finishes without suspending or touching its argument.
 */
#include "live/GuideComponentView.h"

namespace forge {

CoTask<> GuideComponentViewSystem::Load(GuideComponentView*) { co_return; }

}  // namespace forge
