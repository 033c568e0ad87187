// Start-up: the seventeen windows in their order, the date conventions, the launcher and the report of
// errors that nothing caught; the shell, the guide, the information and copyright windows and the
// launcher's help.
#include "FakeMessages.h"
#include "FakeShell.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "access/core/PasswordStore.h"
#include "access/windows/ChangePasswordWindow.h"
#include "access/windows/LoginWindow.h"
#include "app/Application.h"
#include "app/CopyrightWindow.h"
#include "app/InfoWindow.h"
#include "app/LauncherWindow.h"
#include "app/WindowSet.h"
#include "base/HelpTopics.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "book/windows/CreateBookWindow.h"
#include "book/windows/OpenBookWindow.h"
#include "editor/windows/AttachmentsWindow.h"
#include "editor/windows/CalendarWindow.h"
#include "editor/windows/EditorWindow.h"
#include "editor/windows/ZoomWindow.h"
#include "output/windows/CardPreviewWindow.h"
#include "output/windows/CardPrintWindow.h"
#include "output/windows/ExportWindow.h"
#include "output/windows/SlideShowWindow.h"
#include "search/windows/SearchWindow.h"
#include "ui/GuideWindow.h"
#include "ui/LinkText.h"
#include "ui/Picture.h"
#include "ui/WindowFrame.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// A control whose event handler fails with an archive error that nothing catches.
class Failing final : public QObject {
protected:
    // Only events of type QEvent::User throw; every other event still goes to QObject::event, so
    // the object stays a normal QObject for deferred deletion, timers and the rest.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw ArchiveError(u"Impossibile aprire l'archivio \"Giulia.wmn\"."_s);
        return QObject::event(event);
    }
};

// The object names of the top-level windows there are now that were not there before.
QStringList windowsMadeSince(const QWidgetList& before) {
    // Windows are matched by pointer against the snapshot, so a window that was only hidden and
    // shown again does not count as made.
    QStringList made;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!before.contains(window))
            made << window->objectName();
    }
    // The list is sorted so the result does not depend on the order topLevelWidgets returns. This
    // is why the expected lists are written in alphabetical order, for example the open-book
    // window's name before the launcher's.
    made.sort();
    return made;
}

// Types the password into the login window's field and presses OK.
void logIn(LoginWindow* login, const QString& password) {
    // keyClicks sends one key event per character, so the field receives the password as typed and
    // not as a setText.
    auto* field = login->findChild<QLineEdit*>(u"txtPassword"_s);
    QTest::keyClicks(field, password);
    // The click is handled synchronously. Whatever the login window does, such as showing another
    // window or asking a message, can be checked as soon as this returns.
    QTest::mouseClick(login->findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
}

std::unique_ptr<QDialog> makeInfoWindow(const QString& which) {
    if (which == u"info"_s)
        return std::make_unique<InfoWindow>();
    return std::make_unique<CopyrightWindow>();
}

} // namespace

// Qt Test fixture for the windows of a run. Each test function gets a fresh WindowSet from init(),
// and cleanup() destroys it and waits until no window is left visible. The private helpers reach
// the windows either through the set, which makes each one the first time it is asked for, or by
// constructing them directly. Several tests replace the set midway, after changing the locale or
// the program folder, so that start-up runs under those conditions.
class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test function and before every data row, so no window state
    // carries over from one row to the next.
    void init() { m_windows = std::make_unique<WindowSet>(); }
    void cleanup() {
        // Destroying the set destroys the windows it made. The check that follows polls because
        // hiding and closing can complete through queued events.
        m_windows.reset();
        // visibleWindows comes from the shared test helpers. QTRY_VERIFY retries until its
        // timeout, so a window still shown after that time fails the test that just ran.
        QTRY_VERIFY(visibleWindows().isEmpty());
    }

    // There is one row per window. A row's index is its position in the table and must equal the
    // case that builds the same window in windowAt.
    void seventeenWindowsInOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<bool>("maximised");
        const QString copyright = u" Lumivera - © 2026 Lumivera Software"_s;
        // Rows are written as a plain struct array. The class name is a const char* because
        // QTest::newRow takes its tag in that form.
        const struct {
            const char* cls;
            QString caption;
            QSize size;
            bool maximised;
        } rows[] = {
            {"TfrmPassword", u" Lumivera - Accesso"_s, {388, 405}, false},
            {"TfrmAvvio", u" Lumivera"_s, {1016, 713}, true},
            {"TfrmCambiaPassword", u" Cambia password"_s, {411, 418}, false},
            {"TfrmGuida", u" Guida all'utilizzo del software"_s, {670, 572}, false},
            {"TfrmInfo", u" Informazioni su Lumivera"_s, {473, 579}, false},
            {"TfrmSplash", copyright, {661, 467}, false},
            {"TfrmCreaZudid", u" Lumivera - Creazione book fotografico"_s, {1016, 713}, true},
            {"TfrmApriZudid", u" Lumivera - Apertura book fotografico"_s, {1016, 713}, true},
            {"TfrmBookZudid", u" Lumivera - Gestione book fotografico"_s, {1016, 713}, true},
            {"TfrmZoom", u" Fai clic sulla foto per chiudere questa finestra"_s, {1016, 713}, true},
            {"TfrmAllegaCartella", u" Allega file"_s, {634, 534}, false},
            {"TfrmCalendario", u" Importazione data"_s, {253, 294}, false},
            {"TfrmTrovaBookZudid", u" Trova foto in book fotografico"_s, {862, 560}, false},
            {"TfrmExpBookZudid", u" Esporta book fotografico in Microsoft Excel"_s, {862, 560}, false},
            {"TfrmAnteprimaBookZudid", u" Anteprima di stampa"_s, {364, 287}, false},
            {"TfrmStampaBookZudid", u" Stampa scheda"_s, {364, 287}, false},
            {"TfrmSlideshow_Zudid", u" Slide Show Book Fotografico"_s, {1016, 713}, true},
        };
        // The index counts up from 0 in table order, so the first row is checked against
        // windowAt(0). Moving a row without moving its case in windowAt would compare the wrong
        // window.
        int index = 0;
        for (const auto& r : rows) {
            // The row tag and the expected objectName come from the same class string, so a
            // failing row is reported under the name it checks.
            QTest::newRow(r.cls) << index++ << QString::fromLatin1(r.cls) << r.caption << r.size
                                 << r.maximised;
        }
    }
    // Each window is checked while still hidden, as construction leaves it, before anything shows
    // it.
    void seventeenWindowsInOrder() {
        QFETCH(int, index);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        QFETCH(QSize, clientSize);
        QFETCH(bool, maximised);
        // Stays empty for the six windows the set owns. For the others it takes ownership, so they
        // are deleted when this row ends.
        std::unique_ptr<QWidget> owned;
        QWidget* window = windowAt(index, owned);
        QCOMPARE(window->objectName(), windowName);
        QCOMPARE(window->windowTitle(), caption);
        // size() is the client area without the frame, which is why the table's sizes can be
        // compared on a window that was never shown.
        QCOMPARE(window->size(), clientSize);
        // Building a window, or asking the set for it, must not show it.
        QVERIFY(!window->isVisible());
        // Only the state flag is checked here. A hidden window can carry WindowMaximized before
        // any window system gives it a maximised geometry.
        QCOMPARE(bool(window->windowState() & Qt::WindowMaximized), maximised);
        if (!maximised) {
            // A fixed dialog: its size cannot change and it has no caption-bar buttons.
            QCOMPARE(window->minimumSize(), clientSize);
            // Equal minimum and maximum sizes are what make the dialog fixed, for example 253x294
            // for the calendar row.
            QCOMPARE(window->maximumSize(), clientSize);
            // windowFlags reports the hints set on the widget, not what the platform finally
            // draws.
            QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
        }
    }

    // The windows of the whole run are made once: each accessor gives the same window every time.
    void referencesReachTheStartUpInstances() {
        // The first call can build windows, because the set makes them on demand. The second call
        // must return the very same pointers.
        const QList<QWidget*> first = runWindows();
        QCOMPARE(runWindows(), first);
        // These are the object names in runWindows order: login, launcher, change password, create
        // book, open book, editor.
        const QStringList names = {u"TfrmPassword"_s,  u"TfrmAvvio"_s,     u"TfrmCambiaPassword"_s,
                                   u"TfrmCreaZudid"_s, u"TfrmApriZudid"_s, u"TfrmBookZudid"_s};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(first.at(i)->objectName(), names.at(i));
    }

    // The system's date separator is kept when it is a mark of its own; a system that separates with a
    // blank (the C locale writes "1 Mar 2024") or with nothing printable gets "/".
    void dateTextAfterStartUp_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        // The Italian system separator is already "/", so it is kept as it is.
        QTest::newRow("Italian") << u"it_IT"_s << u"01/03/2024"_s;
        // The C locale separates with a blank, so "/" replaces it.
        QTest::newRow("C") << u"C"_s << u"01/03/2024"_s;
        QTest::newRow("German") << u"de_DE"_s << u"01.03.2024"_s;
        QTest::newRow("Dutch") << u"nl_NL"_s << u"01-03-2024"_s;
        // The program writes the day first even where the system puts the month first. 1 March
        // 2024 still becomes 01/03/2024; only the separator can come from the system.
        QTest::newRow("American, month first") << u"en_US"_s << u"01/03/2024"_s;
        // The system's separator here is a dot followed by a blank. The dot is kept, giving
        // 01.03.2024.
        QTest::newRow("Korean, dot and blank") << u"ko_KR"_s << u"01.03.2024"_s;
        // A separator that begins with a direction mark has nothing printable to keep, so "/" is
        // used.
        QTest::newRow("Egyptian, direction mark") << u"ar_EG"_s << u"01/03/2024"_s;
    }
    void dateTextAfterStartUp() {
        QFETCH(QString, locale);
        QFETCH(QString, written);
        // The formats are read when a set starts up. The old set goes first and a new one is built
        // only after the locale is replaced, so start-up sees the chosen locale.
        m_windows.reset();
        ProcessFormats::setSystemLocale(QLocale(locale));
        // The guard clears the override even when a QCOMPARE fails and returns early. Without it,
        // later tests would run under the last row's locale.
        const auto systemAgain = qScopeGuard([] { ProcessFormats::setSystemLocale(std::nullopt); });
        m_windows = std::make_unique<WindowSet>();
        QCOMPARE(ProcessFormats::dateText(QDate(2024, 3, 1)), written);
        // The decimal separator is a comma in every row, including C and American English, whose
        // own separator is a point. It is fixed, not borrowed from the system.
        QCOMPARE(ProcessFormats::decimalSeparator(), u',');
    }

    // A card's date text as the calendar reads it: day, month and year joined by one separator.
    void dateFromTextReadsACardsDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("as this program writes it") << u"08/12/2026"_s << QDate(2026, 12, 8);
        // Blanks and tabs around the date are trimmed before it is read.
        QTest::newRow("blanks and a tab around") << u"  08/12/2026\t"_s << QDate(2026, 12, 8);
        QTest::newRow("German dots") << u"08.12.2026"_s << QDate(2026, 12, 8);
        QTest::newRow("Dutch dashes") << u"08-12-2026"_s << QDate(2026, 12, 8);
        // A field may have one digit: 8/2/2026 reads as 8 February, day first.
        QTest::newRow("one digit for day and month") << u"8/2/2026"_s << QDate(2026, 2, 8);
        QTest::newRow("29 February of a leap year") << u"29/02/2024"_s << QDate(2024, 2, 29);
        // Impossible calendar dates give an invalid QDate rather than rolling over to 1 March.
        QTest::newRow("29 February of another year") << u"29/02/2023"_s << QDate();
        // April has 30 days, so 31 is refused in the same way.
        QTest::newRow("31 April") << u"31/04/2024"_s << QDate();
        // The second field is always the month, so 13 is refused rather than swapped with the day.
        QTest::newRow("month 13") << u"01/13/2024"_s << QDate();
        // The two separators must be the same character; one slash and one dot do not form a date.
        QTest::newRow("two separators that differ") << u"08/12.2026"_s << QDate();
        // The year must have four digits. 26 is not widened to any century.
        QTest::newRow("two-digit year") << u"08/12/26"_s << QDate();
        // QDate has no year 0, so 0000 yields an invalid date.
        QTest::newRow("year 0") << u"01/01/0000"_s << QDate();
        QTest::newRow("a word") << u"dicembre"_s << QDate();
        // A null string gives an invalid date, not a crash or a default date.
        QTest::newRow("empty") << QString() << QDate();
        // The day is written in another script's digits and is refused even though the month and
        // year are ordinary.
        QTest::newRow("digits of another script") << u"\u0660\u0668/12/2026"_s << QDate();
    }
    void dateFromTextReadsACardsDate() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // An invalid expected QDate compares equal only to an invalid result, so refused texts
        // must really return QDate().
        QCOMPARE(ProcessFormats::dateFromText(text), date);
    }

    void startShowsTheLoginWindow() {
        // Start-up shows exactly one window, the login.
        m_windows->start();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        // Focus arrives only once the window system activates the window, hence the polling check.
        QTRY_VERIFY(m_windows->login()->findChild<QWidget*>(u"txtPassword"_s)->hasFocus());
    }

    // Start-up makes the login window and nothing else; every other window of the run is made the
    // first time the way leads to it, and only that one.
    void eachWindowIsMadeWhenTheWayFirstLeadsThere_data() {
        // way names the action taken after start. made is the sorted list of object names
        // windowsMadeSince must return. shown is the only window left visible.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start") << u"start"_s << QStringList{u"TfrmPassword"_s} << u"TfrmPassword"_s;
        // A right password makes the launcher and shows it in place of the login, which was made
        // at start.
        QTest::newRow("right password")
            << u"right password"_s << QStringList{u"TfrmAvvio"_s, u"TfrmPassword"_s} << u"TfrmAvvio"_s;
        // A wrong password makes nothing new. The login stays shown and one message is asked.
        QTest::newRow("wrong password")
            << u"wrong password"_s << QStringList{u"TfrmPassword"_s} << u"TfrmPassword"_s;
        // The change-password button makes that window alone; the launcher is not made on this
        // way.
        QTest::newRow("change password")
            << u"change password"_s << QStringList{u"TfrmCambiaPassword"_s, u"TfrmPassword"_s}
            << u"TfrmCambiaPassword"_s;
    }
    void eachWindowIsMadeWhenTheWayFirstLeadsThere() {
        QFETCH(QString, way);
        QFETCH(QStringList, made);
        QFETCH(QString, shown);
        // The password store's path comes from ProgramFolder, so the folder is replaced before the
        // store is written. The returned object must stay alive for the rest of the function.
        const auto folder = scratchProgramFolder();
        QVERIFY(folder->isValid());
        // This gives the login a known stored password to check the typed text against.
        PasswordStore(ProgramFolder::passwordStore())
            .writePassword(PasswordStore::kInitialPassword.toString());
        // The messages asked while this object lives are collected in messages.asked, which the
        // last check counts.
        FakeMessages messages;
        // The old set is destroyed before the snapshot, so every window of the new set counts as
        // made since then.
        m_windows.reset();
        const QWidgetList before = QApplication::topLevelWidgets();
        m_windows = std::make_unique<WindowSet>();
        m_windows->start();
        // The login must be active so that the key clicks reach its focused password field.
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
        if (way == u"right password"_s)
            logIn(m_windows->login(), u"lucepiumavelox"_s);
        else if (way == u"wrong password"_s)
            logIn(m_windows->login(), u"sbagliata"_s);
        else if (way == u"change password"_s)
            QTest::mouseClick(m_windows->login()->findChild<QPushButton*>(u"btnCambiaPassword"_s),
                              Qt::LeftButton);
        // The comparison is exact, so making one window too many, for example the launcher on a
        // wrong password, fails here.
        QCOMPARE(windowsMadeSince(before), made);
        const QList<QWidget*> visible = visibleWindows();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.first()->objectName(), shown);
        QVERIFY(QTest::qWaitForWindowActive(visible.first()));
        // Only the wrong password asks a message, exactly one.
        QCOMPARE(messages.asked.size(), way == u"wrong password"_s ? 1 : 0);
    }

    // The whole way of a run, each window made on the way: the password, the launcher, the open-book
    // window, the editor on the chosen book and, when it closes, the launcher again.
    void fromTheLoginToTheEditorAndBack() {
        const auto folder = scratchProgramFolder();
        QVERIFY(folder->isValid());
        PasswordStore(ProgramFolder::passwordStore())
            .writePassword(PasswordStore::kInitialPassword.toString());
        // Each archive is created empty: opening WriteOnly creates the file, and the QFile closes
        // it at the end of each pass.
        for (const QString& book : {u"Anna"_s, u"Giulia estate"_s}) {
            QFile archive(ProgramFolder::archiveOf(book));
            QVERIFY(archive.open(QIODevice::WriteOnly));
        }
        FakeMessages messages;
        m_windows.reset();
        const QWidgetList before = QApplication::topLevelWidgets();
        m_windows = std::make_unique<WindowSet>();
        m_windows->start();
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
        // logIn returns after the click is handled, so the launcher is already the visible window.
        logIn(m_windows->login(), u"lucepiumavelox"_s);
        // value(0) gives null when nothing is visible, so the QVERIFY reports that case instead of
        // dereferencing.
        QWidget* launcher = visibleWindows().value(0);
        QVERIFY(launcher);
        QCOMPARE(launcher->objectName(), u"TfrmAvvio"_s);
        // Maximising is applied by the window system after show, so the state is polled.
        QTRY_VERIFY(launcher->isMaximized());

        QTest::mouseClick(launcher->findChild<Picture*>(u"btnApri"_s), Qt::LeftButton);
        QWidget* openBook = visibleWindows().value(0);
        QVERIFY(openBook);
        QCOMPARE(openBook->objectName(), u"TfrmApriZudid"_s);
        QVERIFY(QTest::qWaitForWindowActive(openBook));
        // The open-book window lists the two archives written above, and no others.
        auto* books = openBook->findChild<QListWidget*>(u"lstFiles"_s);
        QCOMPARE(books->count(), 2);
        // Row 1 is expected to be the second name written above, as the book-name check further
        // down confirms.
        books->setCurrentRow(1);
        // This is the open-book window's own btnApri. The launcher has a picture with the same
        // object name, so the lookup is made on openBook.
        QTest::mouseClick(openBook->findChild<Picture*>(u"btnApri"_s), Qt::LeftButton);

        // Opening the book hides the open-book window, so the editor must be the only visible
        // window.
        QWidget* shown = visibleWindows().value(0);
        QCOMPARE(visibleWindows().size(), 1);
        EditorWindow* editor = qobject_cast<EditorWindow*>(shown);
        QVERIFY(editor);
        QTRY_VERIFY(editor->isMaximized());
        QCOMPARE(editor->windowTitle(), u" Lumivera - Gestione book fotografico"_s);
        QCOMPARE(editor->bookName(), u"Giulia estate"_s);
        QCOMPARE(editor->archivePath(), ProgramFolder::archiveOf(u"Giulia estate"_s));
        QCOMPARE(editor->findChild<QLabel*>(u"lblNome"_s)->text(), u"Giulia estate"_s);
        // Four windows are made on this way. The create-book and change-password windows are never
        // asked for, so they are never made.
        QCOMPARE(windowsMadeSince(before),
                 QStringList({u"TfrmApriZudid"_s, u"TfrmAvvio"_s, u"TfrmBookZudid"_s, u"TfrmPassword"_s}));
        // The windows made on the way are the ones the set hands out.
        QCOMPARE(static_cast<QWidget*>(m_windows->launcher()), launcher);
        QCOMPARE(static_cast<QWidget*>(m_windows->openBook()), openBook);
        QCOMPARE(m_windows->editor(), editor);

        // Closing the editor returns to the launcher, not to the open-book window it came from.
        editor->close();
        QCOMPARE(visibleWindows(), QList<QWidget*>{launcher});
        QVERIFY(QTest::qWaitForWindowActive(launcher));
        // Back in the open-book window the same window shows again, and the editor opens another book.
        QTest::mouseClick(launcher->findChild<Picture*>(u"btnApri"_s), Qt::LeftButton);
        // The launcher shows the same open-book window again, not a new one.
        QCOMPARE(visibleWindows(), QList<QWidget*>{openBook});
        // The list pointer taken earlier is still valid because the window was hidden, not
        // destroyed. Row 0 selects the other book.
        books->setCurrentRow(0);
        QTest::mouseClick(openBook->findChild<Picture*>(u"btnApri"_s), Qt::LeftButton);
        // The same editor object comes back, now loaded with the other book.
        QCOMPARE(visibleWindows(), QList<QWidget*>{editor});
        QCOMPARE(editor->bookName(), u"Anna"_s);
        // Still four: the second round through the same windows makes nothing new.
        QCOMPARE(windowsMadeSince(before).size(), 4);
        QVERIFY(messages.asked.isEmpty());
        editor->close();
    }

    // Windows made on demand in any order are made once, and asking again makes nothing new.
    void windowsMadeOnDemandKeepTheirPlaces() {
        // Asking in reverse order (editor, create book, change password) still places each window
        // at its fixed slot. Slots depend on the kind of window, not on the order of creation.
        EditorWindow* editor = m_windows->editor();
        CreateBookWindow* createBook = m_windows->createBook();
        ChangePasswordWindow* changePassword = m_windows->changePassword();
        const QList<QWidget*> all = runWindows();
        // Slot 5 is the last of runWindows. The launcher, login and open-book slots fill when
        // runWindows calls their accessors.
        QCOMPARE(all.at(5), static_cast<QWidget*>(editor));
        QCOMPARE(all.at(3), static_cast<QWidget*>(createBook));
        QCOMPARE(all.at(2), static_cast<QWidget*>(changePassword));
        // A second pass through every accessor returns the same six pointers.
        QCOMPARE(runWindows(), all);
        QCOMPARE(m_windows->editor(), editor);
    }

    void launcherShowsMaximised() {
        m_windows->launcher()->show();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
        QTRY_VERIFY(m_windows->launcher()->isMaximized());
        // The content panel keeps its size, centred in the maximised window.
        auto* panel = m_windows->launcher()->findChild<QWidget*>(u"panContainer"_s);
        // 995x692 is the panel's fixed size, smaller than the maximised window, so it needs
        // centring.
        QCOMPARE(panel->size(), QSize(995, 692));
        // The panel is moved after the window's maximised resize arrives, so the centre is polled.
        QTRY_COMPARE(panel->geometry().center(), m_windows->launcher()->rect().center());
    }

    void launcherPicturesAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("clickable");
        // The geometries are in the parent's coordinates, as geometry() reports them, not in the
        // window's.
        QTest::newRow("title") << u"icoTitolo01"_s << QRect(96, 28, 804, 45) << false;
        // The title and the subtitle are the only pictures with an arrow cursor. Every other
        // picture reacts to clicks.
        QTest::newRow("subtitle") << u"imgSottotitolo"_s << QRect(17, 82, 961, 22) << false;
        QTest::newRow("left photo") << u"imgCrea"_s << QRect(70, 140, 368, 368) << true;
        QTest::newRow("right photo") << u"imgApri"_s << QRect(554, 140, 368, 368) << true;
        QTest::newRow("create button") << u"btnCrea"_s << QRect(34, 518, 442, 79) << true;
        QTest::newRow("open button") << u"btnApri"_s << QRect(518, 518, 442, 79) << true;
        QTest::newRow("web banner") << u"imgSito"_s << QRect(17, 628, 961, 22) << true;
        QTest::newRow("info") << u"imgInfo"_s << QRect(14, 14, 30, 30) << true;
        QTest::newRow("guide") << u"imgGuida"_s << QRect(952, 16, 29, 28) << true;
        QTest::newRow("copyright") << u"imgCopyright"_s << QRect(16, 660, 23, 22) << true;
        QTest::newRow("exit") << u"imgEsci"_s << QRect(960, 662, 17, 18) << true;
    }
    void launcherPicturesAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, clickable);
        auto* picture = m_windows->launcher()->findChild<Picture*>(name);
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), geometry);
        // isLoaded shows that the picture's image was found and read, not just that the widget
        // exists.
        QVERIFY(picture->isLoaded());
        // The cursor tells the user which pictures are clickable, so it must match the row's
        // clickable column.
        QCOMPARE(picture->cursor().shape(), clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void launcherShowsTheTargetAndHidesItself_data() {
        QTest::addColumn<QString>("picture");
        // Slot 3 of runWindows is the create-book window and slot 4 the open-book window.
        QTest::addColumn<int>("target"); // the place among the windows of the whole run
        // The photo and the button below it lead to the same window, so each pair of rows has the
        // same target.
        QTest::newRow("create photo") << u"imgCrea"_s << 3;
        QTest::newRow("create button") << u"btnCrea"_s << 3;
        QTest::newRow("open photo") << u"imgApri"_s << 4;
        QTest::newRow("open button") << u"btnApri"_s << 4;
    }
    void launcherShowsTheTargetAndHidesItself() {
        QFETCH(QString, picture);
        QFETCH(int, target);
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        // The click hides the launcher and shows the target, leaving only one visible window.
        QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(picture), Qt::LeftButton);
        // runWindows() returns the set's window for the slot. It was made by the click, or is made
        // here if the click made nothing, in which case the comparison fails because it is hidden.
        QCOMPARE(visibleWindows(), QList<QWidget*>{runWindows().at(target)});

        // Closing the create or open window brings the launcher back.
        runWindows().at(target)->close();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
    }

    // The launcher from the keyboard: each command's key, or Tab to its button (the focus starts on
    // the first) and Space or Return.
    void launcherFromTheKeyboard_data() {
        QTest::addColumn<QKeySequence>("key");
        // tabs is how many Tab presses move the focus before the key. One Tab moves from the
        // create button to the open button.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("target"); // the place among the windows of the whole run
        // The shortcuts act from the launcher itself, whatever has the focus.
        QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << 0 << 3;
        QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << 0 << 4;
        QTest::newRow("Space on the first button") << QKeySequence(Qt::Key_Space) << 0 << 3;
        // After one Tab the focus is on the open button, so Return opens slot 4.
        QTest::newRow("Tab, Return") << QKeySequence(Qt::Key_Return) << 1 << 4;
    }
    void launcherFromTheKeyboard() {
        QFETCH(QKeySequence, key);
        QFETCH(int, tabs);
        QFETCH(int, target);
        LauncherWindow* launcher = m_windows->launcher();
        launcher->show();
        QVERIFY(QTest::qWaitForWindowExposed(launcher));
        // Shortcuts and keyboard focus work only in the active window, so activation is requested
        // and then waited for.
        launcher->activateWindow();
        QTRY_VERIFY(launcher->isActiveWindow());
        // Each key goes to the focused widget, or to the launcher while nothing has focus yet.
        for (int t = 0; t < tabs; ++t)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : launcher,
                            Qt::Key_Tab);
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : launcher, key);
        QCOMPARE(visibleWindows(), QList<QWidget*>{runWindows().at(target)});
        // The tooltip names the same shortcut the Ctrl+O row uses.
        QCOMPARE(launcher->findChild<Picture*>(u"btnApri"_s)->toolTip(),
                 u"Apri o elimina un book fotografico. (Ctrl+O)"_s);
    }

    void closingTheLauncherEndsTheProgram_data() {
        QTest::addColumn<bool>("byExitIcon");
        QTest::newRow("close button") << false;
        QTest::newRow("exit icon") << true;
    }
    void closingTheLauncherEndsTheProgram() {
        QFETCH(bool, byExitIcon);
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        // The action is queued so that it runs inside the event loop started below. The launcher
        // as context object drops the call if the launcher is destroyed first.
        QTimer::singleShot(0, m_windows->launcher(), [this, byExitIcon] {
            if (byExitIcon)
                QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(u"imgEsci"_s), Qt::LeftButton);
            else
                m_windows->launcher()->close();
        });
        // If the launcher does not end the loop, this timer ends it with 99 after 20000 ms, so the
        // compare fails instead of the run hanging.
        QTimer guard;
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(20000);
        // exec returns the code given to exit or quit. Closing the launcher, by either route, must
        // end the loop with 0.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Each opening makes a new window owned by the launcher and discards it when it closes.
    void perOpeningWindowsAreMadeAnew_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("windowName");
        QTest::newRow("information") << u"imgInfo"_s << u"TfrmInfo"_s;
        QTest::newRow("copyright") << u"imgCopyright"_s << u"TfrmSplash"_s;
    }
    void perOpeningWindowsAreMadeAnew() {
        QFETCH(QString, picture);
        QFETCH(QString, windowName);
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        // A QPointer turns null when its dialog is deleted, which is how a closed window is shown
        // to be gone.
        QList<QPointer<QDialog>> seen;
        // Two openings are needed so that the second can check the first window no longer exists.
        for (int opening = 0; opening < 2; ++opening) {
            // The click below runs a modal loop that does not return until the dialog closes. The
            // queued lambda runs inside that loop. A failed check in it returns only from the
            // lambda, but Qt Test still records the failure.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), windowName);
                // Each dialog is parented to the launcher, which owns it until it is discarded.
                QCOMPARE(dialog->parentWidget(), m_windows->launcher());
                QVERIFY(dialog->isModal());
                // The window of the previous opening is gone: this one is new.
                for (const QPointer<QDialog>& earlier : std::as_const(seen))
                    QVERIFY(earlier.isNull());
                // The link rests in dark blue each time a fresh window opens.
                QCOMPARE(LinkText::colour(dialog->findChild<QLabel*>(u"lnkWeb"_s)), LinkText::kDarkBlue);
                seen << dialog;
                // Pressing Chiudi ends the modal loop, so the click below returns.
                dialog->findChild<QPushButton*>(u"btnChiudi"_s)->click();
            });
            QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(picture), Qt::LeftButton);
            // No dialog child remains under the launcher: the closed window was deleted, not only
            // hidden.
            QVERIFY(m_windows->launcher()->findChildren<QDialog*>().isEmpty());
            QVERIFY(seen.last().isNull());
        }
        QCOMPARE(seen.size(), 2);
    }

    // --- Information and copyright windows -------------------------------------------------------
    void infoAndCopyrightLayout_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        // Each rectangle is measured from the dialog's top-left corner, even for controls nested
        // inside the panel.
        QTest::addColumn<QRect>("geometry"); // in the window's client area
        QTest::newRow("info panel") << u"info"_s << u"panContainer"_s << QRect(15, 15, 442, 490);
        QTest::newRow("info title box") << u"info"_s << u"shpSfondo"_s << QRect(23, 23, 425, 72);
        QTest::newRow("info title") << u"info"_s << u"imgLogo"_s << QRect(39, 31, 392, 54);
        // The close button sits outside the panel: the panel ends at y 505 and the button starts
        // at 519.
        QTest::newRow("info close") << u"info"_s << u"btnChiudi"_s << QRect(295, 519, 161, 41);
        QTest::newRow("info envelope") << u"info"_s << u"imgEmail"_s << QRect(15, 531, 23, 16);
        QTest::newRow("copyright panel") << u"splash"_s << u"panContainer"_s << QRect(9, 9, 642, 448);
        QTest::newRow("copyright banner") << u"splash"_s << u"imgLogo"_s << QRect(17, 17, 625, 380);
        QTest::newRow("copyright globe") << u"splash"_s << u"imgWeb"_s << QRect(17, 409, 39, 36);
        QTest::newRow("copyright close") << u"splash"_s << u"btnChiudi"_s << QRect(417, 409, 225, 36);
    }
    void infoAndCopyrightLayout() {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const std::unique_ptr<QDialog> dialog = makeInfoWindow(window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* control = dialog->findChild<QWidget*>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        // mapTo adds up the offsets of every parent up to the dialog. For example, a control 8
        // pixels inside a panel placed at 15 reports 23.
        QCOMPARE(QRect(control->mapTo(dialog.get(), QPoint(0, 0)), control->size()), geometry);
        // Pictures must also have found their images. Buttons are checked for the text, font and
        // cursor the two windows share.
        if (auto* picture = qobject_cast<Picture*>(control))
            QVERIFY(picture->isLoaded());
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), u"Chiudi"_s);
            QCOMPARE(button->font().family(), u"Verdana"_s);
            QCOMPARE(button->font().pointSize(), 12);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // Each has one button, "Chiudi": Return and Escape both press it.
    void infoCopyrightAndGuideCloseByKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        // addRow formats each tag from the window name and the key, giving six rows such as
        // "guide, Escape".
        for (const QString& window : {u"info"_s, u"splash"_s, u"guide"_s}) {
            QTest::addRow("%s, Return", qPrintable(window)) << window << int(Qt::Key_Return);
            QTest::addRow("%s, Escape", qPrintable(window)) << window << int(Qt::Key_Escape);
        }
    }
    void infoCopyrightAndGuideCloseByKeys() {
        QFETCH(QString, window);
        QFETCH(int, key);
        // A visible parent is needed for the modal windows; it is destroyed at the end of the
        // function.
        QWidget opener;
        opener.show();
        bool closedByTheKey = false;
        // Every opening call below blocks until its dialog closes, so the key has to be sent from
        // inside the modal loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Whatever happens, the guard records whether the key closed the dialog. If it did
            // not, the guard rejects the dialog so the modal loop ends and the test does not hang.
            // It also runs when the QTRY_VERIFY below fails and returns.
            const auto closeAnyway = qScopeGuard([&] {
                closedByTheKey = !dialog->isVisible();
                if (!closedByTheKey)
                    dialog->reject();
            });
            // The key must go to a focused widget inside the active dialog. QDialog presses its
            // default button on Return and rejects on Escape.
            QTRY_VERIFY(dialog->isActiveWindow() && QApplication::focusWidget());
            // Qt::Key(key) turns the int from the table back into a key code.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        // info and splash open through openModal and the guide through showHelp. Each returns only
        // once its dialog has closed.
        if (window == u"info"_s)
            openModal<InfoWindow>(&opener);
        else if (window == u"splash"_s)
            openModal<CopyrightWindow>(&opener);
        else
            showHelp(&opener, HelpTopics::editor());
        // This is false when the guard had to reject the dialog itself.
        QVERIFY(closedByTheKey);
    }

    void infoAndCopyrightLinks_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("command");
        // The mail command is one quoted string with blanks, a comma and a colon left unencoded.
        // It must reach the shell exactly as written here.
        const QString mail =
            u"\"mailto:info@lumivera.it?subject=Software Lumivera&body=Salve, desidererei avere "
            u"le seguenti informazioni sul software in oggetto:\""_s;
        // Clicking the text of the link or the picture beside it gives the same command.
        QTest::newRow("mail address")
            << u"info"_s << QString() << u"info@lumivera.it"_s << QPoint(46, 528) << mail;
        QTest::newRow("envelope") << u"info"_s << u"imgEmail"_s << u"info@lumivera.it"_s << QPoint(46, 528)
                                  << mail;
        QTest::newRow("web address") << u"splash"_s << QString() << u"www.lumivera.it"_s << QPoint(63, 418)
                                     << u"https://www.lumivera.it"_s;
        QTest::newRow("globe") << u"splash"_s << u"imgWeb"_s << u"www.lumivera.it"_s << QPoint(63, 418)
                               << u"https://www.lumivera.it"_s;
    }
    void infoAndCopyrightLinks() {
        QFETCH(QString, window);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(QPoint, place);
        QFETCH(QString, command);
        FakeShell shell;
        FakeMessages messages;
        const std::unique_ptr<QDialog> dialog = makeInfoWindow(window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* link = dialog->findChild<QLabel*>(u"lnkWeb"_s);
        // The link label shows only the address, not the whole command.
        QCOMPARE(link->text(), text);
        QCOMPARE(link->mapTo(dialog.get(), QPoint(0, 0)), place);
        QCOMPARE(link->font().family(), u"Tahoma"_s);
        QCOMPARE(link->font().pointSize(), 14);
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // The link starts in dark blue, before any press.
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);

        // With no picture named, the click goes to the link itself.
        QWidget* target =
            picture.isEmpty() ? static_cast<QWidget*>(link) : dialog->findChild<QWidget*>(picture);
        QCOMPARE(target->cursor().shape(), Qt::PointingHandCursor);
        // The press alone turns the link orange and opens nothing.
        QTest::mousePress(target, Qt::LeftButton, {}, {5, 5});
        QCOMPARE(LinkText::colour(link), LinkText::kOrange);
        QVERIFY(shell.opened.isEmpty());
        // Opening happens on release, which also restores the dark blue. A press on the picture
        // changes the link's colour in the same way.
        QTest::mouseRelease(target, Qt::LeftButton, {}, {5, 5});
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);
        // FakeShell records the command it was asked to open, and the list shows exactly one.
        QCOMPARE(shell.opened, QStringList{command});
        QVERIFY(messages.asked.isEmpty());
        // Following a link leaves the window open.
        QVERIFY(dialog->isVisible());
    }

    // The information window names the program's version, the one the build gives it, and the whole
    // of its text stays within the label's room.
    void infoWindowShowsTheVersion() {
        InfoWindow info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        auto* details = info.findChild<QLabel*>(u"lblDettagli"_s);
        QVERIFY(details);
        QTextDocument shown;
        // The label's text is HTML, so it is laid out as a document to get the lines the user
        // reads.
        shown.setHtml(details->text());
        // A line break can come back as a line separator or as a newline. Both are turned into
        // newlines before the text is split into lines.
        const QStringList lines = shown.toPlainText().split(QChar::LineSeparator).join(u'\n').split(u'\n');
        // The line must match exactly, so the version must sit on a line of its own. On failure
        // every line is printed, joined by " | ".
        QVERIFY2(lines.contains(u"Versione "_s + QStringLiteral(LUMIVERA_PROJECT_VERSION)),
                 qPrintable(lines.join(u" | "_s)));
        // heightForWidth at the current width gives the height the wrapped text needs. It must not
        // exceed the label's height, or the last lines would be cut.
        QVERIFY(details->heightForWidth(details->width()) <= details->height());
    }

    // The mail link's text, quoted and unencoded, still gives the mail program its subject and body.
    void mailLinkKeepsSubjectAndBody() {
        FakeShell shell;
        InfoWindow info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // The click is at (5, 5), inside the link's text.
        QTest::mouseClick(info.findChild<QLabel*>(u"lnkWeb"_s), Qt::LeftButton, {}, {5, 5});
        QCOMPARE(shell.opened.size(), 1);
        const QString command = shell.opened.first();
        QVERIFY(command.startsWith(u"\"mailto:"_s));
        QVERIFY(command.endsWith(u'"'));
        // No percent sign means nothing in the command was percent-encoded.
        QVERIFY(!command.contains(u'%'));
        QVERIFY(command.contains(u"subject=Software Lumivera&"_s));
        // urlFor removes the outer quotes and builds the URL the desktop receives. The query is
        // then decoded to check that the blanks and the comma survive.
        const QUrl url = DesktopShell::urlFor(command);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), u"info@lumivera.it"_s);
        const QUrlQuery query(url);
        // FullyDecoded returns the values exactly as a mail program would show them.
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Software Lumivera"_s);
        QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
                 u"Salve, desidererei avere le seguenti informazioni sul software in oggetto:"_s);
    }

    void copyrightWindowIsCentredOnTheLauncher() {
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        // Queued so that it runs inside the modal loop the click starts.
        QTimer::singleShot(0, [this] {
            auto* splash = qobject_cast<CopyrightWindow*>(QApplication::activeModalWidget());
            QVERIFY(splash);
            QCOMPARE(splash->windowTitle(), u" Lumivera - © 2026 Lumivera Software"_s);
            QCOMPARE(splash->frameGeometry().center(), m_windows->launcher()->frameGeometry().center());
            splash->findChild<QPushButton*>(u"btnChiudi"_s)->click();
        });
        QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(u"imgCopyright"_s), Qt::LeftButton);
        // The modal loop ends asynchronously after Chiudi, so the check polls until no modal
        // widget is left.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // --- Launcher help ---------------------------------------------------------------------------
    void launcherHelpIsFreshAndAtTheTop() {
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        QList<QPointer<QDialog>> seen;
        // The second opening proves freshness: the first guide was left scrolled to the bottom, so
        // a reused window would not start at 0.
        for (int opening = 0; opening < 2; ++opening) {
            QTimer::singleShot(0, [&] {
                auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
                QVERIFY(guide);
                // Help from the launcher is parented to the launcher.
                QCOMPARE(guide->parentWidget(), m_windows->launcher());
                for (const QPointer<QDialog>& earlier : std::as_const(seen))
                    QVERIFY(earlier.isNull());
                QCOMPARE(guide->findChild<QLabel*>(u"lblTitolo"_s)->text(), u"Uno sguardo a Lumivera."_s);
                auto* text = guide->findChild<QPlainTextEdit*>(u"txtGuida"_s);
                // The guide shows the paragraphs separated by one empty line, written here as two
                // newlines.
                QCOMPARE(text->toPlainText(), HelpTopics::launcher().paragraphs.join(u"\n\n"_s));
                // Each new guide starts at the top of its text.
                QCOMPARE(text->verticalScrollBar()->value(), 0);
                // The text is long enough to scroll: leave it at the bottom for the next opening.
                QVERIFY(text->verticalScrollBar()->maximum() > 0);
                text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
                seen << guide;
                guide->findChild<QPushButton*>(u"btnChiudi"_s)->click();
            });
            QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(u"imgGuida"_s), Qt::LeftButton);
            // After closing, no dialog remains under the launcher: the guide was deleted.
            QVERIFY(m_windows->launcher()->findChildren<QDialog*>().isEmpty());
        }
        QCOMPARE(seen.size(), 2);
    }

    void launcherHelpParagraphs_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("firstSentence");
        // Adjacent literals join into one string, so the blank at the end of each piece is what
        // separates its words from the next piece.
        const QString sentences[] = {
            u"Lumivera è un software facile e intuitivo studiato per fotografi professionisti e agenzie di "
            u"moda "
            u"che realizzano servizi fotografici per la promozione di modelle di ogni età."_s,
            u"Il software, quindi, consente di organizzare i servizi fotografici realizzati a favore delle "
            u"modelle che lavorano per la propria agenzia mettendo a disposizione due applicazioni: la prima "
            u"permette di creare un nuovo book fotografico, mentre la seconda va usata per aprire e "
            u"compilare "
            u"un book fotografico esistente."_s,
            u"L'app Creazione book fotografico permette di generare un nuovo book indicandone il nome per "
            u"esteso nell'apposito campo di testo e confermando l'operazione servendosi del pulsante in "
            u"calce."_s,
            u"Quando si crea un nuovo book fotografico si genera un file di archivio nella cartella del "
            u"programma caratterizzato dall'estensione WMN."_s,
            u"Per individuare il book fotografico creato senza possibilità di errore, è buona norma "
            u"assegnargli un nome il più possibile completo utilizzando parole chiave che indichino, ad "
            u"esempio, il nome della modella e il destinatario dello stesso book."_s,
            u"Una volta indicato il nome del book fotografico nell'apposita casella di testo, l'utente dovrà "
            u"confermare l'operazione premendo il pulsante Applica e chiudi."_s,
            u"L'icona del cestino consente di eliminare il book fotografico selezionato."_s,
            u"Il fatto che tutti i file degli archivi sono posizionati nella cartella di installazione del "
            u"programma rende molto semplice realizzare una copia di sicurezza dei book fotografici creati."_s,
            u"L'app Gestione book fotografico consente di creare le singole pagine di ogni book fotografico "
            u"da visualizzare a schermo o stampare su carta."_s,
            u"I dati da indicare nella scheda riguardano il titolo della foto, una sua descrizione, la data "
            u"dello scatto, la location, il nome del fotografo, la marca e il modello della fotocamera "
            u"utilizzata, l'eventuale ricorso al fotoritocco, gli abiti indossati dalla modella, gli "
            u"accessori, il trucco, il proprio giudizio sulla qualità della foto e ogni ulteriore "
            u"annotazione."_s,
            u"In ogni scheda è possibile importare una foto della modella in formato Jpeg o Bitmap."_s,
            u"Per compilare una nuova scheda del book fotografico, bisogna fare clic sul pulsante Nuovo, "
            u"compilare i campi di testo, caricare una foto e premere Salva."_s,
            u"La funzione Allega file consente di associare a ciascuna scheda del book fotografico tre file "
            u"di qualsiasi genere che potrebbero contenere, ad esempio, documenti riguardanti il servizio "
            u"fotografico in questione."_s,
            u"Il pulsante Trova consente di effettuare una ricerca fra le schede del book fotografico e di "
            u"richiamare quella di proprio interesse con un doppio clic."_s,
            u"Il pulsante Slide Show mostra in sequenza ad intervalli di sei secondi e a schermo intero "
            u"tutte "
            u"le foto delle modelle presenti nel book."_s,
            u"In qualsiasi momento è possibile visualizzare l'anteprima di stampa della pagina corrente del "
            u"book fotografico facendo clic sul pulsante Anteprima."_s,
            u"Il software può essere utilizzato anche in una rete locale se si ha necessità di condividere "
            u"gli archivi fra più postazioni di lavoro."_s,
            u"L'accesso al software è protetto da una password aggiornabile dall'utente che può essere "
            u"cambiata tutte le volte che si desidera."_s,
            u"Lumivera può essere utilizzato anche su chiavetta USB."_s,
            u"Lumivera è quindi lo strumento ideale per le agenzie di modelle e fotomodelle che vogliono "
            u"costruirsi, a tempo di record, un archivio fotografico da sfogliare con le aziende in cerca di "
            u"personale da impiegare in sfilate, spettacoli, spot pubblicitari e quant'altro."_s,
        };
        // Paragraphs are numbered from 1 to match the help text, so row "paragraph 1" tests the
        // first.
        int number = 1;
        for (const QString& sentence : sentences) {
            QTest::addRow("paragraph %d", number) << number << sentence;
            ++number;
        }
    }
    void launcherHelpParagraphs() {
        QFETCH(int, number);
        QFETCH(QString, firstSentence);
        const HelpTopic topic = HelpTopics::launcher();
        QCOMPARE(topic.title, u"Uno sguardo a Lumivera."_s);
        // Twenty paragraphs, one per row of the table above.
        QCOMPARE(topic.paragraphs.size(), 20);
        // The text as the guide window gets it: twenty paragraphs, one empty line between them.
        const QStringList paragraphs = topic.text().split(u"\r\n\r\n"_s);
        QCOMPARE(paragraphs.size(), 20);
        // The row numbers start at 1, so number 1 reads index 0.
        const QString paragraph = paragraphs.at(number - 1);
        QVERIFY2(paragraph.startsWith(firstSentence), qPrintable(paragraph));
        // The sentence is followed by the end of the paragraph or by the next sentence.
        const QString rest = paragraph.mid(firstSentence.size());
        // If the sentence ends the paragraph, rest is empty. Otherwise rest must be a blank
        // followed by an uppercase letter, so the row's sentence cannot stop partway through a
        // sentence.
        QVERIFY(rest.isEmpty() || (rest.startsWith(u' ') && rest.size() > 1 && rest.at(1).isUpper()));
        // A paragraph may not begin or end with a blank, which would show in the guide as a stray
        // space.
        QVERIFY(!paragraph.startsWith(u' ') && !paragraph.endsWith(u' '));
        // The eighteenth paragraph, on the password, goes on to give it in double quotes.
        if (number == 18)
            QVERIFY(rest.contains(u"\"lucepiumavelox\""_s));
    }

    // The guide document beside the program opens with the launcher's overview.
    void guideDocumentStartsWithTheLauncherTopic() {
        // all() gives every topic in the order of the guide document.
        const QList<HelpTopic> topics = HelpTopics::all();
        QVERIFY(!topics.isEmpty());
        QCOMPARE(topics.first().title, HelpTopics::launcher().title);
        // The texts are compared as well as the titles, so the document opens with the same
        // paragraphs the launcher's help shows.
        QCOMPARE(topics.first().text(), HelpTopics::launcher().text());
    }

    void webBannerOpensTheSite() {
        FakeShell shell;
        m_windows->launcher()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->launcher()));
        // The banner is clickable and hands the site's full address to the shell as one command.
        QTest::mouseClick(m_windows->launcher()->findChild<Picture*>(u"imgSito"_s), Qt::LeftButton);
        QCOMPARE(shell.opened, QStringList{u"https://www.lumivera.it"_s});
    }

    void uncaughtErrorIsReportedAndTheProgramGoesOn() {
        FakeMessages messages;
        // Failing throws on QEvent::User from inside its event handler.
        Failing failing;
        QEvent event(QEvent::User);
        // sendEvent delivers synchronously through the application object's notify. The exception
        // must be caught on that path and turned into an error message.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(messages.asked.size(), 1);
        // The message carries the exception's own text unchanged.
        QCOMPARE(messages.asked[0].text, u"Impossibile aprire l'archivio \"Giulia.wmn\"."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Error);
        // A second failure must again be reported, so the first one left the event dispatch
        // working.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(messages.asked.size(), 2);
    }

    // --- Shell open ------------------------------------------------------------------------------
    void shellTargets_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QUrl>("url");
        // The outer quotes are removed and the path with blanks becomes a local-file URL.
        QTest::newRow("quoted path with blanks")
            << u"\"/home/anna/Book fotografici/Guida.pdf\""_s
            << QUrl::fromLocalFile(u"/home/anna/Book fotografici/Guida.pdf"_s);
        // A path without quotes is also read as a local file.
        QTest::newRow("bare folder") << u"/home/anna/Documenti_Allegati"_s
                                     << QUrl::fromLocalFile(u"/home/anna/Documenti_Allegati"_s);
        QTest::newRow("web site") << u"https://www.lumivera.it"_s << QUrl(u"https://www.lumivera.it"_s);
        // An address with no scheme is given https.
        QTest::newRow("web address without scheme")
            << u"www.lumivera.it"_s << QUrl(u"https://www.lumivera.it"_s);
    }
    void shellTargets() {
        QFETCH(QString, command);
        QFETCH(QUrl, url);
        // urlFor turns the command a window would hand to the shell into the URL the desktop
        // opens.
        QCOMPARE(DesktopShell::urlFor(command), url);
    }

    // A mail text keeps its blanks and colons: the mail program gets the subject and body as typed.
    void mailTextKeepsSubjectAndBody() {
        // The blanks, the comma and the colon inside the quoted text must survive as typed.
        const QUrl url = DesktopShell::urlFor(
            u"\"mailto:info@lumivera.it?subject=Software Lumivera&body=Salve, ecco: tutto\""_s);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), u"info@lumivera.it"_s);
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Software Lumivera"_s);
        QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), u"Salve, ecco: tutto"_s);
    }

    // --- Guide window ----------------------------------------------------------------------------
    void guideLinkOpensTheQuotedDocument_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain folder") << u"Lumivera"_s;
        QTest::newRow("folder with blanks") << u"Book fotografici/Lumivera 1"_s;
    }
    void guideLinkOpensTheQuotedDocument() {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // A folder that is never created, so the guide is missing. The row with blanks checks that
        // the whole path is quoted.
        const QString programFolder = dir.filePath(folder);
        ProgramFolder::setPath(programFolder); // no Guida.pdf there
        FakeShell shell;
        FakeMessages messages;
        GuideWindow guide;
        // The create-book topic is shown, and the link's text is the same for every topic.
        guide.setTopic(HelpTopics::createBook());
        guide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        auto* link = guide.findChild<QLabel*>(u"lnkWeb"_s);
        QCOMPARE(link->text(), u"Visualizza guida in formato PDF"_s);
        QTest::mouseClick(link, Qt::LeftButton, {}, {5, 5});
        // The PDF picture beside the link gives the same command as the link.
        QTest::mouseClick(guide.findChild<QWidget*>(u"imgPDF"_s), Qt::LeftButton, {}, {5, 5});
        // The command is the guide's path inside the program folder, in double quotes, so a path
        // with blanks reaches the shell in one piece.
        const QString quoted = u"\""_s + programFolder + u"/Guida.pdf\""_s;
        QCOMPARE(shell.opened, QStringList({quoted, quoted}));
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);
        // FakeShell reports success here, since only the test further down turns opens off. So
        // nothing is asked even though the file is missing.
        QVERIFY(messages.asked.isEmpty());
    }

    // The link to the guide document is a stop of Tab, between the topic's text and "Chiudi", shows
    // the yellow of a focused field behind its text, and opens the document with Return or Space.
    void guideLinkFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A real Enter on the keypad arrives with KeypadModifier, so the row sends it the same
        // way.
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void guideLinkFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTemporaryDir dir;
        // An empty temporary folder: the guide is absent, and the expected command is built from
        // this path.
        ProgramFolder::setPath(dir.path());
        FakeShell shell;
        FakeMessages messages;
        GuideWindow guide;
        guide.setTopic(HelpTopics::createBook());
        guide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        auto* link = guide.findChild<QLabel*>(u"lnkWeb"_s);
        auto* text = guide.findChild<QPlainTextEdit*>(u"txtGuida"_s);
        // The topic's text is given the focus as Tab would give it, so the next Tab moves on to
        // the link.
        text->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(text->hasFocus());
        // What the window shows just inside the link's top left corner.
        const auto yellow = [&] {
            // A 2x2 grab starting one pixel inside the link's top-left corner, converted to RGB32
            // so the pixel can be compared with plain yellow.
            const QImage shown = guide.grab(QRect(link->mapTo(&guide, QPoint(1, 1)), QSize(2, 2)))
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            return shown.pixelColor(0, 0) == QColor(Qt::yellow);
        };
        // Before the link has focus, no yellow is drawn behind it.
        QVERIFY(!yellow());
        // One Tab from the text reaches the link, the stop between the text and Chiudi.
        QTest::keyClick(text, Qt::Key_Tab);
        QTRY_VERIFY(link->hasFocus());
        QVERIFY(yellow());
        // Taking the focus opens nothing; only the key does.
        QVERIFY(shell.opened.isEmpty());
        // Return, keypad Enter and Space all open the document, each given with the row's
        // modifiers.
        QTest::keyClick(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shell.opened, QStringList{u"\""_s + dir.filePath(u"Guida.pdf"_s) + u"\""_s});
        // The keyboard route leaves the link's colour at rest, as a finished mouse click does.
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);
        QVERIFY(guide.isVisible()); // the key opened the guide, it did not close the window
        QVERIFY(messages.asked.isEmpty());
        // One more Tab reaches Chiudi, and the yellow goes with the focus.
        QTest::keyClick(link, Qt::Key_Tab);
        QTRY_VERIFY(guide.findChild<QPushButton*>(u"btnChiudi"_s)->hasFocus());
        QVERIFY(!yellow());
    }

    // A guide document the desktop cannot open is not a click that does nothing: the user is told why,
    // with the file named.
    void guideTheDesktopCannotOpen_data() {
        QTest::addColumn<bool>("guideThere");
        QTest::addColumn<QString>("reason");
        // The file exists but the shell fails, so the reason is that no program is associated with
        // the file type.
        QTest::newRow("no program reads PDF files")
            << true << u"nel sistema non c'è un programma associato a questo tipo di file."_s;
        // With no file, the reason is that the file does not exist.
        QTest::newRow("no guide beside the program") << false << u"il file non esiste."_s;
    }
    void guideTheDesktopCannotOpen() {
        QFETCH(bool, guideThere);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        ProgramFolder::setPath(dir.path());
        const QString guidePath = dir.filePath(u"Guida.pdf"_s);
        // The file is created with a few bytes so that it really exists for the first row.
        if (guideThere) {
            QFile file(guidePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4");
        }
        FakeShell shell;
        // The shell reports that it could not open the command, as a desktop with no handler
        // would.
        shell.opens = false;
        FakeMessages messages;
        GuideWindow guide;
        guide.setTopic(HelpTopics::createBook());
        guide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        QTest::mouseClick(guide.findChild<QLabel*>(u"lnkWeb"_s), Qt::LeftButton, {}, {5, 5});
        // The open is still attempted, with the quoted path, before the warning.
        QCOMPARE(shell.opened, QStringList{u"\""_s + guidePath + u"\""_s});
        QCOMPARE(messages.asked.size(), 1);
        // The message names the full path in quotes, then a colon and the row's reason.
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: non è stato possibile aprire il file \""_s + guidePath + u"\": "_s + reason);
        QCOMPARE(messages.asked[0].kind, MsgKind::Warning);
        // A warning with a single OK button. The guide stays open afterwards.
        QCOMPARE(messages.asked[0].buttons, MsgButtons::Ok);
        QVERIFY(guide.isVisible());
    }

    void eachOpeningIsAFreshGuideAtTheTop() {
        // A plain visible widget stands in for the window that asks for help.
        QWidget opener;
        opener.show();
        QList<QPointer<QDialog>> seen;
        for (int opening = 0; opening < 2; ++opening) {
            // showHelp below blocks in the guide's modal loop, so the checks run from inside it.
            QTimer::singleShot(0, [&] {
                auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
                QVERIFY(guide);
                // The guide is parented to whatever window asked for it.
                QCOMPARE(guide->parentWidget(), &opener);
                QCOMPARE(guide->findChild<QLabel*>(u"lblTitolo"_s)->text(),
                         u"App Gestione book fotografico."_s);
                auto* text = guide->findChild<QPlainTextEdit*>(u"txtGuida"_s);
                // The editor's topic is shown as its paragraphs with one empty line between them.
                QCOMPARE(text->toPlainText(), HelpTopics::editor().paragraphs.join(u"\n\n"_s));
                QCOMPARE(text->verticalScrollBar()->value(), 0);
                QVERIFY(text->isReadOnly());
                // The same 670x572 as the guide's row in the table of seventeen windows.
                QCOMPARE(guide->size(), QSize(670, 572));
                // It is left at the bottom so that the second opening's check at 0 fails if the
                // window were reused.
                text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
                seen << guide;
                guide->findChild<QPushButton*>(u"btnChiudi"_s)->click();
            });
            showHelp(&opener, HelpTopics::editor());
            // After closing, no guide remains under the opener.
            QVERIFY(opener.findChildren<GuideWindow*>().isEmpty());
        }
        QCOMPARE(seen.size(), 2);
    }

    void helpTextsAreParagraphsJoinedByOneEmptyLine() {
        // This holds for every topic, not only the launcher's.
        for (const HelpTopic& topic : HelpTopics::all()) {
            const QString text = topic.text();
            // text() has no separator before the first paragraph or after the last.
            QVERIFY(!text.startsWith(u'\r') && !text.endsWith(u'\n'));
            // Splitting the text on the blank line gives back exactly the paragraphs. This holds
            // only because no paragraph contains a line break, which the loop below checks.
            QCOMPARE(text.split(u"\r\n\r\n"_s), topic.paragraphs);
            for (const QString& p : topic.paragraphs)
                QVERIFY(!p.contains(u'\n') && !p.contains(u'\r'));
        }
        // The editor's topic has 13 paragraphs and the create-book topic 6, which pins the joining
        // checks to real content.
        QCOMPARE(HelpTopics::editor().paragraphs.size(), 13);
        QCOMPARE(HelpTopics::createBook().paragraphs.size(), 6);
    }

private:
    // The windows in the order of the table of all seventeen: those of the whole run from the set, the
    // others made here as their openers make them.
    QWidget* windowAt(int index, std::unique_ptr<QWidget>& owned) {
        // Takes a unique_ptr to any window type, moves it into owned as a QWidget, and returns the
        // raw pointer. The window then lives until owned is reset or leaves scope at the end of
        // the row.
        const auto made = [&owned](auto window) {
            owned = std::move(window);
            return owned.get();
        };
        // The cases follow the table's order. For example, index 9 builds a ZoomWindow owned by
        // the caller, and index 8 is the set's editor.
        switch (index) {
        case 0:
            // The run's windows come from the set, which keeps ownership, so owned stays empty for
            // them.
            return m_windows->login();
        case 1:
            return m_windows->launcher();
        case 2:
            return m_windows->changePassword();
        case 3:
            return made(std::make_unique<GuideWindow>());
        case 4:
            return made(std::make_unique<InfoWindow>());
        case 5:
            return made(std::make_unique<CopyrightWindow>());
        case 6:
            return m_windows->createBook();
        case 7:
            return m_windows->openBook();
        case 8:
            return m_windows->editor();
        case 9:
            return made(std::make_unique<ZoomWindow>());
        case 10:
            return made(std::make_unique<AttachmentsWindow>());
        case 11:
            return made(std::make_unique<CalendarWindow>());
        case 12:
            return made(std::make_unique<SearchWindow>());
        case 13:
            return made(std::make_unique<ExportWindow>());
        case 14:
            return made(std::make_unique<CardPreviewWindow>());
        case 15:
            return made(std::make_unique<CardPrintWindow>());
        // Index 16 and any larger index build the slide show window.
        default:
            return made(std::make_unique<SlideShowWindow>());
        }
    }
    // The six windows of the whole run, in the set's order.
    QList<QWidget*> runWindows() {
        // Calling every accessor builds any of the six windows not yet made, so a call to this has
        // the side effect of creating them all.
        return {m_windows->login(),      m_windows->launcher(), m_windows->changePassword(),
                m_windows->createBook(), m_windows->openBook(), m_windows->editor()};
    }

    // Built in init and destroyed in cleanup. Some tests destroy and rebuild it midway, so
    // start-up runs after they change the locale or the program folder.
    std::unique_ptr<WindowSet> m_windows;
};

LUMIVERA_WINDOW_TEST_MAIN(TestApp)
#include "tst_app.moc"
