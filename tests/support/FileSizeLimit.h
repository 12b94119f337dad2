#pragma once
// Caps the size of the files this process writes while it lives, so that a write past the cap
// fails with EFBIG instead of ending the process (SIGXFSZ is ignored meanwhile). The former limit
// and the signal's handling come back at destruction. When the cap cannot be set, IsSet() is
// false and nothing was changed.

#include <sys/resource.h>

#include <csignal>

namespace cantalo::test {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        set_ = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
        if (!set_)
            std::signal(SIGXFSZ, previousHandler_);
    }

    ~FileSizeLimit()
    {
        if (!set_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsSet() const { return set_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace cantalo::test
