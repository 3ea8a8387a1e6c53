/*
 * Filters the kit's lines by level and hands those that pass to the engine log. Warnings and
 * errors compare the numeric order of the levels, so a level cast from -1 fails each test and
 * silences them too. The tagged calls build their line through Format, while the Direct ones pass
 * the message on as it came.
 */
#include "publisher/support/QZLog.h"

#include "platform/engine/log/EngineLog.h"

namespace forge::kit {

namespace {
bool AtLeast(QZLogLevel level, QZLogLevel wanted) {
    return static_cast<int>(level) >= static_cast<int>(wanted);
}
}  // namespace

void QZLog::Initialize(QZLogLevel level) {
    _logLevel = level;
    EnableLogs();
}

std::string QZLog::Format(std::string_view tag, std::string_view message) {
    std::string text = " QZSDKBundle/";
    text.append(tag).append(": ").append(message);
    return text;
}

void QZLog::Log(std::string_view tag, std::string_view message) {
    // An exact match and not AtLeast: a level cast from 3 would write warnings and errors but no
    // debug lines.
    if (enabled_ && _logLevel == QZLogLevel::DEBUG)
        eng::EngineLog(eng::LogLevel::Plain, Format(tag, message));
}

void QZLog::LogW(std::string_view tag, std::string_view message) {
    if (enabled_ && AtLeast(_logLevel, QZLogLevel::WARNING)) eng::EngineLogWarning(Format(tag, message));
}

void QZLog::LogE(std::string_view tag, std::string_view message) {
    if (enabled_ && AtLeast(_logLevel, QZLogLevel::ERROR)) eng::EngineLogError(Format(tag, message));
}

void QZLog::Direct(std::string_view message) {
    if (enabled_ && _logLevel == QZLogLevel::DEBUG)
        eng::EngineLog(eng::LogLevel::Plain, std::string(message));
}

void QZLog::DirectW(std::string_view message) {
    if (enabled_ && AtLeast(_logLevel, QZLogLevel::WARNING)) eng::EngineLogWarning(std::string(message));
}

void QZLog::DirectE(std::string_view message) {
    if (enabled_ && AtLeast(_logLevel, QZLogLevel::ERROR)) eng::EngineLogError(std::string(message));
}

}  // namespace forge::kit
