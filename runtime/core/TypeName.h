#pragma once
// Names of C++ types as the game's messages print them.

#include <string>
#include <typeinfo>

namespace forge {

// The demangled name with its namespaces ("forge::TimeInfo").
std::string DemangledTypeName(const std::type_info& type);

// The class name without its namespaces ("TimeInfo"); template arguments keep their own qualification.
std::string ShortTypeName(const std::type_info& type);

}  // namespace forge
