// The card preview and print windows and the engine's preview window: what the editor hands them (texts
// as shown, trimmed, and the photo frame's picture), the print dialog confirmed or cancelled,
// their failure messages, and printing to a PDF file.
#include "FakeMessages.h"
#include "FakePrinting.h"
#include "PdfCheck.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "app/WindowSet.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "book/core/CardRecord.h"
#include "editor/windows/EditorWindow.h"
#include "editor/windows/OverviewWindow.h"
#include "output/core/CardPage.h"
#include "output/windows/CardPreviewWindow.h"
#include "output/windows/CardPrintWindow.h"
#include "photo/windows/PhotoView.h"
#include "report/windows/ReportPreview.h"
#include "report/windows/ReportPrinting.h"
#include "ui/Picture.h"
#include "ui/WindowFrame.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtMath>

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Each test slot starts in init with a fresh scratch folder, window set, print fake and cleared
// message log, and ends in cleanup. Modal windows are driven from zero-time timers, because the
// editor's commands block in the dialog's own event loop until it closes.
class TestPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test gets a new program folder, WindowSet and FakePrinting. Nothing left by an earlier
    // slot, whether an open editor, a counted dialog or a written PDF, can leak into the next.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_windows = std::make_unique<WindowSet>();
        m_printing = std::make_unique<FakePrinting>();
        // FakePrinting writes its PDF here, and the tests read it back with pdfText and
        // QVERIFY_SOUND_PDF. failureIsReported points it at a folder that does not exist.
        m_printing->output = m_dir->filePath(u"scheda.pdf"_s);
        // m_messages is a plain member, not rebuilt per test, so the questions recorded and the
        // answers queued by an earlier slot are dropped here.
        m_messages.asked.clear();
        m_messages.answers.clear();
    }
    // The print fake goes first, then the windows. The QTRY then waits until no modal widget is
    // left, so the next test's timers, which look the window up through activeModalWidget, cannot
    // find a stale one.
    void cleanup() {
        m_printing.reset();
        m_windows.reset();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The two card windows share one layout and differ only in caption, main button text and the
    // two pictures. The caption keeps its leading space.
    void windowLayout_data() {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("icon");
        QTest::newRow("preview") << true << u" Anteprima di stampa"_s << u"Mostra anteprima"_s
                                 << u":/report/preview-heading.svg"_s << u":/report/preview-icon.svg"_s;
        QTest::newRow("print") << false << u" Stampa scheda"_s << u"Stampa"_s
                               << u":/report/print-heading.svg"_s << u":/report/print-icon.svg"_s;
    }
    void windowLayout() {
        QFETCH(bool, preview);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(QString, heading);
        QFETCH(QString, icon);
        // Both windows are held as QDialog, so one body checks either of them.
        std::unique_ptr<QDialog> window;
        if (preview)
            window = std::make_unique<CardPreviewWindow>(editor());
        else
            window = std::make_unique<CardPrintWindow>(editor());
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->size(), QSize(364, 287));
        // With minimum equal to maximum, the window cannot be resized by the user.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        for (const auto& [name, text] :
             {std::pair{u"btnAnnulla"_s, u"Annulla"_s}, std::pair{u"btnStampa"_s, button}}) {
            auto* push = window->findChild<QPushButton*>(name);
            QVERIFY(push);
            QCOMPARE(push->text(), text);
            QCOMPARE(push->size(), QSize(145, 28));
            QCOMPARE(push->cursor().shape(), Qt::PointingHandCursor);
        }
        // Heading and icon may be any of the window's Picture children, but each must be present
        // and loaded from its resource path.
        for (const QString& source : {heading, icon}) {
            const auto pictures = window->findChildren<Picture*>();
            QVERIFY(std::any_of(pictures.begin(), pictures.end(),
                                [&](Picture* p) { return p->source() == source && p->isLoaded(); }));
        }
        // imgTemp is loaded at 297 × 184 but stays hidden once shown. That is the same size
        // photoTakenWhenShown expects of the image taken when the frame is empty.
        auto* temp = window->findChild<Picture*>(u"imgTemp"_s);
        QVERIFY(temp && temp->isLoaded());
        QCOMPARE(temp->size(), QSize(297, 184));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!temp->isVisible());
        window->close();
    }

    // The editor hands over its frame's photo, taken by the window when it is shown; the euro sign when
    // the frame has none.
    void photoTakenWhenShown_data() {
        QTest::addColumn<bool>("hasPhoto");
        QTest::newRow("the frame's photo at full size") << true;
        QTest::newRow("no picture in the frame") << false;
    }
    // The photo is read from the window while it is open, then the window is cancelled, so nothing
    // is printed or previewed.
    void photoTakenWhenShown() {
        QFETCH(bool, hasPhoto);
        showEditor();
        const QImage photo = solid({2400, 1600}, Qt::darkGreen);
        editor()->photoFrame()->setPhoto(hasPhoto ? CardPhoto::fromImage(photo) : CardPhoto());
        QImage taken;
        // clickCommand blocks inside the dialog's modal loop, so the check runs from a zero-time
        // timer that fires within that loop. It reads the photo, then clicks Annulla so the loop
        // ends.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<CardPreviewWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            taken = window->photo();
            QTest::mouseClick(window->findChild<QPushButton*>(u"btnAnnulla"_s), Qt::LeftButton);
        });
        clickCommand<CardPreviewWindow>();
        if (hasPhoto) {
            // With a photo the full 2400 × 1600 image arrives unscaled; QCOMPARE on QImage
            // compares every pixel.
            QCOMPARE(taken, photo);
        } else {
            // Without a photo the taken image is 297 × 184, white at the top middle. Somewhere
            // along its middle row there is a pixel with blue above 150 and red below 80, the blue
            // of the drawn sign.
            QCOMPARE(taken.size(), QSize(297, 184));
            QCOMPARE(taken.pixelColor(taken.width() / 2, 4), QColor(Qt::white));
            bool blue = false;
            for (int x = 0; x < taken.width() && !blue; ++x) {
                const QColor c = taken.pixelColor(x, taken.height() / 2);
                blue = c.blue() > 150 && c.red() < 80;
            }
            QVERIFY(blue);
        }
        // Annulla leaves no trace: no message, no print dialog, no preview.
        QVERIFY(m_messages.asked.isEmpty());
        QCOMPARE(m_printing->dialogs, 0);
        QVERIFY(m_printing->previewed.empty());
    }

    // The card the editor offers: its texts as a save stores them, trimmed but not cut, its book's name
    // and its frame's picture at full size, the placeholder included.
    void editorOffersTheCardAsSaved() {
        // openBookWithOneCard stores Data and Location in the archive. The other fields are typed
        // into the editor without saving.
        openBookWithOneCard();
        // Only the ends are trimmed; the double space inside the title must survive.
        setField(u"txtTitolo"_s, u"  Titolo  con spazi \t"_s);
        setField(u"txtDescrizione"_s, u" Primo piano "_s);
        // Bracketed text such as "[DATE]" is handed over as typed, not replaced.
        setField(u"txtNote"_s, u"Nota [DATE]"_s);
        CardPage::Values values = editor()->cardValues();
        QCOMPARE(values.texts[CardRecord::Titolo], u"Titolo  con spazi"_s);
        QCOMPARE(values.texts[CardRecord::Descrizione], u"Primo piano"_s);
        QCOMPARE(values.texts[CardRecord::Data], u"05/03/2024"_s);
        QCOMPARE(values.texts[CardRecord::Location], u"Milano"_s);
        // A field neither stored nor typed comes out empty.
        QCOMPARE(values.texts[CardRecord::Fotografo], QString());
        QCOMPARE(values.texts[CardRecord::Note], u"Nota [DATE]"_s);
        QCOMPARE(values.bookName, u"Giulia"_s);
        // Even the placeholder counts as a photo: the values carry it as a non-null image equal to
        // the frame's full picture.
        QVERIFY(editor()->photoFrame()->showsPlaceholder());
        QVERIFY(!values.photo.isNull());
        QCOMPARE(values.photo, editor()->photoFrame()->photo().full());

        const QImage photo = solid({800, 600}, Qt::darkRed);
        // A real photo replaces the placeholder and is handed over at its own 800 × 600 size.
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(photo));
        values = editor()->cardValues();
        QCOMPARE(values.photo, photo);
    }

    // Texts the editor shows, never saved, print trimmed; the archive is not touched.
    void printsTheEditorAsShown() {
        // The printed PDF must carry the unsaved editor texts, while the archive file on disk
        // keeps its bytes unchanged.
        openBookWithOneCard();
        setField(u"txtTitolo"_s, u"  Titolo cambiato [non salvato] \t"_s);
        setField(u"txtFotografo"_s, u" Anna Bianchi "_s);
        setField(u"txtNote"_s, u"Nota [DATE]"_s);
        // The archive's bytes are taken before printing so the later comparison proves that
        // printing does not save the card.
        const QByteArray before = readFile(archive());
        const QImage photo = solid({600, 900}, Qt::blue);
        editor()->photoFrame()->setPhoto(CardPhoto::fromImage(photo));

        // clickStampa opens the print window and presses Stampa. FakePrinting's dialog confirms by
        // default, so the PDF is written to m_printing->output.
        clickStampa<CardPrintWindow>();

        QCOMPARE(m_printing->dialogs, 1);
        QVERIFY(m_messages.asked.isEmpty());
        QVERIFY_SOUND_PDF(m_printing->output);
        const QString text = pdfText(m_printing->output);
        // Besides the typed texts, the PDF must show the book's name and the stored date with its
        // "Data scatto: " caption.
        for (const QString& expected :
             {u"Titolo cambiato [non salvato]"_s, u"Anna Bianchi"_s, u"Nota [DATE]"_s, u"Giulia"_s,
              u"Data scatto: 05/03/2024"_s, u"Milano"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in:\n"_s + text));
        QCOMPARE(readFile(archive()), before);
        // Exactly one archive file exists in the folder, so printing neither wrote a copy nor a
        // second book.
        QVERIFY(QDir(m_dir->path()).entryList({u"*.wmn"_s}, QDir::Files) == QStringList{u"Giulia.wmn"_s});
    }

    // A field too long for its box prints its words up to the last that fits and "…", on paper and in
    // the preview alike; no word is printed cut in two.
    void longFieldPrintsWholeWords() {
        openBookWithOneCard();
        // The 120-character run of x is one word too wide for the box. Wrapping stops after
        // "lungo" and adds the ellipsis instead of cutting the run.
        setField(u"txtAbiti"_s, u"Abito lungo "_s + QString(120, u'x'));
        clickStampa<CardPrintWindow>();
        const QString text = pdfText(m_printing->output);
        QVERIFY2(text.contains(u"Abito lungo…"_s), qPrintable(text));
        // No piece of the x run, even three letters, may reach the paper.
        QVERIFY2(!text.contains(u"xxx"_s), qPrintable(text));

        // The preview path prepares the same page. FakePrinting keeps that prepared report in
        // previewed, where the item's text is checked directly.
        clickStampa<CardPreviewWindow>();
        QCOMPARE(m_printing->previewed.size(), std::size_t(1));
        QCOMPARE(m_printing->previewed.front().pages.front().find(u"txtAbiti")->text, u"Abito lungo…"_s);
    }

    // The preview window hands the filled, prepared card to the preview, with no print dialog on
    // the way.
    void previewShowsThePreparedCard() {
        openBookWithOneCard();
        // An empty date still prints its caption, "Data scatto: " with its trailing space and
        // nothing after it.
        setField(u"txtData"_s, QString());
        setField(u"txtAbiti"_s, u"   Abito lungo  "_s);
        clickStampa<CardPreviewWindow>();

        QCOMPARE(m_printing->previewed.size(), std::size_t(1));
        QCOMPARE(m_printing->dialogs, 0);
        QVERIFY(m_messages.asked.isEmpty());
        const Report::PreparedReport& report = m_printing->previewed.front();
        // This report name is also the file name printToFileNamingAFolder expects and the name the
        // engine quotes in previewOfAPageThatCannotBeDrawn.
        QCOMPARE(report.name, u"Scheda book fotografico"_s);
        QCOMPARE(report.pages.size(), std::size_t(1));
        const Report::PreparedPage& page = report.pages.front();
        QCOMPARE(page.find(u"txtData")->text, u"Data scatto: "_s);
        QCOMPARE(page.find(u"txtAbiti")->text, u"Abito lungo"_s);
        QCOMPARE(page.find(u"txtTitolo")->text, u"Scatto 1"_s);
        QCOMPARE(page.find(u"txtNome")->text, u"Giulia"_s);
        // The logo is looked up as a Picture item, not a text item.
        QVERIFY(page.find(u"imgLogo", Report::PreparedItem::Kind::Picture));
    }

    // The window opens on the button it is for, which Return presses; Escape leaves as "Annulla" does.
    void keysOfTheCardWindows_data() {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("focus"); // empty: where the window puts it
        QTest::addColumn<int>("key");
        // For the print window the count is FakePrinting's dialogs; for the preview window it is
        // the number of reports previewed.
        QTest::addColumn<int>("printed"); // print dialogs or previews asked for
        QTest::newRow("print, Return prints") << false << QString() << int(Qt::Key_Return) << 1;
        QTest::newRow("print, Escape leaves") << false << QString() << int(Qt::Key_Escape) << 0;
        QTest::newRow("print, Return on Annulla leaves")
            << false << u"btnAnnulla"_s << int(Qt::Key_Return) << 0;
        QTest::newRow("preview, Return shows the preview") << true << QString() << int(Qt::Key_Return) << 1;
        QTest::newRow("preview, Escape leaves") << true << QString() << int(Qt::Key_Escape) << 0;
    }
    void keysOfTheCardWindows() {
        QFETCH(bool, preview);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, printed);
        openBookWithOneCard();
        // The timer sets this only after the key, if the window is gone by then. Otherwise the
        // guard closes the window itself so the test cannot hang in the dialog's loop.
        bool closedByTheKey = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // The guard runs on every exit from the lambda, including the early return of a
            // failing QVERIFY or QTRY_VERIFY. A window the key left open is therefore always
            // rejected and clickCommand returns.
            const auto closeAnyway = qScopeGuard([&] {
                closedByTheKey = !window->isVisible();
                if (!closedByTheKey)
                    window->reject();
            });
            // The key is only sent once the dialog is active and something in it has focus. An
            // empty focus row then tests the button the window chose itself.
            QTRY_VERIFY(window->isActiveWindow() && QApplication::focusWidget());
            if (!focus.isEmpty())
                window->findChild<QWidget*>(focus)->setFocus();
            // The key goes to whichever widget holds the focus, as a keyboard would send it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        if (preview)
            clickCommand<CardPreviewWindow>();
        else
            clickCommand<CardPrintWindow>();
        QVERIFY(closedByTheKey);
        // The counter that matches the window kind must equal the expected count, and the other
        // must stay at zero. For example, Return in the print window gives 1 dialog and 0
        // previews.
        QCOMPARE(preview ? int(m_printing->previewed.size()) : m_printing->dialogs, printed);
        QCOMPARE(preview ? m_printing->dialogs : int(m_printing->previewed.size()), 0);
        QVERIFY(m_messages.asked.isEmpty());
    }

    void cancelledPrintDialogClosesSilently() {
        openBookWithOneCard();
        // With confirm false the fake's print dialog answers as if cancelled. The window must then
        // close with no warning and no PDF file.
        m_printing->confirm = false;
        clickStampa<CardPrintWindow>();
        QCOMPARE(m_printing->dialogs, 1);
        QVERIFY(m_messages.asked.isEmpty());
        QVERIFY(!QFile::exists(m_printing->output));
    }

    void failureIsReported_data() {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("answer");
        QTest::newRow("preview, OK") << true << int(MsgAnswer::Ok);
        QTest::newRow("print, Cancel") << false << int(MsgAnswer::Cancel);
    }
    void failureIsReported() {
        QFETCH(bool, preview);
        QFETCH(int, answer);
        openBookWithOneCard();
        // The queued answer is what the fake message box returns. OK and Cancel both end with the
        // same single warning.
        m_messages.answers = {MsgAnswer(answer)};
        // The preview row fails through previewError. The print row fails because the PDF's folder
        // does not exist.
        m_printing->previewError = u"Anteprima non disponibile."_s;
        m_printing->output = m_dir->filePath(u"manca/scheda.pdf"_s); // a folder that does not exist
        QString expected;
        if (preview) {
            clickStampa<CardPreviewWindow>();
            // The warning text is pinned exactly, including its "\n\r\n\r" break before the
            // advice.
            expected = CardPreviewWindow::failureMessage();
            QCOMPARE(expected, u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon "
                               u"fine.\n\r\n\rSi consiglia di ridurre le dimensioni della foto."_s);
        } else {
            clickStampa<CardPrintWindow>();
            expected = CardPrintWindow::failureMessage();
            QCOMPARE(expected,
                     u"Attenzione: la stampa non è andata a buon fine.\n\r\n\rSi consiglia di ridurre le "
                     u"dimensioni della foto."_s);
        }
        // Exactly one warning is asked, with OK and Cancel buttons, whatever the answer given.
        QCOMPARE(m_messages.asked.size(), 1);
        QCOMPARE(m_messages.asked[0].text, expected);
        QCOMPARE(m_messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(m_messages.asked[0].buttons, MsgButtons::OkCancel);
    }

    // A card whose page the preview window cannot draw gets the preview's own warning, and no preview
    // window and no other message appear.
    void undrawablePageIsReportedByTheCardWindow() {
        openBookWithOneCard();
        // undrawablePage makes the fake reject the page after the report has been handed over.
        // That explains why previewed holds one report while previewWindows stays 0.
        m_printing->undrawablePage = true;
        clickStampa<CardPreviewWindow>();
        QCOMPARE(m_printing->previewed.size(), std::size_t(1));
        QCOMPARE(m_printing->previewWindows, 0);
        QCOMPARE(m_messages.asked.size(), 1);
        // The text is the same one CardPreviewWindow::failureMessage gives in failureIsReported.
        QCOMPARE(
            m_messages.asked[0].text,
            u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon fine.\n\r\n\rSi "
            u"consiglia di ridurre le dimensioni della foto."_s);
        QCOMPARE(m_messages.asked[0].kind, MsgKind::Warning);
        QCOMPARE(m_messages.asked[0].buttons, MsgButtons::OkCancel);
    }

    // --- The engine's preview window ---------------------------------------------------------------
    // The pages are drawn before the window exists: one that cannot be drawn comes back to the caller
    // in the engine's words, with no window and no message of the preview's own.
    void previewOfAPageThatCannotBeDrawn() {
        // A report with its pages removed cannot be drawn. The engine's preview constructor throws
        // ReportError, so no window object ever exists.
        Report::PreparedReport report = preparedCard();
        report.pages.clear();
        QString failure;
        try {
            // If the constructor throws, window.show() is never reached and the catch receives the
            // engine's text.
            ReportPreview window(report, editor());
            window.show();
        } catch (const Report::ReportError& error) {
            failure = error.text();
        }
        // The engine's message quotes the report name from preparedCard.
        QCOMPARE(failure, u"Il documento \"Scheda book fotografico\" non ha pagine da stampare."_s);
        QVERIFY(m_messages.asked.isEmpty());
        // No ReportPreview is left among the top-level widgets after the throw.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<ReportPreview*>(window));
    }

    // The preview here is built directly, with no card window and no fake preview. Only its print
    // command goes through FakePrinting's dialog.
    void previewWindow() {
        ReportPreview window(preparedCard(), editor());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isModal());
        // Maximising may arrive after the window is exposed, so the check retries.
        QTRY_VERIFY(window.isMaximized());
        auto* bar = window.findChild<QToolBar*>();
        QVERIFY(bar);
        QStringList commands;
        for (QAction* action : bar->actions())
            commands << action->objectName();
        // The toolbar holds these four actions in this order; the Tab order in previewToolbarByTab
        // follows it.
        QCOMPARE(commands,
                 (QStringList{u"actStampa"_s, u"actZoom"_s, u"actSchermoIntero"_s, u"actChiudi"_s}));
        auto* view = window.findChild<QPrintPreviewWidget*>();
        QCOMPARE(view->zoomFactor(), 1.0);
        QCOMPARE(view->pageCount(), 1);
        QCOMPARE(view->orientation(), QPageLayout::Portrait);

        // actZoom200 is found among the window's children rather than on the toolbar's list, and
        // sets the view to exactly 2.0.
        window.findChild<QAction*>(u"actZoom200"_s)->trigger();
        QCOMPARE(view->zoomFactor(), 2.0);
        auto* fullScreen = window.findChild<QAction*>(u"actSchermoIntero"_s);
        // The same action toggles full screen on and then off again.
        fullScreen->trigger();
        QTRY_VERIFY(window.isFullScreen());
        fullScreen->trigger();
        QTRY_VERIFY(!window.isFullScreen());

        // Printing from the preview goes through the print dialog once and writes the card's title
        // to the PDF, with no message.
        window.findChild<QAction*>(u"actStampa"_s)->trigger();
        QCOMPARE(m_printing->dialogs, 1);
        QVERIFY(pdfText(m_printing->output).contains(u"Scatto di prova"_s));
        QVERIFY_SOUND_PDF(m_printing->output);
        QVERIFY(m_messages.asked.isEmpty());

        window.findChild<QAction*>(u"actChiudi"_s)->trigger();
        QVERIFY(!window.isVisible());
    }

    // Every command of the preview from the keyboard: Ctrl+P prints, + and - zoom in and out by the
    // zoom command's steps, with Ctrl or without, on the keypad as well; the first and last steps stay.
    void previewKeys_data() {
        // Zoom values are percentages. The rows imply the steps 25, 50, 75, 100, 150, 200 and 400.
        // For example, + from 100 gives 150, - from 75 gives 50, and + at 400 stays at 400.
        QTest::addColumn<int>("zoomBefore");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("zoomAfter");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("Ctrl+P prints") << 100 << int(Qt::Key_P) << int(Qt::ControlModifier) << 100 << 1;
        QTest::newRow("+ zooms in") << 100 << int(Qt::Key_Plus) << int(Qt::NoModifier) << 150 << 0;
        QTest::newRow("- zooms out") << 100 << int(Qt::Key_Minus) << int(Qt::NoModifier) << 75 << 0;
        QTest::newRow("Ctrl++ zooms in") << 150 << int(Qt::Key_Plus) << int(Qt::ControlModifier) << 200 << 0;
        QTest::newRow("Ctrl+- zooms out") << 50 << int(Qt::Key_Minus) << int(Qt::ControlModifier) << 25 << 0;
        QTest::newRow("+ of the keypad") << 200 << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 400 << 0;
        QTest::newRow("- of the keypad") << 75 << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 50 << 0;
        QTest::newRow("no step above the last")
            << 400 << int(Qt::Key_Plus) << int(Qt::NoModifier) << 400 << 0;
        QTest::newRow("no step below the first")
            << 25 << int(Qt::Key_Minus) << int(Qt::NoModifier) << 25 << 0;
    }
    void previewKeys() {
        QFETCH(int, zoomBefore);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, zoomAfter);
        QFETCH(int, dialogs);
        ReportPreview window(preparedCard(), editor());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(QApplication::focusWidget() && window.isAncestorOf(QApplication::focusWidget()));
        // Each step has its own action named after its percentage, e.g. actZoom150. Triggering it
        // sets the starting zoom.
        window.findChild<QAction*>(u"actZoom%1"_s.arg(zoomBefore))->trigger();
        auto* view = window.findChild<QPrintPreviewWidget*>();
        // zoomFactor is a fraction, so 1.5 × 100 rounds to 150 and compares with the row's
        // percentage.
        QCOMPARE(qRound(view->zoomFactor() * 100), zoomBefore);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(qRound(view->zoomFactor() * 100), zoomAfter);
        QCOMPARE(m_printing->dialogs, dialogs);
        if (dialogs)
            QVERIFY(pdfText(m_printing->output).contains(u"Scatto di prova"_s));
        // None of the keys closes the preview, not even Ctrl+P after printing.
        QVERIFY(window.isVisible());
        QCOMPARE(window.findChild<QAction*>(u"actStampa"_s)->toolTip(), u"Stampa il documento (Ctrl+P)"_s);
    }

    // Tab goes from the page to the toolbar's buttons in order and back to the page; Return presses
    // the button that holds the focus, and the focused button is framed in deep yellow.
    void previewToolbarByTab() {
        ReportPreview window(preparedCard(), editor());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(QApplication::focusWidget() && window.isAncestorOf(QApplication::focusWidget()));
        // The widget that has the focus when the preview opens is the page view; the Tab walk
        // starts and must end there.
        QWidget* page = QApplication::focusWidget();
        auto* bar = window.findChild<QToolBar*>();
        QStringList reached;
        // Five Tabs cover the four toolbar buttons and the return to the page. Each step records
        // which action's button, or the page, holds the focus.
        for (int tab = 0; tab < 5; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            for (QAction* action : bar->actions()) {
                // widgetForAction maps each action to its tool button, so a focused button is
                // named by its action.
                if (bar->widgetForAction(action) == focused)
                    reached << action->objectName();
            }
            if (focused == page)
                reached << u"page"_s;
        }
        QCOMPARE(reached, (QStringList{u"actStampa"_s, u"actZoom"_s, u"actSchermoIntero"_s, u"actChiudi"_s,
                                       u"page"_s}));

        QTest::keyClick(page, Qt::Key_Tab); // to Stampa
        QWidget* print = bar->widgetForAction(window.findChild<QAction*>(u"actStampa"_s));
        QCOMPARE(QApplication::focusWidget(), print);
        const QImage shown = print->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The pixel at x = 1 halfway down the focused button is its frame, #FFCC00.
        QCOMPARE(shown.pixelColor(1, shown.height() / 2), QColor(0xFF, 0xCC, 0x00));
        QTest::keyClick(print, Qt::Key_Return);
        QCOMPARE(m_printing->dialogs, 1);
        QVERIFY(window.isVisible());
        QWidget* close = bar->widgetForAction(window.findChild<QAction*>(u"actChiudi"_s));
        // TabFocusReason makes this focus look like a Tab arrival, as for Stampa above, before
        // Return presses Chiudi.
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Return);
        QVERIFY(!window.isVisible());
    }

    // Escape closes the preview, and the window that opened it has the keyboard again, on the field
    // that had it, although the Provino is open beside it.
    void escapeGivesTheKeyboardBackToTheEditor() {
        openBookWithOneCard();
        // cmdProvino opens the overview window next to the editor, and that window takes
        // activation. The editor must then be activated again before the preview starts.
        editor()->findChild<Picture*>(u"cmdProvino"_s)->click();
        QVERIFY(editor()->overview() && editor()->overview()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor()->overview()));
        editor()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor()));
        auto* location = editor()->findChild<QLineEdit*>(u"txtLocation"_s);
        location->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(location->hasFocus());
        m_printing.reset(); // the program's own preview window
        // Set only if the preview is gone right after the Escape key, inside the timers below.
        bool escaped = false;
        // Two nested loops. The outer timer fires in the card window's loop and presses Return,
        // whose "Mostra anteprima" opens the preview's own modal loop. The inner timer, queued
        // before that Return, fires inside the preview's loop and presses Escape.
        QTimer::singleShot(0, [&] {
            auto* card = qobject_cast<CardPreviewWindow*>(QApplication::activeModalWidget());
            QVERIFY(card);
            QTRY_VERIFY(card->isActiveWindow() && QApplication::focusWidget());
            QTimer::singleShot(0, [&] {
                auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
                QVERIFY(preview);
                QTRY_VERIFY(QApplication::focusWidget() &&
                            preview->isAncestorOf(QApplication::focusWidget()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                escaped = !preview->isVisible();
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Mostra anteprima"
        });
        clickCommand<CardPreviewWindow>();
        QVERIFY(escaped);
        // After both windows close, activation and the focus must return to the editor and to
        // txtLocation, not to the overview.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor()));
        QCOMPARE(QApplication::focusWidget(), location);
    }

    // The preview opens on the top of the first page, as a reader starts it: the title bar under the
    // book's name and the date is in view, in a window as tall as the screen and in a short one alike,
    // and the view can only go down from there.
    void previewOpensAtTheTopOfTheFirstPage_data() {
        QTest::addColumn<QSize>("window");
        // An invalid size means the window is left maximised as it opens.
        QTest::newRow("maximised") << QSize();
        QTest::newRow("a short window") << QSize(1024, 600);
    }
    void previewOpensAtTheTopOfTheFirstPage() {
        QFETCH(QSize, window);
        ReportPreview preview(preparedCard(), editor());
        if (window.isValid()) {
            // The window state is cleared before resizing, otherwise the maximised state would
            // override the requested size.
            preview.setWindowState(Qt::WindowNoState);
            preview.resize(window);
        }
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        if (window.isValid())
            QTRY_COMPARE(preview.size(), window);
        else
            QTRY_VERIFY(preview.isMaximized());
        // The scroll area is the one inside QPrintPreviewWidget; its vertical bar tells where the
        // view sits on the page.
        auto* area = preview.findChild<QPrintPreviewWidget*>()->findChild<QAbstractScrollArea*>();
        QVERIFY(area);
        QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->minimum());
        // The page must be taller than the view, otherwise sitting at the minimum would prove
        // nothing.
        QVERIFY(area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum());

        // Down the middle of what is shown: the grey room around the sheet, the sheet's white top
        // edge, then the royal-blue title bar 15 mm below it (10 mm of margin and 5 mm down to the bar).
        const QImage shown = area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int x = shown.width() / 2;
        int edge = -1;
        int firstBlue = -1;
        // The scan walks the middle column from the top. It stops at the first royal-blue row,
        // having noted the first white row as the sheet's edge.
        for (int y = 0; y < shown.height() && firstBlue < 0; ++y) {
            if (edge < 0 && shown.pixelColor(x, y) == QColor(Qt::white))
                edge = y;
            if (shown.pixelColor(x, y) == QColor(65, 105, 225))
                firstBlue = y;
        }
        // mm is pixels per millimetre. At 96 dpi that is about 3.78, so the bar is expected about
        // 56.7 pixels below the edge, within 3 pixels either way.
        const qreal mm = area->viewport()->logicalDpiY() / 25.4;
        QVERIFY2(edge >= 0 && edge < 20 * mm, qPrintable(u"sheet's edge at %1"_s.arg(edge)));
        QVERIFY2(std::abs(firstBlue - edge - 15 * mm) < 3,
                 qPrintable(u"sheet's edge at %1, first royal-blue row at %2"_s.arg(edge).arg(firstBlue)));
    }

    // The window manager maximises the window after showing it, and the user may restore it and
    // maximise it again: scrolling with the wheel afterwards must still show the page as it is drawn,
    // the red photo once and whole, never a copy of its top below itself.
    void previewScrollsTheWholePage_data() {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("100 %") << u"actZoom100"_s;
        QTest::newRow("200 %") << u"actZoom200"_s;
        QTest::newRow("whole page") << u"actZoomPagina"_s;
    }
    void previewScrollsTheWholePage() {
        QFETCH(QString, zoom);
        ReportPreview window(preparedCard(), editor());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>(zoom)->trigger();
        auto* view = window.findChild<QPrintPreviewWidget*>();
        auto* area = view->findChild<QAbstractScrollArea*>();
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();

        // The window is restored and made small first, so the page no longer fits and can be
        // scrolled before it is maximised again.
        window.setWindowState(Qt::WindowNoState);
        window.resize(640, 360);
        QTRY_COMPARE(window.size(), QSize(640, 360));
        // Forty notches downward are enough to reach the bottom, which the next check requires.
        wheel(area->viewport(), -40); // to the foot of the page
        QCOMPARE(bar->value(), bar->maximum());
        window.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(window.isMaximized());
        // Once maximised again the horizontal bar must disappear; the screen must then match the
        // widget's drawing.
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible()); // the whole width of the page in view
        QTRY_VERIFY(shownAsDrawn(area->viewport(), view->zoomFactor()));

        // Up one, one, two, down one, up three. Each notch is followed by a check that the screen
        // and the drawing agree.
        for (int steps : {1, 1, 2, -1, 3}) {
            const int before = bar->value();
            wheel(area->viewport(), steps);
            // When the view can scroll, each notch must move the bar unless the bar is already at
            // its top.
            if (bar->maximum() > bar->minimum())
                QVERIFY(bar->value() != before || bar->value() == bar->minimum());
            QTRY_VERIFY2(shownAsDrawn(area->viewport(), view->zoomFactor()),
                         qPrintable(u"scrolled to %1"_s.arg(bar->value())));
        }
    }

    // With no printer, the dialog's print to file may name a folder: the PDF goes into it.
    void printToFileNamingAFolder() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir->path());
        ReportPrinting::printOn(printer, preparedCard());
        const QString pdf = m_dir->filePath(u"Scheda book fotografico.pdf"_s);
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
        QVERIFY(pdfText(pdf).contains(u"Scatto di prova"_s));
        QVERIFY_SOUND_PDF(pdf);

        // With no output file name at all, printOn throws ReportError instead of printing.
        printer.setOutputFileName(QString());
        QVERIFY_THROWS_EXCEPTION(Report::ReportError, ReportPrinting::printOn(printer, preparedCard()));
    }

private:
    EditorWindow* editor() { return m_windows->editor(); }
    // The archive of book "Giulia" in the scratch folder; openBookWithOneCard writes it.
    QString archive() { return m_dir->filePath(u"Giulia.wmn"_s); }

    // The archive is written as exactly one record of kSize bytes holding title, date and place.
    // The book is opened, the editor shown, and cmdAvanti pressed to move to card 1.
    void openBookWithOneCard() {
        CardRecord card;
        card.setField(CardRecord::Titolo, u"Scatto 1"_s);
        card.setField(CardRecord::Data, u"05/03/2024"_s);
        card.setField(CardRecord::Location, u"Milano"_s);
        QFile file(archive());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The record's bytes are written raw, kSize of them, which is the whole archive for one
        // card.
        file.write(reinterpret_cast<const char*>(card.bytes().data()), qsizetype(CardRecord::kSize));
        file.close();
        editor()->openBook(u"Giulia"_s, archive());
        showEditor();
        QTest::mouseClick(editor()->findChild<Picture*>(u"cmdAvanti"_s), Qt::LeftButton);
        // Position 1 is the first card, reached only after cmdAvanti; before that the editor shows
        // no card.
        QCOMPARE(editor()->position(), std::optional<int>(1));
    }

    void showEditor() {
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
    }

    void setField(const QString& name, const QString& text) {
        auto* edit = editor()->findChild<QLineEdit*>(name);
        QVERIFY(edit);
        edit->setText(text);
    }

    // Opens the window W with the editor's command for it, as the user does.
    template <class W> void clickCommand() {
        // Any window type other than CardPrintWindow maps to the preview command.
        const QString command = std::is_same_v<W, CardPrintWindow> ? u"cmdStampa"_s : u"cmdAnteprima"_s;
        auto* picture = editor()->findChild<Picture*>(command);
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
    }

    // Opens the window from the editor and presses its button; the window must close by itself.
    template <class W> void clickStampa() {
        // The timer runs inside the window's modal loop and presses btnStampa. clicked proves it
        // ran before clickCommand returned.
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QTest::mouseClick(window->template findChild<QPushButton*>(u"btnStampa"_s), Qt::LeftButton);
            clicked = true;
        });
        clickCommand<W>();
        QVERIFY(clicked);
        // After the button, no window of type W may remain as a child of the editor.
        QVERIFY(editor()->findChildren<W*>().isEmpty());
    }

    // Turns the mouse wheel over the widget notch by notch, upwards for positive steps.
    static void wheel(QWidget* widget, int steps) {
        const QPointF centre = QRectF(widget->rect()).center();
        for (int i = 0; i < std::abs(steps); ++i) {
            // The pixel delta is left empty and the angle delta is ±120, one notch, so the view
            // scrolls by its own notch step.
            QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(),
                              QPoint(0, steps > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // sendEvent delivers the event at once, so the scroll bar has moved when wheel
            // returns.
            QApplication::sendEvent(widget, &event);
        }
    }

    // What the screen shows of the preview's page is what the page draws now, and down the middle of
    // the photo there is one red stretch, no taller than the photo's 177 mm frame at the zoom shown.
    static bool shownAsDrawn(QWidget* viewport, qreal zoom) {
        // The viewport's corner in its window's coordinates gives grabWindow the region of the
        // screen that shows the viewport.
        const QPoint corner = viewport->mapTo(viewport->window(), QPoint());
        const QImage shown = viewport->screen()
                                 ->grabWindow(viewport->window()->winId(), corner.x(), corner.y(),
                                              viewport->width(), viewport->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A difference between the screen and a fresh render of the viewport means the screen
        // still shows stale pixels.
        if (shown != drawn)
            return false;
        const int x = shown.width() / 2;
        int stretches = 0;
        int height = 0;
        // Red runs are counted down the middle column. A red row whose row above is not red starts
        // a new run, and height sums all red rows.
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixelColor(x, y) != QColor(Qt::red))
                continue;
            if (y == 0 || shown.pixelColor(x, y - 1) != QColor(Qt::red))
                ++stretches;
            ++height;
        }
        // The 177 mm frame in pixels at this dpi and zoom. At 96 dpi and zoom 1 it is 668.98, so
        // the photo may be at most 669 + 1 = 670 red rows tall.
        const qreal frame = 177 / 25.4 * viewport->logicalDpiY() * zoom;
        return stretches <= 1 && height <= qCeil(frame) + 1;
    }

    // A filled card page with a red 300 × 400 photo and the title "Scatto di prova". Prints look
    // for that title, and shownAsDrawn looks for the red photo.
    static Report::PreparedReport preparedCard() {
        Report::ReportTemplate page = CardPage::makeTemplate();
        CardPage::Values values;
        values.photo = solid({300, 400}, Qt::red);
        values.texts[CardRecord::Titolo] = u"Scatto di prova"_s;
        values.bookName = u"Giulia"_s;
        CardPage::fill(page, values);
        return Report::prepare(page);
    }

    // Scratch program folder. init replaces it, so each test's archive and PDF files live in a new
    // directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WindowSet> m_windows;
    // The print fake. escapeGivesTheKeyboardBackToTheEditor resets it before opening the preview.
    std::unique_ptr<FakePrinting> m_printing;
    // A member kept across tests; init clears its log and answers.
    FakeMessages m_messages;
};

LUMIVERA_WINDOW_TEST_MAIN(TestPrint)
#include "tst_print.moc"
