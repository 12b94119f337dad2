// PanelControls, continued: the noise handling and the sound card's recording input.
#include "app/PanelControls.h"

#include <algorithm>
#include <array>

#include "app/Commands.h"
#include "app/ConverterSession.h"

namespace cantalo {

namespace {

constexpr int kInputLevelMax = 63;
constexpr int kLevelPerPosition = 4; // the card's level 0 .. 255 by lever positions 0 .. 63

} // namespace

// ---- Noise -------------------------------------------------------------------------------

void PanelControls::ToggleNoiseReduction()
{
    current_.noiseReduction = !current_.noiseReduction;
    if (ConverterEngine* engine = session_.Engine())
        engine->SetFilter(current_.noiseReduction ? 1 : 0, nullptr, nullptr);
    view_.SetButtonLit(commands::kNoiseReduction, current_.noiseReduction);
    Changed();
}

void PanelControls::ClearNoisePrints()
{
    current_.noisePrint0.fill(0.0);
    current_.noisePrint1.fill(0.0);
    if (ConverterEngine* engine = session_.Engine())
        engine->SetFilter(current_.noiseReduction ? 1 : 0, current_.noisePrint0.data(),
                          current_.noisePrint1.data());
    view_.SetNoisePrintLamp(NoisePrintLamp::kOff);
}

void PanelControls::CaptureNoisePrint()
{
    ConverterEngine* engine = session_.Engine();
    if (session_.Running() && engine) {
        engine->CaptureNoisePrint();
        view_.SetNoisePrintLamp(NoisePrintLamp::kCapturing);
    } else {
        ClearNoisePrints();
    }
    Changed();
}

void PanelControls::ApplyNoisePrints(const CapturedPrints& prints)
{
    if (prints.has11025 && prints.has44100) {
        current_.noisePrint0 = prints.print11025;
        current_.noisePrint1 = prints.print44100;
        current_.noisePrintCaptured = true;
        view_.SetNoisePrintLamp(NoisePrintLamp::kCaptured);
    } else {
        view_.SetNoisePrintLamp(NoisePrintLamp::kOff);
    }
    Changed();
}

void PanelControls::ToggleNoiseRobust()
{
    // A setting of the program, not of the preset: it stays when another preset is chosen.
    const bool on = !programSettings_.NoiseRobust();
    programSettings_.SetNoiseRobust(on);
    programSettings_.Sync();
    session_.SetNoiseRobust(on);
}

// ---- The recording input -----------------------------------------------------------------

void PanelControls::SelectMicrophone()
{
    input_->SelectMicrophone();
    RefreshInputState();
}

void PanelControls::SelectLineIn()
{
    input_->SelectLineIn();
    RefreshInputState();
}

void PanelControls::ToggleMicBoost()
{
    current_.micBoost = !current_.micBoost;
    input_->SetBoost(current_.micBoost);
    RefreshInputState();
}

void PanelControls::SetInputLevel(int position)
{
    position = std::clamp(position, 0, kInputLevelMax);
    const int before = input_->ReadLevel() / kLevelPerPosition;
    input_->SetLevel(kLevelPerPosition * position);
    // A card of few steps may round a new position back onto the level it had: then it moves
    // one step of its own, so that the lever never sticks.
    if (position != before && input_->ReadLevel() / kLevelPerPosition == before)
        input_->StepLevel(position > before ? 1 : -1);
    RefreshInputState();
}

void PanelControls::StepInputLevel(int step)
{
    // Without a card's level to change, the position stays what the preset says.
    if (!input_->RecordingFound())
        return;
    const int position = current_.inputLevelPosition + step;
    if (position >= 0 && position <= kInputLevelMax)
        SetInputLevel(position);
}

void PanelControls::ApplyRecordingInput(const Preset& loaded)
{
    if (loaded.micSelected)
        input_->SelectMicrophone();
    else if (loaded.lineInSelected)
        input_->SelectLineIn();
    current_.micSelected = loaded.micSelected;
    current_.lineInSelected = loaded.lineInSelected;
    // Without a card the preset's level stays its own; the lever shows 0.
    current_.inputLevelPosition = loaded.inputLevelPosition;
    SetInputLevel(loaded.inputLevelPosition);
    current_.micBoost = loaded.micBoost;
    input_->SetBoost(current_.micBoost);
    RefreshInputState();
}

void PanelControls::RefreshInputState()
{
    using namespace commands;
    const auto inputState = [this] {
        return std::array{current_.micSelected ? 1 : 0, current_.lineInSelected ? 1 : 0,
                          current_.inputLevelPosition, current_.micBoost ? 1 : 0};
    };
    const auto before = inputState();
    // The input that records, as the card says.
    bool inputChanged = false;
    const auto follow = [&](bool found, int source, bool& flag, int command) {
        if (!found)
            return;
        const bool selected = input_->SelectedSource() == source;
        if (selected != flag) {
            flag = selected;
            inputChanged = true;
        }
        view_.SetButtonLit(command, flag);
    };
    follow(input_->MicrophoneFound(), input_->MicrophoneSource(), current_.micSelected,
           kMicrophone);
    follow(input_->LineFound(), input_->LineSource(), current_.lineInSelected, kLineIn);
    // A noise print belongs to the input it was taken from.
    if (inputChanged) {
        current_.noisePrintCaptured = false;
        ClearNoisePrints();
    }
    if (input_->RecordingFound()) {
        current_.inputLevelPosition = input_->ReadLevel() / kLevelPerPosition;
        view_.SetInputLevel(current_.inputLevelPosition);
    } else {
        view_.SetInputLevel(0);
    }
    current_.micBoost = input_->ReadBoost() == 1;
    view_.SetButtonLit(kMicBoost, current_.micBoost);
    if (hooks_.stateChanged)
        hooks_.stateChanged();

    // Only a change is saved: the card's notices of what a load has just set change nothing.
    if (inputState() != before && hooks_.inputChanged)
        hooks_.inputChanged();
}

} // namespace cantalo
