/*
 * Holds one process-wide instance of each outside service and lets the application or a test swap
 * it. Each instance sits in a function-local static built on first use, so the initialisation
 * order of other source files does not matter. An accessor returns a reference to what is
 * installed at that moment; the matching setter replaces it and hands the old one back, so a test
 * can restore it afterwards. Services other than the file store always hold an object, since
 * installing null creates a default, and their accessors dereference without a check.
 */
#include "platform/services/Services.h"

#include <stdexcept>

namespace forge::eng {
namespace {

// Starts out null, unlike the holders below, which is why Files() tests it before dereferencing.
std::shared_ptr<FileStore>& InstalledFiles() {
    static std::shared_ptr<FileStore> store;
    return store;
}

std::shared_ptr<IPreferences>& InstalledPrefs() {
    static std::shared_ptr<IPreferences> prefs = std::make_shared<Preferences>();
    return prefs;
}

std::shared_ptr<IAnalytics>& InstalledAnalytics() {
    static std::shared_ptr<IAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    return analytics;
}

std::shared_ptr<IAdService>& InstalledAds() {
    static std::shared_ptr<IAdService> ads = std::make_shared<SimulatedAdNetwork>();
    return ads;
}

std::shared_ptr<IPurchaseService>& InstalledPurchases() {
    static std::shared_ptr<IPurchaseService> store = std::make_shared<SimulatedStore>();
    return store;
}

std::shared_ptr<IConsentService>& InstalledConsent() {
    static std::shared_ptr<IConsentService> consent = std::make_shared<SimulatedConsentService>();
    return consent;
}

std::shared_ptr<ITrackingPermissionService>& InstalledTracking() {
    static std::shared_ptr<ITrackingPermissionService> prompt = std::make_shared<NoTrackingPrompt>();
    return prompt;
}

std::shared_ptr<IAgeSignalsService>& InstalledAgeSignals() {
    static std::shared_ptr<IAgeSignalsService> signals = std::make_shared<DesktopAgeSignals>();
    return signals;
}

}  // namespace

IConsentService& Consent() {
    return *InstalledConsent();
}

std::shared_ptr<IConsentService> SetConsent(std::shared_ptr<IConsentService> consent) {
    // This copy keeps the replaced service alive past the assignment. Once the caller drops the
    // returned pointer and no other owner is left, references taken earlier from Consent() dangle;
    // the other setters work the same way.
    auto previous = InstalledConsent();
    InstalledConsent() = consent ? std::move(consent) : std::make_shared<SimulatedConsentService>();
    return previous;
}

ITrackingPermissionService& TrackingPermission() {
    return *InstalledTracking();
}

std::shared_ptr<ITrackingPermissionService> SetTrackingPermission(
    std::shared_ptr<ITrackingPermissionService> prompt) {
    auto previous = InstalledTracking();
    InstalledTracking() = prompt ? std::move(prompt) : std::make_shared<NoTrackingPrompt>();
    return previous;
}

IAgeSignalsService& AgeSignals() {
    return *InstalledAgeSignals();
}

std::shared_ptr<IAgeSignalsService> SetAgeSignals(std::shared_ptr<IAgeSignalsService> signals) {
    auto previous = InstalledAgeSignals();
    InstalledAgeSignals() = signals ? std::move(signals) : std::make_shared<DesktopAgeSignals>();
    return previous;
}

IPurchaseService& Purchases() { return *InstalledPurchases(); }

std::shared_ptr<IPurchaseService> SetPurchases(std::shared_ptr<IPurchaseService> store) {
    auto previous = InstalledPurchases();
    InstalledPurchases() = store ? std::move(store) : std::make_shared<SimulatedStore>();
    return previous;
}

std::shared_ptr<FileStore> InstalledFileStore() { return InstalledFiles(); }

IAdService& Ads() { return *InstalledAds(); }
// The shared pointer keeps the network alive, so a later comparison with the installed one cannot
// be fooled by a reused address.
std::shared_ptr<IAdService> InstalledAdService() {
    return InstalledAds();
}

std::shared_ptr<IAdService> SetAds(std::shared_ptr<IAdService> ads) {
    auto previous = InstalledAds();
    InstalledAds() = ads ? std::move(ads) : std::make_shared<SimulatedAdNetwork>();
    return previous;
}

FileStore& Files() {
    if (!InstalledFiles()) throw std::logic_error("no file store installed");
    return *InstalledFiles();
}

std::shared_ptr<FileStore> SetFiles(std::shared_ptr<FileStore> store) {
    // Null goes in as it is: after SetFiles(nullptr), Files() throws again.
    auto previous = std::move(InstalledFiles());
    InstalledFiles() = std::move(store);
    return previous;
}

IPreferences& Prefs() {
    return *InstalledPrefs();
}

namespace {
uint64_t prefsInstalls = 0;
}  // namespace

uint64_t PrefsInstalls() {
    return prefsInstalls;
}

std::shared_ptr<IPreferences> SetPrefs(std::shared_ptr<IPreferences> prefs) {
    // Counts calls, null ones included, because each puts an object in place. The default built on
    // first use is not counted, so the number is 0 until the first call.
    ++prefsInstalls;
    auto previous = InstalledPrefs();
    InstalledPrefs() = prefs ? std::move(prefs) : std::make_shared<Preferences>();
    return previous;
}

IAnalytics& Analytics() {
    return *InstalledAnalytics();
}

std::shared_ptr<IAnalytics> SetAnalytics(std::shared_ptr<IAnalytics> analytics) {
    auto previous = InstalledAnalytics();
    InstalledAnalytics() = analytics ? std::move(analytics) : std::make_shared<RecordingAnalytics>();
    return previous;
}

}  // namespace forge::eng
