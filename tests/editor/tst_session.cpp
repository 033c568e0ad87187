// The editing session of a card without any window: moving through a book, what counts as a change,
// the save and its refusals, a card changed by another copy of the program or gone from the book, the
// fill from a photo's metadata and its undo.
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "editor/core/CardEditingSession.h"
#include "editor/core/CardNavigation.h"
#include "editor/core/CardSave.h"
#include "photo/core/PhotoStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using CardNavigation::Move;
using Moved = CardEditingSession::Moved;
using Saved = CardEditingSession::Saved;
using SaveChoice = CardEditingSession::SaveChoice;
using Duplicated = CardEditingSession::Duplicated;

// Registers the field enum with the meta-type system so that QTest::addColumn and QFETCH can carry
// a CardRecord::Field through the data tables of the required-text and unstorable-character tests.
Q_DECLARE_METATYPE(CardRecord::Field)

namespace {

// One book name serves both ProgramFolder::archiveOf and every PhotoStore path, so the archive and
// the card photos always resolve to the same book.
const QString kBook = u"Giulia"_s;
// The frame passed to every showAt and take; theNeighboursPhotosAreDecodedAhead asks isPrepared
// for this same size, so the size shown and the size queried must stay equal.
const QSize kFrame{307, 409};

// A picture of one colour, as a photo the user chose.
CardPhoto picture(QColor colour) {
    // A small picture of a single colour; the tests tell pictures apart by comparing their
    // display(), as with the blue photo kept by a duplicate.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return CardPhoto::fromImage(image);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private:
    // Resolved under the folder that init sets, so it names a file in that test's own temporary
    // directory and is meaningful only after init has run.
    QString archivePath() const { return ProgramFolder::archiveOf(kBook); }

    // A book whose cards have these titles, each with a date and a location.
    void makeBook(const QStringList& titles) {
        // The archive starts with no records; makeBook({}) therefore leaves a book of zero cards,
        // and cardsOnDisk reports 0.
        BookShelf::createEmpty(archivePath());
        appendCards(titles);
    }
    void appendCards(const QStringList& titles) {
        for (const QString& title : titles) {
            CardRecord record;
            CardSave::Texts texts;
            texts[CardRecord::Titolo] = title;
            texts[CardRecord::Data] = u"12/05/2024"_s;
            texts[CardRecord::Location] = u"Milano"_s;
            // A position of std::nullopt makes the save append a new card. A failing QCOMPARE here
            // returns only from this helper, but the test function is still marked as failed.
            QCOMPARE(CardSave::save(archivePath(), kBook, std::nullopt, record, texts,
                                    CardPhoto::fromImage(PhotoStore::placeholder()), nullptr)
                         .kind,
                     CardSave::Outcome::Saved);
        }
    }

    // The card as the archive holds it now.
    CardRecord onDisk(int position) const {
        // Positions are 1-based throughout: goTo(archivePath(), 1) reads the first record.
        const CardNavigation::Outcome read = CardNavigation::goTo(archivePath(), position);
        return read.card;
    }
    // The card count is derived from the file size divided by the fixed record size. After the
    // archive is cut to 2 * kSize bytes this gives 2, and integer division drops any partial
    // trailing record.
    int cardsOnDisk() const { return int(QFile(archivePath()).size() / qint64(CardRecord::kSize)); }

    // A session on the book, showing the card at the position.
    std::unique_ptr<CardEditingSession> sessionAt(int position) {
        // Every session in these tests calls openBook first and then startNewCard, and only then
        // moves; sessionAt follows the same order.
        auto session = std::make_unique<CardEditingSession>();
        session->openBook(kBook, archivePath());
        session->startNewCard();
        // Any result other than Shown yields nullptr, so callers must QVERIFY the pointer before
        // using it.
        if (session->showAt(position, kFrame) != Moved::Shown)
            return nullptr;
        return session;
    }

    // A new card with the three texts a save requires.
    static void typeNewCard(CardEditingSession& session) {
        // Titolo, Data and Location are the three texts whose absence makes save answer
        // MissingField, as aRequiredTextMissingSavesNothing checks.
        session.setFieldText(CardRecord::Titolo, u"Ritratto"_s);
        session.setFieldText(CardRecord::Data, u"01/02/2025"_s);
        session.setFieldText(CardRecord::Location, u"Roma"_s);
    }

    // Replaced by init before each test function; the previous QTemporaryDir is destroyed along
    // with its book, so no test sees another test's cards or photos.
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Redirects the archive and photo paths of all code under test into the fresh directory.
        ProgramFolder::setPath(m_dir->path());
    }

    void navigatesAcrossTheBook_data() {
        QTest::addColumn<QList<Move>>("moves");
        // A value of 0 stands for no position, which is what value_or(0) turns a new card into.
        QTest::addColumn<QList<int>>("positions"); // after each move; 0 for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        QTest::newRow("first") << QList<Move>{Move::First} << QList<int>{1} << u"Uno"_s << u"3"_s;
        QTest::newRow("last") << QList<Move>{Move::Last} << QList<int>{3} << u"Tre"_s << u"3"_s;
        // From a new card, Next and Previous both land on card 1, not on the last card.
        QTest::newRow("next from a new card")
            << QList<Move>{Move::Next} << QList<int>{1} << u"Uno"_s << u"3"_s;
        QTest::newRow("previous from a new card")
            << QList<Move>{Move::Previous} << QList<int>{1} << u"Uno"_s << u"3"_s;
        // Trace: Next goes from the new card to 1, then 2, then 3. A fourth Next stays on 3, so
        // that move is expected as Stayed. Previous then goes to 2, which is why the title is
        // "Due".
        QTest::newRow("forward to the end and back")
            << QList<Move>{Move::Next, Move::Next, Move::Next, Move::Next, Move::Previous}
            << QList<int>{1, 2, 3, 3, 2} << u"Due"_s << u"3"_s;
        // After First, a Previous from card 1 stays on 1 instead of wrapping to the last card.
        QTest::newRow("no wrap before the first")
            << QList<Move>{Move::First, Move::Previous} << QList<int>{1, 1} << u"Uno"_s << u"3"_s;
    }
    void navigatesAcrossTheBook() {
        QFETCH(QList<Move>, moves);
        QFETCH(QList<int>, positions);
        QFETCH(QString, title);
        QFETCH(QString, count);
        makeBook({u"Uno"_s, u"Due"_s, u"Tre"_s});
        CardEditingSession session;
        session.openBook(kBook, archivePath());
        session.startNewCard();
        for (int m = 0; m < moves.size(); ++m) {
            // readMove works out the move from what the book holds at that moment. take then
            // carries it out, and leadsToCard tells whether it reaches a card (Shown) or goes
            // nowhere (Stayed).
            const CardEditingSession::PendingMove pending = session.readMove(moves[m]);
            const Moved moved = session.take(pending, kFrame);
            QCOMPARE(moved, pending.leadsToCard() ? Moved::Shown : Moved::Stayed);
            QCOMPARE(session.position().value_or(0), positions[m]);
        }
        QCOMPARE(session.fieldTexts()[CardRecord::Titolo], title);
        QCOMPARE(session.fieldTexts()[CardRecord::Location], u"Milano"_s);
        // Converted to text because the data column holds the count as a QString.
        QCOMPARE(QString::number(session.count()), count);
        // Moving only shows cards, so after any sequence of moves there is nothing unsaved.
        QVERIFY(!session.hasChanges());
    }

    void anEmptyBookShowsNothing() {
        makeBook({});
        CardEditingSession session;
        session.openBook(kBook, archivePath());
        session.startNewCard();
        // In an empty book every move answers EmptyBook rather than Stayed, and the session keeps
        // no position.
        for (Move move : {Move::First, Move::Previous, Move::Next, Move::Last}) {
            const CardEditingSession::PendingMove pending = session.readMove(move);
            QVERIFY(!pending.leadsToCard());
            QCOMPARE(session.take(pending, kFrame), Moved::EmptyBook);
            QCOMPARE(session.position(), std::nullopt);
        }
        // Asking for a position the book does not hold answers Gone.
        QCOMPARE(session.showAt(1, kFrame), Moved::Gone);
    }

    void aMoveReadsWhatTheBookHoldsThen() {
        makeBook({u"Uno"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // This pending move was read while the book held one card, so Next from card 1 leads
        // nowhere.
        const CardEditingSession::PendingMove pending = session->readMove(Move::Next);
        QVERIFY(!pending.leadsToCard());
        appendCards({u"Due"_s}); // another copy appends a card
        // A fresh readMove sees the card appended meanwhile, which shows each read consults the
        // archive rather than a count taken earlier.
        QVERIFY(session->readMove(Move::Next).leadsToCard());
    }

    void whatCountsAsAChange_data() {
        QTest::addColumn<int>("change");
        // Each row's number selects a case of the switch below.
        QTest::newRow("a text typed") << 0;
        QTest::newRow("a text emptied") << 1;
        QTest::newRow("an attachment") << 2;
        QTest::newRow("an attachment's description") << 3;
        QTest::newRow("another photo") << 4;
        QTest::newRow("the photo deleted") << 5;
        QTest::newRow("a copy made by Duplica") << 6;
    }
    void whatCountsAsAChange() {
        QFETCH(int, change);
        makeBook({u"Uno"_s});
        // Card 1 gets a real photo before the session opens, so the session shows a Picture, and
        // case 5 has a photo to delete.
        QVERIFY(PhotoStore::saveCardPhoto(picture(Qt::red).full(), kBook, 1));
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        QCOMPARE(session->photo().kind, CardEditingSession::Photo::Picture);
        QVERIFY(!session->hasChanges());
        // A copy of the six attachment slots; cases 2 and 3 edit it and hand it back through
        // setAttachments.
        CardEditingSession::Attachments attachments = session->attachments();
        switch (change) {
        case 0:
            session->setFieldText(CardRecord::Note, u"luce di taglio"_s);
            break;
        case 1:
            session->setFieldText(CardRecord::Titolo, QString());
            break;
        case 2:
            attachments[0] = u"liberatoria.pdf"_s;
            session->setAttachments(attachments);
            QVERIFY(session->attachmentsChanged());
            break;
        case 3:
            attachments[3] = u"  Liberatoria  "_s;
            session->setAttachments(attachments);
            QCOMPARE(session->attachments()[3], u"Liberatoria"_s); // trimmed
            break;
        case 4:
            session->choosePhoto({CardEditingSession::Photo::Picture, picture(Qt::blue)});
            QVERIFY(session->photoChanged());
            break;
        case 5:
            session->choosePhoto(CardEditingSession::Photo::placeholder());
            QVERIFY(session->photoChanged());
            break;
        case 6:
            QCOMPARE(session->duplicate(), Duplicated::Copy);
            QCOMPARE(session->position(), std::nullopt);
            QCOMPARE(session->fieldTexts()[CardRecord::Titolo], u"Uno"_s);
            // Neither attachments nor photo were changed on the card copied: the copy has none.
            QCOMPARE(session->photo().kind, CardEditingSession::Photo::Placeholder);
            break;
        }
        // Whichever case ran, the session must now report a change against the card it showed.
        QVERIFY(session->hasChanges());
    }

    void aTextTypedBackIsNoChange() {
        makeBook({u"Uno"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // A change is measured against the card as loaded, not recorded as a flag: typing the
        // original text back clears it.
        session->setFieldText(CardRecord::Titolo, u"Unox"_s);
        QVERIFY(session->hasChanges());
        session->setFieldText(CardRecord::Titolo, u"Uno"_s);
        QVERIFY(!session->hasChanges());
        // A new card is measured from the empty card.
        session->startNewCard();
        QVERIFY(!session->hasChanges());
        session->setFieldText(CardRecord::Giudizio, u"ottimo"_s);
        QVERIFY(session->hasChanges());
    }

    void aCopyKeepsWhatTheUserChangedOnTheCardCopied() {
        makeBook({u"Uno"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // Six slots; in aCharacterABookCannotStoreSavesNothing a slot's index is its field's
        // offset from CardRecord::File01.
        CardEditingSession::Attachments attachments{u"a.pdf"_s, {}, {}, u"Liberatoria"_s, {}, {}};
        session->setAttachments(attachments);
        const CardPhoto blue = picture(Qt::blue);
        session->choosePhoto({CardEditingSession::Photo::Picture, blue});
        // Unlike case 6 of whatCountsAsAChange, the attachments and photo here were changed and
        // not yet saved, and the copy takes them over.
        QCOMPARE(session->duplicate(), Duplicated::Copy);
        QCOMPARE(session->attachments(), attachments);
        QCOMPARE(session->photo().kind, CardEditingSession::Photo::Picture);
        QCOMPARE(session->photo().toSave.display(), blue.display());
        // Saved, the copy is a new card at the end of the book.
        const Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(saved.appended);
        // The book held one card, so the appended copy becomes card 2.
        QCOMPARE(saved.position, 2);
        QCOMPARE(onDisk(2).field(CardRecord::Titolo), u"Uno"_s);
        // The attachments were never saved on card 1, so its record still has an empty first file
        // slot.
        QCOMPARE(onDisk(1).field(CardRecord::File01), QString()); // the card copied is as it was
        QVERIFY(!session->hasChanges());
    }

    void nothingToDuplicateOnANewCard() {
        makeBook({u"Uno"_s});
        CardEditingSession session;
        session.openBook(kBook, archivePath());
        session.startNewCard();
        session.setFieldText(CardRecord::Titolo, u"Bozza"_s);
        // A new card has no book card behind it to copy; the texts typed so far stay as they were.
        QCOMPARE(session.duplicate(), Duplicated::NothingToDuplicate);
        QCOMPARE(session.fieldTexts()[CardRecord::Titolo], u"Bozza"_s);
    }

    void savesANewCardThenOverwritesIt() {
        makeBook({u"Uno"_s});
        CardEditingSession session;
        session.openBook(kBook, archivePath());
        session.startNewCard();
        typeNewCard(session);
        Saved saved = session.save();
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(saved.appended);
        // photoSaved is true even though only the placeholder photo was in play.
        QVERIFY(saved.photoSaved);
        // Appended after the book's single card: position 2 and count 2.
        QCOMPARE(saved.position, 2);
        QCOMPARE(saved.count, 2);
        QCOMPARE(session.position(), 2);
        QVERIFY(!session.hasChanges());
        QCOMPARE(onDisk(2).field(CardRecord::Titolo), u"Ritratto"_s);

        // The leading spaces are dropped by the save: the record holds "seconda posa", and because
        // no change is left, the session's reference becomes the stored, trimmed text.
        session.setFieldText(CardRecord::Note, u"  seconda posa"_s);
        QVERIFY(session.hasChanges());
        saved = session.save();
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(!saved.appended);
        QCOMPARE(saved.position, 2);
        // Saving again overwrites card 2 in place; the archive still holds two records.
        QCOMPARE(cardsOnDisk(), 2);
        QCOMPARE(onDisk(2).field(CardRecord::Note), u"seconda posa"_s);
        QVERIFY(!session.hasChanges());
    }

    void aRequiredTextMissingSavesNothing_data() {
        QTest::addColumn<CardRecord::Field>("emptied");
        QTest::newRow("title") << CardRecord::Titolo;
        QTest::newRow("date") << CardRecord::Data;
        QTest::newRow("location, only spaces") << CardRecord::Location;
    }
    void aRequiredTextMissingSavesNothing() {
        QFETCH(CardRecord::Field, emptied);
        makeBook({});
        CardEditingSession session;
        session.openBook(kBook, archivePath());
        session.startNewCard();
        typeNewCard(session);
        session.setFieldText(emptied, u"   "_s);
        const Saved saved = session.save();
        QCOMPARE(saved.kind, Saved::MissingField);
        // The refusal names the field. Nothing is written, the card stays new with no position,
        // and the typed texts still count as changes.
        QCOMPARE(saved.missing, emptied);
        QCOMPARE(cardsOnDisk(), 0);
        QCOMPARE(session.position(), std::nullopt);
        QVERIFY(session.hasChanges());
    }

    void aCharacterABookCannotStoreSavesNothing_data() {
        QTest::addColumn<CardRecord::Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("character");
        // Each row pairs a text with the one character in it that the book cannot store, and that
        // character is expected in saved.unstorable.
        QTest::newRow("location") << CardRecord::Location << u"Łódź"_s << uint(U'Ł');
        QTest::newRow("attachment's description") << CardRecord::Desc02 << u"Liberatoria ✓"_s << uint(U'✓');
    }
    void aCharacterABookCannotStoreSavesNothing() {
        QFETCH(CardRecord::Field, field);
        QFETCH(QString, text);
        QFETCH(uint, character);
        makeBook({u"Uno"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // Text fields come before CardRecord::File01 in the enum; fields from File01 on live in
        // the attachment slots.
        if (field < CardRecord::File01) {
            session->setFieldText(field, text);
        } else {
            CardEditingSession::Attachments attachments = session->attachments();
            attachments[field - CardRecord::File01] = text;
            session->setAttachments(attachments);
        }
        const Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Unstorable);
        QCOMPARE(saved.unstorable.field, field);
        QCOMPARE(uint(saved.unstorable.character), character);
        // The refused save leaves card 1 on disk untouched, whichever row ran: its location is
        // still Milano and its second description still empty.
        QCOMPARE(onDisk(1).field(CardRecord::Location), u"Milano"_s);
        QCOMPARE(onDisk(1).field(CardRecord::Desc02), QString());
    }

    void aCardChangedElsewhereIsOverwrittenOnlyOnChoice() {
        makeBook({u"Uno"_s, u"Due"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(2);
        QVERIFY(session);
        // Another copy of the program changes the card meanwhile.
        CardRecord other = onDisk(2);
        CardSave::Texts otherTexts;
        for (int f = 0; f < CardRecord::kFieldCount; ++f)
            otherTexts[f] = other.field(CardRecord::Field(f));
        otherTexts[CardRecord::Note] = u"dall'altra copia"_s;
        QCOMPARE(CardSave::save(archivePath(), kBook, 2, other, otherTexts,
                                CardPhoto::fromImage(PhotoStore::placeholder()), nullptr)
                     .kind,
                 CardSave::Outcome::Saved);

        session->setFieldText(CardRecord::Note, u"da questa copia"_s);
        // A plain save notices that the record differs from what this session last saw, and
        // refuses. The other copy's note survives, and the session keeps its own edit.
        Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::ChangedElsewhere);
        QCOMPARE(saved.position, 2);
        QCOMPARE(onDisk(2).field(CardRecord::Note), u"dall'altra copia"_s);
        QVERIFY(session->hasChanges());

        // Only an explicit Overwrite choice replaces the other copy's changes.
        saved = session->save(SaveChoice::Overwrite);
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(!saved.appended);
        QCOMPARE(onDisk(2).field(CardRecord::Note), u"da questa copia"_s);
        QCOMPARE(cardsOnDisk(), 2);
        QVERIFY(!session->hasChanges());
        // What this copy saved is what it saw last: the next save needs no choice.
        session->setFieldText(CardRecord::Note, u"terza"_s);
        QCOMPARE(session->save().kind, Saved::Written);
    }

    void aCardGoneFromTheBookIsSavedAsNewOnChoice() {
        makeBook({u"Uno"_s, u"Due"_s, u"Tre"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(3);
        QVERIFY(session);
        // Another copy put a shorter archive in its place.
        QVERIFY(QFile::resize(archivePath(), 2 * qint64(CardRecord::kSize)));
        session->setFieldText(CardRecord::Note, u"ancora qui"_s);
        // The save refuses with Gone and reports the position it tried. Nothing is written, and
        // the session keeps position 3.
        Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Gone);
        QCOMPARE(saved.position, 3);
        QCOMPARE(cardsOnDisk(), 2);
        QCOMPARE(session->position(), 3);

        // With AsNewCard the card is appended; the book now holds two, so it becomes card 3 again
        // and the count is 3. Its title "Tre" comes from the session's own texts.
        saved = session->save(SaveChoice::AsNewCard);
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(saved.appended);
        QCOMPARE(saved.position, 3);
        QCOMPARE(saved.count, 3);
        QCOMPARE(onDisk(3).field(CardRecord::Titolo), u"Tre"_s);
        QCOMPARE(onDisk(3).field(CardRecord::Note), u"ancora qui"_s);
    }

    void aPhotoNotWrittenKeepsTheCardChanged() {
        makeBook({u"Uno"_s});
        // A folder where the card's photo file belongs.
        QFile::remove(PhotoStore::photoPath(kBook, 1));
        QVERIFY(QDir().mkpath(PhotoStore::photoPath(kBook, 1)));
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        session->choosePhoto({CardEditingSession::Photo::Picture, picture(Qt::green)});
        session->setFieldText(CardRecord::Note, u"nuova foto"_s);
        // The record is written but the photo is not, so the session still reports a change and
        // keeps the new photo pending.
        const Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Written);
        QVERIFY(!saved.photoSaved);
        QCOMPARE(onDisk(1).field(CardRecord::Note), u"nuova foto"_s);
        QVERIFY(session->hasChanges());
        QVERIFY(session->photoChanged());
    }

    void anAttachmentNotInItsFolderKeepsTheSlot() {
        makeBook({u"Uno"_s});
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // The file named in the first slot is not in the attachments folder, so the save cannot
        // store it.
        session->setAttachments({u"manca.pdf"_s, {}, {}, u"Liberatoria"_s, {}, {}});
        const Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Written);
        // Names that could not be stored are returned so they can be reported; the record's slot
        // stays empty.
        QCOMPARE(saved.attachmentsNotStored, QStringList{u"manca.pdf"_s});
        // The slot holds what the card has, file and description: nothing left to save.
        QCOMPARE(session->attachments(), CardEditingSession::Attachments{});
        QCOMPARE(onDisk(1).field(CardRecord::File01), QString());
        QVERIFY(!session->hasChanges());
    }

    void aPhotoFileThatGivesNoPictureIsKept() {
        makeBook({u"Uno"_s});
        // A file whose content yields no picture, written where card 1's photo belongs.
        const QByteArray damaged = QByteArray::fromHex("ffd8ffe0") + QByteArray(" not a picture");
        QFile file(PhotoStore::photoPath(kBook, 1));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        const std::unique_ptr<CardEditingSession> session = sessionAt(1);
        QVERIFY(session);
        // An undecodable photo gets its own kind, and opening a card that has one is not a change.
        QCOMPARE(session->photo().kind, CardEditingSession::Photo::Unreadable);
        QVERIFY(!session->hasChanges());
        session->setFieldText(CardRecord::Note, u"tenuta"_s);
        const Saved saved = session->save();
        QCOMPARE(saved.kind, Saved::Written);
        // Saving the texts reports the photo as saved, yet the file keeps its exact bytes rather
        // than being replaced by a placeholder.
        QVERIFY(saved.photoSaved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
    }

    void theNeighboursPhotosAreDecodedAhead() {
        makeBook({u"Uno"_s, u"Due"_s, u"Tre"_s});
        for (int position : {1, 2, 3})
            QVERIFY(PhotoStore::saveCardPhoto(picture(Qt::red).full(), kBook, position));
        // Showing card 2 makes cards 1 and 3 its neighbours.
        const std::unique_ptr<CardEditingSession> session = sessionAt(2);
        QVERIFY(session);
        // QTRY_VERIFY re-checks while running the event loop until a timeout, so the preparation
        // may finish after showAt returns.
        QTRY_VERIFY(session->neighbourPhotos().isPrepared(kBook, 3, kFrame));
        QTRY_VERIFY(session->neighbourPhotos().isPrepared(kBook, 1, kFrame));
    }

    void aPhotoFillsEmptyTextsAndIsTakenBack() {
        // No book is opened: the fill from a photo works on the session's texts alone.
        CardEditingSession session;
        session.startNewCard();
        session.setFieldText(CardRecord::Titolo, u"Mio titolo"_s);
        PhotoFacts::Facts facts;
        facts.title = u"Titolo della foto"_s;
        facts.artist = u"Anna Rossi"_s;
        facts.city = u"Roma"_s;
        // Only empty fields are filled, and the list returned names them in the order shown. The
        // photo's title is not used because Titolo was already typed.
        const QList<CardRecord::Field> filled = session.fillFromPhoto(facts);
        QCOMPARE(filled, (QList<CardRecord::Field>{CardRecord::Location, CardRecord::Fotografo}));
        QCOMPARE(session.fieldTexts()[CardRecord::Titolo], u"Mio titolo"_s); // typed: left alone
        QCOMPARE(session.fieldTexts()[CardRecord::Fotografo], u"Anna Rossi"_s);
        QCOMPARE(session.fieldTexts()[CardRecord::Location], u"Roma"_s);
        QVERIFY(session.canUndoPhotoFill());
        // The undo clears only the fields the fill wrote, leaving the typed title.
        session.undoPhotoFill();
        QCOMPARE(session.fieldTexts()[CardRecord::Fotografo], QString());
        QCOMPARE(session.fieldTexts()[CardRecord::Location], QString());
        QCOMPARE(session.fieldTexts()[CardRecord::Titolo], u"Mio titolo"_s);
        QVERIFY(!session.canUndoPhotoFill()); // one step
    }

    void aFillEditedSinceCannotBeTakenBack() {
        CardEditingSession session;
        session.startNewCard();
        PhotoFacts::Facts facts;
        facts.artist = u"Anna Rossi"_s;
        // The facts hold only an artist, so a single field, Fotografo, is filled.
        QCOMPARE(session.fillFromPhoto(facts).size(), 1);
        session.setFieldText(CardRecord::Fotografo, u"Anna Rossi e Luca"_s);
        // Editing a field the fill wrote withdraws the undo, and undoPhotoFill then changes
        // nothing.
        QVERIFY(!session.canUndoPhotoFill());
        session.undoPhotoFill();
        QCOMPARE(session.fieldTexts()[CardRecord::Fotografo], u"Anna Rossi e Luca"_s);
        // Facts that fill nothing leave nothing to take back.
        QVERIFY(session.fillFromPhoto(PhotoFacts::Facts{}).isEmpty());
        QVERIFY(!session.canUndoPhotoFill());
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
