// The photos of the cards, one JPEG per card (book/core/PhotoFiles.h names them), and the placeholder
// picture that stands in for a photo that is missing or cannot be read.
//
// A photo is decoded at the size it is shown when its file is larger, upright as its EXIF orientation
// says; the full-size picture is decoded only when something needs it (saving, zoom, print).
#pragma once

#include "base/FileStamp.h"
#include "book/core/PhotoFiles.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QIODevice;
class QImageReader;
class ReplaceBatch;

// Why a photo file gives no picture to show or print.
struct PhotoProblem {
    enum Kind {
        None,
        Missing,    // there is no file
        NotAFile,   // something else lies under its name: a folder, a pipe, a device
        Unreadable, // the file cannot be read: no rights, a failing disk
        TooLarge,   // more pixels than the program decodes
        Damaged,    // no picture the program reads, or one cut short
    };
    Kind kind = None;
    QSize size;     // TooLarge: the picture's size as its file states it
    QString detail; // NotAFile, Unreadable: the reason, in Italian
    bool operator==(const PhotoProblem&) const = default;
};

// The picture of a card as the photo frame holds it.
class CardPhoto {
public:
    CardPhoto() = default;
    // A picture already in memory at full size (the placeholder, a picture made by the program).
    static CardPhoto fromImage(const QImage& image);
    // A photo file, decoded at once for a frame of the given size (device pixels) and in full only on
    // demand. A file that cannot be decoded gives a null photo that says why (problem()).
    static CardPhoto fromFile(const QString& path, QSize frame);
    // A card's own photo file, decoded as fromFile decodes it from the bytes it is read into at once.
    // The bytes are kept (up to kKeptBytes) with the file's stamp, so the photo stays the very picture
    // that was shown even when another copy of the program replaces the file afterwards, and a save can
    // put it back byte for byte. A photo that cannot be shown keeps its bytes as well.
    static CardPhoto fromStoredFile(const QString& path, QSize frame);
    static constexpr qint64 kKeptBytes = 128 * 1024 * 1024;
    // A picture file decoded in full at once, so the picture no longer depends on the file (a photo
    // the user picks may live on a drive that is gone by the time the card is saved).
    static CardPhoto fromFileInFull(const QString& path, QSize frame);

    bool isNull() const { return m_fullSize.isEmpty(); }
    // The picture's size at full resolution, upright.
    QSize fullSize() const { return m_fullSize; }
    // The picture for display, at most as large as the frame it was decoded for.
    const QImage& display() const { return m_display; }
    // The full-size picture, decoded from its file the first time it is asked for; a null image when
    // the file can no longer be decoded.
    QImage full() const;
    // True when this is the picture of the given file, still undecoded at full size or not.
    QString sourcePath() const { return m_path; }
    // A copy that shares the display version but not a full picture decoded from the file since: what
    // a cache keeps, so that a photo once zoomed does not hold its full picture there.
    CardPhoto withoutDecodedFull() const;

    // Why a null photo read from a file has no picture; None for a picture.
    const PhotoProblem& problem() const { return m_problem; }
    // For a photo read by fromStoredFile: the stamp its file had when it was read, and its bytes as they
    // were read (empty when the file was larger than kKeptBytes or could not be read).
    bool isStored() const { return m_stored; }
    const FileStamp& sourceStamp() const { return m_stamp; }
    QByteArray fileBytes() const { return m_bytes ? *m_bytes : QByteArray(); }

private:
    // The picture decoded at full size, with a copy shrunk to the frame when it does not fit.
    static CardPhoto inFull(const QImage& full, QSize frame);

    // Decodes from the reader for a frame of the given size; a null photo with its problem when the
    // reader gives no picture.
    static CardPhoto decoded(QImageReader& reader, const QString& path, QSize frame);
    // The full picture, from the kept bytes when there are some, else from the file.
    QImage decodeFull() const;

    QString m_path;
    QSize m_fullSize;
    QImage m_display;
    // Shared so that copies of a photo decode its full picture once.
    std::shared_ptr<QImage> m_full;
    PhotoProblem m_problem;
    bool m_stored = false;
    FileStamp m_stamp;
    std::shared_ptr<const QByteArray> m_bytes;
};

namespace PhotoStore {

// Pictures larger than this many pixels are refused as damaged or hostile files.
inline constexpr qint64 kMaxPixels = 250'000'000;
// Photos are re-encoded only when they changed, and then with little loss.
inline constexpr int kJpegQuality = 92;

// The names of the photo files, with the book (book/core/PhotoFiles.h).
using PhotoFiles::ensureFolder;
using PhotoFiles::folder;
using PhotoFiles::isRegularFile;
using PhotoFiles::photoPath;

// The placeholder picture, 307 x 409.
QImage placeholder();
inline constexpr QSize kPlaceholderSize{307, 409};

// The bytes of the photo file the editor writes for a card saved while its frame shows the
// placeholder: the placeholder encoded as saveCardPhoto encodes a card's photo. Made once, on the
// first call; safe on any thread after that.
QByteArray placeholderPhotoFile();
// True when the file at the path is that placeholder file byte for byte: such a card has no photo of
// its own, and the outputs print it as a card without a photo. Only a regular file of the very same
// size is read, so a photo costs a look at its size.
bool isPlaceholderPhoto(const QString& path);
bool isPlaceholderBytes(QByteArrayView file);

// The card's photo for a frame of the given size, or a null photo when it is missing or unreadable.
CardPhoto loadCardPhoto(const QString& bookName, int position, QSize frame);

// True when the program decodes no picture of that size: more than kMaxPixels, or a side longer than
// the JPEG library reads.
bool isTooLarge(QSize size);
// The limit a picture of that size passes, said after "al più": "250 milioni" (of pixels) or "65500
// per lato".
QString limitPassed(QSize size);
// The size the header of a JPEG states when it is too large (isTooLarge), read from the device's
// start: the JPEG library refuses to read the header of such a picture at all, and it would pass for a
// damaged file. Nothing for any other file.
std::optional<QSize> tooLargeJpegSize(QIODevice& device);

// Opens a picture file for reading, without waiting on anything but a regular file; the problem when
// it cannot be opened.
PhotoProblem openPictureFile(QFile& file, const QString& path);

// Why the picture file at the path cannot be shown or printed, from its header alone (the picture is
// not decoded); None when it can as far as its header says.
PhotoProblem problemOf(const QString& path);
// The problem said for the user, after "la foto" is understood: "è troppo grande: 16512 × 16000 pixel,
// il programma ne mostra al più 250 milioni".
QString problemText(const PhotoProblem& problem);

// True when the photo is the one read from the card's own photo file, and that file is still the one
// it was read from (or, for a photo not read by fromStoredFile, still exists): saving the card then
// leaves that file as it is.
bool isStoredPhotoOf(const CardPhoto& photo, const QString& bookName, int position);

// Writes a picture as the card's photo (JPEG of high quality, full size), replacing the file whole;
// false on failure, in which case the earlier file, if any, is left as it was.
bool saveCardPhoto(const QImage& picture, const QString& bookName, int position);

// A picture file decoded in full and upright, as a photo the user loads is decoded; a null image when
// it cannot be.
QImage decodePicture(const QString& path);

// The bytes of the card's photo file for a picture: laid on white when it has transparent parts, then
// JPEG of kJpegQuality at full size. Empty for a null picture.
QByteArray encodeCardPhoto(const QImage& picture);

// Writes the bytes, as they are, as the card's photo file, replacing it whole; false with the system's
// words in error (when given) on failure, in which case the earlier file, if any, is left as it was.
bool writeCardPhotoFile(QByteArrayView bytes, const QString& bookName, int position,
                        QString* error = nullptr);
// The same as one file of a batch: the photo's name is durable once the batch is synced.
bool writeCardPhotoFile(ReplaceBatch& batch, QByteArrayView bytes, const QString& bookName, int position,
                        QString* error = nullptr);

// Writes a picture to a file of the user's choice, replacing it whole. The encoder follows the file's
// extension (any case), JPEG when it has none; JPEG is written with kJpegQuality, the other formats
// with their encoder's own settings. False when the picture is null, the extension names no encoder
// or the file cannot be replaced, in which case the earlier file, if any, is left as it was.
bool savePictureToFile(const QImage& picture, const QString& path);

} // namespace PhotoStore
