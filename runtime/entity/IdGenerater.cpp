#include "runtime/entity/IdGenerater.h"

#include <algorithm>
#include <cstdint>

#include "runtime/core/Log.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/util/CsFormat.h"

namespace forge {
namespace {

int64_t FrameTime() {
    TimeInfo* t = TimeInfo::Instance();
    if (!t) throw InvalidOperationException("no TimeInfo: the id generator reads the frame clock");
    return t->FrameTime;
}

// Seconds since `epoch`, truncated toward zero and cut to the low 32 bits.
uint32_t SecondsSince(int64_t epoch) {
    return static_cast<uint32_t>((FrameTime() - epoch) / 1000);
}

uint32_t AtLeastOne(uint32_t t, const char* name) {
    if (t != 0) return t;
    Log::Warning(CsFormat(std::string(name) + " less than 0: {0}", t));
    return 1;
}

// One step of a 16-bit per-second counter: a later second starts again at 0; a full second borrows the next,
// and says so as an error (too many numbers in one second). Seconds from `quietFrom` on that are ahead of the
// clock were reached through a save's Ids (see KeepAbove): running out of them is how the counter keeps
// clear of numbers issued before, and passes quietly.
void Count16(uint32_t t, uint16_t& value, uint32_t& lastTime, const char* overflowFormat,
             uint32_t quietFrom = UINT32_MAX) {
    if (t > lastTime) {
        lastTime = t;
        value = 0;
        return;
    }
    ++value;
    if (value == 0xFFFF) {
        value = 0;
        const bool quiet = lastTime > t && lastTime >= quietFrom;
        ++lastTime;
        if (!quiet) Log::Error(CsFormat(overflowFormat, t, lastTime));
    }
}

}  // namespace

IdGenerater::IdGenerater() {
    epoch2020_ = (DateTime(2020, 1, 1).Ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
    // 00:00 UTC on 1 January of the year the device's local calendar shows now.
    epochThisYear_ = (DateTime(DateTime::Now().Year(), 1, 1).Ticks - DateTime::UnixEpochTicks) /
                     DateTime::TicksPerMillisecond;
    lastInstanceIdTime_ = AtLeastOne(TimeSinceThisYear(), "lastInstanceIdTime");
    lastIdTime_ = AtLeastOne(TimeSince2020(), "lastIdTime");
    lastUnitIdTime_ = AtLeastOne(TimeSince2020(), "lastUnitIdTime");
}

uint32_t IdGenerater::TimeSince2020() const {
    return SecondsSince(epoch2020_);
}
uint32_t IdGenerater::TimeSinceThisYear() const {
    return SecondsSince(epochThisYear_);
}

int64_t IdGenerater::GenerateId() {
    Count16(TimeSince2020(), value_, lastIdTime_, "id count per sec overflow: {0} {1}", savedIdTime_);
    uint64_t id = uint64_t{value_} | (uint64_t{1} << 16) | (uint64_t{lastIdTime_ & 0x3FFFFFFFu} << 34);
    return static_cast<int64_t>(id);
}

void IdGenerater::KeepAbove(int64_t id) {
    IdStruct seen(id);
    if (seen.Process != 1) return;
    // The time is the top 30 bits, read unsigned: from January 2037 its highest bit is the Id's sign bit,
    // and a negative Id is then as much ours as any before it.
    seen.Time = static_cast<uint32_t>(static_cast<uint64_t>(id) >> 34);
    if (seen.Time < lastIdTime_ || (seen.Time == lastIdTime_ && seen.Value <= value_)) return;
    lastIdTime_ = seen.Time;
    value_ = seen.Value;
    savedIdTime_ = std::min(savedIdTime_, seen.Time);
    // The counter never issues 0xFFFF itself (a full second borrows the next): step past it the same way.
    if (value_ == 0xFFFF) {
        ++lastIdTime_;
        value_ = 0;
    }
}

int64_t IdGenerater::GenerateInstanceId() {
    uint32_t t = TimeSinceThisYear();
    if (t > lastInstanceIdTime_) {
        lastInstanceIdTime_ = t;
        instanceIdValue_ = 0;
    } else {
        ++instanceIdValue_;
        if (instanceIdValue_ >= 0x3FFFF) {
            instanceIdValue_ = 0;
            ++lastInstanceIdTime_;
            Log::Error(CsFormat("instanceid count per sec overflow: {0} {1}", t, lastInstanceIdTime_));
        }
    }
    uint64_t id =
        uint64_t{instanceIdValue_} | (uint64_t{1} << 18) | (uint64_t{lastInstanceIdTime_ & 0xFFFFFFFu} << 36);
    return static_cast<int64_t>(id);
}

int64_t IdGenerater::GenerateUnitId(int zone) {
    if (zone > MaxZone) throw Exception(CsFormat("zone > MaxZone: {0}", zone));
    // The zone field (bits 24..33) sits just below the time (bit 34 up): zone 1024 or a negative zone would
    // reach into the time bits and repeat the ids of a neighbouring second.
    if (zone < 0 || zone == MaxZone) throw Exception(CsFormat("zone out of range: {0}", zone));
    Count16(TimeSince2020(), unitIdValue_, lastUnitIdTime_, "unitid count per sec overflow: {0} {1}");
    uint64_t id = uint64_t{unitIdValue_} | (uint64_t{1} << 16) |
                  (uint64_t(static_cast<uint32_t>(zone) & 0xFFFFu) << 24) | (uint64_t{lastUnitIdTime_} << 34);
    return static_cast<int64_t>(id);
}

IdStruct::IdStruct(int64_t id) {
    auto u = static_cast<uint64_t>(id);
    Value = static_cast<uint16_t>(u & 0xFFFF);
    Process = static_cast<int32_t>((u >> 16) & IdGenerater::Mask18bit);
    Time = static_cast<uint32_t>(id >> 34);  // an arithmetic shift, as the 64-bit signed id is
}

int64_t IdStruct::ToLong() const {
    uint64_t u = uint64_t{Value} | (static_cast<uint64_t>(int64_t{Process}) << 16) | (uint64_t{Time} << 34);
    return static_cast<int64_t>(u);
}

std::string IdStruct::ToString() const {
    return CsFormat("process: {0}, time: {1}, value: {2}", Process, Time, Value);
}

InstanceIdStruct::InstanceIdStruct(int64_t instanceId) {
    auto u = static_cast<uint64_t>(instanceId);
    Value = static_cast<uint32_t>(u & IdGenerater::Mask18bit);
    Process = static_cast<int32_t>((u >> 18) & IdGenerater::Mask18bit);
    Time = static_cast<uint32_t>(instanceId >> 36);
}

int64_t InstanceIdStruct::ToLong() const {
    uint64_t u = uint64_t{Value} | (static_cast<uint64_t>(int64_t{Process}) << 18) | (uint64_t{Time} << 36);
    return static_cast<int64_t>(u);
}

std::string InstanceIdStruct::ToString() const {
    return CsFormat("process: {0}, value: {1} time: {2}", Process, Value, Time);
}

}  // namespace forge
