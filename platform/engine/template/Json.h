#pragma once
// Content files are JSON read with keys in file order, so anything iterated from them (catalogue labels,
// animator clips) keeps the order its author wrote.
//
// Only the name: headers that merely pass a Json around include this, and the files that read or build one
// include <nlohmann/json.hpp> themselves, so that most of the build never parses the full library.

#include <nlohmann/json_fwd.hpp>

namespace forge::eng {

using Json = nlohmann::ordered_json;

}  // namespace forge::eng
