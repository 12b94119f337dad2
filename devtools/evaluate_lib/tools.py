"""The transcribers under test, run as a user runs them, each turned into notes (onset, offset,
MIDI note) and a sounding pitch per 2048-sample block (fractional MIDI note, NaN for silence),
with the wall and processor time the run took."""

import os
import resource
import subprocess
import time
from collections import namedtuple

import numpy as np

from . import midi_track

BLOCK_SECONDS = 2048 / 44100.0

Output = namedtuple("Output", "notes frames wall cpu")


def _run(command):
    """(standard output, wall seconds, processor seconds of the child)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=900)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if done.returncode != 0:
        raise RuntimeError("%s failed (exit %d): %s" % (" ".join(command), done.returncode,
                                                        done.stderr.decode(errors="replace")))
    return done.stdout.decode(errors="replace"), wall, cpu


def block_centres(blocks):
    return (np.arange(blocks) + 0.5) * BLOCK_SECONDS


def _file_output(mid, blocks, wall, cpu):
    """A MIDI file scored as what a synthesizer plays in each block: the state after the
    block's messages."""
    track = midi_track.read_pitch_track(mid)
    os.remove(mid)
    return Output(track.notes, track.at(block_centres(blocks)).astype(np.float32), wall, cpu)


def converter(exe, wav, blocks, method, onset, folder, noise_print=None, score=False,
              robust=False):
    """orcantalo-convert at one method and onset sensitivity (in the noise-robust mode when
    robust is set), scored on its MIDI file; with `score`, (that, the score file of the same run)
    with the run's times given to both."""
    name = "m%d-o%d%s" % (method, onset, "-r" if robust else "")
    mid = os.path.join(folder, "out-%s.mid" % name)
    command = [exe, wav, "-o", mid, "--method", str(method), "--onset", str(onset), "-q"]
    if score:
        score_mid = os.path.join(folder, "score-%s.mid" % name)
        command += ["--score", score_mid]
    if noise_print:
        command += ["--noise-print", noise_print]
    if robust:
        command.append("--noise-robust")
    _, wall, cpu = _run(command)
    played = _file_output(mid, blocks, wall, cpu)
    if not score:
        return played
    return played, _file_output(score_mid, blocks, wall, cpu)


def aubio_notes(wav):
    """aubionotes with its defaults: notes 'MIDI onset offset' per line."""
    text, wall, cpu = _run(["aubionotes", "-i", wav])
    notes = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) == 3:
            pitch, onset, offset = (float(f) for f in fields)
            if offset > onset and pitch > 0:
                notes.append((onset, offset, pitch))
    return notes, wall, cpu


def aubio_pitch(wav, blocks):
    """aubiopitch with its defaults (yinfft), one 'time Hz' line per hop, 0 Hz where silent.
    A block sounds when most of its hops have a pitch; its pitch is their median."""
    text, wall, cpu = _run(["aubiopitch", "-i", wav])
    data = np.array([[float(v) for v in line.split()[:2]] for line in text.splitlines()
                     if len(line.split()) >= 2]).reshape(-1, 2)
    frames = np.full(blocks, np.nan, dtype=np.float32)
    index = np.floor(data[:, 0] / BLOCK_SECONDS).astype(int)
    pitch = midi_track.hz_note(data[:, 1])
    for b in range(blocks):
        values = pitch[index == b]
        voiced = values[~np.isnan(values)]
        if len(values) and len(voiced) * 2 > len(values):
            frames[b] = np.median(voiced)
    return frames, wall, cpu


def aubio(wav, blocks):
    notes, notes_wall, notes_cpu = aubio_notes(wav)
    frames, pitch_wall, pitch_cpu = aubio_pitch(wav, blocks)
    return (Output(notes, frames, notes_wall, notes_cpu),
            Output(None, None, pitch_wall, pitch_cpu))
