"""orcantalo-convert --score on a melody played by fluidsynth on a General MIDI voice: the score
holds the melody's notes (a repeated note, legato steps, a rest) at the times they were played,
with no pitch bend; --tempo and --quantize lay it on bars and a grid. ORC_CONVERT_PATH names the
converter."""

import os
import subprocess
import sys
import tempfile
import unittest

import mido

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "devtools"))

from evaluate_lib import midi_track, render  # noqa: E402

CONVERTER = os.environ.get("ORC_CONVERT_PATH", os.path.join(ROOT, "build", "cli",
                                                            "orcantalo-convert"))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
CLARINET = 71

# (start s, length s, note): steps up, a repeated note, a held note, a rest, steps down.
MELODY = [(0.5, 0.45, 60), (1.0, 0.45, 62), (1.5, 0.45, 64), (2.0, 0.45, 64), (2.5, 0.9, 65),
          (4.0, 0.45, 67), (4.5, 0.45, 65), (5.0, 0.9, 64)]


def melody_file(path):
    midi = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    midi.tracks.append(track)
    track.append(mido.Message("program_change", program=CLARINET, time=0))
    events = []
    for start, length, note in MELODY:
        events.append((start, "note_on", note))
        events.append((start + length, "note_off", note))
    now = 0
    for seconds, kind, note in sorted(events):
        tick = int(round(seconds * 960))
        track.append(mido.Message(kind, note=note, velocity=96 if kind == "note_on" else 0,
                                  time=tick - now))
        now = tick
    midi.save(path)


class ScoreOfARenderedMelody(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="orc-score-test-")
        folder = cls.folder.name
        mid = os.path.join(folder, "melody.mid")
        melody_file(mid)
        cls.wav = os.path.join(folder, "melody.wav")
        render.write_wav(cls.wav, render.render(mid, SOUNDFONT, folder))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def convert(self, *options):
        done = subprocess.run([CONVERTER, self.wav, "-q"] + list(options), capture_output=True,
                              text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_score_holds_the_melody_as_played(self):
        score = os.path.join(self.folder.name, "score.mid")
        played = os.path.join(self.folder.name, "played.mid")
        self.convert("--score", score, "-o", played)
        notes = midi_track.read_pitch_track(score).notes
        self.assertEqual([n for _, _, n in notes], [n for _, _, n in MELODY])
        for (start, end, note), (truth, length, _) in zip(notes, MELODY):
            self.assertAlmostEqual(start, truth, delta=0.05, msg="note %d" % note)
            self.assertGreater(end, start + length / 2, "note %d" % note)
            self.assertLess(end, truth + length + 0.25, "note %d" % note)
        messages = [m for t in mido.MidiFile(score).tracks for m in t]
        self.assertFalse([m for m in messages if m.type in ("pitchwheel", "control_change")])
        self.assertEqual([m.program for m in messages if m.type == "program_change"], [30])
        # The file as played carries the same melody in fewer notes, bent.
        exact = mido.MidiFile(played)
        self.assertTrue(any(m.type == "pitchwheel" for t in exact.tracks for m in t))

    def test_tempo_and_grid_lay_the_notes_on_bars(self):
        score = os.path.join(self.folder.name, "grid.mid")
        self.convert("--score", score, "--tempo", "100", "--quantize", "1/8", "--program", "71")
        midi = mido.MidiFile(score)
        self.assertEqual(midi.ticks_per_beat, 480)
        tempos = [m.tempo for t in midi.tracks for m in t if m.type == "set_tempo"]
        self.assertEqual(tempos, [600000])
        ticks, now, notes = [], 0, []
        for message in midi.tracks[1]:
            now += message.time
            if message.type in ("note_on", "note_off"):
                ticks.append(now)
            if message.type == "note_on" and message.velocity > 0:
                notes.append(message.note)
        self.assertEqual(notes, [n for _, _, n in MELODY])
        self.assertTrue(all(t % 240 == 0 for t in ticks), ticks)
        # The first note, played at 0.5 s, is on the eighth nearest 0.5 s at 100 a minute.
        self.assertEqual(ticks[0], 480)
        programs = [m.program for m in midi.tracks[1] if m.type == "program_change"]
        self.assertEqual(programs, [71])


if __name__ == "__main__":
    unittest.main()
