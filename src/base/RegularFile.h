// Opening the files a user or another program may have put where the program looks (archives and
// their journals, photos, attachments, the password store, pictures to import). Under such a name may
// lie a pipe or a device, and opening one to read it waits for ever for a writer; so these files are
// looked at before they are opened, opened without waiting, and used only when what was opened is a
// regular file, which settles a file swapped for a pipe between the look and the opening too. Paths
// are named as FileNames names them, so a name that is no UTF-8 opens its very file.
#pragma once

#include <QString>

class QFile;

namespace RegularFile {

// What lies at the path when it is not a regular file, said for the user after "è": "una cartella",
// "una pipe (FIFO)", "un terminale", "un dispositivo", "un socket"; an empty text for a regular file or
// for nothing at all. Links are followed.
QString kindOf(const QString& path);

// The words for a path that leads to something other than a regular file: "non è un file ma una pipe
// (FIFO)".
QString notAFileText(const QString& kind);

// Opens the regular file at the path with the flags of open(2) (O_CLOEXEC is added); a descriptor
// that reads and writes without waiting on a regular file, or -1 with the reason in Italian in error.
// Nothing is ever created: the flags may not hold O_CREAT. The system's code of the failure goes to
// code (when given), 0 when the path leads to something other than a regular file.
int open(const QString& path, int flags, QString* error = nullptr, int* code = nullptr);

// The regular file at the path opened for reading into file (which owns the descriptor from then on);
// false, with the reason in Italian, when it is missing, cannot be read or is no regular file, and the
// system's code in code as open() gives it.
bool openForReading(QFile& file, const QString& path, QString* error = nullptr, int* code = nullptr);

} // namespace RegularFile
