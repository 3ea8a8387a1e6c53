#pragma once
// Records the model's events in the order they were published, with what they carried.

#include <string>
#include <vector>

namespace forge::test {

// One line per event: its name and, where it has them, its values ("SaleMoneyRefreshEvent 1234 0").
std::vector<std::string>& EventTrace();

}  // namespace forge::test
