#include "midi/JackServerWatch.h"
#include "audio/QuietProbe.h"

#include <jack/jack.h>

namespace cantalo {

JackServerWatch::JackServerWatch(const std::string& clientName)
{
    jack_status_t status{};
    const QuietProbe quiet; // no server is an answer, not an error
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_) {
        gone_ = false;
        jack_on_shutdown(client_, &JackServerWatch::OnShutdown, this);
    }
}

JackServerWatch::~JackServerWatch()
{
    if (client_ && !gone_) {
        jack_client_close(client_);
    }
}

void JackServerWatch::OnShutdown(void* self)
{
    static_cast<JackServerWatch*>(self)->gone_ = true;
}

} // namespace cantalo
