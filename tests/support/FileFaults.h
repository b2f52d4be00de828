#pragma once
// File-system faults a test can make in its own process.
#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Devices of the test's own, made in its temporary folder: never the machine's /dev/null or
// /dev/full, which a fault in the code under test could replace or damage.
enum class Device { Null, Full };

// Makes the device node at `path` (a temporary folder of the test); false where the machine does
// not let the test make one or open it (no right to make device nodes, a folder mounted nodev),
// so that the caller skips.
inline bool MakeDevice(const QString& path, Device device) {
    const QByteArray native = QFile::encodeName(path);
    if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, device == Device::Null ? 3 : 7)) !=
        0)
        return false;
    const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(native.constData());
        return false;
    }
    ::close(fd);
    return true;
}

// A limit on the size of any file this process writes: the next write past it runs out of room
// as on a full disk (also for root, who is not stopped by a full tmpfs reserve or by
// permissions).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};
