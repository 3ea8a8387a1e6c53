/*
 * Builds and destroys DataAsset where the complete JSON type behind its unique_ptr is included.
 */
#include "platform/engine/assets/Asset.h"

#include <nlohmann/json.hpp>

namespace forge::eng {

DataAsset::DataAsset(std::string name, Json data)
    : Asset(std::move(name), AssetKind::Data), data_(std::make_unique<const Json>(std::move(data))) {}

DataAsset::~DataAsset() = default;

}  // namespace forge::eng
