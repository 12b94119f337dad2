#pragma once
// Tells whether the JACK server that our JACK clients run on is still there and answering.
// libjack frees the clients of a server that has gone as soon as any client is opened again, and
// closing one of them afterwards crashes; closing a client of a server that hangs waits for it for
// ever. So whoever owns such a client abandons it instead of closing it when the watch says the
// server has gone or hangs; the watch abandons its own client then too, and with it the flag its
// shutdown callback sets: a server that hung and ends later still calls it.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

struct _jack_client;

namespace cantalo {

class JackServerWatch
{
public:
    // How long past its next cycle a server may run none before it counts as hung.
    static constexpr std::chrono::milliseconds kHungLimit{2000};

    // Opens a client without ports on the default server, never starting a server.
    explicit JackServerWatch(const std::string& clientName);
    // Closes the client, or abandons it when its server has gone or hangs.
    ~JackServerWatch();
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    // A server answered when the watch was made.
    bool Connected() const { return client_ != nullptr; }
    // The server has shut down since, or never answered.
    bool ServerGone() const { return flag_->gone.load(); }
    // The server is there but has run no cycle for kHungLimit past the one it was due to run:
    // it was stopped or hangs. Reads the server's shared clock only; never waits for the server.
    bool ServerHung() const;
    // Gone or hung: a client of this server must be abandoned, not closed.
    bool MustAbandon() const { return ServerGone() || ServerHung(); }
    // Waits until `cycles` more process cycles of the server have begun, however long the busy
    // machine makes them take, but never past `limit` nor for a server that goes or hangs.
    // True when they have.
    bool WaitForCycles(unsigned cycles, std::chrono::milliseconds limit) const;

private:
    struct Flag
    {
        std::atomic<bool> gone{true};
    };
    static void OnShutdown(void* flag);
    static void SetAside(std::unique_ptr<Flag> flag);

    _jack_client* client_ = nullptr;
    std::unique_ptr<Flag> flag_ = std::make_unique<Flag>();
};

} // namespace cantalo
