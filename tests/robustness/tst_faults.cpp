// Every path that writes, made to fail at each of its I/O steps in turn (an error, a short write, a
// full disk): the cards confirmed before stay byte for byte, a file replaced whole keeps its old
// content or takes the new one, the user sees the failure's own message, and nothing that did not
// happen is reported as done.
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FaultyFileSystem.h"
#include "PdfCheck.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "access/core/PasswordStore.h"
#include "access/windows/ChangePasswordWindow.h"
#include "access/windows/LoginWindow.h"
#include "app/Application.h"
#include "app/WindowSet.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "editor/windows/EditorPhoto.h"
#include "editor/windows/EditorWindow.h"
#include "output/core/BookPdf.h"
#include "output/core/CardGridModel.h"
#include "output/core/ExportFile.h"
#include "output/windows/ExportWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "report/core/ReportPainter.h"
#include "search/core/SearchSummary.h"
#include "ui/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <cerrno>
#include <cstring>
#include <sys/file.h>

using namespace Qt::StringLiterals;
using Kind = FaultyFileSystem::Kind;

// Tests each path that writes files in two passes: a clean run counts its I/O steps, then the
// action runs again once for each step, with that step forced to fail in the chosen way. Each
// failing run checks the message shown, the bytes left on disk and the folder listing, and the
// editor tests then save again to show the action works once the fault is gone. init gives each
// test function, and each data row, a fresh scratch folder, and cleanup drops the windows before
// that folder. The metatype declaration lets Kind serve as a data column.
Q_DECLARE_METATYPE(FaultyFileSystem::Kind)

namespace {

// One card's fixed size in the archive, as qsizetype so offsets like (c - 1) * kRecord stay in
// that type; card 3, for example, starts at 2 * kRecord.
constexpr qsizetype kRecord = qsizetype(CardRecord::kSize);
// The stored password each password test starts from; clickChange types it in lower case as the
// old password.
const QString kInitial = u"LUCEPIUMAVELOX"_s;

// Builds a card whose title, date, notes and attachment name depend on n, so every record in a
// book has different bytes and a misplaced record shows up in a byte comparison.
CardRecord card(int n) {
    CardRecord c;
    c.setField(CardRecord::Titolo, u"Scatto %1"_s.arg(n));
    c.setField(CardRecord::Data, u"0%1/03/2024"_s.arg(n));
    c.setField(CardRecord::Location, u"Milano"_s);
    c.setField(CardRecord::Note, u"Nota %1"_s.arg(n));
    c.setField(CardRecord::File01, u"contratto%1.pdf"_s.arg(n));
    return c;
}

// Serialises cards 1..cards in order; the tests read card c back at offset (c - 1) * kRecord, so
// each record sits right after the one before.
QByteArray bookBytes(int cards) {
    QList<CardRecord> book;
    for (int n = 1; n <= cards; ++n)
        book << card(n);
    return archiveOf(book);
}

// The system's text for an errno value, decoded from the local 8-bit encoding, to compare with the
// error text the writers report.
QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Adds only the Kind column; each data function adds its own rows.
void addKinds() {
    QTest::addColumn<Kind>("kind");
}

} // namespace

// One test function per writing path, each repeated for the error, short write and full disk
// kinds; the private helpers open windows and books in the scratch folder, and the three members
// own the folder and the windows.
class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // A new scratch program folder for each test function and data row, so files left by one
        // case never reach the next.
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        // Windows go first, then the wait lets any modal dialog close, and only then is the
        // scratch folder removed from under them.
        m_window.reset();
        m_windows.reset();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_dir.reset();
    }

    // --- Files replaced whole -----------------------------------------------------------------------
    // A replacement stopped dead leaves its temporary file, named after its target: the next
    // replacement of the same file removes it, unless a replacement under way holds it.
    void nextReplacementRemovesTheTemporaryFileOfAKilledOne() {
        // The file being replaced; its temporary files appear beside it in the same folder.
        const QString target = m_dir->filePath(u"Giulia.xls"_s);
        const QDir folder(m_dir->path());
        // Temporary names start with a dot, so the listings below need QDir::Hidden to see them.
        const QStringList pattern{u".lumivera-*.tmp"_s};
        QString own;
        {
            // Opening the replacement creates its temporary file, and exactly one must appear;
            // cancelling must remove it, which the check after the block confirms.
            const std::unique_ptr<ReplaceFile> replacement = fileReplacer().replace(target);
            QVERIFY(replacement->open());
            const QStringList made = folder.entryList(pattern, QDir::Files | QDir::Hidden);
            QCOMPARE(made.size(), 1);
            own = folder.filePath(made.first());
            replacement->cancel();
        }
        QVERIFY(!QFile::exists(own));

        // What a replacement killed after its writes leaves: the file, no longer held by anybody.
        QVERIFY(writeFile(own, QByteArray(4096, 'x')));
        // This replacement must remove the leftover and still write the target, so the listing
        // afterwards is empty.
        QVERIFY(replaceWhole(target, "nuovo"));
        QCOMPARE(readFile(target), QByteArray("nuovo"));
        QCOMPARE(folder.entryList(pattern, QDir::Files | QDir::Hidden), QStringList());

        // Held by a replacement under way (another copy of the program): left alone, and the new
        // replacement writes beside it under a name of its own.
        QVERIFY(writeFile(own, "in corso"));
        QFile holder(own);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        // An exclusive, non-blocking flock that returns 0 means this process holds the file, just
        // as a running replacement would.
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(replaceWhole(target, "ancora"));
        QCOMPARE(readFile(target), QByteArray("ancora"));
        QCOMPARE(readFile(own), QByteArray("in corso"));
        // Only the held file is listed: the replacement wrote its own temporary file and removed
        // it once done.
        QCOMPARE(folder.entryList(pattern, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(own).fileName()});
        // While the lock is held the file is not counted as abandoned; once holder closes and the
        // lock is gone, it is.
        QCOMPARE(abandonedTemporaryFiles(m_dir->path()), QStringList());
        holder.close();
        QCOMPARE(abandonedTemporaryFiles(m_dir->path()), QStringList{own});
    }

    // --- Card save through the editor ------------------------------------------------------------
    void cardSave_data() {
        // Six rows: append and overwrite, each with the three kinds of fault.
        QTest::addColumn<bool>("append");
        addKinds();
        for (bool append : {true, false}) {
            const char* what = append ? "append" : "overwrite";
            QTest::addRow("%s, error", what) << append << Kind::Error;
            QTest::addRow("%s, short write", what) << append << Kind::ShortWrite;
            QTest::addRow("%s, disk full", what) << append << Kind::DiskFull;
        }
    }
    void cardSave() {
        QFETCH(bool, append);
        QFETCH(Kind, kind);
        m_windows = std::make_unique<WindowSet>();
        // Three cards on disk; target is the card being saved: a new fourth one when appending,
        // card 1 when overwriting.
        const QByteArray book = bookBytes(3);
        const int target = append ? 4 : 1;

        // A clean run tells how many steps a save takes.
        int steps = 0;
        {
            FakeMessages messages;
            openBookForSave(book, append);
            // With 0 the fault never fires here; operations() after the press gives the step count
            // used as the loop bound.
            FaultyFileSystem counting(0, kind);
            press("cmdSalva");
            steps = counting.operations();
            QCOMPARE(messages.asked.size(), 1);
        }
        // Fewer than four steps would mean the count missed the writes, so the loop would test too
        // little.
        QVERIFY2(steps >= 4, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        // Each pass reopens the same three-card book, so step n always fails against the same
        // starting bytes.
        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            FakeMessages messages;
            openBookForSave(book, append);
            {
                FaultyFileSystem faulty(n, kind);
                press("cmdSalva");
                // struck() proves the fault fired; if the save took fewer steps than the clean
                // run, the fault never fired and the row fails here.
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            const QByteArray faulted = readFile(archive());
            QCOMPARE(messages.asked.size(), 1);
            QVERIFY2(messages.asked[0].text == BookArchive::accessMessage(), qPrintable(step));
            // After a failed save an appended card has no position yet, while an overwritten one
            // stays at card 1.
            QCOMPARE(editor()->position(), append ? std::nullopt : std::optional<int>(1));
            // openBookForSave empties the photo folder, so a photo for the target card here would
            // come from the failed save.
            QVERIFY(!QFile::exists(PhotoStore::photoPath(u"Giulia"_s, target)));
            // The cards confirmed before are there byte for byte; the one being overwritten is checked
            // below against what the save writes.
            for (int c = 1; c <= 3; ++c) {
                if (c != target)
                    QVERIFY2(faulted.mid((c - 1) * kRecord, kRecord) == book.mid((c - 1) * kRecord, kRecord),
                             qPrintable(step));
            }
            // A failed append may leave three records plus part of a fourth (division by kRecord
            // truncates, so 3.5 records still gives 3) or a whole fourth card, but never more.
            QVERIFY2(faulted.size() / kRecord == 3 || faulted.size() == 4 * kRecord, qPrintable(step));

            // Once the disk is well again, the same save succeeds and is confirmed.
            messages.asked.clear();
            // This save runs outside the faulty scope, on a disk that behaves normally again.
            press("cmdSalva");
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(messages.asked[0].text,
                     append ? EditorWindow::appendedMessage() : EditorWindow::overwrittenMessage());
            const QByteArray saved = readFile(archive());
            // Only checks that at least three whole records are present before the comparisons
            // below.
            QCOMPARE(saved.left(3 * kRecord).size(), 3 * kRecord);
            // The saved card is found through the editor's position: 1 for an overwrite, 4 or 5
            // for an append, depending on what the failed run left.
            const QByteArray written = saved.mid((*editor()->position() - 1) * kRecord, kRecord);
            QCOMPARE(storedTitle(written), u"Salvata"_s);
            for (int c = 1; c <= 3; ++c) {
                if (c != target)
                    QCOMPARE(saved.mid((c - 1) * kRecord, kRecord), book.mid((c - 1) * kRecord, kRecord));
            }
            if (append) {
                // A card that reached the disk whole although its save was not confirmed.
                if (faulted.size() == 4 * kRecord)
                    QCOMPARE(faulted.mid(3 * kRecord), written);
                // Example: if the faulted run left 4 * kRecord bytes, the retry appends another
                // copy and the file grows to 5 * kRecord; otherwise it grows to 4 * kRecord.
                QCOMPARE(saved.size(), faulted.size() == 4 * kRecord ? 5 * kRecord : 4 * kRecord);
            } else {
                // An overwrite never changes the number of cards, whatever the faulted run did.
                QCOMPARE(saved.size(), 3 * kRecord);
                const QByteArray before = book.left(kRecord);
                const QByteArray during = faulted.left(kRecord);
                // An overwrite the disk cut short never leaves the card half old, half new.
                QVERIFY2(during == before || during == written, qPrintable(step));
            }
        }
    }

    // --- The card's photo through the editor -----------------------------------------------------
    void photoSave_data() {
        // Six rows: a card with no earlier photo and one whose photo is replaced, each with the
        // three kinds.
        QTest::addColumn<bool>("hadPhoto");
        addKinds();
        for (bool had : {false, true}) {
            const char* what = had ? "photo replaced" : "first photo";
            QTest::addRow("%s, error", what) << had << Kind::Error;
            QTest::addRow("%s, short write", what) << had << Kind::ShortWrite;
            QTest::addRow("%s, disk full", what) << had << Kind::DiskFull;
        }
    }
    void photoSave() {
        QFETCH(bool, hadPhoto);
        QFETCH(Kind, kind);
        m_windows = std::make_unique<WindowSet>();
        const QByteArray book = bookBytes(3);
        // A 300x200 blue picture, so it differs in size from the 640x480 one put in the frame.
        const QByteArray oldPhoto = jpeg({300, 200}, Qt::blue);
        const QString photo = PhotoStore::photoPath(u"Giulia"_s, 1);

        int steps = 0;
        {
            FakeMessages messages;
            openBookWithNewPhoto(book, hadPhoto ? oldPhoto : QByteArray());
            FaultyReplacer counting(0, kind);
            press("cmdSalva");
            steps = counting.operations();
            QCOMPARE(messages.asked.size(), 1);
        }
        QVERIFY2(steps >= 3, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            FakeMessages messages;
            openBookWithNewPhoto(book, hadPhoto ? oldPhoto : QByteArray());
            // The listing taken before the failing save must match the one after it, so any
            // temporary file the photo write left would show up.
            const QStringList entries = entriesOf(PhotoStore::folder());
            {
                FaultyReplacer faulty(n, kind);
                press("cmdSalva");
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            // The card's own save is confirmed first, then a second message reports the photo; a
            // failed photo leaves the card written, as the title check below shows.
            QCOMPARE(messages.asked.size(), 2);
            QCOMPARE(messages.asked[0].text, EditorWindow::overwrittenMessage());
            QVERIFY2(messages.asked[1].text == EditorWindow::photoNotSavedMessage(), qPrintable(step));
            // With no earlier photo the expected content is empty and the file must not exist;
            // with one, the old bytes must be intact.
            QCOMPARE(readFile(photo), hadPhoto ? oldPhoto : QByteArray());
            QCOMPARE(QFile::exists(photo), hadPhoto);
            QCOMPARE(entriesOf(PhotoStore::folder()), entries);
            QCOMPARE(storedTitle(readFile(archive()).left(kRecord)), u"Salvata"_s);
            // The picture stays in the frame, and the next save stores it.
            QCOMPARE(editor()->photoFrame()->photo().full().size(), QSize(640, 480));
            messages.asked.clear();
            press("cmdSalva");
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(QImage(photo).size(), QSize(640, 480));
        }
    }

    // --- The frame's picture saved to a file the user chose ---------------------------------------
    void photoToFile_data() {
        // Six rows: a chosen path with no file yet and one holding an earlier picture, each with
        // the three kinds.
        QTest::addColumn<bool>("hadFile");
        addKinds();
        for (bool had : {false, true}) {
            const char* what = had ? "file replaced" : "new file";
            QTest::addRow("%s, error", what) << had << Kind::Error;
            QTest::addRow("%s, short write", what) << had << Kind::ShortWrite;
            QTest::addRow("%s, disk full", what) << had << Kind::DiskFull;
        }
    }
    void photoToFile() {
        QFETCH(bool, hadFile);
        QFETCH(Kind, kind);
        m_windows = std::make_unique<WindowSet>();
        // The chosen path sits in its own subfolder, so the listing compared below holds only what
        // this save touches.
        const QString chosen = m_dir->filePath(u"scrivania/copia.jpg"_s);
        const QByteArray earlier = jpeg({300, 200}, Qt::blue);
        QVERIFY(QDir().mkpath(QFileInfo(chosen).path()));
        // Each press takes the next path from dialogs.answers, so the path is set again before
        // every press.
        FakeFileDialogs dialogs;

        int steps = 0;
        {
            FakeMessages messages;
            openBookWithNewPhoto(bookBytes(3), {});
            dialogs.answers = {chosen};
            FaultyReplacer counting(0, kind);
            press("btnSalvaFoto");
            steps = counting.operations();
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(messages.asked[0].text, EditorPhoto::savedMessage(chosen));
            QCOMPARE(QImage(chosen).size(), QSize(640, 480));
        }
        QVERIFY2(steps >= 3, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            // Every pass starts from no file, or from the earlier picture when hadFile is set.
            QFile::remove(chosen);
            if (hadFile)
                QVERIFY(writeFile(chosen, earlier));
            const QStringList entries = entriesOf(QFileInfo(chosen).path());
            FakeMessages messages;
            dialogs.answers = {chosen};
            {
                FaultyReplacer faulty(n, kind);
                press("btnSalvaFoto");
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            QCOMPARE(messages.asked.size(), 1);
            QVERIFY2(messages.asked[0].text == EditorPhoto::fileNotWrittenMessage(), qPrintable(step));
            // The failure is shown as a warning, not as an information message.
            QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
            QCOMPARE(QFile::exists(chosen), hadFile);
            QCOMPARE(readFile(chosen), hadFile ? earlier : QByteArray());
            QCOMPARE(entriesOf(QFileInfo(chosen).path()), entries);
            // The picture stays in the frame, and saving it again writes it.
            QCOMPARE(editor()->photoFrame()->photo().full().size(), QSize(640, 480));
            messages.asked.clear();
            dialogs.answers = {chosen};
            press("btnSalvaFoto");
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(messages.asked[0].text, EditorPhoto::savedMessage(chosen));
            QCOMPARE(QImage(chosen).size(), QSize(640, 480));
        }
    }

    // --- The export window -----------------------------------------------------------------------
    void exportFile_data() {
        addKinds();
        // One row per kind; reportPdf, exportErrorText and passwordChange reuse these rows.
        QTest::newRow("error") << Kind::Error;
        QTest::newRow("short write") << Kind::ShortWrite;
        QTest::newRow("disk full") << Kind::DiskFull;
    }
    void exportFile() {
        QFETCH(Kind, kind);
        m_windows = std::make_unique<WindowSet>();
        // The export reads the archive the editor has open, so the book is written and opened
        // first.
        QVERIFY(writeFile(archive(), bookBytes(3)));
        m_windows->editor()->openBook(u"Giulia"_s, archive());
        const QString path = ProgramFolder::exportFile();
        const QByteArray previous = "<html>la buona esportazione di ieri</html>";

        int steps = 0;
        QByteArray exported;
        {
            FakeMessages messages;
            // The export asks two questions; the second asks about the exported file and gets No.
            messages.answers = {MsgAnswer::Yes, MsgAnswer::No};
            QVERIFY(writeFile(path, previous));
            FaultyReplacer counting(0, kind);
            clickExport();
            steps = counting.operations();
            QCOMPARE(messages.asked.size(), 2);
            QCOMPARE(messages.asked[1].text, ExportWindow::exportedQuestion(path));
            exported = readFile(path);
            // The exported file ends with the closing table, body and html tags, so the clean run
            // wrote it through to the end.
            QVERIFY(exported.endsWith("</table></body></html>"));
        }
        QVERIFY2(steps >= 3, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            QVERIFY(writeFile(path, previous));
            const QStringList entries = entriesOf(m_dir->path());
            FakeMessages messages;
            // FakeShell records what the export asks to open; after a failure nothing may be
            // opened.
            FakeShell shell;
            {
                FaultyReplacer faulty(n, kind);
                clickExport();
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            QCOMPARE(messages.asked.size(), 2);
            QVERIFY2(messages.asked[1].text == ExportWindow::failureMessage(), qPrintable(step));
            QVERIFY(shell.opened.isEmpty());
            // The file replaced whole still holds the previous export, and the listing shows no
            // temporary file left beside it.
            QCOMPARE(readFile(path), previous);
            QCOMPARE(entriesOf(m_dir->path()), entries);
        }
    }

    // --- The portfolio and the contact sheet ---------------------------------------------------------
    // Every step of writing the file made to fail in turn: the message names the file and the system's
    // reason, and the earlier file stays as it was with nothing beside it.
    void bookPdf_data() {
        // Six rows: portfolio and contact sheet, each with the three kinds; here kind is the first
        // column.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("sheet");
        for (bool sheet : {false, true}) {
            const char* what = sheet ? "contact sheet" : "portfolio";
            QTest::addRow("%s, error", what) << Kind::Error << sheet;
            QTest::addRow("%s, short write", what) << Kind::ShortWrite << sheet;
            QTest::addRow("%s, disk full", what) << Kind::DiskFull << sheet;
        }
    }
    void bookPdf() {
        QFETCH(Kind, kind);
        QFETCH(bool, sheet);
        // Five cards with photos only on cards 2 and 4, so the PDF holds cards with and without a
        // picture and two pictures of different sizes.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookBytes(5)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({1600, 1200}, Qt::red, 100)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 4), jpeg({5000, 3000}, Qt::blue)));
        const QString path = m_dir->filePath(u"Giulia.pdf"_s);
        const QByteArray previous = "%PDF- il portfolio di ieri";
        // The lambda ignores the writers' return values: everyWriteStepFails learns of a failure
        // only through a Report::ReportError.
        const auto write = [&] {
            if (sheet)
                BookPdf::writeContactSheet(u"Giulia"_s, path, 2);
            else
                BookPdf::writePortfolio(u"Giulia"_s, path);
        };

        everyWriteStepFails(kind, path, previous, write);
    }

    // --- Outputs stopped from their progress ----------------------------------------------------------
    // The portfolio, the contact sheet and the export, of the whole book or of some cards, stopped
    // after their first card as the progress window's "Annulla" stops them: they say they were
    // stopped, not written nor failed, and leave no file, the earlier one byte for byte and nothing
    // beside it.
    void outputStoppedAfterItsFirstCard_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("chosen");
        for (const QString& output : {u"portfolio"_s, u"contact sheet"_s, u"export"_s}) {
            QTest::addRow("%s, whole book", qPrintable(output)) << output << false;
            QTest::addRow("%s, cards chosen", qPrintable(output)) << output << true;
        }
    }
    void outputStoppedAfterItsFirstCard() {
        QFETCH(QString, output);
        QFETCH(bool, chosen);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookBytes(5)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({1600, 1200}, Qt::red, 100)));
        // Chosen cards 2, 3 and 5 give a total of 3; nullopt means the whole book, 5 cards.
        const CardChoice::Cards cards = chosen ? CardChoice::Cards{{2, 3, 5}} : std::nullopt;
        const int total = chosen ? 3 : 5;
        const QString path = m_dir->filePath(u"Giulia.out"_s);
        const QByteArray previous = "il file di ieri";
        // An earlier file stands at the output path, so a stopped output must leave it exactly as
        // it was.
        QVERIFY(writeFile(path, previous));
        const QStringList entries = entriesOf(m_dir->path());

        QList<std::pair<int, int>> told;
        // Records every progress call and returns false, which stops the output after the card
        // just done.
        const Output::Progress stopAtOnce = [&](int done, int all) {
            told.append({done, all});
            return false;
        };
        if (output == u"export"_s) {
            CardGridModel grid;
            QVERIFY(grid.fill(ProgramFolder::archiveOf(u"Giulia"_s), nullptr, cards));
            // Preset so the test can see that a cancelled export leaves the error text untouched.
            QString error = u"nessun errore"_s;
            QCOMPARE(ExportFile::write(path, grid, stopAtOnce, &error), ExportFile::Result::Cancelled);
            QCOMPARE(error, u"nessun errore"_s); // a stop is no failure
        } else if (output == u"portfolio"_s) {
            QCOMPARE(BookPdf::writePortfolio(u"Giulia"_s, path, stopAtOnce, cards), Output::Ended::Cancelled);
        } else {
            QCOMPARE(BookPdf::writeContactSheet(u"Giulia"_s, path, 2, stopAtOnce, cards),
                     Output::Ended::Cancelled);
        }
        // Exactly one progress call, {1, total}: the output stopped after its first card, and
        // total counts only the cards taken (3 when chosen).
        QCOMPARE(told, (QList<std::pair<int, int>>{{1, total}}));
        QCOMPARE(readFile(path), previous);
        QCOMPARE(entriesOf(m_dir->path()), entries);
    }

    // Not stopped, the same outputs tell every card in turn, of the cards they take, and write the file.
    void outputToldCardByCard_data() { outputStoppedAfterItsFirstCard_data(); }
    void outputToldCardByCard() {
        QFETCH(QString, output);
        QFETCH(bool, chosen);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookBytes(5)));
        // Cards chosen out of order, 5, 2, 3; the expected calls still count 1, 2, 3 out of 3, so
        // progress counts cards done, not card numbers.
        const CardChoice::Cards cards = chosen ? CardChoice::Cards{{5, 2, 3}} : std::nullopt;
        const int total = chosen ? 3 : 5;
        const QString path = m_dir->filePath(u"Giulia.out"_s);
        QList<std::pair<int, int>> told;
        const Output::Progress goOn = [&](int done, int all) {
            told.append({done, all});
            return true;
        };
        if (output == u"export"_s) {
            CardGridModel grid;
            QVERIFY(grid.fill(ProgramFolder::archiveOf(u"Giulia"_s), nullptr, cards));
            QCOMPARE(ExportFile::write(path, grid, goOn), ExportFile::Result::Written);
        } else if (output == u"portfolio"_s) {
            QCOMPARE(BookPdf::writePortfolio(u"Giulia"_s, path, goOn, cards), Output::Ended::Written);
            // A written PDF must also pass the structural check of QVERIFY_SOUND_PDF.
            QVERIFY_SOUND_PDF(path);
        } else {
            QCOMPARE(BookPdf::writeContactSheet(u"Giulia"_s, path, 2, goOn, cards), Output::Ended::Written);
            QVERIFY_SOUND_PDF(path);
        }
        // Example with chosen cards: {1, 3}, {2, 3}, {3, 3}, one call for each card in order with
        // no repeats.
        QList<std::pair<int, int>> expected;
        for (int done = 1; done <= total; ++done)
            expected.append({done, total});
        QCOMPARE(told, expected);
    }

    // --- A report printed to a PDF file --------------------------------------------------------------
    void reportPdf_data() { exportFile_data(); }
    void reportPdf() {
        QFETCH(Kind, kind);
        Report::ReportTemplate summary = SearchSummary::makeTemplate();
        QStringList lines;
        // 3000 lines give a long report, so writing its PDF goes through several I/O steps.
        for (int i = 1; i <= 3000; ++i)
            lines << u"Scatto %1  Data: 01/02/2024  Location: Milano  Note:  luce & ombra"_s.arg(i);
        SearchSummary::fill(summary, u"Giulia"_s, lines);
        // The report is prepared once, outside the faulty scope, so only Report::writePdf meets
        // the faults.
        const Report::PreparedReport prepared = Report::prepare(summary);
        const QString path = m_dir->filePath(u"riepilogo.pdf"_s);
        const QByteArray previous = "%PDF- il riepilogo di ieri";

        everyWriteStepFails(kind, path, previous, [&] { Report::writePdf(prepared, path); });
    }

    // The writer itself reports the system's words seen at the step that failed.
    void exportErrorText_data() { exportFile_data(); }
    void exportErrorText() {
        QFETCH(Kind, kind);
        // A book large enough that the export goes out in several writes.
        QByteArray book;
        for (int n = 1; n <= 1200; ++n) {
            CardRecord c = card(n);
            // Fills every field from Descrizione through Note with 250 copies of a letter that
            // depends on the field, which needs those fields to be contiguous in the enum.
            for (int f = CardRecord::Descrizione; f <= CardRecord::Note; ++f)
                c.setField(CardRecord::Field(f), QString(250, QChar(u'a' + f)));
            // The raw record bytes are appended straight after each other, 1200 cards in all.
            book.append(reinterpret_cast<const char*>(c.bytes().data()), kRecord);
        }
        QVERIFY(writeFile(archive(), book));
        CardGridModel grid;
        QVERIFY(grid.fill(archive()));
        const QString path = ProgramFolder::exportFile();

        int steps = 0;
        {
            FaultyReplacer counting(0, kind);
            QVERIFY(ExportFile::write(path, grid));
            steps = counting.operations();
        }
        QVERIFY2(steps >= 5, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);
        // Taken after the clean run, so the export file is already in the listing and no temporary
        // file may be added to it.
        const QStringList entries = entriesOf(m_dir->path());
        for (int n = 1; n <= steps; ++n) {
            QVERIFY(writeFile(path, "prima"));
            QString error;
            {
                FaultyReplacer faulty(n, kind);
                QVERIFY(!ExportFile::write(path, grid, &error));
                QVERIFY(faulty.struck());
            }
            // Error maps to EIO, while a short write and a full disk both map to ENOSPC, so the
            // text is the system's own words for that code.
            QCOMPARE(error, systemText(kind == Kind::Error ? EIO : ENOSPC));
            QCOMPARE(readFile(path), QByteArray("prima"));
            QCOMPARE(entriesOf(m_dir->path()), entries);
        }
    }

    // --- The change-password window --------------------------------------------------------------
    void passwordChange_data() { exportFile_data(); }
    void passwordChange() {
        QFETCH(Kind, kind);
        const QString store = ProgramFolder::passwordStore();

        int steps = 0;
        {
            FakeMessages messages;
            // Resets the store to kInitial, so the old password typed by clickChange matches.
            PasswordStore(store).writePassword(kInitial);
            openChange();
            FaultyReplacer counting(0, kind);
            clickChange();
            steps = counting.operations();
            QCOMPARE(messages.asked.size(), 1);
            QCOMPARE(messages.asked[0].text, ChangePasswordWindow::changedMessage());
            // The new password was typed in lower case and reads back in upper case, the same way
            // kInitial stands stored against its typed form.
            QCOMPARE(PasswordStore(store).readPassword(), u"SEGRETO"_s);
        }
        QVERIFY2(steps >= 3, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            // Each pass resets the store, so step n fails against the same starting bytes.
            PasswordStore(store).writePassword(kInitial);
            const QByteArray before = readFile(store);
            const QStringList entries = entriesOf(m_dir->path());
            FakeMessages messages;
            openChange();
            {
                FaultyReplacer faulty(n, kind);
                clickChange();
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            QCOMPARE(messages.asked.size(), 1);
            QVERIFY2(messages.asked[0].text == ChangePasswordWindow::changeErrorMessage(), qPrintable(step));
            // The change window stays open after a failure, so the user can try again.
            QVERIFY(m_windows->changePassword()->isVisible());
            QCOMPARE(readFile(store), before);
            QCOMPARE(PasswordStore(store).readPassword(), kInitial);
            QCOMPARE(entriesOf(m_dir->path()), entries);

            // The store itself says why: in Italian, the system's own words after it in brackets.
            FaultyReplacer again(n, kind);
            try {
                PasswordStore(store).writePassword(u"ALTRA"_s);
                QFAIL("the write was reported as done");
            } catch (const PasswordStoreError& error) {
                // A short write is reported with the full-disk wording, as at the export check
                // above.
                const QString italian = kind == Kind::Error ? u"errore di lettura o scrittura del disco"_s
                                                            : u"il disco è pieno"_s;
                QVERIFY2(error.text().endsWith(
                             u": %1 (%2)"_s.arg(italian, systemText(kind == Kind::Error ? EIO : ENOSPC))),
                         qPrintable(error.text()));
            }
            // The failed direct write also leaves the store's bytes as they were.
            QCOMPARE(readFile(store), before);
        }
    }

    // --- Attachment copy -------------------------------------------------------------------------
    void attachmentCopy_data() {
        // Six rows: a copy to a new name and one replacing a file already there, each with the
        // three kinds.
        QTest::addColumn<bool>("replacing");
        addKinds();
        for (bool replacing : {false, true}) {
            const char* what = replacing ? "replacing a file" : "new file";
            QTest::addRow("%s, error", what) << replacing << Kind::Error;
            QTest::addRow("%s, short write", what) << replacing << Kind::ShortWrite;
            QTest::addRow("%s, disk full", what) << replacing << Kind::DiskFull;
        }
    }
    void attachmentCopy() {
        QFETCH(bool, replacing);
        QFETCH(Kind, kind);
        // 200 KiB of seeded random bytes: the same content on every run, and one that a partial or
        // garbled copy cannot match.
        QByteArray content(200 * 1024, Qt::Uninitialized);
        QRandomGenerator random(14);
        for (char& c : content)
            c = char(random.bounded(256));
        const QString source = m_dir->filePath(u"contratto.pdf"_s);
        QVERIFY(writeFile(source, content));
        QVERIFY(AttachmentFolder::ensureFolder());
        // The copy's destination inside the attachment folder, under the source's own name.
        const QString destination = AttachmentFolder::pathOf(u"contratto.pdf"_s);
        const QByteArray old = "la versione di prima";

        int steps = 0;
        {
            FaultyReplacer counting(0, kind);
            QVERIFY(AttachmentFolder::copyIn(source, u"contratto.pdf"_s));
            steps = counting.operations();
            QCOMPARE(readFile(destination), content);
        }
        // At least five steps, so the copy goes through several reads and writes of this 200 KiB
        // file.
        QVERIFY2(steps >= 5, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            // Each pass starts with no destination, or with the old text when replacing.
            QFile::remove(destination);
            if (replacing)
                QVERIFY(writeFile(destination, old));
            const QStringList entries = entriesOf(AttachmentFolder::folder());
            {
                FaultyReplacer faulty(n, kind);
                QVERIFY2(!AttachmentFolder::copyIn(source, u"contratto.pdf"_s),
                         qPrintable(QString::number(n)));
                QVERIFY(faulty.struck());
            }
            // A failed copy leaves no new file, and a replaced file keeps its old bytes.
            QCOMPARE(QFile::exists(destination), replacing);
            QCOMPARE(readFile(destination), replacing ? old : QByteArray());
            QCOMPARE(entriesOf(AttachmentFolder::folder()), entries);
        }
    }

private:
    // Writes the PDF file once, counting its write steps, then makes each step fail in turn: every
    // failure says the file cannot be written, and leaves the earlier file as it was and nothing beside it.
    void everyWriteStepFails(Kind kind, const QString& path, const QByteArray& previous,
                             const std::function<void()>& write) {
        // Runs write once against the previous file to count steps, then once for each step with
        // that step failing.
        int steps = 0;
        {
            QVERIFY(writeFile(path, previous));
            FaultyReplacer counting(0, kind);
            write();
            steps = counting.operations();
            // The previous bytes start "%PDF- " with no version, so this check tells the new file
            // apart from them.
            QVERIFY(readFile(path).startsWith("%PDF-1.4"));
            QVERIFY_SOUND_PDF(path);
        }
        QVERIFY2(steps >= 3, qPrintable(u"%1 steps"_s.arg(steps)));
        qInfo("every one of %d steps made to fail", steps);

        for (int n = 1; n <= steps; ++n) {
            const QString step = u"step %1 of %2"_s.arg(n).arg(steps);
            QVERIFY(writeFile(path, previous));
            const QStringList entries = entriesOf(m_dir->path());
            QString failure;
            {
                FaultyReplacer faulty(n, kind);
                try {
                    write();
                } catch (const Report::ReportError& error) {
                    failure = error.text();
                }
                QVERIFY2(faulty.struck(), qPrintable(step));
            }
            // The message must quote the full path in its Italian prefix, with the reason after
            // it.
            QVERIFY2(failure.startsWith(u"Non è stato possibile scrivere il file \""_s + path + u"\": "_s),
                     qPrintable(step + u": "_s + failure));
            QCOMPARE(readFile(path), previous);
            QCOMPARE(entriesOf(m_dir->path()), entries);
        }
    }

    // The editor of the current WindowSet; callers create m_windows first.
    EditorWindow* editor() { return m_windows->editor(); }
    QString archive() const { return m_dir->filePath(u"Giulia.wmn"_s); }

    // Decodes a kRecord-long slice into a CardRecord and returns its title.
    static QString storedTitle(const QByteArray& record) {
        CardRecord c;
        std::copy(record.begin(), record.end(), reinterpret_cast<char*>(c.bytes().data()));
        return c.field(CardRecord::Titolo);
    }

    // Clicks the editor's Picture with that object name; the editor commands are Picture widgets,
    // not buttons.
    void press(const char* command) {
        QTest::mouseClick(editor()->findChild<Picture*>(QString::fromLatin1(command)), Qt::LeftButton);
    }

    // The book of the given bytes in the editor, with the card to save on screen: a new one, or the
    // first card with its title changed.
    void openBookForSave(const QByteArray& book, bool append) {
        QVERIFY(writeFile(archive(), book));
        // Removes the photo folder, so no photo from an earlier pass counts for the card being
        // saved.
        QVERIFY(QDir(PhotoStore::folder()).removeRecursively());
        editor()->openBook(u"Giulia"_s, archive());
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
        // cmdNuovo puts a new card on screen to append; cmdPrimo shows card 1 to overwrite.
        press(append ? "cmdNuovo" : "cmdPrimo");
        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Salvata"_s);
        editor()->setDateText(u"05/05/2025"_s);
        editor()->findChild<QLineEdit*>(u"txtLocation"_s)->setText(u"Bari"_s);
    }

    // The first card on screen with a new picture in the frame, its earlier photo (if any) on disk.
    void openBookWithNewPhoto(const QByteArray& book, const QByteArray& oldPhoto) {
        QVERIFY(writeFile(archive(), book));
        QVERIFY(QDir(PhotoStore::folder()).removeRecursively());
        // The folder was just removed, so it is created again before an earlier photo is written
        // into it.
        QVERIFY(PhotoStore::ensureFolder());
        if (!oldPhoto.isEmpty())
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), oldPhoto));
        editor()->openBook(u"Giulia"_s, archive());
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
        press("cmdPrimo");
        QImage red(640, 480, QImage::Format_RGB32);
        red.fill(Qt::red);
        // A 640x480 red picture, the size the photo tests look for in the frame and on disk.
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(red));
        editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->setText(u"Salvata"_s);
    }

    void clickExport() {
        // A new export window for each click, set to the archive the editor has open.
        m_window = std::make_unique<ExportWindow>(m_windows->editor());
        m_window->setArchivePath(m_windows->editor()->archivePath());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(m_window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        // The window is destroyed right after the click, before the test reads the files and
        // messages.
        m_window.reset();
    }

    void openChange() {
        // The old window set is destroyed before a new one is made, so each change starts from a
        // fresh login window.
        m_windows.reset();
        m_windows = std::make_unique<WindowSet>();
        m_windows->login()->show();
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
        QTest::mouseClick(m_windows->login()->findChild<QPushButton*>(u"btnCambiaPassword"_s),
                          Qt::LeftButton);
        // The change window must become active before clickChange fills its fields.
        QVERIFY(QTest::qWaitForWindowActive(m_windows->changePassword()));
    }

    void clickChange() {
        // The old password typed is kInitial in lower case; the new one and its confirmation
        // match.
        const QList<std::pair<QString, QString>> fields = {{u"txtPasswordOld"_s, u"lucepiumavelox"_s},
                                                           {u"txtPasswordNew"_s, u"segreto"_s},
                                                           {u"txtConferma"_s, u"segreto"_s}};
        for (const auto& [name, text] : fields)
            m_windows->changePassword()->findChild<QLineEdit*>(name)->setText(text);
        QPushButton* ok = m_windows->changePassword()->findChild<QPushButton*>(u"cmdOK"_s);
        // The click is only meaningful if OK accepts it, so its enabled state is checked first.
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // The scratch folder; cleanup resets it last, after the windows that use it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Created by each test that needs windows, or by openChange; null until then.
    std::unique_ptr<WindowSet> m_windows;
    // Only set during clickExport, and reset there right after the click.
    std::unique_ptr<ExportWindow> m_window;
};

LUMIVERA_WINDOW_TEST_MAIN(TestFaults)

#include "tst_faults.moc"
