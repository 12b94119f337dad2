/*
 * Sets the debug variable to one sample value after another, captures standard error and compares
 * what WriteDebugLine lets through. Unset, empty and "0" keep it silent, while "1" and "yes" pass
 * the text on unchanged.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "installer/DebugOutput.h"

using namespace cantalo::instprobe;

TEST(DebugOutput, LinesReachStandardErrorOnlyWhenAskedFor)
{
    struct Case
    {
        const char* value; // null: variable unset
        bool shown;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        if (c.value != nullptr)
            ::setenv(kDebugVariable, c.value, 1);
        else
            ::unsetenv(kDebugVariable);
        ::testing::internal::CaptureStderr();
        WriteDebugLine("Couldn't create DDraw\r\n");
        // A null line must add nothing, even while output is switched on.
        WriteDebugLine(nullptr);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, c.shown ? "Couldn't create DDraw\r\n" : "");
    }
    ::unsetenv(kDebugVariable);
}
