#include "base/FileIdentity.h"

#include "base/ProgramFolder.h"

#include <QFile>

#include <cstring>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace {

std::optional<struct stat> statOf(const QString& path, bool followLinks) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return std::nullopt;
    return info;
}

using Seen = std::set<std::pair<quint64, quint64>>;

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<struct stat> info = statOf(path, true);
    if (!info)
        return std::nullopt;
    return FileIdentity(quint64(info->st_dev), quint64(info->st_ino));
}

QStringList FileIdentity::namesIn(const QString& folder, bool subfolders) const {
    Seen seen;
    return namesIn(folder, subfolders, seen);
}

// Each folder is gone through once, so that a folder mounted again inside itself is no endless path.
QStringList FileIdentity::namesIn(const QString& folder, bool subfolders, Seen& seen) const {
    QStringList found;
    const std::optional<struct stat> self = statOf(folder, true);
    if (!self || !seen.emplace(quint64(self->st_dev), quint64(self->st_ino)).second)
        return found;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return found;
    QStringList deeper;
    while (const dirent* entry = ::readdir(listing)) {
        const char* const name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // The listing gives each entry's inode without a look at the entry itself; only an entry with
        // this file's inode is looked at, for its device. A folder's listing may say nothing of the
        // kind of an entry: then the entry is looked at too, to know whether to go into it.
        const bool sameInode = quint64(entry->d_ino) == m_inode;
        const bool unknownKind = entry->d_type == DT_UNKNOWN;
        if (!sameInode && !(subfolders && (entry->d_type == DT_DIR || unknownKind)))
            continue;
        const QString path = ProgramFolder::inFolder(folder, QFile::decodeName(name));
        const std::optional<struct stat> info = statOf(path, false);
        if (!info)
            continue;
        if (quint64(info->st_ino) == m_inode && quint64(info->st_dev) == m_device)
            found << path;
        else if (subfolders && S_ISDIR(info->st_mode) && quint64(info->st_dev) == m_device)
            deeper << path; // a folder of another disk holds no other name of this file
    }
    ::closedir(listing);
    for (const QString& inner : deeper)
        found << namesIn(inner, true, seen);
    return found;
}
