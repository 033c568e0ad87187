#include "access/core/PasswordStore.h"

#include "access/core/Scrambler.h"
#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/SystemText.h"
#include "base/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// The section and key of the store, in QSettings' notation.
constexpr QStringView kValueKey = u"Accesso/Valore";

// The system's words (Qt passes on the C library's, in English) are said in Italian, with the
// system's own after them in brackets.
QString readError(const QString& path, const QString& why) {
    return u"Impossibile leggere l'archivio della password \"%1\": %2"_s.arg(path, SystemText::italian(why));
}

QString writeError(const QString& path, const QString& why) {
    return u"Impossibile scrivere l'archivio della password \"%1\": %2"_s.arg(path, SystemText::italian(why));
}

// The store's bytes, read without waiting: a pipe or a device under the store's name is named, never
// waited on.
QByteArray readWhole(const QString& path) {
    // Qt words this one itself, and in English where its translations are not installed.
    if (QFileInfo(path).isDir())
        throw PasswordStoreError(readError(path, SystemText::ofCode(EISDIR)));
    QFile file;
    QString error;
    if (!RegularFile::openForReading(file, path, &error))
        throw PasswordStoreError(readError(path, error));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PasswordStoreError(readError(path, file.errorString()));
    return bytes;
}

// QSettings only ever sees a private scratch copy of the store. It opens the path it is given itself,
// and would wait for ever on a pipe under the store's name; and it keeps every file it has opened in a
// process-wide cache, which after a failed save keeps the unsaved value, returns it to every later
// reader and retries the save. So the store is read here (readWhole) into the copy, and replaced whole
// (ReplaceFile) when it changes.
bool copyStore(const QString& storePath, const QString& scratch, QString& error) {
    const QByteArray current = readWhole(storePath);
    QFile copy(scratch);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(current) != current.size() || !copy.flush()) {
        error = copy.errorString();
        return false;
    }
    return true;
}

// The store's new content: the current file with the key set, in the INI form QSettings writes.
QByteArray contentWith(const QString& storePath, const QString& digits) {
    QTemporaryDir scratchFolder;
    if (!scratchFolder.isValid())
        throw PasswordStoreError(writeError(storePath, scratchFolder.errorString()));
    const QString scratch = scratchFolder.filePath(u"password.ini"_s);
    QString error;
    if (QFileInfo::exists(storePath) && !copyStore(storePath, scratch, error))
        throw PasswordStoreError(writeError(storePath, error));
    {
        QSettings settings(scratch, QSettings::IniFormat);
        settings.setValue(kValueKey, digits);
        settings.sync();
        if (settings.status() == QSettings::FormatError)
            throw PasswordStoreError(writeError(storePath, u"il file non è un file INI valido"_s));
        if (settings.status() != QSettings::NoError)
            throw PasswordStoreError(writeError(storePath, u"salvataggio non riuscito"_s));
    }
    return readWhole(scratch);
}

} // namespace

PasswordStore::PasswordStore(QString path)
    : m_path(std::move(path)) {}

bool PasswordStore::holdsInitialPassword() const {
    try {
        return isCorrect(kInitialPassword, readPassword());
    } catch (const PasswordStoreError&) {
        return false;
    }
}

QString PasswordStore::readPassword() const {
    // A missing store is no password, and nothing is created in its place.
    if (!QFileInfo::exists(m_path))
        return {};
    QTemporaryDir scratchFolder;
    if (!scratchFolder.isValid())
        throw PasswordStoreError(readError(m_path, scratchFolder.errorString()));
    const QString scratch = scratchFolder.filePath(u"password.ini"_s);
    QString copyError;
    if (!copyStore(m_path, scratch, copyError))
        throw PasswordStoreError(readError(m_path, copyError));
    QSettings settings(scratch, QSettings::IniFormat);
    const QVariant value = settings.value(kValueKey);
    // An existing file that cannot be opened is damage, not a missing store. Lines QSettings cannot
    // parse elsewhere in the file are left alone, as any INI reader would.
    if (settings.status() == QSettings::AccessError)
        throw PasswordStoreError(readError(m_path, u"accesso negato"_s));
    // QSettings splits a value at its commas; put it back together so such a value fails to decode
    // instead of reading as no password.
    const QString digits =
        value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    try {
        return TextRules::trim(Scrambler::unscramble(digits));
    } catch (const Scrambler::ConversionError& error) {
        throw PasswordStoreError(readError(m_path, error.text()));
    }
}

void PasswordStore::writePassword(const QString& password) const {
    switch (storable(password)) {
    case Storable::Yes:
        break;
    case Storable::TooLong:
        throw PasswordStoreError(writeError(m_path, u"la password supera i %1 caratteri"_s.arg(kMaxLength)));
    case Storable::WideCharacter:
        throw PasswordStoreError(writeError(m_path, u"la password contiene caratteri non ammessi"_s));
    }
    const QByteArray content = contentWith(m_path, Scrambler::scramble(password));

    QString why;
    if (!replaceWhole(m_path, content, &why))
        throw PasswordStoreError(writeError(m_path, why));
}

QString PasswordStore::normalForm(QStringView typed) {
    return TextRules::trim(TextRules::upperAZ(typed));
}

bool PasswordStore::isCorrect(QStringView typed, QStringView stored) {
    const QString normal = normalForm(typed);
    return !normal.isEmpty() && normal == stored;
}

PasswordStore::Storable PasswordStore::storable(QStringView password) {
    if (password.size() > kMaxLength)
        return Storable::TooLong;
    const bool narrow =
        std::all_of(password.begin(), password.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    return narrow ? Storable::Yes : Storable::WideCharacter;
}
