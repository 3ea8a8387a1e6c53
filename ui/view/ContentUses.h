#pragma once
// The addresses and localisation keys that code loads or reads by literal. Declaring them here lets the
// content check prove that each one exists in the catalogue or in the localisation table:
//
//     FORGE_USED_ADDRESS(kUnlockSprite, "T_按钮_绿2");
//     FORGE_USED_L10N_KEY(kUnlockDescKey, "新生产线解锁说明");

#include <string>
#include <vector>

namespace forge {

class ContentUses {
public:
    // Registers the literal and gives it back.
    static const char* Address(const char* address);
    static const char* L10NKey(const char* key);
    static const std::vector<std::string>& Addresses();
    static const std::vector<std::string>& L10NKeys();
};

}  // namespace forge

#define FORGE_USED_ADDRESS(Name, Literal) inline const char* const Name = ::forge::ContentUses::Address(Literal)
#define FORGE_USED_L10N_KEY(Name, Literal) inline const char* const Name = ::forge::ContentUses::L10NKey(Literal)
