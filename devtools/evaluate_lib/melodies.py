"""The evaluation melodies: public-domain tunes written out note by note, and generated passages
that stress the converter. `write_all` turns them into the Standard MIDI Files of
tests/data/melodies; the same call always writes the same bytes.

Each file is one track at 120 bpm (960 ticks a second) with the pitch-bend range set to 12
semitones by RPN 0, notes on channel 1 that never overlap, pitch bend for vibrato and glides and
Expression (controller 11) for quiet passages. A text event "register: fixed" marks a melody
whose register is the point of it (range ends, wide leaps); the others may be moved by octaves
to suit an instrument. The track name describes the melody.
"""

import math
import os
import random

import mido

TICKS_PER_BEAT = 480
TICKS_PER_SECOND = 960  # at the default 120 bpm
BEND_RANGE = 12  # semitones, set by RPN 0 at the start of every file
FIXED_REGISTER = "register: fixed"

_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' is 60, 'F#5' 78, 'Bb3' 58."""
    step = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


class Melody:
    """Notes (start s, length s, MIDI note, velocity) and controller curves in seconds."""

    def __init__(self, name, description, fixed_register=False):
        self.name = name
        self.description = description
        self.fixed_register = fixed_register
        self.notes = []  # (start, length, note, velocity)
        self.bends = []  # (time, value -8192 .. 8191)
        self.expression = []  # (time, value 0 .. 127)
        self.end = 0.0

    def add(self, start, length, note, velocity=96):
        self.notes.append((start, length, note, velocity))
        self.end = max(self.end, start + length)

    def bend(self, time, semitones):
        value = int(round(semitones / BEND_RANGE * 8192))
        self.bends.append((time, max(-8192, min(8191, value))))

    def express(self, time, value):
        self.expression.append((time, value))

    def duration(self):
        return self.end + 0.5

    def to_midi(self):
        events = []  # (tick, order, message): offs before controllers before ons at one tick

        def at(seconds):
            return int(round(seconds * TICKS_PER_SECOND))

        for start, length, note, velocity in self.notes:
            events.append((at(start), 2, mido.Message("note_on", note=note, velocity=velocity)))
            events.append((at(start + length), 0, mido.Message("note_off", note=note)))
        for time, value in self.bends:
            events.append((at(time), 1, mido.Message("pitchwheel", pitch=value)))
        for time, value in self.expression:
            events.append((at(time), 1, mido.Message("control_change", control=11, value=value)))
        events.sort(key=lambda e: (e[0], e[1]))

        track = mido.MidiTrack()
        track.append(mido.MetaMessage("track_name", name=self.name + ": " + self.description))
        if self.fixed_register:
            track.append(mido.MetaMessage("text", text=FIXED_REGISTER))
        for control, value in ((101, 0), (100, 0), (6, BEND_RANGE), (38, 0), (101, 127),
                               (100, 127), (11, 127)):
            track.append(mido.Message("control_change", control=control, value=value))
        now = 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        track.append(mido.MetaMessage("end_of_track", time=at(0.5)))
        midi = mido.MidiFile(type=0, ticks_per_beat=TICKS_PER_BEAT)
        midi.tracks.append(track)
        return midi


def tune(name, description, bpm, text, legato=0.9, repeat=1, lead=0.5, velocity=96):
    """A written-out tune: 'E4:1 F#4:0.5 r:1 ...' with lengths in beats; '|' is ignored."""
    m = Melody(name, description)
    beat = 60.0 / bpm
    t = lead
    for _ in range(repeat):
        for token in text.replace("|", " ").split():
            pitch, beats = token.split(":")
            length = float(beats) * beat
            if pitch != "r":
                m.add(t, length * legato, note_number(pitch), velocity)
            t += length
        t += 2 * beat
    return m


def tunes():
    return [
        tune("ode_to_joy", "Beethoven, Ode to Joy", 120,
             "E4:1 E4:1 F4:1 G4:1 | G4:1 F4:1 E4:1 D4:1 | "
             "C4:1 C4:1 D4:1 E4:1 | E4:1.5 D4:0.5 D4:2 |"
             "E4:1 E4:1 F4:1 G4:1 | G4:1 F4:1 E4:1 D4:1 | "
             "C4:1 C4:1 D4:1 E4:1 | D4:1.5 C4:0.5 C4:2 |"
             "D4:1 D4:1 E4:1 C4:1 | D4:1 E4:0.5 F4:0.5 E4:1 C4:1 | D4:1 E4:0.5 F4:0.5 E4:1 D4:1 |"
             "C4:1 D4:1 G3:2 | E4:1 E4:1 F4:1 G4:1 | G4:1 F4:1 E4:1 D4:1 | C4:1 C4:1 D4:1 E4:1 |"
             "D4:1.5 C4:0.5 C4:2", legato=0.92),
        tune("twinkle", "Twinkle, Twinkle, Little Star (Ah vous dirai-je, maman)", 100,
             "C4:1 C4:1 G4:1 G4:1 A4:1 A4:1 G4:2 F4:1 F4:1 E4:1 E4:1 D4:1 D4:1 C4:2 "
             "G4:1 G4:1 F4:1 F4:1 E4:1 E4:1 D4:2 G4:1 G4:1 F4:1 F4:1 E4:1 E4:1 D4:2 "
             "C4:1 C4:1 G4:1 G4:1 A4:1 A4:1 G4:2 F4:1 F4:1 E4:1 E4:1 D4:1 D4:1 C4:2",
             legato=0.8),
        tune("greensleeves", "Greensleeves", 132,
             "A4:1 | C5:2 D5:1 | E5:1.5 F5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 | C5:2 A4:1 |"
             "A4:1.5 G#4:0.5 A4:1 | B4:2 G#4:1 | E4:2 A4:1 | C5:2 D5:1 | E5:1.5 F5:0.5 E5:1 |"
             "D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 | C5:1.5 B4:0.5 A4:1 | G#4:1.5 F#4:0.5 G#4:1 | A4:3 |"
             "A4:3 | G5:3 | G5:1.5 F#5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 | C5:2 A4:1 |"
             "A4:1.5 G#4:0.5 A4:1 | B4:2 G#4:1 | E4:3 | G5:3 | G5:1.5 F#5:0.5 E5:1 | D5:2 B4:1 |"
             "G4:1.5 A4:0.5 B4:1 | C5:1.5 B4:0.5 A4:1 | G#4:1.5 F#4:0.5 G#4:1 | A4:3", legato=0.95),
        tune("amazing_grace", "Amazing Grace (New Britain)", 76,
             "D4:1 | G4:2 B4:0.5 G4:0.5 | B4:2 A4:1 | G4:2 E4:1 | D4:2 D4:1 | G4:2 B4:0.5 G4:0.5 |"
             "B4:2 A4:1 | D5:3 | D5:2 B4:1 | D5:1.5 B4:0.5 G4:1 | B4:2 A4:1 | G4:2 E4:1 |"
             "D4:2 D4:1 | G4:2 B4:0.5 G4:0.5 | B4:2 A4:1 | G4:3", legato=0.97),
        tune("frere_jacques", "Frere Jacques", 112,
             "C4:1 D4:1 E4:1 C4:1 C4:1 D4:1 E4:1 C4:1 E4:1 F4:1 G4:2 E4:1 F4:1 G4:2 "
             "G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4:1 C4:1 G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4:1 C4:1 "
             "C4:1 G3:1 C4:2 C4:1 G3:1 C4:2", legato=0.85, repeat=2),
        tune("scarborough_fair", "Scarborough Fair", 126,
             "D4:2 D4:1 | A4:2 A4:1 | E4:1.5 F4:0.5 E4:1 | D4:3 | r:2 A4:1 | C5:2 D5:1 |"
             "C5:2 A4:1 | B4:1 G4:1 A4:1 | A4:3 | r:2 D5:1 | D5:2 D5:1 | C5:2 A4:1 |"
             "A4:1 G4:1 F4:1 | E4:1 C4:2 | D4:2 A4:1 | G4:2 F4:1 | E4:1 D4:1 C4:1 | D4:3 | D4:3",
             legato=0.95, repeat=2),
        tune("jingle_bells", "Jingle Bells (refrain)", 144,
             "E4:1 E4:1 E4:2 E4:1 E4:1 E4:2 E4:1 G4:1 C4:1.5 D4:0.5 E4:4 "
             "F4:1 F4:1 F4:1.5 F4:0.5 F4:1 E4:1 E4:1 E4:0.5 E4:0.5 E4:1 D4:1 D4:1 E4:1 D4:2 G4:2 "
             "E4:1 E4:1 E4:2 E4:1 E4:1 E4:2 E4:1 G4:1 C4:1.5 D4:0.5 E4:4 "
             "F4:1 F4:1 F4:1.5 F4:0.5 F4:1 E4:1 E4:1 E4:0.5 E4:0.5 G4:1 G4:1 F4:1 D4:1 C4:4",
             legato=0.75, repeat=2),
        mountain_king(),
        tune("habanera", "after Bizet, Habanera (chromatic descent)", 92,
             "D5:1.5 C#5:0.5 C5:1 C5:1 | B4:1 Bb4:1 A4:0.5 A4:0.5 A4:1 | A4:1.5 G#4:0.5 G4:1 G4:1 |"
             "F4:1 E4:1 F4:0.5 E4:0.5 D4:1 | "
             "D5:1.5 C#5:0.5 C5:1 C5:1 | B4:1 Bb4:1 A4:0.5 A4:0.5 A4:1 |"
             "A4:1.5 G#4:0.5 G4:1 G4:1 | F4:1 E4:1 D4:2 | r:2 A4:1 Bb4:1 | A4:1 G4:1 F4:1 E4:1 |"
             "D4:4", legato=0.93, repeat=2),
        tune("minuet_g", "Petzold, Minuet in G", 126,
             "D5:1 G4:0.5 A4:0.5 B4:0.5 C5:0.5 | "
             "D5:1 G4:1 G4:1 | E5:1 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 |"
             "G5:1 G4:1 G4:1 | "
             "C5:1 D5:0.5 C5:0.5 B4:0.5 A4:0.5 | B4:1 C5:0.5 B4:0.5 A4:0.5 G4:0.5 |"
             "F#4:1 G4:0.5 A4:0.5 B4:0.5 G4:0.5 | A4:3 | D5:1 G4:0.5 A4:0.5 B4:0.5 C5:0.5 |"
             "D5:1 G4:1 G4:1 | E5:1 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 | G5:1 G4:1 G4:1 |"
             "C5:1 D5:0.5 C5:0.5 B4:0.5 A4:0.5 | B4:1 C5:0.5 B4:0.5 A4:0.5 G4:0.5 |"
             "A4:1 B4:0.5 A4:0.5 G4:0.5 F#4:0.5 | G4:3", legato=0.9, repeat=2),
        tune("eine_kleine", "Mozart, Eine kleine Nachtmusik (opening)", 132,
             "G4:1 r:0.5 D4:0.5 G4:1 r:0.5 D4:0.5 | G4:0.5 D4:0.5 G4:0.5 B4:0.5 D5:2 |"
             "C5:1 r:0.5 A4:0.5 C5:1 r:0.5 A4:0.5 | C5:0.5 A4:0.5 F#4:0.5 A4:0.5 D4:2 |"
             "G4:2 G4:1.5 B4:0.5 | A4:0.5 G4:0.5 G4:0.5 F#4:0.5 F#4:2 |"
             "A4:1.5 C5:0.5 F#4:1 A4:1 | G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4:2 |"
             "B4:0.5 A4:0.5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 D5:0.5 E5:0.5 | D5:4", legato=0.85,
             repeat=2),
        tune("brahms_lullaby", "Brahms, Lullaby (Wiegenlied)", 96,
             "E4:0.5 E4:0.5 | G4:2 E4:0.5 E4:0.5 | G4:2 E4:0.5 G4:0.5 | C5:1 B4:1.5 A4:0.5 |"
             "A4:1 G4:1 D4:0.5 E4:0.5 | F4:1 D4:1 D4:0.5 E4:0.5 | F4:2 D4:0.5 F4:0.5 |"
             "B4:0.5 A4:0.5 G4:1 B4:1 | C5:2 C4:0.5 C4:0.5 | C5:2 A4:0.5 F4:0.5 |"
             "G4:2 E4:0.5 C4:0.5 | F4:1 G4:1 A4:1 | G4:2 C4:0.5 C4:0.5 | C5:2 A4:0.5 F4:0.5 |"
             "G4:2 E4:0.5 C4:0.5 | F4:1 E4:1 D4:1 | C4:3", legato=0.95),
        tune("auld_lang_syne", "Auld Lang Syne", 88,
             "C4:1 | F4:1.5 E4:0.5 F4:1 A4:1 | G4:1.5 F4:0.5 G4:1 A4:0.5 G4:0.5 |"
             "F4:1.5 F4:0.5 A4:1 C5:1 | D5:3 D5:1 | C5:1.5 A4:0.5 A4:1 F4:1 |"
             "G4:1.5 F4:0.5 G4:1 A4:0.5 G4:0.5 | F4:1.5 D4:0.5 D4:1 C4:1 | F4:3 D5:1 |"
             "C5:1.5 A4:0.5 A4:1 F4:1 | G4:1.5 F4:0.5 G4:1 D5:1 | C5:1.5 A4:0.5 A4:1 C5:1 |"
             "D5:3 F5:1 | C5:1.5 A4:0.5 A4:1 F4:1 | G4:1.5 F4:0.5 G4:1 A4:0.5 G4:0.5 |"
             "F4:1.5 D4:0.5 D4:1 C4:1 | F4:3", legato=0.9),
    ]


def mountain_king():
    """Grieg's theme twice at each of four tempos."""
    m = Melody("mountain_king", "Grieg, In the Hall of the Mountain King, accelerating from 112 "
               "to 192 bpm")
    phrase = ("A3:0.5 B3:0.5 C4:0.5 D4:0.5 E4:0.5 C4:0.5 E4:1 D#4:0.5 B3:0.5 D#4:1 "
              "D4:0.5 A#3:0.5 D4:1 A3:0.5 B3:0.5 C4:0.5 D4:0.5 E4:0.5 C4:0.5 E4:0.5 A4:0.5 "
              "G4:0.5 E4:0.5 C4:0.5 E4:0.5 G4:2").split()
    t = 0.5
    for bpm in (112, 132, 160, 192):
        for _ in range(2):
            for token in phrase:
                pitch, beats = token.split(":")
                length = float(beats) * 60.0 / bpm
                m.add(t, length * 0.7, note_number(pitch), 100)
                t += length
        t += 0.6
    return m


# Generated passages. Each uses its own seeded generator, so the files never change.

def wide_leaps():
    m = Melody("wide_leaps", "leaps of one to two and a half octaves between 40 and 96",
               fixed_register=True)
    rng = random.Random(7)
    t, note = 0.5, 60
    while t < 32.0:
        low, high = (40, note - 12) if rng.random() < 0.5 else (note + 12, 96)
        if low > high:
            low, high = (note + 12, 96) if note + 12 <= 96 else (40, note - 12)
        note = rng.randint(low, high)
        length = rng.choice([0.35, 0.5, 0.7, 1.0])
        m.add(t, length * 0.9, note)
        t += length
    return m


def repeated_notes():
    m = Melody("repeated_notes", "one pitch repeated 2 to 8 times, slow to fast, detached to "
               "legato")
    rng = random.Random(11)
    t = 0.5
    while t < 34.0:
        note = rng.randint(60, 76)
        length = rng.choice([0.5, 0.3, 0.2, 0.15])
        legato = rng.choice([0.97, 0.8, 0.5])
        for _ in range(rng.randint(2, 8)):
            m.add(t, length * legato, note)
            t += length
        t += 0.3
    return m


def fast_runs():
    m = Melody("fast_runs", "scales and arpeggios in sixteenths at 120 to 150 bpm")
    rng = random.Random(13)
    scale = [0, 2, 4, 5, 7, 9, 11]
    t = 0.5
    while t < 32.0:
        step = 60.0 / rng.choice([120, 132, 150]) / 4
        root = rng.randint(57, 69)
        if rng.random() < 0.5:
            degrees = [root + 12 * (d // 7) + scale[d % 7] for d in range(rng.randint(8, 15))]
        else:
            degrees = [root + o for o in (0, 4, 7, 12, 16, 19, 24)][: rng.randint(5, 7)]
        if rng.random() < 0.5:
            degrees.reverse()
        for note in degrees:
            m.add(t, step * 0.95, note)
            t += step
        t += 0.4
    return m


def vibrato_holds():
    m = Melody("vibrato_holds", "held notes of 2 to 4 s with vibrato by pitch bend, 4.5 to 6.5 Hz, "
               "up to 45 cents")
    rng = random.Random(17)
    t = 0.5
    while t < 36.0:
        note = rng.randint(55, 79)
        length = rng.uniform(2.0, 4.0)
        rate = rng.uniform(4.5, 6.5)
        depth = rng.uniform(0.15, 0.45)
        m.bend(t, 0.0)
        m.add(t, length, note)
        s = 0.3  # the vibrato sets in after the attack
        while s < length:
            fade_in = min(1.0, (s - 0.3) / 0.4)
            m.bend(t + s, depth * math.sin(2 * math.pi * rate * (s - 0.3)) * fade_in)
            s += 0.01
        m.bend(t + length, 0.0)
        t += length + 0.4
    return m


def glides():
    m = Melody("glides", "held notes sliding by pitch bend to other pitches, up to 7 semitones, "
               "in 0.1 to 0.6 s")
    rng = random.Random(19)
    t = 0.5
    while t < 34.0:
        note = rng.randint(58, 74)
        m.bend(t, 0.0)
        start, offset = t, 0.0
        t += rng.uniform(0.5, 1.2)
        for _ in range(rng.randint(1, 3)):
            target = offset + rng.choice([-7, -5, -4, -3, -2, 2, 3, 4, 5, 7])
            target = max(-7, min(7, target))
            ramp = rng.uniform(0.1, 0.6)
            steps = max(2, int(ramp / 0.01))
            for k in range(1, steps + 1):
                m.bend(t + ramp * k / steps, offset + (target - offset) * k / steps)
            t += ramp
            offset = target
            t += rng.uniform(0.5, 1.2)
        m.add(start, t - start, note)
        m.bend(t, 0.0)
        t += 0.4
    return m


def range_ends(name, low, high, seed):
    m = Melody(name, "notes at the end of the range, MIDI %d to %d" % (low, high),
               fixed_register=True)
    rng = random.Random(seed)
    t, note = 0.5, (low + high) // 2
    while t < 30.0:
        note = max(low, min(high, note + rng.choice([-4, -3, -2, -1, 1, 2, 3, 4, 5, -5])))
        length = rng.choice([0.4, 0.6, 0.8, 1.2])
        m.add(t, length * 0.9, note)
        t += length
    return m


def quiet_passages():
    m = Melody("quiet_passages", "a phrase repeated at falling Expression, from full level down "
               "to about the default onset level")
    phrase = [60, 62, 64, 65, 67, 65, 64, 62, 60, 67]
    t = 0.5
    for level in (127, 64, 40, 28, 20, 14, 10):
        m.express(t - 0.1, level)
        for note in phrase:
            m.add(t, 0.38, note)
            t += 0.4
        t += 0.8
    return m


def semitone_steps():
    m = Melody("semitone_steps", "legato semitone and whole-tone steps and trills")
    rng = random.Random(23)
    t = 0.5
    while t < 30.0:
        note = rng.randint(58, 76)
        length = rng.choice([0.12, 0.2, 0.3, 0.5])
        if rng.random() < 0.5:  # trill
            other = note + rng.choice([1, 2])
            for k in range(rng.randint(6, 12)):
                m.add(t, length * 0.98, note if k % 2 == 0 else other)
                t += length
        else:  # chromatic line
            direction = rng.choice([-1, 1])
            for k in range(rng.randint(5, 9)):
                m.add(t, length * 0.98, note + direction * k)
                t += length
        t += 0.5
    return m


def short_notes():
    m = Melody("short_notes", "staccato notes of 60 to 150 ms between rests")
    rng = random.Random(29)
    t = 0.5
    while t < 28.0:
        m.add(t, rng.choice([0.06, 0.09, 0.12, 0.15]), rng.randint(57, 81))
        t += rng.choice([0.25, 0.35, 0.5])
    return m


def stress():
    return [wide_leaps(), repeated_notes(), fast_runs(), vibrato_holds(), glides(),
            range_ends("low_range", 36, 50, 31), range_ends("high_range", 94, 108, 37),
            quiet_passages(), semitone_steps(), short_notes()]


def all_melodies():
    return tunes() + stress()


def write_all(folder):
    """Writes every melody as NAME.mid into folder; returns the paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for melody in all_melodies():
        if not 20.0 <= melody.duration() <= 60.0:
            raise ValueError("%s lasts %.1f s, not 20 to 60 s" % (melody.name, melody.duration()))
        path = os.path.join(folder, melody.name + ".mid")
        melody.to_midi().save(path)
        paths.append(path)
    return paths
