// The editing of one book's cards, one card at a time, without any window: the book, the card as read
// from the archive and as the user edits it (twelve texts, six attachment values, the photo chosen),
// whether it changed, the fill of empty fields from a photo's metadata with its one-step undo, and the
// photos of the neighbouring cards decoded ahead of time. Moving through the book, saving, starting a
// new card and duplicating one are its operations: each says what happened, and the editor window
// turns that into what it shows, asks and tells.
#pragma once

#include "book/core/CardRecord.h"
#include "editor/core/CardNavigation.h"
#include "editor/core/CardSave.h"
#include "photo/core/PhotoFacts.h"
#include "photo/core/PhotoPrefetch.h"
#include "photo/core/PhotoStore.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CardEditingSession {
public:
    // The twelve texts the user types, in the order of the card's fields Titolo ... Note.
    using FieldTexts = PhotoFacts::CardTexts;
    // The attachment values File01-03 and Desc01-03.
    using Attachments = std::array<QString, 6>;

    // The photo chosen for the card: a picture, the placeholder, or the card's own photo file that gives
    // no picture, shown as the placeholder and kept as it is by a save.
    struct Photo {
        enum Kind { Placeholder, Picture, Unreadable } kind = Placeholder;
        // What a save writes: the picture, the placeholder's picture, or the card's own file as read.
        CardPhoto toSave;
        // The placeholder, held as the photo.
        static Photo placeholder();
    };

    // A move through the book read from the archive but not taken yet, so that the changes of the
    // card being edited can be settled first when the move leads to a card.
    struct PendingMove {
        CardNavigation::Move move = CardNavigation::Move::Next;
        CardNavigation::Outcome outcome;
        bool leadsToCard() const { return outcome.kind == CardNavigation::Outcome::Show; }
    };
    enum class Moved {
        Shown,     // the card is now the one edited
        EmptyBook, // the book holds no card
        Stayed,    // nothing happened: the end of the book in the direction of the move
        Gone,      // the book no longer holds a card at that position
    };

    // What the user chose for a save: the ordinary save, which overwrites a card only while no other
    // copy of the program changed it since it was read; the overwrite of the card changed elsewhere;
    // or the card saved as a new card, appended, when its place in the book is gone.
    enum class SaveChoice { Checked, Overwrite, AsNewCard };
    struct Saved {
        enum Kind {
            Written,          // the card is in the archive (see photoSaved, attachmentsNotStored)
            MissingField,     // a required text is empty: nothing written
            Unstorable,       // a text holds a character a book cannot store: nothing written
            ChangedElsewhere, // another copy changed the card since it was read: nothing written
            Gone,             // the book no longer holds a card at the card's position: nothing written
        } kind = Written;
        CardRecord::Field missing = CardRecord::Titolo;
        CardSave::Unstorable unstorable{CardRecord::Titolo, 0};
        // Written: the card's position and the book's cards now. ChangedElsewhere and Gone: the
        // position the card was read from.
        int position = 0;
        int count = 0;
        bool appended = false;  // written as a new card at the end of the book
        bool photoSaved = true; // false: the record was written, its photo file was not
        // Attached files newly named whose copy into the attachments folder failed: their slots kept
        // what the card had.
        QStringList attachmentsNotStored;
    };

    CardEditingSession();
    CardEditingSession(const CardEditingSession&) = delete;
    CardEditingSession& operator=(const CardEditingSession&) = delete;

    // The book edited: its name and the path of its archive. The photos decoded ahead for another
    // book are dropped.
    void openBook(const QString& bookName, const QString& archivePath);
    // The book is no longer edited: the photos decoded ahead are dropped.
    void closeBook();
    QString bookName() const { return m_bookName; }
    QString archivePath() const { return m_archivePath; }

    // The card's place in the book; none for a new card.
    std::optional<int> position() const { return m_position; }
    // The book's cards when the card was last read or saved.
    int count() const { return m_count; }
    // The card's texts as the user typed them, its attachment values and its photo.
    const FieldTexts& fieldTexts() const { return m_fieldTexts; }
    void setFieldText(CardRecord::Field field, const QString& text);
    const Attachments& attachments() const { return m_attachments; }
    // Replaces the attachment values, trimmed.
    void setAttachments(const Attachments& values);
    const Photo& photo() const { return m_photo; }
    void choosePhoto(const Photo& photo);
    // The eighteen texts in record order, as typed: what a save writes.
    CardSave::Texts texts() const;

    // True when the card differs from what was read or last saved: any of the twelve texts, the six
    // attachment values or the photo; and a copy made by duplicate() not saved yet, whose changes are
    // measured from the empty new card it stands in for.
    bool hasChanges() const;
    bool attachmentsChanged() const;
    bool photoChanged() const;

    // An empty new card: no texts, no attachments, the placeholder, no position. Nothing changed.
    void startNewCard();
    // Takes a card just read as the card edited, at its position among `count` cards: its texts,
    // attachments and photo (decoded for a frame of that size, device pixels, the neighbours' photos
    // then decoded ahead in the direction of the last move). Nothing changed.
    void show(const CardRecord& card, int position, int count, QSize frame);

    // Reads where a move from the card edited leads. Throws ArchiveError.
    PendingMove readMove(CardNavigation::Move move);
    // Takes a move read: the card it leads to is shown; a move to the next card of an empty book
    // leaves the card without a position.
    Moved take(const PendingMove& pending, QSize frame);
    // Shows the card at a position (1 is the first card), as a card chosen on a list: Shown or Gone.
    // Throws ArchiveError.
    Moved showAt(int position, QSize frame);
    // The photos of the cards next to the card edited, decoded ahead of time.
    const PhotoPrefetch& neighbourPhotos() const { return m_photos; }

    // Checks and writes the card: overwrites it at its position, appends it when it has none. A card
    // whose photo file could not be written keeps counting as changed. Throws ArchiveError.
    Saved save(SaveChoice choice = SaveChoice::Checked);

    // A copy of the card, to be saved as a new card: no position, no attachments and the placeholder
    // unless the user changed them on the card copied. Nothing happens on a new card, which is not in
    // the book yet.
    enum class Duplicated { Copy, NothingToDuplicate };
    Duplicated duplicate();

    // Fills the empty texts from what a photo's metadata says; the texts filled, none when nothing was.
    QList<CardRecord::Field> fillFromPhoto(const PhotoFacts::Facts& facts);
    // True while the texts are still as the last fill left them, so that it can be taken back.
    bool canUndoPhotoFill() const;
    // Puts the texts back as they were before the last fill.
    void undoPhotoFill();

private:
    // The card as read or last saved: what its changes are measured from.
    struct Baseline {
        CardSave::Texts texts;
        bool placeholder = true;
        bool unreadable = false; // the placeholder stands for the card's photo that gives no picture
        qint64 photo = 0;        // the picture chosen
        bool operator==(const Baseline&) const = default;
    };
    Baseline now() const;
    // The card as it is now becomes the point its changes are measured from; a fill from a photo can
    // no longer be taken back.
    void rememberShown(const Baseline& baseline);

    QString m_bookName;
    QString m_archivePath;
    std::optional<int> m_position;
    int m_count = 0;
    FieldTexts m_fieldTexts;
    Attachments m_attachments;
    Photo m_photo;
    CardRecord m_record; // receives every card read and is filled before every card written
    // The card at the position as this copy last read or saved it, so a save can tell whether another
    // copy of the program changed it since.
    CardSave::Seen m_seen;
    Baseline m_baseline;
    // The twelve texts before and after a photo filled some of them.
    struct PhotoFill {
        FieldTexts before;
        FieldTexts after;
    };
    std::optional<PhotoFill> m_photoFill;
    PhotoPrefetch m_photos;
    CardNavigation::Move m_lastMove = CardNavigation::Move::Next;
};
