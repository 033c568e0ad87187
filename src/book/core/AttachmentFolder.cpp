#include "book/core/AttachmentFolder.h"

#include "base/ProgramFolder.h"
#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/SystemText.h"
#include "base/TextRules.h"
#include "book/core/BookShelf.h"
#include "book/core/Cp1252.h"

#include <QDir>
#include <QFile>

#include <QFileInfo>
#include <cerrno>

namespace AttachmentFolder {

namespace {

// The longest end after the last dot that is taken for an extension and kept when a name is cut.
constexpr qsizetype kLongestExtension = 32;

// A character that no attachment name holds although the code page does: it would make the name reach
// outside the folder or be no name of a file (BookShelf::isUnsafeName).
bool isBarred(char32_t c) {
    return c < 32 || c == 127 || c == U'/' || c == U'\\';
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Where the extension of a name starts (its last dot), or the name's length when it has none; a dot
// that starts the name (".profile") begins no extension.
qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && name.size() - dot <= kLongestExtension ? dot : name.size();
}

// The stem with the tag and the extension, the stem cut so that the whole fits kLongestName characters.
QString fitted(const QString& stem, const QString& tag, const QString& extension) {
    const qsizetype room = kLongestName - tag.size() - extension.size();
    return TextRules::trim(
        QString(stem.left(std::max<qsizetype>(room, 0)) + tag + extension).left(kLongestName));
}

// The name with " (n)" before its extension.
QString numbered(const QString& name, int n) {
    const qsizetype dot = extensionStart(name);
    return fitted(name.left(dot), QStringLiteral(" (%1)").arg(n), name.mid(dot));
}

// True when both are regular files that can be read and hold the same bytes; neither is waited on.
bool sameContent(const QString& a, const QString& b) {
    QFile first;
    QFile second;
    if (!RegularFile::openForReading(first, a) || !RegularFile::openForReading(second, b) ||
        first.size() != second.size())
        return false;
    for (;;) {
        const QByteArray part = first.read(1 << 16);
        if (part != second.read(1 << 16))
            return false;
        if (part.isEmpty())
            return !first.error() && !second.error();
    }
}

} // namespace

QString folder() {
    return ProgramFolder::file(QStringLiteral("Documenti_Allegati"));
}

QString pathOf(const QString& name) {
    const QString bare = TextRules::trim(name);
    if (bare.isEmpty() || BookShelf::isUnsafeName(bare))
        return {};
    return ProgramFolder::inFolder(folder(), bare);
}

bool ensureFolder() {
    return QDir().mkpath(folder());
}

bool contains(const QString& name) {
    const QString path = pathOf(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString storableName(const QString& name) {
    const QString nfc = TextRules::trim(name).normalized(QString::NormalizationForm_C);
    QString stored;
    for (char32_t c : nfc.toUcs4()) {
        if (isBarred(c))
            stored += u'_';
        else if (Cp1252::holds(c))
            stored += QString::fromUcs4(&c, 1);
        else if (isMark(c))
            continue; // an accent left over by NFC, on a letter that has no composed form
        else if (const QString plain = Cp1252::plainLetters(c); !plain.isEmpty())
            stored += plain;
        else
            stored += u'_';
    }
    if (stored.isEmpty() && !nfc.isEmpty())
        stored = QStringLiteral("_"); // nothing but accents
    if (stored == u"." || stored == u"..")
        stored = QStringLiteral("_");
    const qsizetype dot = extensionStart(stored);
    return stored.size() <= kLongestName ? stored : fitted(stored.left(dot), QString(), stored.mid(dot));
}

QString sourceProblem(const QString& source) {
    const QString kind = RegularFile::kindOf(source);
    return kind.isEmpty() ? QString() : RegularFile::notAFileText(kind);
}

QString keptNameFor(const QString& source, const QString& name) {
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? name : numbered(name, n);
        const QString path = pathOf(candidate);
        if (path.isEmpty())
            return candidate; // no name of the folder: nothing can be copied over
        const QFileInfo there(path);
        if (!there.exists() && !there.isSymLink())
            return candidate;
        if (there.isFile() && sameContent(source, path))
            return candidate;
    }
}

bool copyIn(const QString& source, const QString& name, QString* error) {
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString destination = pathOf(name);
    if (destination.isEmpty())
        return failed(SystemText::ofCode(EINVAL));
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true; // already the file in the folder
    // Opened without waiting, and copied only when it is a regular file: a pipe or a device would keep
    // the copy waiting for ever, also one swapped in since the file was chosen.
    QFile input;
    QString why;
    if (!RegularFile::openForReading(input, source, &why))
        return failed(why);
    const std::unique_ptr<ReplaceFile> output = fileReplacer().replace(destination);
    if (!output->open())
        return failed(SystemText::italian(output->errorString()));
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = input.read(buffer, sizeof buffer);
        if (got < 0) {
            output->cancel();
            return failed(SystemText::italian(input.errorString()));
        }
        if (got > 0 && !output->write(QByteArrayView(buffer, got))) {
            why = SystemText::italian(output->errorString());
            output->cancel();
            return failed(why);
        }
        if (got == 0)
            break;
    }
    if (!output->commit())
        return failed(SystemText::italian(output->errorString()));
    return true;
}

} // namespace AttachmentFolder
