/*
 * Finds the title and price for a product id by comparing it with the store's rows one after
 * another and returning at the first match. The ad-removal rows are read straight from the config
 * table, while the others are reached through the scene's components, so a part of the store that
 * the scene lacks is skipped. The two helpers build the title from a localised name and the reward
 * amounts.
 */
#include "store/windows/StoreProductLabel.h"

#include <vector>

#include "game/model/GameTables.h"
#include "live/model/DailyForgeComponent.h"
#include "runtime/entity/Scene.h"
#include "store/StoreTrades.h"
#include "store/model/InGameStoreComponent.h"
#include "store/windows/UIInGameStore.h"
#include "ui/helper/TextFormat.h"
#include "ui/l10n/L10NHelper.h"

namespace forge {
namespace {

// The name of a section or a row, then the amounts its row shows (" ×50").
std::string StoreLabelTitle(const char* key, const std::vector<int64_t>& amounts = {}) {
    std::string title = L10NHelper::GetValue(key);
    // Amounts of 50 and 3 turn "Name" into "Name ×50, ×3"; an empty list leaves the name bare.
    for (size_t i = 0; i < amounts.size(); ++i)
        title += (i == 0 ? " \u00d7" : ", \u00d7") + std::to_string(amounts[i]);
    return title;
}

// A template because bundle and product records are separate types that both carry Rewards. The
// counts keep the record's order, which is also their order in the title.
template <class Doc>
std::vector<int64_t> StoreLabelCounts(const Doc& doc) {
    std::vector<int64_t> counts;
    for (const auto& reward : doc.Rewards) counts.push_back(reward.Count);
    return counts;
}

}  // namespace

std::optional<StoreProductLabel> StoreProductLabelHelper::Of(Scene* scene, const std::string& productId) {
    if (!scene) return std::nullopt;
    const Tables& tables = GameTables();
    // The rows in the order the store's grant matches them.
    if (const auto& row = tables.TbRemoveAd.Get(1); row.ProductId == productId)
        return StoreProductLabel{StoreLabelTitle("商店/限时去广告"), StorePriceText(row.Price)};
    if (const auto& row = tables.TbRemoveAd.Get(2); row.ProductId == productId)
        return StoreProductLabel{StoreLabelTitle("商店/永久去广告/标题"), StorePriceText(row.Price)};
    if (auto* diamonds = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene)) {
        for (DiamondTradePurchaseItem* item : diamonds->childDict) {
            const auto& row = tables.TbDiamondPurchase.Get(item->configId);
            if (row.ProductId != productId) continue;
            // The amount is asked of the live item and not read from the record, so the title
            // follows what the player's row shows at this moment.
            return StoreProductLabel{
                StoreLabelTitle("商店/钻石/标题", {DiamondTradePurchaseItemSystem::GetRewardValue(item)}),
                StorePriceText(row.Price)};
        }
    }
    if (auto* coins = InGameStoreHelper::FamilyOf<HammerCoinTradeComponent>(scene)) {
        for (HammerCoinTradePurchaseItem* item : coins->childDict) {
            const auto& row = tables.TbHammerCoinPurchase.Get(item->configId);
            if (row.ProductId != productId) continue;
            return StoreProductLabel{
                StoreLabelTitle("商店/锻造锤币/标题",
                                {HammerCoinTradePurchaseItemSystem::GetRewardValue(item)}),
                StorePriceText(row.Price)};
        }
    }
    // This family holds a single config id, so there is one record to compare and no list to walk.
    if (auto* autoForge = InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(scene)) {
        const auto& row = tables.TbDailyForgePurchase.Get(autoForge->configId);
        if (row.ProductId == productId)
            return StoreProductLabel{StoreLabelTitle("商店/自动锻造/标题"), StorePriceText(row.Price)};
    }
    // The pass hangs under the daily forging component and not under a store family, so both
    // levels are checked for null. Its price is formatted by TextFormat::GetCurrency, unlike the
    // StorePriceText of the other rows.
    if (auto* forge = scene->GetComponent<DailyForgingComponent>()) {
        if (auto* pass = forge->GetComponent<DailyForgeBattlePassTradeComponent>()) {
            const auto& row = DailyForgingModel::DocData(pass);
            if (row.ProductId == productId)
                return StoreProductLabel{StoreLabelTitle("锻造通行证界面/标题"),
                                         TextFormat::GetCurrency(row.Price)};
        }
    }
    // Bundles and single products share one title key, so only the counts and the price tell their
    // labels apart. A bundle with several rewards lists the count of each.
    if (StorePropComboBundle* bundle = InGameStoreHelper::BundleByProductId(scene, productId)) {
        const auto& row = tables.TbStorePropComboBundle.Get(bundle->configId);
        return StoreProductLabel{StoreLabelTitle("商店/稀有道具/标题", StoreLabelCounts(row)),
                                 StorePriceText(row.Price)};
    }
    if (StorePropProduct* product = InGameStoreHelper::PropProductByProductId(scene, productId)) {
        const auto& row = tables.TbStorePropProduct.Get(product->configId);
        return StoreProductLabel{StoreLabelTitle("商店/稀有道具/标题", StoreLabelCounts(row)),
                                 StorePriceText(row.Price)};
    }
    return std::nullopt;
}

}  // namespace forge
