// testmain -- the main of every test executable that links Core: GoogleTest's, plus every check
// site armed again after each case, so that the cases of one executable can share a process
// (a check one case answered with Ignore still reports in the next).
#include "engineassert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// Resets the ignore flags as each case ends, and keeps the name of a case that silenced more
// sites than the reset can remember.
class CheckResetListener : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo& Info) override
    {
        if (!ResetIgnoredChecks() && m_Overflowed.empty())
            m_Overflowed = std::string(Info.test_suite_name()) + "." + Info.name();
    }

    std::string m_Overflowed;
};

} // namespace

int main(int ArgumentCount, char** ppArguments)
{
    testing::InitGoogleTest(&ArgumentCount, ppArguments);
    // Checks answered Ignore during static initialisation do not carry into the first case.
    ResetIgnoredChecks();
    CheckResetListener* pListener = new CheckResetListener;
    testing::UnitTest::GetInstance()->listeners().Append(pListener);   // the listener list owns it
    const int Result = RUN_ALL_TESTS();
    if (!pListener->m_Overflowed.empty())
    {
        fprintf(stderr, "%s silenced more check sites than can be armed again; the cases after it "
                        "ran with some checks silenced\n", pListener->m_Overflowed.c_str());
        return 1;
    }
    return Result;
}
