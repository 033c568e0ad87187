// The record editor: shows the cards of one book one at a time with their photo, moves through them,
// and is the starting point of every other operation on the book.
#pragma once

#include "book/core/CardRecord.h"
#include "editor/core/CardEditingSession.h"
#include "output/core/CardPage.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace Ui {
class EditorWindow;
}
class QKeyEvent;
class QLineEdit;
class OverviewWindow;
class PhotoView;
class StatusHints;

class EditorWindow final : public QWidget {
    Q_OBJECT

public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Takes the book to show: its name, shown in the banner, and the path of its archive.
    void openBook(const QString& bookName, const QString& archivePath);
    QString bookName() const { return m_session.bookName(); }
    QString archivePath() const { return m_session.archivePath(); }

    // The card on screen: its position (none for a new card), its attachment values (File01-03,
    // Desc01-03) and its photo frame.
    std::optional<int> position() const { return m_session.position(); }
    // The photos of the cards next to the one on screen, decoded ahead of time.
    const PhotoPrefetch& neighbourPhotos() const { return m_session.neighbourPhotos(); }
    const std::array<QString, 6>& attachments() const { return m_session.attachments(); }
    PhotoView* photoFrame() const;

    // The card on screen as the card preview and print take it, saved or not: its twelve texts as a
    // save stores them (trimmed), the book's name and the photo frame's picture at full size (the
    // placeholder when the frame shows it).
    CardPage::Values cardValues() const;

    // Shows a card just read: its twelve fields and six attachment values, its position among the
    // `count` cards of the book, and its photo.
    void showCard(const CardRecord& card, int position, int count);
    // An empty new card: empty fields and attachments, the placeholder, no position, focus on the title.
    void clearCard();

    // Replaces the attachment values of the card on screen (File01-03, Desc01-03), trimmed.
    void setAttachments(const std::array<QString, 6>& values);

    // Puts a date, as date text, into the card's date field.
    void setDateText(const QString& text);
    // The card's date as its field holds it, what the calendar opens on; an invalid date when none.
    QDate cardDate() const;
    // A date the calendar gave for the card: put into the date field, typing going on in the field
    // after it. A date a card cannot hold changes nothing.
    void takeCalendarDate(const QDate& date);

    // Asks whether to save the card's changes, when it has any, and saves them on Sì: false when the
    // user stays on the card (cancelled, or the save did not succeed).
    bool settleBeforeLeaving();
    // Shows a card chosen elsewhere (a thumbnail), asking first about changes not saved.
    void showChosenCard(int position);
    // Shows a card chosen elsewhere whose changes on screen are already settled (a search hit); a card
    // the book no longer holds, or can no longer be read, leaves the card on screen without a message.
    void showCardAt(int position);

    static QString emptyArchiveMessage();
    // Where the card on screen lies in the book: "19 di 94".
    static QString positionText(int position, int count);
    // The status line on an empty new card.
    static QString newCardNotice();
    static QString missingMessage(CardRecord::Field field);
    static QString unstorableMessage(const CardSave::Unstorable& unstorable);
    static QString overwrittenMessage();
    static QString appendedMessage();
    static QString photoNotSavedMessage();
    // A save that kept a slot's earlier attachment, since the file newly named is not in the folder.
    static QString attachmentsNotStoredMessage(const QStringList& names);
    static QString duplicateNewCardMessage();
    static QString duplicatedMessage();
    static QString unsavedChangesQuestion();
    static QString changedElsewhereMessage();
    static QString goneMessage(int position);
    // The status line after a loaded photo filled empty fields, naming them as their labels do.
    static QString filledFromPhotoMessage(const QList<CardRecord::Field>& fields);
    static QString photoFillUndoneMessage();

    // True when the card on screen differs from what was shown or last saved: any of the twelve
    // fields, the six attachment values or the photo; and for a copy made by "Duplica" not yet saved.
    bool hasUnsavedChanges() const;

    // The book's thumbnails, opened with "Provino" (Ctrl+G); none before.
    OverviewWindow* overview() const { return m_overview.get(); }

Q_SIGNALS:
    // The window was closed: the program goes back to the launcher.
    void closed();
    // The commands that open another window on the book or the card on screen: the window set opens
    // it and hands what it gives back to the functions above.
    // The calendar, asked by a key in the date field: its first key, which begins a typed date when it
    // is a digit.
    void calendarAsked(const QString& firstKey);
    void attachmentsAsked();
    void searchAsked();
    void exportAsked();
    void previewAsked();
    void printAsked();
    void slideShowAsked();
    void zoomAsked();

protected:
    void showEvent(QShowEvent* event) override;
    // Closing asks first about changes not saved, and stays open when the user cancels.
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Z right after a photo filled fields puts them back, wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What becomes of changes not saved before a command leaves the card: none to settle, dropped
    // by the user, saved, or the user stays on the card.
    enum class Settled { Unchanged, Dropped, Saved, Stay };

    void navigate(CardNavigation::Move move);
    // "Carica foto": the picture into the frame, and what it says about itself into the empty fields.
    void loadPhoto();
    void fillFromPhoto(const PhotoFacts::Facts& facts);
    void undoPhotoFill();
    void startNewCard();
    // Asks whether to save the card's changes, when it has any, and saves them on Sì.
    Settled settleChanges();
    // Saves the card on screen with every check and message of the save; true when the card and its
    // photo are on disk.
    bool saveCard();
    void duplicateCard();
    // A key in the read-only date field: Backspace and Delete empty it, any other key asks for the
    // calendar. The key that opened the calendar is its first: a digit there begins a typed date.
    bool openCalendarFromKey(const QKeyEvent& key);
    void openOverview();
    // The card the session now edits, just read: its texts in the fields, its position and its photo.
    // The status line forgets the card left when the position was another.
    void showEditedCard(std::optional<int> positionBefore);
    // The session's position, shown with the number of cards of the book; nothing for a new card.
    void showPosition();
    void fitPositionText();
    // Empties the status line of what it said about the card left, unless it shows a command's hint.
    void clearCardNotice();
    // The twelve edit fields in the order of the card's fields Titolo ... Note.
    std::array<QLineEdit*, 12> cardFields() const;
    // What the frame holds, as the session keeps the card's photo.
    CardEditingSession::Photo framePhoto() const;

    std::unique_ptr<Ui::EditorWindow> ui;
    StatusHints* m_hints = nullptr;
    int m_positionPointSize = 0; // the position's size of type, before a long one is fitted
    // The card edited: the fields and the frame show it, and each edit reaches it at once.
    CardEditingSession m_session;
    // A window of its own, not kept above the editor by the window manager, so that the editor comes
    // to the front with the card chosen in it.
    std::unique_ptr<OverviewWindow> m_overview;
};
