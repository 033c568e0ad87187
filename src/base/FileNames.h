// Names of files as the system keeps them. On Linux and macOS a name is a string of bytes, UTF-8 by
// custom only: a picture copied from an old camera card or a Windows share may be named in
// Windows-1252 ("Citt\xE0.jpg"). Qt reads such a byte as U+FFFD, and a name read that way leads to no
// file, while its folder listings pass over such names altogether. Here a name reads back to its very
// bytes: each byte that is no part of valid UTF-8 is kept as a lone surrogate, U+DC80 to U+DCFF (as
// Python's "surrogateescape" keeps it; valid UTF-8 never gives a lone surrogate), and turns back into that
// byte whenever the path is used. The names are shown to the user with those bytes read as Windows-1252
// (Cp1252::readableName).
//
// Everything that looks at the disk by name here takes such paths; so does RegularFile.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QUrl;

namespace FileNames {

// A name or path as the system gives it, read as UTF-8 with every other byte kept as it was.
QString decode(QByteArrayView native);
// The bytes of a path for the system: UTF-8, and each byte kept by decode() given back as it was.
QByteArray encode(QStringView path);

// The byte the code unit at i of a decoded name stands for; -1 for a character of its own (the low
// half of a surrogate pair too, which takes the same codes).
int keptByte(QStringView text, qsizetype i);
// Whether the text holds any byte kept as it was.
bool holdsKeptBytes(QStringView text);

// A program's arguments as the system passed them, decoded as names are.
QStringList arguments(int argc, const char* const* argv);

// The path of a local file's URL, as a file manager hands it over in a drop, decoded as names are: a
// byte of a name that is no UTF-8 comes in the URL as "%XX", which QUrl::toLocalFile turns into U+FFFD.
QString localFileOf(const QUrl& url);

// What lies at a path, links followed.
enum class Kind {
    Nothing, // no such path, or a link that leads nowhere
    Folder,
    File,  // a regular file
    Other, // a pipe, a device, a socket
};
Kind kindOf(const QString& path);

// The path made absolute against the current folder and cleaned of "." and ".." as text, links left
// as they are (QFileInfo's absoluteFilePath, which passes a relative path through Qt's own decoding,
// would turn a byte kept as it was into U+FFFD).
QString absolutePath(const QString& path);

// The path with every link and "." or ".." resolved; empty when it does not lead anywhere.
QString canonicalPath(const QString& path);

// One name found in a folder.
struct Entry {
    QString path;          // the folder's path, "/" and the name
    Kind kind;             // what it leads to, links followed
    bool isLink = false;   // the name itself is a symbolic link
    bool isHidden = false; // the name starts with a dot
};

// Everything a folder holds but "." and "..", in the order the system lists it; nothing when the
// folder cannot be read.
QList<Entry> entriesOf(const QString& folder);

} // namespace FileNames
