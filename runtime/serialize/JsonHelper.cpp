/*
 * Implements Object's text form by handing the object to JsonHelper.
 */
#include "runtime/serialize/JsonHelper.h"

namespace forge {

std::string Object::ToString() const { return JsonHelper::ToJson(*this); }

}  // namespace forge
