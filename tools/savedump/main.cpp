// savedump: prints a save file (or any document the game writes in BSON) as extended JSON, to compare the
// saves of two builds or to look into a player's file without starting the game.
//
//   savedump [--canonical] FILE
//
// Relaxed JSON by default (numbers as plain JSON numbers); --canonical keeps each number's BSON type
// ({"$numberLong": ...}, {"$numberDouble": ...}), which a comparison of two builds' files may need.
// Exits 1 when the file cannot be read, holds more than the game reads of a save (64 MiB) or is no
// well-formed document, 2 on a bad command line.

#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/core/RegularFile.h"
#include "runtime/serialize/BsonDocument.h"

int main(int argc, char** argv) {
    bool canonical = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--canonical" && !canonical) {
            canonical = true;
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: savedump [--canonical] FILE\n";
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "savedump: cannot open " << file << "\n";
        return 1;
    }
    // Read in pieces and no further than just past the game's own bound: a pipe or a device such as /dev/zero
    // may never end, and the game itself refuses a save that large.
    std::vector<uint8_t> bytes;
    constexpr uint64_t kLimit = forge::eng::kMaxGameFileBytes;
    std::vector<char> piece(1 << 16);
    while (bytes.size() <= kLimit &&
           in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + in.gcount());
    }
    if (in.bad()) {
        std::cerr << "savedump: cannot read " << file << "\n";
        return 1;
    }
    if (bytes.size() > kLimit) {
        std::cerr << "savedump: " << file << ": more than the " << (kLimit >> 20)
                  << " MiB the game reads of a save\n";
        return 1;
    }
    try {
        forge::bson::CheckDocument(bytes);
        std::cout << forge::bson::DocumentToJson(bytes, canonical) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "savedump: " << file << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
