#include "base/ReplaceFile.h"

#include "base/Replaceable.h"
#include "base/SystemText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr QLatin1StringView kTemporaryPrefix(".lumivera-");
constexpr QLatin1StringView kTemporarySuffix(".tmp");

// The temporary file of a replacement of the file of that name: the name's hash keeps it short.
QString temporaryNameFor(const QString& targetName) {
    const QByteArray hash = QCryptographicHash::hash(targetName.toUtf8(), QCryptographicHash::Sha1);
    return kTemporaryPrefix + QString::fromLatin1(hash.left(8).toHex()) + kTemporarySuffix;
}

// A new file at the path, locked for as long as it is open; -1 with errno set when it cannot be made.
int createLocked(const QString& path) {
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB); // a new file: nobody else can hold it yet
    return fd;
}

// Whether the temporary file at the path was left by a replacement that ended before its end: no
// process holds its lock. A link or anything but a regular file is never taken for one.
bool isAbandoned(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool abandoned =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
}

bool removeIfAbandoned(const QString& path) {
    if (!isAbandoned(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// Makes the entries of the folder durable: 0, or the system's code of the failure. A file system that
// cannot sync a folder on its own (EINVAL and the like) keeps its entries durable by itself.
int syncFolderAt(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int code = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS)
        code = errno;
    ::close(fd);
    return code;
}

// The replacement is made in a new file beside the target, under a name of its own, which takes the
// target's name by a rename once it is complete and durable. The rename replaces the folder entry
// itself: when the target is a link, the link is replaced and the file it points to is never touched
// (a card's photo that links to a file elsewhere does not overwrite that file).
class SaveFile final : public ReplaceFile {
public:
    explicit SaveFile(const QString& path)
        : m_target(path) {}
    ~SaveFile() override { cancel(); }

    bool open() override {
        const QString folder = QFileInfo(m_target).absolutePath();
        // The temporary file is named after its target, so the next replacement of the same file finds
        // one that a replacement killed before its end left behind, and removes it; while in use it is
        // locked, which tells it from a replacement under way in another copy of the program, which
        // then writes under a name of its own.
        const QString own = QDir(folder).filePath(temporaryNameFor(QFileInfo(m_target).fileName()));
        m_fd = createLocked(own);
        if (m_fd < 0 && errno == EEXIST && removeIfAbandoned(own))
            m_fd = createLocked(own);
        if (m_fd >= 0)
            m_temporary = own;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            if (errno != EEXIST && errno != EINTR && attempt > 0)
                break;
            m_temporary = QDir(folder).filePath(
                QStringLiteral("%1%2%3")
                    .arg(kTemporaryPrefix)
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                    .arg(kTemporarySuffix));
            m_fd = createLocked(m_temporary);
        }
        if (m_fd < 0) {
            m_temporary.clear();
            return failed(errno);
        }
        // A file that is replaced keeps its permissions; a new one gets those of any new file.
        struct stat existing {};
        if (::stat(QFile::encodeName(m_target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
            ::fchmod(m_fd, existing.st_mode & 07777);
        return true;
    }

    bool write(QByteArrayView data) override {
        if (!m_error.isEmpty() || m_fd < 0)
            return false;
        const char* from = data.data();
        qint64 left = data.size();
        while (left > 0) {
            const ssize_t put = ::write(m_fd, from, size_t(left));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return failed(put < 0 ? errno : ENOSPC);
            from += put;
            left -= put;
        }
        startWriteBack(data.size());
        return true;
    }

    bool commit() override {
        // The new name durable too, so that a power cut does not bring the earlier file back.
        if (!place())
            return false;
        syncFolderAt(QFileInfo(m_target).absolutePath());
        return true;
    }

    bool place() override {
        if (!m_error.isEmpty() || m_fd < 0) {
            cancel();
            return false;
        }
        if (::fdatasync(m_fd) != 0)
            return failed(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            return failed(errno);
        if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) !=
            0)
            return failed(errno);
        m_temporary.clear();
        return true;
    }

    void cancel() override {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (!m_temporary.isEmpty()) {
            ::unlink(QFile::encodeName(m_temporary).constData());
            m_temporary.clear();
        }
    }

    QString errorString() const override { return m_error; }

private:
    // Asks the system to start putting the bytes just written on the disk, without waiting for them,
    // so a large file goes to the disk while the rest of it is being made and the sync at commit has
    // little left to wait for.
    void startWriteBack(qint64 size) {
#ifdef Q_OS_LINUX
        ::sync_file_range(m_fd, m_written, size, SYNC_FILE_RANGE_WRITE);
#endif
        m_written += size;
    }

    bool failed(int code) {
        if (m_error.isEmpty())
            m_error = SystemText::ofCode(code);
        cancel();
        return false;
    }

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    QString m_error;
    qint64 m_written = 0;
};

class SaveFileReplacer final : public FileReplacer {
public:
    std::unique_ptr<ReplaceFile> replace(const QString& path) override {
        return std::make_unique<SaveFile>(path);
    }
};

} // namespace

using Seam = Replaceable<FileReplacer, SaveFileReplacer>;

FileReplacer& realFileReplacer() {
    return Seam::real();
}

FileReplacer& fileReplacer() {
    return Seam::current();
}

void setFileReplacer(FileReplacer* replacement) {
    Seam::replace(replacement);
}

bool replaceWhole(const QString& path, QByteArrayView content, QString* error) {
    const std::unique_ptr<ReplaceFile> file = fileReplacer().replace(path);
    const bool done = file->open() && file->write(content) && file->commit();
    if (!done) {
        if (error)
            *error = file->errorString();
        file->cancel();
    }
    return done;
}

bool FileReplacer::syncFolder(const QString& folder, QString* error) {
    const int code = syncFolderAt(folder);
    if (code != 0 && error)
        *error = SystemText::ofCode(code);
    return code == 0;
}

bool ReplaceBatch::add(const QString& path, QByteArrayView content, QString* error) {
    const std::unique_ptr<ReplaceFile> file = fileReplacer().replace(path);
    const bool done = file->open() && file->write(content) && file->place();
    if (!done) {
        if (error)
            *error = file->errorString();
        file->cancel();
        return false;
    }
    m_files << path;
    return true;
}

bool ReplaceBatch::sync(QString* error) {
    QStringList synced;
    for (const QString& path : std::as_const(m_files)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (synced.contains(folder))
            continue;
        if (!fileReplacer().syncFolder(folder, error))
            return false;
        synced << folder;
    }
    return true;
}

bool isTemporaryName(const QString& name) {
    return name.startsWith(kTemporaryPrefix) && name.endsWith(kTemporarySuffix) &&
           name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size();
}

QStringList abandonedTemporaryFiles(const QString& folder) {
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kTemporaryPrefix + u'*' + kTemporarySuffix},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (isTemporaryName(name) && isAbandoned(dir.filePath(name)))
            found << dir.filePath(name);
    }
    return found;
}

bool removeAbandonedTemporaryFile(const QString& path) {
    return isTemporaryName(QFileInfo(path).fileName()) && removeIfAbandoned(path);
}
