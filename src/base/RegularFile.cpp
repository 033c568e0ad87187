#include "base/RegularFile.h"

#include "base/FileNames.h"
#include "base/SystemText.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace RegularFile {

namespace {

// A terminal is known by its device's number, without opening it: a device may act on an opening (a
// tape rewinds, a modem dials). Linux gives the consoles and serial lines major number 4, the pseudo
// terminals of terminal windows and remote sessions 136 to 143, and "/dev/tty" and "/dev/console" 5.
bool isTerminal(const struct stat& info) {
#ifdef Q_OS_LINUX
    if (!S_ISCHR(info.st_mode))
        return false;
    const unsigned int kind = major(info.st_rdev);
    return kind == 4 || (kind >= 136 && kind <= 143) || (kind == 5 && minor(info.st_rdev) <= 1);
#else
    Q_UNUSED(info);
    return false;
#endif
}

QString kindOfFile(const struct stat& info) {
    const mode_t mode = info.st_mode;
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("una cartella");
    if (S_ISFIFO(mode))
        return QStringLiteral("una pipe (FIFO)");
    if (isTerminal(info))
        return QStringLiteral("un terminale");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("un socket");
    return QStringLiteral("un file speciale");
}

} // namespace

QString kindOf(const QString& path) {
    struct stat st {};
    if (::stat(FileNames::encode(path).constData(), &st) != 0)
        return {};
    return kindOfFile(st);
}

QString notAFileText(const QString& kind) {
    return QStringLiteral("non è un file ma %1").arg(kind);
}

int open(const QString& path, int flags, QString* error, int* code) {
    const auto fail = [error, code](int systemCode, const QString& why) {
        if (error)
            *error = why;
        if (code)
            *code = systemCode;
        return -1;
    };
    if ((flags & O_CREAT) != 0)
        return fail(EINVAL, SystemText::ofCode(EINVAL));
    const QByteArray name = FileNames::encode(path);
    // A look first, so that a device is not even opened; the look after the opening is the one that
    // counts.
    if (const QString kind = kindOf(path); !kind.isEmpty())
        return fail(0, notAFileText(kind));
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int failure = errno;
        return fail(failure, SystemText::ofCode(failure));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int failure = errno;
        ::close(fd);
        return fail(failure, SystemText::ofCode(failure));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(0, notAFileText(kindOfFile(st)));
    }
    // A regular file never waits; the flag is taken off all the same, for whoever reads it next.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool openForReading(QFile& file, const QString& path, QString* error, int* code) {
    const int fd = open(path, O_RDONLY, error, code);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = SystemText::italian(file.errorString());
        if (code)
            *code = EIO;
        return false;
    }
    return true;
}

} // namespace RegularFile
