#pragma once
// What the mixer control needs of a sound card's mixer, as a card's simple controls ("elements")
// show it: the cards that exist, and for the open card its elements with their capture volume,
// switch or item list, read and written one at a time, and the change notices. The ALSA adapter
// implements it; tests give a table. Failures answer false; nothing throws.

#include <string>
#include <vector>

namespace cantalo {

struct MixerElement
{
    std::string name;       // "Mic", "Line", "Capture", "Mic Boost", "Capture Source"
    bool hasVolume = false; // a level from minimum to maximum
    long minimum = 0;
    long maximum = 0;
    bool hasSwitch = false;         // on or off
    std::vector<std::string> items; // a choice among these (a capture source selector)
};

class MixerBackend
{
public:
    struct Card
    {
        std::string id;   // stable while the card is there ("hw:1" or its ALSA id)
        std::string name; // for people
        bool canCapture = false;
    };

    virtual ~MixerBackend() = default;

    virtual std::vector<Card> Cards() = 0;
    // Opens the mixer of a card, closing the one open before; on failure `failedCall` names
    // the step that failed.
    virtual bool Open(const std::string& cardId, std::string& failedCall) = 0;
    virtual void Close() = 0;
    // The open card's elements, in the order the card lists them; indices name them below.
    virtual std::vector<MixerElement> Elements() = 0;

    virtual bool ReadVolume(int element, long& value) = 0;
    virtual bool WriteVolume(int element, long value) = 0;
    virtual bool ReadSwitch(int element, bool& on) = 0;
    virtual bool WriteSwitch(int element, bool on) = 0;
    virtual bool ReadItem(int element, int& item) = 0;
    virtual bool WriteItem(int element, int item) = 0;

    // Descriptors to watch for change notices; when one is readable, HandleEvents gives the
    // elements that changed (also changes made by other programs). False: the card is gone.
    virtual std::vector<int> Descriptors() = 0;
    virtual bool HandleEvents(std::vector<int>& changed) = 0;
};

} // namespace cantalo
