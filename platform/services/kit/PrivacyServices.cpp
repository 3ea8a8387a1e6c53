/*
 * Answers consent and age-signal requests without a phone platform, either from a test script or
 * from a small state file. In the simulated service, requests are queued with a due time and
 * delivered by Pump, while the current status decides whether a form waits for an answer. An info
 * update has to be delivered before the form is asked for: a status still Unknown counts as no
 * form needed. A choice is written to the state file and read back by the next constructor.
 * Scripted age checks answer from their own threads, so their lists are guarded by a mutex.
 */
#include "platform/services/kit/PrivacyServices.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Obtained:
            return "Obtained";
        // Leaves the switch rather than returning, so a value outside the enum also ends as
        // "Unknown".
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

// ---- scripted consent ----

void ScriptedConsentService::RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) {
    requests.push_back(request);
    updateDone_ = std::move(done);
}

void ScriptedConsentService::LoadAndShowFormIfRequired(ConsentDone done) {
    // Thrown before the count goes up, so `forms` leaves out forms that failed to load; calls that
    // needed no form are counted.
    if (!formThrows.empty()) throw std::runtime_error(formThrows);
    ++forms;
    if (status != ConsentStatus::Required) {
        if (done) done(std::nullopt);
        return;
    }
    formDone_ = std::move(done);
}

bool ScriptedConsentService::AnswerUpdate(ConsentStatus now, std::optional<std::string> error) {
    if (!updateDone_) return false;
    // A failed update leaves the earlier status standing.
    if (!error) status = now;
    // The callback is taken out before it runs, so it may start another update without that one
    // being wiped afterwards. The member is emptied explicitly because a moved-from std::function
    // has no guaranteed state, and UpdateWaiting tests it.
    ConsentDone done = std::move(updateDone_);
    updateDone_ = {};
    done(error);
    return true;
}

bool ScriptedConsentService::AnswerForm(bool accept, std::optional<std::string> error) {
    if (!formDone_) return false;
    if (!error) {
        status = ConsentStatus::Obtained;
        choice = accept;
    }
    ConsentDone done = std::move(formDone_);
    formDone_ = {};
    done(error);
    return true;
}

// ---- simulated consent ----

SimulatedConsentService::SimulatedConsentService(SimulatedConsentConfig config, Clock clock)
    : config_(std::move(config)), clock_(std::move(clock)), geography_(config_.geography) {
    if (!config_.files) return;
    // The file is written only when a choice is made: the temporary file of a killed write would otherwise
    // wait for that.
    config_.files->RemoveLeftovers(kStateFile);
    try {
        if (!config_.files->Exists(kStateFile)) return;
        const auto bytes = config_.files->Read(kStateFile, 64 * 1024);
        // With exceptions switched off, malformed text gives a discarded value, which is no object
        // and so takes the damaged path below.
        const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!json.is_object()) {
            Damaged("it holds no JSON object");
            return;
        }
        // Each member is read on its own: one that is absent or of the wrong type leaves its
        // default and does not spoil the others.
        if (auto it = json.find("geography"); it != json.end() && it->is_string()) geography_ = *it;
        // Negative and fractional numbers are ignored and huge ones capped (18446744073709551615
        // becomes 9223372036854775807), so the latency is never negative. The overflow test in
        // Later relies on that.
        if (auto it = json.find("latencyMs"); it != json.end() && it->is_number_unsigned())
            latencyMs_ = static_cast<int64_t>(
                std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
        if (auto it = json.find("error"); it != json.end() && it->is_string()) failWith_ = *it;
        if (auto it = json.find("choice"); it != json.end() && it->is_string()) {
            if (*it == "accept") choice_ = true;
            if (*it == "decline") choice_ = false;
        }
        // A stored choice, decline included, counts as consent obtained, so the player is not
        // asked again at the next start.
        if (choice_) status_ = ConsentStatus::Obtained;
    } catch (const std::exception& e) {
        // A read the system refused (no permission, an input/output error) says nothing of what the file
        // holds: it stays as it is, never written over.
        if (const auto* io = dynamic_cast<const FileStoreError*>(&e); io && io->AccessFailed()) {
            unreadable_ = true;
            leftInPlace_ = true;
            EngineLogWarning(std::string(kStateFile) + " cannot be read (" + e.what() +
                             "); consent is asked afresh, and the file is left as it is");
            return;
        }
        Damaged(e.what());
    }
}

// Only marks the state; the file itself is moved by Save. The settings keep their defaults, since
// nothing was taken from the file.
void SimulatedConsentService::Damaged(const std::string& why) {
    unreadable_ = true;
    damagedInPlace_ = true;
    EngineLogWarning(std::string(kStateFile) + " cannot be read (" + why +
                     "); consent is asked afresh, and the file is kept aside once a choice is made");
}

int64_t SimulatedConsentService::Now() const {
    return clock_ ? clock_() : DeviceClock().UtcNowMs();
}

void SimulatedConsentService::Later(std::function<void()> action) {
    // A latency beyond the clock's range means never, not a sum that wraps round to the past.
    const int64_t now = Now();
    // The limit is compared by subtraction because the sum itself could overflow. At 1000 with a
    // latency of 250 the action is due at 1250.
    const int64_t at = now > std::numeric_limits<int64_t>::max() - latencyMs_
                           ? std::numeric_limits<int64_t>::max()
                           : now + latencyMs_;
    due_.push_back({at, std::move(action)});
}

void SimulatedConsentService::Pump() {
    if (due_.empty()) return;
    const int64_t now = Now();
    // Due actions are moved out before any runs, because an action may call Later and grow `due_`
    // under the loop. What it adds waits for the next Pump, even with no latency. Actions run in
    // the order they were queued, not by due time.
    std::vector<Due> ready;
    for (auto it = due_.begin(); it != due_.end();) {
        if (it->atMs <= now) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    for (Due& d : ready) d.action();
}

// Without a choice nothing is written. Otherwise the file is rewritten without it, keeping the
// geography, latency and error settings.
void SimulatedConsentService::Reset() {
    status_ = ConsentStatus::Unknown;
    if (!choice_) return;
    choice_.reset();
    Save();
}

void SimulatedConsentService::RequestInfoUpdate(const ConsentRequest& request, ConsentDone done) {
    // The request's geography holds for this update alone; `geography_`, which Save writes, is not
    // changed.
    const std::string geography = request.debugGeography.empty() ? geography_ : request.debugGeography;
    Later([this, geography, done = std::move(done)] {
        if (!failWith_.empty()) {
            if (done) done(failWith_);
            return;
        }
        // A file that cannot be read may have held a decline, and it hid where the player is: asked again.
        if (status_ != ConsentStatus::Obtained)
            status_ =
                geography == "EEA" || unreadable_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (done) done(std::nullopt);
    });
}

void SimulatedConsentService::LoadAndShowFormIfRequired(ConsentDone done) {
    // The status is judged at the call, not at delivery, so an update still queued does not count
    // yet.
    if (status_ != ConsentStatus::Required) {
        Later([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    formDone_ = std::move(done);
    // The callback is held from now on, but Asking stays false until the latency has passed and
    // the queued action marks the form as shown.
    formShown_ = false;
    Later([this] {
        formShown_ = true;
        if (config_.scriptedChoice) AnswerForm(*config_.scriptedChoice);
    });
}

void SimulatedConsentService::AnswerForm(bool accept) {
    // Nobody is waiting, or the form was already answered: a second answer changes nothing.
    if (!formDone_) return;
    status_ = ConsentStatus::Obtained;
    choice_ = accept;
    // Saved before the callback runs, so the choice has already gone to the store when the caller
    // carries on.
    Save();
    ConsentDone done = std::move(formDone_);
    formDone_ = {};
    formShown_ = false;
    done(std::nullopt);
}

void SimulatedConsentService::Save() {
    if (!config_.files || leftInPlace_) return;
    // The damaged file stays where it is until the choice replaces it (a run that ends before asks again at
    // the next start); it goes aside first, or nothing is written over it. One removed since has nothing
    // left to keep.
    if (damagedInPlace_ && config_.files->Present(kStateFile)) {
        try {
            // Milliseconds to whole seconds for the name: 1700000000123 gives 1700000000. On
            // failure `damagedInPlace_` stays set, so the next Save tries again.
            config_.files->KeepAside(kStateFile, Now() / 1000);
        } catch (const std::exception& e) {
            EngineLogWarning(std::string("the consent choice could not be kept: keeping the damaged ") +
                             kStateFile + " aside failed (" + e.what() + ")");
            return;
        }
    }
    damagedInPlace_ = false;
    nlohmann::json json = nlohmann::json::object();
    // Written only where it differs from the configured default: with "other" configured, "EEA" is
    // kept and "other" is left out.
    if (geography_ != config_.geography) json["geography"] = geography_;
    if (latencyMs_ != 0) json["latencyMs"] = latencyMs_;
    if (!failWith_.empty()) json["error"] = failWith_;
    if (choice_) json["choice"] = *choice_ ? "accept" : "decline";
    const std::string text = json.dump(2) + "\n";
    try {
        config_.files->Write(kStateFile,
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        // The choice still holds in memory for this run.
        EngineLogWarning(std::string("the consent choice could not be kept: ") + e.what());
    }
}

// ---- age signals ----

void DesktopAgeSignals::Check(std::function<void(AgeSignalsAnswer)> success,
                              std::function<void(AgeSignalsFailure)>) {
    // Called on the caller's thread before Check returns, with every optional empty.
    if (success) success(AgeSignalsAnswer{});
}

void ScriptedAgeSignals::Check(std::function<void(AgeSignalsAnswer)> success,
                               std::function<void(AgeSignalsFailure)> failure) {
    std::lock_guard lock(mutex_);
    // Fails one check only, since the text is cleared before the throw. That check is not recorded
    // and uses up no script.
    if (!throwOnCheck.empty()) {
        std::string what = std::move(throwOnCheck);
        throwOnCheck.clear();
        throw std::runtime_error(what);
    }
    // Recorded even when no script is left, so that DeliverLate can still answer a check that
    // hangs.
    checks_.push_back({success, failure});
    if (scripts_.empty()) return;
    Outcome outcome = std::move(scripts_.front());
    scripts_.erase(scripts_.begin());
    // The thread owns copies of the outcome and both callbacks, so it touches no member and needs
    // no lock.
    threads_.emplace_back([outcome = std::move(outcome), success, failure] {
        if (outcome.answer) {
            success(*outcome.answer);
        } else if (outcome.failure) {
            failure(*outcome.failure);
        }
    });
}

void ScriptedAgeSignals::Script(Outcome outcome) {
    std::lock_guard lock(mutex_);
    scripts_.push_back(std::move(outcome));
}

void ScriptedAgeSignals::Join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined without it: a callback still running may call Check
        // or Script, which need the mutex. Threads started after the swap are left for the next
        // Join.
        threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
}

bool ScriptedAgeSignals::DeliverLate(size_t index, AgeSignalsAnswer answer) {
    std::function<void(AgeSignalsAnswer)> success;
    {
        std::lock_guard lock(mutex_);
        if (index >= checks_.size()) return false;
        // Copied so the callback runs unlocked and may start a new check. The entry stays, so the
        // same index can be answered again.
        success = checks_[index].success;
    }
    success(std::move(answer));
    return true;
}

}  // namespace forge::eng
