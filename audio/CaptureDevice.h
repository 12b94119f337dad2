#pragma once
// Delivers the sound input to a client as whole blocks of 16-bit mono samples at 44100 Hz.
// A platform source fills a ring of 16 blocks and signals each block boundary; the device's
// capture thread hands every whole block that is ready to the client's block function.
// Failures are the converter's negative codes (base/ConverterErrors.h).
//
// CONTRACT (used by the converter engine): the public API below. The source interface and the
// internals are the capture device's own.

#include <memory>
#include <thread>

namespace cantalo {

// What the capture device calls back, in this order of operations.
class CaptureClient
{
public:
    // Whole blocks of 16-bit mono samples at 44100 Hz, on the capture thread.
    virtual void OnBlock(const short* samples, unsigned count) = 0;
    virtual void OnCaptureStarted() = 0;
    virtual void OnCaptureStopped() = 0;
    virtual void OnCaptureError(int code) = 0;

protected:
    ~CaptureClient() = default;
};

class CaptureSource; // the platform stand-in: live input (RtAudio) or an audio file

// Open, Start, Stop, Close and destruction belong to the owner's thread; Stop may also be called
// from the capture thread (inside the client's callbacks). The capture thread calls the block
// function, OnCaptureError and its own final OnCaptureStopped; OnCaptureStopped arrives twice per
// stop (from Stop and from the ending thread).
//
// Waiting for the capture thread: Close, the destructor and a Start that follows a Stop wait for
// the previous capture thread to end, at most 1.2 s; a thread that ends at once is joined at once.
// A thread still busy after that is blocked in the client (typically a synchronous hand-off to the
// very thread that waits): Close and the destructor then leave it to finish on its own. The ring,
// the events and the source stay alive until it ends, and once it returns it calls nothing more on
// the client or the source. Start instead refuses with -8 and starts nothing, so two capture
// threads never run at once and an old thread's final OnCaptureStopped never stops a new run.
class CaptureDevice
{
public:
    explicit CaptureDevice(std::unique_ptr<CaptureSource> source);
    ~CaptureDevice(); // Stop, then Close

    int Open(CaptureClient* client, unsigned blockFrames); // 0, -9, -1 or -10
    int Close();                                           // 0; -14 reported while running
    int Start();                                           // 0 or -8
    int Stop();                                            // 0
    // Waits as Start does for the capture thread of the last run to end; true when none is left.
    // The client calls it before it resets what its block function uses for a new run.
    bool WaitForCaptureThread();

    // True on the capture thread while it runs (inside the client's callbacks).
    bool OnCaptureThread() const;
    bool IsOpen() const;
    bool IsRunning() const;
    // The source given at construction (owned by the device).
    CaptureSource* Source() const { return source_.get(); }

private:
    struct Core;

    static void RunCaptureThread(std::shared_ptr<Core> core);
    static bool ReadAvailable(Core& core);
    // Waits for the capture thread as described above; true when there is none left. A thread
    // still busy after the wait is left to end by itself when abandonWhenBusy is set.
    bool WaitForThread(bool abandonWhenBusy);
    void Abandon();
    void ReleaseCore();

    std::shared_ptr<CaptureSource> source_;
    std::shared_ptr<Core> core_; // shared with the capture thread
    std::thread thread_;
};

} // namespace cantalo
