/*
 * Collects the declared literals in two lists that grow as the declaring variables are
 * initialised.
 */
#include "ui/view/ContentUses.h"

namespace forge {
namespace {

// Built at first use, because the declarations run during static initialisation, in no fixed order
// between source files.
std::vector<std::string>& AddressList() {
    static std::vector<std::string> list;
    return list;
}

std::vector<std::string>& KeyList() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

const char* ContentUses::Address(const char* address) {
    AddressList().emplace_back(address);
    return address;
}

const char* ContentUses::L10NKey(const char* key) {
    KeyList().emplace_back(key);
    return key;
}

const std::vector<std::string>& ContentUses::Addresses() { return AddressList(); }

const std::vector<std::string>& ContentUses::L10NKeys() { return KeyList(); }

}  // namespace forge
