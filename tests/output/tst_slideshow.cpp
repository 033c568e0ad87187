// The slide show: the step through a book's cards and back to the first, an empty book, an archive
// that cannot be opened, photos that are missing, unreadable, large or rotated, and the window that
// fills the screen and closes on a click. The step is driven directly, never by waiting on the timer.
#include "FakeMessages.h"
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "base/FitRule.h"
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "output/core/SlideShow.h"
#include "output/windows/SlideShowWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "ui/WindowFrame.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kBook = u"Giulia"_s;

// Builds an archive of `cards` records where card n, counted from 1, sits at index n - 1 and is
// titled "Scatto n". With 0 cards the list is empty, and emptyBookEndsTheShow expects the
// resulting file to be 0 bytes long.
void writeBook(const QString& path, int cards) {
    QList<CardRecord> book(cards);
    for (int n = 1; n <= cards; ++n)
        book[n - 1].setField(CardRecord::Titolo, u"Scatto %1"_s.arg(n));
    QVERIFY(writeFile(path, archiveOf(book)));
}

// Card n's photo is a plain picture of its own shade of grey, so what is shown says which file it is.
QColor shadeOf(int card) {
    // Card 1 gives grey 40 and card 3 gives grey 120. All three channels are equal, so cycle
    // compares only the red channel at the photo's centre.
    return QColor::fromRgb(40 * card, 40 * card, 40 * card);
}

// What the window is told at each step: "W" the waiting picture, a card's number for its photo, "-"
// for nothing (the picture stays as it was).
class Recorder : public QObject {
public:
    // Every numbered event also appends its photo. The n-th number in events therefore belongs to
    // the n-th entry of photos, which is the pairing cycle relies on when it walks both lists.
    explicit Recorder(SlideShow& show) {
        connect(&show, &SlideShow::waitingPicture, this, [this] { events << u"W"_s; });
        connect(&show, &SlideShow::photo, this, [this](const CardPhoto& photo, int position) {
            events << QString::number(position);
            photos << photo;
        });
        connect(&show, &SlideShow::bookEmpty, this, [this] { events << u"empty"_s; });
        connect(&show, &SlideShow::archiveFailed, this, [this] { events << u"failed"_s; });
    }
    // Runs one step and records "-" when it told the window nothing.
    void step(SlideShow& show) {
        // Counts the events before the step, so a step that emits no signal can be told apart from
        // one that does and is recorded as "-".
        const qsizetype before = events.size();
        show.step();
        if (events.size() == before)
            events << u"-"_s;
    }
    QStringList events;
    QList<CardPhoto> photos;
};

// Turns the optional position into text so an unset position can sit in the same string list as
// the numbers, as "none".
QString positionText(const SlideShow& show) {
    return show.position() ? QString::number(*show.position()) : u"none"_s;
}

} // namespace

class TestSlideshow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets a fresh scratch program folder. The archive and photo files of one
    // test therefore do not carry over into the next.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        // Polls until no modal widget is left, so the windows closed by the window tests are gone
        // before the folder they read is dropped.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_dir.reset();
    }

    // --- The step ------------------------------------------------------------------------------
    void cycle_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("photos");      // the cards that have a photo file
        // Holds one entry more than counter, because start() itself emits the first event before
        // any step runs.
        QTest::addColumn<QStringList>("shown");   // after the start, then after each step
        QTest::addColumn<QStringList>("counter"); // the counter after each step
        // For one card, each step shows card 1 or the position-0 step. Position 0 sits between the
        // last card and the first one and emits nothing, so the picture stays as it was.
        QTest::newRow("one card") << 1 << u"1"_s << u"W 1 - 1 - 1"_s.split(u' ')
                                  << u"1 0 1 0 1"_s.split(u' ');
        QTest::newRow("three cards") << 3 << u"123"_s << u"W 1 2 3 - 1 2"_s.split(u' ')
                                     << u"1 2 3 0 1 2"_s.split(u' ');
        // Card 2 has no file, so its step shows the waiting picture while the counter still reads
        // 2.
        QTest::newRow("missing photo shows the waiting picture")
            << 3 << u"13"_s << u"W 1 W 3 - 1"_s.split(u' ') << u"1 2 3 0 1"_s.split(u' ');
        // With no photo files, every card step shows the waiting picture. The position-0 step
        // still emits nothing.
        QTest::newRow("no photo at all")
            << 2 << QString() << u"W W W - W"_s.split(u' ') << u"1 2 0 1"_s.split(u' ');
    }
    void cycle() {
        QFETCH(int, cards);
        QFETCH(QString, photos);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, counter);
        writeBook(archive(), cards);
        // Each character of the photos column is one card number, for example "13" writes photos
        // for cards 1 and 3 only.
        for (QChar c : photos)
            QVERIFY(writeFile(PhotoStore::photoPath(kBook, c.digitValue()),
                              jpeg(QSize(64, 48), shadeOf(c.digitValue()))));

        SlideShow show;
        show.setBook(kBook, archive());
        // The same 1860 x 990 area that the window tests measure on the picture widget.
        show.setPictureSize(QSize(1860, 990));
        Recorder recorder(show);
        QCOMPARE(positionText(show), u"none"_s);
        show.start();
        QStringList positions;
        // Runs exactly one step per expected counter value; the timer is never waited on.
        for (qsizetype i = 0; i < counter.size(); ++i) {
            recorder.step(show);
            positions << positionText(show);
        }
        QCOMPARE(recorder.events, shown);
        QCOMPARE(positions, counter);
        // Going back round to the first card does not stop the show.
        QVERIFY(show.isRunning());
        // Each photo is the file of the card it was shown for.
        qsizetype next = 0;
        for (const QString& event : shown) {
            bool isCard = false;
            const int card = event.toInt(&isCard);
            if (!isCard)
                continue;
            const QImage picture = recorder.photos[next++].display();
            QCOMPARE(picture.pixelColor(picture.rect().center()).red(), shadeOf(card).red());
        }
    }

    // start() shows the waiting picture at once. From then on only the repeating 6000 ms timer
    // drives the steps, and no position is set yet.
    void startsTheTimerAfterTheWaitingPicture() {
        writeBook(archive(), 1);
        SlideShow show;
        show.setBook(kBook, archive());
        Recorder recorder(show);
        QVERIFY(!show.isRunning());
        show.start();
        QCOMPARE(recorder.events, QStringList{u"W"_s});
        QVERIFY(show.isRunning());
        QCOMPARE(show.timer().interval(), 6000);
        QVERIFY(!show.timer().isSingleShot());
        // Nothing more happens until the first tick.
        QCOMPARE(recorder.events, QStringList{u"W"_s});
        QCOMPARE(show.position(), std::nullopt);
    }

    // Covers both an archive of zero bytes and no archive file at all. In both cases the first
    // step ends the show.
    void emptyBookEndsTheShow_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("empty archive") << true;
        QTest::newRow("missing archive is created empty") << false;
    }
    void emptyBookEndsTheShow() {
        QFETCH(bool, fileExists);
        if (fileExists)
            writeBook(archive(), 0);
        SlideShow show;
        show.setBook(kBook, archive());
        Recorder recorder(show);
        show.start();
        recorder.step(show);
        QCOMPARE(recorder.events, (QStringList{u"W"_s, u"empty"_s}));
        QVERIFY(!show.isRunning());
        QCOMPARE(show.position(), std::nullopt);
        // A missing archive is left behind as an empty file of 0 bytes.
        QVERIFY(QFileInfo(archive()).isFile());
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    // After the first step, which shows the waiting picture because card 1 has no photo, the
    // archive is cut to 0 bytes. The next step then reports an empty book, clears the position and
    // stops the timer.
    void bookEmptiedDuringTheShowEndsIt() {
        writeBook(archive(), 2);
        SlideShow show;
        show.setBook(kBook, archive());
        Recorder recorder(show);
        show.start();
        recorder.step(show);
        QVERIFY(QFile::resize(archive(), 0));
        recorder.step(show);
        QCOMPARE(recorder.events, (QStringList{u"W"_s, u"W"_s, u"empty"_s}));
        QCOMPARE(show.position(), std::nullopt);
        QVERIFY(!show.isRunning());
    }

    // A zero fault selects the folder case. Any other value is passed on as a
    // FaultyFileSystem::Fault.
    void failingArchiveKeepsTheCounter_data() {
        QTest::addColumn<int>("fault"); // 0: a folder where the archive should be
        QTest::newRow("folder in place of the archive") << 0;
        QTest::newRow("archive locked") << int(FaultyFileSystem::Fault::OpenFails);
    }
    void failingArchiveKeepsTheCounter() {
        QFETCH(int, fault);
        writeBook(archive(), 3);
        QVERIFY(writeFile(PhotoStore::photoPath(kBook, 2), jpeg(QSize(64, 48), shadeOf(2))));
        SlideShow show;
        show.setBook(kBook, archive());
        Recorder recorder(show);
        show.start();
        recorder.step(show);
        QCOMPARE(show.position(), std::optional<int>(1));
        {
            // Scoped to the block, so the fault holds for exactly the two steps below and ends
            // before the next step.
            std::unique_ptr<FaultyFileSystem> faulty;
            if (fault)
                faulty = std::make_unique<FaultyFileSystem>(FaultyFileSystem::Fault(fault));
            else
                QVERIFY(QFile::rename(archive(), archive() + u".bak"_s) && QDir().mkdir(archive()));
            recorder.step(show);
            recorder.step(show);
            if (!fault)
                QVERIFY(QDir().rmdir(archive()) && QFile::rename(archive() + u".bak"_s, archive()));
        }
        // The two failed reads leave the position at 1 and the timer running.
        QCOMPARE(show.position(), std::optional<int>(1));
        QVERIFY(show.isRunning());
        // The next tick tries again and goes on from where the show was.
        recorder.step(show);
        // The step after the failures shows card 2, the only card with a photo. This means the
        // show went on from position 1 and did not start over.
        QCOMPARE(recorder.events, (QStringList{u"W"_s, u"W"_s, u"failed"_s, u"failed"_s, u"2"_s}));
        QCOMPARE(show.position(), std::optional<int>(2));
        // The failed reads did not rewrite the archive: it still holds three records.
        QCOMPARE(QFileInfo(archive()).size(), 3 * qint64(CardRecord::kSize));
    }

    // A tick that falls due while the error message of the previous step is still open is let go.
    void ticksWaitForAnOpenMessage() {
        SlideShow show;
        show.setBook(kBook, m_dir->path()); // a folder: the archive cannot be opened
        int failures = 0;
        // The handler calls step() again while the first step is still reporting its failure. If
        // the nested step ran, it would fail and re-enter this handler, so two outer steps must
        // give exactly 2 failures.
        connect(&show, &SlideShow::archiveFailed, this, [&] {
            ++failures;
            show.step(); // the tick that comes while the message is up
        });
        show.start();
        show.step();
        QCOMPARE(failures, 1);
        show.step();
        QCOMPARE(failures, 2);
        QVERIFY(show.isRunning());
    }

    // --- Photos --------------------------------------------------------------------------------
    void photoDecodedAtTheSizeShown_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("fullSize");
        QTest::addColumn<QSize>("decoded");
        // Fitting into 1860 x 990 is bound by the height here: 4000 x 3000 scaled by 990 / 3000
        // gives 1320 x 990.
        QTest::newRow("large photo decoded small")
            << jpeg(QSize(4000, 3000), Qt::gray) << QSize(4000, 3000) << QSize(1320, 990);
        // A photo smaller than the area is decoded at its own size. Enlarging is left to the view,
        // as the fillRule rows show.
        QTest::newRow("small photo kept at its size for the view to enlarge")
            << jpeg(QSize(200, 150), Qt::gray) << QSize(200, 150) << QSize(200, 150);
        // The orientation tag swaps width and height, so the full size reported is the upright 300
        // x 400.
        QTest::newRow("rotated photo stands upright")
            << withOrientation(jpeg(QSize(400, 300), Qt::gray), 6) << QSize(300, 400) << QSize(300, 400);
        // The upright 3000 x 4000 scaled by 990 / 4000 gives 742.5, which is expected as 742 wide.
        QTest::newRow("large rotated photo")
            << withOrientation(jpeg(QSize(4000, 3000), Qt::gray), 6) << QSize(3000, 4000) << QSize(742, 990);
    }
    void photoDecodedAtTheSizeShown() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, fullSize);
        QFETCH(QSize, decoded);
        writeBook(archive(), 1);
        QVERIFY(writeFile(PhotoStore::photoPath(kBook, 1), file));
        SlideShow show;
        show.setBook(kBook, archive());
        show.setPictureSize(QSize(1860, 990));
        Recorder recorder(show);
        // A step works without start(): the first step goes to card 1.
        show.step();
        QCOMPARE(recorder.photos.size(), 1);
        QCOMPARE(recorder.photos[0].fullSize(), fullSize);
        QCOMPARE(recorder.photos[0].display().size(), decoded);
    }

    void unreadablePhotoShowsTheWaitingPicture_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not a picture") << QByteArray("questo non è un JPEG");
        QTest::newRow("empty file") << QByteArray();
        // Only the first 40 bytes of a valid JPEG are kept, so decoding fails part way.
        QTest::newRow("cut short") << jpeg(QSize(400, 300), Qt::gray).left(40);
    }
    void unreadablePhotoShowsTheWaitingPicture() {
        QFETCH(QByteArray, file);
        writeBook(archive(), 1);
        QVERIFY(writeFile(PhotoStore::photoPath(kBook, 1), file));
        SlideShow show;
        show.setBook(kBook, archive());
        Recorder recorder(show);
        recorder.step(show);
        QCOMPARE(recorder.events, QStringList{u"W"_s});
        // An unreadable photo still moves the show to the card; only the picture falls back to the
        // waiting one.
        QCOMPARE(show.position(), std::optional<int>(1));
    }

    // The photo folder does not exist at first; the step itself creates it before it looks for the
    // photo.
    void photoFolderCreatedBeforeLoading() {
        writeBook(archive(), 1);
        QVERIFY(!QFileInfo::exists(PhotoStore::folder()));
        SlideShow show;
        show.setBook(kBook, archive());
        show.step();
        QVERIFY(QFileInfo(PhotoStore::folder()).isDir());
    }

    void fillRule_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        // The picture is scaled to fit the area and centred. Here 150 becomes 990 by a factor of
        // 6.6, making the width 1320, and (1860 - 1320) / 2 = 270.
        QTest::newRow("small photo enlarged") << QSize(200, 150) << QRect(270, 0, 1320, 990);
        // Bound by the width: 1860 / 6000 gives a height of 620, centred at (990 - 620) / 2 = 185.
        QTest::newRow("large photo shrunk") << QSize(6000, 2000) << QRect(0, 185, 1860, 620);
        // 689 x 990 / 529 is about 1289.4, expected as 1290, which leaves (1860 - 1290) / 2 = 285
        // on each side.
        QTest::newRow("waiting picture") << QSize(689, 529) << QRect(285, 0, 1290, 990);
        QTest::newRow("the area's own size") << QSize(1860, 990) << QRect(0, 0, 1860, 990);
    }
    void fillRule() {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(FitRule::fill(picture, QSize(1860, 990)), drawn);
    }

    // --- The window ----------------------------------------------------------------------------
    void windowFillsTheScreenAndClosesOnAClick_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("click on the photo") << u"imgFoto"_s;
        QTest::newRow("click on the panel") << u"panContainer"_s;
    }
    void windowFillsTheScreenAndClosesOnAClick() {
        QFETCH(QString, target);
        writeBook(archive(), 2);
        QVERIFY(writeFile(PhotoStore::photoPath(kBook, 1), jpeg(QSize(200, 150), shadeOf(1))));
        FakeMessages messages;
        bool checked = false;
        // The zero-delay lambda runs once events are processed, when the slide show window is
        // expected to be the active modal widget. It checks the window and then closes it with a
        // click.
        QTimer::singleShot(0, this, [&] {
            auto* window = qobject_cast<SlideShowWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // A failed check leaves the lambda early: the window must close all the same.
            const auto closeAnyway = qScopeGuard([window] { window->close(); });
            // The expected title starts with a space and must match exactly.
            QCOMPARE(window->windowTitle(), u" Slide Show Book Fotografico"_s);
            QVERIFY(window->windowState() & Qt::WindowMaximized);
            const Qt::WindowFlags flags = window->windowFlags();
            QVERIFY(flags & Qt::WindowMinimizeButtonHint);
            QVERIFY(flags & Qt::WindowMaximizeButtonHint);
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            auto* panel = window->findChild<QWidget*>(u"panContainer"_s);
            QVERIFY(panel);
            QCOMPARE(panel->size(), QSize(1860, 990));
            QCOMPARE(window->picture()->size(), QSize(1860, 990));
            QCOMPARE(window->picture()->objectName(), u"imgFoto"_s);
            // QTRY_COMPARE polls because the panel is only centred once the maximised window has
            // laid itself out.
            QTRY_COMPARE(panel->geometry().center(), window->rect().center());
            QCOMPARE(window->slideShow()->bookName(), kBook);
            QCOMPARE(window->slideShow()->archivePath(), archive());

            // The waiting picture first, enlarged to the area, then the first photo as large as it goes.
            QVERIFY(window->picture()->showsArtwork());
            // Same rectangle as the fillRule row for the waiting picture.
            QCOMPARE(window->picture()->drawnRect(), QRect(285, 0, 1290, 990));
            QVERIFY(window->slideShow()->isRunning());
            window->slideShow()->step();
            QVERIFY(!window->picture()->showsArtwork());
            // The first card's 200 x 150 photo is enlarged exactly like the fillRule row for a
            // small photo.
            QCOMPARE(window->picture()->drawnRect(), QRect(270, 0, 1320, 990));
            window->picture()->repaint();
            // Card 2 has no photo file, so the waiting picture comes back.
            window->slideShow()->step();
            QVERIFY(window->picture()->showsArtwork());

            // A left click on either the photo or the panel must close the window with Accepted.
            QTest::mouseClick(window->findChild<QWidget*>(target), Qt::LeftButton, {}, QPoint(10, 10));
            checked = true;
        });
        const int result = openModal<SlideShowWindow>(
            nullptr, [&](SlideShowWindow& window) { window.setBook(kBook, archive()); });
        QVERIFY(checked);
        QCOMPARE(result, int(QDialog::Accepted));
        // A normal run through the cards asks no message at all.
        QVERIFY(messages.asked.isEmpty());
    }

    void windowEndsOnAnEmptyBook() {
        writeBook(archive(), 0);
        FakeMessages messages;
        QTimer::singleShot(0, this, [&] {
            auto* window = qobject_cast<SlideShowWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            const auto closeAnyway = qScopeGuard([window] { window->close(); });
            window->slideShow()->step();
            // The empty book's message is answered by FakeMessages, and the window is already
            // hidden after this single step.
            QVERIFY(!window->isVisible());
        });
        openModal<SlideShowWindow>(nullptr,
                                   [&](SlideShowWindow& window) { window.setBook(kBook, archive()); });
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"L'archivio non contiene nessuna scheda."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Information);
        // Exactly one information message with OK and Cancel, carrying the text of the empty
        // archive.
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
    }

    void windowReportsAFailingArchiveAndStays() {
        FakeMessages messages;
        bool stayed = false;
        QTimer::singleShot(0, this, [&] {
            auto* window = qobject_cast<SlideShowWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            const auto closeAnyway = qScopeGuard([window] { window->close(); });
            window->slideShow()->step();
            // Read before the scope guard closes the window: the failing archive must leave the
            // window visible and the timer running.
            stayed = window->isVisible() && window->slideShow()->isRunning();
        });
        openModal<SlideShowWindow>(nullptr, [&](SlideShowWindow& window) {
            window.setBook(kBook, m_dir->path()); // a folder where the archive should be
        });
        QVERIFY(stayed);
        QCOMPARE(messages.asked.size(), 1);
        // The error text is taken from BookArchive::accessMessage(), so the window and the archive
        // report the same message.
        QCOMPARE(messages.asked[0].text, BookArchive::accessMessage());
        QCOMPARE(messages.asked[0].kind, MsgKind::Error);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::OkCancel);
    }

private:
    // Every test reads and writes the archive of kBook at the path ProgramFolder::archiveOf gives
    // for it.
    QString archive() const { return ProgramFolder::archiveOf(kBook); }

    // Set afresh in init() and released in cleanup() once no modal window is left.
    std::unique_ptr<QTemporaryDir> m_dir;
};

LUMIVERA_WINDOW_TEST_MAIN(TestSlideshow)

#include "tst_slideshow.moc"
