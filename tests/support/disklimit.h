// A disk that takes so many bytes of a file written while this lives and refuses the rest, as a full disk
// would: the process's file size limit, with the signal it raises ignored so that the write fails instead.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace orv::test {

class DiskLimit {
public:
    explicit DiskLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiskLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;

private:
    void (*handler_)(int);
    rlimit old_ {};
};

} // namespace orv::test
