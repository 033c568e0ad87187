// The record editor: moving through a book's cards, showing each card's text, attachments and photo,
// the fitting rule of the photo frame, and photos that are large, rotated, missing or hostile.
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FaultyFileSystem.h"
#include "PhotoSamples.h"
#include "PipeWatchdog.h"
#include "ShownText.h"
#include "TestDrops.h"
#include "TestFiles.h"
#include "TestTyping.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "app/LauncherWindow.h"
#include "app/WindowSet.h"
#include "base/CardDate.h"
#include "base/Clock.h"
#include "base/FitRule.h"
#include "base/HelpTopics.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "editor/windows/AttachmentsWindow.h"
#include "editor/windows/CalendarWindow.h"
#include "editor/windows/EditorPhoto.h"
#include "editor/windows/EditorWindow.h"
#include "editor/windows/OverviewWindow.h"
#include "editor/windows/ZoomWindow.h"
#include "photo/core/PhotoPrefetch.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "search/windows/SearchWindow.h"
#include "ui/GuideWindow.h"
#include "ui/Picture.h"
#include "ui/StatusHints.h"
#include "ui/StorableTextValidator.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The byte size of one card in the archive, kept as a qsizetype so it multiplies directly with
// positions and file sizes: a book of three cards is expected to be exactly 3 * kRecord bytes
// long, and card n starts at byte (n - 1) * kRecord.
constexpr qsizetype kRecord = qsizetype(CardRecord::kSize);

// Builds sample card n, each text carrying n so a test can tell which card is on screen. Only
// seven fields are filled and the rest stay empty, which later tests rely on, for instance an
// empty Trucco or Desc01. The date puts a 0 before n, so the day has two digits only while n stays
// below 10.
CardRecord card(int n) {
    CardRecord c;
    c.setField(CardRecord::Titolo, u"Scatto %1"_s.arg(n));
    c.setField(CardRecord::Descrizione, u"Descrizione %1"_s.arg(n));
    c.setField(CardRecord::Data, u"0%1/03/2024"_s.arg(n));
    c.setField(CardRecord::Location, u"Milano"_s);
    c.setField(CardRecord::Note, u"Nota %1"_s.arg(n));
    // File01 and Desc03 are the first and last of the six attachment fields. The editor's
    // attachments() array holds them at indexes 0 and 5, which the navigation test checks.
    c.setField(CardRecord::File01, u"contratto%1.pdf"_s.arg(n));
    c.setField(CardRecord::Desc03, u"Liberatoria %1"_s.arg(n));
    return c;
}

// Writes a book of cards numbered 1 to cards over any file at path. With cards at 0 the file is
// written empty, the state of a new book. A failed QVERIFY in this void helper returns from the
// helper only, so the failure is reported but the caller goes on.
void writeBook(const QString& path, int cards) {
    QList<CardRecord> book;
    for (int n = 1; n <= cards; ++n)
        book << card(n);
    QVERIFY(writeFile(path, archiveOf(book)));
}

} // namespace

// Drives the editor window as a user does, by clicking its Picture buttons and typing into its
// fields. Message boxes, file dialogs and the desktop shell are replaced by fakes that record what
// they were asked and answer from a queue. Each test gets a fresh program folder and window set
// from init(), writes its own book, and checks the screen, the archive bytes and the photo files.
class TestEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. A new scratch program folder means no photo, attachment or archive
    // from an earlier test is seen, and a new window set holds the launcher and the editor.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_windows = std::make_unique<WindowSet>();
    }
    // Destroys the windows before the locale override is cleared, so no window outlives the
    // regional settings startUnder gave it. The next init() starts under the system's own
    // settings.
    void cleanup() {
        m_windows.reset();
        ProcessFormats::setSystemLocale(std::nullopt);
    }

    // --- Fitting rule ----------------------------------------------------------------------------
    void fittingRule_data() {
        // Each row gives the picture's size, the frame's size, and the rectangle in frame
        // coordinates that the picture must occupy.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("drawn");
        const QSize frame(307, 409);
        // 1600 × 1200 into 307 × 409 is limited by the width, since 307 / 1600 is smaller than 409
        // / 1200. The height 1200 × 307 / 1600 = 230.25 is expected as 231, and (409 - 231) / 2 =
        // 89 centres it.
        QTest::newRow("landscape shrinks to the width")
            << QSize(1600, 1200) << frame << QRect(0, 89, 307, 231);
        // 307 / 3000 and 409 / 4000 are nearly equal, so 3000 × 4000 scales to 306.75 × 409,
        // expected as the whole 307 × 409 frame with no margin.
        QTest::newRow("portrait fills the frame") << QSize(3000, 4000) << frame << QRect(0, 0, 307, 409);
        // A picture smaller than the frame is not enlarged, only centred. The half pixels of (307
        // - 200) / 2 = 53.5 and (409 - 150) / 2 = 129.5 are expected as 54 and 130.
        QTest::newRow("small picture keeps its size") << QSize(200, 150) << frame << QRect(54, 130, 200, 150);
        QTest::newRow("exactly the frame") << QSize(307, 409) << frame << QRect(0, 0, 307, 409);
        // 10 × 1000 is limited by the height. 10 × 409 / 1000 = 4.09 is expected as 5 pixels wide,
        // centred at (307 - 5) / 2 = 151.
        QTest::newRow("thin and tall") << QSize(10, 1000) << frame << QRect(151, 0, 5, 409);
        // The same rule applied to the zoom window's 1860 × 990 area: 200 × 150 keeps its size,
        // centred at 830, 420.
        QTest::newRow("zoom, small photo")
            << QSize(200, 150) << QSize(1860, 990) << QRect(830, 420, 200, 150);
        // 4000 × 3000 into 1860 × 990 is limited by the height. 990 / 3000 = 0.33 gives 1320 ×
        // 990, centred at (1860 - 1320) / 2 = 270.
        QTest::newRow("zoom, large photo")
            << QSize(4000, 3000) << QSize(1860, 990) << QRect(270, 0, 1320, 990);
    }
    // Runs each row through FitRule::fit alone, with no window, so the rectangles later expected
    // from the frame and the zoom window are checked in one place.
    void fittingRule() {
        QFETCH(QSize, picture);
        QFETCH(QSize, frame);
        QFETCH(QRect, drawn);
        QCOMPARE(FitRule::fit(picture, frame), drawn);
    }

    // Photos live in the Book_Zudid folder of the program folder, named after the book and the
    // card's 1-based position with no zero padding, as cards 10 and 3 show. The placeholder has
    // the frame's size, which is why a card saved without a photo later gets a 307 × 409 file.
    void photoFileNames() {
        QCOMPARE(PhotoStore::photoPath(u"Giulia"_s, 10), m_dir->filePath(u"Book_Zudid/Giulia_Foto_10.jpg"_s));
        QCOMPARE(PhotoStore::photoPath(u"Giulia"_s, 3), m_dir->filePath(u"Book_Zudid/Giulia_Foto_3.jpg"_s));
        QCOMPARE(PhotoStore::placeholder().size(), QSize(307, 409));
    }

    // --- Navigation ------------------------------------------------------------------------------
    void navigation_data() {
        // Each letter is one press(). Each digit is the position expected after that move, read
        // with digitValue(), so this form can describe books of at most nine cards.
        QTest::addColumn<QString>("moves");     // F first, P previous, N next, L last
        QTest::addColumn<QString>("positions"); // the position after each move
        // Starting from a new card, the first N shows card 1, the fourth N stays on card 3 and the
        // last P stays on card 1. The ends of the book stop a move instead of wrapping.
        QTest::newRow("forward to the end and back") << u"NNNNPPP"_s << u"1233211"_s;
        // From a new card, which has no position, Previous shows the first card and Last shows the
        // last one.
        QTest::newRow("previous from a new card") << u"P"_s << u"1"_s;
        QTest::newRow("last from a new card") << u"L"_s << u"3"_s;
        QTest::newRow("first, then last, then previous") << u"FLP"_s << u"132"_s;
        QTest::newRow("no wrap after the last") << u"LN"_s << u"33"_s;
    }
    // Opens a three-card book on a new card, whose position label is empty. After each move it
    // checks the label, the position, two text fields and the first and last attachment, all of
    // which card(n) ties to n. No message may be asked: moving over unchanged cards is silent.
    void navigation() {
        QFETCH(QString, moves);
        QFETCH(QString, positions);
        FakeMessages messages;
        openBook(3);
        QCOMPARE(field(u"lblPosizione"_s), QString());
        for (qsizetype i = 0; i < moves.size(); ++i) {
            press(moves[i]);
            const int p = positions[i].digitValue();
            QCOMPARE(field(u"lblPosizione"_s), u"%1 di 3"_s.arg(p));
            QCOMPARE(editor()->position(), std::optional<int>(p));
            QCOMPARE(field(u"txtTitolo"_s), u"Scatto %1"_s.arg(p));
            QCOMPARE(field(u"txtNote"_s), u"Nota %1"_s.arg(p));
            QCOMPARE(editor()->attachments()[0], u"contratto%1.pdf"_s.arg(p));
            QCOMPARE(editor()->attachments()[5], u"Liberatoria %1"_s.arg(p));
        }
        QVERIFY(messages.asked.isEmpty());
    }

    void emptyBookGivesTheEmptyMessage_data() {
        QTest::addColumn<QString>("move");
        // One row for each of the four moves, named by its letter.
        for (const char* m : {"F", "P", "N", "L"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    // On a book with no cards, any move shows one information message with Ok and Cancel. The
    // editor stays on an empty new card with no position.
    void emptyBookGivesTheEmptyMessage() {
        QFETCH(QString, move);
        FakeMessages messages;
        openBook(0);
        press(move[0]);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"L'archivio non contiene nessuna scheda."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Information);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(field(u"txtTitolo"_s), QString());
        QCOMPARE(editor()->position(), std::nullopt);
    }

    // A missing archive is created empty by the first move.
    void missingArchiveIsCreatedEmpty() {
        // openBook writes the book empty, and the test then removes the file, so the first move
        // finds no archive at all. After the move the archive exists with size 0, and the
        // empty-book message has been shown once.
        FakeMessages messages;
        openBook(0);
        QFile::remove(archive());
        press(u'N');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    // A card changed on screen is never dropped without a question: Sì saves it and goes on, No
    // drops it and goes on, Annulla stays on the card as typed.
    void changedCardAsksBeforeItIsLeft_data() {
        // Each command below gets three rows, one per answer. shownTitle and shownPosition are
        // what the screen must show afterwards; storedTitle is what card 2 must hold in the
        // archive.
        QTest::addColumn<QChar>("command");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<std::optional<int>>("shownPosition");
        QTest::addColumn<QString>("storedTitle");
        // Where each command leads from card 2 of three: Next to 3, Previous and First to 1, Last
        // to 3, and New card to an empty card with no position and an empty title.
        const struct {
            QChar command;
            const char* name;
            QString title;
            std::optional<int> position;
        } commands[] = {
            {u'N', "next", u"Scatto 3"_s, 3},
            {u'P', "previous", u"Scatto 1"_s, 1},
            {u'F', "first", u"Scatto 1"_s, 1},
            {u'L', "last", u"Scatto 3"_s, 3},
            {u'C', "new card", QString(), std::nullopt},
        };
        // Sì saves "cambiato" into card 2 and goes on. No leaves card 2 as "Scatto 2" and goes on.
        // Annulla keeps card 2 on screen with "cambiato" still typed and the archive untouched.
        for (const auto& c : commands) {
            QTest::addRow("%s, Sì", c.name)
                << c.command << MsgAnswer::Yes << c.title << c.position << u"cambiato"_s;
            QTest::addRow("%s, No", c.name)
                << c.command << MsgAnswer::No << c.title << c.position << u"Scatto 2"_s;
            QTest::addRow("%s, Annulla", c.name)
                << c.command << MsgAnswer::Cancel << u"cambiato"_s << std::optional<int>(2) << u"Scatto 2"_s;
        }
    }
    // Moves to card 2, changes its title, and answers the question with the row's answer. The
    // archive stays at three records in every row, because saving a changed card overwrites it in
    // place and never appends.
    void changedCardAsksBeforeItIsLeft() {
        QFETCH(QChar, command);
        QFETCH(MsgAnswer, answer);
        QFETCH(QString, shownTitle);
        QFETCH(std::optional<int>, shownPosition);
        QFETCH(QString, storedTitle);
        openBook(3);
        press(u'N');
        press(u'N');
        QLineEdit* title = editor()->findChild<QLineEdit*>(u"txtTitolo"_s);
        // The title is first typed into with real keys and then replaced with setText. Only the
        // final text "cambiato" is what the checks compare.
        QTest::keyClicks(title, u"xx"_s);
        title->setText(u"cambiato"_s);
        FakeMessages messages;
        // The queue holds one answer, for the unsaved-changes question, which is the only message
        // in these rows that needs a choice.
        messages.answers << answer;
        press(command);
        QCOMPARE(messages.asked.value(0).text,
                 u"Attenzione: la scheda corrente contiene modifiche che non sono state salvate in "
                 u"archivio.\r\n\r\nSi vogliono salvare le modifiche prima di proseguire?"_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Confirmation);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNoCancel);
        // Sì adds a second message, the confirmation of the save. No and Annulla show only the
        // question.
        QCOMPARE(messages.asked.size(), answer == MsgAnswer::Yes ? 2 : 1);
        if (answer == MsgAnswer::Yes)
            QCOMPARE(messages.asked[1].text,
                     u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
        QCOMPARE(field(u"txtTitolo"_s), shownTitle);
        QCOMPARE(editor()->position(), shownPosition);
        QCOMPARE(storedCard(2).field(CardRecord::Titolo), storedTitle);
        // Three records however the question was answered, because the save of card 2 overwrote it
        // in place.
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
    }

    // Each part of a card counts: a field, the date, an attachment, the photo. Browsing and saving
    // without a change ask nothing, nor does a move that leaves the card on screen; a copy made by
    // duplicating asks before it is left, even unchanged.
    void changesOfEachKindAreNoticed_data() {
        // The number selects the kind of change made in the switch of the test below; the values
        // serve only as case labels.
        QTest::addColumn<int>("change");
        QTest::newRow("a field") << 0;
        QTest::newRow("the date") << 1;
        QTest::newRow("an attachment") << 2;
        QTest::newRow("a photo loaded") << 3;
        QTest::newRow("the photo deleted") << 4;
    }
    // Browses the book and saves an unchanged card first, to prove that neither asks anything.
    // Then it makes one change of the row's kind on card 1 and checks that only a move that really
    // leaves the card asks.
    void changesOfEachKindAreNoticed() {
        QFETCH(int, change);
        FakeMessages messages;
        FakeFileDialogs dialogs;
        openBook(3);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        // Card 1 gets a real photo file, so that deleting the photo (row 4) changes a shown photo
        // into the placeholder.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({300, 400}, Qt::blue)));
        // The three queued answers meet, in order: the confirmation of the save (S), the message
        // after duplicating (D), and the question asked when New card leaves the unsaved copy (C).
        // No to that question drops the copy.
        messages.answers << MsgAnswer::Ok << MsgAnswer::Ok << MsgAnswer::No;
        // The moves go N, N, P, L, then N stays on card 3, F goes to card 1, and P stays there. S
        // saves card 1 unchanged. N and P return to card 1, D copies it, and C leaves the copy,
        // which asks even though nothing was typed on it.
        for (QChar move : {u'N', u'N', u'P', u'L', u'N', u'F', u'P', u'S', u'N', u'P', u'D', u'C'})
            press(move);
        // From the empty new card left by C, First shows card 1 without any question.
        press(u'F');
        QCOMPARE(messages.asked.size(), 3); // the save's confirmation, the duplicate's, the copy's question
        QCOMPARE(messages.asked[2].text, EditorWindow::unsavedChangesQuestion());
        // Still three records: the save overwrote card 1 and the copy was dropped by No.
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        messages.asked.clear();
        // A picture prepared for row 3, the photo loaded through the fake file dialog.
        const QString picture = m_dir->filePath(u"nuova.jpg"_s);
        QVERIFY(writeFile(picture, jpeg({200, 100}, Qt::red)));
        switch (change) {
        case 0:
            QTest::keyClicks(editor()->findChild<QLineEdit*>(u"txtNote"_s), u"!"_s);
            break;
        case 1:
            editor()->setDateText(u"07/07/2027"_s);
            break;
        case 2:
            editor()->setAttachments({u"altro.pdf"_s, QString(), QString(), QString(), QString(), QString()});
            break;
        case 3:
            // The fake file dialog answers the next dialog with this path, so Carica foto loads it
            // without a real dialog.
            dialogs.answers << picture;
            click(u"btnCaricaFoto"_s);
            break;
        case 4:
            click(u"btnCancFoto"_s);
            break;
        }
        // Previous on the first card does not move, so it must not ask even with a change pending.
        press(u'P'); // on card 1: stays, asks nothing
        QVERIFY(messages.asked.isEmpty());
        // Annulla to the question Next must now ask keeps the editor on card 1.
        messages.answers << MsgAnswer::Cancel;
        press(u'N');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(editor()->position(), std::optional<int>(1));
    }

    // Closing the editor (Esci or the window's own close button) asks as a move does; Annulla keeps
    // it open with the card as typed.
    void closingAsksAboutChanges_data() {
        // Six rows: each answer, both for Esci and for closing the window directly with close().
        QTest::addColumn<bool>("byEsci");
        QTest::addColumn<MsgAnswer>("answer");
        for (bool byEsci : {true, false}) {
            const char* how = byEsci ? "Esci" : "window closed";
            QTest::addRow("%s, Sì", how) << byEsci << MsgAnswer::Yes;
            QTest::addRow("%s, No", how) << byEsci << MsgAnswer::No;
            QTest::addRow("%s, Annulla", how) << byEsci << MsgAnswer::Cancel;
        }
    }
    // Changes the Trucco field of card 1, then closes. Only Annulla keeps the editor shown and the
    // launcher hidden; after Sì or No the launcher returns. The field still reads "naturale" in
    // every row because the hidden editor keeps its widgets' text. Only the archive shows whether
    // the answer saved it.
    void closingAsksAboutChanges() {
        QFETCH(bool, byEsci);
        QFETCH(MsgAnswer, answer);
        openBook(2);
        press(u'N');
        editor()->findChild<QLineEdit*>(u"txtTrucco"_s)->setText(u"naturale"_s);
        FakeMessages messages;
        messages.answers << answer;
        if (byEsci)
            click(u"cmdEsci"_s);
        else
            editor()->close();
        QCOMPARE(messages.asked.value(0).buttons, MsgButtons::YesNoCancel);
        QCOMPARE(editor()->isVisible(), answer == MsgAnswer::Cancel);
        QCOMPARE(m_windows->launcher()->isVisible(), answer != MsgAnswer::Cancel);
        QCOMPARE(field(u"txtTrucco"_s), u"naturale"_s);
        // card(n) leaves Trucco empty, so an empty stored Trucco means the change was dropped.
        QCOMPARE(storedCard(1).field(CardRecord::Trucco),
                 answer == MsgAnswer::Yes ? u"naturale"_s : QString());
    }

    // Sì goes on only once the card is saved: a save refused by its own checks stays on the card.
    void refusedSaveStaysOnTheCard() {
        // Clears Location, one of the three texts a save needs, then answers Sì when leaving. The
        // save refuses with its own warning, the second message. The position stays 1, the archive
        // keeps "Milano", and the focus goes to the field that needs filling.
        openBook(2);
        press(u'N');
        editor()->findChild<QLineEdit*>(u"txtLocation"_s)->clear();
        FakeMessages messages;
        messages.answers << MsgAnswer::Yes;
        press(u'N');
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text,
                 u"Attenzione: per salvare la scheda è necessario indicare la location della foto."_s);
        QCOMPARE(editor()->position(), std::optional<int>(1));
        QCOMPARE(storedCard(1).field(CardRecord::Location), u"Milano"_s);
        QTRY_VERIFY(editor()->findChild<QLineEdit*>(u"txtLocation"_s)->hasFocus());
    }

    // Every command of the editor has a key that works from any field, even one a line edit would
    // take for itself (Ctrl+D, Ctrl+E), and the button's tooltip gives its hint and that key, as the
    // guide does.
    void keysClickTheirButtons_data() {
        // Each row holds the key sequence, the object name of the Picture it must click, and that
        // button's full tooltip. The tooltip's last parentheses name the key as the guide writes
        // it.
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tooltip");
        const struct {
            QKeySequence key;
            const char* button;
            const char16_t* tooltip;
        } rows[] = {
            {Qt::Key_PageUp, "cmdIndietro", u"Visualizza la scheda precedente in archivio. (Pag\u2191)"},
            {Qt::Key_PageDown, "cmdAvanti", u"Visualizza la scheda successiva in archivio. (Pag\u2193)"},
            {Qt::CTRL | Qt::Key_Home, "cmdPrimo", u"Visualizza la prima scheda in archivio. (Ctrl+Inizio)"},
            {Qt::CTRL | Qt::Key_End, "cmdUltimo", u"Visualizza l'ultima scheda in archivio. (Ctrl+Fine)"},
            {Qt::CTRL | Qt::Key_S, "cmdSalva", u"Salva la scheda in archivio. (Ctrl+S)"},
            {Qt::CTRL | Qt::Key_N, "cmdNuovo",
             u"Prepara la schermata per l'inserimento di una nuova scheda. (Ctrl+N)"},
            {Qt::CTRL | Qt::Key_D, "cmdDuplica",
             u"Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti. "
             u"(Ctrl+D)"},
            {Qt::CTRL | Qt::Key_F, "cmdTrova", u"Trova una scheda in archivio. (Ctrl+F)"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_A, "cmdFile", u"Allega file alla scheda. (Ctrl+Maiusc+A)"},
            {Qt::CTRL | Qt::Key_P, "cmdAnteprima",
             u"Visualizza l'anteprima di stampa della scheda. (Ctrl+P)"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_P, "cmdStampa", u"Stampa la scheda. (Ctrl+Maiusc+P)"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_E, "cmdEsporta",
             u"Esporta le schede in archivio in un file di Microsoft Excel. (Ctrl+Maiusc+E)"},
            {Qt::Key_F5, "cmdSlideshow", u"Esegui lo Slide Show del book fotografico. (F5)"},
            {Qt::Key_F1, "cmdGuida", u"Visualizza la pagina della guida sensibile al contesto. (F1)"},
            {Qt::CTRL | Qt::Key_W, "cmdEsci", u"Esci da questa schermata di lavoro. (Ctrl+W)"},
            {Qt::CTRL | Qt::Key_O, "btnCaricaFoto", u"Carica una foto esistente. (Ctrl+O)"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "btnSalvaFoto", u"Salva la foto su disco. (Ctrl+Maiusc+S)"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, "btnCancFoto", u"Cancella la foto. (Ctrl+Maiusc+Canc)"},
            {Qt::Key_F11, "btnZoomFoto", u"Visualizza la foto nelle sue dimensioni reali. (F11)"},
            {Qt::CTRL | Qt::Key_T, "impData", u"Inserisci la data corrente. (Ctrl+T)"},
        };
        // Rows are named after the button. The tooltips write Pag↑ and Pag↓ with arrow characters,
        // so the guide must use those same characters for the check below to find them.
        for (const auto& row : rows)
            QTest::newRow(row.button)
                << row.key << QString::fromLatin1(row.button) << QString::fromUtf16(row.tooltip);
    }
    // For each key, the test checks the tooltip and checks that the guide's editor topic contains
    // the key's name. It then presses the key in two different fields and counts the clicks the
    // Picture emits.
    void keysClickTheirButtons() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, button);
        QFETCH(QString, tooltip);
        openBook(2);
        auto* picture = editor()->findChild<Picture*>(button);
        QCOMPARE(picture->toolTip(), tooltip);
        // The key's name is what follows the last "(" without the closing ")": for "... archivio.
        // (Ctrl+S)" it is "Ctrl+S".
        const QString keyName = tooltip.section(u'(', -1).chopped(1);
        QVERIFY2(HelpTopics::editor().text().contains(keyName), qPrintable(keyName));
        // The button's own command is taken away: only the key's reaching the button is watched.
        QObject::disconnect(picture, &Picture::clicked, nullptr, nullptr);
        QSignalSpy clicked(picture, &Picture::clicked);
        for (const char* field : {"txtTitolo", "txtNote"}) {
            auto* edit = editor()->findChild<QLineEdit*>(QString::fromLatin1(field));
            edit->setText(u"testo"_s);
            // The cursor is put at the start with text after it. A key the line edit took as an
            // edit of its own, a forward delete for instance, would then change "testo", and the
            // last check would see it.
            edit->setCursorPosition(0);
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            QTest::keySequence(edit, key);
        }
        // One click from each of the two fields.
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(field(u"txtNote"_s), u"testo"_s); // no key edited the text it was pressed in
    }

    // The keys go through the buttons' own commands: they move through the book and ask before a
    // changed card is left.
    void keysMoveThroughTheBook() {
        // Presses the navigation keys in the title field instead of clicking, starting from a new
        // card. PageDown shows card 1, Ctrl+End card 3, and PageUp card 2.
        openBook(3);
        QLineEdit* title = editor()->findChild<QLineEdit*>(u"txtTitolo"_s);
        title->setFocus();
        QTRY_VERIFY(title->hasFocus());
        QTest::keyClick(title, Qt::Key_PageDown);
        QCOMPARE(editor()->position(), std::optional<int>(1));
        QTest::keyClick(title, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(editor()->position(), std::optional<int>(3));
        QTest::keyClick(title, Qt::Key_PageUp);
        QCOMPARE(editor()->position(), std::optional<int>(2));
        QCOMPARE(title->cursorPosition(), 0); // the card shows the beginning of its title
        // End without Ctrl belongs to the line edit. It moves the cursor to the end of the title,
        // so " bis" is appended to the text and no move starts.
        QTest::keyClick(title, Qt::Key_End);
        QTest::keyClicks(title, u" bis"_s);
        FakeMessages messages;
        messages.answers << MsgAnswer::Cancel;
        // Ctrl+Home is First, which now meets a changed card. The question is asked, and Annulla
        // keeps card 2 with its typed title.
        QTest::keyClick(title, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(editor()->position(), std::optional<int>(2));
        QCOMPARE(field(u"txtTitolo"_s), u"Scatto 2 bis"_s);
    }

    // Tab reaches every control: the twelve fields, the date button, the photo buttons, then the
    // toolbar; Space or Return on a button runs it.
    void tabReachesEveryControl() {
        // Lists the 33 controls in Tab order from the title. The list ends with the title again
        // because Tab wraps round after the last control.
        openBook(2);
        const QStringList expected = {
            u"txtTitolo"_s,     u"txtDescrizione"_s, u"txtData"_s,      u"txtLocation"_s,   u"txtFotografo"_s,
            u"txtFotocamera"_s, u"txtFotoritocco"_s, u"txtAbiti"_s,     u"txtAccessori"_s,  u"txtTrucco"_s,
            u"txtGiudizio"_s,   u"txtNote"_s,        u"impData"_s,      u"btnCaricaFoto"_s, u"btnSalvaFoto"_s,
            u"btnCancFoto"_s,   u"btnZoomFoto"_s,    u"cmdNuovo"_s,     u"cmdDuplica"_s,    u"cmdSalva"_s,
            u"cmdTrova"_s,      u"cmdFile"_s,        u"cmdAnteprima"_s, u"cmdStampa"_s,     u"cmdPrimo"_s,
            u"cmdIndietro"_s,   u"cmdAvanti"_s,      u"cmdUltimo"_s,    u"cmdEsporta"_s,    u"cmdSlideshow"_s,
            u"cmdProvino"_s,    u"cmdGuida"_s,       u"cmdEsci"_s,      u"txtTitolo"_s,
        };
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"txtTitolo"_s);
        QStringList reached = {QApplication::focusWidget()->objectName()};
        // Presses Tab 33 times, recording the name of the focused widget after each press. The
        // list starts with the title, which has the focus when the editor opens.
        for (qsizetype n = 1; n < expected.size(); ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, expected);

        // After the loop the focus is back on the title, index 0 of expected, so 26 more presses
        // reach index 26, cmdAvanti.
        for (int n = 0; n < 26; ++n) // to cmdAvanti
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"cmdAvanti"_s);
        // From a new card, Space on Avanti shows card 1, and Return on the same button then shows
        // card 2: both keys run the focused button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(editor()->position(), std::optional<int>(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(editor()->position(), std::optional<int>(2));
    }

    // A long text shows its beginning when its card is shown.
    void fieldsShowTheBeginningOfLongTexts() {
        // A title longer than the title field is wide, and a note of 240 n's plus " fine", 245
        // characters and within the note's 250.
        CardRecord longCard = card(1);
        longCard.setField(CardRecord::Titolo,
                          u"Servizio d'inverno con la modella Giulia Rossi in esterni urbani "
                          u"e interni d'epoca, luce naturale e flash"_s);
        longCard.setField(CardRecord::Note, QString(QString(240, u'n') + u" fine"_s));
        QVERIFY(writeFile(archive(), archiveOf({longCard})));
        editor()->openBook(u"Giulia"_s, archive());
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
        press(u'N');
        // Once the card is shown, every non-empty line edit must have its cursor at 0, so the
        // start of each text is in view.
        for (QLineEdit* edit : editor()->findChildren<QLineEdit*>()) {
            if (!edit->text().isEmpty())
                QVERIFY2(edit->cursorPosition() == 0, qPrintable(edit->objectName()));
        }
    }

    // Writes the card's bytes by hand to give the title blanks the editor itself never stores: one
    // length byte, then the 25 characters of "  \tServizio in spiaggia  " from byte 1 on. The
    // field must show them trimmed.
    void titleStoredWithBlanksShowsWithout() {
        openBook(0);
        CardRecord raw;
        const QByteArray title("  \tServizio in spiaggia  ");
        raw.bytes()[0] = uchar(title.size());
        std::copy(title.begin(), title.end(), raw.bytes().begin() + 1);
        QVERIFY(writeFile(archive(), archiveOf({raw})));
        press(u'F');
        QCOMPARE(field(u"txtTitolo"_s), u"Servizio in spiaggia"_s);
    }

    // The archive shrank under the editor: the move fails half-way, the card on screen stays and no
    // photo is loaded.
    void failedMoveShowsTheAccessMessage() {
        // On card 3 of three, the archive is cut to one record, then Previous asks for card 2,
        // which is no longer in the file. The move reports the access error, and the screen keeps
        // card 3 and the photo it showed before the cut.
        FakeMessages messages;
        openBook(3);
        press(u'L');
        const CardPhoto before = editor()->photoFrame()->photo();
        QVERIFY(QFile::resize(archive(), kRecord));
        press(u'P');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, BookArchive::accessMessage());
        QCOMPARE(messages.asked[0].kind, MsgKind::Error);
        QCOMPARE(field(u"txtTitolo"_s), u"Scatto 3"_s);
        QCOMPARE(editor()->position(), std::optional<int>(3));
        QCOMPARE(editor()->photoFrame()->photo().display(), before.display());
    }

    // A pipe where the book's journal belongs is no journal: the move says the archive cannot be
    // reached, and nothing waits for a writer.
    void pipeInPlaceOfTheJournalIsNotWaitedOn() {
        FakeMessages messages;
        openBook(2);
        // Makes a FIFO at the journal's path. Opening a FIFO for reading waits until a writer
        // opens it, so a move that read it as a journal would hang the test. The test instead
        // expects the access message and a new card with no position.
        QCOMPARE(::mkfifo(QFile::encodeName(BookArchive::journalPath(archive())).constData(), 0600), 0);
        press(u'N');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, BookArchive::accessMessage());
        QCOMPARE(editor()->position(), std::nullopt);
    }

    // --- Photos ----------------------------------------------------------------------------------
    void eachCardShowsItsPhotoOrThePlaceholder() {
        // Card 1 gets a real 600 × 800 JPEG, card 2 no file, and card 3 a file holding text. Only
        // card 1 shows a picture; the other two show the placeholder.
        openBook(3);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({600, 800}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 3), "questo non è un jpeg"));
        PhotoView* frame = editor()->photoFrame();

        press(u'N');
        QVERIFY(!frame->showsPlaceholder());
        QCOMPARE(frame->photo().fullSize(), QSize(600, 800));
        // 600 × 800 scaled by 409 / 800 is 306.75 × 409, which fills the frame as 307 × 409 at 0,
        // 0.
        QCOMPARE(frame->drawnRect(), QRect(0, 0, 307, 409));
        // The display copy is decoded at the frame's size, at most 307 pixels wide rather than the
        // file's 600. The full picture's size is what fullSize() reports.
        QVERIFY(frame->photo().display().width() <= 307); // decoded at the size it is shown
        // Pixel 150, 200 lies in the middle of the drawn photo. A red value above 240 shows the
        // red JPEG while allowing for compression.
        QVERIFY(frame->grab().toImage().pixelColor(150, 200).red() > 240);

        press(u'N'); // no file
        QVERIFY(frame->showsPlaceholder());
        press(u'N'); // not a picture
        QVERIFY(frame->showsPlaceholder());
        QCOMPARE(frame->photo().full(), PhotoStore::placeholder());
    }

    // The photos of the cards next to the one on screen are decoded ahead; what the frame shows is
    // always the photo file as it is now.
    void preparedPhotosFollowTheirFiles() {
        // The prefetch decodes the neighbours of the card on screen in the background. The
        // sections below check, in order, a replaced file, an unchanged file, a removed file and a
        // card saved with a new photo, each showing what is on disk now. size is the frame's
        // decode size, the key isPrepared is asked with.
        openBook(3);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QString book = u"Giulia"_s;
        QVERIFY(writeFile(PhotoStore::photoPath(book, 1), jpeg({600, 800}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(book, 2), jpeg({600, 800}, Qt::green)));
        QVERIFY(writeFile(PhotoStore::photoPath(book, 3), jpeg({800, 600}, Qt::blue)));
        PhotoView* frame = editor()->photoFrame();
        const PhotoPrefetch& ahead = editor()->neighbourPhotos();
        const QSize size = frame->decodeSize();
        // Reads the colour at the middle of the frame as drawn on screen.
        const auto shown = [frame] { return frame->grab().toImage().pixelColor(150, 200); };

        press(u'N');
        // On card 1, card 2's photo is decoded ahead. QTRY waits because the decoding happens in
        // the background.
        QTRY_VERIFY(ahead.isPrepared(book, 2, size));
        // Replaced behind the editor (by another program, a copy from a backup): the new photo.
        QVERIFY(writeFile(PhotoStore::photoPath(book, 2), jpeg({640, 800}, Qt::yellow)));
        // Card 2's green file was replaced by a yellow one of another size after it was prepared.
        // The frame must show yellow, so the prepared green copy was not used.
        press(u'N');
        QCOMPARE(shown().name(), QColor(Qt::yellow).name());

        // Unchanged: the prepared copy, the very picture a decode of the file gives.
        QTRY_VERIFY(ahead.isPrepared(book, 3, size));
        press(u'N');
        // The prepared copy of card 3's unchanged file must equal a fresh decode of that file at
        // the same size, and the photo must name that file as its source.
        QCOMPARE(frame->photo().display(), PhotoStore::loadCardPhoto(book, 3, size).display());
        QCOMPARE(frame->photo().sourcePath(), PhotoStore::photoPath(book, 3));

        // A photo file removed: the placeholder.
        QVERIFY(ahead.isPrepared(book, 2, size));
        // Still on card 3, card 2 is prepared again as a neighbour, and then its file is removed.
        // Previous must show the placeholder, not the prepared picture.
        QVERIFY(QFile::remove(PhotoStore::photoPath(book, 2)));
        press(u'P');
        QVERIFY(frame->showsPlaceholder());

        // A card saved with a photo of its own: that photo, not the copy prepared before.
        press(u'F');
        QTRY_VERIFY(ahead.isPrepared(book, 2, size));
        press(u'N');
        // A cyan picture set on card 2 and saved with it, in a scope whose own FakeMessages takes
        // the save's confirmation.
        QImage cyan(600, 800, QImage::Format_RGB32);
        cyan.fill(Qt::cyan);
        frame->setPhoto(CardPhoto::fromImage(cyan));
        {
            FakeMessages messages;
            press(u'S');
        }
        press(u'P');
        // Back on card 1, neighbour card 2 is prepared once more, so Next must show the cyan photo
        // just saved. The JPEG is checked loosely: blue and green above 200, red below 60.
        QTRY_VERIFY(ahead.isPrepared(book, 2, size));
        press(u'N');
        const QColor saved = shown();
        QVERIFY2(saved.blue() > 200 && saved.green() > 200 && saved.red() < 60, qPrintable(saved.name()));

        // The book closed: nothing kept.
        editor()->close();
        // Closing the editor drops every prepared photo, so the neighbours of the last card shown
        // are no longer prepared.
        QVERIFY(!ahead.isPrepared(book, 1, size));
        QVERIFY(!ahead.isPrepared(book, 3, size));
    }

    void removedPhotoFolderIsMadeAgain() {
        // The photo folder exists once a card has been shown. Removed behind the editor, it is
        // made again by the next move, and the card without a file still shows the placeholder.
        openBook(2);
        press(u'N');
        QVERIFY(QDir(PhotoStore::folder()).exists());
        QVERIFY(QDir(PhotoStore::folder()).removeRecursively());
        press(u'N');
        QVERIFY(QDir(PhotoStore::folder()).exists());
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
    }

    void uprightPhotosFromTheirOrientation_data() {
        // stored is the size written in the file, upright the size once the file's orientation is
        // applied, and shown the size of the display copy for a 307 × 409 frame.
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("small, turned") << QSize(400, 200) << QSize(200, 400) << QSize(200, 400);
        // 800 × 1600 upright is limited by the height. 800 × 409 / 1600 = 204.5, expected as 205
        // wide.
        QTest::newRow("large, turned and shrunk") << QSize(1600, 800) << QSize(800, 1600) << QSize(205, 409);
    }
    void uprightPhotosFromTheirOrientation() {
        QFETCH(QSize, stored);
        QFETCH(QSize, upright);
        QFETCH(QSize, shown);
        const QString path = m_dir->filePath(u"ruotata.jpg"_s);
        // Orientation value 6 turns the picture a quarter turn, as the swapped sizes expected here
        // show. The display copy and the full picture are both upright.
        QVERIFY(writeFile(path, withOrientation(jpeg(stored, Qt::blue), 6)));
        const CardPhoto photo = CardPhoto::fromFile(path, {307, 409});
        QCOMPARE(photo.fullSize(), upright);
        QCOMPARE(photo.display().size(), shown);
        QCOMPARE(photo.full().size(), upright);
    }

    // Real 100-megapixel photos load, in full when asked; a tiny file that claims an absurd size does not.
    void largeAndHostileSizes() {
        // A small JPEG whose header declares 12000 × 8400, about 100 million pixels. It must load
        // at that full size, and its display copy, limited by the width, at 8400 × 307 / 12000 =
        // 214.9, expected as 215 high.
        const QString big = m_dir->filePath(u"grande.jpg"_s);
        QVERIFY(writeFile(big, withDeclaredSize(jpeg({64, 64}, Qt::green), {12000, 8400})));
        const CardPhoto photo = CardPhoto::fromFile(big, {307, 409});
        QVERIFY(!photo.isNull());
        QCOMPARE(photo.fullSize(), QSize(12000, 8400));
        QCOMPARE(photo.display().size(), QSize(307, 215));
        QCOMPARE(photo.full().size(), QSize(12000, 8400));

        // Under 1000 bytes that declare 30000 × 30000, or 900 million pixels. fromFile must return
        // a null photo for them.
        const QString hostile = m_dir->filePath(u"ostile.jpg"_s);
        const QByteArray bytes = withDeclaredSize(jpeg({8, 8}, Qt::green), {30000, 30000});
        QVERIFY(bytes.size() < 1000);
        QVERIFY(writeFile(hostile, bytes));
        QVERIFY(CardPhoto::fromFile(hostile, {307, 409}).isNull());
    }

    // A photo of 16 bits a channel decodes to eight bytes a pixel: above 16.7 megapixels that is more
    // than four bytes a pixel and a margin, and it still loads, for the frame and in full.
    void deepColourPhotosLoad() {
        // 5000 × 4000 is 20 million pixels. At eight bytes a pixel in Format_RGBA64 that is 160
        // million bytes.
        const QSize size(5000, 4000);
        QImage deep(size, QImage::Format_RGBA64);
        deep.fill(QColor(200, 120, 40));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // For PNG, QImageWriter's quality sets the compression level. The picture written is the
        // same at any level; only the time spent changes.
        writer.setQuality(90); // the fastest compression
        QVERIFY(writer.write(deep));
        // Releases the 160 million bytes before the file is read back, so the test does not hold
        // two copies at once.
        deep = QImage();
        const QString path = m_dir->filePath(u"profonda.png"_s);
        QVERIFY(writeFile(path, png));

        const CardPhoto shown = CardPhoto::fromFile(path, {307, 409});
        QCOMPARE(shown.fullSize(), size);
        // The display copy is limited by the width. 4000 × 307 / 5000 = 245.6, expected as 245
        // high.
        QCOMPARE(shown.display().size(), QSize(307, 245));
        QCOMPARE(shown.full().size(), size);
        // fromFileInFull decodes the whole picture. Its last pixel, 4999, 3999, must keep the
        // exact colour filled, so the 16-bit channels come back to the same 8-bit values.
        const CardPhoto picked = CardPhoto::fromFileInFull(path, {307, 409});
        QCOMPARE(picked.full().size(), size);
        QCOMPARE(picked.full().pixelColor(4999, 3999), QColor(200, 120, 40));
        // Saved with its card, it becomes an ordinary JPEG of the same picture.
        QVERIFY(PhotoStore::saveCardPhoto(picked.full(), u"Giulia"_s, 1));
        const QImage saved(PhotoStore::photoPath(u"Giulia"_s, 1));
        QCOMPARE(saved.size(), size);
        // The middle pixel of the saved JPEG may differ by up to 2 in each channel, allowing for
        // compression.
        const QColor colour = saved.pixelColor(2500, 2000);
        QVERIFY2(qAbs(colour.red() - 200) <= 2 && qAbs(colour.green() - 120) <= 2 &&
                     qAbs(colour.blue() - 40) <= 2,
                 qPrintable(colour.name()));
    }

    // A frame shows the picture it holds now, also when the next one is drawn at the same size.
    void frameShowsEachNewPhoto() {
        // Three pictures of the same size, 4032 × 3024, one after another. Each grab must show the
        // new colour, though only the colour changed between them.
        PhotoView frame;
        frame.resize(307, 409);
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
            QImage photo(4032, 3024, QImage::Format_RGB32);
            photo.fill(colour);
            frame.setPhoto(CardPhoto::fromImage(photo));
            QCOMPARE(frame.grab().toImage().pixelColor(150, 200), colour);
        }
    }

    // Palette pictures of one, four and eight bits a pixel keep their own colours when shrunk for the
    // frame, when decoded in full and when drawn.
    void palettePicturesKeepTheirColours_data() {
        // format is the writer's file format and stored the QImage format written. PNG and BMP
        // rows cover one bit a pixel and eight bits a pixel.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QImage::Format>("stored");
        QTest::newRow("PNG, 1 bit") << "png"_ba << QImage::Format_Mono;
        QTest::newRow("BMP, 1 bit") << "bmp"_ba << QImage::Format_Mono;
        QTest::newRow("BMP, 1 bit, least significant first") << "bmp"_ba << QImage::Format_MonoLSB;
        QTest::newRow("PNG, 8 bits") << "png"_ba << QImage::Format_Indexed8;
        QTest::newRow("BMP, 8 bits") << "bmp"_ba << QImage::Format_Indexed8;
    }
    void palettePicturesKeepTheirColours() {
        QFETCH(QByteArray, format);
        QFETCH(QImage::Format, stored);
        const QColor blue(0, 0, 255);
        QImage picture(640, 480, stored);
        // A two-colour table, index 0 blue and index 1 yellow. fill(0) paints every pixel with
        // index 0, so every pixel checked must be blue.
        picture.setColorTable({blue.rgb(), qRgb(255, 255, 0)});
        picture.fill(0);
        const QString path = m_dir->filePath(u"tavolozza."_s + QString::fromLatin1(format));
        QImageWriter writer(path, format);
        QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
        // The reader reports Format_Mono for both one-bit formats, MonoLSB included, while
        // eight-bit pictures come back as Format_Indexed8.
        QCOMPARE(QImageReader(path).imageFormat(),
                 stored == QImage::Format_Indexed8 ? stored : QImage::Format_Mono);

        const CardPhoto photo = CardPhoto::fromFile(path, {307, 409});
        // 640 × 480 into 307 × 409 is limited by the width. 480 × 307 / 640 = 230.25, expected as
        // 231.
        QCOMPARE(photo.display().size(), QSize(307, 231));
        QCOMPARE(photo.display().pixelColor(150, 100), blue);
        QCOMPARE(photo.full().pixelColor(600, 400), blue);
        PhotoView frame;
        frame.resize(307, 409);
        frame.setPhoto(photo);
        QCOMPARE(frame.grab().toImage().pixelColor(150, 200), blue);
        // The same file decoded in full must also draw blue.
        frame.setPhoto(CardPhoto::fromFileInFull(path, {307, 409}));
        QCOMPARE(frame.grab().toImage().pixelColor(150, 200), blue);
    }

    // --- The window ------------------------------------------------------------------------------
    void startsOnANewCardAndClosesToTheLauncher() {
        // Closing the editor shows the launcher. Reopened on another book, the editor shows the
        // new book's name, an empty card with no position, the placeholder, and the focus in the
        // title: nothing of the card shown before remains.
        openBook(3);
        press(u'L');
        editor()->close();
        QVERIFY(m_windows->launcher()->isVisible());
        QVERIFY(!editor()->isVisible());
        m_windows->launcher()->hide();
        editor()->openBook(u"Altra"_s, m_dir->filePath(u"Altra.wmn"_s));
        editor()->show();
        QCOMPARE(field(u"lblNome"_s), u"Altra"_s);
        QCOMPARE(field(u"txtTitolo"_s), QString());
        QCOMPARE(editor()->position(), std::nullopt);
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
        QTRY_VERIFY(editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->hasFocus());
    }

    // A field takes no more characters than the card stores; the date field, which only the date
    // commands fill, too.
    void fieldsHoldNoMoreThanTheCard() {
        openBook(0);
        // The number of characters each field accepts, in the order the fields appear on screen.
        const std::pair<const char*, int> limits[] = {
            {"txtTitolo", 120},    {"txtDescrizione", 250}, {"txtData", 10},         {"txtLocation", 50},
            {"txtFotografo", 50},  {"txtFotocamera", 50},   {"txtFotoritocco", 250}, {"txtAbiti", 250},
            {"txtAccessori", 250}, {"txtTrucco", 250},      {"txtGiudizio", 250},    {"txtNote", 250}};
        // 300 characters exceeds every limit, so each field must cut the paste at its own limit.
        QGuiApplication::clipboard()->setText(QString(300, u'x'));
        for (const auto& [name, limit] : limits) {
            auto* edit = editor()->findChild<QLineEdit*>(QString::fromLatin1(name));
            // The date field is read-only and takes no paste, so it is filled with setText
            // instead. A line edit's setText also stops at its maximum length, giving 10.
            if (edit->isReadOnly()) {
                edit->setText(QString(300, u'1'));
            } else {
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            }
            QCOMPARE(edit->text().size(), limit);
        }
        QVERIFY(editor()->findChild<QLineEdit*>(u"txtData"_s)->isReadOnly());
    }

    void hintsOfTheEditor_data() {
        // control is the object name the mouse moves onto, and hint the status-line text that must
        // appear.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("save") << u"cmdSalva"_s << u"Salva la scheda in archivio."_s;
        QTest::newRow("zoom") << u"btnZoomFoto"_s << u"Visualizza la foto nelle sue dimensioni reali."_s;
        QTest::newRow("date field")
            << u"txtData"_s
            << u"Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."_s;
        QTest::newRow("exit") << u"cmdEsci"_s << u"Esci da questa schermata di lavoro."_s;
    }
    // The status line starts with the new-card notice. Hovering a control replaces it with the
    // control's hint, moving onto a field without a hint keeps that hint, and moving onto the
    // background shape at 300, 3 empties the line.
    void hintsOfTheEditor() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        openBook(0);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        QCOMPARE(panInfo->text(), u"Pronto per archiviare una nuova scheda..."_s);
        QTest::mouseMove(editor()->findChild<QWidget*>(control), {3, 3});
        QCOMPARE(panInfo->text(), hint);
        QTest::mouseMove(editor()->findChild<QWidget*>(u"txtTitolo"_s), {3, 3});
        QCOMPARE(panInfo->text(), hint);
        QTest::mouseMove(editor()->findChild<QWidget*>(u"shpSfondo"_s), {300, 3});
        QCOMPARE(panInfo->text(), QString());
    }

    // A label behaves as the shape it is drawn on: the status line and the book's name lie on blue
    // strips that keep the line, the captions and the position on areas that empty it.
    void labelsActAsTheShapeUnderThem_data() {
        // label is the widget hovered, and shown the status text expected afterwards: either the
        // hint kept or an empty line.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QString hint = u"Salva la scheda in archivio."_s;
        QTest::newRow("status line") << u"panInfo"_s << hint;
        QTest::newRow("book name banner") << u"lblNome"_s << hint;
        QTest::newRow("caption on the white background") << u"lblTitolo"_s << QString();
        QTest::newRow("position on the toolbar strip") << u"lblPosizione"_s << QString();
    }
    // Puts the save hint in the status line, then hovers the label. A label on a strip that keeps
    // the line leaves the hint; one on an area that empties the line clears it.
    void labelsActAsTheShapeUnderThem() {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        openBook(0);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        QTest::mouseMove(editor()->findChild<QWidget*>(u"cmdSalva"_s), {3, 3});
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);
        auto* target = editor()->findChild<QLabel*>(label);
        QVERIFY(target);
        QTest::mouseMove(target, {4, 4});
        QCOMPARE(panInfo->text(), shown);
    }

    // The position names the card and the number of cards of the book; a large book's fits between
    // the arrows.
    void positionNamesTheNumberOfCards_data() {
        // Rows grow from a small book to one whose count is the largest int, 2147483647, checking
        // that the longest text still fits the label.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small book") << 19 << 94 << u"19 di 94"_s;
        QTest::newRow("large book") << 1234 << 56789 << u"1234 di 56789"_s;
        QTest::newRow("100000 cards") << 99999 << 100000 << u"99999 di 100000"_s;
        QTest::newRow("the most a book holds") << 2147483646 << 2147483647 << u"2147483646 di 2147483647"_s;
    }
    // showCard is given a position and count the one-card book lacks, so only the label's text is
    // tested. The text's bounding rectangle, centred and wrapped in the label's contents, must lie
    // inside them, and the label must sit between the Indietro and Avanti arrows.
    void positionNamesTheNumberOfCards() {
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, shown);
        openBook(1);
        editor()->showCard(card(1), position, count);
        auto* label = editor()->findChild<QLabel*>(u"lblPosizione"_s);
        QCOMPARE(label->text(), shown);
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, shown);
        QVERIFY2(label->contentsRect().contains(needed),
                 qPrintable(u"%1 x %2 pixels"_s.arg(needed.width()).arg(needed.height())));
        QVERIFY(label->geometry().left() >=
                editor()->findChild<Picture*>(u"cmdIndietro"_s)->geometry().right());
        QVERIFY(label->geometry().right() < editor()->findChild<Picture*>(u"cmdAvanti"_s)->geometry().left());
    }

    // What the status line said about a card does not stay when another card is shown: the new
    // card's notice, a letter refused. An empty new card says again that it is ready.
    void statusLineForgetsTheCardLeft_data() {
        QTest::addColumn<bool>("refusedLetter");
        QTest::newRow("the new card's notice") << false;
        QTest::newRow("a letter refused") << true;
    }
    void statusLineForgetsTheCardLeft() {
        // Starts on a new card with the note focused, so the status line holds the new-card
        // notice. PageDown shows card 1, a refused star may put a report there, and the next
        // PageDown must clear whatever text is there.
        QFETCH(bool, refusedLetter);
        openBook(3);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        QLineEdit* note = editor()->findChild<QLineEdit*>(u"txtNote"_s);
        note->setFocus();
        QTRY_VERIFY(note->hasFocus());
        QCOMPARE(panInfo->text(), EditorWindow::newCardNotice());
        QTest::keyClick(note, Qt::Key_PageDown);
        QCOMPARE(editor()->position(), std::optional<int>(1));
        if (refusedLetter) {
            // A star has no plain letters, so it is left out, and the report names it followed by
            // the text of bookKeeps().
            typeCharacters(note, u"★"_s);
            QCOMPARE(panInfo->text(), u"Non inserito «★»"_s + bookKeeps());
        }
        QTest::keyClick(note, Qt::Key_PageDown);
        QCOMPARE(editor()->position(), std::optional<int>(2));
        QCOMPARE(panInfo->text(), QString());
        // Ctrl+N returns to an empty new card, which shows the notice again.
        QTest::keyClick(note, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(panInfo->text(), u"Pronto per archiviare una nuova scheda..."_s);
        // Saved, the new card is card 4 of the book: it is no longer ready to be saved as new.
        FakeMessages messages;
        // Title, date and location are the three texts a save needs. Ctrl+S then appends the new
        // card as the fourth.
        fill(u"Nuovo"_s, u"02/03/2024"_s, u"Torino"_s);
        QTest::keyClick(note, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.asked.value(0).text, EditorWindow::appendedMessage());
        QCOMPARE(field(u"lblPosizione"_s), u"4 di 4"_s);
        QCOMPARE(panInfo->text(), QString());
    }

    // --- Saving ----------------------------------------------------------------------------------
    void saveNeedsTitleDateAndLocation_data() {
        // focused is the field that must hold the focus after the refusal: the first missing one
        // in the order title, date, location.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("focused");
        QTest::newRow("blank title") << u"   "_s << u"01/03/2024"_s << u"Roma"_s << u"txtTitolo"_s;
        QTest::newRow("no date, location given") << u"Ritratto"_s << QString() << u"Roma"_s << u"txtData"_s;
        // With both date and location missing, the date is named and focused, since it comes
        // before the location.
        QTest::newRow("no date, no location") << u"Ritratto"_s << QString() << QString() << u"txtData"_s;
        QTest::newRow("no location") << u"Ritratto"_s << u"01/03/2024"_s << u" \t "_s << u"txtLocation"_s;
    }
    // Fills a new card in a one-card book with one of the three texts missing or blank, and saves.
    // Blanks and tabs count as missing. The warning names the field and the focus goes there. The
    // archive stays one record long, and no photo file is written for the would-be card 2.
    void saveNeedsTitleDateAndLocation() {
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, location);
        QFETCH(QString, focused);
        FakeMessages messages;
        openBook(1);
        fill(title, date, location);
        press(u'S');
        QCOMPARE(messages.asked.size(), 1);
        const CardRecord::Field missing = focused == u"txtTitolo"_s ? CardRecord::Titolo
                                          : focused == u"txtData"_s ? CardRecord::Data
                                                                    : CardRecord::Location;
        QCOMPARE(messages.asked[0].text, EditorWindow::missingMessage(missing));
        QVERIFY(
            messages.asked[0].text.startsWith(u"Attenzione: per salvare la scheda è necessario indicare "_s));
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(QFileInfo(archive()).size(), kRecord);
        QVERIFY(!QFile::exists(PhotoStore::photoPath(u"Giulia"_s, 2)));
    }

    // --- Characters a book cannot store -----------------------------------------------------------
    // Typed or pasted, a letter the book lacks is written as its plain letters, as the import writes
    // it, and a character that has none never reaches the field; the status line names every one of
    // them and what did not fit, the rest of the text stays, and the book stores what the field shows.
    void judgementKeepsWhatTheBookStores() {
        // Types and pastes into the Giudizio field of a new card, then saves it. The field and the
        // stored card must hold the same text.
        FakeMessages messages;
        openBook(0);
        auto* giudizio = editor()->findChild<QLineEdit*>(u"txtGiudizio"_s);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        giudizio->setFocus();
        // Five keys with no plain letters: none of them reaches the field. The report names only
        // the last one, because each key's report replaces the one before.
        typeCharacters(giudizio, u"★★★★☆"_s);
        QCOMPARE(giudizio->text(), QString());
        QCOMPARE(panInfo->text(),
                 u"Non inserito «☆»: un book conserva solo lettere e segni dell'Europa occidentale."_s);
        // A paste that mixes one star with characters the book does store. The star alone is
        // dropped, leaving the two blanks around it.
        QGuiApplication::clipboard()->setText(u"Ottimo ★ “sì” – 5 € …"_s);
        QTest::keyClick(giudizio, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(giudizio->text(), u"Ottimo  “sì” – 5 € …"_s);
        QCOMPARE(panInfo->text(), u"Non inserito «★»"_s + bookKeeps());
        // ś is replaced by its plain letter s, and the report says so.
        typeCharacters(giudizio, u" ś"_s);
        QCOMPARE(giudizio->text(), u"Ottimo  “sì” – 5 € … s"_s);
        QCOMPARE(panInfo->text(),
                 u"Sostituito ś → s: un book conserva solo lettere e segni dell'Europa occidentale."_s);
        // A hint replaces the report, as hints replace one another.
        QTest::mouseMove(editor()->findChild<QWidget*>(u"cmdSalva"_s), {3, 3});
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);

        // Kraków keeps its ó, a letter the book stores, while the ś typed earlier became s.
        fill(u"Ritratto"_s, u"01/03/2024"_s, u"Kraków"_s);
        press(u'S');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"La scheda corrente è stata inserita in archivio."_s);
        const CardRecord stored = storedCard(1);
        QCOMPARE(stored.field(CardRecord::Giudizio), u"Ottimo  “sì” – 5 € … s"_s);
        // The stored bytes are compared exactly. Each character of the field, including the
        // typographic quotes, the dash, the euro sign and the ellipsis, takes a single byte, and
        // no '?' was written anywhere in the archive.
        QCOMPARE(stored.storedText(CardRecord::Giudizio).toByteArray(),
                 "Ottimo  \x93s\xEC\x94 \x96 5 \x80 \x85 s"_ba);
        QCOMPARE(stored.field(CardRecord::Location), u"Kraków"_s);
        QVERIFY(!readFile(archive()).contains('?'));
    }

    // Typed with real keys or pasted with Ctrl+V: the field shows what the book stores and the status
    // line says what became of every letter it could not keep as it came.
    void lettersTypedAndPastedAsTheBookStoresThem_data() {
        // field names the line edit, paste chooses Ctrl+V over typing, text is what goes in, shown
        // is the field's text afterwards, and report is the status line's text.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste"); // false: typed one key at a time
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("report");
        // Typed one key at a time, each key's report replaces the one before, so only the last
        // replacement, Ż, is named. Pasted at once, both replacements are named.
        QTest::newRow("typed name") << u"txtFotografo"_s << false << u"Łukasz Żak"_s << u"Lukasz Zak"_s
                                    << u"Sostituito Ż → Z"_s + bookKeeps();
        QTest::newRow("pasted name") << u"txtFotografo"_s << true << u"Łukasz Żak"_s << u"Lukasz Zak"_s
                                     << u"Sostituiti Ł → L, Ż → Z"_s + bookKeeps();
        // A paste that both replaces letters and drops a character reports the two parts,
        // separated by a semicolon.
        QTest::newRow("pasted place") << u"txtLocation"_s << true << u"Łódź ★ Straße"_s << u"Lódz  Straße"_s
                                      << u"Sostituiti Ł → L, ź → z; non inserito «★»"_s + bookKeeps();
        // 328 a's pasted into the 250-character judgement leave 250, and the report names the 78
        // left out.
        QTest::newRow("pasted beyond the judgement's length")
            << u"txtGiudizio"_s << true << QString(328, u'a') << QString(250, u'a')
            << u"Non sono stati inseriti 78 caratteri oltre i 250 che il campo Giudizio può contenere."_s;
        // "Łódź " is five characters followed by 120 b's, 125 in all for a 120-character title.
        // The five go in with their letters changed, so only 115 b's fit, and 5 are reported left
        // out.
        QTest::newRow("pasted beyond the title's length, with a letter changed")
            << u"txtTitolo"_s << true << u"Łódź "_s + QString(120, u'b') << u"Lódz "_s + QString(115, u'b')
            << u"Sostituiti Ł → L, ź → z. Non sono stati inseriti 5 caratteri oltre i 120 che il campo Titolo foto può contenere."_s;
        // The 51st c typed into a full location is refused, and the report uses the singular for
        // one character.
        QTest::newRow("typed into a full location")
            << u"txtLocation"_s << false << QString(51, u'c') << QString(50, u'c')
            << u"Non è stato inserito 1 carattere oltre i 50 che il campo Location può contenere."_s;
    }
    // Types or pastes the row's text into the row's field of a new card, then checks the field and
    // the report. The report must also fit within the status line's width in its font.
    void lettersTypedAndPastedAsTheBookStoresThem() {
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, report);
        openBook(0);
        auto* edit = editor()->findChild<QLineEdit*>(field);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        edit->setFocus();
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeCharacters(edit, text);
        }
        QCOMPARE(edit->text(), shown);
        QCOMPARE(panInfo->text(), report);
        const int width = QFontMetrics(panInfo->font()).horizontalAdvance(panInfo->text());
        QVERIFY2(width <= panInfo->width(), qPrintable(u"%1 pixels: "_s.arg(width) + panInfo->text()));
    }

    // Each of the twelve fields keeps what the book stores; the date field, which only the date commands
    // fill, too.
    void everyFieldKeepsWhatTheBookStores() {
        // Every field of the card must carry the StorableTextValidator. The read-only date field
        // is checked for it and then skipped, since no key can type into it.
        openBook(0);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        for (const char* name :
             {"txtTitolo", "txtDescrizione", "txtData", "txtLocation", "txtFotografo", "txtFotocamera",
              "txtFotoritocco", "txtAbiti", "txtAccessori", "txtTrucco", "txtGiudizio", "txtNote"}) {
            auto* edit = editor()->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY2(qobject_cast<const StorableTextValidator*>(edit->validator()), name);
            if (edit->isReadOnly())
                continue;
            // Clears the status line first, so the report checked belongs to this field.
            panInfo->clear();
            edit->setFocus();
            // Ł and ź become L and z, and the star, typed last, is the one named: "Łódź★" shows as
            // "Lódz".
            typeCharacters(edit, u"Łódź★"_s);
            QCOMPARE(edit->text(), u"Lódz"_s);
            QCOMPARE(panInfo->text(), u"Non inserito «★»"_s + bookKeeps()); // the last key's report
        }
    }

    // Whatever character is written otherwise or left out, its report fits the one line of the status
    // strip.
    void reportFitsTheStatusLine_data() {
        // typed is pasted in one piece, and kept is what the note must then hold, empty when
        // nothing could be kept.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // First letters with a plain form: ś, Ł, ẞ and Ĳ, which become two letters each, and ǖ,
        // which becomes the ü the book stores. Then characters with none: symbols, emoji with and
        // without a modifier, a character from a script the book lacks, invisible spaces, a lone
        // combining accent and other characters the book has no byte for.
        for (const auto& [c, kept] :
             std::initializer_list<std::pair<QString, QString>>{{u"ś"_s, u"s"_s},
                                                                {u"Ł"_s, u"L"_s},
                                                                {u"ẞ"_s, u"SS"_s},
                                                                {u"Ĳ"_s, u"IJ"_s},
                                                                {u"ǖ"_s, u"ü"_s},
                                                                {u"★"_s, QString()},
                                                                {u"📷"_s, QString()},
                                                                {u"👍🏽"_s, QString()},
                                                                {u"写"_s, QString()},
                                                                {u"\u200B"_s, QString()},
                                                                {u"\u202F"_s, QString()},
                                                                {u"\u0301"_s, QString()},
                                                                {u"\uFDFD"_s, QString()},
                                                                {u"\U00012000"_s, QString()}})
            QTest::newRow(qPrintable(c)) << c << kept;
    }
    // Pastes one character into an empty note and checks the field. The report must start as a
    // replacement or a leaving-out, the status line must not wrap, and the report's width must
    // fit.
    void reportFitsTheStatusLine() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        openBook(0);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        auto* note = editor()->findChild<QLineEdit*>(u"txtNote"_s);
        note->setFocus();
        panInfo->clear();
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(note->text(), kept);
        // "Non inserit" matches both the singular and the plural form of the report.
        QVERIFY(panInfo->text().startsWith(kept.isEmpty() ? u"Non inserit"_s : u"Sostituito "_s));
        QVERIFY(!panInfo->wordWrap());
        const int width = QFontMetrics(panInfo->font()).horizontalAdvance(panInfo->text());
        QVERIFY2(width <= panInfo->width(), qPrintable(u"%1 pixels: "_s.arg(width) + panInfo->text()));
    }

    // A text that cannot be stored, which can still reach a save through the attachments or from code,
    // stops the save before anything is written, instead of being stored as "?".
    void saveStopsAtWhatTheBookCannotStore_data() {
        // Rows naming an attachment give it as File01 to File03 or Desc01 to Desc03, and the last
        // digit picks the slot.
        QTest::addColumn<QString>("field"); // an edit field, or "File01" ... "Desc03"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Parts shared by the three expected messages: why the character cannot be kept, and that
        // the card was not saved.
        const QString why =
            u"che non può essere conservato nel book: un book conserva soltanto le lettere e i "
            "segni dell'alfabeto dell'Europa occidentale."_s;
        const QString notSaved =
            u"\r\n\r\nLa scheda non è stata salvata: correggere il testo e premere di nuovo Salva."_s;
        QTest::newRow("attachment name")
            << u"File01"_s << u"modella_Łucja.txt"_s
            << u"Attenzione: il nome del 1° file allegato contiene il carattere «Ł», "_s + why +
                   u" Al suo posto si può scrivere «L»."_s + notSaved;
        QTest::newRow("attachment description")
            << u"Desc03"_s << u"Liberatoria 📷"_s
            << u"Attenzione: la descrizione del 3° file allegato contiene il carattere «📷», "_s + why +
                   notSaved;
        QTest::newRow("a field filled from code")
            << u"txtGiudizio"_s << u"★★★★☆"_s
            << u"Attenzione: il campo Giudizio contiene il carattere «★», "_s + why + notSaved;
    }
    // Puts the row's unstorable text into card 1 past the typing rules, then saves. The save must
    // stop with the warning before anything is written, leaving the archive bytes and the photo
    // folder unchanged. Giudizio also gets a storable text, so the card holds a change the save
    // would otherwise write.
    void saveStopsAtWhatTheBookCannotStore() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        FakeMessages messages;
        openBook(1);
        press(u'N');
        const QByteArray before = readFile(archive());
        editor()->findChild<QLineEdit*>(u"txtGiudizio"_s)->setText(u"Ottima luce"_s);
        if (field.startsWith(u"txt"_s)) {
            auto* edit = editor()->findChild<QLineEdit*>(field);
            // Without its validator the field takes any text, as a fill from code would.
            edit->setValidator(nullptr); // as code that fills the field without the keyboard's rule
            edit->setText(text);
        } else {
            std::array<QString, 6> values = editor()->attachments();
            // The slot is the last digit less one, so File01 is index 0. Descriptions follow the
            // three names, so Desc03 is index 3 + 2 = 5.
            const int slot = field.right(1).toInt() - 1;
            values[field.startsWith(u"File"_s) ? slot : 3 + slot] = text;
            editor()->setAttachments(values);
        }
        press(u'S');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, message);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(readFile(archive()), before);
        // No photo file for card 1 either, since the save stopped before the photo was written.
        QVERIFY(!QFile::exists(PhotoStore::photoPath(u"Giulia"_s, 1)));
        // For a text field the focus goes to the field that needs correcting. Attachments have no
        // field in the editor, so nothing is checked for them.
        if (field.startsWith(u"txt"_s))
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), field);
    }

    // Saves the first card of an empty book. The archive becomes one record, the position reads 1
    // of 1, and the photo file is the placeholder's 307 × 409, since no photo was loaded. The
    // screen keeps the blanks typed around the title, while the stored title is trimmed.
    void firstSaveIntoAnEmptyBook() {
        FakeMessages messages;
        openBook(0);
        fill(u"  Primo scatto "_s, u"01/03/2024"_s, u"Milano"_s);
        press(u'S');
        QCOMPARE(QFileInfo(archive()).size(), kRecord);
        QCOMPARE(field(u"lblPosizione"_s), u"1 di 1"_s);
        QCOMPARE(field(u"txtTitolo"_s), u"  Primo scatto "_s); // the screen keeps what was typed
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"La scheda corrente è stata inserita in archivio."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Information);
        const QImage photo(PhotoStore::photoPath(u"Giulia"_s, 1));
        QCOMPARE(photo.size(), QSize(307, 409));
        QCOMPARE(storedCard(1).field(CardRecord::Titolo), u"Primo scatto"_s);
    }

    // Saving card 2 after a change overwrites it in place, attachments included, and the book
    // stays three records. A new card saved twice appends only once: the first S makes it card 4
    // and the second overwrites card 4.
    void overwriteKeepsSizeAndNewCardAppendsOnce() {
        FakeMessages messages;
        openBook(3);
        press(u'N');
        press(u'N');
        editor()->findChild<QLineEdit*>(u"txtGiudizio"_s)->setText(u"Ottima luce"_s);
        press(u'S');
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        QCOMPARE(field(u"lblPosizione"_s), u"2 di 3"_s);
        QCOMPARE(messages.asked.last().text,
                 u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
        QCOMPARE(storedCard(2).field(CardRecord::Giudizio), u"Ottima luce"_s);
        QCOMPARE(storedCard(2).field(CardRecord::File01), u"contratto2.pdf"_s); // attachments saved with it

        press(u'C'); // new card
        fill(u"Nuovo"_s, u"02/03/2024"_s, u"Torino"_s);
        press(u'S');
        press(u'S');
        QCOMPARE(QFileInfo(archive()).size(), 4 * kRecord);
        QCOMPARE(field(u"lblPosizione"_s), u"4 di 4"_s);
    }

    // Duplicating card 2 of three shows a card with no position and the placeholder as photo.
    // Saved with a new title, the copy becomes card 4, with Descrizione to Note from card 2, no
    // attachments, a placeholder photo file, and card 2's bytes unchanged.
    void duplicateMakesANewCardFromTheText() {
        FakeMessages messages;
        openBook(3);
        press(u'N');
        press(u'N');
        const QByteArray card2 = storedBytes(2);
        press(u'D');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"E' ora possibile apportare le proprie modifiche alla scheda "
                                         u"corrente.\n\r\n\rAl termine premere "
                                         u"Salva per inserire la scheda in archivio."_s);
        QCOMPARE(editor()->position(), std::nullopt);
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
        QTRY_VERIFY(editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->hasFocus());
        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Variante"_s);
        press(u'S');

        QCOMPARE(field(u"lblPosizione"_s), u"4 di 4"_s);
        const CardRecord card4 = storedCard(4);
        const CardRecord original = card(2);
        QCOMPARE(card4.field(CardRecord::Titolo), u"Variante"_s);
        // Compares the fields from Descrizione to Note one by one with card(2). The attachment
        // fields File01 to Desc03 follow them in the enum.
        for (int f = CardRecord::Descrizione; f <= CardRecord::Note; ++f)
            QCOMPARE(card4.field(CardRecord::Field(f)), original.field(CardRecord::Field(f)));
        for (int f = CardRecord::File01; f <= CardRecord::Desc03; ++f)
            QCOMPARE(card4.field(CardRecord::Field(f)), QString());
        QCOMPARE(QImage(PhotoStore::photoPath(u"Giulia"_s, 4)).size(), QSize(307, 409));
        QCOMPARE(storedBytes(2), card2);
    }

    // A copy made by "Duplica" and not saved is a changed card: every way off it asks first. Sì
    // appends it, with what was typed on the card before it was copied, and the way goes on; No drops
    // it; Annulla stays on it. The card copied is never changed.
    void unsavedCopyAsksBeforeItIsLeft_data() {
        // Seven ways off the copy, each answered with Sì and with No. Annulla gets two rows, one
        // for a move and one for closing.
        QTest::addColumn<QString>("way");
        QTest::addColumn<MsgAnswer>("answer");
        for (const char* way :
             {"PageDown", "Ctrl+End", "cmdPrimo", "Ctrl+N", "Ctrl+W", "search hit", "Provino"}) {
            QTest::addRow("%s, Sì", way) << QString::fromLatin1(way) << MsgAnswer::Yes;
            QTest::addRow("%s, No", way) << QString::fromLatin1(way) << MsgAnswer::No;
        }
        QTest::newRow("Ctrl+End, Annulla") << u"Ctrl+End"_s << MsgAnswer::Cancel;
        QTest::newRow("Ctrl+W, Annulla") << u"Ctrl+W"_s << MsgAnswer::Cancel;
    }
    // Opens card 1, adds " bis" to its title, and duplicates it with Ctrl+D, so the copy carries
    // the title typed before copying. It then leaves the copy by the row's way and answers the
    // question with the row's answer.
    void unsavedCopyAsksBeforeItIsLeft() {
        QFETCH(QString, way);
        QFETCH(MsgAnswer, answer);
        openBook(3);
        press(u'F');
        // Card 1's bytes beforehand: whatever the answer, the card copied must stay as it was.
        const QByteArray card1 = storedBytes(1);
        QLineEdit* title = editor()->findChild<QLineEdit*>(u"txtTitolo"_s);
        title->setFocus();
        QTRY_VERIFY(title->hasFocus());
        QTest::keyClick(title, Qt::Key_End);
        QTest::keyClicks(title, u" bis"_s);
        FakeMessages messages;
        QTest::keyClick(title, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, EditorWindow::duplicatedMessage());
        QCOMPARE(editor()->position(), std::nullopt);
        messages.asked.clear();
        messages.answers << answer;
        if (way == u"PageDown"_s) {
            QTest::keyClick(title, Qt::Key_PageDown);
        } else if (way == u"Ctrl+End"_s) {
            QTest::keyClick(title, Qt::Key_End, Qt::ControlModifier);
        } else if (way == u"cmdPrimo"_s) {
            click(way);
        } else if (way == u"Ctrl+N"_s) {
            QTest::keyClick(title, Qt::Key_N, Qt::ControlModifier);
        } else if (way == u"Ctrl+W"_s) {
            QTest::keyClick(title, Qt::Key_W, Qt::ControlModifier);
        } else if (way == u"search hit"_s) {
            // The search window is modal, so its event loop runs this single-shot. The single-shot
            // searches, chooses the first hit with Return, and records whether the window closed
            // by itself. A failed QVERIFY returns only from the lambda; the guard still closes the
            // window, and handedBack stays false for the test to see.
            bool handedBack = false;
            QTimer::singleShot(0, [&] {
                auto* search = qobject_cast<SearchWindow*>(QApplication::activeModalWidget());
                QVERIFY(search);
                const auto closeAnyway = qScopeGuard([&] {
                    handedBack = !search->isVisible();
                    if (!handedBack)
                        search->reject();
                });
                QTRY_VERIFY(search->isActiveWindow() && QApplication::focusWidget());
                QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
                auto* list = search->findChild<QAbstractItemView*>(u"lstRecords"_s);
                QTRY_VERIFY(list->isVisible() && list->model()->rowCount() > 0);
                list->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(list->hasFocus());
                QTest::keyClick(list, Qt::Key_Return);
            });
            QTest::keyClick(title, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(handedBack);
        } else {
            // Ctrl+G opens the overview, and the test emits the choice of card 2 from it directly.
            QTest::keyClick(title, Qt::Key_G, Qt::ControlModifier);
            QVERIFY(editor()->overview());
            Q_EMIT editor()->overview()->cardChosen(2);
        }
        QCOMPARE(messages.asked.value(0).text, EditorWindow::unsavedChangesQuestion());
        QCOMPARE(storedBytes(1), card1);
        // Sì appends the copy as card 4, with the title typed on card 1 before copying and card
        // 1's note.
        if (answer == MsgAnswer::Yes) {
            QCOMPARE(messages.asked.value(1).text, EditorWindow::appendedMessage());
            QCOMPARE(QFileInfo(archive()).size(), 4 * kRecord);
            QCOMPARE(storedCard(4).field(CardRecord::Titolo), u"Scatto 1 bis"_s);
            QCOMPARE(storedCard(4).field(CardRecord::Note), u"Nota 1"_s);
        } else {
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        }
        // Annulla keeps the copy on screen, still unsaved and with no position. Ctrl+W after Sì or
        // No closes the editor to the launcher. Every other way ends on a card with nothing
        // unsaved, and with a position, except Ctrl+N, which shows an empty new card.
        if (answer == MsgAnswer::Cancel) {
            QVERIFY(editor()->isVisible());
            QCOMPARE(editor()->position(), std::nullopt);
            QCOMPARE(field(u"txtTitolo"_s), u"Scatto 1 bis"_s);
            QVERIFY(editor()->hasUnsavedChanges());
        } else if (way == u"Ctrl+W"_s) {
            QVERIFY(!editor()->isVisible());
            QVERIFY(m_windows->launcher()->isVisible());
        } else {
            QVERIFY(!editor()->hasUnsavedChanges());
            QCOMPARE(editor()->position().has_value(), way != u"Ctrl+N"_s);
        }
    }

    // What the user changed on the card copied goes with the copy (a photo loaded, attachments
    // chosen) and is saved with it; what was only the copied card's own stays behind.
    void copyKeepsWhatWasChanged_data() {
        // Which of the two things the user changed on card 1 before duplicating it.
        QTest::addColumn<bool>("photoChanged");
        QTest::addColumn<bool>("attachmentsChanged");
        QTest::newRow("nothing changed") << false << false;
        QTest::newRow("a photo loaded") << true << false;
        QTest::newRow("attachments chosen") << false << true;
        QTest::newRow("both") << true << true;
    }
    // Card 1 has a blue 300 × 400 photo and the attachment contratto1.pdf. Changes made on card 1
    // before duplicating go with the copy; what card 1 only had from the archive stays behind.
    // Saved, the copy becomes card 3, and card 1's photo and attachment are untouched.
    void copyKeepsWhatWasChanged() {
        QFETCH(bool, photoChanged);
        QFETCH(bool, attachmentsChanged);
        FakeMessages messages;
        FakeFileDialogs dialogs;
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({300, 400}, Qt::blue)));
        QVERIFY(QDir().mkpath(AttachmentFolder::folder()));
        // Places the attachment in the folder, so the name set below is a file the folder holds.
        QVERIFY(writeFile(AttachmentFolder::pathOf(u"altro.pdf"_s), "%PDF"));
        press(u'F');
        if (photoChanged) {
            const QString picture = m_dir->filePath(u"nuova.jpg"_s);
            QVERIFY(writeFile(picture, jpeg({200, 100}, Qt::red)));
            dialogs.answers << picture;
            click(u"btnCaricaFoto"_s);
        }
        if (attachmentsChanged)
            editor()->setAttachments(
                {u"altro.pdf"_s, QString(), QString(), u"Altro"_s, QString(), QString()});
        press(u'D');
        // Without a loaded photo the copy shows the placeholder.
        QCOMPARE(editor()->photoFrame()->showsPlaceholder(), !photoChanged);
        QCOMPARE(editor()->attachments()[0], attachmentsChanged ? u"altro.pdf"_s : QString());
        QCOMPARE(editor()->attachments()[5], QString());
        press(u'S');
        QCOMPARE(messages.asked.last().text, EditorWindow::appendedMessage());
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        // The copy's photo file is either the loaded 200 × 100 picture at its own size or the
        // placeholder's 307 × 409.
        QCOMPARE(QImage(PhotoStore::photoPath(u"Giulia"_s, 3)).size(),
                 photoChanged ? QSize(200, 100) : QSize(307, 409));
        const CardRecord copy = storedCard(3);
        QCOMPARE(copy.field(CardRecord::File01), attachmentsChanged ? u"altro.pdf"_s : QString());
        QCOMPARE(copy.field(CardRecord::Desc01), attachmentsChanged ? u"Altro"_s : QString());
        QCOMPARE(copy.field(CardRecord::Desc03), QString());
        QCOMPARE(QImage(PhotoStore::photoPath(u"Giulia"_s, 1)).size(), QSize(300, 400)); // the original's
        QCOMPARE(storedCard(1).field(CardRecord::File01), u"contratto1.pdf"_s);
    }

    // A card never saved cannot be duplicated. A warning is shown, and the screen keeps what was
    // typed.
    void duplicateOfANewCardIsRefused() {
        FakeMessages messages;
        openBook(2);
        fill(u"Bozza"_s, QString(), QString());
        press(u'D');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, EditorWindow::duplicateNewCardMessage());
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(field(u"txtTitolo"_s), u"Bozza"_s);
    }

    // Saving a card whose photo did not change leaves its file byte for byte, however often.
    void unchangedPhotoIsNotReencoded() {
        // Card 1 has a 900 × 1200 photo and is saved ten times. The file's bytes must stay
        // identical, so an unchanged photo is not decoded and written again. A picture set on the
        // frame afterwards is a change and is written at its full 1000 × 700.
        FakeMessages messages;
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QByteArray original = jpeg({900, 1200}, QColor(30, 120, 200));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), original));
        press(u'N');
        for (int save = 0; save < 10; ++save)
            press(u'S');
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 1)), original);

        // A changed picture is written at full size.
        QImage green(1000, 700, QImage::Format_RGB32);
        green.fill(Qt::green);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(green));
        press(u'S');
        const QImage written(PhotoStore::photoPath(u"Giulia"_s, 1));
        QCOMPARE(written.size(), QSize(1000, 700));
        QVERIFY(written.pixelColor(500, 350).green() > 240);
    }

    void failedPhotoWriteKeepsThePictureAndWarns() {
        FakeMessages messages;
        openBook(2);
        // A folder at the photo's path makes writing the photo file fail, while the archive write
        // still succeeds.
        QVERIFY(QDir().mkpath(PhotoStore::photoPath(u"Giulia"_s, 1))); // a folder where the photo should go
        press(u'N');
        QImage red(640, 480, QImage::Format_RGB32);
        red.fill(Qt::red);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(red));
        fill(u"Cambiato"_s, u"05/05/2025"_s, u"Napoli"_s);
        press(u'S');
        // Two messages: the record's overwrite confirmation, then the warning that the photo was
        // not saved. The frame keeps the 640 × 480 picture, and the text was stored.
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[0].text, EditorWindow::overwrittenMessage());
        QCOMPARE(messages.asked[1].text, EditorWindow::photoNotSavedMessage());
        QCOMPARE(messages.asked[1].kind, MsgKind::Warning);
        QVERIFY(messages.asked[1].text.startsWith(u"Attenzione:"_s));
        QVERIFY(!editor()->photoFrame()->showsPlaceholder());
        QCOMPARE(editor()->photoFrame()->photo().full().size(), QSize(640, 480));
        QCOMPARE(storedCard(1).field(CardRecord::Titolo), u"Cambiato"_s);
    }

    void failedRecordWriteChangesNothing_data() {
        // The append row saves from a new card; the overwrite row saves card 1.
        QTest::addColumn<bool>("newCard");
        QTest::newRow("append") << true;
        QTest::newRow("overwrite") << false;
    }
    // Makes every write fail while the save runs. The access message is the only message, the
    // archive bytes are unchanged, and the position is the one before. No photo file is written,
    // neither for the card 3 an append would make nor for card 1.
    void failedRecordWriteChangesNothing() {
        QFETCH(bool, newCard);
        FakeMessages messages;
        openBook(2);
        if (!newCard)
            press(u'N');
        fill(u"Non salvato"_s, u"05/05/2025"_s, u"Bari"_s);
        const QByteArray before = readFile(archive());
        {
            // The fault lasts only for this scope, so readFile below reads normally.
            FaultyFileSystem faulty(FaultyFileSystem::Fault::WriteError);
            press(u'S');
        }
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, BookArchive::accessMessage());
        QCOMPARE(readFile(archive()), before);
        QCOMPARE(editor()->position(), newCard ? std::nullopt : std::optional<int>(1));
        QVERIFY(!QFile::exists(PhotoStore::photoPath(u"Giulia"_s, 3)));
        QVERIFY(!QFile::exists(PhotoStore::photoPath(u"Giulia"_s, 1)));
    }

    // Two copies of the program on one book: a card another copy changed since this one showed it
    // (its text or its photo file) is never overwritten without the user's choice.
    void anotherCopysChangeIsNeverOverwrittenSilently_data() {
        // photo chooses whether the other copy changes the card's photo or its title; answer is
        // the choice given to the conflict question.
        QTest::addColumn<bool>("photo");
        QTest::addColumn<MsgAnswer>("answer");
        for (bool photo : {false, true}) {
            const char* what = photo ? "photo" : "title";
            QTest::addRow("%s, Annulla", what) << photo << MsgAnswer::Cancel;
            QTest::addRow("%s, the other version", what) << photo << MsgAnswer::Reload;
            QTest::addRow("%s, overwrite", what) << photo << MsgAnswer::Overwrite;
        }
    }
    // This copy shows card 2, and the other process then saves card 2 with a new title or a red
    // photo. This copy changes the note and saves, and the conflict question must come before
    // anything is written.
    void anotherCopysChangeIsNeverOverwrittenSilently() {
        QFETCH(bool, photo);
        QFETCH(MsgAnswer, answer);
        openBook(3);
        press(u'N');
        press(u'N');
        const QString red = m_dir->filePath(u"rossa.png"_s);
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The red PNG the other copy loads as card 2's photo. It is stored as a JPEG, which is why
        // the reload checks the red loosely.
        QVERIFY(picture.save(red));
        otherCopySaves(2, {photo ? u"photo="_s + red : u"Titolo=Da B"_s});
        // What the other copy stored, to check that Annulla and the reload leave it alone.
        const QByteArray theirs = storedBytes(2);
        const QByteArray theirPhoto = readFile(PhotoStore::photoPath(u"Giulia"_s, 2));

        editor()->findChild<QLineEdit*>(u"txtNote"_s)->setText(u"Nota di A"_s);
        FakeMessages messages;
        messages.answers << answer;
        press(u'S');
        QCOMPARE(messages.asked.value(0).text,
                 u"Attenzione: dopo che questa scheda è stata visualizzata, un'altra copia del programma "
                 u"l'ha modificata in archivio.\r\n\r\nMostra l'altra versione: visualizza la scheda come "
                 u"è ora in archivio (le modifiche fatte qui vanno perse).\r\nSovrascrivi: salva questa "
                 u"versione al posto dell'altra.\r\nAnnulla: torna alla scheda senza salvare."_s);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::ReloadOverwriteCancel);
        QCOMPARE(editor()->position(), std::optional<int>(2));
        switch (answer) {
        case MsgAnswer::Cancel:
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(storedBytes(2), theirs);
            QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 2)), theirPhoto);
            QCOMPARE(field(u"txtNote"_s), u"Nota di A"_s);
            break;
        // Mostra l'altra versione replaces the screen with the card as stored, and this copy's
        // note is lost. The title reads "Da B", or, in the photo row, the unchanged "Scatto 2"
        // with the red photo. The card shown is then unchanged, so Next asks nothing.
        case MsgAnswer::Reload:
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(storedBytes(2), theirs);
            QCOMPARE(field(u"txtNote"_s), u"Nota 2"_s);
            QCOMPARE(field(u"txtTitolo"_s), photo ? u"Scatto 2"_s : u"Da B"_s);
            if (photo)
                QVERIFY(editor()->photoFrame()->photo().display().pixelColor(60, 45).red() > 240); // JPEG
            press(u'N'); // the other version on screen is unchanged: nothing to ask
            QCOMPARE(messages.asked.size(), 1);
            break;
        // Sovrascrivi writes this copy's whole card over the other copy's: the title it showed,
        // its note, and its photo. For card 2 that photo was the placeholder, 307 × 409.
        default:
            QCOMPARE(messages.asked.size(), 2);
            QCOMPARE(messages.asked[1].text,
                     u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
            QCOMPARE(storedCard(2).field(CardRecord::Titolo), u"Scatto 2"_s);
            QCOMPARE(storedCard(2).field(CardRecord::Note), u"Nota di A"_s);
            QCOMPARE(QImage(PhotoStore::photoPath(u"Giulia"_s, 2)).size(), QSize(307, 409));
            break;
        }
    }

    // "Sovrascrivi" writes this copy's whole card, its photo included: the photo this copy showed is
    // put back byte for byte over the one another copy saved, and the frame shows what is on disk.
    void overwriteKeepsThePhotoThisCopyShowed() {
        // Card 1 has a blue 800 × 600 JPEG, which the other copy replaces with the red picture.
        // This copy changes the title and chooses Sovrascrivi. Card 1's photo file must hold the
        // blue JPEG's exact bytes again, and the frame must show it.
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QString path = PhotoStore::photoPath(u"Giulia"_s, 1);
        const QByteArray ours = jpeg({800, 600}, Qt::blue);
        QVERIFY(writeFile(path, ours));
        press(u'N');
        const QString red = m_dir->filePath(u"rossa.png"_s);
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(red));
        otherCopySaves(1, {u"photo="_s + red});
        QVERIFY(readFile(path) != ours);

        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Titolo di A"_s);
        FakeMessages messages;
        messages.answers << MsgAnswer::Overwrite;
        press(u'S');
        // The conflict question, then the overwrite confirmation.
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text, EditorWindow::overwrittenMessage());
        QCOMPARE(storedCard(1).field(CardRecord::Titolo), u"Titolo di A"_s);
        QCOMPARE(readFile(path), ours);
        const QImage full = editor()->photoFrame()->photo().full();
        QCOMPARE(full.size(), QSize(800, 600));
        QVERIFY(full.pixelColor(400, 300).blue() > 240);
        // The next save finds nothing changed elsewhere.
        press(u'S');
        // After the overwrite, this copy knows the card as stored. A second save asks no conflict
        // question and leaves the photo bytes alone.
        QCOMPARE(messages.asked.size(), 3);
        QCOMPARE(messages.asked[2].text, EditorWindow::overwrittenMessage());
        QCOMPARE(readFile(path), ours);
    }

    // What this copy saved itself, and what another copy saved into other cards, is no conflict; a
    // card that the book no longer holds (an older copy of the book restored) can be appended.
    void ownSavesAndOtherCardsAreNoConflict() {
        // This copy saves card 1 three times, and then the other copy saves card 3. A fourth save
        // of card 1 is no conflict, and all four messages are confirmations.
        FakeMessages messages;
        openBook(3);
        press(u'N');
        for (const QString& note : {u"uno"_s, u"due"_s, u"tre"_s}) {
            editor()->findChild<QLineEdit*>(u"txtNote"_s)->setText(note);
            press(u'S');
        }
        otherCopySaves(3, {u"Titolo=Da B"_s});
        editor()->findChild<QLineEdit*>(u"txtNote"_s)->setText(u"quattro"_s);
        press(u'S');
        QCOMPARE(messages.asked.size(), 4);
        for (const FakeMessages::Asked& asked : messages.asked)
            QCOMPARE(asked.kind, MsgKind::Information);
        QCOMPARE(storedCard(1).field(CardRecord::Note), u"quattro"_s);
        QCOMPARE(storedCard(3).field(CardRecord::Titolo), u"Da B"_s);

        // With card 3 on screen, the book is replaced by a two-card file, and the save finds no
        // card 3 to overwrite. Sì appends the card shown, which is card 3 as the other copy left
        // it, so the new third record's title is "Da B".
        press(u'L');
        QCOMPARE(editor()->position(), std::optional<int>(3));
        writeBook(archive(), 2);
        messages.asked.clear();
        messages.answers << MsgAnswer::Yes;
        press(u'S');
        QCOMPARE(messages.asked.value(0).text,
                 u"Attenzione: l'archivio non contiene più la scheda 3: un'altra copia del programma lo ha "
                 u"sostituito con uno più breve.\r\n\r\nSi vuole inserire la scheda corrente in archivio "
                 u"come nuova scheda?"_s);
        QCOMPARE(messages.asked.value(1).text, u"La scheda corrente è stata inserita in archivio."_s);
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        QCOMPARE(storedCard(3).field(CardRecord::Titolo), u"Da B"_s);
    }

    // New card from the last card empties the texts, the date, the attachments and the photo, and
    // drops the position.
    void newCardEmptiesTheScreen() {
        openBook(2);
        press(u'L');
        press(u'C');
        QCOMPARE(field(u"txtTitolo"_s), QString());
        QCOMPARE(field(u"txtData"_s), QString());
        QCOMPARE(editor()->position(), std::nullopt);
        QCOMPARE(editor()->attachments()[0], QString());
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
    }

    // --- Dates -----------------------------------------------------------------------------------
    void erasingKeysEmptyTheDateAndOpenNothing_data() {
        // key is the Qt key code as an int; before is the date text when the key is pressed,
        // either empty or a date.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("before");
        QTest::newRow("backspace, empty") << int(Qt::Key_Backspace) << QString();
        QTest::newRow("delete, empty") << int(Qt::Key_Delete) << QString();
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << u"01/03/2024"_s;
        QTest::newRow("delete") << int(Qt::Key_Delete) << u"01/03/2024"_s;
    }
    // Backspace and Delete in the read-only date field empty it without opening the calendar. If a
    // calendar did open, the single-shot would run inside its modal loop, record that, and close
    // it.
    void erasingKeysEmptyTheDateAndOpenNothing() {
        QFETCH(int, key);
        QFETCH(QString, before);
        openBook(0);
        editor()->setDateText(before);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* calendar = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                calendar->reject();
            }
        });
        QTest::keyClick(dateField(), Qt::Key(key));
        QCOMPARE(field(u"txtData"_s), QString());
        // No modal loop ran, so the single-shot is still pending. processEvents lets it run now,
        // and it must find no modal window.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }

    // The calendar opens on the card's date, and on today when the card has none or its text is no
    // date the calendar can show.
    void anyOtherKeyOpensTheCalendar_data() {
        // key opens the calendar, import picks Importa or Annulla, before is the card's date text,
        // and opensOn is the day the calendar must select on opening.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("import");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QDate>("opensOn");
        const QDate today(2026, 12, 8);
        QTest::newRow("return, import") << int(Qt::Key_Return) << true << QString() << today;
        QTest::newRow("arrow, import over a date")
            << int(Qt::Key_Left) << true << u"01/01/2000"_s << QDate(2000, 1, 1);
        QTest::newRow("letter, cancel keeps empty") << int(Qt::Key_A) << false << QString() << today;
        QTest::newRow("space, cancel keeps the date")
            << int(Qt::Key_Space) << false << u"01/01/2000"_s << QDate(2000, 1, 1);
        // A date written with dots is still read, so the calendar opens on that day.
        QTest::newRow("a date written under other regional settings")
            << int(Qt::Key_Return) << true << u"15.08.2025"_s << QDate(2025, 8, 15);
        QTest::newRow("a text that is no date") << int(Qt::Key_Return) << false << u"agosto"_s << today;
        // Text that names no day of the calendar opens it on today, as an empty date does.
        QTest::newRow("a day no calendar has") << int(Qt::Key_Return) << false << u"31/04/2024"_s << today;
    }
    // Starts under the C locale, whose short dates differ from the card's, and fixes today. In the
    // calendar, the test reads the day selected on opening, picks another day, and clicks Importa
    // or Annulla. Importa writes the picked day in the card's format; Annulla keeps the text as it
    // was, even one that is no date.
    void anyOtherKeyOpensTheCalendar() {
        QFETCH(int, key);
        QFETCH(bool, import);
        QFETCH(QString, before);
        QFETCH(QDate, opensOn);
        startUnder(u"C"_s); // whose own short dates read "1 Mar 2024"
        Clock::setToday(QDate(2026, 12, 8));
        openBook(0);
        editor()->setDateText(before);
        QDate shown;
        QTimer::singleShot(0, [&] {
            auto* calendar = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
            QVERIFY(calendar);
            // The calendar must be a child of the editor, and once it closes none is left among
            // the editor's children.
            QCOMPARE(calendar->parentWidget(), editor());
            auto* picker = calendar->findChild<QCalendarWidget*>(u"calAppuntamenti"_s);
            shown = picker->selectedDate();
            picker->setSelectedDate(QDate(2024, 2, 29));
            calendar->findChild<QPushButton*>(import ? u"btnImportaData"_s : u"btnAnnulla"_s)->click();
        });
        QTest::keyClick(dateField(), Qt::Key(key));
        // The clock is restored once the calendar's modal loop returns and before the checks, so a
        // failing check does not leave today fixed.
        Clock::setToday(std::nullopt);
        QCOMPARE(shown, opensOn);
        QCOMPARE(field(u"txtData"_s), import ? u"29/02/2024"_s : before);
        QVERIFY(editor()->findChildren<CalendarWindow*>().isEmpty());
    }

    // In the calendar, Return and a double-click on a day import it as "Importa" does, the arrow keys
    // move from day to day, and Escape keeps the card's date as "Annulla" does.
    void keysOfTheCalendar_data() {
        // keys is a list of names separated by blanks, pressed in turn on whichever widget has the
        // focus; written is the date field's text afterwards.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("written");
        QTest::newRow("Return on the day picked") << u"Return"_s << u"29/02/2024"_s;
        QTest::newRow("Enter of the keypad") << u"Enter"_s << u"29/02/2024"_s;
        // Right moves the selection one day on from the day set in the calendar, and Return then
        // imports it.
        QTest::newRow("an arrow to the next day, then Return") << u"Right Return"_s << u"01/03/2024"_s;
        QTest::newRow("a double-click on the 20th") << u"double-click"_s << u"20/02/2024"_s;
        QTest::newRow("Return on Importa") << u"Tab Return"_s << u"29/02/2024"_s;
        QTest::newRow("Escape keeps the date") << u"Escape"_s << u"01/01/2000"_s;
        QTest::newRow("Return on Annulla keeps the date") << u"Tab Tab Return"_s << u"01/01/2000"_s;
    }
    // Opens the calendar with Space on a dated card, sets the selected day, and sends the row's
    // keys. The guard records whether the keys closed the window and closes it otherwise. A
    // QVERIFY in the lambda returns early, and a window left open would keep the test waiting.
    void keysOfTheCalendar() {
        QFETCH(QString, keys);
        QFETCH(QString, written);
        startUnder(u"it_IT"_s);
        openBook(0);
        editor()->setDateText(u"01/01/2000"_s);
        bool closedByTheKeys = false;
        QTimer::singleShot(0, [&] {
            auto* calendar = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
            QVERIFY(calendar);
            // Whatever the keys did, the calendar is not left open: the test would wait on it.
            const auto closeAnyway = qScopeGuard([&] {
                closedByTheKeys = !calendar->isVisible();
                if (!closedByTheKeys)
                    calendar->reject();
            });
            auto* picker = calendar->findChild<QCalendarWidget*>(u"calAppuntamenti"_s);
            picker->setSelectedDate(QDate(2024, 2, 29));
            QTRY_VERIFY(calendar->isActiveWindow() && QApplication::focusWidget());
            for (const QString& key : keys.split(u' ')) {
                QWidget* focused = QApplication::focusWidget();
                if (key == u"double-click"_s) {
                    // The days are a table view inside the calendar widget. The loop finds the
                    // first cell reading 20, and a click followed by a double-click lands on its
                    // centre.
                    auto* days = picker->findChild<QTableView*>();
                    QModelIndex twentieth;
                    for (int row = 0; row < days->model()->rowCount() && !twentieth.isValid(); ++row) {
                        for (int column = 0; column < days->model()->columnCount(); ++column) {
                            const QModelIndex cell = days->model()->index(row, column);
                            if (cell.data().toString() == u"20"_s)
                                twentieth = cell;
                        }
                    }
                    QVERIFY(twentieth.isValid());
                    const QPoint at = days->visualRect(twentieth).center();
                    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, at);
                } else if (key == u"Enter"_s) {
                    QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
                } else {
                    QTest::keyClick(focused, keyNamed(key, Qt::Key_Right));
                }
            }
        });
        QTest::keyClick(dateField(), Qt::Key_Space);
        QVERIFY(closedByTheKeys);
        QCOMPARE(field(u"txtData"_s), written);
        QVERIFY(editor()->findChildren<CalendarWindow*>().isEmpty());
    }

    // A date as the user types it: day, month and four-digit year, with separators or without.
    void typedDateText_data() {
        // problem is CardDate::Typed's result as an int, None when the text is a date; date is the
        // day read, null otherwise.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QDate>("date");
        const int none = CardDate::Typed::None;
        const int notADate = CardDate::Typed::NotADate;
        const int noSuchDay = CardDate::Typed::NoSuchDay;
        const int tooEarly = CardDate::Typed::TooEarly;
        QTest::newRow("slashes") << u"12/03/2025"_s << none << QDate(2025, 3, 12);
        // Eight digits are read as two for the day, two for the month and four for the year.
        QTest::newRow("eight digits") << u"12032025"_s << none << QDate(2025, 3, 12);
        QTest::newRow("one-digit day and month") << u"1/3/2025"_s << none << QDate(2025, 3, 1);
        QTest::newRow("dots, blanks around") << u"  29.02.2024 "_s << none << QDate(2024, 2, 29);
        QTest::newRow("dashes") << u"7-11-1999"_s << none << QDate(1999, 11, 7);
        QTest::newRow("blanks between") << u"7 11 1999"_s << none << QDate(1999, 11, 7);
        // The dates accepted run from the first day of 1800 to the last day of 9999.
        QTest::newRow("the first day") << u"01011800"_s << none << QDate(1800, 1, 1);
        QTest::newRow("the last day") << u"31/12/9999"_s << none << QDate(9999, 12, 31);
        QTest::newRow("nothing") << u"   "_s << int(CardDate::Typed::Empty) << QDate();
        // Four or six digits, or a two-digit year, are not dates, since the year must have four
        // digits.
        QTest::newRow("too few digits") << u"1203"_s << notADate << QDate();
        QTest::newRow("two-digit year") << u"12/03/25"_s << notADate << QDate();
        QTest::newRow("six digits") << u"120325"_s << notADate << QDate();
        QTest::newRow("a negative year") << u"25/11/-471"_s << notADate << QDate();
        QTest::newRow("five-digit year") << u"1/3/20251"_s << notADate << QDate();
        QTest::newRow("three-digit day") << u"123/3/2025"_s << notADate << QDate();
        QTest::newRow("a word") << u"oggi"_s << notADate << QDate();
        // Well-formed texts that name no real day are NoSuchDay, a different problem from
        // NotADate.
        QTest::newRow("April has 30 days") << u"31/04/2025"_s << noSuchDay << QDate();
        QTest::newRow("no 29 February in 2023") << u"29022023"_s << noSuchDay << QDate();
        QTest::newRow("month 13") << u"12/13/2025"_s << noSuchDay << QDate();
        QTest::newRow("day 0") << u"00/03/2025"_s << noSuchDay << QDate();
        // A real day before 1800 is TooEarly, distinct from a day that does not exist.
        QTest::newRow("before 1800") << u"31/12/1799"_s << tooEarly << QDate();
        QTest::newRow("year 0471") << u"25110471"_s << tooEarly << QDate();
    }
    // Runs the reader on the text alone and compares the problem and the date.
    void typedDateText() {
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(QDate, date);
        const CardDate::Typed typed = CardDate::readTyped(text);
        QCOMPARE(int(typed.problem), problem);
        QCOMPARE(typed.date, date);
    }

    // The key pressed in the date field opens the calendar and is the first character of a date typed
    // there; Return imports the day typed and the focus moves on to Location. A date that is no day of
    // the calendar from 1800 on is refused in the calendar, and the card keeps its date.
    // Types the keys into the date field and runs the steps on the calendar they open, once it is
    // active, with its typed-date field; the calendar is closed if the steps leave it open. True when
    // the steps ran to their end.
    bool inCalendarOpenedBy(const QString& keys,
                            const std::function<void(CalendarWindow*, QLineEdit*)>& steps) {
        // ran stays false unless the single-shot ran inside the calendar's modal loop and every
        // check in the steps passed.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* calendar = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
            QVERIFY(calendar);
            // However the steps end, a calendar still visible is rejected, so QTest::keyClicks
            // below can return.
            const auto closeAnyway = qScopeGuard([&] {
                if (calendar->isVisible())
                    calendar->reject();
            });
            QTRY_VERIFY(calendar->isActiveWindow() && QApplication::focusWidget());
            steps(calendar, calendar->findChild<QLineEdit*>(u"txtDataDigitata"_s));
            // A failed check inside the steps returns from them early, so currentTestFailed is
            // read here to tell whether they ran cleanly.
            ran = !QTest::currentTestFailed();
        });
        // The keys go to the date field. The first one opens the calendar, whose modal loop runs
        // the single-shot.
        QTest::keyClicks(dateField(), keys);
        return ran;
    }

    // first is pressed in the date field to open the calendar and is also the first character
    // typed, except a blank. rest is typed in the calendar, followed by Return. written is the
    // card's date afterwards, and refusal the warning, empty when the date is taken.
    void typingADate_data() {
        QTest::addColumn<QString>("first"); // the key pressed in the date field
        QTest::addColumn<QString>("rest");  // typed in the calendar, then Return
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("refusal");
        // The card's date before typing, which every refused row must leave in place.
        const QString kept = u"01/01/2000"_s;
        const QString unchanged = u"\r\n\r\nLa data della scheda non è stata cambiata."_s;
        QTest::newRow("with slashes") << u"1"_s << u"2/03/2025"_s << u"12/03/2025"_s << QString();
        QTest::newRow("eight digits") << u"1"_s << u"2032025"_s << u"12/03/2025"_s << QString();
        QTest::newRow("one digit for day and month")
            << u"1"_s << u"/3/2025"_s << u"01/03/2025"_s << QString();
        QTest::newRow("dots") << u"2"_s << u"9.2.2024"_s << u"29/02/2024"_s << QString();
        QTest::newRow("opened by Space, digits typed on the days")
            << u" "_s << u"12032025"_s << u"12/03/2025"_s << QString();
        // The key 3 followed by "1/04/2025" makes a day April does not have, so the calendar
        // refuses it.
        QTest::newRow("April has 30 days")
            << u"3"_s << u"1/04/2025"_s << kept
            << u"Attenzione: la data «31/04/2025» non esiste nel calendario: controllare il giorno e il mese."_s +
                   unchanged;
        QTest::newRow("no 29 February in 2023")
            << u"2"_s << u"9022023"_s << kept
            << u"Attenzione: la data «29022023» non esiste nel calendario: controllare il giorno e il mese."_s +
                   unchanged;
        QTest::newRow("before 1800")
            << u"2"_s << u"5/11/1471"_s << kept
            << u"Attenzione: la data «25/11/1471» è anteriore al 1800: la data di uno scatto va dal 1800 in "
               u"poi."_s +
                   unchanged;
        QTest::newRow("too few digits")
            << u"1"_s << u"203"_s << kept
            << u"Attenzione: «1203» non è una data. Scrivere il giorno, il mese e l'anno di quattro cifre, "
               u"ad esempio 12/03/2025 oppure 12032025."_s +
                   unchanged;
    }
    // Sets the card's date, focuses the field, presses the first key, then types the rest and
    // Return in the calendar. An accepted date is written, and once the editor is active again the
    // focus moves to Location. A refused date shows the warning and leaves the calendar open with
    // the typed text selected; Escape then closes it, keeping the card's date.
    void typingADate() {
        QFETCH(QString, first);
        QFETCH(QString, rest);
        QFETCH(QString, written);
        QFETCH(QString, refusal);
        startUnder(u"it_IT"_s);
        FakeMessages messages;
        openBook(0);
        editor()->setDateText(u"01/01/2000"_s);
        dateField()->setFocus();
        QTRY_VERIFY(dateField()->hasFocus());
        // A blank only opens the calendar and is not part of the typed date.
        const QString typed = (first == u" "_s ? QString() : first) + rest;
        const bool ran = inCalendarOpenedBy(first, [&](CalendarWindow* calendar, QLineEdit* typedField) {
            QCOMPARE(typedField->text(), first == u" "_s ? QString() : first);
            QTest::keyClicks(QApplication::focusWidget(), rest);
            QCOMPARE(typedField->text(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (!refusal.isEmpty()) {
                // The window stays open on the date typed, ready to be corrected.
                QVERIFY(calendar->isVisible());
                QVERIFY(typedField->hasFocus());
                QCOMPARE(typedField->selectedText(), typed);
                QTest::keyClick(typedField, Qt::Key_Escape);
            }
        });
        QVERIFY(ran);
        QCOMPARE(field(u"txtData"_s), written);
        if (refusal.isEmpty()) {
            QVERIFY(messages.asked.isEmpty());
            // The calendar has closed. Activating the editor lets the focus move to Location, as
            // it would under a real window manager.
            editor()->activateWindow(); // as the window manager does once the calendar is gone
            QTRY_COMPARE(QApplication::focusWidget(), editor()->findChild<QLineEdit*>(u"txtLocation"_s));
        } else {
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(messages.asked[0].text, refusal);
            QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        }
        QVERIFY(editor()->findChildren<CalendarWindow*>().isEmpty());
    }

    // After a refused date the next digits type a new one, whether the keyboard came back to the field
    // or, as a window manager may leave it after the message, to the days.
    void aRefusedDateIsTypedAgain_data() {
        QTest::addColumn<bool>("onTheDays");
        QTest::newRow("in the field") << false;
        QTest::newRow("on the days") << true;
    }
    // Types a day April lacks, then a valid one. The second must replace the first entirely,
    // reading "30042025", whether the keys go to the typed field or to the days table.
    void aRefusedDateIsTypedAgain() {
        QFETCH(bool, onTheDays);
        startUnder(u"it_IT"_s);
        FakeMessages messages;
        openBook(0);
        dateField()->setFocus();
        QTRY_VERIFY(dateField()->hasFocus());
        const bool ran = inCalendarOpenedBy(u"3"_s, [&](CalendarWindow* calendar, QLineEdit* typedField) {
            QTest::keyClicks(QApplication::focusWidget(), u"1/04/2025"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(messages.asked.size(), 1);
            QVERIFY(calendar->isVisible());
            // Focusing the days table mimics a window manager that returns the focus there after
            // the message.
            if (onTheDays) {
                auto* days = calendar->findChild<QAbstractItemView*>();
                QVERIFY(days);
                days->setFocus();
                QTRY_VERIFY(days->hasFocus());
            }
            QTest::keyClicks(QApplication::focusWidget(), u"30042025"_s);
            QCOMPARE(typedField->text(), u"30042025"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!calendar->isVisible());
        });
        QVERIFY(ran);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(field(u"txtData"_s), u"30/04/2025"_s);
    }

    // A whole card typed from the keyboard, as a user does: the date typed in the calendar, Return,
    // then the nine fields after it with Return between them, and Ctrl+S.
    void typingAWholeCard() {
        // Types a whole card with Return between fields: title, description, the date typed in the
        // calendar opened by its first digit, then the nine fields from Location to Note. The card
        // saved by Ctrl+S must hold every text in its own field.
        startUnder(u"it_IT"_s);
        FakeMessages messages;
        openBook(0);
        QTRY_COMPARE(QApplication::focusWidget(), editor()->findChild<QLineEdit*>(u"txtTitolo"_s));
        // Types a text into the focused widget and presses Return, which moves the focus to the
        // next field.
        const auto type = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        type(u"Ritratto"_s);
        type(u"In studio"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dateField());
        QVERIFY(inCalendarOpenedBy(u"1"_s, [&](CalendarWindow*, QLineEdit*) { type(u"2/03/2025"_s); }));
        editor()->activateWindow(); // as the window manager does once the calendar is gone
        QTRY_COMPARE(QApplication::focusWidget(), editor()->findChild<QLineEdit*>(u"txtLocation"_s));
        const QStringList nine{u"Milano"_s,  u"Anna Neri"_s,   u"Nikon Z6"_s,
                               u"nessuno"_s, u"abito rosso"_s, u"orecchini"_s,
                               u"leggero"_s, u"ottima"_s,      u"da stampare"_s};
        for (const QString& text : nine) {
            // The calendar must not reopen as the focus passes the date field.
            QVERIFY(editor()->findChildren<CalendarWindow*>().isEmpty());
            type(text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.asked.value(0).text, EditorWindow::appendedMessage());
        const CardRecord stored = storedCard(1);
        QCOMPARE(stored.field(CardRecord::Titolo), u"Ritratto"_s);
        QCOMPARE(stored.field(CardRecord::Descrizione), u"In studio"_s);
        QCOMPARE(stored.field(CardRecord::Data), u"12/03/2025"_s);
        // Location and the eight fields after it are consecutive in CardRecord::Field, so Location
        // + f reaches each of the nine.
        for (int f = 0; f < nine.size(); ++f)
            QCOMPARE(stored.field(CardRecord::Field(CardRecord::Location + f)), nine[f]);
        QCOMPARE(field(u"lblPosizione"_s), u"1 di 1"_s);
    }

    // Today's date put in with Ctrl+T from the date field moves the focus on to Location, as an
    // imported date does; from another field the focus stays there.
    void todaysDateFromTheDateFieldMovesOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("focused");
        QTest::newRow("from the date field") << u"txtData"_s << u"txtLocation"_s;
        QTest::newRow("from the title") << u"txtTitolo"_s << u"txtTitolo"_s;
    }
    // Ctrl+T writes the fixed today in the date field. Pressed from the date field the focus moves
    // on to Location; from the title it stays there. The scope guard restores the real clock even
    // when a check fails.
    void todaysDateFromTheDateFieldMovesOn() {
        QFETCH(QString, from);
        QFETCH(QString, focused);
        startUnder(u"it_IT"_s);
        Clock::setToday(QDate(2026, 12, 8));
        const auto realClock = qScopeGuard([] { Clock::setToday(std::nullopt); });
        openBook(0);
        auto* field = editor()->findChild<QLineEdit*>(from);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_T, Qt::ControlModifier);
        // this-> is needed because the local variable named field hides the member function.
        QCOMPARE(this->field(u"txtData"_s), u"08/12/2026"_s);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
        QVERIFY(editor()->findChildren<CalendarWindow*>().isEmpty());
    }

    // A calendar opened directly, not from the editor's date field, ignores Importa: it stays open
    // and the date field stays empty.
    void importNeedsTheEditorsTag() {
        openBook(0);
        CalendarWindow calendar(editor());
        calendar.show();
        calendar.findChild<QPushButton*>(u"btnImportaData"_s)->click();
        QVERIFY(calendar.isVisible());
        QCOMPARE(field(u"txtData"_s), QString());
    }

    void todayIconPutsTodaysDate_data() {
        // locale is the regional setting the program starts under, and written is the date the
        // today picture writes: slashes under the C and Italian settings, dots under the German
        // ones.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("C, which separates with blanks") << u"C"_s << u"08/12/2026"_s;
        QTest::newRow("Italian") << u"it_IT"_s << u"08/12/2026"_s;
        QTest::newRow("German") << u"de_DE"_s << u"08.12.2026"_s;
    }
    // Clicks the today picture over a dated card. The date is replaced by the fixed today, written
    // in the row's format.
    void todayIconPutsTodaysDate() {
        QFETCH(QString, locale);
        QFETCH(QString, written);
        startUnder(locale);
        Clock::setToday(QDate(2026, 12, 8));
        openBook(0);
        editor()->setDateText(u"01/01/2000"_s);
        QTest::mouseClick(editor()->findChild<Picture*>(u"impData"_s), Qt::LeftButton);
        Clock::setToday(std::nullopt);
        QCOMPARE(field(u"txtData"_s), written);
    }

    // The guide is modal. The single-shot reads its title and accepts it, so the click can return.
    void helpShowsTheEditorTopic() {
        openBook(0);
        QString title;
        QTimer::singleShot(0, [&] {
            auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
            QVERIFY(guide);
            title = guide->findChild<QLabel*>(u"lblTitolo"_s)->text();
            guide->accept();
        });
        QTest::mouseClick(editor()->findChild<Picture*>(u"cmdGuida"_s), Qt::LeftButton);
        QCOMPARE(title, u"App Gestione book fotografico."_s);
    }

    // --- Photo commands --------------------------------------------------------------------------
    void cancellingADialogChangesNothing_data() {
        // The two photo commands that open a file dialog.
        QTest::addColumn<QString>("command");
        QTest::newRow("load") << u"btnCaricaFoto"_s;
        QTest::newRow("save to a file") << u"btnSalvaFoto"_s;
    }
    // With no answers queued, the fake dialogs act as cancelled ones. The frame keeps the red
    // picture, no message is shown, and the program folder holds only the archive, so nothing was
    // written.
    void cancellingADialogChangesNothing() {
        QFETCH(QString, command);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        QImage red(50, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(red));
        click(command);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(editor()->photoFrame()->photo().full(), red);
        QVERIFY(messages.asked.isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"Giulia.wmn"_s});
    }

    // Loads a BMP through the dialog and checks the dialog's title and first two filters. It then
    // removes the BMP; saving still writes an 800 × 600 JPEG. Loading a text file named as a JPEG
    // leaves the placeholder.
    void loadingAPhoto() {
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        press(u'N');
        const QString bmp = m_dir->filePath(u"ritratto.bmp"_s);
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        QVERIFY(picture.save(bmp, "BMP"));
        const QString fake = m_dir->filePath(u"testo.jpg"_s);
        QVERIFY(writeFile(fake, "non sono una foto"));

        dialogs.answers = {bmp};
        click(u"btnCaricaFoto"_s);
        QCOMPARE(dialogs.asked[0].title, u"Selezionare un file di immagine in formato Jpeg o Bitmap."_s);
        const QStringList filters = dialogs.asked[0].filters;
        QVERIFY(filters.size() >= 4);
        QCOMPARE(filters.mid(0, 2),
                 QStringList({u"Immagine JPEG (*.jpg *.jpeg)"_s, u"Immagine Bitmap (*.bmp)"_s}));
        QVERIFY(!editor()->photoFrame()->showsPlaceholder());
        QVERIFY(QFile::remove(bmp)); // the picture no longer needs its file
        press(u'S');
        const QString stored = PhotoStore::photoPath(u"Giulia"_s, 1);
        QCOMPARE(QImageReader(stored).format(), QByteArray("jpeg"));
        QCOMPARE(QImage(stored).size(), QSize(800, 600));

        dialogs.answers = {fake};
        click(u"btnCaricaFoto"_s);
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
    }

    // A loaded photo fills the card's empty fields from its metadata and says which in the status line;
    // the user's own texts stay, and Ctrl+Z puts the fields back as they were, in one step.
    void loadingAPhotoFillsEmptyFields() {
        // A new card with a typed title and note. The loaded photo's metadata fills the empty
        // date, location, photographer and camera; the typed title is kept over the photo's own,
        // and the camera comes from the model alone. Ctrl+Z in the note undoes the whole fill in
        // one step, and a second Ctrl+Z is the note's own undo.
        FakeFileDialogs dialogs;
        FakeMessages messages;
        startUnder(u"it_IT"_s);
        openBook(1);
        PhotoSamples::Metadata metadata;
        metadata.exif["Exif.Image.Make"] = "NIKON CORPORATION";
        metadata.exif["Exif.Image.Model"] = "NIKON Z 8";
        metadata.exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
        metadata.exif["Exif.Image.Artist"] = "Anna Rossi";
        metadata.xmp["Xmp.dc.title"] = "Titolo della foto";
        metadata.xmp["Xmp.photoshop.City"] = "Łódź";
        const QString photo = m_dir->filePath(u"sfilata.jpg"_s);
        QVERIFY(writeFile(photo, PhotoSamples::withMetadata(PhotoSamples::picture("JPEG"), metadata)));

        auto* title = editor()->findChild<QLineEdit*>(u"txtTitolo"_s);
        auto* note = editor()->findChild<QLineEdit*>(u"txtNote"_s);
        QTest::keyClicks(title, u"Il mio titolo"_s);
        QTest::keyClicks(note, u"nota"_s);
        dialogs.answers = {photo};
        click(u"btnCaricaFoto"_s);
        QVERIFY(!editor()->photoFrame()->showsPlaceholder());
        QCOMPARE(field(u"txtTitolo"_s), u"Il mio titolo"_s);
        QCOMPARE(field(u"txtData"_s), u"17/05/2024"_s);
        // The city's letters the book lacks become plain letters, just as typed ones do.
        QCOMPARE(field(u"txtLocation"_s), u"Lódz"_s);
        QCOMPARE(field(u"txtFotografo"_s), u"Anna Rossi"_s);
        QCOMPARE(field(u"txtFotocamera"_s), u"NIKON Z 8"_s);
        QCOMPARE(field(u"txtNote"_s), u"nota"_s);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        QCOMPARE(panInfo->text(),
                 u"Dalla foto: Data scatto, Location, Fotografo, Fotocamera. Ctrl+Z per annullare."_s);
        // The fill counts as a change, as typed text would.
        QVERIFY(editor()->hasUnsavedChanges());

        // Ctrl+Z in a field the photo did not fill takes the photo's texts back, and only them.
        note->setFocus();
        QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panInfo->text(), EditorWindow::photoFillUndoneMessage());
        for (const char* name : {"txtData", "txtLocation", "txtFotografo", "txtFotocamera"})
            QCOMPARE(field(QString::fromLatin1(name)), QString());
        QCOMPARE(field(u"txtTitolo"_s), u"Il mio titolo"_s);
        QCOMPARE(field(u"txtNote"_s), u"nota"_s);
        QVERIFY(!editor()->photoFrame()->showsPlaceholder()); // the photo stays
        // The next Ctrl+Z is the field's own again.
        QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field(u"txtNote"_s), QString());
        QVERIFY(messages.asked.isEmpty());
    }

    // Once the user changes a field the photo filled, Ctrl+Z is the field's own undo again; and the
    // read-only date field takes Ctrl+Z as the photo's undo, not as a key that opens the calendar.
    void photoFillUndoEndsAtAnEdit() {
        // The first load is undone from the read-only date field, where Ctrl+Z must not open the
        // calendar. After the second load a key is typed in the photographer field, and Ctrl+Z
        // there removes only that key, leaving the date filled by the photo.
        FakeFileDialogs dialogs;
        startUnder(u"it_IT"_s);
        openBook(1);
        PhotoSamples::Metadata metadata;
        metadata.exif["Exif.Image.Artist"] = "Anna Rossi";
        metadata.exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
        const QString photo = m_dir->filePath(u"ritratto.jpg"_s);
        QVERIFY(writeFile(photo, PhotoSamples::withMetadata(PhotoSamples::picture("JPEG"), metadata)));

        dialogs.answers = {photo};
        click(u"btnCaricaFoto"_s);
        auto* date = editor()->findChild<QLineEdit*>(u"txtData"_s);
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(field(u"txtData"_s), QString());
        QCOMPARE(field(u"txtFotografo"_s), QString());

        dialogs.answers = {photo};
        click(u"btnCaricaFoto"_s);
        auto* artist = editor()->findChild<QLineEdit*>(u"txtFotografo"_s);
        artist->setFocus();
        artist->end(false);
        QTest::keyClicks(artist, u"!"_s);
        QTest::keyClick(artist, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field(u"txtFotografo"_s), u"Anna Rossi"_s);
        QCOMPARE(field(u"txtData"_s), u"17/05/2024"_s);
    }

    // A picture file dropped on the frame is loaded as "Carica foto" loads it, its metadata filling the
    // empty fields; anything else is refused as it is dragged over, and the photo shown stays.
    void pictureDroppedOnTheFrame_data() {
        // dropped names one or more files of the test folder separated by "|", or a text
        // containing "://" that is used as a URL.
        QTest::addColumn<QString>("dropped"); // a file of the test folder, or a URL as it is
        QTest::addColumn<bool>("taken");
        QTest::newRow("a photo with metadata") << u"sfilata.jpg"_s << true;
        // A PNG named .jpg is taken, so the picture's content decides, not its extension.
        QTest::newRow("a PNG named as a JPEG") << u"vera.jpg"_s << true;
        QTest::newRow("a text named as a photo") << u"falsa.jpg"_s << false;
        QTest::newRow("two photos") << u"sfilata.jpg|vera.jpg"_s << false;
        QTest::newRow("a folder") << u"cartella"_s << false;
        QTest::newRow("a web address") << u"https://example.com/foto.jpg"_s << false;
    }
    // Builds the URLs and drops them on the frame. A refused drop leaves the placeholder, no
    // unsaved change, and the status line as it was. A taken drop loads the 8 × 6 sample, and for
    // the photo with metadata it fills the date and photographer and says so.
    void pictureDroppedOnTheFrame() {
        QFETCH(QString, dropped);
        QFETCH(bool, taken);
        startUnder(u"it_IT"_s);
        openBook(1);
        PhotoSamples::Metadata metadata;
        metadata.exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
        metadata.exif["Exif.Image.Artist"] = "Anna Rossi";
        QVERIFY(writeFile(m_dir->filePath(u"sfilata.jpg"_s),
                          PhotoSamples::withMetadata(PhotoSamples::picture("JPEG"), metadata)));
        QVERIFY(writeFile(m_dir->filePath(u"vera.jpg"_s), PhotoSamples::picture("PNG")));
        QVERIFY(writeFile(m_dir->filePath(u"falsa.jpg"_s), "non sono una foto"));
        QVERIFY(QDir(m_dir->path()).mkpath(u"cartella"_s));
        QList<QUrl> urls;
        // Parts containing "://" are kept as URLs; every other part is a local file of the test
        // folder.
        for (const QString& part : dropped.split(u'|'))
            urls << (part.contains(u"://"_s) ? QUrl(part) : QUrl::fromLocalFile(m_dir->filePath(part)));

        PhotoView* frame = editor()->photoFrame();
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        const QString before = panInfo->text();
        QCOMPARE(dropFiles(frame, urls), taken);
        QCOMPARE(frame->showsPlaceholder(), !taken);
        QCOMPARE(editor()->hasUnsavedChanges(), taken);
        if (!taken) {
            QCOMPARE(panInfo->text(), before);
            return;
        }
        QCOMPARE(frame->photo().fullSize(), QSize(8, 6));
        if (dropped == u"sfilata.jpg"_s) {
            QCOMPARE(field(u"txtData"_s), u"17/05/2024"_s);
            QCOMPARE(field(u"txtFotografo"_s), u"Anna Rossi"_s);
            QCOMPARE(panInfo->text(), u"Dalla foto: Data scatto, Fotografo. Ctrl+Z per annullare."_s);
        }
    }

    // A photo without metadata, or one that cannot be decoded, fills nothing and says nothing.
    void photoWithoutFactsFillsNothing() {
        // Loads a plain JPEG without metadata, then one whose bytes stop before the picture data.
        // Neither fills a field nor changes the status line.
        FakeFileDialogs dialogs;
        openBook(1);
        auto* panInfo = editor()->findChild<QLabel*>(u"panInfo"_s);
        const QString before = panInfo->text();
        const QString plain = m_dir->filePath(u"semplice.jpg"_s);
        QVERIFY(writeFile(plain, jpeg({40, 30}, Qt::red)));
        PhotoSamples::Metadata metadata;
        metadata.exif["Exif.Image.Artist"] = "Anna Rossi";
        const QString broken = m_dir->filePath(u"rotta.jpg"_s);
        QByteArray bytes = PhotoSamples::withMetadata(PhotoSamples::picture("JPEG"), metadata);
        // The file is cut just before the bytes where the picture data begins, so the metadata
        // ahead of them is intact.
        QVERIFY(writeFile(broken, bytes.left(bytes.indexOf("\xff\xda")))); // no picture data
        dialogs.answers = {plain, broken};
        click(u"btnCaricaFoto"_s);
        click(u"btnCaricaFoto"_s);
        for (QLineEdit* edit : editor()->findChildren<QLineEdit*>())
            QCOMPARE(edit->text(), QString());
        QCOMPARE(panInfo->text(), before);
    }

    // The load offers, after JPEG and Bitmap, the other photo formats the program reads and one entry
    // with every picture it reads.
    void loadOffersEveryPictureTheProgramReads() {
        // Checks the cancelled dialog's filters: JPEG first, Bitmap second, PNG and GIF after
        // them, and a last entry listing every format the image reader supports.
        FakeFileDialogs dialogs;
        openBook(1);
        click(u"btnCaricaFoto"_s);
        QCOMPARE(dialogs.asked.size(), 1);
        const QStringList filters = dialogs.asked[0].filters;
        QCOMPARE(filters.value(0), u"Immagine JPEG (*.jpg *.jpeg)"_s);
        QCOMPARE(filters.value(1), u"Immagine Bitmap (*.bmp)"_s);
        QVERIFY2(filters.indexOf(u"Immagine PNG (*.png)"_s) > 1, qPrintable(filters.join(u" | "_s)));
        QVERIFY2(filters.indexOf(u"Immagine GIF (*.gif)"_s) > 1, qPrintable(filters.join(u" | "_s)));
        const QString every = filters.last();
        QVERIFY2(every.startsWith(u"Tutte le immagini ("_s) && every.endsWith(u')'), qPrintable(every));
        // "Tutte le immagini (" is 19 characters. sliced(19, size - 20) drops it and the closing
        // parenthesis, leaving the patterns separated by blanks.
        const QStringList patterns = every.sliced(19, every.size() - 20).split(u' ');
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            QVERIFY2(patterns.contains(u"*."_s + QString::fromLatin1(format)), format.constData());
        for (const char* kind : {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.gif"})
            QVERIFY2(patterns.contains(QLatin1String(kind)), kind);
    }

    // The load opens in the folder of the picture loaded last; a cancelled choice leaves it so, and a
    // folder gone since is not offered.
    void loadOpensInTheFolderLastUsed() {
        // Two folders, each with a picture. The second dialog opens in the first folder, and a
        // cancelled dialog does not change that. After a load from the second folder the next
        // dialog opens there, and once that folder is removed it is no longer offered.
        FakeFileDialogs dialogs;
        openBook(1);
        const QString first = m_dir->filePath(u"Servizio Milano"_s);
        const QString second = m_dir->filePath(u"Servizio Roma"_s);
        QVERIFY(writeFile(first + u"/a.jpg"_s, jpeg({40, 30}, Qt::red)));
        QVERIFY(writeFile(second + u"/b.jpg"_s, jpeg({40, 30}, Qt::blue)));

        // The fake dialog answers this first dialog; the second is cancelled because no answer is
        // left.
        dialogs.answers = {first + u"/a.jpg"_s};
        click(u"btnCaricaFoto"_s);
        click(u"btnCaricaFoto"_s); // cancelled
        QCOMPARE(dialogs.asked[1].folder, first);
        dialogs.answers = {second + u"/b.jpg"_s};
        click(u"btnCaricaFoto"_s);
        QCOMPARE(dialogs.asked[2].folder, first);
        click(u"btnCaricaFoto"_s);
        QCOMPARE(dialogs.asked[3].folder, second);
        QVERIFY(QDir(second).removeRecursively());
        click(u"btnCaricaFoto"_s);
        QVERIFY(dialogs.asked[4].folder != second);
    }

    // A picture with transparent parts is shown and stored with those parts white, as a page shows
    // it, and half-transparent parts blended with white; the opaque parts keep their colour.
    void transparentPartsOfAPhotoAreWhite() {
        // A 300 × 100 PNG in three parts: fully transparent, half-transparent red, and opaque
        // blue. Shown and stored, they must read as white, pink and blue, within 12 per channel.
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        press(u'N');
        QImage picture(300, 100, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < 100; ++y) {
            for (int x = 100; x < 200; ++x)
                picture.setPixel(x, y, qRgba(255, 0, 0, 128));
            for (int x = 200; x < 300; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 255));
        }
        const QString png = m_dir->filePath(u"logo.png"_s);
        QVERIFY(picture.save(png, "PNG"));
        dialogs.answers = {png};
        click(u"btnCaricaFoto"_s);
        QVERIFY(!editor()->photoFrame()->showsPlaceholder());

        const auto near = [](QColor seen, QColor expected) {
            return std::abs(seen.red() - expected.red()) <= 12 &&
                   std::abs(seen.green() - expected.green()) <= 12 &&
                   std::abs(seen.blue() - expected.blue()) <= 12;
        };
        // Pink is red at alpha 128 over white: the red channel stays 255, and green and blue are
        // 255 × (1 − 128/255) ≈ 127.
        const QColor white(255, 255, 255), pink(255, 127, 127), blue(0, 0, 255);
        // On screen: the frame draws the picture 300 x 100 in its middle.
        const QImage shown = editor()->photoFrame()->grab().toImage();
        // 300 × 100 is smaller than the frame, so it is drawn at its own size and sampled at the
        // middle of each 100-pixel part.
        const QRect drawn = editor()->photoFrame()->drawnRect();
        QCOMPARE(drawn.size(), QSize(300, 100));
        const int y = drawn.center().y();
        QVERIFY2(near(shown.pixelColor(drawn.left() + 50, y), white),
                 qPrintable(shown.pixelColor(drawn.left() + 50, y).name()));
        QVERIFY(near(shown.pixelColor(drawn.left() + 150, y), pink));
        QVERIFY(near(shown.pixelColor(drawn.left() + 250, y), blue));

        press(u'S');
        const QImage stored(PhotoStore::photoPath(u"Giulia"_s, 1));
        QCOMPARE(stored.size(), QSize(300, 100));
        QVERIFY2(near(stored.pixelColor(50, 50), white), qPrintable(stored.pixelColor(50, 50).name()));
        QVERIFY2(near(stored.pixelColor(150, 50), pink), qPrintable(stored.pixelColor(150, 50).name()));
        QVERIFY(near(stored.pixelColor(250, 50), blue));
    }

    // Deleting the photo only changes the screen; the file stays until the card is saved. Next is
    // pressed with no answer queued, and the photo shown again on return proves the deletion was
    // not saved. Deleting it again and saving writes the placeholder.
    void deletedPhotoComesBackUnlessSaved() {
        FakeMessages messages;
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QByteArray original = jpeg({400, 300}, Qt::blue);
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), original));
        press(u'N');
        click(u"btnCancFoto"_s);
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 1)), original); // nothing on disk yet
        press(u'N');
        press(u'P');
        QVERIFY(!editor()->photoFrame()->showsPlaceholder());
        click(u"btnCancFoto"_s);
        press(u'S');
        QCOMPARE(QImage(PhotoStore::photoPath(u"Giulia"_s, 1)).size(), QSize(307, 409));
    }

    // A card's photo file the program cannot show stays on the disk as it is: the frame says why it
    // shows the placeholder, a save of the card's text leaves the file byte for byte, and only a photo
    // the user loads, or the deletion of the photo, replaces it.
    void photoTheFrameCannotShowIsKept_data() {
        // content holds the photo file's bytes, empty for the unreadable file made below; reason
        // is the text expected in the frame.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // 16512 × 16000 is 264,192,000 pixels, more than the 250 million the message names.
        QTest::addRow("panorama over the pixel limit")
            << withDeclaredSize(jpeg({64, 62}, Qt::blue), {16512, 16000})
            << u"la foto è troppo grande: 16512 × 16000 pixel, il programma ne legge al più 250 milioni"_s;
        // 65535 × 16 is only about a million pixels, but its width exceeds the 65500 a side the
        // message names.
        QTest::addRow("wider than the decoder reads")
            << withDeclaredSize(jpeg({64, 62}, Qt::blue), {65535, 16})
            << u"la foto è troppo grande: 65535 × 16 pixel, il programma ne legge al più 65500 per lato"_s;
        QTest::addRow("damaged")
            << QByteArray("\xFF\xD8\xFF questa non è più una foto")
            << u"il file della foto è danneggiato o non contiene un'immagine leggibile"_s;
        // A file this user may not read: a regular file whose reading fails, as a file of a shared
        // folder does.
        QTest::addRow("not readable") << QByteArray()
                                      << u"il file della foto non si può leggere: errore di lettura o "
                                         u"scrittura del disco (Input/output error)"_s;
    }
    // Card 1's photo file cannot be shown, for the row's reason. The frame shows the placeholder
    // with the reason drawn over it and in its tooltip, and the card counts as unchanged. Saving
    // the title leaves the file byte for byte. Deleting the photo is a change, and the next save
    // writes the placeholder over the file.
    void photoTheFrameCannotShowIsKept() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        FakeMessages messages;
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QString photo = PhotoStore::photoPath(u"Giulia"_s, 1);
        if (content.isEmpty()) {
            // /proc/self/mem is a regular file whose first bytes cannot be read.
            QVERIFY(QFile::link(u"/proc/self/mem"_s, photo));
            QFile probe(photo);
            if (!probe.open(QIODevice::ReadOnly) || !probe.read(16).isEmpty())
                QSKIP("this system lets /proc/self/mem be read from its start");
        } else {
            QVERIFY(writeFile(photo, content));
        }
        const QByteArray before = readFile(photo);
        PhotoView* frame = editor()->photoFrame();
        press(u'N');
        QVERIFY(frame->showsUnreadable());
        QVERIFY(frame->showsPlaceholder());
        const QString said =
            u"Foto non visualizzabile: %1. Salvando la scheda, il file della foto resta com'è."_s.arg(reason);
        QCOMPARE(frame->unreadableText(), said);
        QCOMPARE(frame->toolTip(), said);
        // The reason is drawn over the placeholder, in dark letters on a white box at its foot.
        const QImage shown = frame->grab().toImage();
        // A light pixel at 150, 400, near the frame's foot, where the white box behind the reason
        // is drawn.
        QVERIFY(shown.pixelColor(150, 400).lightness() > 200);
        QVERIFY(!editor()->hasUnsavedChanges());

        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Panorama"_s);
        press(u'S');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, EditorWindow::overwrittenMessage());
        QCOMPARE(storedCard(1).field(CardRecord::Titolo), u"Panorama"_s);
        QCOMPARE(readFile(photo), before);
        // The link itself is kept; it is not replaced by a file.
        if (content.isEmpty())
            QCOMPARE(QFileInfo(photo).symLinkTarget(), u"/proc/self/mem"_s);
        QVERIFY(frame->showsUnreadable());

        // Deleting the photo is a change, and the save then gives the card the placeholder.
        click(u"btnCancFoto"_s);
        // Deleting clears the unreadable state and is an unsaved change.
        QVERIFY(!frame->showsUnreadable());
        QVERIFY(editor()->hasUnsavedChanges());
        press(u'S');
        QCOMPARE(QImage(photo).size(), QSize(307, 409));
    }

    // A photo loaded by the user replaces a photo the program could not show.
    void loadedPhotoReplacesOneTheFrameCannotShow() {
        // Card 1 has a photo over the pixel limit. Loading a 200 × 100 JPEG clears the unreadable
        // state and counts as a change, and the save writes it at its own size.
        FakeMessages messages;
        FakeFileDialogs dialogs;
        openBook(2);
        QVERIFY(QDir().mkpath(PhotoStore::folder()));
        const QString photo = PhotoStore::photoPath(u"Giulia"_s, 1);
        QVERIFY(writeFile(photo, withDeclaredSize(jpeg({64, 62}, Qt::blue), {16512, 16000})));
        press(u'N');
        const QString green = m_dir->filePath(u"verde.jpg"_s);
        QVERIFY(writeFile(green, jpeg({200, 100}, Qt::green)));
        dialogs.answers = {green};
        click(u"btnCaricaFoto"_s);
        QVERIFY(!editor()->photoFrame()->showsUnreadable());
        QVERIFY(editor()->hasUnsavedChanges());
        press(u'S');
        QCOMPARE(QImage(photo).size(), QSize(200, 100));
    }

    void savingThePhotoToAFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        // A name without an extension gets .jpg; a .png name is written as a PNG.
        QTest::newRow("bare name gets .jpg") << u"copia"_s << u"copia.jpg"_s;
        QTest::newRow("png by its extension") << u"copia.png"_s << u"copia.png"_s;
    }
    // The placeholder is on show, so the file written is 307 × 409. The dialog proposes Foto.jpg
    // with a single JPEG filter, and the message names the file with native separators.
    void savingThePhotoToAFile() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        dialogs.answers = {m_dir->filePath(answer)};
        click(u"btnSalvaFoto"_s); // the placeholder is on show
        QCOMPARE(dialogs.asked[0].proposedName, u"Foto.jpg"_s);
        QCOMPARE(dialogs.asked[0].filters, QStringList{u"File Jpeg (*.jpg)"_s});
        QCOMPARE(dialogs.asked[0].title,
                 u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s);
        QCOMPARE(QImage(m_dir->filePath(written)).size(), QSize(307, 409));
        // The user is told where the picture went: the file written, with its folder.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"La foto è stata salvata nel file \""_s +
                                             QDir::toNativeSeparators(m_dir->filePath(written)) + u"\"."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Information);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
    }

    // "Salva foto su file" never writes over what the program keeps, whatever path leads there: the
    // file dialog's own question only asks whether to replace a file. A warning names the file and
    // what it is, nothing is written, and a free file is written as ever afterwards.
    void savingThePhotoOntoAKeptFileIsRefused_data() {
        // Paths in the rows start with P/ or U/. place() below replaces them with the canonical
        // program folder and a temporary user folder, so the messages compare against real paths.
        QTest::addColumn<QString>("answer"); // P/ the program folder, U/ a folder of the user's
        QTest::addColumn<QString>("said");
        QTest::newRow("card 2's photo file")
            << u"P/Book_Zudid/Giulia_Foto_2.jpg"_s
            << u"Attenzione: il file \"P/Book_Zudid/Giulia_Foto_2.jpg\" è la foto della scheda 2 del book "
               u"\"Giulia\": scegliere un altro nome."_s;
        // The same photo file named in capitals and without its extension is still recognised. The
        // message gives the book name as typed and adds .jpg.
        QTest::newRow("card 2's photo in capitals, named without its extension")
            << u"P/Book_Zudid/GIULIA_FOTO_2"_s
            << u"Attenzione: il file \"P/Book_Zudid/GIULIA_FOTO_2.jpg\" è la foto della scheda 2 del book "
               u"\"GIULIA\": scegliere un altro nome."_s;
        // copia.jpg in the user folder is a hard link to card 2's photo file, made below, so
        // writing to it would change card 2's photo.
        QTest::newRow("a hard link to card 2's photo")
            << u"U/copia.jpg"_s
            << u"Attenzione: il file \"U/copia.jpg\" è la foto della scheda 2 del book \"Giulia\": scegliere "
               u"un altro nome."_s;
        QTest::newRow("the password store") << u"P/unins000.dll"_s
                                            << u"Attenzione: il file \"P/unins000.dll\" è l'archivio della "
                                               u"password di accesso: scegliere un altro nome."_s;
        QTest::newRow("a pipe")
            << u"U/pipe.jpg"_s
            << u"Attenzione: non è stato possibile scrivere il file \"U/pipe.jpg\": non è "
               u"un file ma una pipe (FIFO)."_s;
    }
    // Writes the photos of cards 1 and 2, the password store, a hard link and a FIFO. It then
    // tries to save card 1's 120 × 90 photo to the row's path, expecting a warning naming the
    // path, nothing changed, and the pipe still a FIFO. A free name afterwards is written as
    // usual.
    void savingThePhotoOntoAKeptFileIsRefused() {
        QFETCH(QString, answer);
        QFETCH(QString, said);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        // Canonical paths, so the names in the messages match whatever links the temporary folders
        // sit behind.
        const QString program = QFileInfo(m_dir->path()).canonicalFilePath();
        const QString userFolder = QFileInfo(user.path()).canonicalFilePath();
        const auto place = [&](QString text) {
            return text.replace(u"P/"_s, program + u'/').replace(u"U/"_s, userFolder + u'/');
        };
        const QString secondPhoto = PhotoStore::photoPath(u"Giulia"_s, 2);
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({120, 90}, Qt::red)));
        QVERIFY(writeFile(secondPhoto, jpeg({90, 120}, Qt::blue)));
        QVERIFY(writeFile(ProgramFolder::passwordStore(), "[Accesso]\nValore=00\n"));
        // link() gives the same file a second name rather than copying it, and returns 0 on
        // success.
        QCOMPARE(::link(QFile::encodeName(secondPhoto).constData(),
                        QFile::encodeName(userFolder + u"/copia.jpg"_s).constData()),
                 0);
        QCOMPARE(::mkfifo(QFile::encodeName(userFolder + u"/pipe.jpg"_s).constData(), 0600), 0);
        const QByteArray photoBefore = readFile(secondPhoto);
        const QByteArray storeBefore = readFile(ProgramFolder::passwordStore());
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(2);
        press(u'N');
        QCOMPARE(editor()->photoFrame()->photo().fullSize(), QSize(120, 90)); // card 1's photo

        dialogs.answers = {place(answer)};
        click(u"btnSalvaFoto"_s);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, place(said));
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(readFile(secondPhoto), photoBefore);
        QCOMPARE(readFile(ProgramFolder::passwordStore()), storeBefore);
        // stat on the pipe's name must still report a FIFO, so the refusal did not replace it with
        // a regular file.
        struct stat pipe {};
        QCOMPARE(::stat(QFile::encodeName(userFolder + u"/pipe.jpg"_s).constData(), &pipe), 0);
        QVERIFY(S_ISFIFO(pipe.st_mode)); // still the pipe it was

        const QString free = userFolder + u"/libera.jpg"_s;
        dialogs.answers = {free};
        click(u"btnSalvaFoto"_s);
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text, EditorPhoto::savedMessage(free));
        QCOMPARE(QImage(free).size(), QSize(120, 90));
    }

    // The bytes of a picture saved to a file: the encoder the extension names (any case), JPEG when
    // there is none, JPEG at the photos' quality and the rest at their encoder's own settings.
    void savingAPictureToAFileEncodesByTheExtension_data() {
        // name is the file written, format the QImageWriter format whose bytes it must match, and
        // quality the quality used for them, -1 meaning the encoder's default.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("quality");
        QTest::newRow("jpg") << u"copia.jpg"_s << QByteArray("jpg") << PhotoStore::kJpegQuality;
        QTest::newRow("JPEG in capitals")
            << u"copia.JPEG"_s << QByteArray("jpeg") << PhotoStore::kJpegQuality;
        QTest::newRow("no extension") << u"copia"_s << QByteArray("jpg") << PhotoStore::kJpegQuality;
        QTest::newRow("png") << u"copia.png"_s << QByteArray("png") << -1;
        QTest::newRow("bmp") << u"copia.Bmp"_s << QByteArray("bmp") << -1;
        QTest::newRow("no encoder") << u"copia.xyz"_s << QByteArray() << -1;
    }
    // Writes a picture through savePictureToFile and compares the file byte for byte with
    // QImageWriter's output for the same picture, format and quality. An unknown extension writes
    // nothing. A null picture returns false and leaves the earlier file as it was.
    void savingAPictureToAFileEncodesByTheExtension() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, quality);
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // A diagonal of changing colours over the dark cyan fill gives the encoders detail, so
        // differences in settings show up in the bytes.
        for (int x = 0; x < 120; ++x)
            picture.setPixel(x, x * 90 / 120, qRgb(x * 2, 200, 40));
        const QString path = m_dir->filePath(name);
        QCOMPARE(PhotoStore::savePictureToFile(picture, path), !format.isEmpty());
        if (format.isEmpty()) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        QByteArray expected;
        QBuffer buffer(&expected);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, format);
        writer.setQuality(quality);
        QVERIFY(writer.write(picture));
        QCOMPARE(readFile(path), expected);
        QVERIFY(!PhotoStore::savePictureToFile(QImage(), path)); // nothing to save: the file stays
        QCOMPARE(readFile(path), expected);
    }

    // A folder named occupato.jpg at the file's place makes the write fail. A warning is shown,
    // and the frame keeps the red picture.
    void failedSaveToAFileKeepsThePicture() {
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(red));
        QVERIFY(QDir(m_dir->path()).mkdir(u"occupato.jpg"_s));
        dialogs.answers = {m_dir->filePath(u"occupato.jpg"_s)};
        click(u"btnSalvaFoto"_s);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QVERIFY(messages.asked[0].text.startsWith(u"Attenzione:"_s));
        QCOMPARE(editor()->photoFrame()->photo().full(), red);
    }

    // photo is the picture's size; drawn is where it must appear in the 1860 × 990 zoom area, the
    // same figures as the fitting rule's zoom rows.
    void zoomShowsThePhotoAsLargeAsTheScreenAllows_data() {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("small photo at its own size") << QSize(200, 150) << QRect(830, 420, 200, 150);
        QTest::newRow("large photo shrunk") << QSize(4000, 3000) << QRect(270, 0, 1320, 990);
    }
    // Sets a picture on the frame and opens the zoom window. Inside its modal loop the test checks
    // the title, the area size, the drawn rectangle and that the window is maximised. A click at
    // 2, 2, outside the photo area, keeps it open, and a click on the panel closes it. The
    // editor's photo stays untouched.
    void zoomShowsThePhotoAsLargeAsTheScreenAllows() {
        QFETCH(QSize, photo);
        QFETCH(QRect, drawn);
        openBook(1);
        QImage picture(photo, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(picture));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* zoom = qobject_cast<ZoomWindow*>(QApplication::activeModalWidget());
            QVERIFY(zoom);
            QCOMPARE(zoom->windowTitle(), u" Fai clic sulla foto per chiudere questa finestra"_s);
            QCOMPARE(zoom->photoFrame()->size(), QSize(1860, 990));
            QCOMPARE(zoom->photoFrame()->drawnRect(), drawn);
            QTRY_VERIFY(zoom->isMaximized());
            QTest::mouseClick(zoom, Qt::LeftButton, {}, {2, 2}); // outside the photo area: nothing
            QVERIFY(zoom->isVisible());
            QTest::mouseClick(zoom->findChild<QWidget*>(u"panContainer"_s), Qt::LeftButton, {}, {1, 1});
            // Reached only when every check above passed, since a failed QVERIFY returns from the
            // lambda.
            checked = true;
        });
        click(u"btnZoomFoto"_s);
        QVERIFY(checked);
        QVERIFY(editor()->findChildren<ZoomWindow*>().isEmpty());
        QCOMPARE(editor()->photoFrame()->photo().full(), picture);
    }

    // The zoom window switches between the photo fitted to the screen and its actual size, one pixel
    // of the photo on one pixel of the screen: Space and the keys 1 and 0 about the middle of the area,
    // the wheel about the pointer; at actual size a drag and the arrows move the photo, never past its
    // edges, and a drag does not close the window.
    void zoomShowsTheActualSizeAndMovesIt() {
        // coordinatePicture makes each sampled pixel tell its own position, so showsPixelForPixel
        // can prove the photo is drawn one to one at the expected origin. The guard rejects the
        // window however the lambda ends.
        openBook(1);
        const QImage picture = coordinatePicture({4000, 3000});
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(picture));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* zoom = qobject_cast<ZoomWindow*>(QApplication::activeModalWidget());
            QVERIFY(zoom);
            const auto closing = qScopeGuard([zoom] { zoom->reject(); });
            PhotoView* photo = zoom->photoFrame();
            const QRect fitted(270, 0, 1320, 990);
            QCOMPARE(photo->drawnRect(), fitted);

            // Space: the actual size, the middle of the photo in the middle of the area.
            QTest::keyClick(zoom, Qt::Key_Space);
            // Actual size, centred: (1860 − 4000) / 2 = −1070 and (990 − 3000) / 2 = −1005.
            QCOMPARE(photo->drawnRect(), QRect(-1070, -1005, 4000, 3000));
            QVERIFY(showsPixelForPixel(photo, picture, {-1070, -1005}));
            QCOMPARE(photo->cursor().shape(), Qt::OpenHandCursor);
            QTest::keyClick(zoom, Qt::Key_Space);
            QCOMPARE(photo->drawnRect(), fitted);
            QTest::keyClick(zoom, Qt::Key_1);
            QCOMPARE(photo->drawnRect(), QRect(-1070, -1005, 4000, 3000));
            QTest::keyClick(zoom, Qt::Key_0);
            QCOMPARE(photo->drawnRect(), fitted);

            // Wheel up over a point of the photo: that point stays under the pointer.
            const QPoint pointer(1200, 600);
            // The photo point under the pointer while fitted: (1200 − 270) × 4000 / 1320 ≈ 2818
            // and 600 × 3000 / 990 ≈ 1818.
            const QPointF under((pointer.x() - fitted.left()) * 4000.0 / fitted.width(),
                                (pointer.y() - fitted.top()) * 3000.0 / fitted.height());
            wheel(photo, pointer, 120);
            // A notch up switches to actual size about the pointer, so the origin becomes the
            // pointer minus that point, about −1618, −1218, within a pixel.
            const QPoint origin = photo->drawnRect().topLeft();
            QCOMPARE(photo->drawnRect().size(), QSize(4000, 3000));
            QVERIFY(std::abs(pointer.x() - origin.x() - under.x()) <= 1);
            QVERIFY(std::abs(pointer.y() - origin.y() - under.y()) <= 1);
            QVERIFY(showsPixelForPixel(photo, picture, origin));
            wheel(photo, pointer, 120); // already there: stays
            QCOMPARE(photo->drawnRect().topLeft(), origin);

            // A drag moves the photo with the pointer and leaves the window open.
            drag(photo, {900, 500}, {{850, 470}, {800, 450}});
            // Pressed at 900, 500 and released at 800, 450, the drag moved the photo by −100, −50
            // and left the window open.
            QVERIFY(zoom->isVisible());
            QCOMPARE(photo->drawnRect().topLeft(), origin + QPoint(-100, -50));
            QVERIFY(showsPixelForPixel(photo, picture, origin + QPoint(-100, -50)));
            // Never past the photo's edges: its top-left corner stays in the area's.
            drag(photo, {900, 500}, {{1900, 1000}, {3900, 2900}});
            // A drag much longer than the photo's margin stops where the photo's top-left corner
            // meets the area's, at 0, 0.
            QCOMPARE(photo->drawnRect().topLeft(), QPoint(0, 0));
            QTest::keyClick(zoom, Qt::Key_Left); // already at the left edge
            QCOMPARE(photo->drawnRect().topLeft(), QPoint(0, 0));
            QTest::keyClick(zoom, Qt::Key_Right);
            QTest::keyClick(zoom, Qt::Key_Down);
            // From 0, 0, one Right and one Down move the photo by −186 and −99, a tenth of the
            // 1860 × 990 area each.
            QCOMPARE(photo->drawnRect().topLeft(), QPoint(-186, -99));
            // A drag the other way stops where the photo's bottom-right corner meets the area's,
            // at 1859, 989, leaving the origin at 1860 − 4000 = −2140 and 990 − 3000 = −2010.
            drag(photo, {900, 500}, {{0, 0}, {-3000, -3000}});
            QCOMPARE(photo->drawnRect().bottomRight(), QPoint(1859, 989));
            QVERIFY(showsPixelForPixel(photo, picture, {1860 - 4000, 990 - 3000}));

            // Wheel down: the whole photo again.
            wheel(photo, pointer, -120);
            // Wheel down from actual size returns to the fitted rectangle and the arrow cursor,
            // and the window stays open.
            QCOMPARE(photo->drawnRect(), fitted);
            QCOMPARE(photo->cursor().shape(), Qt::ArrowCursor);
            QVERIFY(zoom->isVisible());
            checked = true;
        });
        click(u"btnZoomFoto"_s);
        QVERIFY(checked);
        QVERIFY(editor()->findChildren<ZoomWindow*>().isEmpty());
        QCOMPARE(editor()->photoFrame()->photo().full(), picture); // the editor's photo is untouched
    }

    // After a drag, the window still closes with a click (a press and release that moved less than a
    // drag), on the photo or on the panel, and with Escape.
    void zoomClosesWithAClickOrEscapeNotWithADrag_data() {
        // The three ways that must close the window after a drag at actual size.
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the photo") << u"click"_s;
        QTest::newRow("a press that barely moved") << u"nudge"_s;
        QTest::newRow("Escape") << u"escape"_s;
    }
    // Drags while fitted, when nothing moves, and again at actual size; neither closes the window.
    // The row's click, short press or Escape must then close it, and a press that moves only half
    // the drag distance counts as a click. The guard queues a reject, so the window cannot stay
    // open if the row's action failed.
    void zoomClosesWithAClickOrEscapeNotWithADrag() {
        QFETCH(QString, how);
        openBook(1);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(coordinatePicture({3000, 2000})));
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* zoom = qobject_cast<ZoomWindow*>(QApplication::activeModalWidget());
            QVERIFY(zoom);
            // Whatever happens, the window does not stay open over the rest of the tests.
            const auto closing = qScopeGuard([zoom] { QTimer::singleShot(0, zoom, &QDialog::reject); });
            PhotoView* photo = zoom->photoFrame();
            drag(photo, {900, 500}, {{880, 480}, {700, 400}}); // fitted: nothing moves, nothing closes
            QTest::keyClick(zoom, Qt::Key_1);
            drag(photo, {900, 500}, {{880, 480}, {700, 400}});
            stayedOpen = zoom->isVisible();
            const int nudge = QApplication::startDragDistance() / 2;
            if (how == u"click"_s)
                QTest::mouseClick(photo, Qt::LeftButton, {}, {600, 300});
            else if (how == u"nudge"_s)
                drag(photo, {600, 300}, {{600 + nudge, 300}});
            else
                QTest::keyClick(zoom, Qt::Key_Escape);
        });
        click(u"btnZoomFoto"_s);
        QVERIFY(stayedOpen);
        // QTRY, because the window may close on a later turn of the event loop.
        QTRY_VERIFY(editor()->findChildren<ZoomWindow*>().isEmpty());
    }

    // --- Attachments -----------------------------------------------------------------------------
    void attachmentsOfACardWithoutAny() {
        // A card with no attachments: the three names are empty and the three Apri buttons
        // disabled.
        openBook(1);
        withAttachments([](AttachmentsWindow* window) {
            for (const char* name : {"01", "02", "03"}) {
                QCOMPARE(window->findChild<QLineEdit*>(u"txtFile"_s + QLatin1String(name))->text(),
                         QString());
                QVERIFY(!window->findChild<QPushButton*>(u"btnApri"_s + QLatin1String(name))->isEnabled());
            }
            window->reject();
        });
    }

    // An attachment the desktop cannot open is not a click that does nothing: the user is told why,
    // with the file named.
    void attachmentTheDesktopCannotOpen_data() {
        // inFolder decides whether the file exists in the attachment folder; reason is the end of
        // the expected warning.
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no program for the kind of file")
            << true << u"nel sistema non c'è un programma associato a questo tipo di file."_s;
        QTest::newRow("file not in the folder") << false << u"il file non esiste."_s;
    }
    // The fake shell refuses to open. Clicking Apri for card 1's contratto1.pdf asks the shell
    // once with the quoted path, shows a warning with Ok alone, and leaves the window open. With a
    // shell that opens, a second click shows nothing more.
    void attachmentTheDesktopCannotOpen() {
        QFETCH(bool, inFolder);
        QFETCH(QString, reason);
        FakeShell shell;
        shell.opens = false;
        FakeMessages messages;
        openBook(1);
        press(u'N');
        const QString path = AttachmentFolder::folder() + u"/contratto1.pdf"_s;
        if (inFolder)
            QVERIFY(writeFile(path, "%PDF-1.4"));
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnApri01"_s)->click();
            QVERIFY(window->isVisible());
            window->reject();
        });
        QCOMPARE(shell.opened, QStringList{u"\""_s + path + u"\""_s});
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: non è stato possibile aprire il file \""_s + path + u"\": "_s + reason);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::Ok);

        // A desktop that opens it says nothing more.
        shell.opens = true;
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnApri01"_s)->click();
            window->reject();
        });
        QCOMPARE(shell.opened.size(), 2);
        QCOMPARE(messages.asked.size(), 1);
    }

    void attachingCopiesIntoTheFolder_data() {
        QTest::addColumn<bool>("alreadyThere");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("inFolder");
        // answer replies to the overwrite question, which is asked only when a file of the same
        // name is already in the folder; inFolder is what that file must hold afterwards.
        QTest::newRow("new file") << false << int(MsgAnswer::Yes) << QByteArray("nuovo");
        QTest::newRow("same name, Yes replaces") << true << int(MsgAnswer::Yes) << QByteArray("nuovo");
        QTest::newRow("same name, No keeps") << true << int(MsgAnswer::No) << QByteArray("vecchio");
    }
    // Browses a file into slot 2, opens it, sets a description with blanks, and applies. The file
    // is copied into the attachment folder, replacing an existing one only on Yes. The name and
    // the trimmed description reach the editor, and the save stores them.
    void attachingCopiesIntoTheFolder() {
        QFETCH(bool, alreadyThere);
        QFETCH(int, answer);
        QFETCH(QByteArray, inFolder);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        FakeShell shell;
        messages.answers = {MsgAnswer(answer)};
        openBook(1);
        press(u'N');
        if (alreadyThere) {
            QVERIFY(AttachmentFolder::ensureFolder());
            QVERIFY(writeFile(AttachmentFolder::folder() + u"/contratto.pdf"_s, "vecchio"));
        }
        const QString source = m_dir->filePath(u"scrivania/contratto.pdf"_s);
        QVERIFY(QDir().mkpath(m_dir->filePath(u"scrivania"_s)));
        QVERIFY(writeFile(source, "nuovo"));
        dialogs.answers = {source};
        withAttachments([&](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnSfoglia02"_s)->click();
            QCOMPARE(window->findChild<QLineEdit*>(u"txtFile02"_s)->text(), u"contratto.pdf"_s);
            QVERIFY(window->findChild<QPushButton*>(u"btnApri02"_s)->isEnabled());
            window->findChild<QPushButton*>(u"btnApri02"_s)->click();
            window->findChild<QLineEdit*>(u"txtDesc02"_s)->setText(u"  Contratto firmato  "_s);
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(dialogs.asked[0].title, u"Selezionare il file da allegare:"_s);
        QCOMPARE(messages.asked.size(), alreadyThere ? 1 : 0);
        if (alreadyThere)
            QCOMPARE(messages.asked[0].text, AttachmentsWindow::overwriteQuestion());
        QCOMPARE(readFile(AttachmentFolder::folder() + u"/contratto.pdf"_s), inFolder);
        QCOMPARE(shell.opened, QStringList{u"\""_s + AttachmentFolder::folder() + u"/contratto.pdf\""_s});
        QCOMPARE(editor()->attachments()[1], u"contratto.pdf"_s);
        QCOMPARE(editor()->attachments()[4], u"Contratto firmato"_s);
        press(u'S');
        QCOMPARE(storedCard(1).field(CardRecord::File02), u"contratto.pdf"_s);
        QCOMPARE(storedCard(1).field(CardRecord::Desc02), u"Contratto firmato"_s);
    }

    // A file whose copy into the folder failed (a full disk) is never saved as the card's attachment:
    // the save says so and the card keeps the attachment it had in that slot.
    void attachmentWhoseCopyFailedIsNotSaved() {
        FakeFileDialogs dialogs;
        FakeMessages messages;
        // Three Ok answers queued in case several warnings appear; the test counts the messages
        // itself.
        messages.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok};
        openBook(1);
        press(u'N');
        const QString source = m_dir->filePath(u"scrivania/liberatoria.pdf"_s);
        QVERIFY(writeFile(source, QByteArray(50000, 'l')));
        dialogs.answers = {source};
        {
            // While this replacer is in scope, the copy into the attachment folder meets a full
            // disk; struck() confirms the fault actually happened.
            FaultyReplacer full(2, FaultyFileSystem::Kind::DiskFull);
            withAttachments([&](AttachmentsWindow* window) {
                window->findChild<QPushButton*>(u"btnSfoglia01"_s)->click();
                window->findChild<QLineEdit*>(u"txtDesc01"_s)->setText(u"Liberatoria firmata"_s);
                window->findChild<QPushButton*>(u"btnApplica"_s)->click();
            });
            QVERIFY(full.struck());
        }
        // The failed copy leaves no file of that name in the folder.
        QVERIFY(!AttachmentFolder::contains(u"liberatoria.pdf"_s));
        // Told at once, with the system's reason.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(
            messages.asked[0].text,
            u"Attenzione: non è stato possibile copiare il file \"%1\" nella cartella Documenti_Allegati: "
            u"il disco è pieno (%2).\r\n\r\nLa scheda, se salvata, conserva l'allegato che aveva."_s.arg(
                source, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // A title change gives the save something to write. The save stores it, keeps
        // contratto1.pdf with no description in slot 1, and warns that the new file was not
        // attached.
        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Con liberatoria"_s);
        const qsizetype before = messages.asked.size();
        press(u'S');
        QCOMPARE(messages.asked.size(), before + 2);
        QCOMPARE(messages.asked[before].text, EditorWindow::overwrittenMessage());
        QCOMPARE(messages.asked[before + 1].kind, MsgKind::Warning);
        QCOMPARE(
            messages.asked[before + 1].text,
            u"Attenzione: la scheda è stata salvata in archivio, ma senza il file allegato "
            u"\"liberatoria.pdf\": la copia nella cartella Documenti_Allegati non è riuscita, e la scheda "
            u"conserva gli allegati che aveva.\r\n\r\nAccertarsi che il disco abbia spazio libero e "
            u"allegare di nuovo il file."_s);
        const CardRecord stored = storedCard(1);
        QCOMPARE(stored.field(CardRecord::Titolo), u"Con liberatoria"_s);
        QCOMPARE(stored.field(CardRecord::File01), u"contratto1.pdf"_s);
        QCOMPARE(stored.field(CardRecord::Desc01), QString());
        QCOMPARE(editor()->attachments()[0], u"contratto1.pdf"_s);
        QVERIFY(!editor()->hasUnsavedChanges());
    }

    // A file dropped anywhere on one of the three places (its fields, label, button or frame) fills
    // that place as its "Sfoglia" does; a folder, or a drop beside the places, is refused.
    void fileDroppedOnAPlace_data() {
        // target is the object name the file is dropped on, dropped the file or folder name, and
        // place the index of the value expected to change, -1 when the drop is refused.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<int>("place"); // -1: refused
        QTest::newRow("the file's field") << u"txtFile02"_s << u"contratto.pdf"_s << 1;
        // Values indexes 0 to 2 hold the three places' files, so a drop on Desc03 fills place 2's
        // file, not its description.
        QTest::newRow("the description") << u"txtDesc03"_s << u"contratto.pdf"_s << 2;
        QTest::newRow("the label") << u"lblFile01"_s << u"contratto.pdf"_s << 0;
        QTest::newRow("the browse button") << u"btnSfoglia02"_s << u"contratto.pdf"_s << 1;
        QTest::newRow("the frame") << u"shpSlot03"_s << u"contratto.pdf"_s << 2;
        QTest::newRow("a folder") << u"txtFile01"_s << u"scrivania"_s << -1;
        QTest::newRow("beside the places") << u"btnApplica"_s << u"contratto.pdf"_s << -1;
    }
    // Drops a file on the row's widget. A taken drop copies it into the folder and sets the
    // place's name, leaving every description as it was, with no dialog and no message.
    void fileDroppedOnAPlace() {
        QFETCH(QString, target);
        QFETCH(QString, dropped);
        QFETCH(int, place);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        press(u'N');
        QVERIFY(writeFile(m_dir->filePath(u"scrivania/contratto.pdf"_s), "firmato"));
        const QString path =
            dropped == u"scrivania"_s ? m_dir->filePath(dropped) : m_dir->filePath(u"scrivania/"_s + dropped);
        withAttachments([&](AttachmentsWindow* window) {
            const AttachmentsWindow::Values before = window->values();
            const bool taken = dropFiles(window->findChild<QWidget*>(target), QStringList{path});
            AttachmentsWindow::Values expected = before;
            if (place >= 0)
                expected[std::size_t(place)] = u"contratto.pdf"_s;
            const AttachmentsWindow::Values after = window->values();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
            QCOMPARE(taken, place >= 0);
            QCOMPARE(after, expected); // the place's file, and no description changed
        });
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(messages.asked.isEmpty());
        if (place >= 0) {
            QCOMPARE(readFile(AttachmentFolder::folder() + u"/contratto.pdf"_s), "firmato"_ba);
            QCOMPARE(editor()->attachments()[place], u"contratto.pdf"_s);
        } else {
            QVERIFY(!QFileInfo::exists(AttachmentFolder::folder() + u"/contratto.pdf"_s));
        }
    }

    // A pipe chosen in the file window is named, never waited on: the slot and the folder stay as they
    // were, also when a file already there would have its bytes compared with the pipe's.
    void pipeChosenAsAnAttachment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("inFolder"); // a file already in the folder, or none
        QTest::newRow("a name the card stores") << u"contratto.pdf"_s << QString();
        // A name the card cannot store becomes modella_Lucja.txt. A file of that name already in
        // the folder would have its bytes compared with the pipe's, which must not happen either.
        QTest::newRow("a name the card cannot store, its own taken")
            << u"modella_Łucja.txt"_s << u"modella_Lucja.txt"_s;
    }
    // A FIFO chosen in the file dialog must be refused with a warning naming it. The slot stays
    // empty, the folder listing stays unchanged, and the watchdog must report that it freed no
    // reader.
    void pipeChosenAsAnAttachment() {
        QFETCH(QString, name);
        QFETCH(QString, inFolder);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        openBook(1);
        press(u'N');
        QVERIFY(AttachmentFolder::ensureFolder());
        if (!inFolder.isEmpty())
            QVERIFY(writeFile(AttachmentFolder::folder() + u'/' + inFolder, "prima"));
        const QStringList before = entriesOf(AttachmentFolder::folder());
        QVERIFY(QDir().mkpath(m_dir->filePath(u"scrivania"_s)));
        const QString source = m_dir->filePath(u"scrivania/"_s + name);
        PipeWatchdog pipe(source);
        QVERIFY(pipe.made());
        dialogs.answers = {source};
        QString slot;
        withAttachments([&](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnSfoglia02"_s)->click();
            slot = window->findChild<QLineEdit*>(u"txtFile02"_s)->text();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(slot, QString());
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(
            messages.asked[0].text,
            u"Attenzione: il file \"%1\" non può essere allegato: non è un file ma una pipe (FIFO)."_s.arg(
                source));
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(editor()->attachments()[1], QString());
        QCOMPARE(entriesOf(AttachmentFolder::folder()), before);
        QVERIFY(!pipe.freedAReader());
    }

    // Choosing the very file that lies in the folder never damages it, whatever the answer.
    void attachingAFileOntoItself_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgAnswer::Yes);
        QTest::newRow("no") << int(MsgAnswer::No);
    }
    // The file chosen is the very file in the attachment folder. The overwrite question is asked
    // once, and the content stays the same after both Yes and No.
    void attachingAFileOntoItself() {
        QFETCH(int, answer);
        FakeFileDialogs dialogs;
        FakeMessages messages;
        messages.answers = {MsgAnswer(answer)};
        openBook(1);
        QVERIFY(AttachmentFolder::ensureFolder());
        const QString inFolder = AttachmentFolder::folder() + u"/liberatoria.pdf"_s;
        QVERIFY(writeFile(inFolder, "contenuto prezioso"));
        dialogs.answers = {inFolder};
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnSfoglia01"_s)->click();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(readFile(inFolder), QByteArray("contenuto prezioso"));
        QCOMPARE(editor()->attachments()[0], u"liberatoria.pdf"_s);
    }

    // A file whose name the card cannot store is kept under one it can, never over another file.
    void attachingAFileWhoseNameTheCardCannotStore() {
        // A name containing Ł is stored as modella_Lucja.txt. A different file with the same name
        // gets "modella_Lucja (2).txt", and the same file chosen again reuses the name it already
        // has. Nothing asks, because no file stood in the way.
        FakeFileDialogs dialogs;
        FakeMessages messages;
        FakeShell shell;
        openBook(1);
        press(u'N');
        const QString folder = AttachmentFolder::folder();
        const QString first = m_dir->filePath(u"scrivania/modella_Łucja.txt"_s);
        const QString second = m_dir->filePath(u"altrove/modella_Łucja.txt"_s);
        QVERIFY(writeFile(first, "prima"));
        QVERIFY(writeFile(second, "seconda"));

        dialogs.answers = {first};
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnSfoglia01"_s)->click();
            QCOMPARE(window->findChild<QLineEdit*>(u"txtFile01"_s)->text(), u"modella_Lucja.txt"_s);
            window->findChild<QPushButton*>(u"btnApri01"_s)->click();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(entriesOf(folder), QStringList{u"modella_Lucja.txt"_s});
        QCOMPARE(readFile(folder + u"/modella_Lucja.txt"_s), "prima"_ba);
        QCOMPARE(shell.opened, QStringList{u"\""_s + folder + u"/modella_Lucja.txt\""_s});
        QCOMPARE(editor()->attachments()[0], u"modella_Lucja.txt"_s);

        // Another file of the same name: a name of its own; the same file again: the name it has.
        dialogs.answers = {second, first};
        // The dialog answers slot 2 with the second file and slot 3 with the first.
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnSfoglia02"_s)->click();
            QCOMPARE(window->findChild<QLineEdit*>(u"txtFile02"_s)->text(), u"modella_Lucja (2).txt"_s);
            window->findChild<QPushButton*>(u"btnSfoglia03"_s)->click();
            QCOMPARE(window->findChild<QLineEdit*>(u"txtFile03"_s)->text(), u"modella_Lucja.txt"_s);
            window->findChild<QPushButton*>(u"btnApri02"_s)->click();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QVERIFY(messages.asked.isEmpty()); // no file was in the way: nothing to ask
        QCOMPARE(entriesOf(folder), (QStringList{u"modella_Lucja (2).txt"_s, u"modella_Lucja.txt"_s}));
        QCOMPARE(readFile(folder + u"/modella_Lucja.txt"_s), "prima"_ba);
        QCOMPARE(readFile(folder + u"/modella_Lucja (2).txt"_s), "seconda"_ba);
        QCOMPARE(shell.opened.last(), u"\""_s + folder + u"/modella_Lucja (2).txt\""_s);

        press(u'S');
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
        QCOMPARE(storedCard(1).field(CardRecord::File01), u"modella_Lucja.txt"_s);
        QCOMPARE(storedCard(1).field(CardRecord::File02), u"modella_Lucja (2).txt"_s);
        QCOMPARE(storedCard(1).field(CardRecord::File03), u"modella_Lucja.txt"_s);
    }

    // The descriptions keep what a card stores, at most the 250 characters it stores; the balloon at
    // the field says what became of every character that could not be kept as it came.
    void descriptionsKeepWhatTheBookStores() {
        // The three descriptions carry the validator. A paste reports its changes in a balloon at
        // the field, a typed emoji is reported on its own, and a paste of 250 x's after 27
        // characters keeps 223 and reports the 27 left out.
        openBook(1);
        press(u'N');
        withAttachments([](AttachmentsWindow* window) {
            for (const char* name : {"txtDesc01", "txtDesc02", "txtDesc03"}) {
                auto* description = window->findChild<QLineEdit*>(QString::fromLatin1(name));
                QVERIFY(qobject_cast<const StorableTextValidator*>(description->validator()));
            }
            auto* description = window->findChild<QLineEdit*>(u"txtDesc02"_s);
            description->setFocus();
            QGuiApplication::clipboard()->setText(u"Liberatoria ★ firmata a Łódź"_s);
            QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(description->text(), u"Liberatoria  firmata a Lódz"_s);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), u"Sostituiti Ł → L, ź → z; non inserito «★»"_s + bookKeeps());
            typeCharacters(description, u"📷"_s);
            QCOMPARE(QToolTip::text(), u"Non inserito «📷»"_s + bookKeeps());
            QGuiApplication::clipboard()->setText(QString(250, u'x'));
            QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(description->text(), u"Liberatoria  firmata a Lódz"_s + QString(223, u'x'));
            QCOMPARE(QToolTip::text(),
                     u"Non sono stati inseriti 27 caratteri oltre i 250 che la descrizione del 2° "
                     "file allegato può contenere."_s);
            QToolTip::hideText();
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(editor()->attachments()[4], u"Liberatoria  firmata a Lódz"_s + QString(223, u'x'));
    }

    // Clearing slot 1 with its picture empties only the file name. The description stays, and the
    // file remains in the folder.
    void clearingASlotKeepsDescriptionAndFile() {
        FakeMessages messages;
        openBook(1);
        press(u'N'); // contratto1.pdf with "Liberatoria 1" in slot 3's description
        QVERIFY(AttachmentFolder::ensureFolder());
        QVERIFY(writeFile(AttachmentFolder::folder() + u"/contratto1.pdf"_s, "pdf"));
        editor()->setAttachments(std::array<QString, 6>{u"contratto1.pdf"_s, QString(), QString(),
                                                        u"Il contratto"_s, QString(), QString()});
        withAttachments([](AttachmentsWindow* window) {
            QVERIFY(window->findChild<QPushButton*>(u"btnApri01"_s)->isEnabled());
            QTest::mouseClick(window->findChild<Picture*>(u"imgCancella01"_s), Qt::LeftButton);
            QVERIFY(!window->findChild<QPushButton*>(u"btnApri01"_s)->isEnabled());
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(editor()->attachments()[0], QString());
        QCOMPARE(editor()->attachments()[3], u"Il contratto"_s);
        QVERIFY(QFile::exists(AttachmentFolder::folder() + u"/contratto1.pdf"_s));
    }

    // Applied attachments belong only to the card on screen. A 300-character description is cut to
    // 250, leaving with No drops it, and coming back shows the stored card. A 300-character
    // description set from code is cut to 250 when saved.
    void appliedButUnsavedAttachmentsAreDropped() {
        openBook(2);
        press(u'N');
        const QByteArray before = readFile(archive());
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QLineEdit*>(u"txtDesc01"_s)->setText(QString(300, u'd'));
            window->findChild<QPushButton*>(u"btnApplica"_s)->click();
        });
        QCOMPARE(editor()->attachments()[3].size(), 250); // the description holds what a card stores
        {
            FakeMessages dropped;
            dropped.answers << MsgAnswer::No;
            press(u'N');
            QCOMPARE(dropped.asked.size(), 1);
            press(u'P');
        }
        QCOMPARE(readFile(archive()), before);
        QCOMPARE(editor()->attachments()[0], u"contratto1.pdf"_s);
        QCOMPARE(editor()->attachments()[3], QString());
        // Saved, a 300-character description keeps its first 250 bytes.
        editor()->setAttachments(std::array<QString, 6>{QString(), QString(), QString(), QString(300, u'd'),
                                                        QString(), QString()});
        // The save's confirmation goes to this FakeMessages.
        FakeMessages messages;
        press(u'S');
        QCOMPARE(storedCard(1).field(CardRecord::Desc01), QString(250, u'd'));
    }

    // Annulla drops the typed description. A window not opened from the editor ignores Applica and
    // stays open.
    void cancelKeepsTheSlotsAndATagIsNeeded() {
        openBook(1);
        editor()->setAttachments(
            std::array<QString, 6>{u"a.pdf"_s, QString(), QString(), QString(), QString(), QString()});
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QLineEdit*>(u"txtDesc01"_s)->setText(u"cambiata"_s);
            window->findChild<QPushButton*>(u"btnAnnulla"_s)->click();
        });
        QCOMPARE(editor()->attachments()[3], QString());

        AttachmentsWindow untagged(editor());
        untagged.show();
        untagged.findChild<QPushButton*>(u"btnApplica"_s)->click();
        QVERIFY(untagged.isVisible());
    }

    // Return does what "Applica e chiudi" does, or what the button that has the focus does; Escape
    // leaves as "Annulla" does, dropping what was typed.
    void keysOfTheAttachmentsWindow_data() {
        // focus is the widget the key is pressed in, key the key, applied whether the typed
        // description reaches the editor, and fileDialogs how many file dialogs must have been
        // opened.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("fileDialogs");
        QTest::newRow("Return in a description applies")
            << u"txtDesc02"_s << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Return on a file name applies") << u"txtFile01"_s << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Return on Applica e chiudi") << u"btnApplica"_s << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Return on Annulla") << u"btnAnnulla"_s << int(Qt::Key_Return) << false << 0;
        QTest::newRow("Return on Sfoglia chooses a file")
            << u"btnSfoglia02"_s << int(Qt::Key_Return) << false << 1;
        QTest::newRow("Escape in a description") << u"txtDesc02"_s << int(Qt::Key_Escape) << false << 0;
    }
    // Opens the window over a card with a.pdf and "Prima", types a description in slot 2, and
    // presses the key in the row's widget. The guard records whether the key closed the window and
    // rejects it otherwise. Return on Sfoglia opens a cancelled dialog and leaves the window open.
    void keysOfTheAttachmentsWindow() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, applied);
        QFETCH(int, fileDialogs);
        FakeFileDialogs dialogs; // answers as a cancelled dialog
        openBook(1);
        editor()->setAttachments(
            std::array<QString, 6>{u"a.pdf"_s, QString(), QString(), u"Prima"_s, QString(), QString()});
        bool closedByTheKey = false;
        withAttachments([&](AttachmentsWindow* window) {
            const auto closeAnyway = qScopeGuard([&] {
                closedByTheKey = !window->isVisible();
                if (!closedByTheKey)
                    window->reject();
            });
            window->findChild<QLineEdit*>(u"txtDesc02"_s)->setText(u"Liberatoria"_s);
            auto* start = window->findChild<QWidget*>(focus);
            start->setFocus();
            QTRY_VERIFY(start->hasFocus());
            QTest::keyClick(start, Qt::Key(key));
        });
        QCOMPARE(closedByTheKey, fileDialogs == 0);
        QCOMPARE(dialogs.asked.size(), fileDialogs);
        QCOMPARE(editor()->attachments()[0], u"a.pdf"_s);
        QCOMPARE(editor()->attachments()[3], u"Prima"_s);
        QCOMPARE(editor()->attachments()[4], applied ? u"Liberatoria"_s : QString());
    }

    // Long names and descriptions are read from their beginning, as the window opens and after a file
    // is chosen.
    void attachmentFieldsShowTheirBeginning() {
        // Slots filled with texts longer than their fields. Each must show its first character
        // when the window opens, and the third name must too after it is chosen with Sfoglia. A
        // firstShown result of 0 counts as shown from the start.
        FakeFileDialogs dialogs;
        FakeMessages messages;
        const QString name = u"Contratto di cessione dei diritti d'immagine firmato dalla modella.pdf"_s;
        const QString description =
            u"Contratto firmato dalla modella e dal fotografo per il servizio in spiaggia di agosto"_s;
        openBook(1);
        editor()->setAttachments(
            std::array<QString, 6>{name, name, QString(), description, description, description});
        const QString source = m_dir->filePath(u"scrivania/"_s + name);
        QVERIFY(QDir().mkpath(m_dir->filePath(u"scrivania"_s)));
        QVERIFY(writeFile(source, "firmato"));
        dialogs.answers = {source};
        QStringList shownFromTheStart;
        withAttachments([&](AttachmentsWindow* window) {
            const auto closeAnyway = qScopeGuard([window] { window->reject(); });
            for (const char* field : {"txtFile01", "txtFile02", "txtDesc01", "txtDesc02", "txtDesc03"}) {
                auto* edit = window->findChild<QLineEdit*>(QLatin1String(field));
                // Each text is wider than its field, so showing its beginning is not automatic.
                QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width());
                if (firstShown(edit) == 0)
                    shownFromTheStart << edit->objectName();
            }
            auto* third = window->findChild<QLineEdit*>(u"txtFile03"_s);
            window->findChild<QPushButton*>(u"btnSfoglia03"_s)->click();
            QCOMPARE(third->text(), name);
            if (firstShown(third) == 0)
                shownFromTheStart << third->objectName();
        });
        QCOMPARE(shownFromTheStart, QStringList({u"txtFile01"_s, u"txtFile02"_s, u"txtDesc01"_s,
                                                 u"txtDesc02"_s, u"txtDesc03"_s, u"txtFile03"_s}));
    }

    // A name with folder parts, as another program might store, never reaches outside the folder.
    void namesWithFolderPartsOpenNothing() {
        // Names with folder parts open nothing: the Apri buttons reach no shell, pathOf gives an
        // empty path, and copyIn refuses.
        FakeShell shell;
        openBook(1);
        editor()->setAttachments(std::array<QString, 6>{u"../Giulia.wmn"_s, u"/etc/passwd"_s, QString(),
                                                        QString(), QString(), QString()});
        withAttachments([](AttachmentsWindow* window) {
            window->findChild<QPushButton*>(u"btnApri01"_s)->click();
            window->findChild<QPushButton*>(u"btnApri02"_s)->click();
            window->reject();
        });
        QVERIFY(shell.opened.isEmpty());
        QVERIFY(AttachmentFolder::pathOf(u"../Giulia.wmn"_s).isEmpty());
        QVERIFY(!AttachmentFolder::copyIn(archive(), u"../copia.wmn"_s));
    }

private:
    // A picture whose every pixel tells where it lies: red and green the low bits of x and y, blue
    // their high bits.
    static QImage coordinatePicture(QSize size) {
        // Red and green take the low 8 bits of x and y. Blue packs x >> 8 into its upper four bits
        // and y >> 8 into its lower four. Pixel 300, 260 is red 44, green 4, blue 17. Positions
        // stay distinct while both coordinates are below 4096.
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
        }
        return picture;
    }
    // What the photo area shows is the picture pixel for pixel, its top-left corner at `origin`.
    static bool showsPixelForPixel(QWidget* area, const QImage& picture, QPoint origin) {
        // Compares seven points (the four corners, the middle, the pixel right of it, and one near
        // a third) against the picture pixel at that point minus origin.
        const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = shown.width() - 1;
        const int h = shown.height() - 1;
        for (QPoint at : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w / 2, h / 2),
                          QPoint(w / 2 + 1, h / 2), QPoint(w / 3, h / 3 + 1)}) {
            if (shown.pixel(at) != picture.pixel(at - origin)) {
                qWarning("at %d,%d: shown %08x, photo %08x", at.x(), at.y(), shown.pixel(at),
                         picture.pixel(at - origin));
                return false;
            }
        }
        return true;
    }
    // The mouse wheel turned over the widget at a point, in eighths of a degree (120: one notch up).
    static void wheel(QWidget* widget, QPoint at, int delta) {
        // The wheel event carries the angle delta in its y. The position and its global mapping
        // are given so the photo can zoom about that point.
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    // The left button pressed at a point of the widget, moved through the others, released at the last.
    static void drag(QWidget* widget, QPoint from, const QList<QPoint>& through) {
        // Sends the events straight to the widget, without the window system, so the drag passes
        // through exactly the points given.
        const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (QPoint at : through)
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        // With no points to move through, the release lands on the press point, which makes the
        // drag a click.
        send(QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), Qt::LeftButton,
             Qt::NoButton);
    }
    void click(const QString& control) {
        // Every command button of the editor is a Picture found by its object name.
        QTest::mouseClick(editor()->findChild<Picture*>(control), Qt::LeftButton);
    }
    // Clicks Allega file and runs the steps inside the attachments window's modal loop. ran proves
    // the window opened and the steps reached their end. After the click, the window must be gone
    // from the editor's children.
    template <class Steps> void withAttachments(Steps steps) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<AttachmentsWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            steps(window);
            ran = true;
        });
        click(u"cmdFile"_s);
        QVERIFY(ran);
        QVERIFY(editor()->findChildren<AttachmentsWindow*>().isEmpty());
    }
    QLineEdit* dateField() { return editor()->findChild<QLineEdit*>(u"txtData"_s); }
    // Sets the three texts a save needs. The date goes through setDateText, since the date field
    // is read-only.
    void fill(const QString& title, const QString& date, const QString& location) {
        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(title);
        editor()->setDateText(date);
        editor()->findChild<QLineEdit*>(u"txtLocation"_s)->setText(location);
    }
    // position is 1-based; a short file gives fewer bytes or none.
    QByteArray storedBytes(int position) {
        return readFile(archive()).mid((position - 1) * kRecord, kRecord);
    }
    // Copies the record's bytes into a fresh CardRecord. When the file is too short for the card,
    // the bytes not copied keep the fresh record's values.
    CardRecord storedCard(int position) {
        CardRecord c;
        const QByteArray bytes = storedBytes(position);
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(c.bytes().data()));
        return c;
    }
    EditorWindow* editor() { return m_windows->editor(); }
    // Another copy of the program, in a process of its own, saves a card of the book.
    void otherCopySaves(int position, const QStringList& changes) {
        // Runs the other_copy helper with the program folder, the test book's name, the position,
        // and changes such as "Titolo=Da B" or "photo=" with a file. The helper exits 0 only when
        // the card was saved with its photo, so anything else fails the test.
        QProcess other;
        other.start(QString::fromUtf8(LUMIVERA_OTHER_COPY),
                    QStringList{m_dir->path(), u"Giulia"_s, QString::number(position)} + changes);
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
    }
    // Starts the program again under other regional settings, which hold until the test ends.
    void startUnder(const QString& locale) {
        // The window set is destroyed before the locale changes and made again afterwards, so
        // every window is built under the new settings. cleanup() restores the locale.
        m_windows.reset();
        ProcessFormats::setSystemLocale(QLocale(locale));
        m_windows = std::make_unique<WindowSet>();
    }
    QString archive() { return m_dir->filePath(u"Giulia.wmn"_s); }
    // Writes a book of the given number of cards, opens it in the editor on a new card, and waits
    // until the window is on screen so focus and grabs work.
    void openBook(int cards) {
        writeBook(archive(), cards);
        editor()->openBook(u"Giulia"_s, archive());
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
    }
    // Returns the text of a line edit, or otherwise of a label, with that name.
    QString field(const QString& name) {
        if (auto* edit = editor()->findChild<QLineEdit*>(name))
            return edit->text();
        return editor()->findChild<QLabel*>(name)->text();
    }
    // F, P, N, L, S and D click their named buttons; any other letter, C in these tests, clicks
    // Nuovo.
    void press(QChar move) {
        const char* command = move == u'F'   ? "cmdPrimo"
                              : move == u'P' ? "cmdIndietro"
                              : move == u'N' ? "cmdAvanti"
                              : move == u'L' ? "cmdUltimo"
                              : move == u'S' ? "cmdSalva"
                              : move == u'D' ? "cmdDuplica"
                                             : "cmdNuovo";
        QTest::mouseClick(editor()->findChild<Picture*>(QString::fromLatin1(command)), Qt::LeftButton);
    }

    // Owns the scratch program folder for one test; init() replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The launcher and editor windows, destroyed in cleanup() before the locale is reset.
    std::unique_ptr<WindowSet> m_windows;
};

LUMIVERA_WINDOW_TEST_MAIN(TestEditor)
#include "tst_editor.moc"
