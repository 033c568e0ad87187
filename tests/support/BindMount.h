// A folder mounted a second time at another path (mount --bind), so that the same files are reached
// by a path that shares nothing with theirs: the system's mount command, as root. The second path is
// unmounted when the object goes, before the scratch folders that hold it are removed.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

#include <unistd.h>

class BindMount {
public:
    // Mounts the folder again at the path, making the path's folder first.
    BindMount(const QString& folder, const QString& at)
        : m_at(at) {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mount --bind needs root");
            return;
        }
        if (!QDir().mkpath(at)) {
            m_whyNot = QStringLiteral("no folder to mount on at ") + at;
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, at});
        if (!mount.waitForFinished(60000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            m_whyNot = QStringLiteral("mount --bind failed here: ") +
                       (mount.error() == QProcess::FailedToStart
                            ? mount.errorString()
                            : QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
    }
    ~BindMount() {
        if (!m_mounted)
            return;
        // A lazy unmount when the plain one finds the mount still in use, so that the folder never
        // stays mounted under a scratch folder about to be removed.
        if (QProcess::execute(QStringLiteral("umount"), {m_at}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_at});
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool isMounted() const { return m_mounted; }
    // Why the folder could not be mounted, for the test to say as it skips.
    QString whyNot() const { return m_whyNot; }

private:
    QString m_at;
    bool m_mounted = false;
    QString m_whyNot;
};
