#pragma once

#include <QtGlobal>

#include <sys/resource.h>

// A full disk, for real, within one scope: files of this process cannot grow
// past `bytes`. The write that would cross the limit fails with EFBIG (the
// signal the kernel would send instead is ignored meanwhile), exactly where a
// write on a full file system fails with ENOSPC. Files already larger stay
// readable and untouched.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    struct rlimit m_saved
    {
    };
    void (*m_savedHandler)(int) = nullptr;
};
