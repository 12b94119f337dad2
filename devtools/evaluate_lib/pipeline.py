"""One piece of the evaluation set (a melody on one voice) through every condition and every
transcriber, in a folder of its own that is removed afterwards; the pieces run in parallel."""

import multiprocessing
import os
import shutil
import sys
import tempfile
import time
import zlib

from . import catalogue
from . import render
from . import tools

AUBIO = "aubio"
AUBIO_PITCH = "aubiopitch"
# The converter's score file (--score) at the default settings: method 0 at the default onset
# sensitivity, from the same run as that column.
SCORE = "score"
SCORE_SETTINGS = (0, catalogue.DEFAULT_ONSET)
# The score file of the same settings in the noise-robust mode, from that column's run.
SCORE_ROBUST = "score-robust"


ROBUST_METHOD = 0  # the method whose columns are repeated in the noise-robust mode


def converter_key(method, onset, robust=False):
    return ("converter", method, onset, "robust") if robust else ("converter", method, onset)


def is_robust(key):
    return len(key) > 3


def converter_keys(methods, onsets, robust):
    """Every converter column: each method at each onset sensitivity, then method 0 in the
    noise-robust mode at each, when robust is set and method 0 is run."""
    keys = [converter_key(m, o) for m in methods for o in onsets]
    if robust and ROBUST_METHOD in methods:
        keys += [converter_key(ROBUST_METHOD, o, True) for o in onsets]
    return keys


class Job:
    def __init__(self, melody, instrument, conditions, methods, onsets, with_aubio, converter,
                 soundfont, work, robust=False, with_score=True):
        self.melody = melody
        self.instrument = instrument
        self.conditions = conditions
        self.methods = methods
        self.onsets = onsets
        self.with_aubio = with_aubio
        self.converter = converter
        self.soundfont = soundfont
        self.work = work
        self.robust = robust
        self.with_score = with_score


def run_piece(job):
    folder = tempfile.mkdtemp(prefix="piece-", dir=job.work)
    try:
        return _run_piece(job, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _run_piece(job, folder):
    midi, shift = render.voiced_file(job.melody, job.instrument, folder)
    track, truth = render.load_truth(midi)
    rooms = {}  # the sound in each room, rendered once

    def sound(room):
        if room not in rooms:
            rooms[room] = render.render(midi, job.soundfont, folder, room)
        return rooms[room]

    clean = sound(None)
    blocks = len(clean) // 2048
    name = os.path.splitext(os.path.basename(job.melody))[0]
    outputs = {}
    heard = {}  # aubio's results by the audio they came from
    for condition in job.conditions:
        samples, alone = sound(condition.room), None
        audio_key = (condition.room, condition.noise, condition.snr)
        if condition.noise:
            # The same noise for a melody and voice in every condition of one kind, so that the
            # conditions with and without noise reduction hear the same sound.
            seed = zlib.crc32(("%s/%d/%s" % (name, job.instrument.program, condition.noise))
                              .encode())
            samples, alone = render.with_noise(samples, track, condition.noise, condition.snr,
                                               seed)
        wav = os.path.join(folder, "input.wav")
        render.write_wav(wav, samples)
        noise_print = None
        if condition.reduction:
            noise_print = os.path.join(folder, "noise.wav")
            render.write_wav(noise_print, alone)
        results = convert(job.converter, wav, blocks, job.methods, job.onsets, job.with_score,
                          folder, noise_print, job.robust)
        if job.with_aubio:
            # aubio has no noise reduction: the same sound gives the same result.
            if audio_key not in heard:
                heard[audio_key] = tools.aubio(wav, blocks)
            results[AUBIO], results[AUBIO_PITCH] = heard[audio_key]
        outputs[condition.name] = results
    return dict(melody=name, instrument=job.instrument.name, shift=shift,
                seconds=len(clean) / render.RATE, track=track, truth=truth, outputs=outputs)


def convert(exe, wav, blocks, methods, onsets, with_score, folder, noise_print=None,
            robust=False):
    """{key: Output} of the converter at every method and onset sensitivity, of its score file at
    SCORE_SETTINGS, taken from that run when it is one of them, and, when robust is set, of
    method 0 in the noise-robust mode at each onset sensitivity (with its score file at
    SCORE_SETTINGS)."""
    results = {}
    runs = [(m, o) for m in methods for o in onsets]
    if with_score and SCORE_SETTINGS not in runs:
        runs.append(SCORE_SETTINGS)
    for method, onset in runs:
        if with_score and (method, onset) == SCORE_SETTINGS:
            played, score = tools.converter(exe, wav, blocks, method, onset, folder, noise_print,
                                            score=True)
            results[SCORE] = score
        else:
            played = tools.converter(exe, wav, blocks, method, onset, folder, noise_print)
        if method in methods and onset in onsets:
            results[converter_key(method, onset)] = played
    for key in converter_keys(methods, onsets, robust):
        if not is_robust(key):
            continue
        if with_score and (key[1], key[2]) == SCORE_SETTINGS:
            results[key], results[SCORE_ROBUST] = tools.converter(
                exe, wav, blocks, key[1], key[2], folder, noise_print, score=True, robust=True)
        else:
            results[key] = tools.converter(exe, wav, blocks, key[1], key[2], folder, noise_print,
                                           robust=True)
    return results


def run_all(jobs, processes, log=sys.stderr):
    """Every job's record, in the order of the jobs."""
    records = [None] * len(jobs)
    start = time.perf_counter()
    with multiprocessing.Pool(processes) as pool:
        done = 0
        for index, record in pool.imap_unordered(_indexed, list(enumerate(jobs))):
            records[index] = record
            done += 1
            print("[%d/%d] %s on %s (%.0f s so far)" % (done, len(jobs), record["melody"],
                                                        record["instrument"],
                                                        time.perf_counter() - start),
                  file=log, flush=True)
    return records


def _indexed(item):
    index, job = item
    return index, run_piece(job)
