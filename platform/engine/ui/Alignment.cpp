/*
 * Maps the names a template may use to Alignment values through ReadEnum and passes its result on;
 * an enum value without an entry in this table could not be chosen by name.
 */
#include "platform/engine/ui/Alignment.h"

#include "platform/engine/template/FieldReader.h"

namespace forge::eng {

bool ReadAlignment(FieldReader& f, std::string_view key, Alignment& out) {
    using A = Alignment;
    return f.ReadEnum(key, out,
                      {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                       {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter},
                       {"MiddleRight", A::MiddleRight}, {"LowerLeft", A::LowerLeft},
                       {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
}

}  // namespace forge::eng
