// What the program keeps on disk, judged at a path: the command line writes its exports and PDF files
// wherever the user says, and a slip of the keyboard or a link must never put one in place of a book,
// its journal or backups, the password store, a photo, an attached document or the program itself.
//
// Paths are judged as the system reaches them: links followed, in folder parts too and in chains,
// "." and ".." taken as the folders they lead to. File names are compared without regard to letter
// case, as they are on the FAT and exFAT keys the program folder is carried on. Files and folders are
// also compared by what the disk says they are, so that another path to the same file (a hard link, the
// program folder mounted a second time elsewhere) is known for what it is.
#pragma once

#include <QString>

#include <optional>

namespace KeptFiles {

// The absolute path that a write to the given path reaches: every link followed and "." and ".."
// removed. A file that does not exist yet is resolved through the folder that holds it, a link that
// leads nowhere through its target. Empty when links lead round in a loop or too deep.
QString resolved(const QString& path);

// What the program keeps at a resolved path, said for the user as the object of "il file ... è"
// ("l'archivio del book \"Altro\"", "la cartella delle foto dei book"); nothing when the path is none
// of the program's own files and lies in none of its folders. The export file of the program folder
// is not kept: every export replaces it. The path is kept when it is spelt as a kept file or lies in a
// kept folder, when it is that file or that folder on the disk, when it lies in a folder that is the
// photo folder, the attachments folder or the program folder on the disk under a name kept there, and
// when it is another name (a hard link) of a file kept in one of those folders.
std::optional<QString> whatIsKept(const QString& resolvedPath);

// A file name that is, or may become, the archive of a book: one ending in ".wmn", in any case.
bool hasArchiveName(const QString& path);

// A file the user named for an output (an export, a PDF, a photo saved to a file), judged before
// anything is written: refused when it is one of the files the program keeps, when it has an archive's
// name, when it cannot be reached (links in a loop) and when it is no regular file (a folder, a
// device, a terminal, a pipe, a socket), which the whole-file replacement would put a file in place of.
struct OutputCheck {
    QString path;    // where the write lands, every link followed; empty when the output is refused
    QString refusal; // why it is refused, naming the file, as a sentence that starts in lower case
};
OutputCheck checkOutput(const QString& given);

} // namespace KeptFiles
