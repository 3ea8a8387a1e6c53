#pragma once
// Content files are JSON read with keys in file order, so anything iterated from them (catalogue labels,
// animator clips) keeps the order its author wrote.

#include <nlohmann/json.hpp>

namespace forge::eng {

using Json = nlohmann::ordered_json;

}  // namespace forge::eng
