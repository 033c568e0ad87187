// Every file the program writes from a book, through the one list of formats: each writes a small
// book or the cards chosen, a stopped one leaves the earlier file as it was, a refused target or a book
// that cannot be read fails with its message and writes nothing, and the texts the windows and the
// command line show come from the list.
#include "TestFiles.h"
#include "base/ProgramFolder.h"
#include "output/core/CardGridModel.h"
#include "output/core/ExportFile.h"
#include "output/core/OutputFormat.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

CardRecord card(const QString& title) {
    CardRecord c;
    c.setField(CardRecord::Titolo, title);
    c.setField(CardRecord::Data, u"05/03/2024"_s);
    c.setField(CardRecord::Location, u"Milano"_s);
    return c;
}

// What a reader sees of the file: the export's bytes as text, a PDF's text as pdftotext lays it out.
QString shownText(const QString& id, const QString& path) {
    return id == u"export"_s ? QString::fromLatin1(readFile(path)) : pdfText(path);
}

} // namespace

class TestOutputFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s),
                          archiveOf({card(u"Prima"_s), card(u"Seconda"_s), card(u"Terza"_s)})));
    }

    // The command line's names and the windows' texts of each format.
    void theList_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("written");
        QTest::newRow("export") << u"export"_s << u"Salva l'esportazione"_s
                                << u"Foglio di Microsoft Excel (*.xls)"_s << u"Giulia.xls"_s
                                << u"Esportazione delle schede..."_s
                                << u"L'esportazione è stata scritta nel file \"/tmp/a.xls\"."_s;
        QTest::newRow("portfolio") << u"pdf"_s << u"Salva il portfolio PDF"_s << u"Documento PDF (*.pdf)"_s
                                   << u"Giulia.pdf"_s << u"Scrittura del portfolio..."_s
                                   << u"Il portfolio è stato scritto nel file \"/tmp/a.xls\"."_s;
        QTest::newRow("contact sheet")
            << u"sheet"_s << u"Salva il provino PDF"_s << u"Documento PDF (*.pdf)"_s
            << u"Giulia - provino.pdf"_s << u"Scrittura del provino..."_s
            << u"Il provino è stato scritto nel file \"/tmp/a.xls\"."_s;
    }
    void theList() {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        QFETCH(QString, fileName);
        QFETCH(QString, progress);
        QFETCH(QString, written);
        const OutputFormat* format = OutputFormats::byId(id);
        QVERIFY(format);
        QVERIFY(OutputFormats::all().contains(format));
        QCOMPARE(format->id(), id);
        QCOMPARE(format->saveCaption(), caption);
        QCOMPARE(format->fileFilter(), filter);
        QCOMPARE(format->defaultFileName(u"Giulia"_s), fileName);
        QCOMPARE(format->progressText(), progress);
        QCOMPARE(format->writtenMessage(u"/tmp/a.xls"_s), written);
        QCOMPARE(OutputFormats::byId(u"zip"_s), nullptr);
    }

    // Each format writes the book, or only the cards chosen, in the book's order, with its progress
    // counting the cards taken.
    void writesTheCardsTaken_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<int>>("chosen"); // empty: the whole book
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        for (const OutputFormat* format : OutputFormats::all()) {
            const QString id = format->id();
            QTest::addRow("%s, the whole book", qPrintable(id))
                << id << QList<int>{} << QStringList{u"Prima"_s, u"Seconda"_s, u"Terza"_s} << QStringList{};
            QTest::addRow("%s, cards chosen", qPrintable(id))
                << id << QList<int>{3, 1} << QStringList{u"Prima"_s, u"Terza"_s} << QStringList{u"Seconda"_s};
        }
    }
    void writesTheCardsTaken() {
        QFETCH(QString, id);
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        OutputFormat::Request request = requestFor(u"uscita"_s);
        if (!chosen.isEmpty())
            request.cards = CardChoice::Positions(chosen.begin(), chosen.end());
        QList<int> steps;
        int total = 0;
        request.progress = [&](int done, int all) {
            steps << done;
            total = all;
            return true;
        };
        const OutputFormat::Result result = OutputFormats::byId(id)->write(request);
        QCOMPARE(result.status, OutputFormat::Status::Written);
        QCOMPARE(result.reason, QString());
        QCOMPARE(result.path, request.target);
        const int taken = chosen.isEmpty() ? 3 : int(chosen.size());
        QCOMPARE(total, taken);
        QCOMPARE(steps.last(), taken);
        const QString text = shownText(id, request.target);
        qsizetype at = 0;
        for (const QString& title : shown) {
            const qsizetype found = text.indexOf(title, at);
            QVERIFY2(found >= 0, qPrintable(title));
            at = found; // in the book's order
        }
        for (const QString& title : notShown)
            QVERIFY2(!text.contains(title), qPrintable(title));
        QCOMPARE(entriesOf(m_dir->path()).filter(u"uscita"_s),
                 QStringList{QFileInfo(request.target).fileName()});
    }

    // The export read from the book is, byte for byte, the file written from the export window's grid
    // of the same cards: texts trimmed, bytes that need it escaped, a book longer than one transfer,
    // the cards chosen, and a book without cards (the grid's ten empty rows).
    void exportOfTheBookIsTheGridsFile_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QList<int>>("chosen"); // empty: the whole book
        QTest::addColumn<int>("rows");
        QTest::newRow("the whole book") << 300 << QList<int>{} << 300;
        QTest::newRow("cards chosen across transfers") << 300 << QList<int>{299, 2, 3, 260} << 4;
        QTest::newRow("no cards") << 0 << QList<int>{} << 10;
    }
    void exportOfTheBookIsTheGridsFile() {
        QFETCH(int, cards);
        QFETCH(QList<int>, chosen);
        QFETCH(int, rows);
        QList<CardRecord> book;
        for (int n = 1; n <= cards; ++n) {
            CardRecord c = card(u"  Città & <mare> %1  "_s.arg(n));
            c.setField(CardRecord::Note, n % 2 ? u"Nota\tcon tab"_s : QString());
            book << c;
        }
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf(book)));
        OutputFormat::Request request = requestFor(u"uscita.xls"_s);
        if (!chosen.isEmpty())
            request.cards = CardChoice::Positions(chosen.begin(), chosen.end());
        QCOMPARE(OutputFormats::exportFile().write(request).status, OutputFormat::Status::Written);

        CardGridModel grid;
        QVERIFY(grid.fill(ProgramFolder::archiveOf(u"Giulia"_s), nullptr, request.cards));
        QCOMPARE(grid.rowCount(), rows);
        const QString fromGrid = m_dir->filePath(u"griglia.xls"_s);
        QVERIFY(ExportFile::write(fromGrid, grid));
        QCOMPARE(readFile(request.target), readFile(fromGrid));
        if (cards > 0)
            QVERIFY(readFile(request.target).contains("Citt\xE0 &amp; &lt;mare> 2</td>"));
    }

    // Stopped by its progress callback at any card, a format leaves the earlier file as it was and
    // no other file beside it.
    void stoppedKeepsTheEarlierFile_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("stopAt");
        for (const OutputFormat* format : OutputFormats::all()) {
            QTest::addRow("%s, at the first card", qPrintable(format->id())) << format->id() << 1;
            QTest::addRow("%s, at the last card", qPrintable(format->id())) << format->id() << 3;
        }
    }
    void stoppedKeepsTheEarlierFile() {
        QFETCH(QString, id);
        QFETCH(int, stopAt);
        OutputFormat::Request request = requestFor(u"uscita"_s);
        const QByteArray earlier = "il file di ieri";
        QVERIFY(writeFile(request.target, earlier));
        const QStringList before = entriesOf(m_dir->path());
        request.progress = [stopAt](int done, int) { return done < stopAt; };
        const OutputFormat::Result result = OutputFormats::byId(id)->write(request);
        QCOMPARE(result.status, OutputFormat::Status::Cancelled);
        QCOMPARE(result.reason, QString());
        QCOMPARE(readFile(request.target), earlier);
        QCOMPARE(entriesOf(m_dir->path()), before);
    }

    // A target that is a folder, or one of the files the program keeps, is refused before anything is
    // read or written, with the reason as the windows say it and as the command line says it.
    void refusedTargetWritesNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("folder"); // else the book's own archive
        for (const OutputFormat* format : OutputFormats::all()) {
            QTest::addRow("%s onto a folder", qPrintable(format->id())) << format->id() << true;
            QTest::addRow("%s onto the book", qPrintable(format->id())) << format->id() << false;
        }
    }
    void refusedTargetWritesNothing() {
        QFETCH(QString, id);
        QFETCH(bool, folder);
        OutputFormat::Request request = requestFor(u"uscita"_s);
        const QString archive = ProgramFolder::archiveOf(u"Giulia"_s);
        const QString shown = QDir::toNativeSeparators(folder ? request.target : archive);
        QString said;
        if (folder) {
            QVERIFY(QDir().mkdir(request.target));
            said =
                u"non è stato possibile scrivere il file \"%1\": non è un file ma una cartella."_s.arg(shown);
        } else {
            request.target = archive;
            said = u"il file \"%1\" è l'archivio del book \"Giulia\": scegliere un altro nome."_s.arg(shown);
        }
        const QByteArray book = readFile(archive);
        const QStringList before = entriesOf(m_dir->path());
        const OutputFormat::Result result = OutputFormats::byId(id)->write(request);
        QCOMPARE(result.status, OutputFormat::Status::Failed);
        QCOMPARE(result.lineReason, said);
        QCOMPARE(result.reason, said.front().toUpper() + said.mid(1));
        QCOMPARE(OutputFormat::checkTarget(request).reason, result.reason);
        QCOMPARE(entriesOf(m_dir->path()), before);
        QCOMPARE(readFile(archive), book);
        if (folder)
            QVERIFY(entriesOf(request.target).isEmpty());
    }

    // A card chosen that the book does not have, or a file that cannot be written, comes back as a
    // failed result with its message, never as an error thrown at the caller, and leaves no file.
    void failuresComeBackAsResults_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("missingCard"); // else the file's folder is missing
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("lineReason");
        const QString beyond = u"la scheda 7 non c'è: il book ne ha 3."_s;
        QTest::newRow("export, a card the book lacks")
            << u"export"_s << true
            << u"Non è stato possibile leggere l'archivio del book \"Giulia\": "_s + beyond
            << u"non è stato possibile leggere l'archivio del book \"Giulia\": "_s + beyond;
        for (const QString& id : {u"pdf"_s, u"sheet"_s}) {
            const QString capital = beyond.front().toUpper() + beyond.mid(1);
            QTest::addRow("%s, a card the book lacks", qPrintable(id)) << id << true << capital << capital;
        }
        for (const OutputFormat* format : OutputFormats::all())
            QTest::addRow("%s, no such folder", qPrintable(format->id()))
                << format->id() << false << QString() << QString();
    }
    void failuresComeBackAsResults() {
        QFETCH(QString, id);
        QFETCH(bool, missingCard);
        QFETCH(QString, reason);
        QFETCH(QString, lineReason);
        OutputFormat::Request request = requestFor(u"uscita"_s);
        if (missingCard)
            request.cards = CardChoice::Positions{1, 7};
        else
            request.target = m_dir->filePath(u"manca/uscita.out"_s);
        const QStringList before = entriesOf(m_dir->path());
        OutputFormat::Result result;
        try {
            result = OutputFormats::byId(id)->write(request);
        } catch (...) {
            QFAIL("an error escaped the output");
        }
        QCOMPARE(result.status, OutputFormat::Status::Failed);
        if (missingCard) {
            QCOMPARE(result.reason, reason);
            QCOMPARE(result.lineReason, lineReason);
        } else {
            QVERIFY2(result.reason.startsWith(u"Non è stato possibile scrivere il file \"%1\""_s.arg(
                         QDir::toNativeSeparators(request.target))),
                     qPrintable(result.reason));
        }
        QCOMPARE(entriesOf(m_dir->path()), before);
    }

private:
    // The book Giulia to a file of the program folder named after the format's default name.
    OutputFormat::Request requestFor(const QString& name) const {
        OutputFormat::Request request;
        request.bookName = u"Giulia"_s;
        request.target = m_dir->filePath(name);
        return request;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestOutputFormat)
#include "tst_outputformat.moc"
