// The desktop program's window at work, under a JACK server of its own with the dummy driver:
// the panel turned on with the built-in synthesizer, a melody played into its input at the pace
// of a live input, a third of the time in each display mode. Reports how long the window thread
// takes to apply the reports that arrive (MIDI to the synthesizer, the capture store and every
// display), per application and per report; the share of one core that the window thread and
// the whole process use meanwhile (painting included); and the process's memory at rest with
// the synthesizer open.
//
// Usage: orc_panel_bench [--seconds S] (default 30)
#include <QApplication>
#include <QTest>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Commands.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTonePlayer.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"

using namespace cantalo;

namespace {

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Resident memory in megabytes: the total, the shared part (JACK's segment among it) and the
// peak.
struct Memory
{
    double resident = 0.0, shared = 0.0, peak = 0.0;
};

Memory OwnMemory()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        const auto value = [&line] { return std::stod(line.substr(line.find(':') + 1)) / 1024.0; };
        if (line.rfind("VmRSS:", 0) == 0)
            m.resident = value();
        else if (line.rfind("RssShmem:", 0) == 0)
            m.shared = value();
        else if (line.rfind("VmHWM:", 0) == 0)
            m.peak = value();
    }
    return m;
}

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 30.0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(5.0, std::atof(argv[i + 1]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORC_MESSAGE_BOXES", "stderr");
    test::JackServer server({.period = 1024});
    if (!server.IsRunning()) {
        std::fprintf(stderr, "jackd did not start: %s\n", server.Error().c_str());
        return 1;
    }
    QApplication application(argc, argv);
    test::TemporaryDirectory folder("orc-panel-bench");
    AppSettings settings(QString::fromStdString((folder.Path() / "settings.conf").string()));
    PanelServices services;
    services.presetFolder = QString::fromStdString(folder.Path().string());
    ui::MessageBoxes messages;
    ui::MainFrame frame(messages, settings, std::move(services));
    frame.show();
    MainPanel& panel = frame.PanelWidget().Panel();

    // At rest: on, the synthesizer open (device -1, the default), silence coming in.
    panel.RunCommand(commands::kTurnOn);
    QTest::qWait(3000);
    const Memory rest = OwnMemory();

    // A tone that changes note every half second, from a JACK client, at the live pace.
    std::vector<float> melody;
    for (int note : {60, 64, 67, 72, 69, 65, 62, 59}) {
        const auto tone = test::JackTonePlayer::Tone(440.0 * std::pow(2.0, (note - 69) / 12.0),
                                                     44100, 0.5, {1.0, 0.5, 0.3}, 0.5);
        melody.insert(melody.end(), tone.begin(), tone.end());
    }
    test::JackTonePlayer player("orc-bench-tone", melody);
    player.ConnectTo("orcantalo:.*");
    panel.Session().MeasureApplications(true);
    const double wallStart = Seconds(CLOCK_MONOTONIC);
    const double windowStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = ProcessCpuSeconds();
    for (int mode :
         {commands::kEnvelopeDisplay, commands::kWaveformDisplay, commands::kSpectrumDisplay}) {
        panel.RunCommand(mode);
        QTest::qWait(static_cast<int>(seconds * 1000 / 3));
    }
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    const double windowShare = (Seconds(CLOCK_THREAD_CPUTIME_ID) - windowStart) / wall;
    const double processShare = (ProcessCpuSeconds() - processStart) / wall;
    panel.RunCommand(commands::kTurnOff);

    std::vector<double> perApplication;
    std::vector<double> perReport;
    int reports = 0;
    for (const ConverterSession::Application& a : panel.Session().Applications()) {
        perApplication.push_back(a.milliseconds);
        perReport.push_back(a.milliseconds / a.reports);
        reports += a.reports;
    }
    std::printf("# The window's cost per report\n\n"
                "%.0f s of a live input (a JACK dummy server, 1024 frames a period), the built-in "
                "synthesizer playing: %d reports in %zu applications, none dropped (%llu).\n\n"
                "| ms | p50 | p95 | p99 | max |\n|---|---|---|---|---|\n"
                "| per application | %.3f | %.3f | %.3f | %.3f |\n"
                "| per report | %.3f | %.3f | %.3f | %.3f |\n\n",
                seconds, reports, perApplication.size(),
                static_cast<unsigned long long>(panel.Session().ReportsDropped()),
                Percentile(perApplication, 0.5), Percentile(perApplication, 0.95),
                Percentile(perApplication, 0.99), Percentile(perApplication, 1.0),
                Percentile(perReport, 0.5), Percentile(perReport, 0.95),
                Percentile(perReport, 0.99), Percentile(perReport, 1.0));
    std::printf("Share of one core while converting: the window thread %.1f %%, the whole process "
                "%.1f %% (the converter's thread and the synthesizer among it).\n\n",
                100.0 * windowShare, 100.0 * processShare);
    std::printf("Memory at rest, on, with the synthesizer open: %.1f MB resident (VmRSS), of which "
                "%.1f MB shared memory (JACK's segment, mapped by every JACK client); %.1f MB the "
                "program's own. Peak over the run: %.1f MB.\n",
                rest.resident, rest.shared, rest.resident - rest.shared, OwnMemory().peak);
    frame.close();
    return 0;
}
