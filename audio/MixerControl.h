#pragma once
// The sound card's mixer as the recording input sees it: a playback destination and a
// recording ("wave-in") destination whose sources are the card's inputs, with each source's
// recording volume and boost, and the choice of the input that records. It is built from the
// card's simple controls once when the card is opened and kept up to date by the card's change
// notices; a change calls the change function. Failures show an "ERROR: ..." message and leave
// that part empty: reads then answer -1, 0, -1.0 or an empty name, writes do nothing.
//
// How a card's controls make up the recording destination:
// - Sources: the items of a capture source selector (an element with items, such as "Capture
//   Source" or "Input Source"); without one, every element with a capture switch but the
//   master "Capture" (cards that record from several inputs at once).
// - Choosing the recording source: the selector's item (a single-select "mux"), or else the
//   switches, the chosen one on and the others off (a multiple-select "mixer" control).
// - A source's recording volume: the source's own capture volume, else the shared "Capture"
//   volume.
// - A source's boost: each element named after the source followed by " Boost" ("Mic Boost",
//   "Front Mic Boost (+20dB)"), as an on/off control: a switch, or a volume of a few steps that
//   is on above its lowest step and is switched on at its highest; the last one counts.
// - Source kinds by name: a name with "Mic" is a microphone, one with "Line" a line input.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/MixerBackend.h"

namespace cantalo {

class MessagePresenter;

class MixerControl
{
public:
    // Component types of lines.
    static constexpr int kSpeakers = 4;
    static constexpr int kWaveIn = 7;
    static constexpr int kLineSource = 0x1002;
    static constexpr int kMicrophoneSource = 0x1003;
    static constexpr int kAnalogSource = 0x100A;

    // Answers the index of the card to open among several that can record.
    using ChooseCard = std::function<int(const std::vector<MixerBackend::Card>& cards)>;
    // After a control changed (by this program or another); the argument names the control.
    using ChangeCallback = std::function<void(int control)>;

    // Opens the card that records (asking `choose` when several can); null when there is none
    // or it cannot be opened, after the message.
    static std::unique_ptr<MixerControl> Create(MixerBackend& backend, MessagePresenter* messages,
                                                const ChooseCard& choose, ChangeCallback changed);
    ~MixerControl();
    MixerControl(const MixerControl&) = delete;
    MixerControl& operator=(const MixerControl&) = delete;

    const std::string& CardId() const { return cardId_; }

    int GetDestinationCount() const;
    int GetSourceCount(int destination) const;
    int GetSourceType(int destination, int source) const;
    int GetDestinationType(int destination) const;
    std::string GetSourceName(int destination, int source) const;
    // 1 on, 2 off, 0 none.
    int GetSourceBoost(int destination, int source) const;
    void SetSourceBoost(int destination, int source, bool on);
    // 0.0 .. 1.0, or -1.0 when the source has no volume.
    double GetSourceVolume(int destination, int source) const;
    void SetSourceVolume(int destination, int source, double fraction);
    // One step of the card's own scale up (direction > 0) or down: a card of few steps moves
    // even when a level's fraction falls on the step it has.
    void StepSourceVolume(int destination, int source, int direction);
    // The source that records, or -1.
    int GetRecordingSource() const;
    void SetRecordingSource(int source);

    // The card's change notices: the descriptors to watch, and what to do when one is readable.
    std::vector<int> Descriptors() const;
    void HandleChanges();
    // False once the card has gone (unplugged); it answers as no mixer until Reopen finds it.
    bool Present() const { return present_; }
    bool Reopen();

private:
    enum class Kind
    {
        kVolume,
        kOnOff,
        kMux,
        kMixer,
    };
    struct Control
    {
        Kind kind = Kind::kVolume;
        std::vector<int> elements; // one, or for kMixer one switch per item
        long minimum = 0;
        long maximum = 0;
        bool isSwitch = false; // an on/off control that is a switch, not a volume of steps
        std::vector<std::string> items;
        std::vector<long> values; // one, or one per item
    };
    struct Line
    {
        int type = 0;
        std::string name;
        std::vector<Control> controls;
        std::vector<Line> sources;
    };

    MixerControl(MixerBackend& backend, MessagePresenter* messages, ChangeCallback changed);
    static Control MakeControl(Kind kind, std::vector<int> elements, long minimum = 0,
                               long maximum = 0, bool isSwitch = false);
    bool Build();
    void Read(Control& control);
    void Write(const Control& control);
    const Line* Source(int destination, int source) const;
    Line* Source(int destination, int source);
    const Control* RecordingControl() const;
    void ShowError(const std::string& call) const;

    MixerBackend& backend_;
    MessagePresenter* messages_;
    ChangeCallback changed_;
    std::string cardId_;
    bool present_ = false;
    std::vector<Line> destinations_;
};

} // namespace cantalo
