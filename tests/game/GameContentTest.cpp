// The world's templates against the game's views: every element a game view binds, every address and key
// the game's code uses.

#include "tests/common/ContentCheckFixture.h"

namespace forge {
namespace {

using GameContentTest = test::ContentCheckTest;

TEST_F(GameContentTest, EveryTemplateTheGameBindsHasWhatItsViewReads) { CheckEveryWindowAndTemplateView(); }

TEST_F(GameContentTest, EveryAddressAndKeyTheGameUsesExists) { CheckEveryAddressAndKeyTheCodeUses(); }

}  // namespace
}  // namespace forge
