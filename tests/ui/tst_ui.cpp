// The behaviours that every window shares, tried on small windows made for the test.
#include "FakeMessages.h"
#include "ShownText.h"
#include "TestTyping.h"
#include "artwork/Artwork.h"
#include "book/core/Cp1252.h"
#include "book/core/StorableText.h"
#include "photo/core/PhotoStore.h"
#include "ui/BusyNotice.h"
#include "ui/DialogKeys.h"
#include "ui/FieldStart.h"
#include "ui/FocusStyles.h"
#include "ui/LinkText.h"
#include "ui/Messages.h"
#include "ui/NameFieldFilter.h"
#include "ui/Picture.h"
#include "ui/ReturnChain.h"
#include "ui/StatusHints.h"
#include "ui/StorableTextValidator.h"
#include "ui/WindowFrame.h"
#include "ui/WorkProgress.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <QToolTip>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Each helper widget is owned by its parent, so the test's window deletes it; the object name is
// what findChild and the rows of data look widgets up by.
QLineEdit* field(QWidget* parent, const QString& name, int x, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, 200, 24);
    return edit;
}

// Types text key by key, as a keyboard would, accented letters included.
void type(QWidget* widget, const QString& text) {
    // Each UTF-16 unit goes out as its own event, unlike typeCharacters, and the key code is the
    // upper-case character, which for plain letters is the matching Qt::Key value.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y) {
    auto* push = new QPushButton(text, parent);
    push->setObjectName(name);
    push->setGeometry(x, y, 100, 30);
    return push;
}

// Presses a key as the keyboard does, held down when repeated.
void pressKey(QWidget* widget, int key, bool repeated = false) {
    // Keypad Enter carries the keypad modifier, as a keypad sends it; press and release share the
    // repeat flag, so a held-down key is seen as repeated on both events.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeated);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), repeated);
    QApplication::sendEvent(widget, &release);
}

void showAndActivate(QWidget* window) {
    window->show();
    window->activateWindow();
    // On failure QVERIFY leaves only this helper; the failure is still recorded for the running
    // test.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Clicks a button of the message box that is open when the event loop next runs.
void answerRealBoxWith(QMessageBox::StandardButton button, QMessageBox::Icon* seenIcon, QString* seenTitle) {
    // The box is open by the time a zero timer fires, because the caller is held inside askUser
    // while the box is shown; the pointers are copied into the lambda and stay valid while the
    // caller waits.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *seenIcon = box->icon();
        *seenTitle = box->windowTitle();
        // NoButton stands for closing the box without pressing any of its buttons.
        if (button == QMessageBox::NoButton)
            box->close();
        else
            box->button(button)->click();
    });
}

} // namespace

// Its private slots are the tests, each _data slot feeding the slot of the same name row by row;
// cleanup runs after every test.
class TestUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Waits until no modal window is left, so a box that a failed test left open cannot be taken
    // for the next test's box.
    void cleanup() { QTRY_VERIFY(!QApplication::activeModalWidget()); }

    // --- Message boxes ---------------------------------------------------------------------------
    void realMessageBoxAnswers_data() {
        // The enum values travel as int, so the table needs no metatype for the program's own
        // types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        const int warning = int(MsgKind::Warning), error = int(MsgKind::Error),
                  info = int(MsgKind::Information), confirm = int(MsgKind::Confirmation),
                  plain = int(MsgKind::Plain);
        const int okCancel = int(MsgButtons::OkCancel), yesNo = int(MsgButtons::YesNo),
                  ok = int(MsgButtons::Ok);
        QTest::newRow("warning, OK") << warning << okCancel << int(QMessageBox::Ok)
                                     << int(QMessageBox::Warning) << int(MsgAnswer::Ok) << true;
        // The answer stays Cancel, yet consents still lets the operation go on; across these rows
        // only No stops it.
        QTest::newRow("warning, Cancel acts as OK")
            << warning << okCancel << int(QMessageBox::Cancel) << int(QMessageBox::Warning)
            << int(MsgAnswer::Cancel) << true;
        QTest::newRow("error, Cancel") << error << okCancel << int(QMessageBox::Cancel)
                                       << int(QMessageBox::Critical) << int(MsgAnswer::Cancel) << true;
        QTest::newRow("information, OK") << info << okCancel << int(QMessageBox::Ok)
                                         << int(QMessageBox::Information) << int(MsgAnswer::Ok) << true;
        QTest::newRow("confirmation, Yes") << confirm << yesNo << int(QMessageBox::Yes)
                                           << int(QMessageBox::Question) << int(MsgAnswer::Yes) << true;
        QTest::newRow("confirmation, No stops") << confirm << yesNo << int(QMessageBox::No)
                                                << int(QMessageBox::Question) << int(MsgAnswer::No) << false;
        QTest::newRow("plain, OK") << plain << ok << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
                                   << int(MsgAnswer::Ok) << true;
    }
    void realMessageBoxAnswers() {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        // Value-initialised, so an icon that was never seen reads as NoIcon.
        QMessageBox::Icon seenIcon{};
        QString seenTitle;
        answerRealBoxWith(QMessageBox::StandardButton(press), &seenIcon, &seenTitle);
        // askUser blocks until the timer set above has pressed the button, then returns that
        // button's answer.
        const MsgAnswer got = askUser(u"Attenzione: prova."_s, MsgKind(kind), MsgButtons(buttons));
        QCOMPARE(int(got), answer);
        QCOMPARE(int(seenIcon), icon);
        // Only the presence of a title is checked, not its words.
        QVERIFY(!seenTitle.isEmpty());
        // consents turns the answer into go on or stop, as the goesOn column gives for each row.
        QCOMPARE(consents(got), goesOn);
    }

    // Closing a box without a button, by its close command or by Escape: an information box goes on
    // exactly like OK; a question is answered No, so nothing happens that the user did not choose.
    void closingABoxWithoutAButton_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        const int info = int(MsgKind::Information), confirm = int(MsgKind::Confirmation);
        const int okCancel = int(MsgButtons::OkCancel), yesNo = int(MsgButtons::YesNo);
        // Closing an information box answers Cancel, which consents lets through exactly as it
        // does OK.
        QTest::newRow("information, closed") << info << okCancel << false << int(MsgAnswer::Cancel) << true;
        QTest::newRow("information, Escape") << info << okCancel << true << int(MsgAnswer::Cancel) << true;
        // A Yes/No question offers no Cancel, so closing it or pressing Escape answers No.
        QTest::newRow("confirmation, closed") << confirm << yesNo << false << int(MsgAnswer::No) << false;
        QTest::newRow("confirmation, Escape") << confirm << yesNo << true << int(MsgAnswer::No) << false;
        const int yesNoCancel = int(MsgButtons::YesNoCancel),
                  versions = int(MsgButtons::ReloadOverwriteCancel);
        // With a Cancel button in the set, closing the box answers Cancel, even for a question.
        QTest::newRow("unsaved changes, closed")
            << confirm << yesNoCancel << false << int(MsgAnswer::Cancel) << true;
        QTest::newRow("unsaved changes, Escape")
            << confirm << yesNoCancel << true << int(MsgAnswer::Cancel) << true;
        QTest::newRow("two versions, Escape")
            << int(MsgKind::Warning) << versions << true << int(MsgAnswer::Cancel) << true;
    }
    void closingABoxWithoutAButton() {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(bool, byEscape);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        bool seen = false;
        // Capturing by reference is enough, because askUser does not return until this lambda has
        // run and closed the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = true;
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        const MsgAnswer got = askUser(u"Si conferma l'operazione?"_s, MsgKind(kind), MsgButtons(buttons));
        // seen shows that the answer came after the timer found the box and closed it.
        QVERIFY(seen);
        QCOMPARE(int(got), answer);
        QCOMPARE(consents(got), goesOn);
    }

    // Return presses the box's default button: the first of its set, or No in a question that asks for
    // it, which then stops the operation.
    void returnPressesTheDefaultButton_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        // defaultButton picks what Return presses: the first button of the set, or No.
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        const int info = int(MsgKind::Information), confirm = int(MsgKind::Confirmation),
                  plain = int(MsgKind::Plain);
        const int first = int(MsgDefault::First), no = int(MsgDefault::No);
        QTest::newRow("information") << info << int(MsgButtons::OkCancel) << first << int(MsgAnswer::Ok);
        QTest::newRow("plain") << plain << int(MsgButtons::Ok) << first << int(MsgAnswer::Ok);
        QTest::newRow("question") << confirm << int(MsgButtons::YesNo) << first << int(MsgAnswer::Yes);
        // With No as the default, Return answers No and the operation does not go on.
        QTest::newRow("question whose default is No")
            << confirm << int(MsgButtons::YesNo) << no << int(MsgAnswer::No);
        QTest::newRow("unsaved changes: Sì")
            << confirm << int(MsgButtons::YesNoCancel) << first << int(MsgAnswer::Yes);
        // Neither version of a card is dropped by a hasty Return.
        QTest::newRow("two versions: Annulla")
            << int(MsgKind::Warning) << int(MsgButtons::ReloadOverwriteCancel) << first
            << int(MsgAnswer::Cancel);
    }

    // The choice between two versions of a card: each button gives its own answer. (Their keys, Alt+M
    // and Alt+S, are pressed on the desktop, in the scenario of two copies of the program.)
    void choiceBetweenTwoVersions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        // Button texts carry the ampersand of their keyboard shortcut, so they are matched as
        // written.
        QTest::newRow("the other version") << u"&Mostra l'altra versione"_s << int(MsgAnswer::Reload);
        QTest::newRow("overwrite") << u"&Sovrascrivi"_s << int(MsgAnswer::Overwrite);
    }
    void choiceBetweenTwoVersions() {
        QFETCH(QString, button);
        QFETCH(int, answer);
        // Filled inside the timer and read after askUser returns, both on the same thread.
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                labels << b->text();
                if (b->text() == button)
                    chosen = b;
            }
            if (chosen)
                QTest::mouseClick(chosen, Qt::LeftButton);
            else
                box->reject(); // the test fails rather than waits
        });
        const MsgAnswer got = askUser(u"Un'altra copia ha modificato la scheda."_s, MsgKind::Warning,
                                      MsgButtons::ReloadOverwriteCancel);
        QCOMPARE(int(got), answer);
        // Sorting makes the check independent of the order in which the box lays out its buttons;
        // Cancel keeps its standard English text.
        labels.sort();
        QCOMPARE(labels, QStringList({u"&Mostra l'altra versione"_s, u"&Sovrascrivi"_s, u"Cancel"_s}));
    }

    void showMessageIsPlainWithOk() {
        // tellUser's request is read back from messages.asked; no timer answers a real box in this
        // test.
        FakeMessages messages;
        tellUser(u"Attenzione: testo\r\n\r\nsu due paragrafi."_s);
        QCOMPARE(messages.asked.size(), 1);
        // The text arrives unchanged, its CR LF pairs and blank line included.
        QCOMPARE(messages.asked[0].text, u"Attenzione: testo\r\n\r\nsu due paragrafi."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::Ok);
    }

    // --- Focus styles ----------------------------------------------------------------------------
    void styleAColoursFollowTheFocus() {
        QWidget window;
        window.resize(300, 200);
        QLineEdit* first = field(&window, u"txtTitolo"_s, 10, 10);
        QLineEdit* second = field(&window, u"txtDescrizione"_s, 10, 50);
        QLineEdit* third = field(&window, u"txtNote"_s, 10, 90);
        for (QLineEdit* f : {first, second, third})
            FocusStyles::applyStyleA(f);
        showAndActivate(&window);

        // Samples the middle of the field as drawn, away from the border, so the fill colour is
        // what is compared.
        const auto shown = [](QLineEdit* f) {
            return f->grab().toImage().pixelColor(f->width() / 2, f->height() / 2);
        };
        // The first field gets the focus when the window is activated, so it starts out in
        // kFocused.
        QTRY_VERIFY(first->hasFocus());
        // styleAFill gives the fill the style chose, and the grab below checks that it was really
        // painted.
        QCOMPARE(FocusStyles::styleAFill(first), FocusStyles::kFocused);
        QCOMPARE(shown(first), FocusStyles::kFocused);
        QCOMPARE(shown(third), FocusStyles::kRest); // never had the focus: pale blue from the start

        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(shown(first), FocusStyles::kRest);
        QCOMPARE(shown(second), FocusStyles::kFocused);
        QCOMPARE(shown(second).name(), FocusStyles::kFocused.name());
        // The leftmost column of the focused field shows the border colour, not the fill.
        QCOMPARE(second->grab().toImage().pixelColor(0, second->height() / 2), FocusStyles::kBorder);

        // A click moves the focus just as Tab does, and the field left behind goes back to kRest.
        QTest::mouseClick(third, Qt::LeftButton);
        QTRY_VERIFY(third->hasFocus());
        QCOMPARE(shown(second), FocusStyles::kRest);
        QCOMPARE(shown(third), FocusStyles::kFocused);
    }

    void styleBFrameShowsWithTheFocus() {
        QWidget window;
        window.resize(300, 200);
        QLineEdit* password = field(&window, u"txtPassword"_s, 40, 40);
        QLineEdit* other = field(&window, u"txtAltro"_s, 40, 120);
        QWidget* frame = FocusStyles::applyStyleB(password, u"effPassword"_s);
        QCOMPARE(frame->objectName(), u"effPassword"_s);
        // The frame is the field's rectangle grown by 4 pixels on each side: the field at (40,
        // 40), sized 200 × 24, gives (36, 36), sized 208 × 32.
        QCOMPARE(frame->geometry(), QRect(36, 36, 208, 32));
        QVERIFY(frame->isHidden());

        // The other field takes the focus before the window shows, so the frame does not appear at
        // the start.
        other->setFocus();
        showAndActivate(&window);
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!frame->isVisible());
        password->setFocus();
        QTRY_VERIFY(frame->isVisible());
        // A pixel near the top edge of the frame is drawn in the focus colour.
        QCOMPARE(frame->grab().toImage().pixelColor(frame->width() / 2, 2), FocusStyles::kFocused);
        other->setFocus();
        QTRY_VERIFY(!frame->isVisible());
    }

    // --- Return-key chains -----------------------------------------------------------------------
    void returnMovesAlongTheChain_data() {
        // Each row gives where Return is pressed, where the focus must land, and whether the
        // function target ran.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("actionRan");
        QTest::newRow("title to description") << u"txtTitolo"_s << u"txtDescrizione"_s << false;
        QTest::newRow("notes back to title") << u"txtNote"_s << u"txtTitolo"_s << false;
        // A button as a target only takes the focus; the spy on btnTrova shows that it is never
        // clicked.
        QTest::newRow("free text to the button, not pressed") << u"txtTrova"_s << u"btnTrova"_s << false;
        // A function as a target runs instead of moving the focus, so the field keeps the focus.
        QTest::newRow("action field keeps the focus") << u"txtPassword"_s << u"txtPassword"_s << true;
        QTest::newRow("field outside the chain") << u"txtLibero"_s << u"txtLibero"_s << false;
    }
    void returnMovesAlongTheChain() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, actionRan);
        QDialog window;
        window.resize(300, 300);
        QLineEdit* titolo = field(&window, u"txtTitolo"_s, 10, 10);
        QLineEdit* descrizione = field(&window, u"txtDescrizione"_s, 10, 40);
        QLineEdit* note = field(&window, u"txtNote"_s, 10, 70);
        QLineEdit* trova = field(&window, u"txtTrova"_s, 10, 100);
        QLineEdit* password = field(&window, u"txtPassword"_s, 10, 130);
        field(&window, u"txtLibero"_s, 10, 160);
        auto* btnTrova = new QPushButton(u"Trova"_s, &window);
        btnTrova->setObjectName(u"btnTrova"_s);
        btnTrova->setGeometry(10, 200, 80, 30);
        QSignalSpy pressed(btnTrova, &QPushButton::clicked);
        WindowFrame::makeFixedDialog(&window, WindowFrame::Centre::Screen);
        bool ran = false;
        // Each pair joins a field to the widget or the function that Return leads to; txtLibero is
        // in no pair.
        ReturnChain::install({{titolo, descrizione},
                              {note, titolo},
                              {trova, btnTrova},
                              {password, std::function<void()>([&] { ran = true; })}});
        showAndActivate(&window);

        auto* start = window.findChild<QLineEdit*>(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QSignalSpy returned(start, &QLineEdit::returnPressed);
        QTest::keyClick(start, Qt::Key_Return);
        // The focus may move after the key's event is handled, so the comparison retries until it
        // matches or times out.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
        QCOMPARE(returned.size(), 1); // the key reached the field: not consumed
        QCOMPARE(ran, actionRan);
        QCOMPARE(pressed.size(), 0);
    }

    // --- Return and Escape in a window -----------------------------------------------------------
    // A window of the program's kind: a field, a field whose Return passes the focus on, a list, the
    // button the window is for and the one that leaves it.
    void returnAndEscapePressTheWindowsButtons_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("pressed"); // the button pressed, if any
        // focusAfter is the widget with the focus after the key; in these rows only the chain's
        // Return moves it.
        QTest::addColumn<QString>("focusAfter");
        const int ret = Qt::Key_Return, esc = Qt::Key_Escape;
        QTest::newRow("Return in a field presses OK")
            << u"txtLibero"_s << ret << false << true << u"btnOK"_s << u"txtLibero"_s;
        // Keypad Enter, sent by pressKey with the keypad modifier, presses OK just as Return does.
        QTest::newRow("Enter of the keypad as well")
            << u"txtLibero"_s << int(Qt::Key_Enter) << false << true << u"btnOK"_s << u"txtLibero"_s;
        QTest::newRow("Escape in a field presses Annulla")
            << u"txtLibero"_s << esc << false << true << u"btnAnnulla"_s << u"txtLibero"_s;
        QTest::newRow("Escape on a list")
            << u"lstVoci"_s << esc << false << true << u"btnAnnulla"_s << u"lstVoci"_s;
        QTest::newRow("Return on a list presses OK")
            << u"lstVoci"_s << ret << false << true << u"btnOK"_s << u"lstVoci"_s;
        // A focused push button takes Return for itself, so Annulla is pressed rather than OK.
        QTest::newRow("Return on Annulla presses Annulla")
            << u"btnAnnulla"_s << ret << false << true << u"btnAnnulla"_s << u"btnAnnulla"_s;
        // The chain acts first: Return in txtCatena moves the focus to txtLibero, and OK is not
        // pressed.
        QTest::newRow("Return in a chained field only moves the focus")
            << u"txtCatena"_s << ret << false << true << QString() << u"txtLibero"_s;
        QTest::newRow("Return with OK disabled presses nothing")
            << u"txtLibero"_s << ret << false << false << QString() << u"txtLibero"_s;
        // Only the first press of a key acts; an autorepeated one presses neither button.
        QTest::newRow("a Return held down presses nothing more")
            << u"txtLibero"_s << ret << true << true << QString() << u"txtLibero"_s;
        QTest::newRow("an Escape held down presses nothing more")
            << u"txtLibero"_s << esc << true << true << QString() << u"txtLibero"_s;
    }
    void returnAndEscapePressTheWindowsButtons() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, repeated);
        QFETCH(bool, okEnabled);
        QFETCH(QString, pressed);
        QFETCH(QString, focusAfter);
        QDialog window;
        window.resize(300, 300);
        QLineEdit* libero = field(&window, u"txtLibero"_s, 10, 10);
        QLineEdit* catena = field(&window, u"txtCatena"_s, 10, 40);
        auto* list = new QListWidget(&window);
        list->setObjectName(u"lstVoci"_s);
        list->setGeometry(10, 70, 200, 80);
        list->addItems({u"Anna.wmn"_s, u"Bea.wmn"_s});
        QPushButton* ok = button(&window, u"btnOK"_s, u"OK"_s, 10, 200);
        QPushButton* annulla = button(&window, u"btnAnnulla"_s, u"Annulla"_s, 120, 200);
        ok->setEnabled(okEnabled);
        QStringList pressedNames;
        // push is captured by value because the loop variable changes; pressedNames records each
        // click in order, so a double press would show.
        for (QPushButton* push : {ok, annulla})
            connect(push, &QPushButton::clicked, [&, push] { pressedNames << push->objectName(); });
        WindowFrame::makeFixedDialog(&window, WindowFrame::Centre::Screen);
        ReturnChain::install({{catena, libero}});
        // As the rows show, the first list answers Return and the second answers Escape.
        DialogKeys::install(&window, {ok}, {annulla});
        showAndActivate(&window);

        auto* start = window.findChild<QWidget*>(focus);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        // pressKey is used rather than keyClick, to set the repeat flag and the keypad modifier.
        pressKey(start, key, repeated);
        // Either exactly the expected button was clicked, once, or none at all.
        QCOMPARE(pressedNames, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QVERIFY(window.isVisible()); // the buttons here close nothing: the keys alone never do
    }

    // A window of two pages names the buttons of both: each key presses the one shown now, a clickable
    // picture as well as a push button, and nothing when the page shown has none for it.
    void keysPressTheButtonsOfThePageShown() {
        QDialog window;
        window.resize(300, 300);
        auto* criteria = new QWidget(&window);
        // Both pages fill the whole window, one over the other, so only which one is shown tells
        // them apart.
        criteria->setGeometry(0, 0, 300, 300);
        auto* results = new QWidget(&window);
        results->setGeometry(0, 0, 300, 300);
        results->hide();
        QLineEdit* key = field(criteria, u"txtTitolo"_s, 10, 10);
        QLineEdit* quick = field(results, u"txtTrova"_s, 10, 10);
        QPushButton* cerca = button(criteria, u"btnCerca"_s, u"Cerca"_s, 10, 200);
        QPushButton* annulla = button(criteria, u"btnAnnulla"_s, u"Chiudi"_s, 120, 200);
        auto* chiudi = new Picture(results);
        chiudi->setGeometry(120, 200, 100, 30);
        chiudi->setClickable(true);
        // spento is clickable but disabled, and it comes first in the Return list.
        auto* spento = new Picture(results);
        spento->setGeometry(10, 200, 100, 30);
        spento->setClickable(true);
        spento->setEnabled(false);
        QSignalSpy searched(cerca, &QPushButton::clicked);
        QSignalSpy cancelled(annulla, &QPushButton::clicked);
        QSignalSpy closed(chiudi, &Picture::clicked);
        QSignalSpy disabledPressed(spento, &Picture::clicked);
        WindowFrame::makeFixedDialog(&window, WindowFrame::Centre::Screen);
        // On the criteria page spento is hidden, so Return reaches cerca; on the results page
        // cerca is hidden and spento is disabled, so Return presses nothing. Escape finds annulla
        // on the first page and chiudi on the second.
        DialogKeys::install(&window, {spento, cerca}, {annulla, chiudi});
        showAndActivate(&window);

        key->setFocus();
        QTRY_VERIFY(key->hasFocus());
        QTest::keyClick(key, Qt::Key_Return);
        QTest::keyClick(key, Qt::Key_Escape);
        QCOMPARE(searched.size(), 1);
        QCOMPARE(cancelled.size(), 1);

        criteria->hide();
        results->show();
        quick->setFocus();
        QTRY_VERIFY(quick->hasFocus());
        QTest::keyClick(quick, Qt::Key_Return);
        QTest::keyClick(quick, Qt::Key_Escape);
        // The counts from the first page are unchanged: the buttons of the hidden page are not
        // pressed.
        QCOMPARE(searched.size(), 1);
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(disabledPressed.size(), 0);
        // The keys press buttons but do not close the window by themselves.
        QVERIFY(window.isVisible());
    }

    // --- Fields read from their beginning --------------------------------------------------------
    void longTextsShowTheirBeginning_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("beginning");
        QTest::newRow("filled by the program") << u"filled"_s << true;
        QTest::newRow("typed, then left with Tab") << u"tab"_s << true;
        QTest::newRow("typed, then left for another field by a click") << u"click"_s << true;
        QTest::newRow("typed, still being typed in") << u"typing"_s << false;
        QTest::newRow("typed, then another window taken") << u"window"_s << false;
    }
    void longTextsShowTheirBeginning() {
        QFETCH(QString, how);
        QFETCH(bool, beginning);
        QDialog window;
        window.resize(300, 120);
        QLineEdit* descrizione = field(&window, u"txtDesc01"_s, 10, 10);
        QLineEdit* other = field(&window, u"txtDesc02"_s, 10, 50);
        FieldStart::install(descrizione);
        showAndActivate(&window);
        const QString text = u"Contratto firmato dalla modella per il servizio fotografico di agosto"_s;
        // The text is more than twice as wide as the field, so its beginning cannot be in view
        // while the cursor sits at its end.
        QVERIFY(descrizione->fontMetrics().horizontalAdvance(text) > 2 * descrizione->width());
        if (how == u"filled"_s) {
            other->setFocus();
            QTRY_VERIFY(other->hasFocus());
            // Set while another field has the focus, as the program fills a field.
            descrizione->setText(text);
        } else {
            descrizione->setFocus();
            QTRY_VERIFY(descrizione->hasFocus());
            // keyClicks leaves the cursor at the end of the text.
            QTest::keyClicks(descrizione, text);
            if (how == u"tab"_s)
                QTest::keyClick(descrizione, Qt::Key_Tab);
            else if (how == u"click"_s)
                QTest::mouseClick(other, Qt::LeftButton);
        }
        // Declared outside the branch so that, in the window row, the other window stays open and
        // active until the checks below are done.
        QDialog elsewhere;
        if (how == u"window"_s) {
            elsewhere.resize(100, 100);
            showAndActivate(&elsewhere);
            // The focus has left the field, yet this row expects the text not to go back to its
            // beginning.
            QVERIFY(!descrizione->hasFocus());
        }
        QCOMPARE(descrizione->text(), text);
        // The beginning counts as shown when firstShown gives 0.
        QCOMPARE(firstShown(descrizione) == 0, beginning);
    }

    // --- Book-name character filter --------------------------------------------------------------
    void refusedCharactersNeverReachTheField_data() {
        QTest::addColumn<QString>("typed");
        const QString refused = u"\"*/:<>?\\°ÇÑçñ"_s;
        // Thirteen characters: a different count means the literal changed, for instance a letter
        // now written as two code points.
        QCOMPARE(refused.size(), 13);
        for (QChar c : refused)
            QTest::newRow(qPrintable(u"refused "_s + c)) << QString(c);
    }
    void refusedCharactersNeverReachTheField() {
        QFETCH(QString, typed);
        QLineEdit name;
        NameFieldFilter::install(&name);
        // The refused character sits between accepted ones, so the check also shows that typing
        // goes on after it.
        type(&name, u"Book"_s + typed + u"1"_s);
        QCOMPARE(name.text(), u"Book1"_s);
        QVERIFY(NameFieldFilter::refuses(typed.at(0)));
    }

    void otherCharactersAreAccepted() {
        QLineEdit name;
        NameFieldFilter::install(&name);
        // Accented letters, spaces and the signs | _ # ! all pass.
        type(&name, u"Giulia | estate è già 2024_#!"_s);
        QCOMPARE(name.text(), u"Giulia | estate è già 2024_#!"_s);
        name.clear();
        name.insert(u"a:b?c"_s); // pasted text is not filtered
        QCOMPARE(name.text(), u"a:b?c"_s);
    }

    // --- Fields that keep only what a book stores -------------------------------------------------
    void bookTextKeptAndReported_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("report"); // the status line afterwards; empty: untouched
        // é, €, the curly quotes, the em dash, the ellipsis and ø all belong to Windows-1252 and
        // are kept as typed, with no report.
        QTest::newRow("e acute") << u"é"_s << u"é"_s << QString();
        QTest::newRow("euro") << u"€"_s << u"€"_s << QString();
        QTest::newRow("curly quotes") << u"“sì”"_s << u"“sì”"_s << QString();
        QTest::newRow("em dash") << u"—"_s << u"—"_s << QString();
        QTest::newRow("ellipsis") << u"…"_s << u"…"_s << QString();
        QTest::newRow("o stroke") << u"ø"_s << u"ø"_s << QString();
        // Letters outside that set that have a plain form are replaced by it and reported as
        // Sostituito.
        QTest::newRow("s acute") << u"ś"_s << u"s"_s << u"Sostituito ś → s"_s + bookKeeps();
        QTest::newRow("L stroke") << u"Ł"_s << u"L"_s << u"Sostituito Ł → L"_s + bookKeeps();
        // Signs with no plain form are left out and reported as Non inserito.
        QTest::newRow("star") << u"★"_s << QString() << u"Non inserito «★»"_s + bookKeeps();
        // The emoji comes as one event of two UTF-16 units, so the report names it whole.
        QTest::newRow("emoji") << u"📷"_s << QString() << u"Non inserito «📷»"_s + bookKeeps();
        // A combining accent that makes a stored letter with the one before it is merged into é
        // without a report.
        QTest::newRow("e and a combining acute") << u"e\u0301"_s << u"é"_s << QString();
        // No stored letter is q with an acute, so the accent is dropped and shown on a dotted
        // circle in the report.
        QTest::newRow("accent no letter takes")
            << u"q\u0301"_s << u"q"_s << u"Non inserito «\u25CC\u0301»"_s + bookKeeps();
        QTest::newRow("the rest of the text stays")
            << u"5★ ok"_s << u"5 ok"_s << u"Non inserito «★»"_s + bookKeeps();
        // A sign that cannot be seen is named as U+ followed by its hexadecimal code.
        QTest::newRow("an invisible sign is named by its code")
            << u"a\u200Bb"_s << u"ab"_s << u"Non inserito «U+200B»"_s + bookKeeps();
        // The field holds 10 characters, so the eleventh letter is refused and counted.
        QTest::newRow("full: the next letter is told")
            << u"abcdefghijk"_s << u"abcdefghij"_s
            << u"Non è stato inserito 1 carattere oltre i 10 che il campo Giudizio può contenere."_s;
    }
    void bookTextKeptAndReported() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, report);
        QWidget window;
        window.resize(900, 100);
        QLineEdit* edit = field(&window, u"txtGiudizio"_s, 10, 10);
        auto* status = new QLabel(u"Pronto"_s, &window);
        status->setGeometry(10, 50, 880, 20);
        // 10 is the field's length limit and the label takes the reports; Pronto stays when
        // nothing is reported.
        StorableTextField::install(edit, StorableText::keep, 10, u"il campo Giudizio"_s, status);
        showAndActivate(&window);
        typeCharacters(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(status->text(), report.isEmpty() ? u"Pronto"_s : report);
        // The kept text passes the field's validator.
        QVERIFY(edit->hasAcceptableInput());
    }

    // A paste and a drop keep every character that can be stored, in its plain letters where the book
    // lacks it, and the cursor stays after the text that came in; the report names every character
    // written otherwise or left out, and what did not fit.
    void pastedAndDroppedTextKeepsWhatCanBeStored() {
        QWidget window;
        window.resize(900, 100);
        QLineEdit* edit = field(&window, u"txtGiudizio"_s, 10, 10);
        auto* status = new QLabel(&window);
        status->setGeometry(10, 50, 880, 20);
        StorableTextField::install(edit, StorableText::keep, 30, u"il campo Giudizio"_s, status);
        showAndActivate(&window);

        // The star goes but the spaces around it stay, leaving two; Ł and ź become L and z, while
        // ó, the curly quotes, the dash, € and … are kept.
        QGuiApplication::clipboard()->setText(u"Ottimo ★ “sì” – 5 € … Łódź"_s);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), u"Ottimo  “sì” – 5 € … Lódz"_s);
        // Replacements are listed first, in the order they were met, then the signs left out,
        // after a semicolon.
        QCOMPARE(status->text(), u"Sostituiti Ł → L, ź → z; non inserito «★»"_s + bookKeeps());

        edit->setText(u"abcdef"_s);
        edit->setCursorPosition(3);
        QGuiApplication::clipboard()->setText(u"★x😀ẞy"_s);
        // Inserted at the cursor: ★ and 😀 go and ẞ becomes SS, so xSSy, four characters, lands
        // between abc and def, and the cursor moves from 3 to 7.
        edit->paste();
        QCOMPARE(edit->text(), u"abcxSSydef"_s);
        QCOMPARE(edit->cursorPosition(), 7);
        QCOMPARE(status->text(), u"Sostituito ẞ → SS; non inseriti «★», «😀»"_s + bookKeeps());

        // Too long: what did not fit is the end of what came in; the text after the cursor stays.
        edit->setCursorPosition(3);
        // The field holds abcxSSydef, ten characters, so only 20 of the 30 z fit: the cursor goes
        // from 3 to 23, and 10 are reported.
        QGuiApplication::clipboard()->setText(QString(30, u'z'));
        edit->paste();
        QCOMPARE(edit->text(), u"abc"_s + QString(20, u'z') + u"xSSydef"_s);
        QCOMPARE(edit->cursorPosition(), 23);
        QCOMPARE(status->text(),
                 u"Non sono stati inseriti 10 caratteri oltre i 30 che il campo Giudizio può contenere."_s);

        status->clear();
        // Cleared so the drop is checked on an empty field with an empty status line.
        edit->clear();
        QMimeData dragged;
        dragged.setText(u"Łódź ★"_s);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter); // the field becomes the drag's target
        // The field accepts the drag, so the drop that follows is delivered to it.
        QVERIFY(enter.isAccepted());
        // The dropped text goes through the same keeping as a paste: Łódź ★ ends as Lódz with its
        // space.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QCOMPARE(edit->text(), u"Lódz "_s);
        QCOMPARE(status->text(), u"Sostituiti Ł → L, ź → z; non inserito «★»"_s + bookKeeps());
    }

    // A status line too narrow for the reason keeps what was changed.
    void reportWithoutTheReasonWhereItDoesNotFit() {
        QWidget window;
        window.resize(400, 100);
        QLineEdit* edit = field(&window, u"txtGiudizio"_s, 10, 10);
        auto* status = new QLabel(&window);
        status->setGeometry(10, 50, 380, 20);
        // 380 pixels are too narrow for the report with its reason, so the reason is cut and a
        // full stop ends the sentence.
        StorableTextField::install(edit, StorableText::keep, 30, u"il campo Giudizio"_s, status);
        showAndActivate(&window);
        // Each character brings its own report, and the later one replaces the earlier: Ł → L is
        // done, but only the star's report stays.
        typeCharacters(edit, u"Ł★"_s);
        // Ł is stored as L, and the star is gone.
        QCOMPARE(edit->text(), u"L"_s);
        QCOMPARE(status->text(), u"Non inserito «★»."_s);
    }

    // Where there is no status line, the report shows as a balloon at the field.
    void reportBalloon() {
        QWidget window;
        window.resize(400, 100);
        QLineEdit* edit = field(&window, u"txtLocation"_s, 10, 10);
        // No status label is given, so reports go to a tooltip at the field.
        StorableTextField::install(edit, StorableText::keep, 50, u"il campo Location"_s);
        showAndActivate(&window);
        // The ó of Kraków is kept; only ś is replaced.
        typeCharacters(edit, u"Kraków ś"_s);
        QCOMPARE(edit->text(), u"Kraków s"_s);
        // The tooltip appears after the key event, so the check retries.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"Sostituito ś → s"_s + bookKeeps());
        // Hidden so that the balloon does not linger into later tests.
        QToolTip::hideText();
    }

    // --- Status-line hints -----------------------------------------------------------------------
    void hintsFollowThePointer() {
        QWidget window;
        window.resize(600, 400);
        auto* panContainer = new QWidget(&window);
        panContainer->setObjectName(u"panContainer"_s);
        panContainer->setGeometry(0, 0, 600, 300);
        auto* shpSfondo = new QFrame(panContainer);
        shpSfondo->setGeometry(300, 0, 300, 300);
        auto* cmdSalva = new Picture(panContainer);
        cmdSalva->setGeometry(10, 10, 40, 40);
        auto* txtTitolo = field(panContainer, u"txtTitolo"_s, 10, 100);
        auto* lblOnArea = new QLabel(u"Titolo foto:"_s, panContainer);
        lblOnArea->setGeometry(10, 150, 100, 20);
        auto* shpSezione = new QFrame(panContainer);
        shpSezione->setGeometry(320, 20, 200, 100);
        auto* lblOnShape = new QLabel(u"Sezione"_s, shpSezione);
        lblOnShape->setGeometry(10, 10, 100, 20);
        auto* panInfo = new QLabel(u"Pronto per archiviare una nuova scheda..."_s, &window);
        panInfo->setGeometry(0, 350, 600, 30);

        auto* hints = new StatusHints(&window, panInfo);
        hints->addHint(cmdSalva, u"Salva la scheda in archivio."_s);
        // As traced below, the bare container and a label placed straight on it empty the status
        // line, while a field, a frame inside the container and a label on that frame leave the
        // last hint in place.
        hints->addClearingArea(panContainer);
        hints->install();
        showAndActivate(&window);

        const auto moveTo = [&](QWidget* w, QPoint p = {5, 5}) { QTest::mouseMove(w, p); };
        moveTo(txtTitolo);
        // No hint has been shown yet, so the starting text stays.
        QCOMPARE(panInfo->text(), u"Pronto per archiviare una nuova scheda..."_s);
        moveTo(cmdSalva);
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);
        moveTo(txtTitolo);
        // The field does not clear the line: the hint from cmdSalva stays.
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);
        moveTo(lblOnShape);
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);
        moveTo(shpSezione);
        QCOMPARE(panInfo->text(), u"Salva la scheda in archivio."_s);
        moveTo(lblOnArea);
        // A label lying straight on the clearing area empties the status line.
        QCOMPARE(panInfo->text(), QString());
        moveTo(cmdSalva, {20, 20});
        // Going back to cmdSalva first puts its hint up again, so each clearing below starts from
        // a shown hint.
        moveTo(panContainer, {200, 250});
        QCOMPARE(panInfo->text(), QString());
        moveTo(cmdSalva, {20, 20});
        // A point of the window outside the container, above the status label, clears it too.
        moveTo(&window, {300, 320});
        QCOMPARE(panInfo->text(), QString());
    }

    // --- Link texts ------------------------------------------------------------------------------
    void linkColoursAndClick() {
        QWidget window;
        window.resize(300, 100);
        auto* link = new QLabel(u"Visualizza guida in formato PDF"_s, &window);
        link->setGeometry(40, 10, 250, 24);
        auto* picture = new QLabel(&window);
        picture->setGeometry(5, 10, 27, 27);
        int opened = 0;
        // attach ties the label and the picture beside it to one action, counted by opened.
        LinkText::attach(link, picture, [&] { ++opened; });
        showAndActivate(&window);
        // At rest the link is underlined and dark blue.
        QVERIFY(link->font().underline());
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);

        // The picture acts like the text: pressing either turns the link orange, and releasing
        // over it brings back dark blue and opens the link once.
        for (QWidget* part : {static_cast<QWidget*>(link), static_cast<QWidget*>(picture)}) {
            QTest::mousePress(part, Qt::LeftButton, {}, {5, 5});
            QCOMPARE(LinkText::colour(link), LinkText::kOrange);
            QTest::mouseRelease(part, Qt::LeftButton, {}, {5, 5});
            QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);
        }
        // Two press-and-release pairs, one on each part, open the link twice.
        QCOMPARE(opened, 2);

        // Released outside the link: dark blue again, nothing opened.
        QTest::mousePress(link, Qt::LeftButton, {}, {5, 5});
        // The release point lies outside the 250 × 24 label.
        QTest::mouseRelease(link, Qt::LeftButton, {}, {280, 80});
        QCOMPARE(LinkText::colour(link), LinkText::kDarkBlue);
        QCOMPARE(opened, 2);
    }

    // --- Busy notice -----------------------------------------------------------------------------
    void busyNoticeShowsBeforeTheClickRuns() {
        QDialog window;
        window.resize(300, 100);
        auto* btnCerca = new QPushButton(u"Cerca"_s, &window);
        btnCerca->setGeometry(10, 10, 100, 30);
        auto* lblAttendere = new QLabel(u"Ricerca schede in corso. Attendere..."_s, &window);
        lblAttendere->setGeometry(10, 50, 280, 20);
        // The notice belongs to btnCerca and stays hidden until a click.
        BusyNotice::install(btnCerca, lblAttendere, &window);
        showAndActivate(&window);
        QVERIFY(!lblAttendere->isVisible());

        bool visibleDuringClick = false;
        // Connected after install, this slot reads whether the notice is already showing while the
        // click is being handled.
        connect(btnCerca, &QPushButton::clicked, [&] { visibleDuringClick = lblAttendere->isVisible(); });
        QTest::mouseClick(btnCerca, Qt::LeftButton);
        QVERIFY(visibleDuringClick);
        window.close();
        // Closing the window hides the notice again.
        QVERIFY(lblAttendere->isHidden());
    }

    // --- Window frames ---------------------------------------------------------------------------
    // The drawings the build makes for start-up are the artwork as it is drawn now, pixel for pixel,
    // at pixel ratio 2 as at 1: a drawing left over from an earlier artwork fails here.
    void buildDrawingsAreTheArtworkAsDrawnNow_data() {
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("onWhite");
        QTest::newRow("login logo") << u":/access/login-logo.svg"_s << QSize(328, 160) << false;
        // The second row of each pair doubles the pixel size of the first, standing for pixel
        // ratio 2.
        QTest::newRow("login logo, pixel ratio 2")
            << u":/access/login-logo.svg"_s << QSize(656, 320) << false;
        QTest::newRow("initial password line") << u":/access/first-access.svg"_s << QSize(328, 48) << false;
        QTest::newRow("initial password line, pixel ratio 2")
            << u":/access/first-access.svg"_s << QSize(656, 96) << false;
        // Only the placeholder is drawn on white; the others keep a transparent background.
        QTest::newRow("placeholder photo") << u":/editor/placeholder.svg"_s << QSize(307, 409) << true;
    }
    void buildDrawingsAreTheArtworkAsDrawnNow() {
        QFETCH(QString, artwork);
        QFETCH(QSize, pixels);
        QFETCH(bool, onWhite);
        const auto background = onWhite ? Artwork::Background::White : Artwork::Background::Transparent;
        // The build's drawing for this size and background is compared below with the same SVG
        // drawn anew by Artwork::draw.
        const QImage built = Artwork::prepared(artwork, pixels, background);
        QVERIFY(!built.isNull());
        QSvgRenderer renderer(artwork);
        // The aspect ratio is ignored so that the drawing fills exactly the requested pixels.
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        // Comparing two QImage values checks their size, format and every pixel.
        QCOMPARE(built, Artwork::draw(renderer, pixels, background));
    }

    // A picture shows the build's drawing at the size it was made for, the artwork drawn anew at any
    // other size, and nothing for artwork that is not there.
    void pictureShowsItsArtworkAtAnySize_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the size the build drew") << QSize(328, 160);
        QTest::newRow("another size") << QSize(200, 90);
    }
    void pictureShowsItsArtworkAtAnySize() {
        QFETCH(QSize, size);
        // A picture that is never shown is rendered straight into an image.
        Picture picture;
        picture.setSource(u":/access/login-logo.svg"_s);
        picture.resize(size);
        // Premultiplied ARGB cleared to transparent, so any pixel the picture does not paint stays
        // transparent.
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's background out of the
        // image.
        picture.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QSvgRenderer renderer(u":/access/login-logo.svg"_s);
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        QCOMPARE(shown, Artwork::draw(renderer, size, Artwork::Background::Transparent));

        // For missing artwork nothing is drawn, and the centre stays transparent.
        picture.setSource(u":/access/missing.svg"_s);
        shown.fill(Qt::transparent);
        picture.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        // The centre pixel stands for the whole picture.
        QCOMPARE(shown.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::transparent));
    }

    void placeholderIsTheDrawnArtwork() {
        QSvgRenderer renderer(u":/editor/placeholder.svg"_s);
        // The placeholder must match the artwork drawn at kPlaceholderSize on white.
        QCOMPARE(PhotoStore::placeholder(),
                 Artwork::draw(renderer, PhotoStore::kPlaceholderSize, Artwork::Background::White));
    }

    void fixedDialogKeepsItsSizeAndIgnoresEscape() {
        QDialog dialog;
        dialog.resize(388, 405);
        auto* button = new QPushButton(u"OK"_s, &dialog);
        WindowFrame::makeFixedDialog(&dialog, WindowFrame::Centre::Screen);
        // Minimum and maximum both become the size the dialog already had, 388 × 405, so it cannot
        // be resized.
        QCOMPARE(dialog.minimumSize(), QSize(388, 405));
        QCOMPARE(dialog.maximumSize(), QSize(388, 405));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        // Without auto-default, a push button does not take Return merely by having the focus.
        QVERIFY(!button->autoDefault());
        showAndActivate(&dialog);
        // Centred on the screen's available area, the part not taken by panels.
        QCOMPARE(dialog.frameGeometry().center(), dialog.screen()->availableGeometry().center());
        // A QDialog normally closes on Escape; this one stays open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    // Long work runs off the window's thread behind a window with "Annulla": a quick one simply ends;
    // "Annulla" tells the work to stop and the run says it was cancelled; an error of the work reaches
    // the caller.
    void workProgress() {
        QWidget owner;
        // The owner is shown so that the progress window has a visible window to sit over.
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // A quick work reports 1 of 1 and returns, so run gives true with no interaction.
        QVERIFY(WorkProgress::run(&owner, u"Prova"_s, u"Lavoro breve"_s,
                                  [](const WorkProgress::Report& report) { report(1, 1); }));
        bool seen = false;
        // Atomic because the work runs on another thread, while the main thread reads the count
        // afterwards.
        std::atomic<int> reports{0};
        QTimer::singleShot(0, [&] {
            // The timer fires inside run; this waits until the progress window is the active modal
            // widget.
            QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
            auto* window = QApplication::activeModalWidget();
            QCOMPARE(window->objectName(), u"frmAvanzamento"_s);
            QCOMPARE(window->windowTitle(), u"Prova"_s);
            QCOMPARE(window->findChild<QLabel*>(u"lblAvanzamento"_s)->text(), u"Lavoro lungo"_s);
            // Clicking Annulla asks the work to stop, and run's result then says that it did not
            // finish.
            window->findChild<QPushButton*>(u"btnAnnulla"_s)->click();
            seen = true;
        });
        const bool finished =
            WorkProgress::run(&owner, u"Prova"_s, u"Lavoro lungo"_s, [&](const WorkProgress::Report& report) {
                for (int done = 0;; ++done) {
                    ++reports;
                    if (!report(done, 1000000))
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
        QVERIFY(seen);
        QVERIFY(!finished);
        // More than one report shows that the work ran while the window waited, not just once
        // before the click.
        QVERIFY(reports > 1);
        // The progress window is gone after a cancelled run.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // An exception thrown by the work on its own thread comes out of run in the caller.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            WorkProgress::run(&owner, u"Prova"_s, u"Errore"_s,
                              [](const WorkProgress::Report&) { throw std::runtime_error("disco pieno"); }));
    }
};

// Makes the application object that widget tests need and runs every test slot; the moc include
// that follows supplies the Q_OBJECT code for a class declared in this file.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
