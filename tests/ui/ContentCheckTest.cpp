// The interface's content against its code: layouts, templates, windows, views, addresses and keys.

#include "tests/common/ContentCheckFixture.h"

namespace forge {
namespace {

using InterfaceContentTest = test::ContentCheckTest;

TEST_F(InterfaceContentTest, EveryLayoutAndTemplateBuildsHeadless) { CheckEveryLayoutAndTemplateBuilds(); }

TEST_F(InterfaceContentTest, EveryWindowHasItsLayoutWithWhatItsViewReads) {
    int windows = 0;
    for (const TypeInfo* handler : EventSystem::Instance()->GetTypes<AUIEventAttribute>())
        for (const AUIEventAttribute* a : handler->GetAttributes<AUIEventAttribute>(false)) windows += IsTestType(*a->WindowID) ? 0 : 1;
    EXPECT_GT(windows, 0);
    CheckEveryWindowAndTemplateView();
}

TEST_F(InterfaceContentTest, EveryAddressAndKeyTheCodeUsesExists) { CheckEveryAddressAndKeyTheCodeUses(); }

}  // namespace
}  // namespace forge
