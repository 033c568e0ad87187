#include "base/FileNames.h"

#include <QDir>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileNames {

namespace {

constexpr char16_t kFirstKept = 0xDC80; // the byte 0x80; bytes below are ASCII, always valid

// The length of the valid UTF-8 sequence at the start of the bytes, or 0 when they start with a byte
// that begins none (a stray continuation byte, a Windows-1252 letter, an overlong form, a surrogate
// or a code beyond U+10FFFF, a sequence cut short).
qsizetype validSequence(const unsigned char* p, qsizetype left) {
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    qsizetype length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong form
        else if (lead == 0xED)
            high = 0x9F; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

Kind kindOfMode(mode_t mode) {
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISREG(mode))
        return Kind::File;
    return Kind::Other;
}

} // namespace

QString decode(QByteArrayView native) {
    QString text;
    text.reserve(native.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(native.data());
    qsizetype at = 0;
    while (at < native.size()) {
        // The longest valid stretch is decoded by Qt at once.
        qsizetype end = at;
        while (end < native.size()) {
            const qsizetype length = validSequence(bytes + end, native.size() - end);
            if (length == 0)
                break;
            end += length;
        }
        if (end > at)
            text += QString::fromUtf8(native.sliced(at, end - at));
        if (end < native.size()) {
            text += QChar(char16_t(kFirstKept + (bytes[end] - 0x80)));
            ++end;
        }
        at = end;
    }
    return text;
}

QByteArray encode(QStringView path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype at = 0;
    while (at < path.size()) {
        qsizetype end = at;
        while (end < path.size() && keptByte(path, end) < 0)
            ++end;
        if (end > at)
            bytes += path.sliced(at, end - at).toUtf8();
        if (end < path.size()) {
            bytes += char(keptByte(path, end));
            ++end;
        }
        at = end;
    }
    return bytes;
}

int keptByte(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < kFirstKept || c > 0xDCFF || (i > 0 && text[i - 1].isHighSurrogate()))
        return -1;
    return int(c - kFirstKept) + 0x80;
}

bool holdsKeptBytes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keptByte(text, i) >= 0)
            return true;
    }
    return false;
}

QStringList arguments(int argc, const char* const* argv) {
    QStringList decoded;
    for (int i = 0; i < argc; ++i)
        decoded << decode(argv[i]);
    return decoded;
}

QString localFileOf(const QUrl& url) {
    // A file of another machine ("file://server/share/...") is left to Qt, which names it as a share.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return url.toLocalFile();
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

Kind kindOf(const QString& path) {
    struct stat st {};
    if (::stat(encode(path).constData(), &st) == 0)
        return kindOfMode(st.st_mode);
    // Something that cannot be looked at (no right to the folder) is left for its opening to name.
    return errno == ENOENT || errno == ENOTDIR ? Kind::Nothing : Kind::Other;
}

QString absolutePath(const QString& path) {
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return QDir::cleanPath(path);
    char* current = ::getcwd(nullptr, 0);
    if (!current)
        return QDir::cleanPath(path);
    const QString folder = decode(current);
    std::free(current);
    return QDir::cleanPath(folder + u'/' + path);
}

QString canonicalPath(const QString& path) {
    char* resolved = ::realpath(encode(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = decode(resolved);
    std::free(resolved);
    return canonical;
}

QList<Entry> entriesOf(const QString& folder) {
    QList<Entry> entries;
    const QByteArray native = encode(folder);
    DIR* listing = ::opendir(native.constData());
    if (!listing)
        return entries;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    const QByteArray nativePrefix = native.endsWith('/') ? native : native + '/';
    while (const dirent* found = ::readdir(listing)) {
        const QByteArray name(found->d_name);
        if (name == "." || name == "..")
            continue;
        Entry entry{prefix + decode(name), Kind::Nothing, false, name.startsWith('.')};
        const QByteArray path = nativePrefix + name;
        struct stat st {};
        switch (found->d_type) {
        case DT_DIR:
            entry.kind = Kind::Folder;
            break;
        case DT_REG:
            entry.kind = Kind::File;
            break;
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_SOCK:
            entry.kind = Kind::Other;
            break;
        default: // a link, or a file system that does not say
            entry.isLink = ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
            entry.kind = ::stat(path.constData(), &st) == 0 ? kindOfMode(st.st_mode) : Kind::Nothing;
            break;
        }
        entries << entry;
    }
    ::closedir(listing);
    return entries;
}

} // namespace FileNames
