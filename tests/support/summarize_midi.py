#!/usr/bin/env python3
"""Prints what a Standard MIDI File holds, read with mido (an independent reader), one fact a
line: "tracks N", "program P", "note NOTE START_SECONDS", "bends N", "controls C N".

Usage: summarize_midi.py FILE.mid
"""
import collections
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
print("tracks", len(midi.tracks))
print("ticks_per_beat", midi.ticks_per_beat)
bends = 0
controls = collections.Counter()
seconds = 0.0
for message in midi:  # merged tracks, times in seconds at the default tempo
    seconds += message.time
    if message.type == "program_change":
        print("program", message.program)
    elif message.type == "note_on" and message.velocity > 0:
        print("note", message.note, "%.4f" % seconds)
    elif message.type == "pitchwheel":
        bends += 1
    elif message.type == "control_change":
        controls[message.control] += 1
print("bends", bends)
for control, count in sorted(controls.items()):
    print("controls", control, count)
print("length %.4f" % midi.length)
