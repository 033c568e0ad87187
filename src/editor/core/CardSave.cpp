#include "editor/core/CardSave.h"

#include "base/TextRules.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"

namespace CardSave {

std::optional<CardRecord::Field> firstMissing(const Texts& texts) {
    for (CardRecord::Field field : {CardRecord::Titolo, CardRecord::Data, CardRecord::Location}) {
        if (TextRules::trim(texts[field]).isEmpty())
            return field;
    }
    return std::nullopt;
}

std::optional<Unstorable> firstUnstorable(const Texts& texts) {
    for (int f = 0; f < CardRecord::kFieldCount; ++f) {
        if (const std::optional<char32_t> c = Cp1252::firstUnheld(TextRules::trim(texts[f])))
            return Unstorable{CardRecord::Field(f), *c};
    }
    return std::nullopt;
}

FileStamp photoStampOf(const QString& bookName, int position) {
    return FileStamp::of(PhotoStore::photoPath(bookName, position));
}

namespace {

// A card's photo that is not the file on disk: a photo read from a card's photo file goes back as the
// bytes that were read (a card saved over another copy's change keeps the very photo this copy showed,
// even one it could not show), any other picture is encoded anew.
bool writePhoto(const CardPhoto& photo, const QString& bookName, int position) {
    if (const QByteArray bytes = photo.fileBytes(); !bytes.isEmpty())
        return PhotoStore::writeCardPhotoFile(bytes, bookName, position);
    return PhotoStore::saveCardPhoto(photo.full(), bookName, position);
}

} // namespace

Outcome save(const QString& archivePath, const QString& bookName, std::optional<int> position,
             CardRecord& record, const Texts& texts, const CardPhoto& photo, const Seen* expected) {
    BookArchive archive;
    archive.open(archivePath);
    // From the count to the end of the photo's write no other copy of the program may save into
    // this book: what is checked below is what is overwritten.
    archive.lockForWriting();
    CardRecord filled = record;
    Texts stored = texts;
    QStringList notStored;
    for (int a = 0; a < 3; ++a) {
        const auto file = CardRecord::Field(CardRecord::File01 + a);
        const auto description = CardRecord::Field(CardRecord::Desc01 + a);
        const QString name = TextRules::trim(texts[file]);
        // A file whose copy into the folder failed: the card keeps the attachment it had there.
        if (!name.isEmpty() && name != record.field(file) && !AttachmentFolder::contains(name)) {
            notStored << name;
            stored[file] = record.field(file);
            stored[description] = record.field(description);
        }
    }
    for (int f = 0; f < CardRecord::kFieldCount; ++f)
        filled.setField(CardRecord::Field(f), stored[f]);
    if (position) {
        if (*position > archive.count())
            return {Outcome::Gone, *position, 0, false, {}, {}};
        if (expected) {
            archive.seek(*position - 1);
            // This very save, left on the disk by an earlier try that failed at its end, is no change
            // made elsewhere.
            const CardRecord::Bytes onDisk = archive.read().bytes();
            const bool sameRecord = onDisk == expected->record.bytes() || onDisk == filled.bytes();
            if (!sameRecord || photoStampOf(bookName, *position) != expected->photo)
                return {Outcome::ChangedElsewhere, *position, 0, false, {}, {}};
        }
    }
    const int countBefore = archive.count();
    archive.seek(position ? *position - 1 : countBefore);
    record = filled;
    archive.write(record);
    Outcome outcome;
    outcome.position = archive.position();
    outcome.count = position ? countBefore : countBefore + 1;
    outcome.attachmentsNotStored = notStored;
    const std::unique_ptr<FileLock> lock = archive.closeKeepingLock(); // the photo follows a saved card only
    // The photo the card already has on disk is left as it is, byte for byte; anything else is written.
    // A photo that cannot be written leaves the earlier file as it was.
    outcome.photoSaved = PhotoStore::isStoredPhotoOf(photo, bookName, outcome.position) ||
                         writePhoto(photo, bookName, outcome.position);
    outcome.seen = {record, photoStampOf(bookName, outcome.position)};
    return outcome;
}

} // namespace CardSave
