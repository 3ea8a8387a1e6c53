#include "runtime/util/MD5Helper.h"

#include <md5.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "runtime/core/Exception.h"
#include "runtime/util/ByteHelper.h"

namespace forge {

std::string MD5Helper::FileMD5(const std::string& filePath) {
    if (std::filesystem::is_directory(filePath)) throw IOException("Access to the path '" + filePath + "' is denied.");
    std::ifstream file(filePath, std::ios::binary);
    if (!file) throw IOException("Could not find file '" + filePath + "'.");
    MD5_CTX context;
    MD5Init(&context);
    char buffer[64 * 1024];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        MD5Update(&context, reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) throw IOException("Could not read file '" + filePath + "'.");
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    return ByteHelper::ToHex(digest, "x2");
}

}  // namespace forge
