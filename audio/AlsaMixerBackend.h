#pragma once
// The sound cards' mixers through alsa-lib's simple mixer interface ("hw:N"): capture volumes,
// capture switches and capture source selectors; a boost element's playback volume or switch
// when it has no capture one. Change notices come through the mixer's poll descriptors.

#include <memory>

#include "audio/MixerBackend.h"

namespace cantalo {

class AlsaMixerBackend final : public MixerBackend
{
public:
    AlsaMixerBackend();
    ~AlsaMixerBackend() override;

    std::vector<Card> Cards() override;
    bool Open(const std::string& cardId, std::string& failedCall) override;
    void Close() override;
    std::vector<MixerElement> Elements() override;
    bool ReadVolume(int element, long& value) override;
    bool WriteVolume(int element, long value) override;
    bool ReadSwitch(int element, bool& on) override;
    bool WriteSwitch(int element, bool on) override;
    bool ReadItem(int element, int& item) override;
    bool WriteItem(int element, int item) override;
    std::vector<int> Descriptors() override;
    bool HandleEvents(std::vector<int>& changed) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace cantalo
