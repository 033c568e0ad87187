/*
 * Turns a command text into a URL and hands it to the current shell service, which by default asks
 * QDesktopServices to open it. setShell swaps that service for a caller's own. notOpenedMessage
 * picks one of two texts by whether the path exists when it is called.
 */
#include "ui/DesktopShell.h"

#include "base/Replaceable.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString unquoted(const QString& command) {
    // Only one enclosing pair of quotes is removed, so "\"C:\\Guida.pdf\"" becomes C:\Guida.pdf. A
    // lone quote character is shorter than 2 and stays as it is.
    if (command.size() >= 2 && command.startsWith(u'"') && command.endsWith(u'"'))
        return command.sliced(1, command.size() - 2);
    return command;
}

class SystemShell final : public ShellService {
public:
    // The desktop says false when it has no program for the address, and, on some systems, when the
    // file is not there.
    bool open(const QString& command) override {
        return QDesktopServices::openUrl(DesktopShell::urlFor(command));
    }
};

using Seam = Replaceable<ShellService, SystemShell>;

} // namespace

QUrl DesktopShell::urlFor(const QString& command) {
    const QString target = unquoted(command);
    // The scheme test ignores case. Tolerant mode lets QUrl correct common errors in the typed
    // address instead of rejecting it.
    if (target.startsWith(u"http://", Qt::CaseInsensitive) ||
        target.startsWith(u"https://", Qt::CaseInsensitive) ||
        target.startsWith(u"mailto:", Qt::CaseInsensitive))
        return QUrl(target, QUrl::TolerantMode);
    if (target.startsWith(u"www.", Qt::CaseInsensitive))
        return QUrl(QStringLiteral("https://") + target, QUrl::TolerantMode);
    // Anything else is taken as a local file or folder path.
    return QUrl::fromLocalFile(target);
}

bool DesktopShell::open(const QString& command) {
    // Goes through whichever shell setShell last installed.
    return Seam::current().open(command);
}

QString DesktopShell::notOpenedMessage(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    // The check is made now, so a file deleted since the failed open reads as missing.
    if (!QFileInfo::exists(path))
        return QStringLiteral("Attenzione: non è stato possibile aprire il file \"%1\": il file non esiste.")
            .arg(shown);
    return QStringLiteral("Attenzione: non è stato possibile aprire il file \"%1\": nel sistema non c'è un "
                          "programma associato a questo tipo di file.")
        .arg(shown);
}

void DesktopShell::setShell(ShellService* shell) {
    Seam::replace(shell);
}
