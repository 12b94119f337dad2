"""The evaluation's own parts: the committed melodies are what the generator writes, the truth
read from a MIDI file follows notes, pitch bend and its range, the rooms ring on after the notes,
and the scores and delay search give full marks to the truth itself, moved by a known delay."""

import os
import sys
import tempfile
import unittest

import mido
import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "devtools"))

from evaluate_lib import catalogue, melodies, midi_track, render, scoring  # noqa: E402
from evaluate_lib.tools import BLOCK_SECONDS, Output  # noqa: E402

MELODIES = os.path.join(ROOT, "tests", "data", "melodies")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def shifted_output(track, blocks, delay):
    """What a perfect transcriber `delay` seconds late would give."""
    frames = track.at((np.arange(blocks) + 0.5) * BLOCK_SECONDS - delay)
    notes = [(a + delay, b + delay, n) for a, b, n in track.notes]
    return Output(notes, frames, 0.0, 0.0)


class Melodies(unittest.TestCase):
    def test_committed_files_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as folder:
            written = melodies.write_all(folder)
            self.assertGreaterEqual(len(written), 20)
            for path in written:
                name = os.path.basename(path)
                with open(path, "rb") as new, open(os.path.join(MELODIES, name), "rb") as old:
                    self.assertEqual(new.read(), old.read(), name + " differs from the generator")

    def test_every_melody_is_monophonic_and_20_to_60_seconds(self):
        for melody in melodies.all_melodies():
            notes = sorted(melody.notes)
            for (a, la, _, _), (b, _, _, _) in zip(notes, notes[1:]):
                self.assertLessEqual(a + la, b + 1e-9, melody.name)
            self.assertTrue(20.0 <= melody.duration() <= 60.0, melody.name)


class Truth(unittest.TestCase):
    def test_glide_is_bent_pitch_and_one_note_per_held_semitone(self):
        m = melodies.Melody("t", "glide")
        m.add(0.5, 2.0, 60)
        m.bend(0.5, 0.0)
        for k in range(1, 11):  # up 4 semitones in 0.2 s, starting at 1.0 s
            m.bend(1.0 + 0.02 * k, 0.4 * k)
        m.bend(2.5, 0.0)
        m.add(3.0, 0.5, 72)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t.mid")
            m.to_midi().save(path)
            track = midi_track.read_pitch_track(path)
        at = track.at(np.array([0.2, 0.7, 1.1, 1.5, 2.7, 3.2]))
        self.assertTrue(np.isnan(at[0]) and np.isnan(at[4]))
        np.testing.assert_allclose(at[[1, 3, 5]], [60.0, 64.0, 72.0], atol=0.002)
        self.assertAlmostEqual(at[2], 62.0, delta=0.01)
        notes = midi_track.truth_notes(track)
        self.assertEqual([round(n[2]) for n in notes], [60, 64, 72])
        # The slide between the held pitches belongs to neither note.
        self.assertTrue(1.0 <= notes[0][1] <= 1.05, notes)
        self.assertTrue(1.15 <= notes[1][0] <= 1.2, notes)

    def test_octave_shift_fits_the_voice_and_keeps_fixed_registers(self):
        cello = next(i for i in catalogue.INSTRUMENTS if i.program == 42)
        whistle = next(i for i in catalogue.INSTRUMENTS if i.program == 78)
        tune = [60, 64, 67, 72]
        self.assertEqual(catalogue.octave_shift(cello, tune, False), -12)
        self.assertEqual(catalogue.octave_shift(whistle, tune, False), 12)
        self.assertEqual(catalogue.octave_shift(whistle, tune, True), 0)


class Rooms(unittest.TestCase):
    def test_reverberation_rings_into_the_rest_and_keeps_the_length(self):
        m = melodies.Melody("t", "one note and a rest")
        m.add(0.2, 0.5, 72)
        m.add(2.5, 0.3, 72)
        level = {}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t.mid")
            m.to_midi().save(path)
            for room in render.ROOMS:
                samples = render.render(path, SOUNDFONT, folder, room)
                level[room] = samples
            self.assertEqual(os.listdir(folder), ["t.mid"])
        lengths = {len(s) for s in level.values()}
        self.assertEqual(len(lengths), 1)

        def power(samples, start, stop):
            return np.mean(samples[int(start * render.RATE):int(stop * render.RATE)] ** 2)

        # 0.5 to 0.8 s after the note-off the dry piano has stopped; the rooms still ring.
        dry, synth, hall = (power(level[r], 1.2, 1.5) for r in render.ROOMS)
        self.assertGreater(synth, 10 * dry)
        self.assertGreater(hall, 10 * dry)
        self.assertGreater(hall, synth)  # the hall rings longer than the synthesizer's room
        with self.assertRaises(ValueError):
            render.render(path, SOUNDFONT, folder, "cave")


class Scores(unittest.TestCase):
    def setUp(self):
        path = os.path.join(MELODIES, "vibrato_holds.mid")
        self.track = midi_track.read_pitch_track(path)
        self.truth = midi_track.truth_notes(self.track)
        self.blocks = int(self.track.end / BLOCK_SECONDS)

    def test_truth_scores_full_marks_once_its_delay_is_taken_out(self):
        late = shifted_output(self.track, self.blocks, 0.1)
        frame_lag = scoring.best_frame_lag([(late.frames, self.track)])
        note_lag = scoring.best_note_lag([(late.notes, self.truth)])
        self.assertAlmostEqual(frame_lag, 0.1, delta=0.01)
        self.assertAlmostEqual(note_lag, 0.1, delta=0.006)
        s = scoring.score(late, self.track, self.truth, frame_lag, note_lag)
        self.assertGreater(s["frame"], 0.97)
        self.assertEqual((s["P"], s["R"], s["F"], s["Fo"]), (1.0, 1.0, 1.0, 1.0))
        self.assertLess(s["silent"], 0.05)
        # Not taken out, 100 ms costs every onset.
        self.assertEqual(scoring.score(late, self.track, self.truth, 0.0, 0.0)["F"], 0.0)

    def test_wrong_pitch_silence_and_sound_in_rests_are_counted(self):
        frames = self.track.at((np.arange(self.blocks) + 0.5) * BLOCK_SECONDS)
        sharp = Output([(a, b, n + 1) for a, b, n in self.track.notes], frames + 0.6, 0, 0)
        s = scoring.score(sharp, self.track, self.truth, 0.0, 0.0)
        self.assertEqual((s["frame"], s["F"]), (0.0, 0.0))
        always = Output([], np.full(self.blocks, 60.0), 0, 0)
        s = scoring.score(always, self.track, self.truth, 0.0, 0.0)
        self.assertEqual((s["silent"], s["R"]), (1.0, 0.0))


class ConverterFiles(unittest.TestCase):
    def test_exported_layout_reads_as_blocks_of_note_plus_bend(self):
        # As the converter writes: division 11025, 1024 ticks a block, bend range 12 by RPN.
        midi = mido.MidiFile(type=1, ticks_per_beat=11025)
        midi.tracks.append(mido.MidiTrack())
        t = mido.MidiTrack()
        for c, v in ((101, 0), (100, 0), (6, 12), (38, 0)):
            t.append(mido.Message("control_change", control=c, value=v))
        t.append(mido.Message("note_on", note=69, velocity=100, time=1024 * 3))
        t.append(mido.Message("pitchwheel", pitch=4096))  # +6 semitones at range 12
        t.append(mido.Message("pitchwheel", pitch=0, time=1024))
        t.append(mido.Message("note_off", note=69, time=1024))
        midi.tracks.append(t)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "out.mid")
            midi.save(path)
            track = midi_track.read_pitch_track(path)
        frames = track.at((np.arange(6) + 0.5) * BLOCK_SECONDS)
        np.testing.assert_allclose(frames[3:5], [75.0, 69.0])
        self.assertTrue(np.isnan(frames[[0, 1, 2, 5]]).all())
        self.assertEqual(len(track.notes), 1)
        self.assertAlmostEqual(track.notes[0][0], 3 * BLOCK_SECONDS, places=6)


if __name__ == "__main__":
    unittest.main()
