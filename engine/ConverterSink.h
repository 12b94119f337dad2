#pragma once
// What the converter engine reports to its owner, in this order of operations.
// OnConverterStopped, OnNoisePrintCaptured and OnConverterError may arrive on either thread.

#include "engine/NoteEvent.h"

namespace cantalo {

class ConverterSink
{
public:
    // Each block's record, synchronously, on the capture thread. The record's arrays stay valid
    // until the analyzer has processed 16 more blocks.
    virtual void OnNote(const NoteEvent& record) = 0;
    // Whenever capture ends; arrives twice per stop (stopping thread and capture thread).
    virtual void OnConverterStopped() = 0;
    // Noise prints of 2048 values for the 11025 Hz and the 44100 Hz unit; either may be null.
    virtual void OnNoisePrintCaptured(const double* print11025, const double* print44100) = 0;
    virtual void OnConverterError(int code) = 0;

protected:
    ~ConverterSink() = default;
};

} // namespace cantalo
