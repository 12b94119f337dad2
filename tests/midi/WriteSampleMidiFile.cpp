// Writes a short performance through the capture store and the exporter, as the MIDI output
// sends it, so that an independent reader can check the file (see ReadSampleWithMido.py).
// Usage: midi_export_sample OUTPUT.mid

#include <cstdio>

#include "base/StderrPresenter.h"
#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"

using namespace cantalo;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.mid\n", argv[0]);
        return 2;
    }
    StderrPresenter messages;
    MidiCapture capture(&messages);
    MidiFileExporter exporter(capture, &messages);

    capture.Start();
    exporter.BuildPrefix(30, "tester");
    // Device set-up: program and pitch-bend range.
    capture.RecordMessage(0xC0, 30, 0);
    capture.RecordMessage(0xB0, 101, 0);
    capture.RecordMessage(0xB0, 100, 0);
    capture.RecordMessage(0xB0, 6, 12);
    // Frames 0 to 2: silence.
    for (int i = 0; i < 3; ++i)
        capture.AddSilentFrame();
    // Frame 3: note 60 starts, centred.
    capture.RecordMessage(0x90, 60, 127);
    capture.RecordMessage(0xE0, 0, 64);
    capture.RecordMessage(0xB0, 11, 100);
    // Frame 4: bent up by 1024.
    capture.RecordMessage(0xE0, 0, 72);
    capture.RecordMessage(0xB0, 11, 90);
    // Frame 5: the same note attacked again.
    capture.RecordMessage(0x80, 60, 0);
    capture.RecordMessage(0x90, 60, 127);
    capture.RecordMessage(0xE0, 0, 64);
    capture.RecordMessage(0xB0, 11, 80);
    // Frame 6: note 62, bent down by 1024.
    capture.RecordMessage(0x80, 60, 0);
    capture.RecordMessage(0x90, 62, 127);
    capture.RecordMessage(0xE0, 0, 56);
    capture.RecordMessage(0xB0, 11, 70);
    // Frames 7 to 9: silence; the first ends the note.
    capture.RecordMessage(0x80, 62, 0);
    for (int i = 0; i < 3; ++i)
        capture.AddSilentFrame();
    // The stop: All Notes Off.
    capture.RecordMessage(0xB0, 123, 0);

    return exporter.ExportTo(argv[1]) ? 0 : 1;
}
