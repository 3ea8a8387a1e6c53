#pragma once
// Display names of behaviour types (the behaviour registry sets them; logs and tree dumps read them).

#include <string>
#include <typeindex>

namespace forge::eng {

void SetTypeName(std::type_index type, std::string name);
// The name set for the type, else its demangled C++ name.
std::string TypeNameOf(std::type_index type);

}  // namespace forge::eng
