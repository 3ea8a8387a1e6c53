// The simulated store: nothing is delivered inside the call that asked (but the refusals before it is
// ready), a second start changes nothing, and its account on disk brings back what it still owes and owns.
// Also the analytics lines: an event with text values, a pipe in the file's place, a line cut short.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/files/FileStore.h"
#include "platform/services/purchase/PurchaseService.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/TempFolder.h"

namespace forge::eng {
namespace {

class PurchaseServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<SimulatedStore> Open(SimulatedStoreConfig config = {}) {
        config.files = files_;
        auto store = std::make_unique<SimulatedStore>(config, [this] { return now_; });
        PurchaseNotifications n;
        n.pending = [this](const std::string& id) { seen_.push_back("pending " + id); };
        n.stateChanged = [this] { seen_.push_back("ready"); };
        n.success = [this](const StoreTransaction& t) {
            seen_.push_back("success " + t.productId + " x" + std::to_string(t.quantity));
            lastTransaction_ = t.transactionId;
        };
        n.failed = [this](const std::string& id) { seen_.push_back("failed " + id); };
        n.restoreResult = [this](bool ok) { seen_.push_back(ok ? "restored" : "not restored"); };
        store->SetNotifications(n);
        return store;
    }
    void Run(SimulatedStore& store, int64_t ms = 1000) {
        for (int64_t t = 0; t < ms; t += 20) {
            now_ += 20;
            store.Pump();
        }
    }
    void Start(SimulatedStore& store) {
        store.Init(kProducts);
        Run(store);
    }

    const std::vector<StoreProduct> kProducts{{"pack", ProductKind::Consumable}, {"forever", ProductKind::NonConsumable}};
    testing::TempFolder folder_;
    std::shared_ptr<FileStore> files_ = std::make_shared<FileStore>(folder_.Path());
    int64_t now_ = 1000000;
    std::vector<std::string> seen_;
    std::string lastTransaction_;
};

TEST_F(PurchaseServiceTest, BeforeItIsReadyPurchasesAndRestoresFailAtOnceAndASecondInitDoesNothing) {
    auto store = Open();
    store->Purchase("pack");
    store->Restore();
    EXPECT_EQ(seen_, (std::vector<std::string>{"failed pack", "not restored"}));
    store->Init(kProducts);
    store->Init(kProducts);
    Run(*store);
    EXPECT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_.back(), "ready") << "once";
    store->Purchase("pack");
    store->Purchase("unknown");
    EXPECT_EQ(seen_.size(), 3u) << "nothing within the call";
    Run(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"failed pack", "not restored", "ready", "success pack x1", "failed unknown"}));
}

TEST_F(PurchaseServiceTest, WhatIsNotFinishedComesAgainAtTheNextStartAndARestoreBringsTheOwnedBack) {
    {
        auto store = Open();
        Start(*store);
        store->ScriptPurchases({{PurchaseOutcome::Success, 2}, {PurchaseOutcome::Success, 1}, {PurchaseOutcome::Success, 1}});
        store->Purchase("pack");
        Run(*store);
        store->Finish(lastTransaction_);
        store->Purchase("forever");
        Run(*store);
        store->Finish(lastTransaction_);
        store->Purchase("pack");
        Run(*store);
        ASSERT_EQ(store->Unfinished().size(), 1u) << "the last pack is still owed";
    }
    seen_.clear();
    auto store = Open();
    Start(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "success pack x1"}));
    const std::string owed = lastTransaction_;
    store->Finish(owed);
    EXPECT_TRUE(store->Unfinished().empty());
    seen_.clear();
    store->Restore();
    Run(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"success forever x1", "restored"})) << "the permanent product only";
    seen_.clear();
    store->Purchase("forever");
    Run(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"failed forever"})) << "owned already";
    seen_.clear();
    auto again = Open();
    Start(*again);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready"})) << "nothing owed any more";
}

// "Ask later" on the sheet leaves the purchase deferred, as one waiting for a parent: the account keeps it,
// and the sheet of the next start asks again. Bought then, it is charged and delivered once; cancelled, it
// fails; put off again, the start after asks once more. Nothing is charged until it is bought.
TEST_F(PurchaseServiceTest, ADeferredPurchaseIsKeptAndAskedAgainAtTheNextStartUntilSettled) {
    struct Case {
        const char* name;
        SimulatedStore::Answer answer;
        std::vector<std::string> seen;  // at the start that asks again
        bool askedOnceMore;             // at the start after
    };
    const std::vector<Case> cases = {
        {"bought", SimulatedStore::Answer::Buy, {"ready", "success pack x1"}, false},
        {"cancelled", SimulatedStore::Answer::Cancel, {"ready", "failed pack"}, false},
        {"put off again", SimulatedStore::Answer::Defer, {"ready", "pending pack"}, true},
    };
    SimulatedStoreConfig asks;
    asks.askPlayer = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.Path() / SimulatedStore::kAccountFile);
        {
            auto store = Open(asks);
            Start(*store);
            store->Purchase("pack");
            ASSERT_EQ(store->Asking(), "pack");
            EXPECT_FALSE(store->AskingAgain());
            store->AnswerSheet(SimulatedStore::Answer::Defer);
            Run(*store);
            EXPECT_EQ(store->Deferred(), std::vector<std::string>{"pack"});
            EXPECT_TRUE(store->Unfinished().empty()) << "nothing charged";
        }
        seen_.clear();
        {
            auto store = Open(asks);
            store->Init(kProducts);
            EXPECT_FALSE(store->Asking()) << "not before the store is ready";
            Run(*store);
            ASSERT_EQ(store->Asking(), "pack");
            EXPECT_TRUE(store->AskingAgain());
            EXPECT_EQ(seen_, std::vector<std::string>{"ready"});
            // A purchase while the sheet asks again is refused, as while any sheet asks.
            store->Purchase("forever");
            Run(*store);
            EXPECT_EQ(seen_.back(), "failed forever");
            seen_.pop_back();
            store->AnswerSheet(c.answer);
            Run(*store);
            EXPECT_EQ(seen_, c.seen);
            EXPECT_FALSE(store->Asking());
            if (!lastTransaction_.empty()) store->Finish(lastTransaction_);
            lastTransaction_.clear();
        }
        seen_.clear();
        auto store = Open(asks);
        Start(*store);
        EXPECT_EQ(seen_, std::vector<std::string>{"ready"}) << "nothing delivered again";
        EXPECT_EQ(store->Asking().has_value(), c.askedOnceMore);
        EXPECT_EQ(store->SuccessesDelivered(), 0);
    }
}

// A deferral the account cannot keep would be gone at the next start without a word: it fails at once.
TEST_F(PurchaseServiceTest, ADeferralTheAccountCannotKeepFailsThePurchase) {
    auto faulty = std::make_shared<testing::FaultyFileSystem>(testing::FaultyFileSystem::Fault::Error, 0);
    files_ = std::make_shared<FileStore>(folder_.Path(), faulty);
    auto store = Open();
    Start(*store);
    store->ScriptPurchases({{PurchaseOutcome::Deferred, 1}});
    store->Purchase("pack");
    Run(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "failed pack"}));
    EXPECT_TRUE(store->Deferred().empty());
    EXPECT_FALSE(store->SettleDeferred(true)) << "nothing left to approve";
}

// Several purchases put off are asked again one sheet after another, oldest first; one the player buys in
// the meantime (a permanent product) is not charged a second time when its deferral is bought.
TEST_F(PurchaseServiceTest, DeferredPurchasesAreAskedAgainOneAfterAnotherAndAnOwnedOneIsNotChargedTwice) {
    SimulatedStoreConfig asks;
    asks.askPlayer = true;
    {
        auto store = Open(asks);
        Start(*store);
        const std::pair<const char*, SimulatedStore::Answer> answers[] = {
            {"forever", SimulatedStore::Answer::Defer},
            {"pack", SimulatedStore::Answer::Defer},
            {"forever", SimulatedStore::Answer::Buy},
        };
        for (const auto& [id, answer] : answers) {
            store->Purchase(id);
            store->AnswerSheet(answer);
        }
        Run(*store);
        store->Finish(lastTransaction_);
        EXPECT_EQ(store->Deferred(), (std::vector<std::string>{"forever", "pack"}));
    }
    seen_.clear();
    auto store = Open(asks);
    Start(*store);
    EXPECT_EQ(store->Asking(), "forever");
    store->AnswerSheet(SimulatedStore::Answer::Buy);
    EXPECT_EQ(store->Asking(), "pack") << "the next one at once";
    store->AnswerSheet(SimulatedStore::Answer::Buy);
    Run(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "failed forever", "success pack x1"}));
    EXPECT_TRUE(store->Deferred().empty());
}

// A purchase put off for a product the store no longer sells (a later build dropped it, or the line was
// edited) could only fail on the sheet or be put off for ever: it is not asked about again, but fails at the
// start and leaves the account. The ones the store still sells are asked as before.
TEST_F(PurchaseServiceTest, ADeferredPurchaseOfAProductNoLongerSoldFailsInsteadOfBeingAskedAgain) {
    SimulatedStoreConfig asks;
    asks.askPlayer = true;
    {
        auto store = Open(asks);
        Start(*store);
        store->Purchase("pack");
        store->AnswerSheet(SimulatedStore::Answer::Defer);
        Run(*store);
    }
    const std::string gone = "pack_of_an_earlier_build";
    {
        std::ofstream account(folder_.Path() / SimulatedStore::kAccountFile, std::ios::app);
        account << "deferred " << gone << "\ndeferred pack\ndeferred retired_pack\n";
    }
    seen_.clear();
    {
        auto store = Open(asks);
        Start(*store);
        ASSERT_EQ(store->Asking(), "pack");
        store->AnswerSheet(SimulatedStore::Answer::Cancel);
        ASSERT_EQ(store->Asking(), "pack") << "the next one the store sells";
        store->AnswerSheet(SimulatedStore::Answer::Defer);
        EXPECT_FALSE(store->Asking()) << "the product no longer sold is not asked about";
        Run(*store);
        EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "failed pack", "failed " + gone, "pending pack",
                                                   "failed retired_pack"}));
        EXPECT_EQ(store->Deferred(), std::vector<std::string>{"pack"});
    }
    seen_.clear();
    auto store = Open(asks);
    Start(*store);
    EXPECT_EQ(seen_, std::vector<std::string>{"ready"}) << "the account holds them no more";
    EXPECT_EQ(store->Asking(), "pack");
}

// A damaged account is refused whole, not half read: a line it cannot read would drop a transaction it owes,
// restart its ids or grant a quantity no store sells. So is one cut short before its next line (or to
// nothing): its ids would start again at 1; one cut short inside a line that still reads, as the lines after
// it are lost; and one with a byte no word of it can hold (an id not UTF-8 would be kept in the save's
// ledger, which could then never be written); and one whose next number is not above an id it holds, which
// its next charge would hand out again for a payment the game then takes for one it has granted. The file is
// left as it was.
TEST_F(PurchaseServiceTest, ADamagedAccountIsRefusedAndLeftAsItWas) {
    {
        auto store = Open();
        Start(*store);
        store->Purchase("pack");
        Run(*store);
    }
    const std::vector<uint8_t> good = files_->Read(SimulatedStore::kAccountFile);
    const std::string text(good.begin(), good.end());
    for (const std::string& damaged :
         {text + "unfinished sim-x-9 pack 2000000000\n", text + "unfinished sim-x-9 pack\n",
          text + "next many\n", text + "owed sim-x-9 pack 1\n", text + "owned forever\n",
          text + "unfinished sim-x-9 pack 0\n", text.substr(0, text.find("next ")), std::string(),
          std::string(text).replace(text.find("sim-"), 4, "s\xffm-"), text + "owned forever sim-x",
          std::string(text).replace(text.find("next 2"), 6, "next 1")}) {
        SCOPED_TRACE(damaged);
        files_->Write(SimulatedStore::kAccountFile,
                      std::span(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
        EXPECT_THROW(Open(), FileStoreError);
        const std::vector<uint8_t> after = files_->Read(SimulatedStore::kAccountFile);
        EXPECT_EQ(std::string(after.begin(), after.end()), damaged);
    }
    files_->Write(SimulatedStore::kAccountFile, good);
    auto store = Open();
    EXPECT_EQ(store->Unfinished().size(), 1u) << "the good account still reads";
}

// An account kept before accounts had a tag gets one at its next start, and keeps what it owes under its old
// ids. The tag is the clock's time, unless an id the account holds already bears it (an edited file, say):
// written with that tag, the account would hold a number at or above its next one and never read again.
TEST_F(PurchaseServiceTest, AnAccountWithoutATagGetsOneThatNoIdItHoldsBears) {
    const int64_t start = now_;
    const std::string clockTag = "sim-" + std::to_string(start) + "-";
    const std::vector<std::pair<std::string, std::string>> accounts{
        {"next 3\nowned forever sim-1\nunfinished sim-2 pack 1\n", "sim-2"},
        {"next 2\nowned forever " + clockTag + "1\nunfinished " + clockTag + "7 pack 1\n", clockTag + "7"}};
    for (const auto& [untagged, owed] : accounts) {
        SCOPED_TRACE(untagged);
        now_ = start;
        files_->Write(SimulatedStore::kAccountFile,
                      std::span(reinterpret_cast<const uint8_t*>(untagged.data()), untagged.size()));
        std::string bought;
        {
            auto store = Open();
            Start(*store);
            ASSERT_EQ(store->Unfinished().size(), 1u);
            EXPECT_EQ(store->Unfinished()[0].transactionId, owed);
            store->Purchase("pack");
            Run(*store);
            bought = lastTransaction_;
            EXPECT_NE(bought, owed);
            store->Finish(bought);
        }
        auto again = Open();
        ASSERT_EQ(again->Unfinished().size(), 1u) << "the account reads back";
        EXPECT_EQ(again->Unfinished()[0].transactionId, owed);
        Start(*again);
        again->Purchase("pack");
        Run(*again);
        EXPECT_NE(lastTransaction_, bought) << "no id handed out twice";
        EXPECT_NE(lastTransaction_, owed);
    }
}

// Something at the account's place that is no file cannot be read either: it is refused, not taken for a new
// account whose first charge would be written over it.
TEST_F(PurchaseServiceTest, AnAccountThatIsNoFileIsRefusedAndLeftAsItWas) {
    const std::filesystem::path account = folder_.Path() / SimulatedStore::kAccountFile;
    std::filesystem::create_directories(account.parent_path());
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a link that leads nowhere");
        std::filesystem::remove_all(account);
        if (folder)
            std::filesystem::create_directory(account);
        else
            std::filesystem::create_symlink(folder_.Path() / "gone", account);
        EXPECT_THROW(Open(), FileStoreError);
        EXPECT_EQ(std::filesystem::is_directory(std::filesystem::symlink_status(account)), folder);
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(account)), !folder);
    }
    // Nor is an account taken for none in a folder the store cannot look into (no permission to search it, a
    // loop of links), behind a link to a folder that is not there (a drive not mounted), or where a file
    // stands in the folder's place.
    const std::filesystem::path store = account.parent_path();
    for (const std::string place : {"a loop of links", "a link to a folder not there", "a file"}) {
        SCOPED_TRACE(place);
        std::filesystem::remove_all(store);
        if (place == "a file") {
            std::ofstream(store) << "not a folder";
        } else {
            std::filesystem::create_symlink(
                place == "a loop of links" ? store.filename() : folder_.Path() / "gone", store);
        }
        EXPECT_THROW(Open(), FileStoreError);
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(store)), place != "a file");
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "gone")) << "nothing is made behind the link";
    }
}

// A charge that the account file cannot keep (a full disk) fails the purchase: it is not delivered, not owed
// by a later write of the account, and a permanent product is not owned by it.
TEST_F(PurchaseServiceTest, AChargeTheAccountCannotKeepFailsThePurchaseAndIsNeverGrantedLater) {
    for (const std::string product : {"pack", "forever"}) {
        SCOPED_TRACE(product);
        testing::TempFolder folder;
        // The account's first write (the charge) fails; every later one works.
        auto faulty = std::make_shared<testing::FaultyFileSystem>(testing::FaultyFileSystem::Fault::Error, 0);
        files_ = std::make_shared<FileStore>(folder.Path(), faulty);
        seen_.clear();
        {
            auto store = Open();
            Start(*store);
            EXPECT_NO_THROW(store->Purchase(product));
            Run(*store);
            EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "failed " + product}));
            EXPECT_TRUE(store->Unfinished().empty());
            store->Restore();
            Run(*store);
            EXPECT_EQ(seen_.back(), "restored");
            EXPECT_EQ(seen_.size(), 3u) << "nothing to restore";
            // The disk works again: the same product sells, and only that sale is owed.
            store->Purchase(product);
            Run(*store);
            EXPECT_EQ(seen_.back(), "success " + product + " x1");
            ASSERT_EQ(store->Unfinished().size(), 1u);
            store->Finish(lastTransaction_);
        }
        seen_.clear();
        auto store = Open();
        Start(*store);
        EXPECT_EQ(seen_, (std::vector<std::string>{"ready"})) << "the failed charge never comes";
    }
}

// Whichever step of the charge's write fails, what the next start finds owed is what the player saw: a
// purchase shown as failed never comes, one shown as bought comes again until it is finished. The last
// steps fail after the new account file has taken the old one's place.
TEST_F(PurchaseServiceTest, AChargeFailedAtAnyStepOfItsWriteIsOwedOnlyIfThePlayerSawItBought) {
    size_t before = 0, steps = 0;
    {
        testing::TempFolder folder;
        auto counting = std::make_shared<testing::FaultyFileSystem>();
        files_ = std::make_shared<FileStore>(folder.Path(), counting);
        auto store = Open();
        Start(*store);
        before = counting->steps.size();
        store->Purchase("forever");
        Run(*store);
        steps = counting->steps.size() - before;
    }
    ASSERT_GT(steps, 3u);
    for (size_t step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        testing::TempFolder folder;
        auto faulty = std::make_shared<testing::FaultyFileSystem>(testing::FaultyFileSystem::Fault::Error,
                                                                   static_cast<int>(before + step));
        files_ = std::make_shared<FileStore>(folder.Path(), faulty);
        seen_.clear();
        std::string shown;
        {
            auto store = Open();
            Start(*store);
            store->Purchase("forever");
            Run(*store);
            shown = seen_.back();
        }
        ASSERT_TRUE(shown == "failed forever" || shown == "success forever x1") << shown;
        seen_.clear();
        files_ = std::make_shared<FileStore>(folder.Path());
        auto store = Open();
        Start(*store);
        if (shown == "failed forever")
            EXPECT_EQ(seen_, (std::vector<std::string>{"ready"})) << faulty->failedStep;
        else
            EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "success forever x1"})) << faulty->failedStep;
    }
}

// An account at its last transaction number refuses the next charge instead of counting past it: the number
// would be kept negative, and the next start would refuse the account.
TEST_F(PurchaseServiceTest, AnAccountAtItsLastTransactionNumberFailsThePurchaseAndStillReads) {
    const std::string full = "account x\nnext 9223372036854775807\n";
    files_->Write(SimulatedStore::kAccountFile,
                  std::span(reinterpret_cast<const uint8_t*>(full.data()), full.size()));
    {
        auto store = Open();
        Start(*store);
        store->Purchase("pack");
        Run(*store);
        EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "failed pack"}));
    }
    EXPECT_NO_THROW(Open());
}

// A charge reaches the disk whole before its success is delivered; a finish, whose loss only brings the
// transaction again, leaves its folder's flush to the next charge.
TEST_F(PurchaseServiceTest, AChargeIsFlushedToTheDiskAndAFinishWaitsForTheNextCharge) {
    auto disk = std::make_shared<testing::FaultyFileSystem>();
    files_ = std::make_shared<FileStore>(folder_.Path(), disk);
    auto store = Open();
    Start(*store);
    const auto stepsOf = [&](const std::function<void()>& act) {
        disk->steps.clear();
        act();
        return disk->steps;
    };
    const auto folderFlushed = [](const std::vector<std::string>& steps) {
        return std::find(steps.begin(), steps.end(), "syncdir Store") != steps.end();
    };
    const std::vector<std::string> charge = stepsOf([&] {
        store->Purchase("pack");
        Run(*store);
    });
    ASSERT_EQ(seen_.back(), "success pack x1");
    EXPECT_TRUE(folderFlushed(charge)) << "the charge is on the disk before it is delivered";
    const std::vector<std::string> finish = stepsOf([&] { store->Finish(lastTransaction_); });
    const auto synced = std::find(finish.begin(), finish.end(), "sync");
    const auto renamed = std::find_if(finish.begin(), finish.end(),
                                      [](const std::string& step) { return step.starts_with("rename "); });
    ASSERT_NE(renamed, finish.end());
    EXPECT_LT(synced, renamed) << "the new file is whole on the disk before it takes the account's name";
    EXPECT_FALSE(folderFlushed(finish));
    EXPECT_TRUE(folderFlushed(stepsOf([&] {
        store->Purchase("pack");
        Run(*store);
    })));
    // The finish is in the file all the same: nothing is owed at the next start but the second charge.
    store->Finish(lastTransaction_);
    store.reset();
    seen_.clear();
    store = Open();
    Start(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready"}));
}

// A finish that the account file cannot keep is no failure of the call: the transaction stays owed on disk
// and comes again at the next start, for the game to finish once more.
TEST_F(PurchaseServiceTest, AFinishTheAccountCannotKeepComesAgainAtTheNextStart) {
    // The disk steps of a start and a charge, counted on a disk that never fails.
    auto counting = std::make_shared<testing::FaultyFileSystem>();
    {
        testing::TempFolder folder;
        files_ = std::make_shared<FileStore>(folder.Path(), counting);
        auto store = Open();
        Start(*store);
        store->Purchase("pack");
        Run(*store);
    }
    const int finishWrite = static_cast<int>(counting->steps.size());
    using Fault = testing::FaultyFileSystem::Fault;
    auto faulty = std::make_shared<testing::FaultyFileSystem>(Fault::Error, finishWrite);
    files_ = std::make_shared<FileStore>(folder_.Path(), faulty);
    {
        auto store = Open();
        Start(*store);
        store->Purchase("pack");
        Run(*store);
        ASSERT_EQ(seen_.back(), "success pack x1");
        EXPECT_NO_THROW(store->Finish(lastTransaction_));
        EXPECT_TRUE(store->Unfinished().empty());
    }
    const std::string owed = lastTransaction_;
    seen_.clear();
    auto store = Open();
    Start(*store);
    EXPECT_EQ(seen_, (std::vector<std::string>{"ready", "success pack x1"}));
    EXPECT_EQ(lastTransaction_, owed);
}

std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The events' names, in the order the file holds them.
std::vector<std::string> NamesIn(const std::string& file) {
    std::vector<std::string> names;
    for (const std::string& line : LinesOf(file)) {
        const size_t at = line.find("\"name\":\"") + 8;
        names.push_back(line.substr(at, line.find('"', at) - at));
    }
    return names;
}

TEST(JsonLinesAnalyticsTest, TextValuesFollowTheNumbersAndAreEscaped) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "analytics.jsonl").string();
    JsonLinesAnalytics sink(path);
    sink.TrackCustomEvent("KDV_Ad_Reward_1", {3, 4});
    sink.TrackCustomTextEvent("KDV_Ad_Reward_101", {"tarnvok_iap1", "a\"b"});
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("\"values\":[3,4]}"), std::string::npos) << first;
    EXPECT_EQ(first.find("texts"), std::string::npos) << "a line without texts is as before";
    EXPECT_NE(second.find("\"values\":[],\"texts\":[\"tarnvok_iap1\",\"a\\\"b\"]}"), std::string::npos) << second;
}

// A write that the disk cuts short (here: the file-size limit, as a full disk would) leaves no half line for
// the next event to run on from.
TEST(JsonLinesAnalyticsTest, ALineTheDiskCutsShortIsTakenBack) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "analytics.jsonl").string();
    JsonLinesAnalytics sink(path);
    sink.TrackCustomEvent("KDV_Ad_Reward_1", {1});
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(path));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = size + 10;
    auto log = std::make_shared<CapturingLogSink>();
    auto previousLog = SetLogSink(log);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    sink.TrackCustomEvent("KDV_Ad_Reward_2", {2});
    sink.TrackCustomEvent("KDV_Ad_Reward_2", {2});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    sink.TrackCustomEvent("KDV_Ad_Reward_3", {3});
    SetLogSink(previousLog);
    // Said once, with why.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_NE(log->entries[0].text.find("File too large"), std::string::npos) << log->entries[0].text;
    EXPECT_EQ(sink.Written(), 2);
    const std::vector<std::string> lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("{\"ms\":", 0), 0u) << line;
        EXPECT_EQ(line.find("{\"ms\":", 1), std::string::npos) << "one event a line: " << line;
    }
    EXPECT_NE(lines[1].find("\"name\":\"KDV_Ad_Reward_3\",\"values\":[3]}"), std::string::npos) << lines[1];
}

// Years of play do not fill the disk: the file moves aside when full, and only the latest two are kept.
TEST(JsonLinesAnalyticsTest, AFullFileMovesAsideAndOnlyTheLastTwoAreKept) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "analytics.jsonl").string();
    // Each line is some 35 to 50 bytes: a few fit under 200, and 20 events move the file aside several times.
    JsonLinesAnalytics sink(path, 200);
    for (int i = 0; i < 20; ++i) sink.TrackCustomEvent("E" + std::to_string(i), {i});
    EXPECT_EQ(sink.Written(), 20);
    std::vector<std::string> kept = NamesIn(path + ".1");
    const std::vector<std::string> newest = NamesIn(path);
    ASSERT_FALSE(kept.empty());
    ASSERT_FALSE(newest.empty());
    EXPECT_NE(kept.front(), "E0") << "the oldest events are gone";
    kept.insert(kept.end(), newest.begin(), newest.end());
    // The two files hold the latest events in order, with none missing between them.
    const int first = std::stoi(kept.front().substr(1));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], "E" + std::to_string(first + static_cast<int>(i)));
    EXPECT_EQ(kept.back(), "E19");
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 200u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

// The sink keeps its file open between events. One removed meanwhile would swallow the later lines, and one
// moved away (by a tool that keeps logs, say) is no longer the game's: it must not grow past the bound in its
// new place. Either way the next lines go to a new file at the path.
TEST(JsonLinesAnalyticsTest, AFileRemovedOrMovedAwayBetweenEventsMakesWayForANewOne) {
    for (const bool moveIt : {false, true}) {
        SCOPED_TRACE(moveIt ? "moved away" : "removed");
        testing::TempFolder folder;
        const std::string path = (folder.Path() / "analytics.jsonl").string();
        const std::string moved = (folder.Path() / "kept.jsonl").string();
        JsonLinesAnalytics sink(path, 200);
        sink.TrackCustomEvent("E0", {0});
        if (moveIt) {
            std::filesystem::rename(path, moved);
        } else {
            ASSERT_TRUE(std::filesystem::remove(path));
        }
        for (int i = 1; i < 20; ++i) sink.TrackCustomEvent("E" + std::to_string(i), {i});
        EXPECT_EQ(sink.Written(), 20);
        if (moveIt) {
            EXPECT_EQ(NamesIn(moved), std::vector<std::string>{"E0"});
        }
        const std::vector<std::string> newest = NamesIn(path);
        ASSERT_FALSE(newest.empty());
        EXPECT_EQ(newest.back(), "E19");
        EXPECT_LE(std::filesystem::file_size(path), 200u);
    }
}

TEST(JsonLinesAnalyticsTest, ANamedPipeInTheFilesPlaceIsPassedOverAtOnce) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "analytics.jsonl").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    JsonLinesAnalytics sink(path);
    // Nobody reads the pipe: a blocking open would wait here for ever.
    sink.TrackCustomEvent("KDV_Ad_Reward_1", {3});
    EXPECT_EQ(sink.Written(), 0);
}

}  // namespace
}  // namespace forge::eng
