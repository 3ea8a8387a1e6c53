// Feeds arbitrary bytes to the simulated store as its account file (Store/SimulatedAccount.txt, what was paid
// for and not yet granted), read as the game reads it when the store is made. A file the store refuses must
// throw FileStoreError and stay exactly as it was; a file it takes must keep every transaction it owes
// through the store's own write: charged and finished once more, the account reads back owing the same, and
// writes the same again (one transaction number further on).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/common/MemoryFileSystem.h"
#include "fuzz/common/NullLogSink.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/services/files/FileStore.h"
#include "platform/services/purchase/PurchaseService.h"

namespace {

using namespace forge;

const std::filesystem::path kRoot = "/fuzz";
const std::string kProduct = "fuzz.product";

bool Same(const std::vector<eng::StoreTransaction>& a, const std::vector<eng::StoreTransaction>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].transactionId != b[i].transactionId || a[i].productId != b[i].productId ||
            a[i].quantity != b[i].quantity)
            return false;
    }
    return true;
}

// Buys one unit of a consumable and finishes it, which leaves the account owing what it owed and writes it.
// False when the store cannot charge (its numbers used up) or the new id is one the account owes already.
bool ChargeAndFinish(eng::SimulatedStore& store) {
    const size_t owed = store.Unfinished().size();
    store.Init({{kProduct, eng::ProductKind::Consumable}});
    store.Pump();
    store.Purchase(kProduct);
    if (store.Unfinished().size() != owed + 1) return false;
    const std::string id = store.Unfinished().back().transactionId;
    for (size_t i = 0; i < owed; ++i)
        if (store.Unfinished()[i].transactionId == id) return false;
    store.Finish(id);
    return true;
}

// The account's text with its "next" number one further on.
std::optional<std::string> NextOneOn(const std::string& text) {
    const size_t at = text.find("\nnext ");
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + 6;
    const size_t end = text.find('\n', from);
    if (end == std::string::npos) return std::nullopt;
    const int64_t next = std::stoll(text.substr(from, end - from));
    return text.substr(0, from) + std::to_string(next + 1) + text.substr(end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::vector<uint8_t> input(data, data + size);
    const std::filesystem::path file = kRoot / eng::SimulatedStore::kAccountFile;
    const auto fs = fuzz::MemoryFileSystem::Holding(file, data, size);
    eng::SimulatedStoreConfig config;
    config.files = std::make_shared<eng::FileStore>(kRoot, fs);
    config.initMs = 0;
    config.latencyMs = 0;
    const auto clock = [] { return int64_t{1'700'000'000'000}; };

    std::optional<eng::SimulatedStore> store;
    try {
        store.emplace(config, clock);
    } catch (const eng::FileStoreError&) {
        // Refused, and left as it is for a person to mend.
        if (fs->files.size() != 1 || fs->files[file] != input) __builtin_trap();
        return 0;
    }
    const std::vector<eng::StoreTransaction> owed = store->Unfinished();
    if (!ChargeAndFinish(*store)) return 0;
    const std::vector<uint8_t> once = fs->files.at(file);

    std::optional<eng::SimulatedStore> again;
    try {
        again.emplace(config, clock);
    } catch (const eng::FileStoreError&) {
        __builtin_trap();  // the store wrote an account it cannot read
    }
    if (!Same(again->Unfinished(), owed)) __builtin_trap();
    if (!ChargeAndFinish(*again)) return 0;
    const std::vector<uint8_t>& twice = fs->files.at(file);
    const std::optional<std::string> expected = NextOneOn(std::string(once.begin(), once.end()));
    if (!expected || std::string(twice.begin(), twice.end()) != *expected) __builtin_trap();
    return 0;
}
