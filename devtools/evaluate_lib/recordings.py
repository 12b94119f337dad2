"""An optional extra table: real recordings with annotated truth, clean, scored the same way.
The folder holds melodies/NAME.wav with NAME.notes.csv (or NAME.notes_A1.csv; columns onset_s,
offset_s, midi, midi_float) and/or NAME.f0.csv (time_s, f0_hz, 0 where unvoiced)."""

import csv
import glob
import math
import os
import sys

import numpy as np
import scipy.io.wavfile

from . import midi_track
from . import pipeline
from . import report
from . import tools

# Frame pitch annotated at these hops or finer counts for the block around it.
F0_HOLD = 0.035


class F0Track:
    """Annotated frame pitch as a track: the nearest annotated frame within F0_HOLD."""

    def __init__(self, times, hz):
        self.times = np.asarray(times, dtype=float)
        self.pitches = midi_track.hz_note(hz)

    def at(self, t):
        t = np.asarray(t, dtype=float)
        i = np.clip(np.searchsorted(self.times, t), 1, len(self.times) - 1)
        nearer = np.where(np.abs(self.times[i - 1] - t) <= np.abs(self.times[i] - t), i - 1, i)
        out = self.pitches[nearer].copy()
        out[np.abs(self.times[nearer] - t) > F0_HOLD] = np.nan
        return out

    def silent_between(self, start, stop):
        voiced = self.times[~np.isnan(self.pitches)]
        start = np.asarray(start, dtype=float)
        stop = np.asarray(stop, dtype=float)
        first = np.searchsorted(voiced, start, side="left")
        last = np.searchsorted(voiced, stop, side="left")
        return last == first


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def note_truth(base):
    for suffix in (".notes.csv", ".notes_A1.csv"):
        if os.path.exists(base + suffix):
            return [(float(r["onset_s"]), float(r["offset_s"]), float(r["midi_float"]))
                    for r in read_csv(base + suffix)]
    return None


def notes_track(notes):
    """A pitch track that sounds each annotated note at its pitch."""
    times, pitches = [0.0], [math.nan]
    for onset, offset, pitch in sorted(notes):
        times += [onset, offset]
        pitches += [pitch, math.nan]
    order = np.argsort(times, kind="stable")
    return midi_track.PitchTrack(np.array(times)[order], np.array(pitches)[order],
                                 [(a, b, p) for a, b, p in sorted(notes)], times[-1])


def run(folder, converter, methods, onsets, with_aubio, work, robust=False, with_score=True):
    records = []
    for wav in sorted(glob.glob(os.path.join(folder, "melodies", "*.wav"))):
        base = os.path.splitext(wav)[0]
        notes = note_truth(base)
        if os.path.exists(base + ".f0.csv"):
            rows = read_csv(base + ".f0.csv")
            track = F0Track([float(r["time_s"]) for r in rows], [float(r["f0_hz"]) for r in rows])
        elif notes:
            track = notes_track(notes)
        else:
            continue
        rate, samples = scipy.io.wavfile.read(wav)
        seconds = len(samples) / float(rate)
        blocks = int(seconds * 44100) // 2048
        results = pipeline.convert(converter, wav, blocks, methods, onsets, with_score, work,
                                   robust=robust)
        if with_aubio:
            results[pipeline.AUBIO], results[pipeline.AUBIO_PITCH] = tools.aubio(wav, blocks)
        records.append(dict(melody=os.path.basename(base), instrument="recording",
                            seconds=seconds, track=track, truth=notes,
                            outputs={"clean": results}))
        print("recording %s done" % os.path.basename(base), file=sys.stderr, flush=True)
    return records


def section(records, keys, lag_of):
    table = report.score_records(records, ["clean"], keys, lag_of)["clean"]
    lines = ["## Real recordings (clean)", "",
             "Sung, hummed and played recordings with annotated truth (frame pitch where "
             "annotated, else the annotated notes; notes where annotated, else no note score), "
             "with the delays measured above. Each cell: frame accuracy / note F (onsets) / note "
             "F (with offsets) / sound in truth silence, in %.", "",
             "| recording | " + " | ".join(report.label(k, True) for k in keys) + " |",
             "|---|" + "---|" * len(keys)]
    for r in records:
        one = {k: [x for x in table[k] if x is not None] for k in keys}
        index = records.index(r)
        lines.append("| %s | " % r["melody"] + " | ".join(
            report.cell([one[k][index]]) for k in keys) + " |")
    lines.append("| **overall** | " + " | ".join("**%s**" % report.cell(table[k]) for k in keys)
                 + " |")
    return lines
