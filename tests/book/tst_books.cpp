// Creating, listing, opening and deleting books through their windows, with what reached the disk.
#include "FakeMessages.h"
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "TestTyping.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "app/LauncherWindow.h"
#include "app/WindowSet.h"
#include "base/ProgramFolder.h"
#include "base/TextRules.h"
#include "book/core/ArchiveJournal.h"
#include "book/core/BookArchive.h"
#include "book/core/CardRecord.h"
#include "book/windows/ArchiveMessages.h"
#include "book/windows/CreateBookWindow.h"
#include "book/windows/OpenBookWindow.h"
#include "editor/windows/EditorWindow.h"
#include "ui/GuideWindow.h"
#include "ui/Picture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Creates the file, or empties it if it exists, since a write-only QFile open truncates, and then
// writes content. With the default empty content the file has zero bytes, which is how most tests
// lay down an empty book archive.
void touch(const QString& path, const QByteArray& content = {}) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Lists the folder's files and subfolders, without . and .., sorted by name, so a test can compare
// what reached the disk against an exact list. Hidden entries are left out, so tests that must
// also catch hidden files list the folder again with QDir::Hidden.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// The question before a book is deleted, as it begins.
const QString kDeleteQuestion =
    u"Si sta per eliminare il book fotografico selezionato. Si ricorda che il file "
    u"eliminato non potrà essere recuperato.\r\n\r\nSi conferma l'eliminazione "
    u"dell'archivio?"_s;

// Presses the left mouse button on the window's Picture with that object name; every button press
// in these tests goes through here.
void click(QWidget* window, const QString& picture) {
    QTest::mouseClick(child<Picture>(window, picture), Qt::LeftButton);
}

// The title and text of the guide window that the next action opens, read when it shows.
struct GuideSeen {
    QString title;
    QString text;
};

// Queues a zero-delay timer, so the lambda runs once the event loop turns, which is inside the
// guide's modal loop after the next action opens it. It must be called before that action, because
// the checks after the action expect seen to be filled once the action returns.
void readGuideWhenItOpens(GuideSeen* seen) {
    QTimer::singleShot(0, [seen] {
        // If no guide window is the active modal widget at that moment, the cast gives null and
        // the check fails.
        auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
        QVERIFY(guide);
        seen->title = child<QLabel>(guide, u"lblTitolo"_s)->text();
        seen->text = child<QPlainTextEdit>(guide, u"txtGuida"_s)->toPlainText();
        // Accepting closes the guide and ends its modal loop, so the key press or click that
        // opened it can return to the test.
        guide->accept();
    });
}

} // namespace

// Each test starts from a new scratch program folder and a new set of windows with the launcher
// showing. It drives the windows with clicks and keys, and FakeMessages records each message the
// windows ask. Afterwards it checks the folder's contents, the recorded messages and which windows
// are visible.
class TestBooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. scratchProgramFolder gives a temporary folder, checked to be valid,
    // which the windows use as the program folder, and the launcher of a new WindowSet is shown,
    // so every test begins with the launcher alone.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_windows = std::make_unique<WindowSet>();
        m_windows->launcher()->show();
    }
    // Destroys the windows before the next init, then lets events run until no modal window is
    // left, so a message or guide left open cannot carry into the next test.
    void cleanup() {
        m_windows.reset();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // --- Create ----------------------------------------------------------------------------------
    void archiveAccessMessageIsAnErrorWithOkCancel() {
        // Made before the call, so the message that showArchiveAccessMessage shows is recorded in
        // asked. Exactly one is expected: an error with OK and Cancel.
        FakeMessages messages;
        showArchiveAccessMessage();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(messages.asked[0].text.startsWith(u"Attenzione: il sistema non permette"_s));
        QCOMPARE(messages.asked[0].kind, MsgKind::Error);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
    }

    // Typing a name with blanks around it and pressing apply must leave exactly one file of zero
    // bytes, named after the trimmed name with .wmn added. There must be one information message,
    // and the launcher must be the only visible window.
    void createsTheEmptyArchiveUnderTheTrimmedName() {
        FakeMessages messages;
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* crea = m_windows->createBook();
        auto* txtFile = child<QLineEdit>(crea, u"txtFile"_s);
        // The name field must receive focus when the create window opens; QTRY_VERIFY lets pending
        // events run until it does.
        QTRY_VERIFY(txtFile->hasFocus());
        QTest::keyClicks(txtFile, u"  Giulia estate 2026  "_s);
        click(crea, u"btnApplica"_s);

        // The typed text has two blanks on each side; both pairs go, and .wmn is appended to what
        // is left to name the single entry.
        QCOMPARE(entries(m_dir->path()), QStringList{u"Giulia estate 2026.wmn"_s});
        QCOMPARE(QFileInfo(m_dir->filePath(u"Giulia estate 2026.wmn"_s)).size(), 0);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, CreateBookWindow::createdMessage());
        QCOMPARE(messages.asked[0].kind, MsgKind::Information);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});

        // The field is empty again at the next showing.
        click(m_windows->launcher(), u"btnCrea"_s);
        // The field pointer taken before is used again, so this expects the same create window to
        // be shown a second time with its field cleared.
        QCOMPARE(txtFile->text(), QString());
    }

    // Each row is a name that must be refused with the given message: blanks only, an existing
    // name with blanks around it, a slash, a backslash, exactly two dots, or a control character
    // inside the name.
    void refusedNamesCreateNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << u"   "_s << CreateBookWindow::noNameMessage();
        QTest::newRow("name used") << u" Giulia "_s << CreateBookWindow::nameTakenMessage();
        // These texts come in through setText, as the comment below says, so the refusal at apply
        // time is checked on its own, apart from any typing filter.
        QTest::newRow("pasted slash") << u"../fuori"_s << CreateBookWindow::unsafeNameMessage();
        QTest::newRow("pasted backslash") << u"a\\b"_s << CreateBookWindow::unsafeNameMessage();
        QTest::newRow("dot dot") << u".."_s << CreateBookWindow::unsafeNameMessage();
        QTest::newRow("control character") << u"Giu\u0007lia"_s << CreateBookWindow::unsafeNameMessage();
    }
    void refusedNamesCreateNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // An empty existing book lies in the folder in every row, so the name-used row has a name
        // to collide with.
        touch(m_dir->filePath(u"Giulia.wmn"_s));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* txtFile = child<QLineEdit>(m_windows->createBook(), u"txtFile"_s);
        txtFile->setText(typed); // as pasted: the typing filter does not see it
        click(m_windows->createBook(), u"btnApplica"_s);

        // Exactly one warning is expected, with the row's own text and OK and Cancel; no second
        // message may follow.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, message);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        // Also requires every refusal text to begin with the same warning word.
        QVERIFY(message.startsWith(u"Attenzione:"_s));
        // Only the existing archive may remain. The second listing includes hidden entries, so a
        // hidden file made by the attempt would show up as a second entry.
        QCOMPARE(entries(m_dir->path()), QStringList{u"Giulia.wmn"_s});
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                 1);
        // The create window stays open and keeps the text as it was, so the user can correct it.
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->createBook()});
        QCOMPARE(txtFile->text(), typed);
    }

    // A name that differs from a book's only in the case of its letters, in any alphabet, or in how its
    // accents are encoded, names the same files on a FAT or exFAT key and on Windows and macOS disks: it
    // is refused as a name in use and nothing is made. A name that differs otherwise makes its book.
    void namesAlikeButForCase_data() {
        QTest::addColumn<QString>("existing"); // the entry already in the program folder
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // The rows up to the last three expect a refusal. Each pairs an existing file with a typed
        // name that differs from it only in letter case, blanks around it, how an accent is
        // encoded, or the case of the extension.
        QTest::newRow("small letters") << u"Giulia.wmn"_s << u"giulia"_s << true;
        QTest::newRow("capitals") << u"Giulia.wmn"_s << u"GIULIA"_s << true;
        QTest::newRow("mixed, blanks around") << u"giulia estate.wmn"_s << u"  Giulia Estate "_s << true;
        QTest::newRow("accented capital") << u"Èlena.wmn"_s << u"èlena"_s << true;
        QTest::newRow("accented small letter") << u"noè.wmn"_s << u"NOÈ"_s << true;
        // The existing file spells the accented capital as a plain E followed by the combining
        // grave accent U+0300, while the typed name uses the single precomposed letter; the two
        // must count as the same name.
        QTest::newRow("accent as a character of its own") << u"E\u0300lena.wmn"_s << u"èlena"_s << true;
        QTest::newRow("Greek") << u"Σοφία.wmn"_s << u"σοφία"_s << true;
        // The comparison must cover the .wmn extension too, not only the part of the name the user
        // types.
        QTest::newRow("extension in capitals") << u"GIULIA.WMN"_s << u"Giulia"_s << true;
        // The last three rows must succeed: a longer name, a name without the accent, and a file
        // whose name only begins with an existing book's full file name.
        QTest::newRow("a longer name") << u"Giulia.wmn"_s << u"giuliana"_s << false;
        QTest::newRow("without the accent") << u"Èlena.wmn"_s << u"elena"_s << false;
        // Only a book file itself counts. A file named with the book's file name plus another
        // ending does not block the new book.
        QTest::newRow("another file of the book") << u"Giulia.wmn.bak"_s << u"giulia"_s << false;
    }
    void namesAlikeButForCase() {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        touch(m_dir->filePath(existing));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* crea = m_windows->createBook();
        auto* txtFile = child<QLineEdit>(crea, u"txtFile"_s);
        QTRY_VERIFY(txtFile->hasFocus());
        // The name goes in as typed input rather than through setText, and the check after it
        // confirms that the typing filter kept every character of these names.
        typeCharacters(txtFile, typed);
        QCOMPARE(txtFile->text(), typed);
        click(crea, u"btnApplica"_s);

        QCOMPARE(messages.asked.size(), 1);
        // A refused name leaves only the existing entry on disk, and the create window stays open
        // with the text intact.
        if (taken) {
            QCOMPARE(messages.asked[0].text,
                     u"Attenzione: il nome del book fotografico indicato è già stato utilizzato in "
                     u"precedenza.\r\n\r\nInserire un nome diverso oppure, se si desidera aprire un book "
                     u"fotografico già creato, premere il pulsante Apri book fotografico esistente."_s);
            QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
            QCOMPARE(entries(m_dir->path()), QStringList{existing});
            QCOMPARE(visibleWindows(), QList<QWidget*>{crea});
            QCOMPARE(txtFile->text(), typed);
        } else {
            QCOMPARE(messages.asked[0].text, CreateBookWindow::createdMessage());
            // The expected new file is the typed name with its blanks trimmed and .wmn added.
            const QString created = TextRules::trim(typed) + u".wmn"_s;
            const QStringList made = entries(m_dir->path());
            // Compared as sets, so the checks do not depend on how the existing name and the new
            // name sort against each other.
            QCOMPARE(QSet<QString>(made.cbegin(), made.cend()), QSet<QString>({existing, created}));
            QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
        }
    }

    // Names a book's files could not have, here or on the USB key the program folder is copied to, are
    // refused with the reason before anything is made; the window stays as it was.
    void unusableNamesAreRefusedWithTheReason_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted"); // typed keys go through the field's filter
        // Each row gives only part of the expected reason, and the test checks that the message
        // contains it, so a row can leave out the surrounding words.
        QTest::addColumn<QString>("reason");
        // The vertical bar gets through the typing filter, as typedColonIsRefusedAndBarAccepted
        // shows, so this row uses keys; the question-mark and colon rows are set directly.
        QTest::newRow("typed vertical bar")
            << u"Giulia|estate"_s << false << u"Il nome contiene il carattere | (barra verticale)"_s;
        QTest::newRow("pasted question mark")
            << u"Giulia?"_s << true << u"Il nome contiene il carattere ? (punto interrogativo)"_s;
        QTest::newRow("pasted colon") << u"Giulia: estate"_s << true << u"il carattere : (due punti)"_s;
        // A trailing dot can be typed, but it is refused at apply time.
        QTest::newRow("trailing dot") << u"Giulia."_s << false << u"Il nome termina con un punto"_s;
        // A reserved device name is refused, and the next row shows it is refused with an
        // extension after it as well.
        QTest::newRow("device name") << u"con"_s << false << u"Il nome \"con\" è riservato da Windows"_s;
        QTest::newRow("device name with an extension")
            << u"LPT1.book"_s << false << u"Il nome comincia con \"LPT1\", riservato da Windows"_s;
        // 236 plain letters are one more than the 235-byte limit that the message states.
        QTest::newRow("too long") << QString(236, u'a') << true
                                  << u"Il nome è troppo lungo: può occupare al massimo 235 byte"_s;
        // 200 letters fit the field's 250 characters, but are 400 bytes on the disk.
        QTest::newRow("too long in accented letters")
            << QString(200, u'è') << true
            << u"al massimo 235 byte (una lettera accentata ne occupa due), "
               u"mentre ne occupa 400."_s;
    }
    void unusableNamesAreRefusedWithTheReason() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, reason);
        FakeMessages messages;
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* txtFile = child<QLineEdit>(m_windows->createBook(), u"txtFile"_s);
        QTRY_VERIFY(txtFile->hasFocus());
        // Typed rows go through keyClicks and the field's filter, while pasted rows skip the
        // filter by using setText. Either way the field must end up holding exactly the row's
        // text, which is checked next.
        if (pasted)
            txtFile->setText(typed);
        else
            QTest::keyClicks(txtFile, typed);
        QCOMPARE(txtFile->text(), typed);
        click(m_windows->createBook(), u"btnApplica"_s);

        QCOMPARE(messages.asked.size(), 1);
        const QString said = messages.asked[0].text;
        // The message is checked in three parts: a fixed opening, the row's reason somewhere in
        // the middle, and a fixed closing. One test therefore covers every reason's wording, and
        // QVERIFY2 prints the whole text when a check fails.
        QVERIFY2(said.startsWith(u"Attenzione: il nome indicato non può essere usato per un book "
                                 u"fotografico.\r\n\r\nIl nome "_s),
                 qPrintable(said));
        QVERIFY2(said.contains(reason), qPrintable(said));
        QVERIFY(
            said.endsWith(u"\r\n\r\nCorreggere il nome e premere di nuovo il pulsante Applica e chiudi."_s));
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        // Nothing at all may be created in the folder, hidden entries included.
        QVERIFY(
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QCOMPARE(txtFile->text(), typed);
        // Focus goes back to the name field, so the user can correct the name at once.
        QVERIFY(txtFile->hasFocus());
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->createBook()});
    }

    // A book that cannot be made reaches the general error report in Italian, the system's words
    // after it; the window stays as it was.
    void creationFailureGoesToTheGeneralReport_data() {
        QTest::addColumn<bool>("readOnlyDisk"); // otherwise a file stands where the program folder should
        QTest::addColumn<QString>("why");
        // The row's text is matched as the tail of the message's opening, after the quoted file
        // path and a colon. This row's text stops at an open bracket because the system's own
        // words follow it.
        QTest::newRow("a file in place of the folder")
            << false << u"una parte del percorso non è una cartella ("_s;
        QTest::newRow("a read-only disk") << true << u"il disco è di sola lettura (Read-only file system)"_s;
    }
    void creationFailureGoesToTheGeneralReport() {
        QFETCH(bool, readOnlyDisk);
        QFETCH(QString, why);
        FakeMessages messages;
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* txtFile = child<QLineEdit>(m_windows->createBook(), u"txtFile"_s);
        txtFile->setText(u"Giulia"_s);
        // By default the book goes into the scratch folder. The first row instead points the
        // program folder at a path that is a plain file, so no file can be made beneath it.
        QString folder = m_dir->path();
        if (!readOnlyDisk) {
            folder = m_dir->filePath(u"cartella"_s);
            // Makes the path a plain empty file, not a folder.
            touch(folder);
            // For the rest of this test the windows build the book's path under this file.
            ProgramFolder::setPath(folder);
        }
        {
            // The fault lasts only for this scoped block, so only the apply click runs against the
            // simulated disk, and the checks after it read the real folder.
            FaultyFileSystem disk(readOnlyDisk ? FaultyFileSystem::Fault::ReadOnlyDisk
                                               : FaultyFileSystem::Fault::None);
            click(m_windows->createBook(), u"btnApplica"_s);
        }
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].kind, MsgKind::Error);
        const QString said = messages.asked[0].text;
        // For the read-only row, folder is the scratch folder. The text must begin with the error
        // opening, the quoted full path of the new archive, a colon, and then the Italian reason
        // with the system's words in brackets.
        QVERIFY2(said.startsWith(u"Impossibile creare il file \"%1/Giulia.wmn\": "_s.arg(folder) + why),
                 qPrintable(said));
        // The read-only row must leave the folder empty; the other row leaves only the plain file
        // that was made in place of the program folder.
        QCOMPARE(entries(m_dir->path()), readOnlyDisk ? QStringList{} : QStringList{u"cartella"_s});
        QCOMPARE(txtFile->text(), u"Giulia"_s);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->createBook()});
    }

    // Typed keys are filtered as they arrive. For a:b/c|d the colon and slash are dropped and the
    // bar is kept, which gives abc|d.
    void typedColonIsRefusedAndBarAccepted() {
        click(m_windows->launcher(), u"btnCrea"_s);
        auto* txtFile = child<QLineEdit>(m_windows->createBook(), u"txtFile"_s);
        QTest::keyClicks(txtFile, u"a:b/c|d"_s);
        QCOMPARE(txtFile->text(), u"abc|d"_s);
    }

    // --- List, open, delete ----------------------------------------------------------------------
    void listsRegularBooksInOrder() {
        // Three books, a file with another extension and a folder whose name ends in .wmn must be
        // listed as the three book files only.
        for (const char* name : {"b.wmn", "A.wmn", "c.wmn", "note.txt"})
            touch(m_dir->filePath(QString::fromLatin1(name)));
        // A folder named like a book is not a regular file, so it must not appear in the list.
        QVERIFY(QDir(m_dir->path()).mkdir(u"cartella.wmn"_s));
        click(m_windows->launcher(), u"btnApri"_s);
        // Only the regular .wmn files are shown, in name order.
        QCOMPARE(shownList(), QStringList({u"A.wmn"_s, u"b.wmn"_s, u"c.wmn"_s}));
        // The count line reports the three books listed.
        QCOMPARE(countLine(), u"Sono stati creati 3 book fotografici."_s);
    }

    // A journal beside the book that another copy of the archive left (the archive was put back from a
    // copy): going to the book's cards in the editor leaves the cards as they are and tells the user once.
    void openingTellsOfAJournalSetAside() {
        // The archive holds two full cards of filler bytes, so its content can be compared byte
        // for byte after the editor has visited it.
        const QString archive = m_dir->filePath(u"Anna.wmn"_s);
        QByteArray cards(2 * qsizetype(CardRecord::kSize), 'x');
        touch(archive, cards);
        // The 4096-byte before and after images are encoded with ArchiveJournal::encode and
        // written to the path that BookArchive::journalPath gives for this archive.
        const QByteArray before(4096, 'a');
        const QByteArray after(4096, 'b');
        touch(BookArchive::journalPath(archive), ArchiveJournal::encode(0, before, after));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        // Chooses the only book and opens it; QTRY_VERIFY lets events run until the editor is
        // visible.
        lstFiles()->setCurrentRow(0);
        click(m_windows->openBook(), u"btnApri"_s);
        QTRY_VERIFY(m_windows->editor()->isVisible());
        // These two presses go to the book's cards, the step that the comment above ties to the
        // journal being handled.
        click(m_windows->editor(), u"cmdPrimo"_s);
        click(m_windows->editor(), u"cmdAvanti"_s);
        // Counts only the warnings that name the set-aside journal, so other messages during
        // opening do not matter. Exactly one must appear even after two moves.
        const auto warnings =
            std::count_if(messages.asked.begin(), messages.asked.end(), [](const auto& asked) {
                return asked.kind == MsgKind::Warning && asked.text.contains(u"Anna.wmn-scartato-1"_s);
            });
        QCOMPARE(warnings, 1);
        // The journal is moved, not deleted: its usual path is gone, and the set-aside path
        // numbered 1 exists.
        QVERIFY(!QFile::exists(BookArchive::journalPath(archive)));
        QVERIFY(QFile::exists(BookArchive::setAsideJournalPath(archive, 1)));
        // The archive's bytes must still be exactly the two filler cards, so the journal's images
        // were not written into it.
        QFile kept(archive);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), cards);
    }

    // Deletes the first listed book three times. After each deletion it checks the question naming
    // that book with no cards, the success message, and the count line and list each shrinking by
    // one.
    void deletingCountsDownToNoneAndKeepsPhotos() {
        for (const char* name : {"Anna.wmn", "Bea.wmn", "Carla.wmn"})
            touch(m_dir->filePath(QString::fromLatin1(name)));
        // A photo folder beside the books must survive every deletion, including a picture whose
        // name begins with a deleted book's name.
        QVERIFY(QDir(m_dir->path()).mkpath(u"Book_Zudid"_s));
        touch(m_dir->filePath(u"Book_Zudid/Anna_Foto_1.jpg"_s), "jpeg");
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        const QStringList names{u"Anna"_s, u"Bea"_s, u"Carla"_s};
        // left is how many books remain after this pass, that is 2, 1 and then 0, so names[2 -
        // left] is the book at row 0 on this pass: the first, then the second, then the third.
        for (int left = 2; left >= 0; --left) {
            // Cleared on each pass, so index 0 holds this pass's question and index 1 its result.
            // No answers are set here, and the test expects the question to let the deletion go
            // ahead.
            messages.asked.clear();
            lstFiles()->setCurrentRow(0);
            click(m_windows->openBook(), u"btnElimina"_s);
            QCOMPARE(messages.asked.size(), 2);
            QCOMPARE(messages.asked[0].text,
                     kDeleteQuestion +
                         u"\r\n\r\nBook fotografico: \"%1\" (nessuna scheda)."_s.arg(names[2 - left]));
            QCOMPARE(messages.asked[0].kind, MsgKind::Confirmation);
            QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNo);
            QCOMPARE(messages.asked[1].text, OpenBookWindow::deletedMessage());
            QCOMPARE(messages.asked[1].kind, MsgKind::Information);
            // OpenBookWindow::countLine gives the expected text for the number of books left, zero
            // included.
            QCOMPARE(countLine(), OpenBookWindow::countLine(left));
            QCOMPARE(lstFiles()->count(), left);
        }
        // Only the photo folder and its picture are left.
        QCOMPARE(entries(m_dir->path()), QStringList{u"Book_Zudid"_s});
        QCOMPARE(entries(m_dir->filePath(u"Book_Zudid"_s)), QStringList{u"Anna_Foto_1.jpg"_s});
    }

    // A book another program changed after the list was made cannot be deleted: the message says why,
    // in Italian, with the system's words after it.
    void bookThatCannotBeDeletedSaysWhy_data() {
        QTest::addColumn<bool>("folderInPlace"); // otherwise the file is gone
        QTest::addColumn<QString>("why");
        // Adds a FIFO, made with POSIX mkfifo, in place of the archive.
        QTest::addColumn<bool>("pipeInPlace");
        QTest::newRow("a folder in its place")
            << true << u"al suo posto c'è una cartella (Is a directory)"_s << false;
        QTest::newRow("already gone")
            << false << u"il file o la cartella non esiste (No such file or directory)"_s << false;
        QTest::newRow("a pipe in its place") << false << u"non è un file ma una pipe (FIFO)"_s << true;
    }
    void bookThatCannotBeDeletedSaysWhy() {
        QFETCH(bool, folderInPlace);
        QFETCH(QString, why);
        QFETCH(bool, pipeInPlace);
        touch(m_dir->filePath(u"Anna.wmn"_s));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        // The list is built while the file exists; only afterwards is the file removed and perhaps
        // replaced, so the window still offers a book that is no longer a regular file.
        QVERIFY(QFile::remove(m_dir->filePath(u"Anna.wmn"_s)));
        if (folderInPlace)
            QVERIFY(QDir(m_dir->path()).mkdir(u"Anna.wmn"_s));
        if (pipeInPlace)
            QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(u"Anna.wmn"_s)).constData(), 0600), 0);
        lstFiles()->setCurrentRow(0);
        click(m_windows->openBook(), u"btnElimina"_s);
        // The question comes first and the refusal second. The question is answered so that
        // deletion goes ahead, so the failure happens in the deletion itself.
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text,
                 OpenBookWindow::notDeletedMessage() + u"\r\n\r\nMotivo: "_s + why + u'.');
        QCOMPARE(messages.asked[1].kind, MsgKind::Warning);
        // Whatever stood in the archive's place is left as it was: a folder stays a folder, a pipe
        // stays present, and a missing file stays missing.
        QCOMPARE(QFileInfo(m_dir->filePath(u"Anna.wmn"_s)).isDir(), folderInPlace);
        QCOMPARE(QFileInfo::exists(m_dir->filePath(u"Anna.wmn"_s)), folderInPlace || pipeInPlace);
        // The list is built again after the attempt and finds no regular .wmn file, so the count
        // line shows zero.
        QCOMPARE(countLine(), OpenBookWindow::countLine(0));
    }

    void answeringNoKeepsTheBook() {
        touch(m_dir->filePath(u"Anna.wmn"_s), "dati");
        FakeMessages messages;
        // The first question asked is answered No.
        messages.answers = {MsgAnswer::No};
        click(m_windows->launcher(), u"btnApri"_s);
        lstFiles()->setCurrentRow(0);
        click(m_windows->openBook(), u"btnElimina"_s);
        // After No, no success or failure message follows, the file stays, and the list still
        // shows it.
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(QFile::exists(m_dir->filePath(u"Anna.wmn"_s)));
        QCOMPARE(shownList(), QStringList{u"Anna.wmn"_s});
    }

    // The question names the book the user picked and how many cards it holds, counted from the size of
    // its archive without writing to it; Return answers No. An archive that cannot be read is still
    // named, without a count, and Yes still deletes it.
    void deleteQuestionNamesTheBook_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("naming");
        // One card is CardRecord::kSize bytes, and each archive below is built from it, so the
        // expected counts follow that constant.
        const QByteArray card(qsizetype(CardRecord::kSize), 'x');
        QTest::newRow("twelve cards")
            << card.repeated(12) << false << u"Book fotografico: \"Giulia estate\" (12 schede)."_s;
        QTest::newRow("one card") << card << false << u"Book fotografico: \"Giulia estate\" (1 scheda)."_s;
        QTest::newRow("no card") << QByteArray() << false
                                 << u"Book fotografico: \"Giulia estate\" (nessuna scheda)."_s;
        // Two whole cards plus 100 extra bytes must count as two cards; the leftover bytes do not
        // make a card.
        QTest::newRow("an incomplete last card is not counted")
            << card.repeated(2) + QByteArray(100, 'y') << false
            << u"Book fotografico: \"Giulia estate\" (2 schede)."_s;
        // When opening the archive fails, the book is still named but the bracketed count is left
        // out, and Yes must still delete the file.
        QTest::newRow("archive that cannot be read")
            << card.repeated(3) << true << u"Book fotografico: \"Giulia estate\"."_s;
    }
    void deleteQuestionNamesTheBook() {
        QFETCH(QByteArray, archive);
        QFETCH(bool, unreadable);
        QFETCH(QString, naming);
        // A second book sorts before the one under test, which puts the latter at row 1, so the
        // question must follow the chosen row and not the first book.
        touch(m_dir->filePath(u"Anna.wmn"_s), "dati di Anna");
        const QString path = m_dir->filePath(u"Giulia estate.wmn"_s);
        touch(path, archive);
        FakeMessages messages;
        // The first question is answered No. The second attempt below expects its question to let
        // the deletion go ahead.
        messages.answers = {MsgAnswer::No};
        click(m_windows->launcher(), u"btnApri"_s);
        // Book 2 chosen and the bin pressed, with its archive unreadable when the row says so.
        const auto deleteGiulia = [&] {
            lstFiles()->setCurrentRow(1);
            // The fault exists only inside this lambda, so the file reads in the checks afterwards
            // work normally.
            std::optional<FaultyFileSystem> faulty;
            if (unreadable)
                faulty.emplace(FaultyFileSystem::Fault::OpenFails);
            click(m_windows->openBook(), u"btnElimina"_s);
        };
        deleteGiulia();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, kDeleteQuestion + u"\r\n\r\n"_s + naming);
        QCOMPARE(messages.asked[0].kind, MsgKind::Confirmation);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNo);
        // No is the default button, so pressing Return in the question does not delete.
        QCOMPARE(messages.asked[0].defaultButton, MsgDefault::No);
        // Counting wrote nothing: the archive is as it was, with nothing beside it.
        QCOMPARE(readFile(path), archive);
        QCOMPARE(entries(m_dir->path()), QStringList({u"Anna.wmn"_s, u"Giulia estate.wmn"_s}));

        // Second round: the same question, then the success text, and only the other book left on
        // disk.
        messages.asked.clear();
        deleteGiulia();
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[0].text, kDeleteQuestion + u"\r\n\r\n"_s + naming);
        QCOMPARE(messages.asked[1].text, u"Il book fotografico è stato eliminato con successo."_s);
        QCOMPARE(entries(m_dir->path()), QStringList{u"Anna.wmn"_s});
    }

    // The list opens on its first book, current and shown chosen, when the window opens and after a
    // deletion lists the books again; a click picks another, and Ctrl+click takes the choice back, after
    // which the waste bin says to choose a book.
    void listOpensOnTheFirstBookChosen() {
        for (const char* name : {"Anna.wmn", "Bea.wmn", "Carla.wmn"})
            touch(m_dir->filePath(QString::fromLatin1(name)));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        // The list must take focus when the window opens.
        QTRY_VERIFY(lstFiles()->hasFocus());
        // Row 0 is both the current row and the only selected item.
        QCOMPARE(lstFiles()->currentRow(), 0);
        QCOMPARE(lstFiles()->selectedItems().size(), 1);
        QCOMPARE(lstFiles()->selectedItems()[0]->text(), u"Anna.wmn"_s);
        // markedPixels checks that the choice is drawn, not only held by the list: row 0 has
        // coloured pixels and row 1 has none.
        QVERIFY(markedPixels(0) > 0);
        QCOMPARE(markedPixels(1), 0);

        // The arrow key picks the next book, and the list shows it chosen.
        QTest::keyClick(lstFiles(), Qt::Key_Down);
        QCOMPARE(lstFiles()->selectedItems().size(), 1);
        QCOMPARE(lstFiles()->selectedItems()[0]->text(), u"Bea.wmn"_s);
        QVERIFY(markedPixels(1) > 0);
        QCOMPARE(markedPixels(0), 0);

        // The bin acts on the chosen second book. Its file is empty, so the question says it has
        // no cards.
        click(m_windows->openBook(), u"btnElimina"_s);
        QCOMPARE(messages.asked.size(), 2);
        QVERIFY(messages.asked[0].text.endsWith(u"Book fotografico: \"Bea\" (nessuna scheda)."_s));
        // After the deletion the list is built again and again opens on its first book, chosen.
        QCOMPARE(shownList(), QStringList({u"Anna.wmn"_s, u"Carla.wmn"_s}));
        QCOMPARE(lstFiles()->currentRow(), 0);
        QCOMPARE(lstFiles()->selectedItems().size(), 1);
        QCOMPARE(lstFiles()->selectedItems()[0]->text(), u"Anna.wmn"_s);
        QVERIFY(markedPixels(0) > 0);

        // A click picks a book as well; Ctrl+click on it takes the choice back.
        const QPoint carla = lstFiles()->visualItemRect(lstFiles()->item(1)).center();
        QTest::mouseClick(lstFiles()->viewport(), Qt::LeftButton, {}, carla);
        QCOMPARE(lstFiles()->selectedItems().size(), 1);
        QCOMPARE(lstFiles()->selectedItems()[0]->text(), u"Carla.wmn"_s);
        QVERIFY(markedPixels(1) > 0);
        QCOMPARE(markedPixels(0), 0);
        // Ctrl+click on the chosen row deselects it, so nothing is chosen.
        QTest::mouseClick(lstFiles()->viewport(), Qt::LeftButton, Qt::ControlModifier, carla);
        QVERIFY(lstFiles()->selectedItems().isEmpty());
        messages.asked.clear();
        // With nothing chosen, the bin warns the user to choose a book instead of asking the
        // question.
        click(m_windows->openBook(), u"btnElimina"_s);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: selezionare dall'elenco il book fotografico da eliminare "
                 u"prima di premere il pulsante del cestino."_s);
    }

    // The keys move through the list as through any list, from the first book it opens on, and Return
    // opens the book they reached. Three books lie in the folder, Anna, Bea and Carla.
    void keysMoveThroughTheBooks_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("book");
        QTest::newRow("Return at once opens the first") << QString() << u"Anna"_s;
        QTest::newRow("End goes to the last") << u"End"_s << u"Carla"_s;
        QTest::newRow("Home goes back to the first") << u"End Home"_s << u"Anna"_s;
        QTest::newRow("Down goes to the next") << u"Down"_s << u"Bea"_s;
        QTest::newRow("Up goes to the previous") << u"End Up"_s << u"Bea"_s;
        // Down on the last row stays there instead of wrapping round.
        QTest::newRow("Down stays on the last") << u"Down Down Down"_s << u"Carla"_s;
        QTest::newRow("PgDn goes to the last") << u"PgDown"_s << u"Carla"_s;
        QTest::newRow("PgUp goes to the first") << u"End PgUp"_s << u"Anna"_s;
        // Return opens the current item even when Ctrl+Down moved it there without choosing it.
        QTest::newRow("Ctrl+Down moves the keys without choosing") << u"CtrlDown"_s << u"Bea"_s;
    }
    void keysMoveThroughTheBooks() {
        QFETCH(QString, keys);
        QFETCH(QString, book);
        for (const char* name : {"Anna.wmn", "Bea.wmn", "Carla.wmn"})
            touch(m_dir->filePath(QString::fromLatin1(name)));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        QTRY_VERIFY(lstFiles()->hasFocus());
        // Maps each word of a row's keys to a key and its modifiers; a word not in this table
        // fails the test through the QVERIFY2 below.
        const std::pair<const char16_t*, std::pair<Qt::Key, Qt::KeyboardModifiers>> named[] = {
            {u"End", {Qt::Key_End, Qt::NoModifier}},
            {u"Home", {Qt::Key_Home, Qt::NoModifier}},
            {u"Down", {Qt::Key_Down, Qt::NoModifier}},
            {u"Up", {Qt::Key_Up, Qt::NoModifier}},
            {u"PgDown", {Qt::Key_PageDown, Qt::NoModifier}},
            {u"PgUp", {Qt::Key_PageUp, Qt::NoModifier}},
            {u"CtrlDown", {Qt::Key_Down, Qt::ControlModifier}},
        };
        // For example, End Up presses End to reach the third book and then Up to reach the second,
        // so the current item must be the second book.
        for (const QString& step : keys.split(u' ', Qt::SkipEmptyParts)) {
            bool known = false;
            for (const auto& [name, key] : named) {
                if (step == QStringView(name)) {
                    QTest::keyClick(lstFiles(), key.first, key.second);
                    known = true;
                }
            }
            QVERIFY2(known, qPrintable(step));
        }
        // The current item, which the keys move, must be the row's book.
        QVERIFY(lstFiles()->currentItem());
        QCOMPARE(lstFiles()->currentItem()->text(), book + u".wmn"_s);
        // Return opens the book without any message. The editor must be the only window shown,
        // holding the book's name without the extension and its archive path.
        QTest::keyClick(lstFiles(), Qt::Key_Return);
        QVERIFY(messages.asked.isEmpty());
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->editor()});
        QCOMPARE(m_windows->editor()->bookName(), book);
        QCOMPARE(m_windows->editor()->archivePath(), m_dir->filePath(book + u".wmn"_s));
    }

    void warningsWhenNothingCanBeChosen_data() {
        QTest::addColumn<bool>("withBooks");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("open, empty list") << false << u"btnApri"_s << OpenBookWindow::emptyListMessage();
        QTest::newRow("delete, empty list") << false << u"btnElimina"_s << OpenBookWindow::emptyListMessage();
        // With a book present, nothing is chosen only after Ctrl+click undoes the choice the list
        // opens with.
        QTest::newRow("open, nothing selected")
            << true << u"btnApri"_s << OpenBookWindow::selectToOpenMessage();
        QTest::newRow("delete, nothing selected")
            << true << u"btnElimina"_s << OpenBookWindow::selectToDeleteMessage();
    }
    void warningsWhenNothingCanBeChosen() {
        QFETCH(bool, withBooks);
        QFETCH(QString, button);
        QFETCH(QString, message);
        if (withBooks)
            touch(m_dir->filePath(u"Anna.wmn"_s));
        FakeMessages messages;
        click(m_windows->launcher(), u"btnApri"_s);
        if (withBooks) // the list opens on the first book: Ctrl+click takes the choice back
            QTest::mouseClick(lstFiles()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              lstFiles()->visualItemRect(lstFiles()->item(0)).center());
        click(m_windows->openBook(), button);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, message);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
        // A warning leaves the open window where it is.
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->openBook()});
    }

    void openingHandsTheBookToTheEditor() {
        touch(m_dir->filePath(u"Anna.wmn"_s));
        touch(m_dir->filePath(u"Giulia estate.wmn"_s));
        click(m_windows->launcher(), u"btnApri"_s);
        // Row 1 is the second of the two books in name order.
        lstFiles()->setCurrentRow(1);
        click(m_windows->openBook(), u"btnApri"_s);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->editor()});
        QCOMPARE(m_windows->editor()->bookName(), u"Giulia estate"_s);
        QCOMPARE(m_windows->editor()->archivePath(), m_dir->filePath(u"Giulia estate.wmn"_s));
        // The editor's name label shows the book name without the extension.
        QCOMPARE(child<QLabel>(m_windows->editor(), u"lblNome"_s)->text(), u"Giulia estate"_s);

        // The editor goes back to the launcher when it closes.
        m_windows->editor()->close();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
    }

    void cancelAndCloseGoBackToTheLauncher_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("create, Annulla") << u"btnCrea"_s << true;
        QTest::newRow("create, close button") << u"btnCrea"_s << false;
        QTest::newRow("open, Annulla") << u"btnApri"_s << true;
        QTest::newRow("open, close button") << u"btnApri"_s << false;
    }
    void cancelAndCloseGoBackToTheLauncher() {
        QFETCH(QString, opener);
        QFETCH(bool, byCancel);
        click(m_windows->launcher(), opener);
        // The launcher is hidden once another window opens, so the first visible window is the one
        // the opener showed.
        QWidget* window = visibleWindows().first();
        if (byCancel)
            click(window, u"btnAnnulla"_s);
        else
            window->close();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
    }

    // Return does what "Applica e chiudi" or "Apri archivio" does, a double-click on a book opens it as
    // well, and Escape leaves as "Annulla" does. Two books lie in the folder, Anna and Bea.
    void keysOfTheCreateAndOpenWindows_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("typed");  // into the name field, or arrow keys pressed in the list
        QTest::addColumn<QString>("action"); // Return, Escape or a double-click on Bea
        QTest::addColumn<QString>("shown");  // the window shown afterwards
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QString>("message");
        const QStringList two{u"Anna.wmn"_s, u"Bea.wmn"_s};
        QTest::newRow("create, Return in the name creates the book")
            << u"btnCrea"_s << u" Giulia "_s << u"Return"_s << u"launcher"_s
            << QStringList{u"Anna.wmn"_s, u"Bea.wmn"_s, u"Giulia.wmn"_s}
            << CreateBookWindow::createdMessage();
        // Return with a name already in use warns, stays on the create window and writes nothing.
        QTest::newRow("create, Return with a name used warns")
            << u"btnCrea"_s << u"Bea"_s << u"Return"_s << u"create"_s << two
            << CreateBookWindow::nameTakenMessage();
        QTest::newRow("create, Escape leaves without a book")
            << u"btnCrea"_s << u"Giulia"_s << u"Escape"_s << u"launcher"_s << two << QString();
        // Two Down presses from the first of two books end on the second, so Return opens the
        // second book.
        QTest::newRow("open, Return on the book the arrows chose")
            << u"btnApri"_s << u"down down"_s << u"Return"_s << u"editor"_s << two << QString();
        QTest::newRow("open, Return opens the book the list opens on")
            << u"btnApri"_s << QString() << u"Return"_s << u"editor"_s << two << QString();
        QTest::newRow("open, double-click on a book")
            << u"btnApri"_s << QString() << u"double-click"_s << u"editor"_s << two << QString();
        QTest::newRow("open, Escape goes back to the launcher")
            << u"btnApri"_s << u"down down"_s << u"Escape"_s << u"launcher"_s << two << QString();
    }
    void keysOfTheCreateAndOpenWindows() {
        QFETCH(QString, opener);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QFETCH(QStringList, books);
        QFETCH(QString, message);
        touch(m_dir->filePath(u"Anna.wmn"_s));
        touch(m_dir->filePath(u"Bea.wmn"_s));
        FakeMessages messages;
        click(m_windows->launcher(), opener);
        QWidget* window = visibleWindows().first();
        // Waits until focus is inside the new window. The focused widget, either the name field or
        // the list, is where the keys are sent.
        QTRY_VERIFY(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));
        QWidget* keys = QApplication::focusWidget();
        if (opener == u"btnCrea"_s) {
            QTest::keyClicks(keys, typed);
        } else {
            // In the open window the only word used is down, and each one presses Down; any other
            // word fails the comparison.
            for (const QString& arrow : typed.split(u' ', Qt::SkipEmptyParts)) {
                QCOMPARE(arrow, u"down"_s);
                QTest::keyClick(keys, Qt::Key_Down);
            }
        }
        if (action == u"double-click"_s) {
            const QPoint bea = lstFiles()->visualItemRect(lstFiles()->item(1)).center();
            // A single click chooses the second book, and a double-click on it then opens it.
            QTest::mouseClick(lstFiles()->viewport(), Qt::LeftButton, {}, bea);
            QTest::mouseDClick(lstFiles()->viewport(), Qt::LeftButton, {}, bea);
        } else {
            QTest::keyClick(keys, action == u"Return"_s ? Qt::Key_Return : Qt::Key_Escape);
        }
        // Maps the row's window word to a window; any word other than launcher, editor or create
        // means the open window.
        QWidget* expected = shown == u"launcher"_s ? static_cast<QWidget*>(m_windows->launcher())
                            : shown == u"editor"_s ? static_cast<QWidget*>(m_windows->editor())
                            : shown == u"create"_s ? static_cast<QWidget*>(m_windows->createBook())
                                                   : static_cast<QWidget*>(m_windows->openBook());
        QCOMPARE(visibleWindows(), QList<QWidget*>{expected});
        QCOMPARE(entries(m_dir->path()), books);
        // A row with an empty message expects no message at all.
        QCOMPARE(messages.asked.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(messages.asked[0].text, message);
        if (expected == m_windows->editor()) {
            // Return with no arrow pressed opens the first book, the one the list opens on.
            const QString book = typed.isEmpty() && action == u"Return"_s ? u"Anna"_s : u"Bea"_s;
            QCOMPARE(m_windows->editor()->bookName(), book);
            QCOMPARE(m_windows->editor()->archivePath(), m_dir->filePath(book + u".wmn"_s));
        }
    }

    // Delete in the list does what the waste bin does: asks about the book chosen, or says to choose one.
    void deleteKeyInTheListActsAsTheWasteBin_data() {
        QTest::addColumn<bool>("chosen");
        // The answer is carried as an int in the data table and turned back into MsgAnswer when it
        // is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("books");
        const QStringList both{u"Anna.wmn"_s, u"Bea.wmn"_s};
        QTest::newRow("a book chosen, No keeps it") << true << int(MsgAnswer::No) << both;
        QTest::newRow("a book chosen, Yes deletes it")
            << true << int(MsgAnswer::Yes) << QStringList{u"Bea.wmn"_s};
        QTest::newRow("no book chosen") << false << int(MsgAnswer::Yes) << both;
    }
    void deleteKeyInTheListActsAsTheWasteBin() {
        QFETCH(bool, chosen);
        QFETCH(int, answer);
        QFETCH(QStringList, books);
        touch(m_dir->filePath(u"Anna.wmn"_s));
        touch(m_dir->filePath(u"Bea.wmn"_s));
        FakeMessages messages;
        // Queues the row's answer for the question the Delete key may raise.
        messages.answers = {MsgAnswer(answer)};
        click(m_windows->launcher(), u"btnApri"_s);
        QTRY_VERIFY(lstFiles()->hasFocus());
        if (!chosen) // the list opens on the first book: Ctrl+Space takes the choice back
            QTest::keyClick(lstFiles(), Qt::Key_Space, Qt::ControlModifier);
        // Confirms the row's starting state: one book chosen, or none after Ctrl+Space.
        QCOMPARE(lstFiles()->selectedItems().size(), chosen ? 1 : 0);
        // Delete in the list must act like the bin, either asking the question or warning.
        QTest::keyClick(lstFiles(), Qt::Key_Delete);
        QVERIFY(!messages.asked.isEmpty());
        if (chosen)
            QCOMPARE(messages.asked[0].text,
                     kDeleteQuestion + u"\r\n\r\nBook fotografico: \"Anna\" (nessuna scheda)."_s);
        else
            QCOMPARE(messages.asked[0].text, OpenBookWindow::selectToDeleteMessage());
        // The disk and the shown list must agree: after Yes the first book is gone, and otherwise
        // both books remain.
        QCOMPARE(entries(m_dir->path()), books);
        QCOMPARE(shownList(), books);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->openBook()});
    }

    // F1 shows the window's help, as its help symbol does.
    void f1ShowsTheHelp_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::newRow("create") << u"btnCrea"_s << u"App Creazione book fotografico."_s;
        QTest::newRow("open") << u"btnApri"_s << u"App Gestione book fotografico."_s;
    }
    void f1ShowsTheHelp() {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        touch(m_dir->filePath(u"Anna.wmn"_s));
        click(m_windows->launcher(), opener);
        QWidget* window = visibleWindows().first();
        QTRY_VERIFY(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));
        // Set up before F1 is pressed, so the guide is read and closed while the F1 handling waits
        // for it.
        GuideSeen seen;
        readGuideWhenItOpens(&seen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // Only the title is compared here; the guide's text is checked in helpTopics.
        QCOMPARE(seen.title, title);
        // Once the guide closes, the window that opened it is still the only one shown.
        QCOMPARE(visibleWindows(), QList<QWidget*>{window});
    }

    void helpTopics_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opening");
        QTest::newRow("create") << u"btnCrea"_s << u"App Creazione book fotografico."_s
                                << u"L'app Creazione book fotografico permette di generare"_s;
        // The open window's help symbol shows the guide with this title and these opening words.
        QTest::newRow("open shows the editor's help")
            << u"btnApri"_s << u"App Gestione book fotografico."_s
            << u"L'app Gestione book fotografico consente di creare"_s;
    }
    void helpTopics() {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        QFETCH(QString, opening);
        click(m_windows->launcher(), opener);
        GuideSeen seen;
        readGuideWhenItOpens(&seen);
        // Clicks the window's help picture instead of pressing F1.
        click(visibleWindows().first(), u"imgGuida"_s);
        QCOMPARE(seen.title, title);
        // Only the opening words of the guide's text are checked.
        QVERIFY(seen.text.startsWith(opening));
    }

private:
    // Finds the list in the open window on every call, so it always follows the list that window
    // holds at that moment.
    QListWidget* lstFiles() { return child<QListWidget>(m_windows->openBook(), u"lstFiles"_s); }
    // The pixels of a row of the list drawn in a colour (the highlight of a chosen row, the pale tint
    // of the current one) rather than black text on white.
    int markedPixels(int row) {
        // Grabs the viewport as drawn, and clips the row's rectangle to the grabbed image so that
        // every pixel read stays inside it.
        const QImage shown = lstFiles()->viewport()->grab().toImage();
        const QRect rect = lstFiles()->visualItemRect(lstFiles()->item(row)) & shown.rect();
        int marked = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A pixel counts when its largest and smallest colour channels differ by 12 or
                // more. Greys, black text on white included, have equal channels and give 0. For
                // example, (0,120,215) gives 215 and counts, while (128,128,128) gives 0 and does
                // not.
                marked +=
                    std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >= 12;
            }
        }
        return marked;
    }
    // The text of the open window's lblCreati label, which the tests compare with
    // OpenBookWindow::countLine and the expected count text.
    QString countLine() { return child<QLabel>(m_windows->openBook(), u"lblCreati"_s)->text(); }
    // The texts of the list's rows from top to bottom, for comparing against file lists.
    QStringList shownList() {
        QStringList shown;
        for (int i = 0; i < lstFiles()->count(); ++i)
            shown << lstFiles()->item(i)->text();
        return shown;
    }

    // The scratch folder from scratchProgramFolder, replaced by each init.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The program's windows, destroyed in cleanup before the next init makes a new set.
    std::unique_ptr<WindowSet> m_windows;
};

LUMIVERA_WINDOW_TEST_MAIN(TestBooks)
#include "tst_books.moc"
