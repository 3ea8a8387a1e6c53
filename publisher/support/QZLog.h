#pragma once
// The kit's tagged log. Every line reads " QZSDKBundle/<tag>: <message>" and goes to the engine log at the
// matching level. The kit speaks up only as loud as its level allows: warnings and errors by default (its
// debug lines can name keys and ids, which no shipped log may hold); a negative level silences even errors.

#include <string>
#include <string_view>

namespace forge::kit {

enum class QZLogLevel : int { ERROR = 0, WARNING = 1, DEBUG = 2 };

class QZLog {
public:
    static constexpr const char* TAG = "QZSDKBundle";

    // Sets the level (any int: below ERROR nothing is written) and switches the kit's logging on.
    static void Initialize(QZLogLevel level);
    static QZLogLevel Level() { return _logLevel; }

    static void Log(std::string_view tag, std::string_view message);   // only at DEBUG
    static void LogW(std::string_view tag, std::string_view message);  // WARNING and up
    static void LogE(std::string_view tag, std::string_view message);  // ERROR and up

    // The lines of the managers that write to the platform log directly, with their own prefix in the
    // message (the consent manager, the tracking permission), under the same level.
    static void Direct(std::string_view message);   // only at DEBUG
    static void DirectW(std::string_view message);  // WARNING and up
    static void DirectE(std::string_view message);  // ERROR and up

    static void EnableLogs() { enabled_ = true; }
    static void DisableLogs() { enabled_ = false; }
    static bool IsLogsEnabled() { return enabled_; }

    static std::string Format(std::string_view tag, std::string_view message);

private:
    static inline QZLogLevel _logLevel = QZLogLevel::WARNING;
    static inline bool enabled_ = true;
};

}  // namespace forge::kit
