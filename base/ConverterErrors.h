#pragma once
// Error codes of the converter and its capture device, reported through OnConverterError and
// shown as string 61249 - code.

namespace cantalo::errors {

constexpr int kSoundServiceInit = -1;     // sound service or capture object cannot be created
constexpr int kCaptureStart = -8;         // the capture stream cannot be started
constexpr int kNoInputDevice = -9;        // no sound input device exists
constexpr int kCaptureSetup = -10;        // capture buffer or notifications cannot be set up
constexpr int kCaptureRead = -12;         // reading captured data failed on the capture thread
constexpr int kCloseWhileRunning = -14;   // the capture device is closed while capturing
constexpr int kInputBuffer = -15;         // the analyzer or one of its units cannot be created
constexpr int kCannotStart = -16;         // start without a capture device or analyzer
constexpr int kInvalidLevels = -18;       // SetLevels
constexpr int kInvalidInstrument = -19;   // SetInstrument
constexpr int kInvalidNoteRange = -20;    // SetNoteRange
constexpr int kInvalidBendRange = -21;    // SetPitchBendRange
constexpr int kInvalidCalibration = -22;  // SetCalibration
constexpr int kInvalidOnsetControl = -23; // SetOnsetControl
constexpr int kInvalidScale = -24;        // SetScale
constexpr int kInvalidFilter = -25;       // SetFilter without an analyzer

} // namespace cantalo::errors
