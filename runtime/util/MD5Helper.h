#pragma once

#include <string>

namespace forge {

class MD5Helper {
public:
    // The MD5 digest of the file's content as 32 lowercase hexadecimal digits; a missing or unreadable file
    // throws IOException.
    static std::string FileMD5(const std::string& filePath);
};

}  // namespace forge
