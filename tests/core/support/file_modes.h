#pragma once
#include <QFile>
#include <QString>

#include <sys/stat.h>

// A path's permission bits (with setuid, setgid and sticky), its own and
// not a link's target's; -1 when there is nothing.
inline int mode_of(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The process's umask for a while, put back after it.
class ScopedUmask {
public:
    explicit ScopedUmask(int mask) : old_(::umask(mode_t(mask))) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t old_;
};
