// What the portfolio prints: the fields the user chose, a long text wrapped as far as its box allows,
// and the photos that would print below 150 pixels an inch, found from their headers before writing.
#include "TestFiles.h"
#include "base/ProgramFolder.h"
#include "output/core/BookPdf.h"
#include "output/core/CardPage.h"
#include "output/core/PrintedFields.h"
#include "photo/core/PhotoStore.h"
#include "report/core/ReportLayout.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

CardRecord card(const QString& title) {
    CardRecord c;
    c.setField(CardRecord::Titolo, title);
    c.setField(CardRecord::Data, u"05/03/2024"_s);
    c.setField(CardRecord::Location, u"Milano"_s);
    c.setField(CardRecord::Giudizio, u"Da rifare"_s);
    c.setField(CardRecord::Note, u"Importata da DSC_0001.JPG"_s);
    return c;
}

// The texts a page of the portfolio prints, one entry per line.
QStringList printed(const Report::PreparedPage& page) {
    QStringList texts;
    for (const Report::PreparedItem& item : page.items) {
        if (item.kind == Report::PreparedItem::Kind::Text)
            texts << item.text;
    }
    return texts;
}

Report::PreparedPage portfolioPage(const CardRecord& record, const PrintedFields& fields) {
    Report::ReportTemplate page = CardPage::makePortfolioTemplate(fields);
    CardPage::Values values;
    for (std::size_t f = 0; f < CardPage::kTextCount; ++f)
        values.texts[f] = record.field(CardRecord::Field(f));
    values.bookName = u"Giulia"_s;
    CardPage::fillPortfolio(page, values);
    return Report::prepare(page).pages.at(0);
}

} // namespace

class TestPortfolio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
    }

    // Pixels an inch of a photo drawn as large as it fits in the portfolio's photo area.
    void printedPpi_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("ppi");
        QTest::newRow("a 100-pixel square") << QSize(100, 100) << 15;
        QTest::newRow("wider than the area: its width sets the scale") << QSize(1000, 200) << 135;
        QTest::newRow("a 24 MP landscape") << QSize(6000, 4000) << 811;
        QTest::newRow("just at 150 ppi, by its height") << QSize(1028, 1028) << 150;
        QTest::newRow("no picture") << QSize() << 0;
    }
    void printedPpi() {
        QFETCH(QSize, pixels);
        QFETCH(int, ppi);
        QCOMPARE(int(std::lround(BookPdf::printedPpi(pixels, CardPage::kPortfolioPhotoMm))), ppi);
    }

    // The cards whose photos would print soft are found from their headers, in the book's order, with
    // a turned photo counted upright; a card without a photo, or with the placeholder, is none.
    void lowResolutionPhotos() {
        QList<CardRecord> book;
        for (int n = 1; n <= 6; ++n)
            book << card(u"Scatto %1"_s.arg(n));
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf(book)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({1200, 1100}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({100, 100}, Qt::red)));
        QVERIFY(PhotoStore::saveCardPhoto(PhotoStore::placeholder(), u"Giulia"_s, 3));
        // Stored 1100 × 300 (149 ppi), upright 300 × 1100 (161 ppi).
        QVERIFY(
            writeFile(PhotoStore::photoPath(u"Giulia"_s, 5), withOrientation(jpeg({1100, 300}, Qt::red), 6)));
        // Stored 900 × 300 (122 ppi), upright 300 × 900 (131 ppi).
        QVERIFY(
            writeFile(PhotoStore::photoPath(u"Giulia"_s, 6), withOrientation(jpeg({900, 300}, Qt::red), 6)));
        const BookPdf::LowResolutionPhotos found = BookPdf::lowResolutionPhotos(u"Giulia"_s);
        QCOMPARE(found.size(), 2);
        QCOMPARE(BookPdf::lowResolutionText(found[0]), u"Scheda 2 (Scatto 2): 100 × 100 pixel, 15 ppi"_s);
        QCOMPARE(BookPdf::lowResolutionText(found[1]), u"Scheda 6 (Scatto 6): 300 × 900 pixel, 131 ppi"_s);
        // Only among the cards chosen.
        QCOMPARE(BookPdf::lowResolutionPhotos(u"Giulia"_s, CardChoice::Positions{1, 3, 4, 5}).size(), 0);
    }

    // Names as the command line reads them.
    void parseFields_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("problem");
        const QString all =
            u"Titolo, Descrizione, Data, Location, Fotografo, Fotocamera, Fotoritocco, Abiti, "
            u"Accessori, Trucco, Giudizio, Note"_s;
        QTest::newRow("two") << u"Titolo,Data"_s << u"Titolo,Data"_s << QString();
        QTest::newRow("blanks, case, repeated, record order")
            << u" note , TITOLO,titolo "_s << u"Titolo,Note"_s << QString();
        QTest::newRow("an unknown name") << u"Titolo,Prezzo"_s << QString()
                                         << u"il campo \"Prezzo\" non esiste; i campi sono: %1."_s.arg(all);
        QTest::newRow("nothing") << u" , "_s << QString()
                                 << u"nessun campo indicato; i campi sono: %1."_s.arg(all);
    }
    void parseFields() {
        QFETCH(QString, list);
        QFETCH(QString, chosen);
        QFETCH(QString, problem);
        QString why;
        const std::optional<PrintedFields> fields = PrintedFields::parse(list, &why);
        QCOMPARE(why, problem);
        QCOMPARE(fields.has_value(), problem.isEmpty());
        if (fields)
            QCOMPARE(fields->listText(), chosen);
    }

    // By default neither Giudizio nor Note is on the page, nor their captions; chosen, they are.
    void fieldsOnThePage() {
        const QStringList byDefault = printed(portfolioPage(card(u"Scatto"_s), PrintedFields()));
        QVERIFY(byDefault.contains(u"Scatto"_s));
        QVERIFY(byDefault.contains(u"Milano"_s));
        QVERIFY(byDefault.contains(u"Data scatto: 05/03/2024"_s));
        for (const QString& hidden :
             {u"Da rifare"_s, u"Importata da DSC_0001.JPG"_s, u"GIUDIZIO"_s, u"NOTE"_s})
            QVERIFY2(!byDefault.contains(hidden), qPrintable(hidden));
        PrintedFields fields = PrintedFields::none();
        fields.set(CardRecord::Giudizio, true);
        fields.set(CardRecord::Note, true);
        const QStringList chosen = printed(portfolioPage(card(u"Scatto"_s), fields));
        QCOMPARE(chosen, (QStringList{u"Giulia"_s, u"GIUDIZIO"_s, u"Da rifare"_s, u"NOTE"_s,
                                      u"Importata da DSC_0001.JPG"_s}));
    }

    // A long description goes on over the lines its box holds, broken between words, and prints whole
    // (the record holds 250 characters of it).
    void aLongDescriptionWraps() {
        CardRecord record = card(u"Scatto"_s);
        QStringList words;
        for (int n = 1; words.join(u' ').size() + 9 <= 250; ++n)
            words << u"parola%1"_s.arg(n);
        record.setField(CardRecord::Descrizione, words.join(u' '));
        QCOMPARE(record.field(CardRecord::Descrizione), words.join(u' '));
        const Report::PreparedPage page = portfolioPage(record, PrintedFields());
        const std::vector<const Report::PreparedItem*> lines = page.textLines(u"txtDescrizione");
        QCOMPARE(int(lines.size()), 2);
        QStringList shown;
        const QRectF box = page.find(u"Shape20", Report::PreparedItem::Kind::Rectangle)->rect;
        for (const Report::PreparedItem* line : lines) {
            QVERIFY(box.contains(line->rect));
            shown << line->text;
        }
        QCOMPARE(shown.join(u' '), words.join(u' '));
        // A short one prints on one line.
        record.setField(CardRecord::Descrizione, u"Ritratto al tramonto"_s);
        const Report::PreparedPage shortPage = portfolioPage(record, PrintedFields());
        const std::vector<const Report::PreparedItem*> one = shortPage.textLines(u"txtDescrizione");
        QCOMPARE(int(one.size()), 1);
        QCOMPARE(one[0]->text, u"Ritratto al tramonto"_s);
    }

    // Wrapping: words kept whole and in order, line breaks kept, and what the lines cannot hold cut
    // after the last word that fits with "…".
    void wrapLines() {
        const QFont font = Report::makeFont(u"Arial"_s, 8);
        QStringList words;
        for (int n = 1; n <= 60; ++n)
            words << u"parola%1"_s.arg(n);
        const QStringList lines = CardPage::wrapLines(words.join(u' '), font, 60, 3);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.last().endsWith(u"\u2026"_s), qPrintable(lines.last()));
        QStringList shown = lines.join(u' ').chopped(1).split(u' ');
        QCOMPARE(shown, words.mid(0, shown.size()));
        for (const QString& line : lines)
            QVERIFY(Report::cutToWidth(line, font, 60) == line);
        QCOMPARE(CardPage::wrapLines(u"prima riga\r\nseconda"_s, font, 60, 3),
                 (QStringList{u"prima riga"_s, u"seconda"_s}));
        QCOMPARE(CardPage::wrapLines(u"breve"_s, font, 60, 1), QStringList{u"breve"_s});
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestPortfolio)
#include "tst_portfolio.moc"
