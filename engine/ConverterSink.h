#pragma once
// What the converter engine reports to its owner, in this order of operations.
// OnConverterStopped, OnNoisePrintCaptured and OnConverterError may arrive on either thread.

#include "engine/NoteEvent.h"

namespace cantalo {

class ConverterSink
{
public:
    // Asked once, while the engine is built: the function that receives each block's record,
    // synchronously, on the capture thread.
    virtual NoteCallback GetNoteCallback() = 0;
    // Whenever capture ends; arrives twice per stop (stopping thread and capture thread).
    virtual void OnConverterStopped() = 0;
    // Noise prints of 2048 values for the 11025 Hz and the 44100 Hz unit; either may be null.
    virtual void OnNoisePrintCaptured(const double* print11025, const double* print44100) = 0;
    virtual void OnConverterError(int code) = 0;

protected:
    ~ConverterSink() = default;
};

} // namespace cantalo
