// Where the photos of a book's cards lie: one JPEG per card in the folder "Book_Zudid" beside the
// program, named after the book and the card's position ("Giulia_Foto_3.jpg"). The book's own
// operations (renaming, deleting and keeping books) need the names alone; reading and writing the
// pictures is the photo store's (photo/core/PhotoStore.h).
#pragma once

#include <QString>

namespace PhotoFiles {

QString folder();
// The photo file of a card: <folder>/<book name>_Foto_<position>.jpg.
QString photoPath(const QString& bookName, int position);

// Creates the photo folder and its missing parents; false when it cannot.
bool ensureFolder();

// True when the path leads, through any links, to a regular file: the only kind of file read as a
// picture or an attachment. Opening anything else (a pipe, a device) could wait for ever.
bool isRegularFile(const QString& path);

} // namespace PhotoFiles
