#include "installer/ProbeDecision.h"

namespace cantalo::instprobe {

ProbeAnswer DecideVersion(const PresenceTests& tests)
{
    // 1-3: without a working DirectDraw there is no DirectX worth naming.
    if (!tests.ddrawLibraryLoaded)
        return {kNoDirectX, nullptr};
    if (!tests.directDrawCreateFound)
        return {kNoDirectX, "Couldn't LoadLibrary DDraw\r\n"};
    if (!tests.directDrawCreated)
        return {kNoDirectX, "Couldn't create DDraw\r\n"};
    // 4: IDirectDraw2 arrived with DirectX 2.
    if (!tests.directDraw2Available)
        return {kDirectX1, "Couldn't QI DDraw2\r\n"};
    // 5-6: DirectInput arrived with DirectX 3.
    if (!tests.dinputLibraryLoaded)
        return {kDirectX2, "Couldn't LoadLibrary DInput\r\n"};
    if (!tests.directInputCreateFound)
        return {kDirectX2, "Couldn't GetProcAddress DInputCreate\r\n"};
    // 7-8: a display that refuses the cooperative level or the primary surface is unusable.
    if (!tests.cooperativeLevelSet)
        return {kNoDirectX, "Couldn't Set coop level\r\n"};
    if (!tests.primarySurfaceCreated)
        return {kNoDirectX, "Couldn't CreateSurface\r\n"};
    // 9-10: the surface interfaces of DirectX 5 and 6.
    if (!tests.surface3Available)
        return {kDirectX3, nullptr};
    if (!tests.surface4Available)
        return {kDirectX5, nullptr};
    // 11: DirectMusic arrived with DirectX 6.1.
    if (!tests.directMusicCreated)
        return {kDirectX6, "Couldn't create CLSID_DirectMusic\r\n"};
    // 12: IDirectDraw7 arrived with DirectX 7.
    if (!tests.directDraw7Created)
        return {kDirectX61, nullptr};
    // 13: Direct3D 8 marks DirectX 8 or later.
    if (!tests.d3d8LibraryLoaded)
        return {kDirectX7, nullptr};
    return {kDirectX8, nullptr};
}

} // namespace cantalo::instprobe
