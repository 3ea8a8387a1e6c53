#pragma once
// The outside services the game talks to, installed once at start-up by the application (tests install
// their own). Each service (files, preferences, analytics, ads, store, and the publisher kit's outside
// services and remote configuration in kit/) has an interface in its own folder
// here and an accessor pair below; a further one gets the same.

#include <cstdint>
#include <memory>

#include "platform/services/ads/AdService.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/files/FileStore.h"
#include "platform/services/kit/KitServices.h"
#include "platform/services/kit/PrivacyServices.h"
#include "platform/services/kit/RemoteConfig.h"
#include "platform/services/prefs/Preferences.h"
#include "platform/services/purchase/PurchaseService.h"

namespace forge::eng {

// The raw file store. Reading it before one is installed is a program error (std::logic_error): nothing may
// guess where the player's files live.
FileStore& Files();
// Installs `store` (null uninstalls); returns the one it replaced.
std::shared_ptr<FileStore> SetFiles(std::shared_ptr<FileStore> store);
// The installed file store, or none.
std::shared_ptr<FileStore> InstalledFileStore();

// The platform preferences; in memory only until a persisted one is installed.
IPreferences& Prefs();
// Installs `prefs` (null puts a fresh in-memory one back); returns the one it replaced.
std::shared_ptr<IPreferences> SetPrefs(std::shared_ptr<IPreferences> prefs);
// Counts the preferences installed so far: tells the installed ones from any before them.
uint64_t PrefsInstalls();

// Where analytics events go; a RecordingAnalytics until another is installed.
IAnalytics& Analytics();
// Installs `analytics` (null puts a fresh recording one back); returns the one it replaced.
std::shared_ptr<IAnalytics> SetAnalytics(std::shared_ptr<IAnalytics> analytics);

// The ad network; a SimulatedAdNetwork on the device clock until another is installed.
IAdService& Ads();
// The installed network itself, for those that must tell a network installed in its place.
std::shared_ptr<IAdService> InstalledAdService();
// Installs `ads` (null puts a fresh simulated network back); returns the one it replaced.
std::shared_ptr<IAdService> SetAds(std::shared_ptr<IAdService> ads);

// The platform store; a SimulatedStore on the device clock, its account in memory, until another is
// installed.
IPurchaseService& Purchases();
// Installs `store` (null puts a fresh simulated store back); returns the one it replaced.
std::shared_ptr<IPurchaseService> SetPurchases(std::shared_ptr<IPurchaseService> store);

// The consent-management service; a SimulatedConsentService keeping nothing (outside the EEA) until another
// is installed.
IConsentService& Consent();
// Installs `consent` (null puts a fresh simulated one back); returns the one it replaced.
std::shared_ptr<IConsentService> SetConsent(std::shared_ptr<IConsentService> consent);

// The tracking-permission prompt; none on this platform until another is installed.
ITrackingPermissionService& TrackingPermission();
std::shared_ptr<ITrackingPermissionService> SetTrackingPermission(
    std::shared_ptr<ITrackingPermissionService> prompt);

// The store's age signals; the desktop's (no store) until another is installed.
IAgeSignalsService& AgeSignals();
std::shared_ptr<IAgeSignalsService> SetAgeSignals(std::shared_ptr<IAgeSignalsService> signals);

}  // namespace forge::eng
