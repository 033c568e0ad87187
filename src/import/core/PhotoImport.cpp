#include "import/core/PhotoImport.h"

#include "base/FileNames.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/SystemText.h"
#include "base/TextRules.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"
#include "photo/core/JpegHeader.h"
#include "photo/core/PhotoStore.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace PhotoImport {

namespace {

int capacityOf(CardRecord::Field field) {
    return CardRecord::layout(field).capacity;
}

// Why a file could not be opened to be read, said for the user after its name.
QString unreadable(const QString& error, int code) {
    if (code == ENOENT)
        return u"non esiste."_s;
    if (code == 0) // something other than a regular file: "non è un file ma una pipe (FIFO)"
        return error + u'.';
    return u"non è stato possibile leggerlo: %1."_s.arg(SystemText::italian(error));
}

QString tooLargeText(QSize size) {
    if (qint64(size.width()) * size.height() > PhotoStore::kMaxPixels)
        return u"l'immagine è troppo grande: %1 × %2 pixel, il programma ne accetta al più %3 milioni."_s
            .arg(size.width())
            .arg(size.height())
            .arg(PhotoStore::kMaxPixels / 1'000'000);
    return u"l'immagine è troppo grande: %1 × %2 pixel, il programma accetta al più %3 pixel per lato."_s
        .arg(size.width())
        .arg(size.height())
        .arg(JpegHeader::kLargestSide);
}

// A file named or found in a folder, looked at as a picture: its header and its metadata only, from
// the one opening of it, which never waits on a pipe or a device.
std::variant<Picture, Refusal> examine(const QString& path) {
    QFile file;
    QString error;
    int code = 0;
    if (!RegularFile::openForReading(file, path, &error, &code))
        return Refusal{path, unreadable(error, code)};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true); // a photo named ".JPG" that is a PNG is still read
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        return Refusal{path, u"non è un'immagine che il programma sa leggere."_s};
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        if (const std::optional<QSize> stated = PhotoStore::tooLargeJpegSize(file))
            return Refusal{path, tooLargeText(*stated)};
        return Refusal{path, u"l'immagine è danneggiata: non se ne leggono le dimensioni."_s};
    }
    if (qint64(size.width()) * size.height() > PhotoStore::kMaxPixels)
        return Refusal{path, tooLargeText(size)};
    Picture picture;
    picture.path = path;
    picture.facts = PhotoFacts::readDevice(file);
    picture.isJpeg = format == "jpeg";
    picture.takenAt =
        picture.facts.capturedOn.isValid()
            ? QDateTime(picture.facts.capturedOn,
                        picture.facts.capturedAt.isValid() ? picture.facts.capturedAt : QTime(0, 0))
            : file.fileTime(QFileDevice::FileModificationTime);
    return picture;
}

// The files named, and those of the folders named, each once however it was reached. Names are read
// as FileNames reads them, so a name that is no UTF-8 is found and opened like any other.
QStringList filesOf(const QStringList& paths, bool recursive, QList<Refusal>& refused) {
    QStringList files;
    QSet<QString> seen;
    const auto add = [&](const QString& clean) {
        const QString canonical = FileNames::canonicalPath(clean);
        if (seen.contains(canonical.isEmpty() ? clean : canonical))
            return;
        seen.insert(canonical.isEmpty() ? clean : canonical);
        files << clean;
    };
    // Files only, without hidden ones (a system's .DS_Store, a viewer's cache); with recursive, the
    // subfolders that are not hidden, but never through a link, so a link that leads back cannot loop.
    const std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const FileNames::Entry& entry : FileNames::entriesOf(folder)) {
            if (entry.isHidden)
                continue;
            if (entry.kind != FileNames::Kind::Folder)
                add(entry.path);
            else if (recursive && !entry.isLink)
                walk(entry.path);
        }
    };
    for (const QString& given : paths) {
        const QString clean = FileNames::absolutePath(given);
        switch (FileNames::kindOf(clean)) {
        case FileNames::Kind::Nothing:
            refused << Refusal{clean, u"non esiste."_s};
            break;
        case FileNames::Kind::Folder:
            walk(clean);
            break;
        default:
            add(clean);
            break;
        }
    }
    return files;
}

// The note of an imported card: the mark with the file's name, then the keywords, if any, as far as
// they fit whole.
QString noteOf(const QString& fileName, const QString& keywords) {
    constexpr int kLongestName = 100;
    const int capacity = capacityOf(CardRecord::Note);
    const QString mark = QString::fromUtf16(kImportedMark) + PhotoFacts::storableText(fileName, kLongestName);
    if (keywords.isEmpty())
        return mark;
    QString note = mark + u". "_s + keywords;
    if (note.size() <= capacity)
        return note;
    note.truncate(capacity);
    const qsizetype lastWhole = note.lastIndexOf(u", "_s);
    return lastWhole > mark.size() ? note.left(lastWhole) : mark;
}

// The whole file, or nothing with the reason in Italian when it cannot be read: a picture swapped for a
// pipe since it was looked at is named, never waited on.
QByteArray contentOf(const QString& path, QString& reason) {
    QFile file;
    QString error;
    int code = 0;
    if (!RegularFile::openForReading(file, path, &error, &code)) {
        reason = unreadable(error, code);
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = unreadable(file.errorString(), EIO);
        return {};
    }
    return bytes;
}

// The photos the book's cards have, by size and then by a hash of their bytes: a picture is compared
// byte for byte only with a photo of its very size and hash, and each photo file of a size that some
// picture has is read once at most, however many pictures share that size.
//
// The book is listed once, before the import; afterwards, under the book's save lock before each
// picture, the photos of the cards appended since the last look (by another copy of the program, an
// import or a save) are added, so each picture is checked against the book as it is then.
class BookPhotos {
public:
    // The photos of the first `cards` cards. The count is taken before the folder is listed, so every
    // card it counts has its photo file written already (a card's photo goes before its record).
    BookPhotos(const QString& bookName, int cards)
        : m_bookName(bookName) {
        list(cards);
    }
    // Brings the photos up to the book's count, as read under the save lock.
    void catchUp(int cards) {
        if (cards < m_seen) { // the book was cut or made anew meanwhile
            list(cards);
            return;
        }
        for (int position = m_seen + 1; position <= cards; ++position) {
            const QFileInfo file(PhotoStore::photoPath(m_bookName, position));
            if (file.isFile())
                m_bySize.emplace(file.size(), Photo{position, std::nullopt});
        }
        m_seen = cards;
    }
    // The hash a photo's bytes are first compared by. Qt hashes long keys with its fast AES routine
    // only when given a seed; the hashes never leave this import, so any fixed seed serves.
    static size_t hashOf(const QByteArray& bytes) { return qHash(bytes, size_t(0x4c756d69)); }

    // The card whose photo has exactly these bytes, whose hash is `hash`; 0 when none.
    int cardWith(const QByteArray& bytes, size_t hash) {
        const auto [first, last] = m_bySize.equal_range(bytes.size());
        if (first == last)
            return 0;
        for (auto it = first; it != last; ++it) {
            Photo& photo = it->second;
            if (!photo.hash) {
                QString ignored;
                const QByteArray stored =
                    contentOf(PhotoStore::photoPath(m_bookName, photo.position), ignored);
                photo.hash = stored.size() == bytes.size() ? hashOf(stored) : ~hash;
                if (*photo.hash == hash && stored == bytes)
                    return photo.position;
                continue;
            }
            if (*photo.hash != hash)
                continue;
            QString ignored;
            if (contentOf(PhotoStore::photoPath(m_bookName, photo.position), ignored) == bytes)
                return photo.position;
        }
        return 0;
    }
    // A photo just written for the card appended at the position, under the lock of the last look.
    void add(const QByteArray& bytes, size_t hash, int position) {
        m_bySize.emplace(bytes.size(), Photo{position, hash});
        m_seen = position;
    }

private:
    void list(int cards) {
        m_bySize.clear();
        const QString prefix = m_bookName + u"_Foto_"_s;
        const QDir folder(PhotoStore::folder());
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString name = file.fileName();
            if (!name.startsWith(prefix) || !name.endsWith(u".jpg"_s))
                continue;
            bool ok = false;
            const int position =
                QStringView(name).mid(prefix.size(), name.size() - prefix.size() - 4).toInt(&ok);
            if (ok && position >= 1 && position <= cards &&
                name == QFileInfo(PhotoStore::photoPath(m_bookName, position)).fileName())
                m_bySize.emplace(file.size(), Photo{position, std::nullopt});
        }
        m_seen = cards;
    }

    struct Photo {
        int position;
        std::optional<size_t> hash; // computed when a picture of its size comes
    };
    QString m_bookName;
    std::multimap<qint64, Photo> m_bySize;
    int m_seen = 0; // the cards looked at
};

// The whole records the archive now holds; -1 when it cannot be read.
int cardsNow(const QString& archivePath) {
    try {
        BookArchive archive;
        archive.openForReading(archivePath);
        return archive.count();
    } catch (const ArchiveError&) {
        return -1;
    }
}

// The most pictures a batch takes, and how long it may keep the archive's lock, before its cards are
// written. The first batch is of one picture: the first card is in the book at once, and a short import
// (a photo or two dropped on Provino) keeps another copy's save waiting no longer than one card did.
constexpr int kBatchPictures = 16;
constexpr qint64 kBatchMs = 250;

// The cards appended together under one taking of the archive's lock. Each picture's photo goes to
// its file at once (its content durable, under its name); once the batch ends, one sync of the photo
// folder makes all of their names durable, and only then are the records written, in one write made
// durable by one sync. A record on the disk therefore always has its photo there before it, whatever
// stops the program; a crash before the records leaves the batch's photos beyond the cards, where the
// next card appended at each position replaces the file, as each append writes its card's photo.
class Batch {
public:
    // A batch of at most `limit` pictures.
    Batch(const QString& bookName, const QString& archivePath, int limit)
        : m_bookName(bookName)
        , m_archivePath(archivePath)
        , m_limit(limit) {}

    // Opens the archive and takes its lock: the count read now is where the batch's cards go.
    int open() {
        m_archive.open(m_archivePath);
        m_archive.lockForWriting();
        m_first = m_archive.count() + 1;
        m_started.start();
        return m_first - 1;
    }
    // Whether the batch has had its pictures or its time.
    bool isFull(int pictures) const { return pictures >= m_limit || m_started.elapsed() >= kBatchMs; }

    // The position the next card of the batch takes.
    int nextPosition() const { return m_first + int(m_cards.size()); }

    // The picture's photo written for the next position; false with the reason in Italian.
    bool addPhoto(const QByteArray& bytes, QString& reason) {
        QString error;
        if (PhotoStore::writeCardPhotoFile(m_photos, bytes, m_bookName, nextPosition(), &error))
            return true;
        reason = u"non è stato possibile scrivere la foto \"%1\": %2."_s.arg(
            QDir::toNativeSeparators(PhotoStore::photoPath(m_bookName, nextPosition())),
            SystemText::italian(error));
        return false;
    }
    // The card of the photo just added, with what the outcome holds before its picture, so that an
    // import that stops at it reports the picture as never tried.
    void addCard(const CardSave::Texts& texts, int planIndex, const Outcome& outcome) {
        CardRecord record;
        for (int f = 0; f < CardRecord::kFieldCount; ++f)
            record.setField(CardRecord::Field(f), texts[f]);
        m_cards.push_back(record);
        m_pending.push_back({planIndex, TextRules::trim(texts[CardRecord::Location]).isEmpty(),
                             int(outcome.duplicates.size()), int(outcome.refused.size())});
    }

    // Writes the batch's cards after their photos and lets the lock go. False when the import stops:
    // the cards whose records reached the file are in the outcome (they are cards, each with its
    // photo), the photos of the others are removed, and the pictures from the first of those on are
    // reported as never tried. `total` is the plan's count and `next` the index of the picture after
    // the batch.
    bool finish(Outcome& outcome, int total, int next) {
        if (!m_archive.isOpen())
            return true;
        const int cardsBefore = m_first - 1;
        QString failure;
        QString error;
        int landed = 0;
        if (!m_cards.empty() && !m_photos.sync(&error)) {
            // No record was written: the photos' names might not outlive a power cut.
            failure = u"non è stato possibile scrivere la foto \"%1\": %2."_s.arg(
                QDir::toNativeSeparators(PhotoStore::photoPath(m_bookName, m_first)),
                SystemText::italian(error));
        } else {
            try {
                m_archive.seek(cardsBefore);
                m_archive.append(m_cards);
                landed = int(m_cards.size());
                m_archive.close();
            } catch (const ArchiveError& thrown) {
                failure = thrown.text();
                // The records that reached the file before the failure are cards and keep their
                // photos. That is looked at while the lock is still held, so no other copy has
                // appended.
                if (landed == 0)
                    landed = std::clamp(cardsNow(m_archivePath) - cardsBefore, 0, int(m_cards.size()));
            }
        }
        if (!failure.isEmpty()) {
            // Without its record, a photo would only be a stray file.
            for (int c = landed; c < int(m_cards.size()); ++c)
                QFile::remove(PhotoStore::photoPath(m_bookName, m_first + c));
            try {
                m_archive.close(); // the lock goes, and any later failure of the file with it
            } catch (const ArchiveError&) {
            }
        }
        for (int c = 0; c < landed; ++c) {
            outcome.positions << m_first + c;
            if (m_pending[std::size_t(c)].incomplete)
                ++outcome.incomplete;
        }
        if (failure.isEmpty())
            return true;
        outcome.stoppedBy = failure;
        if (landed < int(m_cards.size())) {
            const Pending& first = m_pending[std::size_t(landed)];
            outcome.duplicates.resize(first.duplicates);
            outcome.refused.resize(first.refused);
            outcome.notTried = total - first.planIndex;
        } else {
            outcome.notTried = total - next;
        }
        return false;
    }

    // Ends the batch without writing its cards, when the lock could not be held to its end: nothing
    // of it was written but its photos, which are removed.
    void drop() {
        for (const QString& file : m_photos.files())
            QFile::remove(file);
        try {
            m_archive.close();
        } catch (const ArchiveError&) {
        }
    }

private:
    struct Pending {
        int planIndex;
        bool incomplete;
        int duplicates; // the outcome's before the picture
        int refused;
    };
    QString m_bookName;
    QString m_archivePath;
    BookArchive m_archive;
    ReplaceBatch m_photos;
    std::vector<CardRecord> m_cards;
    std::vector<Pending> m_pending;
    int m_first = 0;
    int m_limit;
    QElapsedTimer m_started;
};

} // namespace

Plan gather(const QStringList& paths, bool recursive) {
    Plan plan;
    for (const QString& file : filesOf(paths, recursive, plan.refused)) {
        std::variant<Picture, Refusal> looked = examine(file);
        if (auto* picture = std::get_if<Picture>(&looked))
            plan.pictures << std::move(*picture);
        else
            plan.refused << std::get<Refusal>(looked);
    }
    // The program's language orders the names; the C locale would compare them code by code.
    QCollator byName(QLocale(QLocale::Italian, QLocale::Italy));
    byName.setNumericMode(true);
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(plan.pictures.begin(), plan.pictures.end(), [&](const Picture& a, const Picture& b) {
        if (a.takenAt != b.takenAt)
            return a.takenAt < b.takenAt;
        if (const int names = byName.compare(Cp1252::readableName(QFileInfo(a.path).fileName()),
                                             Cp1252::readableName(QFileInfo(b.path).fileName())))
            return names < 0;
        return a.path < b.path;
    });
    return plan;
}

CardSave::Texts cardTexts(const Picture& picture) {
    PhotoFacts::CardTexts fields;
    PhotoFacts::fillCard(fields, picture.facts);
    // A name that is no UTF-8 (a camera card's, a Windows share's) is read as Windows-1252.
    const QFileInfo file(Cp1252::readableName(picture.path));
    if (fields[CardRecord::Titolo].isEmpty()) {
        const QString name = file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
        fields[CardRecord::Titolo] = PhotoFacts::storableText(name, capacityOf(CardRecord::Titolo));
    }
    if (const QString day = ProcessFormats::dateText(picture.takenAt.date());
        fields[CardRecord::Data].isEmpty() && day.size() <= capacityOf(CardRecord::Data))
        fields[CardRecord::Data] = day;
    fields[CardRecord::Note] = noteOf(file.fileName(), fields[CardRecord::Note]);
    CardSave::Texts texts;
    std::copy(fields.begin(), fields.end(), texts.begin());
    return texts;
}

Outcome run(const QString& bookName, const Plan& plan, const Options& options) {
    Outcome outcome;
    const QString archivePath = ProgramFolder::archiveOf(bookName);
    std::optional<BookPhotos> bookPhotos;
    {
        BookArchive archive;
        archive.open(archivePath);
        const int cards = archive.count();
        archive.close();
        if (!options.allowDuplicates)
            bookPhotos.emplace(bookName, cards);
    }
    const int total = int(plan.pictures.size());
    std::optional<Batch> batch;
    int inBatch = 0; // the pictures looked at under the batch's lock
    bool grown = false;
    for (int i = 0; i < total; ++i) {
        const Picture& picture = plan.pictures.at(i);
        QString reason;
        QByteArray bytes = contentOf(picture.path, reason);
        if (!reason.isEmpty()) {
            outcome.refused << Refusal{picture.path, reason};
        } else if (!picture.isJpeg &&
                   (bytes = PhotoStore::encodeCardPhoto(PhotoStore::decodePicture(picture.path))).isEmpty()) {
            outcome.refused << Refusal{picture.path,
                                       u"non è stato possibile convertire l'immagine in JPEG."_s};
        } else {
            const CardSave::Texts texts = cardTexts(picture);
            if (!batch) {
                batch.emplace(bookName, archivePath, grown ? kBatchPictures : 1);
                inBatch = 0;
                try {
                    // From the count to the records' write no other copy appends: the picture is looked
                    // for among the photos of every card the book has at that moment, those another
                    // copy appended meanwhile included, and the photos written for the next positions
                    // are the photos of the cards appended there.
                    const int cards = batch->open();
                    if (bookPhotos)
                        bookPhotos->catchUp(cards);
                } catch (const ArchiveError& failure) {
                    batch->drop();
                    outcome.stoppedBy = failure.text();
                    outcome.notTried = total - i;
                    return outcome;
                }
            }
            ++inBatch;
            const size_t hash = bookPhotos ? BookPhotos::hashOf(bytes) : 0;
            if (const int card = bookPhotos ? bookPhotos->cardWith(bytes, hash) : 0) {
                outcome.duplicates << Duplicate{picture.path, card};
            } else if (!batch->addPhoto(bytes, reason)) {
                // The cards before it go in; the import stops at this picture.
                if (batch->finish(outcome, total, i)) {
                    outcome.stoppedBy = reason;
                    outcome.notTried = total - i;
                }
                return outcome;
            } else {
                if (bookPhotos)
                    bookPhotos->add(bytes, hash, batch->nextPosition());
                batch->addCard(texts, i, outcome);
            }
        }
        // A batch ends with its pictures or its time, at the last picture, and before a cancel: the
        // progress then told after its last picture is told with the lock let go.
        const bool last = i + 1 == total;
        if (batch && (last || batch->isFull(inBatch))) {
            const bool wentOn = batch->finish(outcome, total, i + 1);
            batch.reset();
            grown = true;
            if (!wentOn)
                return outcome;
        }
        if (options.progress && !options.progress(i + 1, total)) {
            if (batch) {
                const bool wentOn = batch->finish(outcome, total, i + 1);
                batch.reset();
                if (!wentOn)
                    return outcome;
            }
            outcome.cancelled = i + 1 < total;
            outcome.notTried = total - i - 1;
            break;
        }
    }
    return outcome;
}

} // namespace PhotoImport
