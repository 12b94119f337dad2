#!/usr/bin/env python3
"""Reads the file that midi_export_sample writes with mido, an independent Standard MIDI File
reader, and checks its notes, pitch bends, controllers and times.

Usage: ReadSampleWithMido.py MIDI_EXPORT_SAMPLE OUTPUT_DIR
"""
import os
import subprocess
import sys

try:
    import mido
except ImportError:
    sys.exit("python3-mido is not installed (Debian package python3-mido)")

TICKS_PER_FRAME = 1024
DEFAULT_TEMPO = 500000  # microseconds per quarter note; the file has no tempo event


def frame(n):
    return n * TICKS_PER_FRAME


# (absolute tick, message) for the second track, without the silent note-0 fillers.
EXPECTED = [
    (0, ("program_change", 30)),
    (0, ("control_change", 101, 0)),
    (0, ("control_change", 100, 0)),
    (0, ("control_change", 6, 12)),
    # What the device received at start-up.
    (0, ("program_change", 30)),
    (0, ("control_change", 101, 0)),
    (0, ("control_change", 100, 0)),
    (0, ("control_change", 6, 12)),
    (frame(3), ("note_on", 60, 127)),
    (frame(3), ("pitchwheel", 0)),
    (frame(4), ("control_change", 11, 100)),
    (frame(4), ("pitchwheel", 1024)),
    (frame(5), ("control_change", 11, 90)),
    (frame(5), ("note_off", 60)),
    (frame(5), ("note_on", 60, 127)),
    (frame(5), ("pitchwheel", 0)),
    (frame(6), ("control_change", 11, 80)),
    (frame(6), ("note_off", 60)),
    (frame(6), ("note_on", 62, 127)),
    (frame(6), ("pitchwheel", -1024)),
    (frame(7), ("control_change", 11, 70)),
    (frame(7), ("note_off", 62)),
    (frame(10), ("control_change", 123, 0)),
]


def describe(msg):
    if msg.type == "note_on":
        return ("note_on", msg.note, msg.velocity)
    if msg.type == "note_off":
        return ("note_off", msg.note)
    if msg.type == "control_change":
        return ("control_change", msg.control, msg.value)
    if msg.type == "program_change":
        return ("program_change", msg.program)
    if msg.type == "pitchwheel":
        return ("pitchwheel", msg.pitch)
    return (msg.type,)


def is_filler(msg):
    return msg.type in ("note_on", "note_off") and msg.note == 0 and msg.velocity == 0


def main():
    generator, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, "sample.mid")
    subprocess.run([generator, path], check=True, timeout=60)

    failures = []

    def check(condition, text):
        if not condition:
            failures.append(text)

    midi = mido.MidiFile(path)
    check(midi.type == 1, f"type {midi.type}")
    check(midi.ticks_per_beat == 11025, f"ticks per beat {midi.ticks_per_beat}")
    check(len(midi.tracks) == 2, f"{len(midi.tracks)} tracks")

    names = [m.name for m in midi.tracks[0] if m.type == "track_name"]
    check(names == [" tester"], f"track names {names!r}")

    tick = 0
    events = []
    for msg in midi.tracks[1]:
        tick += msg.time
        if msg.is_meta:
            check(msg.type == "end_of_track", f"meta event {msg}")
            end_tick = tick
            continue
        check(msg.channel == 0, f"channel {msg.channel} in {msg}")
        if not is_filler(msg):
            events.append((tick, describe(msg)))
    check(events == EXPECTED,
          "events differ:\n  got      " + "\n           ".join(map(str, events)) +
          "\n  expected " + "\n           ".join(map(str, EXPECTED)))
    check(end_tick == frame(10), f"end of track at tick {end_tick}")

    # One frame lasts 2048 samples at 44100 Hz with the default tempo.
    seconds = mido.tick2second(frame(3), midi.ticks_per_beat, DEFAULT_TEMPO)
    check(abs(seconds - 3 * 2048 / 44100) < 1e-9, f"first note at {seconds} s")
    check(abs(midi.length - 10 * 2048 / 44100) < 1e-9, f"length {midi.length} s")

    if failures:
        print("\n".join(failures))
        return 1
    print(f"mido read {path}: {len(events)} events, {midi.length:.4f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
