#include "book/core/KeptFiles.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "base/RegularFile.h"
#include "base/SystemText.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "book/core/PhotoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace KeptFiles {

namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int kMostLinks = 40;

// Where a write to a path lands, or why that cannot be said.
struct Resolution {
    QString path;
    // ELOOP for links in a loop or too deep; ENOENT when something is there that has no name to be
    // reached by (a pipe or a deleted file that a link of /proc/self/fd leads to).
    int failure = 0;
};

Resolution resolvedFollowing(QString path, int& links) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QFileInfo info(path);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? Resolution{{}, ENOENT} : Resolution{canonical};
    }
    if (info.isSymLink()) { // a link to nothing yet: a write creates its target
        if (++links > kMostLinks)
            return {{}, ELOOP};
        return resolvedFollowing(info.symLinkTarget(), links);
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {{}, ENOENT};
    const QString name = path.mid(slash + 1);
    const Resolution folder = resolvedFollowing(slash == 0 ? u"/"_s : path.left(slash), links);
    if (folder.path.isEmpty())
        return folder;
    if (name == u".")
        return folder;
    if (name == u"..")
        return {QFileInfo(folder.path).path()};
    return {folder.path == u"/" ? QString(folder.path + name) : QString(folder.path + u'/' + name)};
}

Resolution resolution(const QString& path) {
    if (path.isEmpty())
        return {{}, ENOENT};
    int links = 0;
    return resolvedFollowing(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path, links);
}

// A resolved path with what the disk says it is, when there is something there.
struct Place {
    explicit Place(const QString& resolvedPath)
        : path(resolvedPath)
        , identity(FileIdentity::of(resolvedPath)) {}
    QString path;
    std::optional<FileIdentity> identity;
};

// The same file or folder: spelt alike, letter case aside, or the same on the disk.
bool same(const Place& a, const Place& b) {
    if (a.path.isEmpty() || b.path.isEmpty())
        return false;
    return a.path.compare(b.path, Qt::CaseInsensitive) == 0 || (a.identity && a.identity == b.identity);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The program's kept folders and files, looked at once for each judgement.
struct Kept {
    Kept()
        : photos(resolved(PhotoFiles::folder()))
        , attachments(resolved(AttachmentFolder::folder()))
        , program(resolved(ProgramFolder::path())) {
        const std::initializer_list<std::pair<QString, QString>> files = {
            {ProgramFolder::passwordStore(), u"l'archivio della password di accesso"_s},
            {ProgramFolder::guide(), u"la guida del programma"_s},
            {ProgramFolder::executable(), u"il programma Lumivera"_s},
            {ProgramFolder::icon(), u"l'icona del programma"_s},
            {ProgramFolder::desktopEntry(), u"la voce del programma nel menu del desktop"_s},
        };
        for (const auto& [path, what] : files)
            own.append({Place(resolved(path)), what});
        if (QCoreApplication::instance())
            own.append(
                {Place(resolved(QCoreApplication::applicationFilePath())), u"il programma Lumivera"_s});
    }

    struct Own {
        Place place;
        QString what;
    };
    Place photos;
    Place attachments;
    Place program;
    QList<Own> own;
};

// A book's archive and the files beside it that belong to it, by their name in the program folder.
std::optional<QString> archiveFamily(const QString& name) {
    static const QRegularExpression family(
        u"^(.+\\.wmn)(-journal|\\.bak|\\.bak\\.[0-9]+|-scartato-[0-9]+)?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = family.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString book = BookShelf::bookNameOf(match.captured(1));
    const QString suffix = match.captured(2);
    if (suffix.isEmpty())
        return u"l'archivio del book \"%1\""_s.arg(book);
    if (suffix.compare(u"-journal"_s, Qt::CaseInsensitive) == 0)
        return u"il giornale delle modifiche del book \"%1\""_s.arg(book);
    if (suffix.startsWith(u".bak"_s, Qt::CaseInsensitive))
        return u"una copia di sicurezza dell'archivio del book \"%1\""_s.arg(book);
    return u"un giornale delle modifiche messo da parte del book \"%1\""_s.arg(book);
}

QString inPhotoFolder(const QString& name) {
    static const QRegularExpression photo(u"^(.*)_Foto_([0-9]+)\\.jpg$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = photo.match(name);
    if (match.hasMatch())
        return u"la foto della scheda %1 del book \"%2\""_s.arg(match.captured(2), match.captured(1));
    return u"un file della cartella delle foto dei book"_s;
}

QString inAttachmentFolder(const QString& name) {
    if (!name.isEmpty())
        return u"il documento allegato \"%1\""_s.arg(name);
    return u"un file della cartella dei documenti allegati"_s;
}

// What the program keeps at the place by its spelling and by the folders that hold it; the place's
// other names on the disk are not looked for.
std::optional<QString> keptAt(const Place& target, const Kept& kept) {
    // The folders of photos and attached documents, each of which may be a link to another disk or
    // be reached through another mount.
    if (same(target, kept.photos))
        return u"la cartella delle foto dei book"_s;
    if (same(target, kept.attachments))
        return u"la cartella dei documenti allegati"_s;
    const Place holder(folderOf(target.path));
    bool direct = true;
    for (QString folder = holder.path;; direct = false) {
        const Place place = direct ? holder : Place(folder);
        if (same(place, kept.photos))
            return direct ? inPhotoFolder(nameOf(target.path)) : inPhotoFolder({});
        if (same(place, kept.attachments))
            return inAttachmentFolder(direct ? nameOf(target.path) : QString());
        const QString up = folderOf(folder);
        if (up == folder)
            break;
        folder = up;
    }

    // The program's own files: the file itself, or its name in the folder that holds it.
    for (const Kept::Own& file : kept.own) {
        if (file.place.path.isEmpty()) // links in a loop: nothing there to write over
            continue;
        if (same(target, file.place))
            return file.what;
        if (nameOf(target.path).compare(nameOf(file.place.path), Qt::CaseInsensitive) == 0 &&
            same(holder, Place(folderOf(file.place.path))))
            return file.what;
    }

    if (same(holder, kept.program))
        return archiveFamily(nameOf(target.path));
    return std::nullopt;
}

} // namespace

QString resolved(const QString& path) {
    return resolution(path).path;
}

std::optional<QString> whatIsKept(const QString& resolvedPath) {
    if (resolvedPath.isEmpty())
        return std::nullopt;
    const Kept kept;
    const Place target(resolvedPath);
    if (std::optional<QString> what = keptAt(target, kept))
        return what;

    // Another name of a kept file: a hard link, or the file mounted again elsewhere. Only a file on
    // the disk of a kept folder can be one, and only there is it looked for.
    if (!target.identity || QFileInfo(resolvedPath).isDir())
        return std::nullopt;
    const std::pair<const Place&, bool> folders[] = {
        {kept.program, false}, {kept.photos, true}, {kept.attachments, true}};
    for (const auto& [folder, subfolders] : folders) {
        if (!folder.identity || !folder.identity->sameDiskAs(*target.identity))
            continue;
        for (const QString& name : target.identity->namesIn(folder.path, subfolders)) {
            if (std::optional<QString> what = keptAt(Place(name), kept))
                return what;
        }
    }
    return std::nullopt;
}

bool hasArchiveName(const QString& path) {
    return QFileInfo(path).fileName().endsWith(QStringView(ProgramFolder::kArchiveExtension),
                                               Qt::CaseInsensitive);
}

OutputCheck checkOutput(const QString& given) {
    const QString absolute = QFileInfo(given).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(absolute));
    const auto cannotWrite = [](const QString& named, const QString& why) {
        return OutputCheck{{}, u"non è stato possibile scrivere il file %1: %2."_s.arg(named, why)};
    };
    const Resolution reached = resolution(given);
    if (reached.path.isEmpty()) {
        if (reached.failure == ELOOP)
            return cannotWrite(u"\"%1\""_s.arg(shown), SystemText::ofCode(ELOOP));
        // Something the path leads to has no name to be written under: what it is, when it is the
        // output itself (a pipe or a terminal that /dev/stdout leads to), or a part of the path that is
        // no folder.
        if (const QString kind = RegularFile::kindOf(absolute); !kind.isEmpty())
            return cannotWrite(u"\"%1\""_s.arg(shown), RegularFile::notAFileText(kind));
        if (QFileInfo::exists(absolute))
            return cannotWrite(u"\"%1\""_s.arg(shown), u"porta a un file che non ha più un nome sul disco"_s);
        return cannotWrite(u"\"%1\""_s.arg(shown), SystemText::ofCode(ENOTDIR));
    }

    const QString native = QDir::toNativeSeparators(reached.path);
    const QString named =
        native == shown ? u"\"%1\""_s.arg(shown) : u"\"%1\" (che porta a \"%2\")"_s.arg(shown, native);
    if (const std::optional<QString> kept = whatIsKept(reached.path))
        return {{}, u"il file %1 è %2: scegliere un altro nome."_s.arg(named, *kept)};
    if (hasArchiveName(given) || hasArchiveName(reached.path))
        return {
            {},
            u"il file %1 è o potrebbe essere l'archivio di un book: scegliere un altro nome."_s.arg(named)};
    // The replacement would put a new file in place of a device, a pipe or a folder: never.
    if (const QString kind = RegularFile::kindOf(reached.path); !kind.isEmpty())
        return cannotWrite(named, RegularFile::notAFileText(kind));
    return {reached.path, {}};
}

} // namespace KeptFiles
