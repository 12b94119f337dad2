"""What a General MIDI synthesizer sounds from a monophonic MIDI file: the sounding pitch (note
plus pitch bend at the file's bend range) as a step function of time, and the notes as a score
reader sees them. Used for the ground truth and for the converter's exported files alike."""

import math

import mido
import numpy as np


class PitchTrack:
    """Sounding pitch in fractional MIDI notes, NaN where nothing sounds, changing at `times`."""

    def __init__(self, times, pitches, notes, end):
        self.times = np.asarray(times, dtype=float)
        self.pitches = np.asarray(pitches, dtype=float)
        self.notes = notes  # [(onset s, offset s, MIDI note)] as written in the file
        self.end = end  # seconds

    def at(self, t):
        """Sounding pitch at the times t (array)."""
        t = np.asarray(t, dtype=float)
        index = np.searchsorted(self.times, t, side="right") - 1
        out = np.full(t.shape, np.nan)
        valid = index >= 0
        out[valid] = self.pitches[index[valid]]
        return out

    def silent_between(self, start, stop):
        """For intervals [start, stop): True where no note sounds at any time inside."""
        start = np.asarray(start, dtype=float)
        stop = np.asarray(stop, dtype=float)
        if not self.notes:
            return np.ones(start.shape, dtype=bool)
        onsets = np.array([n[0] for n in self.notes])
        offsets = np.array([n[1] for n in self.notes])
        # A note overlaps [a, b) when onset < b and offset > a; notes never overlap each other,
        # so the last note starting before b is the only candidate.
        index = np.searchsorted(onsets, stop, side="left") - 1
        silent = np.ones(start.shape, dtype=bool)
        valid = index >= 0
        silent[valid] = offsets[index[valid]] <= start[valid]
        return silent


def read_pitch_track(path):
    """Reads a monophonic MIDI file. Follows note on/off, pitch bend, the bend range set by RPN 0
    and silence by Channel Volume or Expression at 0; a new note ends the one before it."""
    midi = mido.MidiFile(path)
    bend_range = 2.0  # the General MIDI default until RPN 0 says otherwise
    rpn = [127, 127]
    bend = 0
    volume = {7: 100, 11: 127}
    note = None
    note_start = 0.0
    notes = []
    times, pitches = [0.0], [math.nan]
    now = 0.0

    def sounding():
        if note is None or volume[7] == 0 or volume[11] == 0:
            return math.nan
        return note + bend / 8192.0 * bend_range

    def change():
        value = sounding()
        if times[-1] == now:
            pitches[-1] = value
        elif not (math.isnan(value) and math.isnan(pitches[-1])) and value != pitches[-1]:
            times.append(now)
            pitches.append(value)

    for message in midi:
        now += message.time
        kind = message.type
        if kind == "note_on" and message.velocity > 0:
            if note is not None:
                notes.append((note_start, now, note))
            note, note_start = message.note, now
        elif kind == "note_off" or (kind == "note_on" and message.velocity == 0):
            if note is not None and message.note == note:
                notes.append((note_start, now, note))
                note = None
        elif kind == "pitchwheel":
            bend = message.pitch
        elif kind == "control_change":
            c, v = message.control, message.value
            if c in (101, 100):
                rpn[0 if c == 101 else 1] = v
            elif c == 6 and rpn == [0, 0]:
                bend_range = float(v)
            elif c == 38 and rpn == [0, 0]:
                bend_range = math.floor(bend_range) + v / 100.0
            elif c in (7, 11):
                volume[c] = v
            elif c in (120, 123):
                if note is not None:
                    notes.append((note_start, now, note))
                note = None
        else:
            continue
        change()
    if note is not None:
        notes.append((note_start, now, note))
    return PitchTrack(times, pitches, [n for n in notes if n[1] > n[0]], now)


def truth_notes(track, step=0.005, plateau=0.2):
    """The notes a score reader writes for what sounds: one per file note, unless pitch bend
    carries the note to other semitones and holds it there (glides). Then each plateau (at least
    `plateau` seconds on one semitone) is a note, the slides between plateaus belong to no note,
    and brief excursions (vibrato) stay with the plateau around them. Pitch is the median
    sounding pitch of the note. Returns [(onset, offset, fractional MIDI pitch)]."""
    result = []
    for onset, offset, _ in track.notes:
        t = np.arange(onset, offset, step)
        if len(t) == 0:
            continue
        p = track.at(t)
        rounded = np.round(p)
        runs = []  # [first sample, end sample, semitone]
        begin = 0
        for i in range(1, len(t) + 1):
            if i == len(t) or rounded[i] != rounded[begin]:
                runs.append([begin, i, rounded[begin]])
                begin = i
        held = [r for r in runs if (r[1] - r[0]) * step >= plateau]
        if not held:
            result.append((onset, offset, float(np.median(p))))
            continue
        merged = [list(held[0])]
        for run in held[1:]:
            if run[2] == merged[-1][2]:
                merged[-1][1] = run[1]
            else:
                merged.append(list(run))
        merged[0][0] = 0
        merged[-1][1] = len(t)
        for a, b, _ in merged:
            start = onset if a == 0 else t[a]
            stop = offset if b == len(t) else t[b]
            result.append((start, stop, float(np.median(p[a:b]))))
    return result


def note_hz(midi_pitch):
    return 440.0 * 2.0 ** ((np.asarray(midi_pitch, dtype=float) - 69.0) / 12.0)


def hz_note(hz):
    hz = np.asarray(hz, dtype=float)
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where(hz > 0, 69.0 + 12.0 * np.log2(hz / 440.0), np.nan)
