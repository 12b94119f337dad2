#pragma once
// Tells whether the JACK server that our JACK clients run on is still there. libjack frees the
// clients of a server that has gone as soon as any client is opened again, and closing one of
// them afterwards crashes; so whoever owns such a client abandons it instead of closing it when
// the watch says the server has gone.

#include <atomic>
#include <string>

struct _jack_client;

namespace cantalo {

class JackServerWatch
{
public:
    // Opens a client without ports on the default server, never starting a server.
    explicit JackServerWatch(const std::string& clientName);
    // Closes the client, or abandons it when its server has gone.
    ~JackServerWatch();
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    // A server answered when the watch was made.
    bool Connected() const { return client_ != nullptr; }
    // The server has shut down since, or never answered.
    bool ServerGone() const { return gone_.load(); }

private:
    static void OnShutdown(void* self);

    _jack_client* client_ = nullptr;
    std::atomic<bool> gone_{true};
};

} // namespace cantalo
