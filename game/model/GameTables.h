#pragma once
// The configuration as the game reads it: the table registry of the loaded ConfigComponent.

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"

namespace forge {

// The loaded tables; reading them before the configuration has loaded is a program error.
inline const Tables& GameTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

inline const TbUniversalConfig& UniversalConfigTable() {
    return GameTables().TbUniversalConfig;
}

}  // namespace forge
