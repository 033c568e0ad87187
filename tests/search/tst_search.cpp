// Searching a book: which cards are found, their lines and order, the quick find, and handing a card
// back to the editor.
#include "FakeMessages.h"
#include "FakePrinting.h"
#include "FaultyFileSystem.h"
#include "PdfCheck.h"
#include "ShownText.h"
#include "TestFiles.h"
#include "TestTyping.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "app/WindowSet.h"
#include "base/Clock.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "editor/windows/EditorWindow.h"
#include "photo/windows/PhotoView.h"
#include "search/core/CardSearch.h"
#include "search/core/QuickFind.h"
#include "search/core/ResultListModel.h"
#include "search/windows/SearchWindow.h"
#include "ui/Picture.h"
#include "ui/StorableTextValidator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// One fixture card, field by field; abiti may be left out of an initialiser, as four of the five
// kBook entries do, and is then empty.
struct Card {
    QString titolo, data, location, note, abiti = {};
};

// The fixture book: each card differs where a criterion below looks.
const QList<Card> kBook = {
    {u"Ritratto in studio"_s, u"15/12/2023"_s, u"Milano Centrale"_s, u"luce morbida"_s, u"abito rosso"_s},
    {u"Ritratto in studio"_s, u"02/01/2024"_s, u"MILANO"_s, u"controluce"_s},
    {u"Spiaggia all'alba"_s, u"03/12/2024"_s, u"Centrale elettrica"_s, u"vento"_s},
    {u"Èstate"_s, u"20/06/2024"_s, u"È bella Roma"_s, u""_s},
    {QString(60, u'T'), u"01/05/2022"_s, u"Torino"_s, u"titolo lungo"_s},
};

// Sets the five fields a Card carries on a fresh CardRecord; any other field keeps whatever a
// default CardRecord holds.
CardRecord scheda(const Card& c) {
    CardRecord s;
    s.setField(CardRecord::Titolo, c.titolo);
    s.setField(CardRecord::Data, c.data);
    s.setField(CardRecord::Location, c.location);
    s.setField(CardRecord::Note, c.note);
    s.setField(CardRecord::Abiti, c.abiti);
    return s;
}

// Writes the cards in list order, so the first card has position 1, the second position 2 and so
// on, which is how the positions compared below are numbered; a failed write fails the current
// test.
void writeBook(const QString& path, const QList<Card>& cards) {
    QList<CardRecord> book;
    for (const Card& c : cards)
        book << scheda(c);
    QVERIFY(writeFile(path, archiveOf(book)));
}

// Slot i of the criteria belongs to kSearchable[i], so the text lands in the slot of that field
// and every other slot stays empty; a field absent from kSearchable gives criteria with no text at
// all.
CardSearch::Criteria criterion(CardRecord::Field field, const QString& text) {
    CardSearch::Criteria criteria;
    for (std::size_t i = 0; i < CardSearch::kSearchable.size(); ++i) {
        if (CardSearch::kSearchable[i] == field)
            criteria[i] = text;
    }
    return criteria;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, so every test starts from a new scratch folder
    // holding Giulia.wmn with the five kBook cards; tests that need other cards overwrite it
    // afterwards.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        writeBook(archive(), kBook);
    }

    // --- The search ------------------------------------------------------------------------------
    void whichCardsAreFound_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("positions"); // in list order
        // With no text the result lists all five cards sorted by their line: the two "Ritratto in
        // studio" cards first (2 before 1, by date text), then Spiaggia (3), the sixty T's (5),
        // and Èstate (4) last, since È lies beyond the letters A to Z.
        QTest::newRow("no criteria lists every card")
            << int(CardRecord::Titolo) << QString() << QList<int>{2, 1, 3, 5, 4};
        // Three blanks count as no criterion and give the full list, while the " centrale" row
        // below shows that a blank next to other text is kept.
        QTest::newRow("blanks only are no criterion")
            << int(CardRecord::Note) << u"   "_s << QList<int>{2, 1, 3, 5, 4};
        // Matches "Milano Centrale" (card 1) and "MILANO" (card 2); card 2 comes first because its
        // date text begins with 0.
        QTest::newRow("milano, any case of A-Z")
            << int(CardRecord::Location) << u"milano"_s << QList<int>{2, 1};
        // Folding is limited to A to Z, so lowercase è does not meet the capital È of card 4's
        // location and nothing is found.
        QTest::newRow("è does not find È") << int(CardRecord::Location) << u"è"_s << QList<int>{};
        // Only cards 1 and 3 hold "/12/" in their date; Ritratto sorts before Spiaggia, hence 1
        // then 3.
        QTest::newRow("December of any year") << int(CardRecord::Data) << u"/12/"_s << QList<int>{1, 3};
        // Cards 2, 3 and 4 have that year in their date text; cards 1 and 5 have other years.
        QTest::newRow("a year") << int(CardRecord::Data) << u"2024"_s << QList<int>{2, 3, 4};
        // The blank must come right before "centrale": card 1's "Milano Centrale" has it, while
        // card 3's "Centrale elettrica" begins the field with the word and so is not found.
        QTest::newRow("leading blank is part of the criterion")
            << int(CardRecord::Location) << u" centrale"_s << QList<int>{1};
        // Abiti is searched although the result line shows no Abiti column; only card 1 holds
        // "abito rosso", found despite the upper case of the criterion.
        QTest::newRow("a field that is not in the line")
            << int(CardRecord::Abiti) << u"ROSSO"_s << QList<int>{1};
    }
    // The positions are compared in the order run returns them, so this checks the sort as well as
    // the selection.
    void whichCardsAreFound() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, positions);
        const QList<CardSearch::Hit> hits =
            CardSearch::run(archive(), criterion(CardRecord::Field(field), text));
        QList<int> found;
        for (const CardSearch::Hit& hit : hits)
            found << hit.position;
        QCOMPARE(found, positions);
    }

    void allCriteriaMustHold() {
        // Starts from a title-only criterion and adds two more by slot index; all three must hold
        // on one card.
        CardSearch::Criteria criteria = criterion(CardRecord::Titolo, u"ritratto"_s);
        criteria[3] = u"MILANO"_s; // location
        criteria[9] = u"luce"_s;   // note
        // criteriaCount counts the slots that hold text: title, location and note here.
        QCOMPARE(CardSearch::criteriaCount(criteria), 3);
        const QList<CardSearch::Hit> hits = CardSearch::run(archive(), criteria);
        // Both Ritratto cards are in Milano in some case and hold "luce" inside their note, so
        // both pass all three.
        QCOMPARE(hits.size(), 2); // "luce morbida" and "controluce"
        // Narrowing only the note criterion leaves card 1 alone.
        criteria[9] = u"morbida"_s;
        QCOMPARE(CardSearch::run(archive(), criteria).size(), 1);
    }

    void resultLineColumns() {
        // Card 5's sixty T's are cut to the 50-column title; its date text fills its column
        // exactly; "Torino" is padded with 24 blanks to the 30-column location; the note follows
        // without padding.
        const QString line = CardSearch::resultLine(scheda(kBook[4]));
        QCOMPARE(line, QString(50, u'T') + u"  Data: 01/05/2022  Location: Torino"_s + QString(24, u' ') +
                           u"  Note:  titolo lungo"_s);
        // Blanks around each field are dropped: "  A  " becomes "A" padded to 50 and " n " becomes
        // "n"; the six-character date is padded with four blanks to ten, and forty L's are cut to
        // thirty.
        const QString shortLine =
            CardSearch::resultLine(scheda({u"  A  "_s, u"1/1/24"_s, QString(40, u'L'), u" n "_s}));
        QCOMPARE(shortLine, u"A"_s + QString(49, u' ') + u"  Data: 1/1/24    "_s + u"  Location: "_s +
                                QString(30, u'L') + u"  Note:  n"_s);
    }

    // Equal titles sort by the date as text: 02/01/2024 before 15/12/2023.
    void equalTitlesSortByDateText() {
        // Both matches have the same title, so their order comes from the date text: card 2's
        // begins with "0" and card 1's with "1", giving positions 2 then 1.
        const QList<CardSearch::Hit> hits =
            CardSearch::run(archive(), criterion(CardRecord::Titolo, u"ritratto"_s));
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits[0].position, 2);
        QCOMPARE(hits[1].position, 1);
        // '_' (0x5F) sorts before 'b' (0x62); were letters folded to upper case, 'B' (0x42) would
        // come before '_', so this pins the fold to lower case.
        QVERIFY(CardSearch::linesBefore(u"_x"_s, u"b"_s));
        // "a" before "B" holds only with case folded, since as plain code units 'B' (0x42) is
        // below 'a' (0x61).
        QVERIFY(CardSearch::linesBefore(u"a"_s, u"B"_s));
        // Only A to Z fold; a shorter beginning comes first; lines equal but for case are neither before.
        QVERIFY(CardSearch::linesBefore(u"Zeta"_s, u"èta"_s));
        // The lines agree as far as the shorter goes, so the shorter line comes first.
        QVERIFY(CardSearch::linesBefore(u"ROSS"_s, u"rosso"_s));
        // Checked in both directions: lines equal after folding give false either way.
        QVERIFY(!CardSearch::linesBefore(u"Rosso"_s, u"rOSSO"_s));
        QVERIFY(!CardSearch::linesBefore(u"rOSSO"_s, u"Rosso"_s));
    }

    void emptyAndMissingBooks() {
        // With the archive gone, run returns no hits rather than failing, and leaves an empty
        // archive at the path.
        QFile::remove(archive());
        QVERIFY(CardSearch::run(archive(), {}).isEmpty());
        QVERIFY(QFile::exists(archive())); // created empty, as every reader does
    }

    // --- Quick find ------------------------------------------------------------------------------
    void quickFindCycles() {
        const QStringList lines = {u"alfa rosso"_s, u"beta"_s, u"gamma ROSSO"_s, u"delta"_s,
                                   u"Rosso epsilon"_s};
        // QuickFind remembers the last key between calls; forgetting it makes the next "rosso" a
        // new key, which tests the start line itself.
        QuickFind::forgetLastKey();
        QCOMPARE(QuickFind::find(lines, 0, u"rosso"_s), std::optional<int>(0)); // new key: first line tested
        QCOMPARE(QuickFind::find(lines, 0, u"rosso"_s), std::optional<int>(2));
        QCOMPARE(QuickFind::find(lines, 2, u"rosso"_s), std::optional<int>(4));
        QCOMPARE(QuickFind::find(lines, 4, u"rosso"_s), std::optional<int>(0)); // wraps
        QCOMPARE(QuickFind::find(lines, 0, u"delta"_s), std::optional<int>(3)); // new key starts again
        // The same key starts after 3, goes round all lines and comes back to 3, the only match.
        QCOMPARE(QuickFind::find(lines, 3, u"delta"_s), std::optional<int>(3)); // the only one: stays
        QCOMPARE(QuickFind::find(lines, 3, u""_s), std::nullopt);
        QCOMPARE(QuickFind::find(lines, 3, u"zeta"_s), std::nullopt);
        // A key that found nothing is still remembered as the last key.
        QCOMPARE(QuickFind::lastKey(), u"zeta"_s);
    }

    // --- The window ------------------------------------------------------------------------------
    void searchFromTheEditor_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        // One hit reads "scheda"; zero and five read "schede".
        QTest::newRow("every card") << u"txtTitolo"_s << QString()
                                    << u"Il presente riepilogo contiene 5 schede."_s;
        QTest::newRow("one card") << u"txtNote"_s << u"vento"_s
                                  << u"Il presente riepilogo contiene 1 scheda."_s;
        QTest::newRow("no card") << u"txtNote"_s << u"grandine"_s
                                 << u"Il presente riepilogo contiene 0 schede."_s;
    }
    void searchFromTheEditor() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, count);
        WindowSet windows;
        openEditor(windows);
        QString shown;
        bool criteriaVisible = true;
        // The values read inside the modal window are kept in locals and compared after withSearch
        // returns.
        withSearch(windows, [&](SearchWindow* search) {
            // On opening, the criteria page (panAvvio) is shown, the results page (panContainer)
            // hidden, and the focus goes to the first criterion.
            QVERIFY(search->findChild<QWidget*>(u"panAvvio"_s)->isVisible());
            QVERIFY(!search->findChild<QWidget*>(u"panContainer"_s)->isVisible());
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtTitolo"_s)->hasFocus());
            search->findChild<QLineEdit*>(field)->setText(text);
            // After Cerca the results page replaces the criteria page and the focus moves to the
            // quick-find key txtTrova.
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            shown = search->findChild<QLabel*>(u"lblTrovate"_s)->text();
            criteriaVisible = search->findChild<QWidget*>(u"panAvvio"_s)->isVisible();
            QVERIFY(search->findChild<QWidget*>(u"panContainer"_s)->isVisible());
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtTrova"_s)->hasFocus());
            // Closing the window hides the wait label and leaves the results model with no rows.
            search->reject();
            QVERIFY(search->findChild<QLabel*>(u"lblAttendere"_s)->isHidden());
            QCOMPARE(search->results().rowCount(), 0);
        });
        QCOMPARE(shown, count);
        QVERIFY(!criteriaVisible);
    }

    // The criteria keep, as they are typed, only what a card can hold; a balloon at the field says what
    // was left out and why, and the rest of the criterion stays.
    void criteriaRefuseWhatNoCardHolds() {
        WindowSet windows;
        openEditor(windows);
        QString balloon;
        QString kept;
        QString count;
        withSearch(windows, [&](SearchWindow* search) {
            // Each of the ten criterion fields must carry a StorableTextValidator; the name is the
            // failure message.
            for (const char* name : {"txtTitolo", "txtDescrizione", "txtData", "txtLocation", "txtFotografo",
                                     "txtFotocamera", "txtAbiti", "txtTrucco", "txtGiudizio", "txtNote"}) {
                auto* criterion = search->findChild<QLineEdit*>(QString::fromLatin1(name));
                QVERIFY2(qobject_cast<const StorableTextValidator*>(criterion->validator()), name);
            }
            auto* location = search->findChild<QLineEdit*>(u"txtLocation"_s);
            location->setFocus();
            // Each code point goes as its own key press carrying its text, so the validator judges
            // every character as it is inserted.
            for (char32_t c : u"Mi★lano"_s.toUcs4())
                QTest::sendKeyEvent(QTest::Click, location, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                    Qt::NoModifier);
            // The star was refused and the letters around it kept.
            kept = location->text();
            // The balloon is a tooltip that may show only once the event loop runs, hence the
            // waiting check.
            QTRY_VERIFY(QToolTip::isVisible());
            balloon = QToolTip::text();
            // Hidden here so the balloon does not stay up over what the test does next.
            QToolTip::hideText();
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            // "Milano" matches cards 1 and 2, so the kept part of the criterion is what was
            // searched.
            count = search->findChild<QLabel*>(u"lblTrovate"_s)->text();
        });
        QCOMPARE(kept, u"Milano"_s);
        QCOMPARE(balloon, u"Non inserito «★»: un book conserva solo lettere e segni "
                          "dell'Europa occidentale."_s);
        QCOMPARE(count, u"Il presente riepilogo contiene 2 schede."_s);
    }

    // Two cards whose lines read alike: a double-click on either shows that very card.
    void doubleClickShowsThatVeryCard_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first line") << 0;
        QTest::newRow("second line") << 1;
    }
    void doubleClickShowsThatVeryCard() {
        QFETCH(int, row);
        // Fifty S's fill the title column, so "-uno" and "-due" are cut off and, with date,
        // location and note equal too, the two result lines come out the same.
        const QString longTitle = QString(50, u'S');
        // Only the Abiti field, not shown in the line, tells the cards apart, so the editor's
        // txtAbiti shows which card arrived.
        QList<Card> alike = {{longTitle + u"-uno"_s, u"01/01/2024"_s, u"Roma"_s, u"n"_s, u"seta"_s},
                             {longTitle + u"-due"_s, u"01/01/2024"_s, u"Roma"_s, u"n"_s, u"lino"_s}};
        writeBook(archive(), alike);
        WindowSet windows;
        openEditor(windows);
        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            auto* list = search->findChild<QListView*>(u"lstRecords"_s);
            // Confirms the lines really are identical, so the handover cannot rely on the text.
            QCOMPARE(search->results().hits()[0].line, search->results().hits()[1].line);
            const QModelIndex index = list->model()->index(row, 0);
            list->setCurrentIndex(index);
            // A plain click at the line's centre comes before the double-click at the same point,
            // as a user's double-click begins with a click.
            const QPoint at = list->visualRect(index).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        // The lines being equal, the test expects the list in book order, so row 0 holds card 1
        // and row 1 card 2.
        const int position = row + 1;
        QCOMPARE(windows.editor()->position(), std::optional<int>(position));
        QCOMPARE(windows.editor()->findChild<QLineEdit*>(u"txtAbiti"_s)->text(), alike[row].abiti);
        QCOMPARE(windows.editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->text(), alike[row].titolo);
        // Neither card names a photo, so the editor's photo frame shows its placeholder.
        QVERIFY(windows.editor()->photoFrame()->showsPlaceholder());
    }

    // A double-click on the empty part of the list, below the last line, hands back the selected line;
    // with no line selected it closes the window and leaves the editor as it was.
    void doubleClickBelowTheLines_data() {
        QTest::addColumn<int>("row"); // the selected line, -1 for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("position");
        // In list order 2, 1, 3, 5, 4, row 2 is card 3, "Spiaggia all'alba".
        QTest::newRow("a line selected") << 2 << u"Spiaggia all'alba"_s << 3;
        // Position 0 means the editor shows no card, and its title field stays empty.
        QTest::newRow("no line selected") << -1 << QString() << 0;
    }
    void doubleClickBelowTheLines() {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(int, position);
        WindowSet windows;
        openEditor(windows);
        bool closed = false;
        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            auto* list = search->findChild<QListView*>(u"lstRecords"_s);
            QCOMPARE(list->model()->rowCount(), 5);
            if (row >= 0)
                list->setCurrentIndex(list->model()->index(row, 0));
            // A point 8 pixels above the bottom of the viewport; the check below proves no line
            // reaches that far.
            const QPoint below(40, list->viewport()->height() - 8);
            QVERIFY(!list->indexAt(below).isValid());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
            // Read inside the steps, since withSearch would otherwise close the window itself.
            closed = !search->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(windows.editor()->position(), position ? std::optional<int>(position) : std::nullopt);
        QCOMPARE(windows.editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->text(), title);
    }

    void quickFindInTheWindow() {
        WindowSet windows;
        openEditor(windows);
        FakeMessages messages;
        withSearch(windows, [&](SearchWindow* search) {
            // A note no card holds, so the search gives an empty list.
            search->findChild<QLineEdit*>(u"txtNote"_s)->setText(u"nessuna nota così"_s);
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            // Trova on the empty list gives the one message checked below.
            search->findChild<QPushButton*>(u"btnTrova"_s)->click();
            search->reject();
        });
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);

        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            auto* list = search->findChild<QListView*>(u"lstRecords"_s);
            auto* key = search->findChild<QLineEdit*>(u"txtTrova"_s);
            // In capitals: quick find folds case, so "Ritratto in studio" still matches.
            QTest::keyClicks(key, u"RITRATTO"_s);
            QTest::keyClick(key, Qt::Key_Return); // focus to Trova, nothing found yet
            QTRY_VERIFY(search->findChild<QPushButton*>(u"btnTrova"_s)->hasFocus());
            auto* trova = search->findChild<QPushButton*>(u"btnTrova"_s);
            for (int expected : {0, 1, 0}) { // a new key tests the first line; the same key goes on and wraps
                trova->click();
                // The list's current line follows each find: rows 0 and 1 are the two Ritratto
                // cards, and the third press wraps back to row 0.
                QCOMPARE(list->currentIndex().row(), expected);
            }
            search->reject();
        });
    }

    void unreadableArchiveKeepsTheCriteriaPage() {
        WindowSet windows;
        openEditor(windows);
        FakeMessages messages;
        withSearch(windows, [&](SearchWindow* search) {
            // Reads fail while faulty exists, which covers the click on Cerca.
            FaultyFileSystem faulty(FaultyFileSystem::Fault::ReadError);
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            // The failed read leaves the criteria page in place, with the wait label still shown,
            // instead of turning to the results.
            QVERIFY(search->findChild<QWidget*>(u"panAvvio"_s)->isVisible());
            QVERIFY(search->findChild<QLabel*>(u"lblAttendere"_s)->isVisible());
            search->reject();
        });
        QCOMPARE(messages.asked.size(), 1);
        // The one message is the archive's own access message, shown as a plain message.
        QCOMPARE(messages.asked[0].text, BookArchive::accessMessage());
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
    }

    void focusFramesAndReturnChain() {
        WindowSet windows;
        openEditor(windows);
        withSearch(windows, [&](SearchWindow* search) {
            // Frames effCampo01 to effCampo10 must exist; arg pads i to two digits, so 4 gives
            // "effCampo04".
            for (int i = 1; i <= 10; ++i)
                QVERIFY(search->findChild<QWidget*>(u"effCampo%1"_s.arg(i, 2, 10, QLatin1Char('0'))));
            auto* note = search->findChild<QLineEdit*>(u"txtNote"_s);
            note->setFocus();
            // The frame numbered 04 is the one that shows while txtNote has the focus.
            QTRY_VERIFY(search->findChild<QWidget*>(u"effCampo04"_s)->isVisible());
            // Return in the last criterion moves the focus round to txtTitolo, and the frame goes
            // away with it.
            QTest::keyClick(note, Qt::Key_Return);
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtTitolo"_s)->hasFocus());
            QVERIFY(!search->findChild<QWidget*>(u"effCampo04"_s)->isVisible());
            search->reject();
        });
    }

    // Return presses the button that has the focus, or "Cerca" on the criteria page, and on the list
    // hands back the line the user is on, as a double-click does; Escape closes the window on either
    // page as "Chiudi" does. Keys: "@name" puts the focus on a control, "cerca" clicks "Cerca",
    // "type:" types, the rest are keys.
    void keysOfTheSearchWindow_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("position"); // of the card the editor shows, 0 for none
        QTest::addColumn<int>("row");      // the list's current line afterwards, -1 for none
        // Escape closes from the criteria page, so no card reaches the editor.
        QTest::newRow("Escape on the criteria page")
            << QString() << u"@txtTitolo type:Ritratto Escape"_s << true << 0 << -1;
        // Return on the focused Cerca searches; the window stays open on the results.
        QTest::newRow("Return on Cerca searches") << QString() << u"@btnCerca Return"_s << false << 0 << -1;
        // Tab leaves the last criterion for Cerca, so Return there searches.
        QTest::newRow("Tab from the last criterion to Cerca, Return")
            << QString() << u"@txtNote Tab Return"_s << false << 0 << -1;
        // Return only moves the focus on; no search runs, so the criteria page stays.
        QTest::newRow("Return in a criterion only moves on")
            << QString() << u"@txtTitolo type:Ritratto Return"_s << false << 0 << -1;
        QTest::newRow("Escape on the results page") << QString() << u"cerca Escape"_s << true << 0 << -1;
        // The list opens on row 0 (card 2); Down moves to row 1, which is card 1.
        QTest::newRow("Return on a line picked with the arrows")
            << QString() << u"cerca @lstRecords Down Return"_s << true << 1 << -1;
        // With no line picked, Return hands back the list's current line, row 0, which is card 2.
        QTest::newRow("Return on the line the list opens on, none picked")
            << QString() << u"cerca @lstRecords Return"_s << true << 2 << -1;
        // Ctrl+Down moves the current line to row 1 without picking it, and Return still hands
        // back card 1.
        QTest::newRow("Return on the line the keys moved to, none picked")
            << QString() << u"cerca @lstRecords CtrlDown Return"_s << true << 1 << -1;
        // After Cerca the focus is in txtTrova; the first Return moves to Trova, the second finds
        // Spiaggia at row 2 and the window stays open.
        QTest::newRow("Return in the quick-find key, then on Trova")
            << QString() << u"cerca type:spiaggia Return Return"_s << false << 0 << 2;
        // With no hits there is no line to hand back, so the window stays open and the editor
        // shows no card.
        QTest::newRow("Return on an empty list does nothing")
            << u"nessuna nota così"_s << u"cerca @lstRecords Return"_s << false << 0 << -1;
    }
    void keysOfTheSearchWindow() {
        QFETCH(QString, note);
        QFETCH(QString, keys);
        QFETCH(bool, closed);
        QFETCH(int, position);
        QFETCH(int, row);
        WindowSet windows;
        openEditor(windows);
        bool closedByTheKeys = false;
        bool resultsShown = false;
        int current = -1;
        withSearch(windows, [&](SearchWindow* search) {
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtTitolo"_s)->hasFocus());
            search->findChild<QLineEdit*>(u"txtNote"_s)->setText(note);
            // Steps are separated by single blanks and run in order.
            for (const QString& step : keys.split(u' ')) {
                // Read before each step, so typed text and keys go to whatever holds the focus at
                // that moment, as real keys would.
                QWidget* focused = QApplication::focusWidget();
                if (step.startsWith(u'@')) {
                    auto* control = search->findChild<QWidget*>(step.mid(1));
                    // TabFocusReason makes the focus arrive as it does by keyboard navigation.
                    control->setFocus(Qt::TabFocusReason);
                    QTRY_VERIFY(control->hasFocus());
                } else if (step == u"cerca"_s) {
                    QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
                } else if (step.startsWith(u"type:"_s)) {
                    QTest::keyClicks(focused, step.mid(5));
                } else if (step == u"CtrlDown"_s) {
                    QTest::keyClick(focused, Qt::Key_Down, Qt::ControlModifier);
                } else {
                    QTest::keyClick(focused, keyNamed(step, Qt::Key_Down));
                }
            }
            // Read while the steps still run; a window the keys closed is no longer visible.
            closedByTheKeys = !search->isVisible();
            resultsShown = search->findChild<QWidget*>(u"panContainer"_s)->isVisible();
            const QModelIndex line = search->findChild<QListView*>(u"lstRecords"_s)->currentIndex();
            current = line.isValid() ? line.row() : -1;
        });
        QCOMPARE(closedByTheKeys, closed);
        QCOMPARE(windows.editor()->position(), position ? std::optional<int>(position) : std::nullopt);
        // Positions count from 1 in book order, so the card at position p is kBook[p - 1].
        if (position)
            QCOMPARE(windows.editor()->findChild<QLineEdit*>(u"txtTitolo"_s)->text(),
                     kBook[position - 1].titolo);
        // An open window must show the results page exactly when the steps ran a search: by Cerca,
        // by Return on btnCerca, or by Tab from txtNote onto Cerca and Return.
        if (!closed)
            QCOMPARE(resultsShown, keys.startsWith(u"cerca"_s) || keys.contains(u"btnCerca"_s) ||
                                       keys.contains(u"Tab Return"_s));
        // -1 in the data skips the check on the current line.
        if (row >= 0)
            QCOMPARE(current, row);
    }

    // Ctrl+Return and Ctrl+Enter search at once from whichever criterion holds the focus, where Return
    // alone only moves on; "Cerca" says so in its tooltip.
    void ctrlReturnSearchesFromAnyCriterion_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("count");
        // An empty first criterion is no criterion, so all five cards are found.
        QTest::newRow("Ctrl+Return in the first criterion")
            << u"txtTitolo"_s << QString() << int(Qt::Key_Return) << int(Qt::ControlModifier)
            << u"Il presente riepilogo contiene 5 schede."_s;
        QTest::newRow("Ctrl+Return in the location")
            << u"txtLocation"_s << u"milano"_s << int(Qt::Key_Return) << int(Qt::ControlModifier)
            << u"Il presente riepilogo contiene 2 schede."_s;
        // Keypad Enter arrives with KeypadModifier as well as Ctrl, and must be accepted too.
        QTest::newRow("Ctrl+Enter of the keypad in the last criterion")
            << u"txtNote"_s << u"vento"_s << int(Qt::Key_Enter)
            << int(Qt::ControlModifier | Qt::KeypadModifier) << u"Il presente riepilogo contiene 1 scheda."_s;
    }
    void ctrlReturnSearchesFromAnyCriterion() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, count);
        WindowSet windows;
        openEditor(windows);
        QString tooltip;
        QString shown;
        bool results = false;
        withSearch(windows, [&](SearchWindow* search) {
            tooltip = search->findChild<QPushButton*>(u"btnCerca"_s)->toolTip();
            auto* criterion = search->findChild<QLineEdit*>(field);
            criterion->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(criterion->hasFocus());
            QTest::keyClicks(criterion, typed);
            // Ctrl+Return or Ctrl+Enter searches straight from the criterion; plain Return would
            // only move the focus on.
            QTest::keyClick(criterion, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            results = search->findChild<QWidget*>(u"panContainer"_s)->isVisible();
            shown = search->findChild<QLabel*>(u"lblTrovate"_s)->text();
            // As after a click on Cerca, the focus moves to the quick-find key.
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtTrova"_s)->hasFocus());
        });
        QCOMPARE(tooltip, u"Cerca le schede che contengono le parole indicate. (Ctrl+Invio)"_s);
        QVERIFY(results);
        QCOMPARE(shown, count);
    }

    // The line the keys are on is framed in the deep yellow of a focused button, not a faint dotted
    // line: its top and bottom edges show that colour all across the list.
    void theLineOfTheKeysIsFramed() {
        WindowSet windows;
        openEditor(windows);
        int framed = -1;
        int width = 0;
        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            auto* list = search->findChild<QListView*>(u"lstRecords"_s);
            // Focus by keyboard so the list draws the frame of the line the keys are on.
            list->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(list->hasFocus());
            // The list opens on row 0; Down makes row 1 current.
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentIndex().row(), 1);
            // Converted to RGB32 so each pixelColor compares as plain opaque RGB.
            const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The line's rectangle, clipped to the grabbed image so pixelColor is never asked for
            // a point outside it.
            const QRect line = list->visualRect(list->currentIndex()) & shown.rect();
            width = line.width();
            framed = 0;
            // Counts every pixel of the line's rectangle that is exactly the deep yellow FF CC 00.
            for (int y = line.top(); y <= line.bottom(); ++y) {
                for (int x = line.left(); x <= line.right(); ++x)
                    framed += shown.pixelColor(x, y) == QColor(0xFF, 0xCC, 0x00);
            }
        });
        QVERIFY2(framed >= 4 * width,
                 qPrintable(u"%1 framed pixels on a line %2 wide"_s.arg(framed).arg(width)));
    }

    // A line handed back to an editor whose card has unsaved changes: the editor asks first, and
    // Annulla leaves the search window as it was, hits and line included; No shows the card chosen.
    void unsavedChangesQuestionOverTheHits_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("Annulla keeps the hits") << int(MsgAnswer::Cancel) << true;
        QTest::newRow("No shows the card") << int(MsgAnswer::No) << false;
    }
    void unsavedChangesQuestionOverTheHits() {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        WindowSet windows;
        openEditor(windows);
        auto* title = windows.editor()->findChild<QLineEdit*>(u"txtTitolo"_s);
        QTRY_VERIFY(title->hasFocus());
        // Typing in the editor's title gives its card unsaved changes before the search opens.
        QTest::keyClicks(title, u"Bozza"_s);
        FakeMessages messages;
        // The one prepared answer goes to the unsaved-changes question.
        messages.answers = {MsgAnswer(answer)};
        bool open = false;
        int rows = -1;
        int current = -1;
        QString count;
        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            auto* list = search->findChild<QListView*>(u"lstRecords"_s);
            list->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_Down);
            // Return hands back row 1, card 1, so the editor asks its question before showing the
            // card.
            QTest::keyClick(list, Qt::Key_Return);
            // Read right after Return: with Annulla the window is still up, with No the card went
            // to the editor and the window closed.
            open = search->isVisible();
            rows = list->model()->rowCount();
            current = list->currentIndex().row();
            count = search->findChild<QLabel*>(u"lblTrovate"_s)->text();
        });
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, EditorWindow::unsavedChangesQuestion());
        QCOMPARE(open, stays);
        if (stays) {
            // Annulla leaves the hits, the current line and the count as they were, and the editor
            // keeps the typed title and shows no card.
            QCOMPARE(rows, 5);
            QCOMPARE(current, 1);
            QCOMPARE(count, u"Il presente riepilogo contiene 5 schede."_s);
            QCOMPARE(title->text(), u"Bozza"_s);
            QCOMPARE(windows.editor()->position(), std::nullopt);
        } else {
            QCOMPARE(windows.editor()->position(), std::optional<int>(1)); // the second line's card
            QCOMPARE(title->text(), kBook[0].titolo);
        }
    }

    // A long criterion is read from its beginning once the user goes on to another field.
    void criteriaShowTheirBeginning_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("on with Return") << int(Qt::Key_Return);
        QTest::newRow("on with Tab") << int(Qt::Key_Tab);
    }
    void criteriaShowTheirBeginning() {
        QFETCH(int, key);
        WindowSet windows;
        openEditor(windows);
        int shown = -1;
        withSearch(windows, [&](SearchWindow* search) {
            auto* titolo = search->findChild<QLineEdit*>(u"txtTitolo"_s);
            QTRY_VERIFY(titolo->hasFocus());
            // A title longer than the field is wide, so the field scrolls and its first shown
            // character moves off 0.
            QTest::keyClicks(titolo, u"Ritratto in studio con luce morbida da sinistra e fondale grigio"_s);
            QVERIFY(firstShown(titolo) > 0);
            QTest::keyClick(titolo, Qt::Key(key));
            // Return and Tab both move on to the next criterion, txtDescrizione.
            QTRY_VERIFY(search->findChild<QLineEdit*>(u"txtDescrizione"_s)->hasFocus());
            // Once the focus has left, the field is scrolled back to show its beginning.
            shown = firstShown(titolo);
        });
        QCOMPARE(shown, 0);
    }

    // The summary of the latest search, printed after the print dialog; the window stays open.
    void printingTheSummary_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("no hits") << u"nessuna nota così"_s << QStringList();
        QTest::newRow("one hit") << u"vento"_s << QStringList{u"Spiaggia all'alba"_s};
    }
    void printingTheSummary() {
        QFETCH(QString, note);
        QFETCH(QStringList, printed);
        // The summary is checked through pdftotext's text, so the tool must be on the path.
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        // A fixed today, so the print date in the summary can be compared.
        Clock::setToday(QDate(2026, 12, 8));
        // Under the C locale, whose own short dates are separated by blanks.
        ProcessFormats::setSystemLocale(QLocale::c());
        // Restores the system locale when the function returns, also after a failed check returns
        // early.
        const auto systemAgain = qScopeGuard([] { ProcessFormats::setSystemLocale(std::nullopt); });
        WindowSet windows;
        openEditor(windows);
        FakePrinting printing;
        // The fake printing writes the summary to this PDF in the scratch folder.
        printing.output = m_dir->filePath(u"riepilogo.pdf"_s);
        bool stayedOpen = false;
        withSearch(windows, [&](SearchWindow* search) {
            search->findChild<QLineEdit*>(u"txtNote"_s)->setText(note);
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            search->findChild<QPushButton*>(u"btnStampa"_s)->click();
            // Printing must leave the window up.
            stayedOpen = search->isVisible();
        });
        // Set back once the window has closed.
        Clock::setToday(std::nullopt);
        QVERIFY(stayedOpen);
        QCOMPARE(printing.dialogs, 1);
        QVERIFY_SOUND_PDF(printing.output);
        QProcess pdftotext;
        // -layout keeps the printed columns in place; "-" sends the text to standard output.
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, printing.output, u"-"_s});
        // Waits up to 60 seconds for pdftotext to finish.
        QVERIFY(pdftotext.waitForFinished(60000));
        // The font may set "fi" as one ligature glyph; compatibility normalisation reads it as two letters.
        const QString text =
            QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The title bar names the book searched.
        QVERIFY2(text.contains(u"Riepilogo foto in book fotografico \"Giulia\""_s), qPrintable(text));
        // The print date comes out day, month, year with slashes, not in the C locale's
        // blank-separated form.
        QVERIFY2(text.contains(u"Stampa eseguita in data 08/12/2026"_s), qPrintable(text));
        // Every expected line must appear; with no hits only the header lines are checked.
        for (const QString& line : printed)
            QVERIFY(text.contains(line));
    }

    void cancelledPrintDialogPrintsNothing() {
        WindowSet windows;
        openEditor(windows);
        FakePrinting printing;
        // The fake dialog is cancelled.
        printing.confirm = false;
        printing.output = m_dir->filePath(u"mai.pdf"_s);
        FakeMessages messages;
        withSearch(windows, [&](SearchWindow* search) {
            QTest::mouseClick(search->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
            search->findChild<QPushButton*>(u"btnStampa"_s)->click();
        });
        QCOMPARE(printing.dialogs, 1);
        // A cancelled dialog writes no file and shows no message.
        QVERIFY(!QFile::exists(printing.output));
        QVERIFY(messages.asked.isEmpty());
    }

private:
    // The same file name each test, in the scratch folder made by init; its base name matches the
    // book name "Giulia" that the print header shows.
    QString archive() { return m_dir->filePath(u"Giulia.wmn"_s); }
    // Opens the book under the name "Giulia" and waits until the editor is exposed, so mouse
    // clicks reach it.
    void openEditor(WindowSet& windows) {
        windows.editor()->openBook(u"Giulia"_s, archive());
        windows.editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.editor()));
    }
    // The search window is modal: the click below runs its event loop until it closes, so the
    // steps are queued beforehand to run inside that loop.
    template <class Steps> void withSearch(WindowSet& windows, Steps steps) {
        bool ran = false;
        // Queued with a zero delay, it runs from the event loop the modal window starts, when
        // activeModalWidget is that window.
        QTimer::singleShot(0, [&] {
            auto* search = qobject_cast<SearchWindow*>(QApplication::activeModalWidget());
            QVERIFY(search);
            steps(search);
            ran = true;
            if (search->isVisible()) // a step that failed must not leave the test waiting
                search->reject();
        });
        // Opens the search window from the editor's cmdTrova and returns once the window has
        // closed.
        QTest::mouseClick(windows.editor()->findChild<Picture*>(u"cmdTrova"_s), Qt::LeftButton);
        // Proves the steps ran at all, that is, a modal SearchWindow did open.
        QVERIFY(ran);
        // No SearchWindow may be left among the editor's children after it closes.
        QVERIFY(windows.editor()->findChildren<SearchWindow*>().isEmpty());
    }

    // Replaced by init before each test function.
    std::unique_ptr<QTemporaryDir> m_dir;
};

LUMIVERA_WINDOW_TEST_MAIN(TestSearch)
#include "tst_search.moc"
