/*
 * Tracks the recording side of the sound card's mixer: the recording destination, its microphone
 * and line sources, the selected source and the microphone boost. Search finds the indices and
 * reads the first state, Watch ties the mixer's descriptors to Qt's event loop, and OnMixerChanged
 * refreshes the state and tells the owner. When the card disappears, a timer calls TryReopen until
 * the mixer opens again, and then Search and Watch start over.
 */
#include "app/RecordingInput.h"

#include <QSocketNotifier>

#include <cmath>

namespace cantalo {
namespace {

constexpr int kLevelScale = 255;
constexpr int kReopenMs = 2000;

} // namespace

RecordingInput::RecordingInput(MixerBackend& backend, MessagePresenter* messages,
                               const MixerControl::ChooseCard& choose,
                               std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
    mixer_ = MixerControl::Create(backend, messages, choose,
                                  [this](int control) { OnMixerChanged(control); });
    // The timer is only prepared here; OnMixerChanged starts it when the card is lost.
    reopen_.setInterval(kReopenMs);
    connect(&reopen_, &QTimer::timeout, this, &RecordingInput::TryReopen);
    Search();
    Watch();
}

RecordingInput::~RecordingInput() = default;

const std::string& RecordingInput::CardId() const
{
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    return mixer_ != nullptr ? mixer_->CardId() : none;
}

void RecordingInput::Search()
{
    // Everything is reset first, so that the early returns below leave no index from an earlier
    // card behind.
    recording_ = microphone_ = line_ = -1;
    selected_ = -1;
    boost_ = 0;
    if (!HasMixer())
        return;
    for (int d = 0; d < mixer_->GetDestinationCount() && recording_ < 0; ++d)
        if (mixer_->GetDestinationType(d) == MixerControl::kWaveIn)
            recording_ = d;
    if (recording_ < 0)
        return;
    for (int s = 0; s < mixer_->GetSourceCount(recording_); ++s) {
        const int type = mixer_->GetSourceType(recording_, s);
        // The first source of each type wins; a second microphone does not replace it.
        if (type == MixerControl::kMicrophoneSource && microphone_ < 0)
            microphone_ = s;
        else if (type == MixerControl::kLineSource && line_ < 0)
            line_ = s;
    }
    ReadSelectedSource();
    ReadBoost();
}

void RecordingInput::Watch()
{
    // Watch can run from inside a notifier's own activated signal, by way of HandleChanges and
    // OnMixerChanged, so the notifier must not be deleted on the spot.
    for (QSocketNotifier* n : notifiers_)
        n->deleteLater();
    notifiers_.clear();
    if (!HasMixer())
        return;
    for (int fd : mixer_->Descriptors()) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (mixer_ != nullptr)
                mixer_->HandleChanges();
        });
        notifiers_.push_back(notifier);
    }
}

void RecordingInput::OnMixerChanged(int)
{
    if (mixer_ != nullptr && !mixer_->Present()) {
        // The card has gone: no mixer until it is back.
        Watch();
        Search();
        reopen_.start();
    } else {
        ReadSelectedSource();
        ReadBoost();
        ReadLevel();
    }
    // The callback comes last so that the owner finds the refreshed state when it asks.
    if (changed_)
        changed_();
}

void RecordingInput::TryReopen()
{
    // On failure the timer keeps running and tries again after another interval.
    if (mixer_ == nullptr || !mixer_->Reopen())
        return;
    reopen_.stop();
    Search();
    Watch();
    if (changed_)
        changed_();
}

int RecordingInput::ReadSelectedSource()
{
    if (!RecordingFound())
        return 0;
    selected_ = mixer_->GetRecordingSource();
    return selected_;
}

void RecordingInput::SelectMicrophone()
{
    if (!MicrophoneFound())
        return;
    // Set at once, so that a following ReadLevel or SetLevel already addresses the microphone.
    selected_ = microphone_;
    mixer_->SetRecordingSource(microphone_);
}

void RecordingInput::SelectLineIn()
{
    if (!LineFound())
        return;
    selected_ = line_;
    mixer_->SetRecordingSource(line_);
}

int RecordingInput::ReadLevel()
{
    if (!RecordingFound() || selected_ < 0)
        return 0;
    const double value = mixer_->GetSourceVolume(recording_, selected_);
    if (value < 0)
        return 0;
    // Rounds to the nearest step: a volume of 0.5 gives 127.5 and becomes 128. Cutting off instead
    // could turn a level written by SetLevel into the one below.
    return static_cast<int>(std::floor(value * kLevelScale + 0.5));
}

void RecordingInput::SetLevel(int level)
{
    if (!RecordingFound() || selected_ < 0)
        return;
    mixer_->SetSourceVolume(recording_, selected_, static_cast<double>(level) / kLevelScale);
}

void RecordingInput::StepLevel(int direction)
{
    if (RecordingFound() && selected_ >= 0)
        mixer_->StepSourceVolume(recording_, selected_, direction);
}

int RecordingInput::ReadBoost()
{
    // The boost is read from the microphone source even while another source is selected.
    boost_ = MicrophoneFound() ? mixer_->GetSourceBoost(recording_, microphone_) : 0;
    return boost_;
}

void RecordingInput::SetBoost(bool on)
{
    // boost_ stays as it is here; the next ReadBoost takes over what the mixer reports.
    if (MicrophoneFound())
        mixer_->SetSourceBoost(recording_, microphone_, on);
}

} // namespace cantalo
