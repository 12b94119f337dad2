#pragma once
// A test suite that runs against its own JACK dummy server: started once per suite under a
// name of this process, made the default server of every client the suite opens, and stopped
// at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "JackDummyServer.h"

namespace cantalo::testing {

class JackServerFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string name = "orc-midi-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        server_ = std::make_unique<JackDummyServer>(name);
    }

    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server_ && server_->Running()) << "jackd with the dummy driver did not start";
    }

    static inline std::unique_ptr<JackDummyServer> server_;
};

} // namespace cantalo::testing
