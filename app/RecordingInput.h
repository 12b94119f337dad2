#pragma once
// The sound card's recording input as the panel needs it: which input records (microphone or
// line-in), its recording level and the microphone boost. It finds the mixer's lines once,
// reads and sets them through the MixerControl, and calls the change function whenever the
// mixer changes, also by another program. Without a mixer every read gives 0 and every set
// does nothing. A card that goes away is looked for again every two seconds.

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "audio/MixerControl.h"

class QSocketNotifier;

namespace cantalo {

class RecordingInput : public QObject
{
    Q_OBJECT

public:
    // `backend` must outlive this object; `changed` runs after every change the mixer reports.
    RecordingInput(MixerBackend& backend, MessagePresenter* messages,
                   const MixerControl::ChooseCard& choose, std::function<void()> changed,
                   QObject* parent = nullptr);
    ~RecordingInput() override;

    bool HasMixer() const { return mixer_ != nullptr && mixer_->Present(); }
    bool RecordingFound() const { return HasMixer() && recording_ >= 0; }
    bool MicrophoneFound() const { return HasMixer() && microphone_ >= 0; }
    bool LineFound() const { return HasMixer() && line_ >= 0; }
    int MicrophoneSource() const { return microphone_; }
    int LineSource() const { return line_; }
    // As last read; -1 when none.
    int SelectedSource() const { return selected_; }
    const std::string& CardId() const;

    int ReadSelectedSource();
    void SelectMicrophone();
    void SelectLineIn();
    // The recording level, 0 .. 255.
    int ReadLevel();
    void SetLevel(int level);
    // Moves the card's level one step of its own scale when a level change did not move it.
    void StepLevel(int direction);
    // 1 on, 2 off, 0 no boost.
    int ReadBoost();
    void SetBoost(bool on);

private:
    void Search();
    void Watch();
    void OnMixerChanged(int control);
    void TryReopen();

    std::unique_ptr<MixerControl> mixer_;
    std::function<void()> changed_;
    std::vector<QSocketNotifier*> notifiers_;
    QTimer reopen_;
    int recording_ = -1;  // the recording destination
    int microphone_ = -1; // its sources
    int line_ = -1;
    int selected_ = -1;
    int boost_ = 0;
};

} // namespace cantalo
