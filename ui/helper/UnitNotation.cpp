/*
 * Keeps one process-wide formatter and forwards amounts to it.
 */
#include "ui/helper/UnitNotation.h"

#include "runtime/core/Exception.h"

namespace forge {
namespace {

UnitNotation::Formatter& Slot() {
    // Built on first use, so installing works even during static initialisation, whatever the
    // order of source files.
    static UnitNotation::Formatter formatter;
    return formatter;
}

}  // namespace

void UnitNotation::Install(Formatter formatter) { Slot() = std::move(formatter); }

bool UnitNotation::IsInstalled() { return static_cast<bool>(Slot()); }

std::string UnitNotation::ToUnit(double value, int step) {
    if (!Slot()) throw InvalidOperationException("no unit notation is installed");
    return Slot()(value, step);
}

}  // namespace forge
