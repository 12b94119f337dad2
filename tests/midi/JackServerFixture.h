#pragma once
// A test suite that runs against its own JACK server with the dummy driver (test::JackServer):
// started once per suite, made the default server of every client the suite opens, and stopped
// at the end. A suite whose server did not start fails each test with jackd's reason.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/JackServer.h"

namespace cantalo::testing {

class JackServerFixture : public ::testing::Test
{
public:
    // The servers of the MIDI tests run 1024 frames a cycle, a sound card's usual period.
    static test::JackServer::Options ServerOptions() { return {.period = 1024}; }

protected:
    static void SetUpTestSuite() { server_ = std::make_unique<test::JackServer>(ServerOptions()); }

    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server_ && server_->IsRunning())
            << "jackd with the dummy driver did not start: " << (server_ ? server_->Error() : "");
    }

    static inline std::unique_ptr<test::JackServer> server_;
};

} // namespace cantalo::testing
