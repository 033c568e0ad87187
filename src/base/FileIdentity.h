// Which file a path leads to, as the disk knows it rather than as the path spells it: a link, a hard
// link, a folder mounted a second time elsewhere (a bind mount) or another spelling all lead to the
// same file, and only the file system can tell. On the systems the program runs on today that is the
// file's device and inode; a port gives the same answers from its own system's calls.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <set>
#include <utility>

class FileIdentity {
public:
    // The identity of what the path leads to, links followed; nothing when nothing is there or it
    // cannot be looked at.
    static std::optional<FileIdentity> of(const QString& path);

    bool operator==(const FileIdentity&) const = default;

    // Whether the other file lies on the same disk (the same mounted file system), where this file
    // could have another name.
    bool sameDiskAs(const FileIdentity& other) const { return m_device == other.m_device; }

    // The paths under the folder (and, when asked, in its subfolders, not through links) whose entry is
    // this very file: the names a hard link or a mount gives it there. Read from the folders' listings,
    // so that a folder of many thousand files is looked through quickly.
    QStringList namesIn(const QString& folder, bool subfolders) const;

private:
    QStringList namesIn(const QString& folder, bool subfolders,
                        std::set<std::pair<quint64, quint64>>& seen) const;

    FileIdentity(quint64 device, quint64 inode)
        : m_device(device)
        , m_inode(inode) {}

    quint64 m_device = 0;
    quint64 m_inode = 0;
};
