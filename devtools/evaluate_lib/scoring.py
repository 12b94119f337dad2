"""Scores of one transcription against the truth, with the transcriber's fixed delay taken out:
note precision, recall and F-measure with mir_eval (onsets within 50 ms, pitch within 50 cents,
without and with offsets), the share of truth-sounding blocks whose sounding pitch is within 50
cents of the truth, and the share of truth-silent blocks in which something sounds."""

import warnings

import mir_eval
import numpy as np

from . import midi_track
from .tools import BLOCK_SECONDS

ONSET_TOLERANCE = 0.05
PITCH_TOLERANCE_CENTS = 50.0
FRAME_TOLERANCE = 0.5  # semitones

METRICS = ("frame", "silent", "P", "R", "F", "Po", "Ro", "Fo")


def _intervals(notes, shift=0.0):
    if not notes:
        return np.zeros((0, 2)), np.zeros(0)
    # Moved earlier by the delay; a note the delay moves before the start begins at 0.
    a = np.array([[max(0.0, n[0] - shift), max(n[1] - shift, max(0.0, n[0] - shift) + 0.001)]
                  for n in notes])
    return a, midi_track.note_hz([n[2] for n in notes])


def note_scores(estimated, truth, lag):
    """(P, R, F) onsets only and (P, R, F) with offsets; estimates moved `lag` earlier."""
    ref, ref_hz = _intervals(truth)
    est, est_hz = _intervals(estimated, lag)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # mir_eval warns about empty note lists
        p, r, f, _ = mir_eval.transcription.precision_recall_f1_overlap(
            ref, ref_hz, est, est_hz, onset_tolerance=ONSET_TOLERANCE,
            pitch_tolerance=PITCH_TOLERANCE_CENTS, offset_ratio=None)
        po, ro, fo, _ = mir_eval.transcription.precision_recall_f1_overlap(
            ref, ref_hz, est, est_hz, onset_tolerance=ONSET_TOLERANCE,
            pitch_tolerance=PITCH_TOLERANCE_CENTS, offset_ratio=0.2)
    return p, r, f, po, ro, fo


def frame_counts(frames, track, lag):
    """(blocks in tune, truth-sounding blocks, sounding blocks in truth silence, truth-silent
    blocks) for block pitches heard `lag` seconds after the truth."""
    blocks = len(frames)
    starts = np.arange(blocks) * BLOCK_SECONDS - lag
    truth = track.at(starts + BLOCK_SECONDS / 2)
    voiced = ~np.isnan(truth)
    sounding = ~np.isnan(frames)
    in_tune = voiced & sounding & (np.abs(np.nan_to_num(frames) - truth) <= FRAME_TOLERANCE)
    silent = track.silent_between(starts, starts + BLOCK_SECONDS)
    return int(in_tune.sum()), int(voiced.sum()), int((sounding & silent).sum()), int(silent.sum())


def frame_scores(frames, track, lag):
    good, voiced, loud, silent = frame_counts(frames, track, lag)
    return (good / voiced if voiced else np.nan), (loud / silent if silent else np.nan)


def score(output, track, truth_notes, frame_lag, note_lag):
    """All metrics; the note scores are NaN without truth notes."""
    frame, silent = frame_scores(output.frames, track, frame_lag)
    notes = (note_scores(output.notes, truth_notes, note_lag) if truth_notes is not None
             else (np.nan,) * 6)
    return dict(zip(METRICS, (frame, silent) + tuple(notes)))


def _middle_of_best(lags, values):
    """The lag in the middle of those that reach the best value: a transcriber within the
    tolerances over a range of lags is aligned at the middle of that range."""
    values = np.asarray(values)
    best = np.flatnonzero(values >= values.max() - 1e-12)
    return float(lags[best[len(best) // 2]])


def best_frame_lag(pieces, lags=np.arange(-0.05, 0.3001, 0.002)):
    """The lag (s) at which the pooled share of in-tune blocks is highest: pieces are
    (frames, track) pairs."""
    values = []
    for lag in lags:
        good = voiced = 0
        for frames, track in pieces:
            g, v, _, _ = frame_counts(frames, track, lag)
            good += g
            voiced += v
        values.append(good / voiced if voiced else 0.0)
    return _middle_of_best(lags, values)


def best_note_lag(pieces, lags=np.arange(-0.05, 0.3001, 0.005)):
    """The lag (s) at which the mean note F-measure (onsets only) is highest: pieces are
    (estimated notes, truth notes) pairs."""
    values = [np.mean([note_scores(est, ref, lag)[2] for est, ref in pieces]) if pieces else 0.0
              for lag in lags]
    return _middle_of_best(lags, values)
