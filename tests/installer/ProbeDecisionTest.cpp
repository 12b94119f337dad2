/*
 * Checks how DecideVersion turns thirteen presence flags into a version code and an optional debug
 * line. FailingFrom and FailingOnly build the flag sets by position in kOrder, and the table pairs
 * each set with the answer that its first failing test must give.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "installer/ProbeDecision.h"

using namespace cantalo::instprobe;

namespace {

// The presence tests in the order the probe runs them.
constexpr bool PresenceTests::*kOrder[] = {
    &PresenceTests::ddrawLibraryLoaded,  &PresenceTests::directDrawCreateFound,
    &PresenceTests::directDrawCreated,   &PresenceTests::directDraw2Available,
    &PresenceTests::dinputLibraryLoaded, &PresenceTests::directInputCreateFound,
    &PresenceTests::cooperativeLevelSet, &PresenceTests::primarySurfaceCreated,
    &PresenceTests::surface3Available,   &PresenceTests::surface4Available,
    &PresenceTests::directMusicCreated,  &PresenceTests::directDraw7Created,
    &PresenceTests::d3d8LibraryLoaded,
};
static_assert(std::size(kOrder) == 13);
// With only bool members, the size of the struct equals its number of flags. A flag added to
// PresenceTests therefore stops the build until kOrder lists it too.
static_assert(sizeof(PresenceTests) == std::size(kOrder) * sizeof(bool), "a flag is missing");

// Tests 1 to failing - 1 pass, test `failing` and all after it fail; 0: every test passes.
PresenceTests FailingFrom(int failing)
{
    PresenceTests tests;
    // The index counts from 0 and `failing` from 1: FailingFrom(3) sets flags 0 and 1 and clears 2
    // to 12.
    for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
        tests.*kOrder[i] = failing == 0 || i + 1 < failing;
    return tests;
}

// Every test passes except the one numbered `failing`.
PresenceTests FailingOnly(int failing)
{
    PresenceTests tests = FailingFrom(0);
    // `failing` must lie between 1 and 13 here; 0, which means no failure in FailingFrom, would
    // index before the array.
    tests.*kOrder[failing - 1] = false;
    return tests;
}

struct Case
{
    const char* name;
    PresenceTests tests;
    std::int32_t code;
    const char* debugLine; // null: none
};

} // namespace

TEST(ProbeDecision, FirstFailingTestDecidesTheVersionAndItsDebugLine)
{
    // The codes don't simply rise along the order. Tests 5 and 6 stop at 512, but a failure of
    // test 7 or 8 drops the answer back to 0, although the interfaces before them were found; test
    // 9 then goes on with 768.
    const Case cases[] = {
        // Each test failing in turn, with all before it passing, walks the version table.
        {"no DDRAW.DLL", FailingFrom(1), 0, nullptr},
        {"no DirectDrawCreate", FailingFrom(2), 0, "Couldn't LoadLibrary DDraw\r\n"},
        {"DirectDraw not created", FailingFrom(3), 0, "Couldn't create DDraw\r\n"},
        {"no IDirectDraw2", FailingFrom(4), 256, "Couldn't QI DDraw2\r\n"},
        {"no DINPUT.DLL", FailingFrom(5), 512, "Couldn't LoadLibrary DInput\r\n"},
        {"no DirectInputCreateA", FailingFrom(6), 512, "Couldn't GetProcAddress DInputCreate\r\n"},
        {"cooperative level refused", FailingFrom(7), 0, "Couldn't Set coop level\r\n"},
        {"primary surface refused", FailingFrom(8), 0, "Couldn't CreateSurface\r\n"},
        {"no IDirectDrawSurface3", FailingFrom(9), 768, nullptr},
        {"no IDirectDrawSurface4", FailingFrom(10), 1280, nullptr},
        {"no DirectMusic", FailingFrom(11), 1536, "Couldn't create CLSID_DirectMusic\r\n"},
        {"no IDirectDraw7", FailingFrom(12), 1537, nullptr},
        {"no D3D8.DLL", FailingFrom(13), 1792, nullptr},
        {"everything present", FailingFrom(0), 2048, nullptr},
        // Only one test failing: later successes never raise the answer.
        {"only DDRAW.DLL missing", FailingOnly(1), 0, nullptr},
        {"only DirectMusic failing, D3D8 present", FailingOnly(11), 1536,
         "Couldn't create CLSID_DirectMusic\r\n"},
        {"only IDirectDraw7 failing, D3D8 present", FailingOnly(12), 1537, nullptr},
        {"DirectX 7 objects without D3D8", FailingOnly(13), 1792, nullptr},
        {"only the cooperative level refused", FailingOnly(7), 0, "Couldn't Set coop level\r\n"},
        {"only DirectInput missing", FailingOnly(5), 512, "Couldn't LoadLibrary DInput\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeAnswer answer = DecideVersion(c.tests);
        EXPECT_EQ(answer.code, c.code);
        // A null line is compared as a pointer. Otherwise EXPECT_STREQ compares the characters,
        // because equal literals in two source files need not share an address.
        if (c.debugLine == nullptr)
            EXPECT_EQ(answer.debugLine, nullptr) << answer.debugLine;
        else
            EXPECT_STREQ(answer.debugLine, c.debugLine);
    }
}

TEST(ProbeDecision, NothingPresentMeansNoDirectX)
{
    // Empty braces rely on PresenceTests starting with its flags false, the same state as
    // FailingFrom(1) in the table above.
    const ProbeAnswer answer = DecideVersion(PresenceTests{});
    EXPECT_EQ(answer.code, kNoDirectX);
    EXPECT_EQ(answer.debugLine, nullptr);
}
