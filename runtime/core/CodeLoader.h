#pragma once
// The type loader: hands the table of every declared class of the program to the type registry.

#include "runtime/core/Singleton.h"

namespace forge {

class CodeLoader final : public Singleton<CodeLoader> {
public:
    // Registers every class of the program with EventSystem (which must be added before).
    void LoadHotfix();
};

}  // namespace forge
