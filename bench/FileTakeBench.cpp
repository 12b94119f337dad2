// An audio file opened in the window and converted as fast as it goes, against orcantalo-convert
// on the same file: the time from choosing the file to the finished take (the window's progress
// box and displays included), and the command-line tool's whole run (-o, a process of its own).
// The file is a melody of tones written first, three minutes long unless told otherwise.
//
// Usage: orc_file_take_bench [--seconds S] [--rounds N]   (defaults 180 and 3; medians reported)
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PanelStandIns.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"

using namespace cantalo;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path WriteMelody(const std::filesystem::path& folder, double seconds)
{
    constexpr int kRate = 44100;
    const int notes[] = {60, 62, 64, 65, 67, 69, 71, 72};
    std::vector<short> samples;
    samples.reserve(static_cast<std::size_t>(seconds * kRate));
    double phase = 0.0;
    for (int n = 0; samples.size() < seconds * kRate; ++n) {
        const double hz = 440.0 * std::pow(2.0, (notes[n % 8] - 69) / 12.0);
        for (int i = 0; i < kRate / 2; ++i) {
            phase += 2.0 * M_PI * hz / kRate;
            samples.push_back(static_cast<short>(8000.0 * std::min(1.0, i / 400.0) *
                                                 (std::sin(phase) + std::sin(2 * phase) / 2)));
        }
        samples.insert(samples.end(), kRate / 10, 0);
    }
    const auto path = folder / "melody.wav";
    test::WriteSoundFile(path, samples, kRate);
    return path;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 180.0;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    test::TemporaryDirectory folder("orc-file-take-bench");
    const auto wav = WriteMelody(folder.Path(), seconds);
    const auto mid = folder.Path() / "tool.mid";

    std::vector<double> window;
    std::vector<double> tool;
    for (int round = 0; round < rounds; ++round) {
        {
            test::PanelStandIns standIns(folder);
            ui::MainFrame frame(standIns.messages, standIns.settings, standIns.Services());
            frame.show();
            QApplication::processEvents();
            const auto started = Clock::now();
            if (!frame.OpenAudioPath(QString::fromStdString(wav.string()))) {
                std::fprintf(stderr, "the window could not convert %s\n", wav.c_str());
                return 1;
            }
            window.push_back(std::chrono::duration<double>(Clock::now() - started).count());
        }
        const std::string command =
            std::string(ORC_CONVERT_PATH) + " " + wav.string() + " -o " + mid.string() + " -q";
        const auto started = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "orcantalo-convert failed on %s\n", wav.c_str());
            return 1;
        }
        tool.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    }
    const double w = Median(window);
    const double t = Median(tool);
    std::printf("%.0f s of sound, median of %d rounds\n", seconds, rounds);
    std::printf("window, as fast as it goes   %7.3f s  (%.0fx real time)\n", w, seconds / w);
    std::printf("orcantalo-convert -o         %7.3f s  (%.0fx real time)\n", t, seconds / t);
    std::printf("window / tool                %7.2f\n", w / t);
    return 0;
}
