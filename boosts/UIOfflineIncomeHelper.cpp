#include "boosts/UIOfflineIncomeHelper.h"

namespace forge {

CoTask<> UIOfflineIncomeHelper::ShowOfflineIncome(Scene*) {
    co_return;
}

}  // namespace forge
