"""orcantalo-convert --score on short phrases rendered by fluidsynth in the ways sound reaches
a microphone that the plain melodies do not show: a large reverberant room whose tail fills the
rests, repeated notes in the synthesizer's room, a choir whose octave is ambiguous, a whistle's
soft attack and a note that starts at the file's first sample. Each case is a phrase the score
once got wrong; the score must hold its notes, each starting within 50 ms of when it was
played, and nothing else, except in a large room's rests, where the reverberation may still be
written as notes. ORC_CONVERT_PATH names the converter."""

import os
import subprocess
import sys
import tempfile
import unittest
import warnings

import mido
import numpy as np
import scipy.io.wavfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "devtools"))

from evaluate_lib import melodies, midi_track, render  # noqa: E402

CONVERTER = os.environ.get("ORC_CONVERT_PATH", os.path.join(ROOT, "build", "cli",
                                                            "orcantalo-convert"))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
ONSET_TOLERANCE = 0.05

# fluidsynth's reverb and chorus at their defaults, or its largest, least damped room.
SYNTH_ROOM = ["synth.reverb.active=1", "synth.chorus.active=1"]
LARGE_ROOM = ["synth.reverb.active=1", "synth.chorus.active=0", "synth.reverb.room-size=1.0",
              "synth.reverb.damp=0.0", "synth.reverb.level=1.0"]
DRY = ["synth.reverb.active=0", "synth.chorus.active=0"]

# (what, General MIDI program, fluidsynth settings, [(start s, length s, note)], whether notes
# may be written in the rests)
CASES = [
    ("held notes whose tail fills the rests of a large room", 56, LARGE_ROOM,
     [(0.3, 1.2, 67), (2.0, 1.2, 72), (3.7, 1.2, 69), (5.4, 1.2, 64)], True),
    ("repeated notes, slower and faster, in the synthesizer's room", 71, SYNTH_ROOM,
     [(0.3, 0.28, 65), (0.6, 0.28, 65), (0.9, 0.28, 65), (1.2, 0.28, 65), (1.8, 0.19, 69),
      (2.0, 0.19, 69), (2.2, 0.19, 69), (2.4, 0.19, 69)], False),
    ("a choir whose sound leaves the octave ambiguous", 52, DRY,
     [(0.3, 1.0, 60), (1.5, 1.0, 62), (2.7, 1.0, 64), (3.9, 1.0, 55)], False),
    ("a whistle's soft attacks and held notes", 78, DRY,
     [(0.3, 0.8, 79), (1.5, 0.8, 76), (2.7, 0.8, 81)], False),
    ("a note at the file's first sample", 53, DRY, [(0.0, 0.8, 67), (1.2, 0.8, 69)], False),
]


def phrase_file(path, program, notes):
    m = melodies.Melody("phrase", "test phrase")
    for start, length, note in notes:
        m.add(start, length, note)
    midi = m.to_midi()
    track = midi.tracks[0]
    first = next(i for i, message in enumerate(track) if not message.is_meta)
    track.insert(first, mido.Message("program_change", program=program, time=0))
    midi.save(path)


def rendered(midi_path, settings, wav):
    """The phrase played by fluidsynth with the settings, mono at a peak of -6 dBFS."""
    raw = wav + ".raw.wav"
    command = ["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(render.RATE), "-o",
               "audio.file.format=float", "-F", raw]
    for setting in settings:
        command += ["-o", setting]
    subprocess.run(command + [SOUNDFONT, midi_path], check=True, stdout=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, timeout=120)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", scipy.io.wavfile.WavFileWarning)
        _, samples = scipy.io.wavfile.read(raw)
    os.remove(raw)
    mono = samples.astype(np.float64).mean(axis=1)
    render.write_wav(wav, mono * (render.PEAK / np.max(np.abs(mono))))


class ScoreInRoomsAndEnsembles(unittest.TestCase):
    def test_every_played_note_starts_when_played(self):
        with tempfile.TemporaryDirectory(prefix="orc-score-rooms-") as folder:
            for n, (what, program, settings, notes, rests_ring) in enumerate(CASES):
                with self.subTest(what):
                    mid = os.path.join(folder, "%d.mid" % n)
                    wav = os.path.join(folder, "%d.wav" % n)
                    score = os.path.join(folder, "%d.score.mid" % n)
                    phrase_file(mid, program, notes)
                    rendered(mid, settings, wav)
                    done = subprocess.run([CONVERTER, wav, "-q", "--score", score],
                                          capture_output=True, text=True, timeout=120)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    found = midi_track.read_pitch_track(score).notes
                    if rests_ring:
                        found = [f for f in found if any(
                            start - ONSET_TOLERANCE <= f[0] < start + length
                            for start, length, _ in notes)]
                    self.assertEqual([n for _, _, n in found], [n for _, _, n in notes],
                                     "%s: %s" % (what, found))
                    for (start, _, note), (played, _, _) in zip(found, notes):
                        self.assertAlmostEqual(start, played, delta=ONSET_TOLERANCE,
                                               msg="%s: note %d at %.3f s, played at %.3f s" %
                                                   (what, note, start, played))


if __name__ == "__main__":
    unittest.main()
