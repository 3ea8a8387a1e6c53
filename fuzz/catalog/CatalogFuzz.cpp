// Feeds arbitrary bytes to the asset catalogue's reader as a catalogue file given with --catalog. A file that
// cannot be used must fail with AssetError (which the desktop start reports in one line), never crash, hang
// or throw anything else. The catalogue's JSON reader must also give the very value, or the very error, that
// nlohmann's parser gives for the same text.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Catalog.h"
#include "platform/engine/template/JsonText.h"

namespace {

using namespace forge;

// This process's catalogue file, written for each input and removed after it: libFuzzer ends without
// running the exit handlers, so nothing can be left for them to clean up.
const std::filesystem::path& File() {
    static const std::filesystem::path file = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
               ("fuzz_catalog." + std::to_string(::getpid()) + ".json");
    }();
    return file;
}

struct RemovedAfter {
    ~RemovedAfter() { std::filesystem::remove(File()); }
};

struct Parsed {
    std::optional<std::string> dump;
    std::string error;
};

template <typename Parse>
Parsed Read(Parse parse) {
    Parsed out;
    try {
        out.dump = parse().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const nlohmann::ordered_json::exception& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The same value, kinds of number and key order included (a dump shows them), or the same error.
    const Parsed quick = Read([&] { return eng::ParseJsonText(text); });
    const Parsed library = Read([&] { return nlohmann::ordered_json::parse(text); });
    if (quick.dump != library.dump || quick.error != library.error) __builtin_trap();

    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) std::abort();
    }
    const RemovedAfter removed;
    eng::Catalog catalog;
    try {
        catalog.AddFile(File());
    } catch (const eng::AssetError&) {
        return 0;
    }
    return 0;
}
