// The cards an output takes: the command line's list ("1,3,5-9") read against a book's count, with
// its problems said in Italian, positions handed over by a window put in order, and the chosen cards
// read from the archive in a few large transfers.
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "book/core/BookArchive.h"
#include "output/core/CardChoice.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Copies the positions into a QList in the order the container hands them out, so QCOMPARE can set
// them beside a plain expected list; every expected list in these tests is ascending and free of
// repeats.
QList<int> listOf(const CardChoice::Positions& positions) {
    return QList<int>(positions.begin(), positions.end());
}

// Includes `high` whenever a step lands on it: range(3, 7, 2) gives 3, 5, 7 and range(1, 299, 2)
// gives 150 odd positions. A `low` above `high` gives an empty list.
QList<int> range(int low, int high, int step = 1) {
    QList<int> positions;
    for (int position = low; position <= high; position += step)
        positions << position;
    return positions;
}

} // namespace

// Each slot with a matching _data slot runs once for every row that slot adds, with that row's
// columns fetched by name.
class TestCardChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A list as the command line takes it. `inForm`: the problem is one of the list's form, which
    // formProblem says before the book is opened.
    void parse_data() {
        // `count` is how many cards the book holds. `problem` is the Italian message expected,
        // null when the list is good, and in that case `positions` holds the cards chosen.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("inForm");
        // Each template quotes the offending text through %1: the single item for a bad number or
        // a zero, and the whole list, trimmed, for an empty item.
        const QString notANumber = u"\"%1\" non è un numero di scheda né un intervallo come 5-9."_s;
        const QString zero = u"\"%1\": le schede si contano da 1, la scheda 0 non c'è."_s;
        const QString emptyItem = u"nell'elenco \"%1\" manca un numero prima o dopo una virgola."_s;

        QTest::newRow("one card") << u"3"_s << 10 << QList<int>{3} << QString() << false;
        QTest::newRow("cards and a range")
            << u"1,3,5-9"_s << 10 << QList<int>{1, 3, 5, 6, 7, 8, 9} << QString() << false;
        QTest::newRow("blanks around numbers, dashes and commas")
            << u" 1 , 3 ,\t5 - 7 "_s << 10 << QList<int>{1, 3, 5, 6, 7} << QString() << false;
        // Order and repeats are dropped: 9,2-4,3,2,9 expands to 9, 2, 3, 4, 3, 2, 9 and comes back
        // as 2, 3, 4, 9.
        QTest::newRow("out of order, repeated")
            << u"9,2-4,3,2,9"_s << 10 << QList<int>{2, 3, 4, 9} << QString() << false;
        // Overlapping ranges merge: 5-8, 3-6 and 8-9 together cover 3 through 9, each card once.
        QTest::newRow("ranges that overlap") << u"5-8,3-6,8-9"_s << 10 << range(3, 9) << QString() << false;
        QTest::newRow("a range of one card") << u"4-4"_s << 10 << QList<int>{4} << QString() << false;
        QTest::newRow("leading zeros") << u"007"_s << 10 << QList<int>{7} << QString() << false;
        QTest::newRow("the last card") << u"10"_s << 10 << QList<int>{10} << QString() << false;
        QTest::newRow("the whole book") << u"1-10"_s << 10 << range(1, 10) << QString() << false;

        // One bad item empties the whole result, so no partial choice reaches an output. The
        // message quotes just that item ("a"), not the list around it.
        QTest::newRow("a word") << u"1,a,3"_s << 10 << QList<int>{} << notANumber.arg(u"a"_s) << true;
        QTest::newRow("a fraction") << u"3.5"_s << 10 << QList<int>{} << notANumber.arg(u"3.5"_s) << true;
        // A dash with nothing on one side is no range. "-3" is read as such a dash rather than as
        // a negative number, so both get the not-a-number message.
        QTest::newRow("a range without its end")
            << u"5-"_s << 10 << QList<int>{} << notANumber.arg(u"5-"_s) << true;
        QTest::newRow("a negative number")
            << u"-3"_s << 10 << QList<int>{} << notANumber.arg(u"-3"_s) << true;
        QTest::newRow("two dashes") << u"1-2-3"_s << 10 << QList<int>{} << notANumber.arg(u"1-2-3"_s) << true;
        QTest::newRow("digits of another script")
            << u"\u0663"_s << 10 << QList<int>{} << notANumber.arg(u"\u0663"_s) << true;
        // The good item before it does not save the list. A backwards range has its own message,
        // which quotes only "9-5".
        QTest::newRow("a range backwards")
            << u"1,9-5"_s << 10 << QList<int>{}
            << u"l'intervallo \"9-5\" va all'indietro: si scrive dalla scheda più bassa alla più alta, come 5-9."_s
            << true;
        // For a range that starts at zero the whole item "0-3" is quoted, not just the 0.
        QTest::newRow("zero") << u"0"_s << 10 << QList<int>{} << zero.arg(u"0"_s) << true;
        QTest::newRow("a range from zero") << u"0-3"_s << 10 << QList<int>{} << zero.arg(u"0-3"_s) << true;
        // An empty text and one of blanks only get the same message, and both are form problems
        // found without the book.
        QTest::newRow("an empty list")
            << u""_s << 10 << QList<int>{} << u"l'elenco delle schede è vuoto."_s << true;
        QTest::newRow("blanks only") << u" \t "_s << 10 << QList<int>{} << u"l'elenco delle schede è vuoto."_s
                                     << true;
        QTest::newRow("two commas") << u"1,,3"_s << 10 << QList<int>{} << emptyItem.arg(u"1,,3"_s) << true;
        // The quoted list is trimmed of its outer blanks: the text "1,3, " is reported as "1,3,".
        QTest::newRow("a comma at the end")
            << u"1,3, "_s << 10 << QList<int>{} << emptyItem.arg(u"1,3,"_s) << true;
        // Form is checked over the whole list before any number is set against the count. 12 is
        // past a book of 10, yet the "a" after it is what gets reported.
        QTest::newRow("the form before the book's end")
            << u"12,a"_s << 10 << QList<int>{} << notANumber.arg(u"a"_s) << true;

        // These problems need the count, so formProblem, which sees no book, says nothing of them,
        // and their `inForm` is false.
        QTest::newRow("beyond the last card")
            << u"1,12"_s << 10 << QList<int>{} << u"la scheda 12 non c'è: il book ne ha 10."_s << false;
        QTest::newRow("a range beyond the last card")
            << u"8-12"_s << 10 << QList<int>{}
            << u"l'intervallo \"8-12\" va oltre l'ultima scheda: il book ne ha 10."_s << false;
        // The wording follows the count: "ne ha 10", "ne ha una sola" for one card, "non ha
        // schede" for none.
        QTest::newRow("a book of one card")
            << u"2"_s << 1 << QList<int>{} << u"la scheda 2 non c'è: il book ne ha una sola."_s << false;
        QTest::newRow("a book without cards")
            << u"1"_s << 0 << QList<int>{} << u"la scheda 1 non c'è: il book non ha schede."_s << false;
        // A number too large for an int is still reported with its digits as typed, as a card the
        // book lacks, and not as a wrapped or truncated value.
        QTest::newRow("a number no position can be")
            << u"99999999999999999999"_s << 10 << QList<int>{}
            << u"la scheda 99999999999999999999 non c'è: il book ne ha 10."_s << false;
        // The end of the range is checked against the count and reported with the range as it was
        // written.
        QTest::newRow("a range of two thousand million cards")
            << u"1-2000000000"_s << 10 << QList<int>{}
            << u"l'intervallo \"1-2000000000\" va oltre l'ultima scheda: il book ne ha 10."_s << false;
    }
    // formProblem takes only the text. It must find every form problem on its own and return null
    // both for a good list and for one whose only problem is the count.
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QList<int>, positions);
        QFETCH(QString, problem);
        QFETCH(bool, inForm);
        const CardChoice::Parsed parsed = CardChoice::parse(text, count);
        QCOMPARE(parsed.problem, problem);
        QCOMPARE(listOf(parsed.positions), positions);
        QCOMPARE(CardChoice::formProblem(text), inForm ? problem : QString());
    }

    // Positions a window hands over: put in the book's order, each once, and checked against the book.
    void positionsHandedOver_data() {
        // `ordered` is what CardChoice::ordered must give, invalid positions included; only
        // problemIn checks them against `count`.
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("ordered");
        QTest::addColumn<QString>("problem");
        QTest::newRow("in order") << QList<int>{1, 4, 7} << 7 << QList<int>{1, 4, 7} << QString();
        // A window may hand over positions in selection order and with repeats: 5, 1, 5, 3 becomes
        // 1, 3, 5.
        QTest::newRow("as selected, twice")
            << QList<int>{5, 1, 5, 3} << 7 << QList<int>{1, 3, 5} << QString();
        // No positions at all is a problem of its own, worded differently from the command line's
        // empty list.
        QTest::newRow("none") << QList<int>{} << 7 << QList<int>{} << u"nessuna scheda scelta."_s;
        // Zero and a position past the end survive the ordering (0 sorts first, 8 last) and are
        // reported by problemIn, which quotes no item, unlike parse.
        QTest::newRow("zero") << QList<int>{2, 0} << 7 << QList<int>{0, 2}
                              << u"le schede si contano da 1: la scheda 0 non c'è."_s;
        QTest::newRow("beyond") << QList<int>{8, 1} << 7 << QList<int>{1, 8}
                                << u"la scheda 8 non c'è: il book ne ha 7."_s;
    }
    void positionsHandedOver() {
        QFETCH(QList<int>, given);
        QFETCH(int, count);
        QFETCH(QList<int>, ordered);
        QFETCH(QString, problem);
        const CardChoice::Positions positions = CardChoice::ordered({given.begin(), given.end()});
        QCOMPARE(listOf(positions), ordered);
        QCOMPARE(CardChoice::problemIn(positions, count), problem);
    }

    // Positions written as the command line's list, which reads them back as they were.
    void listText_data() {
        // `oneRun` tells whether the positions form one unbroken run, which listText writes as a
        // single range or a single number.
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneRun");
        QTest::newRow("one") << QList<int>{7} << u"7"_s << true;
        QTest::newRow("one run") << range(3, 6) << u"3-6"_s << true;
        QTest::newRow("a run of two") << QList<int>{5, 6} << u"5-6"_s << true;
        // Runs of two or more consecutive cards become "low-high", and items are joined by a comma
        // and a blank: 1, 2, 3, 7, 9 gives "1-3, 7, 9".
        QTest::newRow("runs and single cards") << QList<int>{1, 2, 3, 7, 9} << u"1-3, 7, 9"_s << false;
        QTest::newRow("a single card, then a run") << QList<int>{3, 5, 6} << u"3, 5-6"_s << false;
        QTest::newRow("every other card") << range(3, 7, 2) << u"3, 5, 7"_s << false;
        // No positions give a null text, and they are not one run.
        QTest::newRow("none") << QList<int>{} << QString() << false;
    }
    void listText() {
        QFETCH(QList<int>, positions);
        QFETCH(QString, text);
        QFETCH(bool, oneRun);
        const CardChoice::Positions given(positions.begin(), positions.end());
        QCOMPARE(CardChoice::listText(given), text);
        QCOMPARE(CardChoice::isOneRun(given), oneRun);
        // Round trip: the written text, parsed against a book whose last card is the highest
        // position, must give back the same positions, which also shows that parse accepts the
        // blank after each comma. This is skipped for none, where last() has nothing to give.
        if (!positions.isEmpty())
            QCOMPARE(listOf(CardChoice::parse(text, positions.last()).positions), positions);
    }

    // The chosen cards come from the archive in the book's order, each with its own record, in as many
    // transfers as the choice needs at 64 records a transfer, never one per card.
    void chosenCardsAreReadInBlocks_data() {
        // `transfers` counts reads of at most 64 records each. A transfer starts at the first
        // chosen card not yet covered, not at a multiple of 64. So {64, 127} fits in one (64 to
        // 127) and {1, 65} needs two. {1, 65, 66, 200, 300} needs four: 1, then 65 with 66, then
        // 200, then 300.
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("transfers");
        QTest::newRow("the first card") << QList<int>{1} << 1;
        // The last of the 300 cards still takes one transfer, though fewer than 64 records follow
        // it.
        QTest::newRow("the last card") << QList<int>{300} << 1;
        QTest::newRow("three together") << QList<int>{1, 2, 3} << 1;
        QTest::newRow("within one transfer") << QList<int>{64, 127} << 1;
        QTest::newRow("one past a transfer") << QList<int>{1, 65} << 2;
        QTest::newRow("a long gap passed over") << QList<int>{2, 130} << 2;
        QTest::newRow("scattered") << QList<int>{1, 65, 66, 200, 300} << 4;
        // The 150 odd cards and all 300 cards take five transfers each, starting at 1, 65, 129,
        // 193 and 257. The gaps inside a transfer cost nothing extra.
        QTest::newRow("every other card") << range(1, 299, 2) << 5;
        QTest::newRow("every card") << range(1, 300) << 5;
    }
    void chosenCardsAreReadInBlocks() {
        QFETCH(QList<int>, positions);
        QFETCH(int, transfers);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Giulia.wmn"_s);
        QList<CardRecord> book;
        // Each card's title carries its number, so the callback can tell a card from its
        // neighbours.
        for (int n = 1; n <= 300; ++n) {
            CardRecord card;
            card.setField(CardRecord::Titolo, u"Ritratto n. %1"_s.arg(n));
            book << card;
        }
        QVERIFY(writeFile(path, archiveOf(book)));

        // The file operations a reading of these positions takes, and the cards it hands on.
        const auto read = [&](const QList<int>& chosen, QList<int>* handed) {
            FaultyFileSystem counting(0, FaultyFileSystem::Kind::Error);
            BookArchive archive;
            archive.openForReading(path);
            CardChoice::readChosen(
                archive, {chosen.begin(), chosen.end()}, 64, [&](const CardRecord& card, int position) {
                    QCOMPARE(card.field(CardRecord::Titolo), u"Ritratto n. %1"_s.arg(position));
                    if (handed)
                        *handed << position;
                });
            archive.close();
            return counting.operations();
        };
        QList<int> handed;
        const int operations = read(positions, &handed);
        // The cards must arrive in ascending order, each once, since every data row lists its
        // positions that way.
        QCOMPARE(handed, positions);
        const int one = read({1}, nullptr);
        // Opening and closing cost the same for any choice, so {1, 200} (two transfers) minus {1}
        // (one transfer) leaves the cost of one transfer.
        const int perTransfer = read({1, 200}, nullptr) - one;
        QVERIFY(perTransfer > 0);
        // Every transfer after the first must cost the same, and the number of cards must add
        // nothing: the scattered row expects one + 3 × perTransfer.
        QCOMPARE(operations, one + (transfers - 1) * perTransfer);
    }
};

QTEST_GUILESS_MAIN(TestCardChoice)
#include "tst_cardchoice.moc"
