#pragma once
// The DirectX generation probe as a pure decision: the outcomes of the thirteen presence tests,
// in the order they run, go in; the version code decided by the first test that fails, and the
// debug line that test writes, come out. The platform adapter supplies the outcomes.

#include <cstdint>

namespace cantalo::instprobe {

// Version codes: major version in the high byte, minor in the low byte.
inline constexpr std::int32_t kNoDirectX = 0x000;
inline constexpr std::int32_t kDirectX1 = 0x100;
inline constexpr std::int32_t kDirectX2 = 0x200;
inline constexpr std::int32_t kDirectX3 = 0x300;
inline constexpr std::int32_t kDirectX5 = 0x500;
inline constexpr std::int32_t kDirectX6 = 0x600;
inline constexpr std::int32_t kDirectX61 = 0x601;
inline constexpr std::int32_t kDirectX7 = 0x700;
inline constexpr std::int32_t kDirectX8 = 0x800;

// One flag per presence test, true when the test passed. A test is only run when every test
// before it passed, so flags after the first false one are never looked at.
struct PresenceTests
{
    bool ddrawLibraryLoaded = false;     // "DDRAW.DLL" loads
    bool directDrawCreateFound = false;  // it exports "DirectDrawCreate"
    bool directDrawCreated = false;      // a DirectDraw object on the default display driver
    bool directDraw2Available = false;   // that object offers IDirectDraw2
    bool dinputLibraryLoaded = false;    // "DINPUT.DLL" loads
    bool directInputCreateFound = false; // it exports "DirectInputCreateA"
    bool cooperativeLevelSet = false;    // normal cooperative level, no window
    bool primarySurfaceCreated = false;  // the primary surface is created
    bool surface3Available = false;      // the surface offers IDirectDrawSurface3
    bool surface4Available = false;      // the surface offers IDirectDrawSurface4
    bool directMusicCreated = false;     // a DirectMusic object is created through COM
    bool directDraw7Created = false;     // "DirectDrawCreateEx" exists and makes an IDirectDraw7
    bool d3d8LibraryLoaded = false;      // "D3D8.DLL" loads
};

struct ProbeAnswer
{
    std::int32_t code = kNoDirectX;
    // The deciding test's debug line, ending in "\r\n"; null when that test writes none.
    const char* debugLine = nullptr;
};

ProbeAnswer DecideVersion(const PresenceTests& tests);

} // namespace cantalo::instprobe
