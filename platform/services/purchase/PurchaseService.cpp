#include "platform/services/purchase/PurchaseService.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/services/files/FileStore.h"

namespace forge::eng {

SimulatedStore::SimulatedStore(SimulatedStoreConfig config, Clock clock)
    : config_(std::move(config)), clock_(std::move(clock)) {
    LoadAccount();
    // A run that buys nothing never writes the account, so the next one would not sweep what a killed write
    // of it left either.
    if (config_.files) config_.files->RemoveLeftovers(kAccountFile);
    // A new account, or one kept before accounts had a tag (its ids "sim-<n>" cannot meet the tagged ones).
    if (accountTag_.empty()) accountTag_ = FreeTag(Now());
}

// The clock's time, or the first time after it that no id the account holds is tagged with: an id of that
// tag at or above the next number would be handed out again, and the account, written with its tag, could
// not be read back.
std::string SimulatedStore::FreeTag(int64_t from) const {
    const auto taken = [&](const std::string& tag) {
        const std::string prefix = "sim-" + tag + "-";
        const auto holds = [&](const std::string& id) { return id.compare(0, prefix.size(), prefix) == 0; };
        return std::any_of(owned_.begin(), owned_.end(),
                           [&](const Owned& o) { return holds(o.transactionId); }) ||
               std::any_of(unfinished_.begin(), unfinished_.end(),
                           [&](const StoreTransaction& t) { return holds(t.transactionId); });
    };
    std::string tag = std::to_string(from);
    while (taken(tag) && from < std::numeric_limits<int64_t>::max()) tag = std::to_string(++from);
    return tag;
}

int64_t SimulatedStore::Now() const { return clock_ ? clock_() : DeviceClock().UtcNowMs(); }

void SimulatedStore::Later(std::function<void()> action, int64_t afterMs) {
    due_.push_back({Now() + afterMs, order_++, std::move(action)});
}

const StoreProduct* SimulatedStore::Find(const std::string& productId) const {
    for (const StoreProduct& p : products_)
        if (p.id == productId) return &p;
    return nullptr;
}

void SimulatedStore::SetNotifications(PurchaseNotifications notifications) { notify_ = std::move(notifications); }

void SimulatedStore::Init(const std::vector<StoreProduct>& products) {
    if (initStarted_) return;
    initStarted_ = true;
    products_ = products;
    Later(
        [this] {
            if (!config_.initSucceeds) return;
            initialized_ = true;
            if (notify_.stateChanged) notify_.stateChanged();
            // What was paid for and never finished comes again, oldest first.
            const std::vector<StoreTransaction> owed = unfinished_;
            for (const StoreTransaction& t : owed) Deliver(t);
            // Then the purchases put off at an earlier start, one sheet after another.
            if (config_.askPlayer) reaskLeft_ = deferred_.size();
            AskNextDeferred();
        },
        config_.initMs);
}

void SimulatedStore::Purchase(const std::string& productId) {
    ++purchasesAsked_;
    if (!initialized_) {
        if (notify_.failed) notify_.failed(productId);
        return;
    }
    const StoreProduct* product = Find(productId);
    const bool owned = std::any_of(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.productId == productId; });
    // An unknown product, or a permanent one the account owns already (a restore brings that back).
    if (!product || (product->kind == ProductKind::NonConsumable && owned)) {
        Later([this, productId] { if (notify_.failed) notify_.failed(productId); }, config_.latencyMs);
        return;
    }
    if (scripts_.empty() && config_.askPlayer) {
        // One sheet at a time: a second purchase while one asks is refused.
        if (asking_) {
            Later([this, productId] { if (notify_.failed) notify_.failed(productId); }, config_.latencyMs);
            return;
        }
        asking_ = productId;
        return;
    }
    PurchaseScript script;
    if (!scripts_.empty()) {
        script = scripts_.front();
        scripts_.pop_front();
    }
    Settle(productId, script);
}

void SimulatedStore::Settle(const std::string& productId, PurchaseScript script) {
    switch (script.outcome) {
        case PurchaseOutcome::Success:
            if (const std::optional<StoreTransaction> t = Charge(productId, script.quantity)) {
                Later([this, t = *t] { Deliver(t); }, config_.latencyMs);
                return;
            }
            [[fallthrough]];  // a charge the account cannot keep fails the purchase
        case PurchaseOutcome::Fail:
        case PurchaseOutcome::Cancel:
            Later([this, productId] { if (notify_.failed) notify_.failed(productId); }, config_.latencyMs);
            return;
        case PurchaseOutcome::Deferred:
            deferred_.push_back(productId);
            try {
                SaveAccount();
            } catch (const FileStoreError& e) {
                // Kept only in memory, it would be gone at the next start without a word: refused instead.
                deferred_.pop_back();
                EngineLogError("the purchase of " + productId +
                               " failed: the store's account cannot keep it (" + e.what() + ")");
                Later(
                    [this, productId] {
                        if (notify_.failed) notify_.failed(productId);
                    },
                    config_.latencyMs);
                return;
            }
            Later([this, productId] { if (notify_.pending) notify_.pending(productId); }, config_.latencyMs);
            return;
        case PurchaseOutcome::NoAnswer: return;
    }
}

void SimulatedStore::AnswerSheet(Answer answer) {
    if (!asking_) return;
    const std::string productId = *asking_;
    const bool again = askingDeferred_;
    asking_.reset();
    askingDeferred_ = false;
    if (answer == Answer::Defer) {
        Settle(productId, {PurchaseOutcome::Deferred, 1});
    } else if (again) {
        SettleOne(productId, answer == Answer::Buy);
    } else {
        Settle(productId, {answer == Answer::Buy ? PurchaseOutcome::Success : PurchaseOutcome::Cancel, 1});
    }
    AskNextDeferred();
}

bool SimulatedStore::SettleDeferred(bool approve) {
    if (deferred_.empty()) return false;
    const std::string productId = deferred_.front();
    deferred_.pop_front();
    if (reaskLeft_ > 0) --reaskLeft_;
    SettleOne(productId, approve);
    return true;
}

void SimulatedStore::SettleOne(const std::string& productId, bool approve) {
    if (approve) {
        const StoreProduct* product = Find(productId);
        const bool owned = std::any_of(owned_.begin(), owned_.end(),
                                       [&](const Owned& o) { return o.productId == productId; });
        if (product && !(product->kind == ProductKind::NonConsumable && owned)) {
            // The charge writes the account without the deferral.
            Settle(productId, {PurchaseOutcome::Success, 1});
            return;
        }
    }
    SaveAccountOrWarn("the deferred purchase of " + productId + " was settled");
    Later(
        [this, productId] {
            if (notify_.failed) notify_.failed(productId);
        },
        config_.latencyMs);
}

void SimulatedStore::AskNextDeferred() {
    if (!config_.askPlayer || asking_) return;
    while (reaskLeft_ > 0 && !deferred_.empty()) {
        const std::string productId = deferred_.front();
        deferred_.pop_front();
        --reaskLeft_;
        if (Find(productId)) {
            asking_ = productId;
            askingDeferred_ = true;
            return;
        }
        // A product the store no longer sells (or an edited line, of any length) cannot be bought: its sheet
        // could only fail it or put it off again at every start.
        EngineLogWarning("the purchase of " + productId.substr(0, 80) +
                         " put off earlier fails: the store no longer sells it");
        SettleOne(productId, false);
    }
}

std::vector<std::string> SimulatedStore::Deferred() const {
    std::vector<std::string> out;
    if (AskingAgain()) out.push_back(*asking_);
    out.insert(out.end(), deferred_.begin(), deferred_.end());
    return out;
}

void SimulatedStore::SaveAccountOrWarn(const std::string& what) {
    try {
        SaveAccount();
    } catch (const FileStoreError& e) {
        EngineLogWarning(what + ", but the store's account cannot be written (" + e.what() + ")");
    }
}

std::optional<StoreTransaction> SimulatedStore::Charge(const std::string& productId, int32_t quantity) {
    // Only what the account file reads back: a quantity out of that range would refuse every later start.
    quantity = std::clamp(quantity, int32_t{1}, kMaxQuantity);
    // The last number an account can count to: one more would be written as a negative number, which the
    // next start refuses.
    if (nextTransaction_ == std::numeric_limits<int64_t>::max()) {
        EngineLogError("the purchase of " + productId +
                       " failed: the store's account has used up its transaction numbers");
        return std::nullopt;
    }
    StoreTransaction t{"sim-" + accountTag_ + "-" + std::to_string(nextTransaction_++), productId, quantity,
                       "", false};
    unfinished_.push_back(t);
    const StoreProduct* product = Find(productId);
    bool newlyOwned = false;
    if (product && product->kind == ProductKind::NonConsumable) {
        const bool owned = std::any_of(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.productId == productId; });
        if (!owned) {
            owned_.push_back({productId, t.transactionId});
            newlyOwned = true;
        }
    }
    try {
        SaveAccount();
    } catch (const FileStoreError& e) {
        // A charge the account does not keep is not made: kept in memory, the next write of the account would
        // owe it (or own it) after all, and a later start would grant a purchase the player saw fail. Its
        // number stays taken.
        unfinished_.pop_back();
        if (newlyOwned) owned_.pop_back();
        // The write may have failed after the new file took the old one's place (flushing its folder): the
        // account is written again without the charge, so that the file does not owe it either.
        try {
            SaveAccount();
        } catch (const FileStoreError&) {
            // The disk refuses this write as well; a file that took the charge may still owe it.
        }
        EngineLogError("the purchase of " + productId + " failed: the store's account cannot be written (" +
                       e.what() + ")");
        return std::nullopt;
    }
    delivered_.push_back(t);
    return t;
}

void SimulatedStore::Deliver(const StoreTransaction& transaction) {
    ++successesDelivered_;
    if (notify_.success) notify_.success(transaction);
}

bool SimulatedStore::InjectDuplicate(const std::string& transactionId) {
    for (const StoreTransaction& t : delivered_) {
        if (t.transactionId != transactionId) continue;
        Later([this, t] { Deliver(t); }, config_.latencyMs);
        return true;
    }
    return false;
}

void SimulatedStore::ScriptPurchases(std::vector<PurchaseScript> scripts) { scripts_.assign(scripts.begin(), scripts.end()); }

void SimulatedStore::Restore() {
    if (!initialized_) {
        if (notify_.restoreResult) notify_.restoreResult(false);
        return;
    }
    if (restoreFails_) {
        restoreFails_ = false;
        Later([this] { if (notify_.restoreResult) notify_.restoreResult(false); }, config_.latencyMs);
        return;
    }
    Later(
        [this] {
            const std::vector<Owned> owned = owned_;
            for (const Owned& o : owned) Deliver({o.transactionId, o.productId, 1, "", true});
            if (notify_.restoreResult) notify_.restoreResult(true);
        },
        config_.latencyMs);
}

std::optional<StoreProductMetadata> SimulatedStore::Metadata(const std::string& productId) const {
    if (!initialized_ || !Find(productId)) return std::nullopt;
    const auto it = config_.metadata.find(productId);
    if (it == config_.metadata.end()) return std::nullopt;
    return it->second;
}

void SimulatedStore::Finish(const std::string& transactionId) {
    const auto it = std::find_if(unfinished_.begin(), unfinished_.end(),
                                 [&](const StoreTransaction& t) { return t.transactionId == transactionId; });
    finished_.push_back(transactionId);
    if (it == unfinished_.end()) return;
    unfinished_.erase(it);
    // The game has recorded it, so nothing is lost if this write is: still owed on disk, the transaction
    // comes again at the next start, where the game finds it granted and finishes it once more. So the
    // write need not wait for its folder to reach the disk (the next charge's write flushes it).
    try {
        SaveAccount(false);
    } catch (const FileStoreError& e) {
        EngineLogWarning("store transaction " + transactionId + " comes again at the next start: " +
                         "the store's account cannot be written (" + e.what() + ")");
    }
}

void SimulatedStore::Pump() {
    // Most frames have nothing on its way: no need to read the clock then.
    if (due_.empty()) return;
    const int64_t now = Now();
    for (;;) {
        auto it = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
            return a.atMs != b.atMs ? a.atMs < b.atMs : a.order < b.order;
        });
        if (it == due_.end() || it->atMs > now) return;
        std::function<void()> action = std::move(it->action);
        due_.erase(it);
        action();
    }
}

// The account file, one fact a line:
//     account <tag>
//     next <number>
//     owned <product id> <transaction id>
//     unfinished <transaction id> <product id> <quantity>
//     deferred <product id>
// A line that is none of these (a damaged file) throws FileStoreError: it would otherwise drop what the
// account owes, repeat its transaction ids or grant a quantity no store sells. So does a file without its
// next line, which every write puts in: cut short (empty, say), it would count its ids from 1 again, and a
// new purchase under an id that the save's ledger holds already would be taken for a repeat and not granted.
// Something at the file's place that is no regular file (a folder, a link that leads nowhere) cannot be read
// either: taken for no account, its place would be written over by the first purchase. Nor can an account in
// a folder that the store may not look into, which may hold one. Every word the store
// writes is printable ASCII, so a byte out of that range is damage as well: an id holding one (not UTF-8,
// say) would go into the save's ledger with its grant, and no save of the game could be written again. Each
// write ends the file with a line break: one that ends without was cut short, most likely inside a line
// that still reads (an id cut to its first digits), and the lines after it (what it owes) are lost.
void SimulatedStore::LoadAccount() {
    if (!config_.files) return;
    if (!config_.files->Present(kAccountFile)) {
        // None yet, unless something that is no folder stands at its folder's place: a link to a folder that
        // is not there (on a drive not mounted now) may hide an account, whose owed purchases a new one would
        // leave unseen, and no purchase of this run could be kept there.
        const std::string account(kAccountFile);
        const std::string folder = account.substr(0, account.rfind('/'));
        if (config_.files->Present(folder) && !config_.files->IsFolder(folder)) {
            const char* what = config_.files->Exists(folder)
                                   ? "a file"
                                   : "no folder the game can reach (a link to a drive not mounted, say)";
            throw FileStoreError(folder + ", the folder of " + account + ", is " + what +
                                 "; it is left as it is");
        }
        return;
    }
    const std::vector<uint8_t> bytes = config_.files->Read(kAccountFile);
    if (!bytes.empty() && bytes.back() != '\n') {
        throw FileStoreError(std::string(kAccountFile) + " is damaged: its last line was cut short");
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    bool counted = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        bool ok = false;
        if (kind == "next") {
            ok = static_cast<bool>(words >> nextTransaction_) && nextTransaction_ >= 1;
            counted = true;
        } else if (kind == "account") {
            ok = static_cast<bool>(words >> accountTag_);
        } else if (kind == "owned") {
            Owned o;
            ok = static_cast<bool>(words >> o.productId >> o.transactionId);
            if (ok) owned_.push_back(o);
        } else if (kind == "deferred") {
            std::string productId;
            ok = static_cast<bool>(words >> productId);
            if (ok) deferred_.push_back(productId);
        } else if (kind == "unfinished") {
            StoreTransaction t;
            ok = static_cast<bool>(words >> t.transactionId >> t.productId >> t.quantity) && t.quantity >= 1 &&
                 t.quantity <= kMaxQuantity;
            if (ok) {
                unfinished_.push_back(t);
                delivered_.push_back(t);
            }
        }
        const auto plain = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte > 0x20 && byte < 0x7f) || byte == ' ' || byte == '\t' || byte == '\r';
        };
        std::string rest;
        if (!ok || words >> rest || !std::all_of(line.begin(), line.end(), plain)) {
            // Shown as the printable text it should be: the bytes it holds instead would garble the message.
            std::string shown = line.substr(0, 80);
            std::replace_if(
                shown.begin(), shown.end(), [&](char c) { return !plain(c); }, '?');
            throw FileStoreError(std::string(kAccountFile) + " line " + std::to_string(number) +
                                 " is damaged: \"" + shown + "\"");
        }
    }
    if (!counted) {
        throw FileStoreError(std::string(kAccountFile) +
                             " is damaged: it has no \"next\" line (the file was cut short)");
    }
    // The next number is above every one this account has handed out: one at or below a number it still
    // lists would hand that id out again, and the game, whose ledger holds it, would grant nothing for the
    // new payment.
    if (accountTag_.empty()) return;
    const std::string ours = "sim-" + accountTag_ + "-";
    const auto check = [&](const std::string& id) {
        if (id.compare(0, ours.size(), ours) != 0) return;
        int64_t number = 0;
        std::istringstream digits(id.substr(ours.size()));
        if (digits >> number && number >= nextTransaction_) {
            throw FileStoreError(std::string(kAccountFile) + " is damaged: its next transaction number " +
                                 std::to_string(nextTransaction_) + " is not above " + id +
                                 ", which it holds");
        }
    };
    for (const Owned& o : owned_) check(o.transactionId);
    for (const StoreTransaction& t : unfinished_) check(t.transactionId);
}

void SimulatedStore::SaveAccount(bool flushFolder) {
    if (!config_.files) return;
    std::string text = "account " + accountTag_ + "\nnext " + std::to_string(nextTransaction_) + "\n";
    for (const Owned& o : owned_) text += "owned " + o.productId + " " + o.transactionId + "\n";
    for (const StoreTransaction& t : unfinished_)
        text += "unfinished " + t.transactionId + " " + t.productId + " " + std::to_string(t.quantity) + "\n";
    for (const std::string& productId : Deferred()) text += "deferred " + productId + "\n";
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    config_.files->Write(kAccountFile, std::span<const uint8_t>(data, text.size()),
                         {.flushFolder = flushFolder});
}

}  // namespace forge::eng
