// Runs the signal analyzer over a short generated signal and prints what it finds per block:
// a quiet start, then a harmonic tone at 440 Hz, then a 1 kHz sine.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/Dsp.h"
#include "engine/SignalAnalyzer.h"

using namespace cantalo;

namespace {

constexpr unsigned kBaseRate = 44100;
constexpr unsigned kBlockSize = 2048;
constexpr unsigned kHistory = 16;
constexpr unsigned kMirror = 6144;
constexpr int kSpectrumBins = 1024;

// The block number picks the signal and t gives the phase. The five partials have amplitudes 0.5,
// 0.25 and so on down to 0.1; their sum peaks near 0.79, so it fits a 16-bit sample once scaled.
double ToneAt(unsigned block, double t)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    if (block < 4)
        return 0.001 * std::sin(twoPi * 97.0 * t);
    if (block < 16) {
        double x = 0.0;
        for (int h = 1; h <= 5; ++h)
            x += 0.5 / h * std::sin(twoPi * 440.0 * h * t);
        return x;
    }
    return 0.7 * std::sin(twoPi * 1000.0 * t);
}

} // namespace

int main()
{
    auto analyzer = CreateSignalAnalyzer(kBaseRate, kBlockSize, kHistory, kMirror);
    // The units must be added in this order: the returned indexes 0 and 1 are the ones the level
    // and spectrum calls below use.
    if (!analyzer || analyzer->AddUnit(11025, 2048) != 0 || analyzer->AddUnit(44100, 2048) != 1) {
        std::fprintf(stderr, "ERROR: the signal analyzer could not be set up\n");
        return 1;
    }

    std::printf("block  level@11025  level@44100  peak bin  peak Hz   peak ln|X|\n");
    std::vector<short> block(kBlockSize);
    for (unsigned b = 0; b < 24; ++b) {
        for (unsigned k = 0; k < kBlockSize; ++k) {
            // Time runs on from the first block, so a tone keeps its phase across block borders.
            const double t = static_cast<double>(b * kBlockSize + k) / kBaseRate;
            block[k] = static_cast<short>(std::lround(32767.0 * ToneAt(b, t)));
        }
        analyzer->ProcessBlock(block.data(), kBlockSize);

        int bin = 0;
        const double peak = dsp::MaxExt(analyzer->GetSpectrum(0, 0), kSpectrumBins, &bin);
        // A bin is 11025 / 2048, about 5.38 Hz, wide. The 1 kHz sine lies nearest to bin 186,
        // which prints as 1001.3 Hz.
        std::printf("%5d  %11.2f  %11.2f  %8d  %7.1f  %10.3f\n", analyzer->GetFrameCount(),
                    analyzer->GetLevel(0, 0), analyzer->GetLevel(1, 0), bin, bin * 11025.0 / 2048.0,
                    peak);
    }
    return 0;
}
