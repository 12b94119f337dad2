#pragma once
// The MIDI output service that MidiOutput plays on: a list of output devices read once, one
// device open at a time, packed 3-byte channel messages. Identifier -1 is the default device,
// 0 to DeviceCount() - 1 the others. Failures are return codes, never exceptions.

#include <cstdint>
#include <string>

namespace cantalo {

class MidiDevice
{
public:
    virtual ~MidiDevice() = default;

    // Number of devices besides the default one; fixed for the life of the object.
    virtual int DeviceCount() const = 0;
    // The name to show the user for -1 .. DeviceCount() - 1; empty for any other identifier.
    virtual std::string DeviceName(int deviceId) const = 0;

    // Closes the open device, if any, and opens deviceId. 0 on success, -1 when the device is
    // unknown or refuses to open; then no device is open.
    virtual int Open(int deviceId) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // A channel message packed as status | data1 << 8 | data2 << 16; ignored while closed.
    virtual void Send(std::uint32_t message) = 0;
};

} // namespace cantalo
