// The whole panel while a sung melody plays through it at the pace of a live input: pictures of
// it at moments in every display mode, saved for people to look at (ORC_PANEL_PICTURES names
// the folder; by default "panel-pictures" in the working directory), and the note displays
// checked to follow the melody and to clear when the converter stops.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

#include "app/Commands.h"
#include "audio/FileSource.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingPanel.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/KeyboardStrip.h"
#include "ui/MainPanelWidget.h"
#include "ui/NoteNameDisplay.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

using namespace cantalo;

namespace {

constexpr int kRate = 44100;
constexpr double kNoteSeconds = 0.7;
constexpr double kRestSeconds = 0.15;

// A voice-like tone per note: a few harmonics, a slow vibrato, soft attacks and releases, and
// a breath between notes (sung legato, the converter bends the note instead).
std::vector<short> SungMelody(const std::vector<int>& notes)
{
    std::vector<short> samples(kRate / 4, 0);
    const int length = static_cast<int>((kNoteSeconds - kRestSeconds) * kRate);
    double phase = 0.0;
    for (int note : notes) {
        const double f = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        for (int n = 0; n < length; ++n) {
            const double vibrato = 1.0 + 0.004 * std::sin(2.0 * M_PI * 5.0 * n / kRate);
            phase += 2.0 * M_PI * f * vibrato / kRate;
            double x = 0.0;
            for (int h = 1; h <= 6; ++h)
                x += 0.35 / h * std::sin(h * phase);
            const double envelope = std::min(1.0, std::min(n, length - n) / (0.04 * kRate));
            samples.push_back(static_cast<short>(std::lround(18000.0 * envelope * x)));
        }
        samples.resize(samples.size() + static_cast<std::size_t>(kRestSeconds * kRate), 0);
    }
    samples.resize(samples.size() + kRate / 4, 0);
    return samples;
}

} // namespace

class PanelPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void thePanelFollowsAMelodyInEveryDisplayMode()
    {
        test::TemporaryDirectory folder("orc-panel-pictures");
        const std::vector<int> notes = {45, 52, 57, 61, 64, 69, 70, 76, 83, 93};
        const std::filesystem::path wav = folder.Path() / "melody.wav";
        const std::vector<short> melody = SungMelody(notes);
        QVERIFY(test::WriteSoundFile(wav, std::span<const short>(melody), kRate));
        const QString pictures = qEnvironmentVariable("ORC_PANEL_PICTURES", "panel-pictures");
        QVERIFY(QDir().mkpath(pictures));

        test::RecordingDevice device;
        test::RecordingPresenter messages;
        AppSettings settings(QString::fromStdString((folder.Path() / "settings.conf").string()));
        PanelServices services;
        services.soundInput = [wav] {
            return std::make_unique<FileSource>(wav.string(), FileSource::Pace::Live);
        };
        services.midiDevice = &device;
        test::FakeMixer mixer({test::FakeMixer::TypicalCard()});
        services.mixer = &mixer;
        services.presetFolder = QString::fromStdString(folder.Path().string());
        ui::MainPanelWidget widget(messages, settings, std::move(services));
        widget.show();
        MainPanel& panel = widget.Panel();
        const auto& shown = widget.Shown();
        const QImage blankName = shown.noteName->Cut(ui::Picture(ui::kNormalSkin)).toImage();

        panel.RunCommand(commands::kTurnOn);
        QVERIFY(panel.Session().Running());
        const int modes[] = {commands::kEnvelopeDisplay, commands::kEnvelopeDisplay,
                             commands::kEnvelopeDisplay, commands::kWaveformDisplay,
                             commands::kWaveformDisplay, commands::kWaveformDisplay,
                             commands::kSpectrumDisplay, commands::kSpectrumDisplay,
                             commands::kSpectrumDisplay, commands::kSpectrumDisplay};
        int named = 0, lit = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            panel.RunCommand(modes[i]);
            // In the second half of the note, once its attack is past.
            QTest::qWait(
                static_cast<int>(1000 * (i == 0 ? 0.25 + 0.55 * kNoteSeconds : kNoteSeconds)));
            const QImage picture = widget.grab().toImage();
            QVERIFY(picture.save(QString("%1/panel-%2-note-%3.png")
                                     .arg(pictures)
                                     .arg(i + 1, 2, 10, QChar('0'))
                                     .arg(notes[i])));
            named += shown.noteName->WorkImage() != blankName;
            lit +=
                shown.keyboard->WorkImage() != ui::Picture(ui::layout::kKeyboardPicture).toImage();
        }
        // A busy machine may catch a moment between notes, never a blank panel.
        QVERIFY2(named >= 5, qPrintable(QString("a name at %1 of 10 moments").arg(named)));
        QVERIFY2(lit >= 5, qPrintable(QString("a lit key at %1 of 10 moments").arg(lit)));

        panel.RunCommand(commands::kTurnOff);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Session().Running(), 5000);
        QVERIFY(widget.grab().save(pictures + "/panel-11-stopped.png"));
        QVERIFY(shown.noteName->WorkImage() == blankName);
        QVERIFY(shown.keyboard->WorkImage() == ui::Picture(ui::layout::kKeyboardPicture).toImage());
        QVERIFY(messages.shown.empty());
    }
};

QTEST_MAIN(PanelPicturesTest)
#include "PanelPicturesTest.moc"
