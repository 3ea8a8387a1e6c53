#pragma once
// The data rules that keep the game from breaking on its own tables: ids that resolve, chains that end,
// counts and intervals that readers divide or loop by, rewards a feature can pay, store rows that match the
// purchase catalogue, and rows that readers look up without a fallback. Each failure names its rule and
// where it is: the source file, the row and the field.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace forge {
class Tables;
}

namespace forge::tablegen {

struct ValidationIssue {
    std::string rule;
    std::string file;   // "tbworld.json"
    std::string row;    // "rows[2] (Id 3)", empty for a single-row table
    std::string field;  // "NextId", "Rewards[0].Type"
    std::string message;

    std::string ToString() const;
};

struct ValidationRule {
    std::string_view name;
    std::string_view description;
};

// Every rule, by name.
const std::vector<ValidationRule>& ValidationRules();

// The templates of the content (the asset catalogue's entries of kind "template"), which the tables' template
// paths must name: a path that names none stops the game when it builds that view.
using TemplateNames = std::set<std::string, std::less<>>;

std::vector<ValidationIssue> ValidateTables(const Tables& tables, const TemplateNames& templates);

}  // namespace forge::tablegen
