#pragma once

// Tests run as root, and root reads and writes files whatever their
// permission bits say. While a WithoutRootOverride lives, the calling thread
// has no such override: its effective capabilities lose CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH and CAP_FOWNER, so chmod'ed files and folders refuse
// writes to it as they would to any user (open, SQLite, Qt alike). Other
// threads keep theirs. Without those capabilities (not root) it changes
// nothing and the bits hold anyway.
//
//   oriv::test::WithoutRootOverride guard;
//   if (!guard.refusesWrite(path)) GTEST_SKIP() << "...";

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>

namespace oriv::test {

class WithoutRootOverride {
public:
    WithoutRootOverride()
    {
        m_saved = read(m_ok);
        if (!m_ok)
            return;
        Caps lowered = m_saved;
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered.data[cap / 32].effective &= ~(1u << (cap % 32));
        m_ok = write(lowered);
    }
    ~WithoutRootOverride()
    {
        if (m_ok)
            write(m_saved);
    }
    WithoutRootOverride(const WithoutRootOverride&) = delete;
    WithoutRootOverride& operator=(const WithoutRootOverride&) = delete;

    // Whether writing `path` (a file, or a new file in a folder) is refused
    // to this thread now; false means the permission bits do not hold here.
    static bool refusesWrite(const QString& path)
    {
        if (QFileInfo(path).isDir()) {
            const QString probe = QDir(path).filePath(QStringLiteral(".write-probe"));
            QFile file(probe);
            if (!file.open(QIODevice::WriteOnly))
                return true;
            file.close();
            QFile::remove(probe);
            return false;
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        ::close(fd);
        return false;
    }

private:
    struct Caps {
        __user_cap_header_struct header{};
        __user_cap_data_struct data[2]{};
    };
    static Caps read(bool& ok)
    {
        Caps caps;
        caps.header.version = _LINUX_CAPABILITY_VERSION_3;
        caps.header.pid = 0; // this thread
        ok = syscall(SYS_capget, &caps.header, caps.data) == 0;
        return caps;
    }
    static bool write(Caps caps)
    {
        caps.header.version = _LINUX_CAPABILITY_VERSION_3;
        caps.header.pid = 0;
        return syscall(SYS_capset, &caps.header, caps.data) == 0;
    }

    Caps m_saved;
    bool m_ok = false;
};

} // namespace oriv::test
