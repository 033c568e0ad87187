/*
 * Checks a book's archive record by record, and the files around it, then returns each problem as
 * a finding with its kind, its card number (0 when it concerns no card) and an Italian text; it
 * can also repair a cut tail. run opens the archive and refuses one with more than kMaxCards
 * records. It notes a cut last record, reads the journal, then reads the records in blocks and
 * passes each to checkRecord with an attachment list read once, reporting progress as it goes.
 * Last it checks the photo folder and the leftover temporary files. repair locks the archive for
 * writing; when the size is a whole number of records it only removes leftover temporary files,
 * otherwise it copies the archive to the first free backup name, syncs the copy, cuts the
 * incomplete tail and then removes leftovers.
 */
#include "check/core/BookCheck.h"

#include "base/CardDate.h"
#include "base/ProgramFolder.h"
#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/SystemText.h"
#include "base/TextRules.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "book/core/CardRecord.h"
#include "import/core/PhotoImport.h"
#include "photo/core/PhotoStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace BookCheck {

namespace {

// The size of one card record in bytes, kept as qint64 so that record counts times this size and
// file sizes are worked out without int overflow.
constexpr qint64 kRecord = qint64(CardRecord::kSize);
// Records read in one transfer.
constexpr qint64 kBlockRecords = 256;

// Codes that are no text: the controls, and the five codes Windows-1252 leaves undefined.
bool isText(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F)
        return false;
    return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

// The name comes from the record layout as UTF-16 text, so each finding names the field as the
// layout does.
QString fieldName(int field) {
    return QString::fromUtf16(CardRecord::layout(CardRecord::Field(field)).name);
}

// The attachments folder is listed once; a name not in the list is looked at on its own.
class AttachmentFiles {
public:
    // Built once per run, before the records are read: files added to the folder after that are
    // not seen.
    AttachmentFiles()
        : m_files(listed()) {}
    bool holds(const QString& name) const {
        // A name counts only when the listing holds it and the path it resolves to is a regular
        // file, so a listed directory or an unlisted name both fail.
        return m_files.contains(name) && PhotoStore::isRegularFile(AttachmentFolder::pathOf(name));
    }

private:
    static QSet<QString> listed() {
        // Hidden files are listed too, so an attachment whose name begins with a dot is found.
        const QStringList names = QDir(AttachmentFolder::folder()).entryList(QDir::Files | QDir::Hidden);
        return QSet<QString>(names.begin(), names.end());
    }
    QSet<QString> m_files;
};

// Appends the findings for one record, given as its raw bytes; position is the card's number,
// counted from 1, used in every text.
void checkRecord(const unsigned char* record, int position, const AttachmentFiles& attachments,
                 QList<Finding>& findings) {
    for (int f = 0; f < CardRecord::kFieldCount; ++f) {
        const CardRecord::Layout& layout = CardRecord::layout(CardRecord::Field(f));
        // Each field is stored as a length byte followed by its characters, so the declared length
        // is at the field's offset and the text starts one byte after it.
        const int length = record[layout.offset];
        // An oversized length is reported but does not end the check: the scan below is clamped to
        // the capacity, so a length of 40 in a field of capacity 30 gives one finding and 30 bytes
        // scanned.
        if (length > layout.capacity) {
            findings.append({Finding::LengthTooLarge, position,
                             u"Scheda %1: il campo %2 dichiara %3 caratteri, ma ne può contenere al più %4."_s
                                 .arg(position)
                                 .arg(fieldName(f))
                                 .arg(length)
                                 .arg(layout.capacity)});
        }
        const unsigned char* text = record + layout.offset + 1;
        const int shown = std::min(length, layout.capacity);
        for (int i = 0; i < shown; ++i) {
            if (!isText(text[i])) {
                // The code is shown as two upper-case hex digits, so byte 9 reads 0x09 and byte
                // 0x8D reads 0x8D.
                findings.append(
                    {Finding::InvalidText, position,
                     u"Scheda %1: il campo %2 contiene il codice %3, che non è testo."_s.arg(position)
                         .arg(fieldName(f))
                         .arg(u"0x"_s + QString::number(text[i], 16).toUpper().rightJustified(2, u'0'))});
                // Only the first non-text byte of a field is reported, so a field full of bad
                // codes gives one finding, not one per byte.
                break;
            }
        }
    }
    CardRecord card;
    // The raw bytes are copied into a CardRecord so that the fields can be read as text through
    // CardRecord::field.
    std::copy_n(record, CardRecord::kSize, card.bytes().data());
    // The editor saves no card without these three; a card imported from a photo may lack its place.
    QStringList missing;
    for (CardRecord::Field field : {CardRecord::Titolo, CardRecord::Data, CardRecord::Location}) {
        if (card.field(field).isEmpty())
            missing << fieldName(field);
    }
    if (!missing.isEmpty()) {
        const QString note = card.field(CardRecord::Note);
        // When the note starts with the import mark, the note's text up to its first ". ", less
        // its first character, is put in brackets after an "i" following the card number.
        const QString origin = note.startsWith(QString::fromUtf16(PhotoImport::kImportedMark))
                                   ? u" (i%1)"_s.arg(note.section(u". "_s, 0, 0).mid(1))
                                   : QString();
        // One missing field reads "manca il campo A"; with more, all but the last are joined by
        // commas and the last follows "e", so three give "A, B e C".
        const QString what = missing.size() == 1
                                 ? u"manca il campo %1"_s.arg(missing.first())
                                 : u"mancano i campi %1 e %2"_s.arg(
                                       missing.mid(0, missing.size() - 1).join(u", "_s), missing.last());
        // The first arg fills %1; the two-argument arg then fills %2 with the origin, which is
        // empty for a card not imported, and %3 with the missing fields.
        findings.append({Finding::IncompleteCard, position,
                         u"Scheda %1%2: %3, da scrivere nell'editor prima di salvarla."_s.arg(position).arg(
                             origin, what)});
    }
    // A date the calendar could not give: the searches by date and the outputs would not find it.
    if (const QString date = card.field(CardRecord::Data);
        !date.isEmpty() && !CardDate::holdsCardDate(date)) {
        // An empty date is skipped here because it is already reported as missing above, so one
        // card never gets two findings for the same empty date.
        findings.append(
            {Finding::UnrealDate, position,
             u"Scheda %1: la data \"%2\" non è un giorno del calendario dal %3 in poi: va corretta "
             u"nell'editor, con il calendario."_s.arg(position)
                 .arg(date)
                 .arg(CardDate::kEarliestYear)});
    }
    // The three attachment fields are taken as File01 plus 0, 1 and 2, so they must stay
    // consecutive in the field enumeration.
    for (int a = 0; a < 3; ++a) {
        const QString name = card.field(CardRecord::Field(CardRecord::File01 + a));
        if (name.isEmpty())
            continue;
        // An empty path from pathOf is treated as a name leading outside the attachments folder;
        // such a name is not then looked up in the folder.
        if (AttachmentFolder::pathOf(name).isEmpty()) {
            findings.append(
                {Finding::OutsideAttachment, position,
                 u"Scheda %1: l'allegato \"%2\" indica un file fuori dalla cartella dei documenti "
                 u"allegati."_s.arg(position)
                     .arg(name)});
        } else if (!attachments.holds(TextRules::trim(name))) {
            // The lookup and the message use the trimmed name, while the outside test above uses
            // the name as stored.
            findings.append({Finding::MissingAttachment, position,
                             u"Scheda %1: il file allegato \"%2\" non è nella cartella dei documenti "
                             u"allegati."_s.arg(position)
                                 .arg(TextRules::trim(name))});
        }
    }
}

// The photo folder is listed once: a card whose photo file is not in it has none, and a file named
// after the book whose number is no card of it belongs to none.
void checkPhotos(const QString& bookName, qint64 cards, QList<Finding>& findings) {
    // Photos of the book are named with this prefix, the card number and ".jpg"; the prefix is
    // escaped so that a book name containing dots or brackets is matched literally.
    const QString prefix = bookName + u"_Foto_"_s;
    // The whole name: "$" alone would also take a name with a line break after ".jpg".
    const QRegularExpression numbered(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(prefix) + u"([0-9]+)\\.jpg"_s));
    // Indexed by card number, so slot 0 is unused and the size is cards + 1; with 0 cards there is
    // one slot and the loop below does not run.
    std::vector<bool> present(std::size_t(cards) + 1, false);
    std::vector<std::pair<qlonglong, QString>> strays;
    // Pipes and devices are listed too: under a photo's name they are a photo that is no picture. So
    // are hidden files: the photos of a book whose name begins with a dot.
    for (const QString& name :
         QDir(PhotoStore::folder()).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qlonglong position = match.captured(1).toLongLong(&ok);
        // A number counts only when it parses, lies in 1..cards and has no leading zero, so
        // "_Foto_07.jpg" is a stray even when card 7 exists; a number too long for qlonglong
        // leaves ok false and is kept as -1.
        if (ok && position >= 1 && position <= cards && !match.captured(1).startsWith(u'0'))
            present[std::size_t(position)] = true;
        else
            strays.emplace_back(ok ? position : -1, name);
    }
    for (int position = 1; position <= int(cards); ++position) {
        // The expected file name comes from PhotoStore::photoPath, so the message names the file
        // the program looks for even when the folder lacks it.
        const QString file = QFileInfo(PhotoStore::photoPath(bookName, position)).fileName();
        if (!present[std::size_t(position)]) {
            findings.append({Finding::MissingPhoto, position,
                             u"Scheda %1: manca il file della foto (%2)."_s.arg(position).arg(file)});
            continue;
        }
        // What the editor and the outputs would meet: a photo they cannot show or print, and which a
        // save of the card leaves as it is.
        const PhotoProblem problem = PhotoStore::problemOf(PhotoStore::photoPath(bookName, position));
        // Only TooLarge and Unreadable bring details into the text; any other problem kind gets
        // the general text.
        switch (problem.kind) {
        case PhotoProblem::None:
            break;
        case PhotoProblem::TooLarge:
            findings.append(
                {Finding::UnreadablePhoto, position,
                 u"Scheda %1: il file della foto (%2) contiene un'immagine troppo grande per il programma: "
                 u"%3 × %4 pixel, al più %5."_s.arg(position)
                     .arg(file)
                     .arg(problem.size.width())
                     .arg(problem.size.height())
                     .arg(PhotoStore::limitPassed(problem.size))});
            break;
        case PhotoProblem::Unreadable:
            findings.append(
                {Finding::UnreadablePhoto, position,
                 u"Scheda %1: il file della foto (%2) non si può leggere: %3."_s.arg(position).arg(
                     file, problem.detail)});
            break;
        default:
            findings.append(
                {Finding::UnreadablePhoto, position,
                 u"Scheda %1: il file della foto (%2) non contiene un'immagine leggibile."_s.arg(position)
                     .arg(file)});
            break;
        }
    }
    // Strays are sorted by number and then by name, so their findings come in a fixed order
    // whatever order the folder lists them in; those kept as -1 come first.
    std::sort(strays.begin(), strays.end());
    for (const auto& [number, name] : strays)
        findings.append(
            {Finding::StrayPhoto, 0, u"Il file della foto %1 non appartiene a nessuna scheda."_s.arg(name)});
}

// What a journal beside the archive means, said as the next opening will act on it.
void checkJournal(const QString& path, QList<Finding>& findings) {
    // Without a journal file there is nothing to report, and the archive is neither locked nor
    // opened.
    if (!QFileInfo::exists(BookArchive::journalPath(path)))
        return;
    // A save under way in another copy holds the lock and has its journal beside the archive: that
    // is no damage.
    FileSystem::OpenError error;
    // The lock is only tried, never waited for; when it is busy, the journal belongs to a save
    // under way and is not inspected.
    const std::unique_ptr<FileLock> lock = fileSystem().tryLockExclusive(path, error);
    if (!lock && error.busy) {
        findings.append({Finding::SaveInProgress, 0,
                         u"Un'altra copia del programma sta salvando una scheda in questo book: il "
                         u"controllo vede l'archivio com'era prima di quel salvataggio."_s});
        return;
    }
    BookArchive archive;
    // A lock taken above stays held by lock until the function returns, so no save can start while
    // the journal is inspected.
    archive.openForReading(path);
    const BookArchive::JournalState state = archive.inspectJournal();
    archive.close();
    if (!state.present)
        return;
    // A journal with no readable entry, or one whose verdict says the archive was not yet changed,
    // is reported as one the next opening deletes.
    if (!state.entry || state.verdict == ArchiveJournal::Verdict::Untouched) {
        findings.append({Finding::TornJournal, 0,
                         u"Un salvataggio è stato interrotto prima di modificare l'archivio: alla prossima "
                         u"apertura del book il suo giornale sarà eliminato e le schede resteranno come "
                         u"sono."_s});
    } else if (state.verdict == ArchiveJournal::Verdict::RollBack) {
        // The card number comes from the journal entry; 0 or less gives the text without a card
        // number.
        const int card = ArchiveJournal::positionOf(*state.entry);
        findings.append({Finding::PendingJournal, card,
                         (card > 0 ? u"Il salvataggio della scheda %1 è stato interrotto"_s.arg(card)
                                   : u"Un salvataggio è stato interrotto"_s) +
                             u": alla prossima apertura del book la scheda tornerà com'era prima di quel "
                             u"salvataggio."_s});
    } else {
        // Any other verdict means the journal does not match the archive; its file name is given
        // so that the user can find the kept copy.
        findings.append(
            {Finding::ForeignJournal, 0,
             u"Il giornale di un salvataggio interrotto (%1) non corrisponde all'archivio, che "
             u"forse è stato ripristinato da una copia: alla prossima apertura del book non sarà "
             u"applicato, ma conservato con un altro nome, e le schede resteranno come sono."_s.arg(
                 QFileInfo(BookArchive::journalPath(path)).fileName())});
    }
}

// The folders where the program replaces files whole, and so where an interrupted replacement may
// have left its temporary file: the program folder (the password store, the export file), the photos'
// and the attachments'.
QStringList replacedFileFolders() {
    return {ProgramFolder::path(), PhotoStore::folder(), AttachmentFolder::folder()};
}

void checkLeftoverFiles(QList<Finding>& findings) {
    // Sizes use Italian formatting and traditional 1024-based units with one decimal, so 1536
    // bytes reads "1,5 KB".
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (const QString& folder : replacedFileFolders()) {
        // Leftovers are only reported here; repair is what removes them.
        for (const QString& path : abandonedTemporaryFiles(folder)) {
            findings.append(
                {Finding::LeftoverFile, 0,
                 u"Il file temporaneo \"%1\" (%2) è rimasto da una scrittura interrotta: la riparazione "
                 u"(--repair) lo elimina."_s.arg(
                     QDir::toNativeSeparators(path),
                     italian.formattedDataSize(QFileInfo(path).size(), 1,
                                               QLocale::DataSizeTraditionalFormat))});
        }
    }
}

QString readFailure(const QString& path, const QString& why) {
    return u"Non è stato possibile leggere l'archivio \"%1\": %2."_s.arg(QDir::toNativeSeparators(path),
                                                                         SystemText::italian(why));
}

} // namespace

// Throws ArchiveError when the archive cannot be opened, is too large or cannot be read in full;
// any other problem becomes a finding.
QList<Finding> run(const QString& bookName, const Progress& progress) {
    const QString path = ProgramFolder::archiveOf(bookName);
    QFile file;
    if (QString why; !RegularFile::openForReading(file, path, &why))
        throw ArchiveError(readFailure(path, why));
    const qint64 size = file.size();
    // The count is compared before it is narrowed to int, so the conversion below only sees counts
    // up to kMaxCards.
    if (size / kRecord > BookArchive::kMaxCards)
        throw ArchiveError(u"L'archivio \"%1\" è troppo grande per il programma: contiene %2 schede, il "
                           u"programma ne gestisce al più %3."_s.arg(QDir::toNativeSeparators(path))
                               .arg(size / kRecord)
                               .arg(BookArchive::kMaxCards));
    const int cards = int(size / kRecord);
    QList<Finding> findings;
    // A partial last record is reported, not read: three whole records plus 10 bytes give cards =
    // 3 and a finding at position 4 naming 10 bytes.
    if (size % kRecord != 0) {
        findings.append({Finding::CutRecord, cards + 1,
                         u"L'ultimo record dell'archivio è incompleto: %1 byte dopo la scheda %2, che la "
                         u"riparazione taglia."_s.arg(size % kRecord)
                             .arg(cards)});
    }
    // The journal is checked before the records, so its finding follows only a possible cut-record
    // finding.
    checkJournal(path, findings);
    const AttachmentFiles attachments;
    QByteArray block;
    qint64 done = 0;
    int position = 0;
    while (position < cards) {
        // Each read takes at most kBlockRecords records, so 600 cards are read as 256, 256 and 88.
        const qint64 records = std::min<qint64>(kBlockRecords, cards - position);
        block = file.read(records * kRecord);
        // A short read ends the whole check with the file's own error text.
        if (block.size() != records * kRecord)
            throw ArchiveError(readFailure(path, file.errorString()));
        // position is raised before each call, so the first card is 1, and after the loop position
        // equals cards.
        for (qint64 r = 0; r < records; ++r)
            checkRecord(reinterpret_cast<const unsigned char*>(block.constData()) + r * kRecord, ++position,
                        attachments, findings);
        // Progress counts the bytes of whole records against the full file size, so with a cut
        // tail the progress never reaches size.
        done += block.size();
        if (progress)
            progress(done, size);
    }
    // Photos are checked against the number of whole records only.
    checkPhotos(bookName, cards, findings);
    checkLeftoverFiles(findings);
    return findings;
}

// Throws ArchiveError when the backup copy cannot be made; the tail is then not cut.
Repair repair(const QString& bookName) {
    const QString path = ProgramFolder::archiveOf(bookName);
    Repair done;
    BookArchive archive;
    archive.open(path);
    // The write lock is held until close, so no other copy can save while the size is tested and
    // the tail is cut.
    archive.lockForWriting();
    // Each leftover goes into removedFiles or keptFiles according to whether removing it
    // succeeded.
    const auto removeLeftovers = [&done] {
        for (const QString& folder : replacedFileFolders()) {
            for (const QString& leftover : abandonedTemporaryFiles(folder))
                (removeAbandonedTemporaryFile(leftover) ? done.removedFiles : done.keptFiles) << leftover;
        }
    };
    // With only whole records there is nothing to cut: no backup is made and only leftovers are
    // removed.
    if (archive.fileSize() % kRecord == 0) {
        archive.close();
        removeLeftovers();
        return done;
    }
    // Tries backup names numbered from 1 until one does not exist; starting from an empty path
    // makes the loop run at least once.
    for (int n = 1; done.backupPath.isEmpty() || BookShelf::exists(done.backupPath); ++n)
        done.backupPath = BookShelf::backupPath(path, n);
    // The copy is on the disk before the archive is touched.
    QFile backup(done.backupPath);
    // If copying, reopening the copy or syncing it fails, the error is thrown before
    // cutIncompleteTail can change the archive.
    if (!QFile::copy(path, done.backupPath) || !backup.open(QIODevice::ReadWrite) ||
        ::fsync(backup.handle()) != 0)
        throw ArchiveError(u"Non è stato possibile fare la copia di sicurezza \"%1\"; l'archivio non è stato "
                           u"toccato."_s.arg(QDir::toNativeSeparators(done.backupPath)));
    backup.close();
    // cutBytes holds the number of bytes that cutIncompleteTail removed from the end of the
    // archive.
    done.cutBytes = archive.cutIncompleteTail();
    archive.close();
    // Leftovers are removed only after the archive is closed, just as on the path with nothing to
    // cut.
    removeLeftovers();
    return done;
}

} // namespace BookCheck
