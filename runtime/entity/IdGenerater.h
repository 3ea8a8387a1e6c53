#pragma once
// The two identities of entities. An Id (persistent, saved) packs the seconds since 2020-01-01 00:00 UTC
// (30 bits), the process number 1 (18 bits) and a 16-bit counter; an InstanceId (one life in one run) packs
// the seconds since 00:00 UTC on 1 January of the local year at start (28 bits), the process 1 (18 bits) and
// an 18-bit counter. Times come from the frame clock, so numbers issued in one frame share their second and
// differ in the counter; a second whose counter runs out borrows the next one. Within a run both rise
// strictly, read as unsigned numbers (from January 2037 an Id's top bit, its sign, is set), and are never
// 0, and an Id never repeats one read from a save (see KeepAbove).

#include <cstdint>
#include <string>

#include "runtime/core/Singleton.h"

namespace forge {

struct IdStruct {
    uint32_t Time = 0;
    int32_t Process = 0;
    uint16_t Value = 0;

    IdStruct(uint32_t time, int32_t process, uint16_t value) : Time(time), Process(process), Value(value) {}
    explicit IdStruct(int64_t id);
    int64_t ToLong() const;
    std::string ToString() const;
};

struct InstanceIdStruct {
    uint32_t Time = 0;
    int32_t Process = 0;
    uint32_t Value = 0;

    InstanceIdStruct(uint32_t time, int32_t process, uint32_t value)
        : Time(time), Process(process), Value(value) {}
    InstanceIdStruct(int32_t process, uint32_t value) : Time(0), Process(process), Value(value) {}
    explicit InstanceIdStruct(int64_t instanceId);
    int64_t ToLong() const;
    std::string ToString() const;
};

class IdGenerater final : public Singleton<IdGenerater> {
public:
    static constexpr int64_t Mask18bit = 0x3FFFF;
    static constexpr int MaxZone = 1024;

    // Reads the frame clock: add it after TimeInfo.
    IdGenerater();

    int64_t GenerateId();
    int64_t GenerateInstanceId();
    // An Id read from a save: the Ids issued from now on come after it. A save written on a clock ahead of
    // this one (a sped-up headless run, a device clock set back since) holds Ids of seconds this run has
    // yet to reach; issuing them again would give a new child the Id of a loaded sibling. Ids that are no
    // Id of ours (0, a small Id a caller chose, another process field) change nothing, whatever their sign:
    // from 2037 on, our own Ids are negative numbers.
    void KeepAbove(int64_t id);
    // Unit ids for a zone in 0..1023; other zones throw and leave the counters unchanged.
    int64_t GenerateUnitId(int zone);

    // The counters and their seconds (tests and the start-up check read them).
    uint32_t LastIdTime() const { return lastIdTime_; }
    uint16_t IdValue() const { return value_; }
    uint32_t LastInstanceIdTime() const { return lastInstanceIdTime_; }
    uint32_t InstanceIdValue() const { return instanceIdValue_; }
    int64_t EpochThisYear() const { return epochThisYear_; }

private:
    uint32_t TimeSince2020() const;
    uint32_t TimeSinceThisYear() const;

    int64_t epoch2020_;
    uint16_t value_ = 0;
    uint32_t lastIdTime_ = 0;
    uint32_t savedIdTime_ = UINT32_MAX;  // the first second KeepAbove moved the counter into (none: max)
    int64_t epochThisYear_;
    uint32_t instanceIdValue_ = 0;
    uint32_t lastInstanceIdTime_ = 0;
    uint16_t unitIdValue_ = 0;
    uint32_t lastUnitIdTime_ = 0;
};

}  // namespace forge
