#pragma once
// The three outside services the kit asks before it starts anything that reports about the player: the
// consent-management service (with the ad network's consent form), the tracking-permission prompt and the
// store's age signals.
//
// Consent. On the desktop the consent service stands in for the phone's: what the player chose is kept in
// "consent.json" of the data folder; whether consent is needed at all follows the geography the file or the
// request names ("EEA" needs it, anything else does not). A form that is needed waits for the player's
// Accept or Decline (the desktop driver draws it over the game), or for the scripted answer of a headless
// run. Answers come with the latency the file sets, on the device clock, from Pump.
//
// Age signals. The answers may come from any thread. The desktop has no store to ask: every check answers
// at once that nothing is known of the player (no status, no age band), as the store does where it gives no
// signals.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/files/FileStore.h"

namespace forge::eng {

// ---- consent ----

enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
// "Unknown", "Required", "NotRequired", "Obtained".
const char* ConsentStatusName(ConsentStatus status);

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
    // Set only in developer mode: the geography to act as ("EEA") and the test devices' hashed ids.
    std::string debugGeography;
    std::vector<std::string> testDeviceHashedIds;
};

// No error: the call succeeded.
using ConsentDone = std::function<void(const std::optional<std::string>& error)>;

class IConsentService {
public:
    virtual ~IConsentService() = default;
    // Forgets what the player chose (developer mode).
    virtual void Reset() = 0;
    virtual ConsentStatus Status() const = 0;
    // What the player answered on the form, when they did: true for Accept.
    virtual std::optional<bool> Choice() const = 0;
    // Updates the consent information; `done` once.
    virtual void RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) = 0;
    // Shows the form when consent is required, else answers at once; `done` once the form is dismissed.
    virtual void LoadAndShowFormIfRequired(ConsentDone done) = 0;
    // Delivers what has come due (main thread, once a frame).
    virtual void Pump() {}
};

// For tests: every call waits until the test answers it.
class ScriptedConsentService final : public IConsentService {
public:
    void Reset() override {
        ++resets;
        status = ConsentStatus::Unknown;
        choice.reset();
    }
    ConsentStatus Status() const override { return status; }
    std::optional<bool> Choice() const override { return choice; }
    void RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) override;
    void LoadAndShowFormIfRequired(ConsentDone done) override;

    // Answers the waiting update: the status becomes `now` (on success).
    bool AnswerUpdate(ConsentStatus now, std::optional<std::string> error = {});
    // Answers the waiting form: accepted or declined (status Obtained), or an error.
    bool AnswerForm(bool accept, std::optional<std::string> error = {});
    bool UpdateWaiting() const { return static_cast<bool>(updateDone_); }
    bool FormWaiting() const { return static_cast<bool>(formDone_); }

    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<bool> choice;
    std::vector<ConsentRequest> requests;
    int resets = 0;
    int forms = 0;
    // The form throws this when set (a form that cannot be loaded).
    std::string formThrows;

private:
    ConsentDone updateDone_;
    ConsentDone formDone_;
};

struct SimulatedConsentConfig {
    // Where consent.json lives; none: nothing is kept.
    std::shared_ptr<FileStore> files;
    // The geography when neither the file nor the request names one: outside the EEA, no consent is needed.
    std::string geography = "other";
    // A headless run answers the form with this at once; none: the form waits for AnswerForm.
    std::optional<bool> scriptedChoice;
};

class SimulatedConsentService final : public IConsentService {
public:
    static constexpr const char* kStateFile = "consent.json";
    using Clock = std::function<int64_t()>;
    // Reads consent.json at once; a missing or damaged file counts as nothing chosen, and a damaged one asks
    // for consent again wherever the player is, at every start until a choice is made. The choice keeps a
    // damaged file aside as "consent.json.unreadable-<unix seconds>" first, and is not kept where that fails;
    // a file the system will not let it read is never written over. `clock` in milliseconds; the device
    // clock when empty.
    explicit SimulatedConsentService(SimulatedConsentConfig config = {}, Clock clock = {});

    void Reset() override;
    ConsentStatus Status() const override { return status_; }
    std::optional<bool> Choice() const override { return choice_; }
    void RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) override;
    void LoadAndShowFormIfRequired(ConsentDone done) override;
    void Pump() override;

    // The form is up, waiting for the player.
    bool Asking() const { return static_cast<bool>(formDone_) && formShown_; }
    // The player's answer on the form; kept in consent.json.
    void AnswerForm(bool accept);
    const std::string& Geography() const { return geography_; }

private:
    int64_t Now() const;
    void Later(std::function<void()> action);
    void Save();
    // Takes note of a consent.json that cannot be read, and says `why`.
    void Damaged(const std::string& why);

    SimulatedConsentConfig config_;
    Clock clock_;
    std::string geography_;
    std::string failWith_;  // the file's "error": every update fails with it
    bool unreadable_ = false;  // consent.json is there but cannot be read
    bool damagedInPlace_ = false;  // ... and is still there, to be kept aside before a choice goes in
    bool leftInPlace_ = false;     // ... and the system would not let it be read: never written over
    int64_t latencyMs_ = 0;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<bool> choice_;
    ConsentDone formDone_;
    bool formShown_ = false;
    struct Due {
        int64_t atMs;
        std::function<void()> action;
    };
    std::vector<Due> due_;
};

// ---- tracking permission ----

// The platform's prompt that lets the player allow tracking across apps. Where there is none (this
// platform), nothing is asked and nothing is allowed.
class ITrackingPermissionService {
public:
    virtual ~ITrackingPermissionService() = default;
    virtual bool HasPrompt() const = 0;
    // Asks the player; `done(authorised)` once.
    virtual void Request(std::function<void(bool authorised)> done) = 0;
};

class NoTrackingPrompt final : public ITrackingPermissionService {
public:
    bool HasPrompt() const override { return false; }
    void Request(std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

// ---- age signals ----

struct AgeSignalsAnswer {
    std::optional<int32_t> userStatus;
    std::optional<int32_t> ageLower;
    std::optional<int32_t> ageUpper;
    std::string installId;
    std::optional<int64_t> mostRecentApprovalDateMs;
};

struct AgeSignalsFailure {
    int32_t errorCode = 0;
    std::string className;  // the platform exception's class ("...AgeSignalsException")
    std::string message;
};

class IAgeSignalsService {
public:
    virtual ~IAgeSignalsService() = default;
    // Starts a check; exactly one of the two is called later, perhaps from another thread. Throws when the
    // check cannot be submitted.
    virtual void Check(std::function<void(AgeSignalsAnswer)> success,
                       std::function<void(AgeSignalsFailure)> failure) = 0;
};

// The desktop: nothing known.
class DesktopAgeSignals final : public IAgeSignalsService {
public:
    void Check(std::function<void(AgeSignalsAnswer)> success,
               std::function<void(AgeSignalsFailure)> failure) override;
};

// For tests: each check takes the next scripted outcome, delivered from a thread of its own; a check with
// no script left never answers (a platform that hangs).
class ScriptedAgeSignals final : public IAgeSignalsService {
public:
    struct Outcome {
        std::optional<AgeSignalsAnswer> answer;    // success
        std::optional<AgeSignalsFailure> failure;  // else this failure
    };
    ~ScriptedAgeSignals() override { Join(); }
    void Check(std::function<void(AgeSignalsAnswer)> success,
               std::function<void(AgeSignalsFailure)> failure) override;
    void Script(Outcome outcome);
    // Waits for every delivery begun so far.
    void Join();
    // Delivers a success now, on this thread, to the callbacks of the `index`th check (a late answer).
    bool DeliverLate(size_t index, AgeSignalsAnswer answer);
    size_t Checks() const { return checks_.size(); }
    // The next check throws this when set (it cannot be submitted).
    std::string throwOnCheck;

private:
    struct Pending {
        std::function<void(AgeSignalsAnswer)> success;
        std::function<void(AgeSignalsFailure)> failure;
    };
    std::mutex mutex_;
    std::vector<Outcome> scripts_;
    std::vector<Pending> checks_;
    std::vector<std::thread> threads_;
};

}  // namespace forge::eng
