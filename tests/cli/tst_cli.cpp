// The command line: each command run as a script runs it, on books of a scratch program folder, and
// the executable itself started with arguments and no display.
#include "AppendingCopy.h"
#include "BindMount.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FaultyFileSystem.h"
#include "PdfCheck.h"
#include "PipeWatchdog.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "base/FileNames.h"
#include "base/ProgramFolder.h"
#include "book/core/ArchiveJournal.h"
#include "book/core/BookArchive.h"
#include "cli/CommandLine.h"
#include "output/windows/ExportWindow.h"
#include "photo/core/PhotoStore.h"
#include "ui/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What one in-process run gave: its exit status and each stream's text. Across these tests, status
// 0 is success or help shown, 1 a failure once the arguments were accepted, and 2 a mistake in the
// arguments.
struct Result {
    int status;
    QString output;
    QString error;
};

// Runs the command line inside the test process, with "lumivera" put in front as the program's
// name so the arguments start at the command. Each of the console's two callbacks appends its text
// to the matching string. Output and error therefore hold the whole of each stream even when a
// command writes it in several pieces. Nothing is started as a child process, so the test's
// current folder applies.
Result lumivera(const QStringList& arguments) {
    Result result{};
    const CommandLine::Console console{[&](const QString& text) { result.output += text; },
                                       [&](const QString& text) { result.error += text; }, false};
    result.status = CommandLine::run(QStringList{u"lumivera"_s} + arguments, console);
    return result;
}

// Card n of a generated book: its title and location name the card, so a page's text shows which card
// it is; every seventh card carries the characters the export escapes.
CardRecord card(int n) {
    CardRecord card;
    // Worked example: card 7 is titled "Città & <mare> n. 7" and card 8 "Ritratto n. 8". The day
    // is n % 28 + 1 padded to two digits, so card 1 is dated 02/03/2024 and card 28 01/03/2024.
    card.setField(CardRecord::Titolo,
                  n % 7 == 0 ? u"Città & <mare> n. %1"_s.arg(n) : u"Ritratto n. %1"_s.arg(n));
    card.setField(CardRecord::Data, u"%1/03/2024"_s.arg(n % 28 + 1, 2, 10, QChar(u'0')));
    card.setField(CardRecord::Location, u"Luogo%1"_s.arg(n));
    card.setField(CardRecord::Fotografo, u"Marco Rossi"_s);
    // The note keeps two leading spaces and one trailing space, so a test can tell whether an
    // output prints it as stored.
    card.setField(CardRecord::Note, u"  nota %1 "_s.arg(n));
    return card;
}

// The archive bytes of cards 1 to cards, each at the position equal to its number. This is why
// card(n) is what position n of such a book must show.
QByteArray bookOf(int cards) {
    QList<CardRecord> book;
    for (int n = 1; n <= cards; ++n)
        book << card(n);
    return archiveOf(book);
}

// What the import says of cards still without a location.
QString toComplete(int cards) {
    // Only the count and the verb change between one and several: toComplete(1) begins "1 scheda
    // non ha" and toComplete(3) begins "3 schede non hanno". The rest is the same and ends with a
    // newline, so it can follow the import's summary line directly.
    return (cards == 1 ? u"1 scheda non ha la location"_s : u"%1 schede non hanno la location"_s.arg(cards)) +
           u": va scritta nell'editor prima di salvare. \"lumivera check\" elenca queste schede, e la "
           u"ricerca di \"Importata da\" nelle note trova tutte le schede importate.\n"_s;
}

// The card at a position of a book, as the archive holds it.
CardRecord storedCard(const QString& bookName, int position) {
    // Opened for reading only, so looking at a card leaves the book as it is.
    BookArchive archive;
    archive.openForReading(ProgramFolder::archiveOf(bookName));
    // Positions count from 1, as the command line shows them, while seek counts from 0:
    // storedCard(name, 4) seeks to 3.
    archive.seek(position - 1);
    return archive.read();
}

// What a poppler tool says of a PDF.
QString poppler(const QString& tool, const QStringList& arguments) {
    // The tool runs as a child process with up to two minutes to finish.
    QProcess process;
    process.start(tool, arguments);
    // A timeout or a nonzero exit gives an empty string. The callers' checks for text then fail,
    // instead of reading a partial answer.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pagesOf(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(poppler(u"pdfinfo"_s, {pdf}));
    // Gives -1 when pdfinfo printed no page count, a value no row expects, so an unreadable PDF
    // fails the comparison.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// An image of a PDF file as pdfimages lists it.
struct PdfImage {
    // The page number as pdfimages counts it, from 1.
    int page = 0;
    // The pixel size stored in the PDF, not the size printed on the page.
    QSize size;
    QString colour;   // gray, rgb, cmyk
    QString encoding; // jpeg, image
};

QList<PdfImage> imagesOf(const QString& pdf) {
    QList<PdfImage> images;
    // pdfimages -list starts with a heading line and a line of dashes, which mid(2) skips.
    // simplified() collapses the padding, so splitting at single spaces gives the columns page,
    // number, type, width, height, colour, components, bits and encoding. Columns 0, 3, 4, 5 and 8
    // are the ones read.
    const QStringList lines = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        // Shorter lines are passed over rather than read out of range.
        if (columns.size() > 8)
            images.append(
                {columns[0].toInt(), QSize(columns[3].toInt(), columns[4].toInt()), columns[5], columns[8]});
    }
    return images;
}

// The first page rendered at that resolution.
QImage firstPage(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(u"pagina"_s);
    QProcess process;
    // With -f 1 -l 1 only the first page is rendered, and -singlefile names the file prefix.png
    // with no page number added.
    process.start(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s,
                                  u"-singlefile"_s, pdf, prefix});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    // The image is loaded before the temporary folder is removed at return. A failed run gives a
    // null image, which callers check with isNull or see as a wrong colour.
    return QImage(prefix + u".png"_s);
}

// The colour of the first page at a point (mm from its top-left corner), rendered at 50 dpi.
QColor colourAt(const QString& pdf, QPointF mm) {
    // Millimetres become pixels at 50 dots per 25.4 mm. For example, the card page's photo middle
    // at (105, 114.5) mm lands on pixel (207, 225).
    return firstPage(pdf, 50).pixelColor((mm * 50 / 25.4).toPoint());
}

QByteArray greyJpeg(QSize size, int level) {
    // An 8-bit grayscale image with one level for every pixel, 0 to 255. Kept as it is, its JPEG
    // is listed by pdfimages as gray.
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(QColor(level, level, level));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// Every file and link under a folder with its content (a link by its target), to see that nothing changed.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    // Hidden and System make the walk list names starting with a dot, and pipes, sockets and
    // devices too, so a temporary file left behind shows in the map. Subfolders are walked, but
    // links are not followed, so the content behind a link never enters the map.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A link is recorded by its target's path, a folder by a marker and anything else by its
        // bytes. Two maps are equal only when no entry was added, removed, retargeted or
        // rewritten.
        contents[path] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                         : info.isDir()   ? QByteArray("<cartella>")
                                          : readFile(path);
    }
    return contents;
}

} // namespace

// Each test function, and each row of a data-driven one, gets a new scratch program folder from
// init. The test writes into it the books, photos and other files the commands then act on.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // QtTest calls init before every test function and before every data row. Replacing m_dir
        // drops the previous scratch folder, so no case sees another's files.
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
    }

    // --- Parsing ---------------------------------------------------------------------------------
    void usage_data() {
        // The expected texts are matched with contains, so an empty QString accepts anything on
        // that stream. For status 2 the error must also carry the usage, and for any nonzero
        // status standard output must be empty.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Uso: lumivera [<comando> <argomenti>]"_s
                              << QString();
        QTest::newRow("a command's help") << QStringList{u"sheet"_s, u"--help"_s} << 0
                                          << u"  --columns N   miniature per riga, da 1 a 12"_s << QString();
        for (const QString& command : {u"export"_s, u"pdf"_s, u"sheet"_s})
            QTest::addRow("%s takes cards", qPrintable(command))
                << QStringList{command, u"--help"_s} << 0 << u" [--cards ELENCO]\n"_s << QString();
        QTest::newRow("the cards' option explained")
            << QStringList{u"pdf"_s, u"--help"_s} << 0
            << u"  --cards ELENCO  solo le schede indicate, per esempio 1,3,5-9\n"_s << QString();
        for (const QString& command : {u"pdf"_s, u"sheet"_s})
            QTest::addRow("%s takes fields", qPrintable(command))
                << QStringList{command, u"--help"_s} << 0
                << u"  --campi ELENCO  i campi stampati, separati da virgole, per esempio "
                   u"Titolo,Data,Location\n"
                   u"                (Titolo, Descrizione, Data, Location, Fotografo, Fotocamera, "
                   u"Fotoritocco, "
                   u"Abiti, Accessori, Trucco, Giudizio, Note; senza l'opzione tutti tranne Giudizio e Note)"_s
                << QString();
        QTest::newRow("an unknown field")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--campi"_s, u"Titolo,Prezzo"_s} << 2
            << QString()
            << u"lumivera: --campi: il campo \"Prezzo\" non esiste; i campi sono: Titolo, Descrizione, Data, "
               u"Location, Fotografo, Fotocamera, Fotoritocco, Abiti, Accessori, Trucco, Giudizio, Note.\n\n"_s;
        QTest::newRow("no field") << QStringList{u"sheet"_s, u"Giulia"_s, u"a.pdf"_s, u"--campi="_s} << 2
                                  << QString()
                                  << u"lumivera: --campi: nessun campo indicato; i campi sono: "_s;
        QTest::newRow("cards not a number")
            << QStringList{u"export"_s, u"Giulia"_s, u"--cards"_s, u"1,tre"_s} << 2 << QString()
            << u"lumivera: --cards: \"tre\" non è un numero di scheda né un intervallo come 5-9.\n\n"_s;
        QTest::newRow("cards backwards")
            << QStringList{u"sheet"_s, u"Giulia"_s, u"a.pdf"_s, u"--cards=2-1"_s} << 2 << QString()
            << u"lumivera: --cards: l'intervallo \"2-1\" va all'indietro: si scrive dalla scheda più bassa "
               u"alla "
               u"più alta, come 1-2.\n\n"_s;
        QTest::newRow("card 0")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--cards"_s, u"0,1"_s} << 2 << QString()
            << u"lumivera: --cards: \"0\": le schede si contano da 1, la scheda 0 non c'è.\n\n"_s;
        // usage writes Giulia as a book of two cards, which is where "il book ne ha 2" comes from.
        // Going past the last card is still status 2, a mistake in the arguments.
        QTest::newRow("cards beyond the book")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--cards"_s, u"2-3"_s} << 2 << QString()
            << u"lumivera: --cards: l'intervallo \"2-3\" va oltre l'ultima scheda: il book ne ha 2.\n\n"_s;
        QTest::newRow("no cards") << QStringList{u"export"_s, u"Giulia"_s, u"--cards"_s, u" "_s} << 2
                                  << QString() << u"lumivera: --cards: l'elenco delle schede è vuoto.\n\n"_s;
        // The list is checked before the book is looked for. Book Nessuno does not exist, yet the
        // status is 2 for the broken list and not 1 for the missing book.
        QTest::newRow("a wrong list before a missing book")
            << QStringList{u"pdf"_s, u"Nessuno"_s, u"a.pdf"_s, u"--cards"_s, u"1,,2"_s} << 2 << QString()
            << u"lumivera: --cards: nell'elenco \"1,,2\" manca un numero prima o dopo una virgola.\n\n"_s;
        QTest::newRow("no command") << QStringList{} << 2 << QString() << u"lumivera: manca il comando."_s;
        QTest::newRow("unknown command") << QStringList{u"zip"_s, u"Giulia"_s} << 2 << QString()
                                         << u"lumivera: comando sconosciuto: zip"_s;
        QTest::newRow("unknown option") << QStringList{u"export"_s, u"Giulia"_s, u"--colonne"_s} << 2
                                        << QString() << u"Uso: lumivera export <book> [<file>]"_s;
        QTest::newRow("an option of another command")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--repair"_s} << 2 << QString()
            << u"Uso: lumivera pdf <book> <file.pdf>"_s;
        QTest::newRow("missing file")
            << QStringList{u"pdf"_s, u"Giulia"_s} << 2 << QString() << u"lumivera: mancano argomenti."_s;
        QTest::newRow("an import without pictures")
            << QStringList{u"import"_s, u"Giulia"_s} << 2 << QString() << u"lumivera: mancano argomenti."_s;
        QTest::newRow("one argument too many") << QStringList{u"check"_s, u"Giulia"_s, u"altro"_s} << 2
                                               << QString() << u"lumivera: argomento non previsto: altro"_s;
        QTest::newRow("no columns") << QStringList{u"sheet"_s, u"Giulia"_s, u"a.pdf"_s, u"--columns"_s,
                                                   u"0"_s}
                                    << 2 << QString() << u"lumivera: --columns vuole un numero da 1 a 12."_s;
        QTest::newRow("columns not a number")
            << QStringList{u"sheet"_s, u"Giulia"_s, u"a.pdf"_s, u"--columns"_s, u"tre"_s} << 2 << QString()
            << u"lumivera: --columns vuole un numero da 1 a 12."_s;
        QTest::newRow("no such book")
            << QStringList{u"export"_s, u"Nessuno"_s} << 1 << QString()
            << u"lumivera: il book \"Nessuno\" non esiste nella cartella del programma"_s;
        // Giulia.wmn as an export target is the book's own archive. It is refused with status 1,
        // and the archive's bytes are compared unchanged afterwards.
        QTest::newRow("an export over the book's archive")
            << QStringList{u"export"_s, u"Giulia"_s, u"Giulia.wmn"_s} << 1 << QString()
            << u"è o potrebbe essere l'archivio di un book: scegliere un altro nome."_s;
        // No book Altro exists and the extension is in upper case, yet the name is still refused
        // as one an archive could have.
        QTest::newRow("a portfolio named as an archive") << QStringList{u"pdf"_s, u"Giulia"_s, u"Altro.WMN"_s}
                                                         << 1 << QString() << u"lumivera: il file \""_s;
        // A book name that climbs out of the program folder is refused as a name, before any file
        // is looked for.
        QTest::newRow("a name leading elsewhere")
            << QStringList{u"check"_s, u"../Giulia"_s} << 1 << QString()
            << u"lumivera: \"../Giulia\" non è un nome di book valido."_s;
    }
    void usage() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        // Every row runs against an existing book Giulia of two cards, so a missing-book error
        // comes only from rows that name another book.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        const Result result = lumivera(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.output.contains(output), qPrintable(result.output));
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        if (status == 2) // the usage follows the problem
            QVERIFY(result.error.contains(u"Uso: lumivera"_s));
        // After any failure nothing may reach standard output. Whatever the status, even for help,
        // the scratch folder must still hold only the archive, byte for byte as written.
        if (status != 0)
            QVERIFY(result.output.isEmpty());
        QCOMPARE(entriesOf(m_dir->path()), QStringList{u"Giulia.wmn"_s}); // nothing written
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), bookOf(2));
    }

    // QCommandLineParser words its errors in English; the user reads them in Italian.
    void optionErrorsInItalian_data() {
        // Each problem must be the whole first line of the error after "lumivera: ". The rows
        // cover unknown options, options of other commands, options missing their value, and flags
        // given a value.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown option")
            << QStringList{u"export"_s, u"Giulia"_s, u"--schede"_s} << u"opzione sconosciuta: --schede"_s;
        QTest::newRow("unknown option with a value")
            << QStringList{u"export"_s, u"Giulia"_s, u"--schede=3"_s} << u"opzione sconosciuta: --schede"_s;
        QTest::newRow("cards of a command that takes the whole book")
            << QStringList{u"check"_s, u"Giulia"_s, u"--cards=1"_s} << u"opzione sconosciuta: --cards"_s;
        QTest::newRow("fields of the export") << QStringList{u"export"_s, u"Giulia"_s, u"--campi=Titolo"_s}
                                              << u"opzione sconosciuta: --campi"_s;
        QTest::newRow("missing list of fields")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--campi"_s}
            << u"manca il valore dopo --campi."_s;
        QTest::newRow("missing list of cards")
            << QStringList{u"export"_s, u"Giulia"_s, u"--cards"_s} << u"manca il valore dopo --cards."_s;
        QTest::newRow("unknown short option")
            << QStringList{u"export"_s, u"Giulia"_s, u"-x"_s} << u"opzione sconosciuta: -x"_s;
        // Both unknown options are named in one line, in the order given, with the plural wording,
        // even though the book's name stands between them.
        QTest::newRow("two unknown options") << QStringList{u"export"_s, u"--uno"_s, u"Giulia"_s, u"--due"_s}
                                             << u"opzioni sconosciute: --uno, --due"_s;
        QTest::newRow("an option of another command")
            << QStringList{u"pdf"_s, u"Giulia"_s, u"a.pdf"_s, u"--repair"_s}
            << u"opzione sconosciuta: --repair"_s;
        QTest::newRow("missing value") << QStringList{u"sheet"_s, u"Giulia"_s, u"a.pdf"_s, u"--columns"_s}
                                       << u"manca il valore dopo --columns."_s;
        QTest::newRow("value to an option that takes none")
            << QStringList{u"check"_s, u"Giulia"_s, u"--repair=si"_s}
            << u"l'opzione --repair non vuole un valore: --repair=si"_s;
        // A single dash before the long name is still taken as the quiet flag, and is refused only
        // for its "=1".
        QTest::newRow("value to quiet") << QStringList{u"export"_s, u"Giulia"_s, u"-quiet=1"_s}
                                        << u"l'opzione -quiet non vuole un valore: -quiet=1"_s;
    }
    void optionErrorsInItalian() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        const Result result = lumivera(arguments);
        QCOMPARE(result.status, 2);
        // section(u'\n', 0, 0) takes the first line alone, so nothing in English or otherwise may
        // follow the problem on it.
        QCOMPARE(result.error.section(u'\n', 0, 0), u"lumivera: "_s + problem);
        // A blank line separates the problem from the usage, which must be that of the command
        // given, for example "Uso: lumivera export ".
        QVERIFY(result.error.contains(u"\n\nUso: lumivera %1 "_s.arg(arguments.first())));
        // None of the English words QCommandLineParser uses may appear anywhere in the error. The
        // Italian "opzione" and "valore" contain neither "option" nor "value", so only English
        // text trips this check.
        for (const QString& english : {u"Unknown"_s, u"Missing"_s, u"Unexpected"_s, u"option"_s, u"value"_s})
            QVERIFY2(!result.error.contains(english), qPrintable(result.error));
        QVERIFY(result.output.isEmpty());
        QCOMPARE(entriesOf(m_dir->path()), QStringList{u"Giulia.wmn"_s});
    }

    // A book that is not there; when its name could not be given to a new book, the message says why.
    void missingBookWithTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ordinary name") << u"Nessuno"_s << QString();
        QTest::newRow("device name") << u"CON"_s << u" Il nome \"CON\" è riservato da Windows"_s;
        // A name of 240 characters, which the expected reason calls too long for a book.
        QTest::newRow("too long") << QString(240, u'a') << u" Il nome è troppo lungo"_s;
    }
    void missingBookWithTheReason() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const Result result = lumivera({u"check"_s, name});
        // Status 1: the arguments were right, but the book is not there.
        QCOMPARE(result.status, 1);
        // The message names the scratch folder's path in parentheses. For an ordinary name, the
        // error must be exactly this line and nothing more.
        const QString missing =
            u"lumivera: il book \"%1\" non esiste nella cartella del programma (%2)."_s.arg(name,
                                                                                            m_dir->path());
        QVERIFY2(result.error.startsWith(missing + reason), qPrintable(result.error));
        if (reason.isEmpty())
            QCOMPARE(result.error, missing + u'\n');
    }

    // Books made before the rule for new names, or by hand, still work from the command line.
    void bookWithANameNoLongerGivenStillWorks() {
        // A colon and a question mark in the name. The archive is written under it directly, and
        // export must still find it and read card 2's title from it.
        const QString name = u"Giulia: estate?"_s;
        QVERIFY(writeFile(ProgramFolder::archiveOf(name), bookOf(3)));
        const QString xls = m_dir->filePath(u"Giulia.xls"_s);
        const Result result = lumivera({u"export"_s, name, xls});
        QCOMPARE(result.status, 0);
        QVERIFY(readFile(xls).contains("Ritratto n. 2"));
    }

    // The version the build names the program with, alone on standard output, from the command line and
    // from the executable itself; an argument after it is a mistake the usage explains.
    void versionOfTheProgram() {
        // LUMIVERA_PROJECT_VERSION is set by the build, so the expected line follows whatever
        // version the build gives.
        const QString expected = u"Lumivera "_s + QStringLiteral(LUMIVERA_PROJECT_VERSION) + u"\n"_s;
        Result result = lumivera({u"--version"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, expected);
        QVERIFY(result.error.isEmpty());

        // The same flag with a book name after it is a mistake in the arguments: status 2, and
        // nothing on standard output.
        result = lumivera({u"--version"_s, u"Giulia"_s});
        QCOMPARE(result.status, 2);
        QVERIFY(result.output.isEmpty());
        QVERIFY2(result.error.startsWith(u"lumivera: argomento non previsto: Giulia\n\nUso: lumivera"_s),
                 qPrintable(result.error));

        result = lumivera({u"--help"_s});
        QVERIFY2(result.output.contains(u"\n  --version     mostra la versione del programma\n"_s),
                 qPrintable(result.output));

        // The built executable is also started as a child process, to see the same line on its
        // real standard output and nothing on its standard error.
        QProcess program;
        program.start(QStringLiteral(LUMIVERA_EXECUTABLE), {u"--version"_s});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), expected);
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }

    // --- Special files where the program's files are expected ---------------------------------------
    // A pipe under the name of a book's journal is named, never waited on: the program itself runs in a
    // process of its own from the scratch folder, so a command that waited would be seen to.
    void pipeInPlaceOfTheJournal_data() {
        // export wraps the journal's message in its own sentence about reading the archive; the
        // other commands print it right after "lumivera: ". Import gets a real photo, foto.jpg, so
        // only the journal can stop it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // %1: the journal's path
        const QString journal =
            u"Impossibile aprire il giornale delle modifiche \"%1\": non è un file ma una pipe (FIFO).\n"_s;
        QTest::newRow("export")
            << QStringList{u"export"_s, u"Giulia"_s, u"uscita.xls"_s}
            << u"lumivera: non è stato possibile leggere l'archivio del book \"Giulia\": "_s + journal;
        QTest::newRow("check") << QStringList{u"check"_s, u"Giulia"_s} << u"lumivera: "_s + journal;
        QTest::newRow("portfolio") << QStringList{u"pdf"_s, u"Giulia"_s, u"uscita.pdf"_s}
                                   << u"lumivera: "_s + journal;
        QTest::newRow("import") << QStringList{u"import"_s, u"Giulia"_s, u"foto.jpg"_s}
                                << u"lumivera: "_s + journal;
    }
    void pipeInPlaceOfTheJournal() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // A copy of the executable placed in the scratch folder, where it finds Giulia's archive
        // beside it. It runs with that folder as its working folder, so relative outputs such as
        // uscita.xls would land there.
        const QString program = m_dir->filePath(u"lumivera"_s);
        QVERIFY(QFile::copy(QStringLiteral(LUMIVERA_EXECUTABLE), program));
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QVERIFY(writeFile(m_dir->filePath(u"foto.jpg"_s), jpeg({60, 80}, Qt::red)));
        const QString journal = BookArchive::journalPath(ProgramFolder::archiveOf(u"Giulia"_s));
        // mkfifo only makes the pipe, and no process opens its other end. A command that opened it
        // for reading or writing would block, which the timeout below would then catch.
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        QProcess run;
        run.setWorkingDirectory(m_dir->path());
        run.start(program, arguments);
        // A run still going after 30 s is killed before the failure is reported, so no blocked
        // process outlives the test.
        const bool ended = run.waitForFinished(30000);
        if (!ended)
            run.kill();
        QVERIFY2(ended, "the command waited on the pipe");
        // %1 in the expected text becomes the pipe's path. After the run, the archive must be as
        // written and export must have left no uscita.xls.
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()), error.arg(journal));
        QCOMPARE(run.exitCode(), 1);
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), bookOf(2));
        QVERIFY(!QFile::exists(m_dir->filePath(u"uscita.xls"_s)));
    }

    // --- Outputs onto the program's own files ----------------------------------------------------
    // Run from the program folder, as a user types in it: P is the program folder, U a folder of the
    // user's elsewhere. A refused output writes nothing anywhere; any other file is written where its
    // links lead, and the message names that place.
    void outputOntoKeptFiles_data() {
        QTest::addColumn<QStringList>("arguments"); // after the command's name and the book Giulia
        // In these rows P/ is the program folder and U/ the user's folder, and place() turns them
        // into real paths. A target without a slash stays relative, so "P/x.pdf>Altro.wmn" makes
        // x.pdf point to the Altro.wmn beside it.
        QTest::addColumn<QStringList>("links");     // "link>target"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the whole error line, or the file written
        const auto refused = [](const QString& file, const QString& what) {
            return u"lumivera: il file %1 è %2: scegliere un altro nome.\n"_s.arg(file, what);
        };
        QTest::newRow("a link to another book")
            << QStringList{u"pdf"_s, u"x.pdf"_s} << QStringList{u"P/x.pdf>Altro.wmn"_s} << 1
            << refused(u"\"P/x.pdf\" (che porta a \"P/Altro.wmn\")"_s, u"l'archivio del book \"Altro\""_s);
        QTest::newRow("the password store")
            << QStringList{u"export"_s, u"unins000.dll"_s} << QStringList{} << 1
            << refused(u"\"P/unins000.dll\""_s, u"l'archivio della password di accesso"_s);
        // The expected refusal names this path as card 2's photo, the file the test writes with
        // PhotoStore::photoPath for card 2.
        QTest::newRow("a card's photo")
            << QStringList{u"sheet"_s, u"Book_Zudid/Giulia_Foto_2.jpg"_s} << QStringList{} << 1
            << refused(u"\"P/Book_Zudid/Giulia_Foto_2.jpg\""_s,
                       u"la foto della scheda 2 del book \"Giulia\""_s);
        QTest::newRow("the executable") << QStringList{u"export"_s, u"lumivera"_s} << QStringList{} << 1
                                        << refused(u"\"P/lumivera\""_s, u"il programma Lumivera"_s);
        // The message names the first path given and the last target, not the link in between.
        QTest::newRow("a chain of links")
            << QStringList{u"pdf"_s, u"U/a.pdf"_s}
            << QStringList{u"U/a.pdf>U/b.pdf"_s, u"U/b.pdf>P/unins000.dll"_s} << 1
            << refused(u"\"U/a.pdf\" (che porta a \"P/unins000.dll\")"_s,
                       u"l'archivio della password di accesso"_s);
        // The path is reported resolved, with the folder and its ".." gone.
        QTest::newRow("dot dot") << QStringList{u"export"_s, u"Book_Zudid/../unins000.dll"_s} << QStringList{}
                                 << 1
                                 << refused(u"\"P/unins000.dll\""_s,
                                            u"l'archivio della password di accesso"_s);
        // A link to a folder makes the output's parent lead into the photo folder. The file itself
        // does not exist yet, and is still refused as a file of that folder.
        QTest::newRow("a link to the photo folder")
            << QStringList{u"sheet"_s, u"U/foto/provino.pdf"_s} << QStringList{u"U/foto>P/Book_Zudid"_s} << 1
            << refused(u"\"U/foto/provino.pdf\" (che porta a \"P/Book_Zudid/provino.pdf\")"_s,
                       u"un file della cartella delle foto dei book"_s);
        // Neither this journal nor the numbered backup of the next row exists in the scratch
        // folder. Both are refused by their names alone.
        QTest::newRow("a journal") << QStringList{u"pdf"_s, u"Giulia.wmn-journal"_s} << QStringList{} << 1
                                   << refused(u"\"P/Giulia.wmn-journal\""_s,
                                              u"il giornale delle modifiche del book \"Giulia\""_s);
        QTest::newRow("a backup") << QStringList{u"export"_s, u"Altro.wmn.bak.2"_s} << QStringList{} << 1
                                  << refused(u"\"P/Altro.wmn.bak.2\""_s,
                                             u"una copia di sicurezza dell'archivio del book \"Altro\""_s);
        QTest::newRow("the guide") << QStringList{u"pdf"_s, u"Guida.pdf"_s} << QStringList{} << 1
                                   << refused(u"\"P/Guida.pdf\""_s, u"la guida del programma"_s);
        // The link's own name ends in .wmn. It is refused although it leads to a .pdf that is no
        // archive.
        QTest::newRow("a link named as an archive")
            << QStringList{u"pdf"_s, u"U/copia.wmn"_s} << QStringList{u"U/copia.wmn>U/nuovo.pdf"_s} << 1
            << u"lumivera: il file \"U/copia.wmn\" (che porta a \"U/nuovo.pdf\") è o potrebbe essere "
               u"l'archivio di un book: scegliere un altro nome.\n"_s;
        // Two links pointing at each other cannot be resolved. The message then carries the
        // system's own text for that error in parentheses.
        QTest::newRow("links in a loop") << QStringList{u"pdf"_s, u"U/a.pdf"_s}
                                         << QStringList{u"U/a.pdf>U/b.pdf"_s, u"U/b.pdf>U/a.pdf"_s} << 1
                                         << u"lumivera: non è stato possibile scrivere il file \"U/a.pdf\": "
                                            u"troppi collegamenti simbolici nel "
                                            u"percorso (Too many levels of symbolic links).\n"_s;
        // Successful rows give the place the file must end up. Through a link to a file, the
        // target is written; through a linked folder, the file goes into the folder it leads to.
        QTest::newRow("a new file") << QStringList{u"pdf"_s, u"U/Giulia.pdf"_s} << QStringList{} << 0
                                    << u"U/Giulia.pdf"_s;
        QTest::newRow("a link to a user's file")
            << QStringList{u"pdf"_s, u"U/link.pdf"_s} << QStringList{u"U/link.pdf>U/lettera.pdf"_s} << 0
            << u"U/lettera.pdf"_s;
        QTest::newRow("a new file through a linked folder")
            << QStringList{u"export"_s, u"U/cartella/Giulia.xls"_s}
            << QStringList{u"U/cartella>U/documenti"_s} << 0 << u"U/documenti/Giulia.xls"_s;
    }
    void outputOntoKeptFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, links);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        // Canonical paths, since the temporary folders may lie behind links and the messages name
        // resolved places.
        const QString program = QFileInfo(m_dir->path()).canonicalFilePath();
        const QString userFolder = QFileInfo(user.path()).canonicalFilePath();
        // "P/x" becomes the program folder's path plus "/x", because mid(1) drops only the letter
        // and keeps the slash. Text with no such prefix passes unchanged.
        const auto place = [&](const QString& written) -> QString {
            if (written.startsWith(u"P/"_s))
                return program + written.mid(1);
            if (written.startsWith(u"U/"_s))
                return userFolder + written.mid(1);
            return written;
        };
        // The same swap inside a message, where each path follows a double quote; a "P/" anywhere
        // else in the text is left alone.
        const auto placesIn = [&](QString text) -> QString {
            return text.replace(u"\"P/"_s, u'"' + program + u'/')
                .replace(u"\"U/"_s, u'"' + userFolder + u'/');
        };
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Altro"_s), bookOf(1)));
        // The kept files the rows aim at, each with short content of its own, so that any
        // overwrite shows in the snapshots taken below.
        QVERIFY(writeFile(ProgramFolder::passwordStore(), "[Accesso]\nValore=00\n"));
        QVERIFY(writeFile(ProgramFolder::guide(), "%PDF guida"));
        QVERIFY(writeFile(ProgramFolder::file(u"lumivera"_s), "programma"));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({60, 80}, Qt::red)));
        QVERIFY(writeFile(user.filePath(u"lettera.pdf"_s), "lettera"));
        QVERIFY(QDir().mkpath(user.filePath(u"documenti"_s)));
        // Links are made after every file exists. Targets with a slash become real paths, and the
        // others stay relative to the link's own folder.
        for (const QString& link : links) {
            const QString target = link.section(u'>', 1);
            QVERIFY(
                QFile::link(target.contains(u'/') ? place(target) : target, place(link.section(u'>', 0, 0))));
        }
        // Snapshots taken before the run. The program folder must match its snapshot after every
        // row, and the user's folder after every refusal.
        const QMap<QString, QByteArray> programBefore = contentsOf(program);
        const QMap<QString, QByteArray> userBefore = contentsOf(userFolder);

        // The command runs with the program folder as current folder, as a user typing in it
        // would. The previous current folder is put back before any comparison.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(program));
        // The output path is placed first, then the book's name is inserted before it, giving
        // command, Giulia, file.
        QStringList given = arguments;
        given[1] = place(given[1]);
        given.insert(1, u"Giulia"_s);
        const Result result = lumivera(given);
        QVERIFY(QDir::setCurrent(before));

        QCOMPARE(result.status, status);
        QCOMPARE(contentsOf(program), programBefore);
        if (status == 1) {
            QCOMPARE(result.error, placesIn(said));
            QVERIFY(result.output.isEmpty());
            QCOMPARE(contentsOf(userFolder), userBefore);
            return;
        }
        const QString written = place(said);
        QVERIFY2(result.output.contains(written), qPrintable(result.output));
        // An export must hold card 3's title, and the PDFs must begin with the PDF header.
        const QByteArray content = readFile(written);
        QVERIFY(arguments.first() == u"export"_s ? content.contains("Ritratto n. 3")
                                                 : content.startsWith("%PDF"));
        for (const QString& link : links) // a link stays a link
            QVERIFY(QFileInfo(place(link.section(u'>', 0, 0))).isSymLink());
    }

    // The program folder or the photo folder mounted a second time at M, a folder of the user's: the
    // same files by a path that shares nothing with theirs are refused as the files themselves, and
    // nothing is written anywhere.
    void outputThroughAnotherMount_data() {
        // M/ stands for the mount point. Through it the program's files have paths that share no
        // prefix with the program folder, yet each must be named for what it is.
        QTest::addColumn<QString>("mounted"); // P the program folder, F the photo folder
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        const auto refused = [](const QString& file, const QString& what) {
            return u"lumivera: il file \"%1\" è %2: scegliere un altro nome.\n"_s.arg(file, what);
        };
        QTest::newRow("export over a card's photo")
            << u"P"_s << QStringList{u"export"_s, u"M/Book_Zudid/Giulia_Foto_1.jpg"_s}
            << refused(u"M/Book_Zudid/Giulia_Foto_1.jpg"_s, u"la foto della scheda 1 del book \"Giulia\""_s);
        QTest::newRow("export over the password store")
            << u"P"_s << QStringList{u"export"_s, u"M/unins000.dll"_s}
            << refused(u"M/unins000.dll"_s, u"l'archivio della password di accesso"_s);
        QTest::newRow("contact sheet over the executable")
            << u"P"_s << QStringList{u"sheet"_s, u"M/lumivera"_s}
            << refused(u"M/lumivera"_s, u"il programma Lumivera"_s);
        // Altro has no journal yet; the name alone, seen through the mount, is refused.
        QTest::newRow("portfolio over a book's journal, not made yet")
            << u"P"_s << QStringList{u"pdf"_s, u"M/Altro.wmn-journal"_s}
            << refused(u"M/Altro.wmn-journal"_s, u"il giornale delle modifiche del book \"Altro\""_s);
        QTest::newRow("portfolio among the photos")
            << u"P"_s << QStringList{u"pdf"_s, u"M/Book_Zudid/portfolio.pdf"_s}
            << refused(u"M/Book_Zudid/portfolio.pdf"_s, u"un file della cartella delle foto dei book"_s);
        QTest::newRow("photo folder: export over a card's photo")
            << u"F"_s << QStringList{u"export"_s, u"M/Giulia_Foto_2.jpg"_s}
            << refused(u"M/Giulia_Foto_2.jpg"_s, u"la foto della scheda 2 del book \"Giulia\""_s);
        QTest::newRow("photo folder: contact sheet into it")
            << u"F"_s << QStringList{u"sheet"_s, u"M/provino.pdf"_s}
            << refused(u"M/provino.pdf"_s, u"un file della cartella delle foto dei book"_s);
    }
    void outputThroughAnotherMount() {
        QFETCH(QString, mounted);
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString program = QFileInfo(m_dir->path()).canonicalFilePath();
        const QString at = QFileInfo(user.path()).canonicalFilePath() + u"/montato"_s;
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Altro"_s), bookOf(1)));
        QVERIFY(writeFile(ProgramFolder::passwordStore(), "[Accesso]\nValore=00\n"));
        QVERIFY(writeFile(ProgramFolder::file(u"lumivera"_s), "programma"));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({60, 80}, Qt::blue)));
        // Where the bind mount cannot be made, the row is skipped with the reason BindMount gives.
        const BindMount mount(mounted == u"P"_s ? program : PhotoStore::folder(), at);
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.whyNot()));
        // Both mounted folders lie inside the program folder, so its one snapshot covers every
        // file reachable through the mount point as well.
        const QMap<QString, QByteArray> before = contentsOf(program);

        QStringList given = arguments;
        // "M/unins000.dll" becomes the mount point followed by "/unins000.dll": only the letter M
        // is replaced.
        given[1] = at + given[1].mid(1);
        given.insert(1, u"Giulia"_s);
        const Result result = lumivera(given);

        QCOMPARE(result.status, 1);
        // The message keeps the path as given, through the mount, and not the program folder's
        // path.
        QCOMPARE(result.error, QString(said).replace(u"\"M/"_s, u'"' + at + u'/'));
        QVERIFY(result.output.isEmpty());
        QCOMPARE(contentsOf(program), before);
    }

    // An output is never put in place of something that is no regular file: the replacement would
    // leave a file where a device, a pipe or a folder was (as root, over /dev/null itself).
    void outputOntoSpecialFiles_data() {
        QTest::addColumn<QString>("kind"); // what the test makes at U/speciale
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        const auto refused = [](const QString& file, const QString& what) {
            return u"lumivera: non è stato possibile scrivere il file %1: non è un file ma %2.\n"_s.arg(file,
                                                                                                        what);
        };
        QTest::newRow("export onto a device") << u"device"_s << QStringList{u"export"_s, u"U/speciale"_s}
                                              << refused(u"\"U/speciale\""_s, u"un dispositivo"_s);
        QTest::newRow("portfolio onto a terminal") << u"terminal"_s << QStringList{u"pdf"_s, u"U/speciale"_s}
                                                   << refused(u"\"U/speciale\""_s, u"un terminale"_s);
        QTest::newRow("contact sheet onto a pipe") << u"pipe"_s << QStringList{u"sheet"_s, u"U/speciale"_s}
                                                   << refused(u"\"U/speciale\""_s, u"una pipe (FIFO)"_s);
        QTest::newRow("export onto a pipe") << u"pipe"_s << QStringList{u"export"_s, u"U/speciale"_s}
                                            << refused(u"\"U/speciale\""_s, u"una pipe (FIFO)"_s);
        QTest::newRow("portfolio onto a socket") << u"socket"_s << QStringList{u"pdf"_s, u"U/speciale"_s}
                                                 << refused(u"\"U/speciale\""_s, u"un socket"_s);
        QTest::newRow("export onto a folder") << u"folder"_s << QStringList{u"export"_s, u"U/speciale"_s}
                                              << refused(u"\"U/speciale\""_s, u"una cartella"_s);
        QTest::newRow("portfolio onto a folder") << u"folder"_s << QStringList{u"pdf"_s, u"U/speciale"_s}
                                                 << refused(u"\"U/speciale\""_s, u"una cartella"_s);
        QTest::newRow("contact sheet onto a folder")
            << u"folder"_s << QStringList{u"sheet"_s, u"U/speciale"_s}
            << refused(u"\"U/speciale\""_s, u"una cartella"_s);
        QTest::newRow("portfolio through a link to a device")
            << u"device"_s << QStringList{u"pdf"_s, u"U/collegamento.pdf"_s}
            << refused(u"\"U/collegamento.pdf\" (che porta a \"U/speciale\")"_s, u"un dispositivo"_s);
    }
    void outputOntoSpecialFiles() {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString folder = QFileInfo(user.path()).canonicalFilePath();
        const QString special = folder + u"/speciale"_s;
        const QByteArray name = QFile::encodeName(special);
        // Creating character devices with mknod needs root; pipes, sockets and folders do not, so
        // only those rows run for other users.
        if ((kind == u"device"_s || kind == u"terminal"_s) && ::geteuid() != 0)
            QSKIP("mknod needs root");
        if (kind == u"device"_s) // as /dev/null
            QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        else if (kind == u"terminal"_s) // as the first terminal window's
            QCOMPARE(::mknod(name.constData(), S_IFCHR | 0620, makedev(136, 0)), 0);
        else if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(special));
        else
            QVERIFY(makeSocket(special));
        // Made for every row, though only the last row writes through it. It holds the special
        // file's absolute path.
        QVERIFY(QFile::link(special, folder + u"/collegamento.pdf"_s));
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        // lstat reads the node itself, not what a link leads to. Equal mode, device number and
        // inode before and after show that the very same node is still there, not a new file of
        // the same name.
        struct stat before {};
        QCOMPARE(::lstat(name.constData(), &before), 0);
        const QStringList entries = entriesOf(folder);

        // arguments[1] starts with "U", which mid(1) drops, so "U/speciale" becomes the folder's
        // path plus "/speciale".
        const Result result = lumivera({arguments[0], u"Giulia"_s, folder + arguments[1].mid(1)});

        QCOMPARE(result.status, 1);
        QCOMPARE(result.error, QString(said).replace(u"\"U/"_s, u'"' + folder + u'/'));
        QVERIFY(result.output.isEmpty());
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode); // still what it was
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(after.st_ino, before.st_ino);
        // No entry was added or removed, so a refused output left no temporary file in the
        // target's folder either.
        QCOMPARE(entriesOf(folder), entries);
    }

    // "-" writes the file to standard output, which then holds the file alone: the very bytes the
    // command writes to a file, and no line of confirmation on either stream.
    void outputToStandardOutput_data() {
        QTest::addColumn<QStringList>("arguments"); // after the book's name; "F" the file
        QTest::newRow("export") << QStringList{u"export"_s, u"F"_s};
        QTest::newRow("export of some cards") << QStringList{u"export"_s, u"F"_s, u"--cards"_s, u"2-3"_s};
        QTest::newRow("portfolio") << QStringList{u"pdf"_s, u"F"_s};
        QTest::newRow("contact sheet") << QStringList{u"sheet"_s, u"F"_s, u"--columns"_s, u"2"_s};
    }
    void outputToStandardOutput() {
        QFETCH(QStringList, arguments);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({60, 80}, Qt::red)));
        const QString file = m_dir->filePath(u"uscita"_s);
        // First, the same command writes to a real file. This gives the bytes and the standard
        // error that "-" must reproduce exactly.
        QStringList toFile = arguments;
        toFile.replace(1, file);
        toFile.insert(1, u"Giulia"_s);
        const Ran written = runProgram(toFile);
        QCOMPARE(written.status, 0);
        const QByteArray expected = readFile(file);
        // Over 500 bytes, so two empty or near-empty outputs cannot make the comparison below
        // pass.
        QVERIFY(expected.size() > 500);
        // The file is removed before the folder is listed, so the listing after the "-" run shows
        // whether anything was left behind.
        QVERIFY(QFile::remove(file));
        const QStringList entries = entriesOf(m_dir->path());

        QStringList toStandardOutput = arguments;
        toStandardOutput.replace(1, u"-"_s);
        toStandardOutput.insert(1, u"Giulia"_s);
        // runProgram keeps standard output as raw bytes, which a byte-for-byte comparison with a
        // PDF needs.
        const Ran ran = runProgram(toStandardOutput);
        // Standard error says only what the file to a path made it say (the portfolio names the small
        // photo of card 2).
        QCOMPARE(ran.error, written.error);
        // Every other command writes nothing on standard error, so any added progress or
        // confirmation line fails here.
        QCOMPARE(ran.error.isEmpty(), arguments.first() != u"pdf"_s);
        QCOMPARE(ran.status, 0);
        QVERIFY(ran.output == expected);
        QCOMPARE(entriesOf(m_dir->path()), entries); // no file named "-", nothing left behind
    }

    // /dev/stdout is refused for what it leads to, here the pipe the test reads, with the system's own
    // words only for links that really go round.
    void outputToDevStdout() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        // runProgram starts the executable with its standard output on a pipe, so /dev/stdout
        // leads there.
        const Ran ran = runProgram({u"export"_s, u"Giulia"_s, u"/dev/stdout"_s});
        // The refusal names only the pipe, with no system text in parentheses, unlike the looping
        // links in outputOntoKeptFiles.
        QCOMPARE(ran.error,
                 u"lumivera: non è stato possibile scrivere il file \"/dev/stdout\": non è un file "
                 u"ma una pipe (FIFO).\n"_s);
        QCOMPARE(ran.status, 1);
        // Not a byte reached the pipe.
        QCOMPARE(ran.output, QByteArray());
    }

    // The help of export says what "-" does.
    void helpSaysWhatTheDashDoes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("said");
        QTest::newRow("export")
            << u"export"_s
            << u"(senza <file>, nel file di esportazione della cartella del programma; con - al "
               u"posto di <file>, sullo standard output)."_s;
        QTest::newRow("pdf") << u"pdf"_s << u"(con - al posto di <file.pdf>, sullo standard output)."_s;
        QTest::newRow("sheet") << u"sheet"_s << u"(con - al posto di <file.pdf>, sullo standard output)."_s;
    }
    void helpSaysWhatTheDashDoes() {
        QFETCH(QString, command);
        QFETCH(QString, said);
        const Result result = lumivera({command, u"--help"_s});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.output.contains(said), qPrintable(result.output));
    }

    // --- Export ----------------------------------------------------------------------------------
    // The file is the one the export window writes for the same book, to the same place by default.
    void exportIsTheWindowsExport() {
        // 300 cards, so the file has many rows; card 7's title is among those that need escaping.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(300)));
        {
            // The window and the two fakes live in this block, so all of them are gone before the
            // command line runs.
            FakeMessages messages;
            FakeShell shell;
            ExportWindow window;
            window.setArchivePath(ProgramFolder::archiveOf(u"Giulia"_s));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // After the click on the picture named cmdEsporta, the export file must be at
            // ProgramFolder::exportFile(), where it is read just below.
            QTest::mouseClick(window.findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        }
        const QByteArray fromWindow = readFile(ProgramFolder::exportFile());
        // Card 7's title as escaped in the window's file: & and < become entities, while > stays
        // as it is.
        QVERIFY(fromWindow.contains("Citt\xE0 &amp; &lt;mare> n. 7"));
        // The file is removed so that the command's default export is seen to make it anew, byte
        // for byte the window's.
        QVERIFY(QFile::remove(ProgramFolder::exportFile()));

        Result result = lumivera({u"export"_s, u"Giulia"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(readFile(ProgramFolder::exportFile()), fromWindow);
        QCOMPARE(result.output,
                 u"Esportazione del book \"Giulia\" completata: %1\n"_s.arg(ProgramFolder::exportFile()));

        const QString chosen = m_dir->filePath(u"altrove/Giulia.xls"_s);
        QVERIFY(QDir().mkpath(m_dir->filePath(u"altrove"_s)));
        // A path the user chose, in a folder created first. With --quiet given too, the file is
        // still the window's bytes.
        result = lumivera({u"export"_s, u"Giulia"_s, chosen, u"--quiet"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(readFile(chosen), fromWindow);
    }

    // An export that cannot be written says so and leaves what was there.
    void exportThatCannotBeWritten() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        const QString blocked = m_dir->filePath(u"cartella.xls"_s);
        QVERIFY(QDir().mkpath(blocked + u"/dentro"_s)); // a folder where the file should go
        Result result = lumivera({u"export"_s, u"Giulia"_s, blocked});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.error.startsWith(
                     u"lumivera: non è stato possibile scrivere il file \"%1\""_s.arg(blocked)),
                 qPrintable(result.error));
        // The folder in the way, and what it holds, are left as they were.
        QVERIFY(QFileInfo(blocked + u"/dentro"_s).isDir());

        // A path whose parent folder does not exist fails as well, and the command does not create
        // that folder.
        result = lumivera({u"export"_s, u"Giulia"_s, m_dir->filePath(u"manca/Giulia.xls"_s)});
        QCOMPARE(result.status, 1);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"manca"_s)));
    }

    // --- The portfolio ---------------------------------------------------------------------------
    void portfolioHasOneCardPageEach() {
        // Card 1 gets a wide photo and card 4 a tall one; card 5 gets a file that is no JPEG;
        // cards 2 and 3 get none.
        const int cards = 5;
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(cards)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({1200, 900}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 4), jpeg({900, 1200}, Qt::blue)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 5), "questo non è un jpeg"));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        const Result result = lumivera({u"pdf"_s, u"Giulia"_s, pdf});
        QCOMPARE(result.status, 0);
        // Only the path written, on a single line.
        QCOMPARE(result.output, u"Scritto %1\n"_s.arg(pdf));
        // No progress where standard error is no terminal; the photo left out is named.
        QCOMPARE(result.error,
                 u"lumivera: foto non stampata. Scheda 5: il file della foto è danneggiato o non "
                 u"contiene un'immagine leggibile.\n"_s);

        // One page per card, whether its photo printed, failed or was never there.
        QCOMPARE(pagesOf(pdf), cards);
        QVERIFY_SOUND_PDF(pdf);
        // The document's title is the book's name.
        QVERIFY(poppler(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Title:\\s+Giulia\\n"_s)));
        for (int page = 1; page <= cards; ++page) {
            const QString number = QString::number(page);
            // The text of one page, with -f and -l given the same number.
            const QString text = poppler(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s});
            const CardRecord expected = card(page);
            for (CardRecord::Field field : {CardRecord::Titolo, CardRecord::Data, CardRecord::Location})
                QVERIFY2(text.contains(expected.field(field)), qPrintable(text));
            QVERIFY2(!text.contains(u"nota "_s) && !text.contains(u"NOTE"_s),
                     qPrintable(text)); // not by default
            QVERIFY(text.contains(u"Giulia"_s));
        }
        // One picture for each card with a photo: cards 1 and 4.
        const QStringList images =
            poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n', Qt::SkipEmptyParts);
        // Column 0 of each image line is its page. The photos of cards 1 and 4 give one image
        // each, and card 5's damaged file gives none.
        QStringList pages;
        for (const QString& line : images.mid(2))
            pages << line.simplified().section(u' ', 0, 0);
        QCOMPARE(pages, (QStringList{u"1"_s, u"4"_s}));
    }

    // --campi chooses the fields printed: by default every one but Giudizio and Note; the contact sheet
    // prints the title and the date when they are chosen.
    void outputsPrintTheFieldsChosen_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("portfolio, by default")
            << QStringList{u"pdf"_s} << QStringList{u"Ritratto n. 1"_s, u"Luogo1"_s, u"Marco Rossi"_s}
            << QStringList{u"nota 1"_s, u"NOTE"_s, u"GIUDIZIO"_s, u"Bella luce"_s};
        // Names are matched whatever their case and whatever spaces surround them. Giudizio and
        // Note print, while Location, Fotografo and Data do not.
        QTest::newRow("portfolio, chosen")
            << QStringList{u"pdf"_s, u"--campi"_s, u" giudizio , Note,Titolo"_s}
            << QStringList{u"Ritratto n. 1"_s, u"nota 1"_s, u"GIUDIZIO"_s, u"Bella luce"_s}
            << QStringList{u"Luogo1"_s, u"LOCATION"_s, u"Marco Rossi"_s, u"Data scatto"_s};
        // The contact sheet shows "Scheda 1" under the thumbnail whatever the fields. Card 1's
        // date is 02/03/2024, since 1 % 28 + 1 = 2.
        QTest::newRow("contact sheet, by default")
            << QStringList{u"sheet"_s} << QStringList{u"Scheda 1"_s, u"Ritratto n. 1"_s, u"02/03/2024"_s}
            << QStringList{u"nota 1"_s, u"Bella luce"_s};
        // Data and Note chosen: the date shows and the title does not. The note stays off too,
        // since the sheet prints only title and date.
        QTest::newRow("contact sheet, the date alone")
            << QStringList{u"sheet"_s, u"--campi=Data,Note"_s} << QStringList{u"Scheda 1"_s, u"02/03/2024"_s}
            << QStringList{u"Ritratto"_s, u"nota 1"_s};
    }
    void outputsPrintTheFieldsChosen() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        // A one-card book whose card also has a Giudizio, so "Bella luce" tells the chosen field
        // sets from the default.
        CardRecord one = card(1);
        one.setField(CardRecord::Giudizio, u"Bella luce"_s);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf({one})));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        // The book and the file go right after the command, and any options after them.
        const Result result = lumivera(QStringList{arguments.first(), u"Giulia"_s, pdf} + arguments.mid(1));
        QCOMPARE(result.status, 0);
        // Card 1 has no photo file, so nothing may be said on standard error.
        QCOMPARE(result.error, QString());
        const QString text = poppler(u"pdftotext"_s, {pdf, u"-"_s});
        for (const QString& shown : printed)
            QVERIFY2(text.contains(shown), qPrintable(shown + u" in "_s + text));
        for (const QString& hidden : absent)
            QVERIFY2(!text.contains(hidden), qPrintable(hidden + u" in "_s + text));
    }

    // A photo the portfolio's page would print below 150 ppi is named on standard error before the
    // file is written, which is written all the same; the contact sheet, whose thumbnails are never
    // enlarged, says nothing.
    void smallPhotosAreNamedOnStandardError() {
        // Three photo sizes: 100 × 100 and 300 × 200 are reported with the ppi they would print
        // at, while 1200 × 1100 passes.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({100, 100}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({1200, 1100}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 3), jpeg({300, 200}, Qt::red)));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        Result result = lumivera({u"pdf"_s, u"Giulia"_s, pdf});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, u"Scritto %1\n"_s.arg(pdf));
        // One line per small photo, in card order, each with the card's title and pixel size; the
        // file is written anyway, with status 0.
        QCOMPARE(result.error, u"lumivera: foto troppo piccola per la pagina, stampata a meno di 150 ppi. "
                               u"Scheda 1 (Ritratto n. 1): "
                               u"100 × 100 pixel, 15 ppi.\n"
                               u"lumivera: foto troppo piccola per la pagina, stampata a meno di 150 ppi. "
                               u"Scheda 3 (Ritratto n. 3): "
                               u"300 × 200 pixel, 41 ppi.\n"_s);
        QCOMPARE(pagesOf(pdf), 3);
        // With --cards 2-3 only card 3 is named: the warnings cover the chosen cards alone.
        result = lumivera({u"pdf"_s, u"Giulia"_s, pdf, u"--cards"_s, u"2-3"_s});
        QCOMPARE(result.error,
                 u"lumivera: foto troppo piccola per la pagina, stampata a meno di 150 ppi. Scheda 3 "
                 u"(Ritratto n. 3): 300 × 200 pixel, 41 ppi.\n"_s);
        // The contact sheet over the same file names no small photo.
        result = lumivera({u"sheet"_s, u"Giulia"_s, pdf});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.error, QString());
    }

    // A photo file the program cannot read is printed as no photo, and said card by card; a card
    // without a photo file, or with the placeholder, is no photo left out.
    void outputsNameThePhotosTheyLeaveOut_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("portfolio") << QStringList{u"pdf"_s};
        QTest::newRow("contact sheet") << QStringList{u"sheet"_s};
        QTest::newRow("contact sheet of two cards") << QStringList{u"sheet"_s, u"--cards"_s, u"2,4"_s};
    }
    void outputsNameThePhotosTheyLeaveOut() {
        QFETCH(QStringList, command);
        // Card 1 gets a small readable photo, card 2 a JPEG claiming a huge size, and card 3 no
        // file. Card 4 gets a file that is no JPEG, card 5 the placeholder. Only cards 2 and 4 are
        // left out and named.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(5)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({120, 90}, Qt::red)));
        // 16512 × 16000 = 264,192,000 pixels, over the 250 million the message gives as the limit.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2),
                          withDeclaredSize(jpeg({64, 62}, Qt::blue), {16512, 16000})));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 4), "questo non è un jpeg"));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 5), PhotoStore::placeholderPhotoFile()));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        const Result result = lumivera(QStringList{command.first(), u"Giulia"_s, pdf} + command.mid(1));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, u"Scritto %1\n"_s.arg(pdf));
        // The portfolio first says that card 1's photo is too small for its page.
        const QString small = command.first() == u"pdf"_s
                                  ? u"lumivera: foto troppo piccola per la pagina, stampata a "
                                    u"meno di 150 ppi. Scheda 1 (Ritratto n. 1): 120 × 90 "
                                    u"pixel, 16 ppi.\n"_s
                                  : QString();
        // The sheet of cards 2 and 4 says the same two lines as the whole book, since those are
        // exactly the cards whose photo is left out.
        QCOMPARE(
            result.error,
            small +
                u"lumivera: foto non stampata. Scheda 2: la foto è troppo grande: 16512 × 16000 pixel, il "
                u"programma ne legge al più 250 milioni.\n"
                u"lumivera: foto non stampata. Scheda 4: il file della foto è danneggiato o non contiene "
                u"un'immagine leggibile.\n"_s);
        QVERIFY_SOUND_PDF(pdf);
    }

    void pdfThatCannotBeWrittenLeavesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("portfolio") << u"pdf"_s;
        QTest::newRow("contact sheet") << u"sheet"_s;
    }
    void pdfThatCannotBeWrittenLeavesNothing() {
        QFETCH(QString, command);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        // A folder in the way is refused before anything is made (outputOntoSpecialFiles); a folder
        // that is not there fails the writing itself.
        const QString blocked = m_dir->filePath(u"manca/Giulia.pdf"_s);
        Result result = lumivera({command, u"Giulia"_s, blocked});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.error.startsWith(
                     u"lumivera: Non è stato possibile scrivere il file \"%1\""_s.arg(blocked)),
                 qPrintable(result.error));
        // Neither the missing folder nor any temporary file was made: the scratch folder holds the
        // archive alone.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"manca"_s)));
        QCOMPARE(entriesOf(m_dir->path()), (QStringList{u"Giulia.wmn"_s}));

        // A book without cards gives no file either.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Vuoto"_s), {}));
        // An empty archive file is a book without cards.
        result = lumivera({command, u"Vuoto"_s, m_dir->filePath(u"Vuoto.pdf"_s)});
        QCOMPARE(result.status, 1);
        // Status 1 and no PDF, since there is no card to print.
        QCOMPARE(result.error, u"lumivera: L'archivio non contiene nessuna scheda.\n"_s);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"Vuoto.pdf"_s)));
    }

    // A JPEG photo that needs neither turning nor shrinking goes into the file as its own bytes; any
    // other is decoded at the decoder's smallest scale that still fills its box at 300 dpi (the card
    // page's photo box is 2220 x 2091 dots, a thumbnail's of 12 columns 136 x 136), turned upright and
    // encoded again; CMYK as Adobe's programs write it comes out in its own colours.
    void photosInPdfFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<bool>("verbatim");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("colourSpace");
        QTest::addColumn<QColor>("colour");
        const QColor red(Qt::red);
        QTest::newRow("within 300 dpi, as it is")
            << u"pdf"_s << jpeg({1200, 900}, red) << true << QSize(1200, 900) << u"rgb"_s << red;
        // Exactly 2220 pixels wide, the photo box's width at 300 dpi, so its bytes go in
        // unchanged.
        QTest::newRow("the box's width, as it is")
            << u"pdf"_s << jpeg({2220, 1500}, red) << true << QSize(2220, 1500) << u"rgb"_s << red;
        // 2221 pixels is one over the box. Half scale would give 1110, under 2220, so it is
        // decoded at full scale and encoded again.
        QTest::newRow("one dot wider, decoded at full scale")
            << u"pdf"_s << jpeg({2221, 1500}, red) << false << QSize(2221, 1500) << u"rgb"_s << red;
        QTest::newRow("grey, as it is") << u"pdf"_s << greyJpeg({800, 600}, 100) << true << QSize(800, 600)
                                        << u"gray"_s << QColor(100, 100, 100);
        // Half of 5000 × 3000 is 2500 × 1500, still at least 2220 wide; a quarter would be 1250,
        // too narrow.
        QTest::newRow("large, at half scale")
            << u"pdf"_s << jpeg({5000, 3000}, red) << false << QSize(2500, 1500) << u"rgb"_s << red;
        // 9000 × 900 must still span 2220 across. A quarter gives 2250 × 225, while an eighth
        // would give 1125, too narrow.
        QTest::newRow("wide, at a quarter")
            << u"pdf"_s << jpeg({9000, 900}, red) << false << QSize(2250, 225) << u"rgb"_s << red;
        // EXIF orientation 6 swaps the sides, so the 300 × 200 stored image becomes 200 × 300
        // upright and cannot go in as its own bytes.
        QTest::newRow("turned, small") << u"pdf"_s << withOrientation(jpeg({300, 200}, red), 6) << false
                                       << QSize(200, 300) << u"rgb"_s << red;
        // Half of 5000 × 3000, turned upright, is 1500 × 2500; its height of 2500 still covers the
        // box's 2091 dots.
        QTest::newRow("turned, large, at half scale")
            << u"pdf"_s << withOrientation(jpeg({5000, 3000}, red), 6) << false << QSize(1500, 2500)
            << u"rgb"_s << red;
        // Orientation 2 mirrors without turning. The size stays 300 × 200, but the bytes are
        // decoded and encoded again.
        QTest::newRow("mirrored, small") << u"pdf"_s << withOrientation(jpeg({300, 200}, red), 2) << false
                                         << QSize(300, 200) << u"rgb"_s << red;
        // A 64 × 48 CMYK fixture comes out as RGB, and its middle must look close to (220, 30,
        // 30).
        QTest::newRow("CMYK") << u"pdf"_s << readFile(QStringLiteral(LUMIVERA_FIXTURES "/photo-cmyk-red.jpg"))
                              << false << QSize(64, 48) << u"rgb"_s << QColor(220, 30, 30);
        // Twelve columns make each thumbnail box 136 × 136 dots. An eighth of 4000 × 3000, 500 ×
        // 375, still covers it.
        QTest::newRow("thumbnail, at an eighth")
            << u"sheet"_s << jpeg({4000, 3000}, red) << false << QSize(500, 375) << u"rgb"_s << red;
        // 120 × 90 is already within 300 dpi in a 136-dot box, so its bytes go in unchanged.
        QTest::newRow("thumbnail within 300 dpi, as it is")
            << u"sheet"_s << jpeg({120, 90}, red) << true << QSize(120, 90) << u"rgb"_s << red;
    }
    void photosInPdfFiles() {
        QFETCH(QString, command);
        QFETCH(QByteArray, photo);
        QFETCH(bool, verbatim);
        QFETCH(QSize, pixels);
        QFETCH(QString, colourSpace);
        QFETCH(QColor, colour);
        QVERIFY(!photo.isEmpty());
        // Two cards, with a photo for card 1 only, so exactly one image is expected.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), photo));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        QStringList arguments{command, u"Giulia"_s, pdf};
        // Twelve columns, the thumbnail size the sheet rows are worked out for.
        if (command == u"sheet"_s)
            arguments << u"--columns"_s << u"12"_s;
        QCOMPARE(lumivera(arguments).status, 0);
        QVERIFY_SOUND_PDF(pdf);

        const QList<PdfImage> images = imagesOf(pdf);
        QCOMPARE(images.size(), 1); // the second card has no photo
        QCOMPARE(images[0].page, 1);
        QCOMPARE(images[0].size, pixels);
        QCOMPARE(images[0].colour, colourSpace);
        // Every row ends up JPEG-encoded in the PDF, whether copied as it was or encoded again.
        QCOMPARE(images[0].encoding, u"jpeg"_s);
        // The photo's own bytes appear inside the PDF only in the rows marked verbatim.
        QCOMPARE(readFile(pdf).contains(photo), verbatim);
        // The middle of the photo's box: the card page's photo area, or the first thumbnail's square.
        const QPointF middle =
            command == u"pdf"_s ? QPointF(11 + 94, 26 + 88.5) : QPointF(14 + 5.75, 12 + 5.75);
        // 2220 × 2091 dots at 300 dpi are about 188 × 177 mm; their halves, 94 and 88.5 mm, are
        // added to the box's corner at (11, 26) mm. A 136-dot thumbnail is 11.5 mm, half of it
        // 5.75, from its corner at (14, 12) mm.
        const QColor seen = colourAt(pdf, middle);
        // Each channel must be within 23 of the expected value, which leaves room for JPEG
        // encoding and the coarse 50 dpi rendering.
        QVERIFY2(std::abs(seen.red() - colour.red()) < 24 && std::abs(seen.green() - colour.green()) < 24 &&
                     std::abs(seen.blue() - colour.blue()) < 24,
                 qPrintable(seen.name()));
    }

    // A PDF file that cannot be finished leaves the earlier file as it was, and nothing beside it.
    void failedPdfKeepsTheEarlierFile_data() { pdfThatCannotBeWrittenLeavesNothing_data(); }
    void failedPdfKeepsTheEarlierFile() {
        QFETCH(QString, command);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(3)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({1200, 900}, Qt::red)));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        // An earlier file at the target, whose bytes must survive the failed write.
        const QByteArray earlier = "%PDF-1.4 il portfolio di ieri";
        QVERIFY(writeFile(pdf, earlier));
        const QStringList entries = entriesOf(m_dir->path());
        Result result;
        {
            // The disk fills up at the new file's third step (the first one opens it).
            FaultyReplacer faulty(3, FaultyFileSystem::Kind::DiskFull);
            result = lumivera({command, u"Giulia"_s, pdf});
            // struck() confirms the fault really happened, so the failure seen is the injected
            // one.
            QVERIFY(faulty.struck());
        }
        QCOMPARE(result.status, 1);
        QVERIFY2(
            result.error.startsWith(u"lumivera: Non è stato possibile scrivere il file \"%1\": "_s.arg(pdf)),
            qPrintable(result.error));
        QCOMPARE(readFile(pdf), earlier);
        // No temporary file is left beside it either.
        QCOMPARE(entriesOf(m_dir->path()), entries);
    }

    // --- The contact sheet -----------------------------------------------------------------------
    void contactSheetPages_data() {
        // With 4 columns a page holds 16 cards, so 17 take 2 pages and 100 take 7 (100 / 16 =
        // 6.25, rounded up). With 2 columns a page holds 4, so 100 cards take 25.
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 card") << 1 << 4 << 1;
        QTest::newRow("16 cards, a full page") << 16 << 4 << 1;
        QTest::newRow("17 cards") << 17 << 4 << 2;
        QTest::newRow("100 cards") << 100 << 4 << 7;
        QTest::newRow("100 cards, 2 columns") << 100 << 2 << 25;
    }
    void contactSheetPages() {
        QFETCH(int, cards);
        QFETCH(int, columns);
        QFETCH(int, pages);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(cards)));
        // Only card 1 has a photo, a large one of 4000 × 3000.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({4000, 3000}, Qt::green)));
        const QString pdf = m_dir->filePath(u"Provino.pdf"_s);
        QStringList arguments{u"sheet"_s, u"Giulia"_s, pdf};
        // 4 columns is what the command uses without the option, so the option is given only for
        // other counts.
        if (columns != 4)
            arguments << u"--columns"_s << QString::number(columns);
        QCOMPARE(lumivera(arguments).status, 0);
        QCOMPARE(pagesOf(pdf), pages);
        QVERIFY_SOUND_PDF(pdf);
        QVERIFY(poppler(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Title:\\s+Giulia\\n"_s)));
        // -f without -l runs to the end, so this is the last page's text alone.
        const QString last =
            poppler(u"pdftotext"_s, {u"-f"_s, QString::number(pages), pdf, u"-"_s}).simplified();
        // The space after the number keeps "Scheda 1" from matching "Scheda 10".
        QVERIFY2(last.contains(u"Scheda %1 "_s.arg(cards)), qPrintable(last));
        QVERIFY2(last.contains(u"Pagina %1 di %1"_s.arg(pages)), qPrintable(last));
        QVERIFY(last.contains(u"Giulia"_s));
        QVERIFY(last.contains(card(cards).field(CardRecord::Data)));
        // The thumbnail is decoded at its size on the page, not at the photo's.
        const QString image = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n').value(2).simplified();
        QVERIFY2(image.section(u' ', 3, 3).toInt() <= 2000, qPrintable(image));
    }

    // --- Some of the book's cards --------------------------------------------------------------
    // --cards takes the cards listed, in the book's order, each once: the portfolio has a page for each,
    // the contact sheet shows each with its own position and counts its pages from them, the export
    // has their rows only.
    void chosenCards_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("pages");
        // Cards 1 to 10 and 31 to 40 sorted into book order: "31-40,1-10" must give them in that
        // order, 20 thumbnails over 2 pages of 16.
        QList<int> twenty;
        for (int n = 1; n <= 10; ++n)
            twenty << n << n + 30;
        std::sort(twenty.begin(), twenty.end());
        QTest::newRow("portfolio of two cards") << u"pdf"_s << u"2,4"_s << QList<int>{2, 4} << 2;
        // Spaces are ignored, repeats dropped and the book's order kept, so 2 comes before 24.
        QTest::newRow("portfolio, out of order and repeated")
            << u"pdf"_s << u"24, 2 ,2"_s << QList<int>{2, 24} << 2;
        QTest::newRow("contact sheet of a range") << u"sheet"_s << u"1-3"_s << QList<int>{1, 2, 3} << 1;
        QTest::newRow("contact sheet of twenty cards") << u"sheet"_s << u"31-40,1-10"_s << twenty << 2;
        // Export rows make no pages, so 0 here is never checked.
        QTest::newRow("export of one card") << u"export"_s << u"3"_s << QList<int>{3} << 0;
        QTest::newRow("export of scattered cards")
            << u"export"_s << u"40,7,1-2"_s << QList<int>{1, 2, 7, 40} << 0;
    }
    void chosenCards() {
        QFETCH(QString, command);
        QFETCH(QString, list);
        QFETCH(QList<int>, shown);
        QFETCH(int, pages);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(40)));
        const QString file = m_dir->filePath(command == u"export"_s ? u"Giulia.xls"_s : u"Giulia.pdf"_s);
        const Result result = lumivera({command, u"Giulia"_s, file, u"--cards"_s, list});
        QCOMPARE(result.status, 0);
        QVERIFY(result.error.isEmpty());
        // \b keeps Luogo4 from matching inside Luogo40.
        const auto named = [](int n) { return QRegularExpression(u"Luogo%1\\b"_s.arg(n)); };

        if (command == u"export"_s) {
            // The rows of a book that holds those cards alone, in that order.
            QList<CardRecord> alone;
            for (int n : shown)
                alone << card(n);
            // The reference is a second book holding only the chosen cards, in the order of shown,
            // exported the same way. The two files must then be byte-identical.
            QVERIFY(writeFile(ProgramFolder::archiveOf(u"Scelte"_s), archiveOf(alone)));
            const QString expected = m_dir->filePath(u"Scelte.xls"_s);
            QCOMPARE(lumivera({u"export"_s, u"Scelte"_s, expected}).status, 0);
            QCOMPARE(readFile(file), readFile(expected));
            // One <tr> for the heading row plus one per chosen card.
            QCOMPARE(readFile(file).count("<tr>"), 1 + shown.size());
            return;
        }
        QCOMPARE(pagesOf(file), pages);
        QVERIFY_SOUND_PDF(file);
        const QString text = pdfText(file);
        if (command == u"pdf"_s) {
            // Each of the 40 cards is on some page exactly when shown lists it.
            for (int n = 1; n <= 40; ++n)
                QVERIFY2(text.contains(named(n)) == shown.contains(n), qPrintable(u"scheda %1"_s.arg(n)));
            for (int page = 1; page <= pages; ++page) {
                const QString number = QString::number(page);
                const QString onPage =
                    poppler(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, file, u"-"_s});
                // Page p must hold the p-th chosen card, title and location both.
                QVERIFY2(onPage.contains(card(shown[page - 1]).field(CardRecord::Titolo)),
                         qPrintable(onPage));
                QVERIFY(onPage.contains(named(shown[page - 1])));
            }
        } else {
            // Under each thumbnail, its own position.
            for (int n = 1; n <= 40; ++n)
                QCOMPARE(text.contains(QRegularExpression(u"Scheda %1\\b"_s.arg(n))), shown.contains(n));
            // The footer counts only the pages the chosen cards fill.
            QVERIFY(text.contains(u"Pagina %1 di %1"_s.arg(pages)));
        }
    }

    // A card whose photo file is the placeholder the editor writes for a card saved without a photo is
    // printed as a card without a photo; the file stays as it is.
    void placeholderPrintsAsNoPhoto_data() { pdfThatCannotBeWrittenLeavesNothing_data(); }
    void placeholderPrintsAsNoPhoto() {
        QFETCH(QString, command);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        // The placeholder's bytes come from PhotoStore, so the test follows whatever the editor
        // writes.
        const QByteArray placeholder = PhotoStore::placeholderPhotoFile();
        QVERIFY(!placeholder.isEmpty());
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), placeholder));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({120, 90}, Qt::red)));
        const QString pdf = m_dir->filePath(u"Giulia.pdf"_s);
        QCOMPARE(lumivera({command, u"Giulia"_s, pdf}).status, 0);
        QVERIFY_SOUND_PDF(pdf);
        const QList<PdfImage> images = imagesOf(pdf);
        QCOMPARE(images.size(), 1); // card 2's photo only
        QCOMPARE(images[0].size, QSize(120, 90));
        // Card 2's photo is on page 2 of the portfolio, one page per card, and on the sheet's only
        // page.
        QCOMPARE(images[0].page, command == u"pdf"_s ? 2 : 1);
        // The placeholder file is left exactly as it was.
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 1)), placeholder);
        if (command == u"sheet"_s) {
            // The light grey frame of a card without a photo on the first thumbnail's left edge, 14 mm
            // from the page's: at 300 dpi, grey pixels between 13 and 15 mm, where the placeholder
            // picture, narrower than its square, would leave the page white.
            const QImage page = firstPage(pdf, 300);
            QVERIFY(!page.isNull());
            // 32 mm down is row qRound(377.95) = 378 at 300 dpi, and 13 to 15 mm across are
            // columns 154 to 177.
            const int y = qRound(32 * 300 / 25.4);
            bool grey = false;
            for (int x = qRound(13 * 300 / 25.4); x <= qRound(15 * 300 / 25.4); ++x) {
                const QColor seen = page.pixelColor(x, y);
                // Grey means red between 151 and 239 and equal to blue, so neither white paper nor
                // a coloured pixel counts.
                grey = grey || (seen.red() < 240 && seen.red() > 150 && seen.red() == seen.blue());
            }
            QVERIFY(grey);
        }
    }

    // --- The check -------------------------------------------------------------------------------
    void checkFindsEachDamage() {
        QList<CardRecord> cards{card(1), card(2), card(3)};
        // Card 1's attachments: one path that leaves the attachments folder, and one name with no
        // such file.
        cards[0].setField(CardRecord::File01, u"../Giulia.wmn"_s);
        cards[0].setField(CardRecord::File02, u"contratto.pdf"_s);
        // The byte at the Data field's offset is set to 200, a length larger than the field's
        // room.
        cards[1].bytes()[CardRecord::layout(CardRecord::Data).offset] = 200; // the date holds 10
        // A byte of 0x81 inside Location, which the check must name as no text.
        cards[2].bytes()[CardRecord::layout(CardRecord::Location).offset + 3] = 0x81;
        // 100 stray bytes after the third record make an incomplete last record.
        const QByteArray archive = archiveOf(cards) + QByteArray(100, 'x');
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archive));
        // Card 1 gets a sound photo, card 2 none, card 3 a file that is no JPEG. A photo for card
        // 7 has no card in a three-card book, and one for book Giulia2 must not count as Giulia's.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 3), "questo non è un jpeg"));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 7), jpeg({60, 80}, Qt::red)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia2"_s, 1), jpeg({60, 80}, Qt::red))); // another book's

        Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(result.status, 1);
        // Findings come in this order: the archive's tail first, then problems inside records by
        // card, then photo files by card, then photos without a card.
        QCOMPARE(
            result.output.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{
                u"L'ultimo record dell'archivio è incompleto: 100 byte dopo la scheda 3, che la riparazione "
                u"taglia."_s,
                u"Scheda 1: l'allegato \"../Giulia.wmn\" indica un file fuori dalla cartella dei documenti "
                u"allegati."_s,
                u"Scheda 1: il file allegato \"contratto.pdf\" non è nella cartella dei documenti allegati."_s,
                u"Scheda 2: il campo Data dichiara 200 caratteri, ma ne può contenere al più 10."_s,
                u"Scheda 3: il campo Location contiene il codice 0x81, che non è testo."_s,
                u"Scheda 2: manca il file della foto (Giulia_Foto_2.jpg)."_s,
                u"Scheda 3: il file della foto (Giulia_Foto_3.jpg) non contiene un'immagine leggibile."_s,
                u"Il file della foto Giulia_Foto_7.jpg non appartiene a nessuna scheda."_s,
            }));
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), archive); // a check changes nothing

        // The repair keeps a copy, cuts the incomplete record and nothing else.
        result = lumivera({u"check"_s, u"Giulia"_s, u"--repair"_s});
        // Still status 1 after the repair, since the repair cuts only the incomplete record.
        QCOMPARE(result.status, 1); // the other findings remain
        // The first copy's name is the archive's name plus .bak.
        const QString backup = ProgramFolder::archiveOf(u"Giulia"_s) + u".bak"_s;
        QVERIFY2(result.output.contains(u"Copia dell'archivio conservata in %1\n"_s.arg(backup)),
                 qPrintable(result.output));
        QVERIFY(result.output.contains(u"Tagliati i 100 byte dell'ultimo record incompleto.\n"_s));
        QCOMPARE(readFile(backup), archive);
        // Exactly the three whole records remain.
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), archiveOf(cards));

        // With nothing to cut, a repair changes nothing and keeps no copy, however often it runs.
        for (int run = 0; run < 3; ++run) {
            result = lumivera({u"check"_s, u"Giulia"_s, u"--repair"_s});
            QVERIFY(result.output.contains(u"Nessun record incompleto da tagliare"_s));
            QVERIFY2(!result.output.contains(u"conservata"_s), qPrintable(result.output));
        }
        QVERIFY(!QFile::exists(backup + u".2"_s));
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), archiveOf(cards));
        QVERIFY(!lumivera({u"check"_s, u"Giulia"_s}).output.contains(u"incompleto"_s));

        // The next cut keeps its copy beside the earlier one, which is never overwritten.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf(cards) + "yy"));
        // Two new stray bytes were written just before, so this repair keeps its copy as .bak.2
        // and leaves .bak holding the first archive.
        result = lumivera({u"check"_s, u"Giulia"_s, u"--repair"_s});
        QVERIFY(result.output.contains(u"conservata in %1.2\n"_s.arg(backup)));
        QCOMPARE(readFile(backup), archive);
        QCOMPARE(readFile(backup + u".2"_s), archiveOf(cards) + "yy");
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), archiveOf(cards));
    }

    // Photos the editor and the outputs cannot show are named with the reason.
    void checkNamesPhotosTheProgramCannotShow() {
        // Cards 1 and 4 claim sizes over the limit: 16512 × 16000 = 264,192,000 and 65535 × 65535
        // = 4,294,836,225, both above 250 million. Card 2's photo is sound and is not listed.
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(4)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1),
                          withDeclaredSize(jpeg({64, 62}, Qt::blue), {16512, 16000})));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 4),
                          withDeclaredSize(jpeg({64, 62}, Qt::blue), {65535, 65535})));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({60, 80}, Qt::red)));
        // A regular file whose first bytes cannot be read.
        QVERIFY(QFile::link(u"/proc/self/mem"_s, PhotoStore::photoPath(u"Giulia"_s, 3)));
        // Card 3's reason carries the system's text for the read error in parentheses.
        const Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(result.status, 1);
        QCOMPARE(
            result.output.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{
                u"Scheda 1: il file della foto (Giulia_Foto_1.jpg) contiene un'immagine troppo grande per "
                u"il programma: 16512 × 16000 pixel, al più 250 milioni."_s,
                u"Scheda 3: il file della foto (Giulia_Foto_3.jpg) non si può leggere: errore di lettura o "
                u"scrittura del disco (Input/output error)."_s,
                u"Scheda 4: il file della foto (Giulia_Foto_4.jpg) contiene un'immagine troppo grande per "
                u"il programma: 65535 × 65535 pixel, al più 250 milioni."_s,
            }));
    }

    // Temporary files that writes stopped dead left in the program's folders are listed and removed by
    // the repair; one that a write under way holds is neither.
    void checkRemovesWhatInterruptedWritesLeft() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(1)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        // Names of the form .lumivera-<hex>.tmp, one in the photo folder and one in the program
        // folder. Both lengths of the hex part are recognised.
        const QString inPhotos = QDir(PhotoStore::folder()).filePath(u".lumivera-0123456789abcdef.tmp"_s);
        const QString inProgram = ProgramFolder::file(u".lumivera-8c1d33e2.tmp"_s);
        const QString held = ProgramFolder::file(u".lumivera-fedcba9876543210.tmp"_s);
        // 2 × 1024 × 1024 = 2,097,152 bytes are reported as 2,0 MB, which a step of 1024 gives; a
        // step of 1000 would show 2,1. 1500 bytes show as 1,5 kB, with the decimal comma.
        QVERIFY(writeFile(inPhotos, QByteArray(2 * 1024 * 1024, 'f')));
        QVERIFY(writeFile(inProgram, QByteArray(1500, 'p')));
        QVERIFY(writeFile(held, "in uso"));
        // The lock is taken with flock on the open descriptor and lasts until holder is closed at
        // the end of the function. LOCK_NB makes the call fail at once rather than wait if the
        // file were already locked.
        QFile holder(held);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

        Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(result.status, 1);
        // The program folder's file is listed before the photo folder's.
        QCOMPARE(result.output.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{
                     u"Il file temporaneo \"%1\" (1,5 kB) è rimasto da una scrittura interrotta: la "
                     u"riparazione (--repair) lo elimina."_s.arg(inProgram),
                     u"Il file temporaneo \"%1\" (2,0 MB) è rimasto da una scrittura interrotta: la "
                     u"riparazione (--repair) lo elimina."_s.arg(inPhotos),
                 }));

        result = lumivera({u"check"_s, u"Giulia"_s, u"--repair"_s});
        // Status 0 after the repair: the held file is not counted as a problem.
        QCOMPARE(result.status, 0);
        QVERIFY2(result.output.contains(u"Eliminato il file temporaneo \"%1\".\n"_s.arg(inPhotos)),
                 qPrintable(result.output));
        QVERIFY(result.output.contains(u"Eliminato il file temporaneo \"%1\".\n"_s.arg(inProgram)));
        QVERIFY(!QFile::exists(inPhotos));
        QVERIFY(!QFile::exists(inProgram));
        QCOMPARE(readFile(held), QByteArray("in uso"));
        // With the held file still there, the check finds nothing at all.
        QCOMPARE(lumivera({u"check"_s, u"Giulia"_s}).output,
                 u"Nessun problema trovato nel book \"Giulia\".\n"_s);
    }

    // A date that is no day of the calendar from 1800 on, as a calendar that let any year through
    // stored it, is named with the card; a date written under other regional settings is a date.
    void checkNamesDatesThatAreNoDay_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("found");
        // A year below zero.
        QTest::newRow("a negative year") << u"25/11/-471"_s << true;
        // 31 April, a day no year has.
        QTest::newRow("April has 30 days") << u"31/04/2024"_s << true;
        QTest::newRow("before 1800") << u"12/03/1750"_s << true;
        QTest::newRow("a word") << u"ieri"_s << true;
        QTest::newRow("a date") << u"12/03/2025"_s << false;
        // A date written with dots instead of slashes still reads as a day.
        QTest::newRow("dots") << u"15.08.2025"_s << false;
    }
    void checkNamesDatesThatAreNoDay() {
        QFETCH(QString, date);
        QFETCH(bool, found);
        QList<CardRecord> cards{card(1), card(2)};
        cards[1].setField(CardRecord::Data, date);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf(cards)));
        // Both cards have photos, so the date is the only finding possible.
        for (int position : {1, 2})
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, position), jpeg({60, 80}, Qt::red)));
        const Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(result.status, found ? 1 : 0);
        QCOMPARE(
            result.output,
            found ? u"Scheda 2: la data \"%1\" non è un giorno del calendario dal 1800 in poi: va corretta "
                    u"nell'editor, con il calendario.\n"_s.arg(date)
                  : u"Nessun problema trovato nel book \"Giulia\".\n"_s);
    }

    // The baseline: two cards with their photos give status 0 and that single line.
    void checkOfASoundBook() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        for (int position : {1, 2})
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, position), jpeg({60, 80}, Qt::red)));
        const Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, u"Nessun problema trovato nel book \"Giulia\".\n"_s);
    }

    // --- Importing photos ------------------------------------------------------------------------
    // A book of two cards with their photos, and a shoot folder with the files of the row (a name with
    // "=" takes the bytes of card 1's photo).
    void importFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error"); // "%1" stands for the shoot folder
        const QString twoToComplete =
            u"2 schede non hanno la location: va scritta nell'editor prima di salvare. \"lumivera check\" "
            u"elenca queste schede, e la ricerca di \"Importata da\" nelle note trova tutte le schede "
            u"importate.\n"_s;
        const QString oneToComplete =
            u"1 scheda non ha la location: va scritta nell'editor prima di salvare. \"lumivera check\" "
            u"elenca queste schede, e la ricerca di \"Importata da\" nelle note trova tutte le schede "
            u"importate.\n"_s;
        // The book has two cards, so the imported ones become 3 and 4.
        QTest::newRow("all went in") << QStringList{u"a.jpg"_s, u"b.jpg"_s} << QStringList{} << 0
                                     << u"Importate 2 foto nel book \"Giulia\": schede da 3 a 4.\n"_s +
                                            twoToComplete
                                     << QString();
        // A refused file makes the status 1, although the other picture went in.
        QTest::newRow("a file that is no picture")
            << QStringList{u"a.jpg"_s, u"note.txt"_s} << QStringList{} << 1
            << u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s + oneToComplete
            << u"lumivera: %1/note.txt: non è un'immagine che il programma sa leggere.\n"_s;
        // copia.jpg holds card 1's bytes, so it is skipped as a duplicate with status 0 and
        // nothing imported.
        QTest::newRow("a photo the book has") << QStringList{u"=copia.jpg"_s} << QStringList{} << 0
                                              << u"Nessuna foto importata nel book \"Giulia\".\n"_s
                                              << u"lumivera: %1/copia.jpg: è già la foto della scheda 1, non "
                                                 u"importata di nuovo.\n"_s;
        QTest::newRow("a photo the book has, asked for")
            << QStringList{u"=copia.jpg"_s} << QStringList{u"--allow-duplicates"_s} << 0
            << u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s + oneToComplete << QString();
        // No picture at all is status 1.
        QTest::newRow("an empty folder")
            << QStringList{} << QStringList{} << 1 << QString() << u"lumivera: nessuna foto trovata.\n"_s;
        // A subfolder's pictures are not looked at without --recursive.
        QTest::newRow("a subfolder") << QStringList{u"sub/a.jpg"_s} << QStringList{} << 1 << QString()
                                     << u"lumivera: nessuna foto trovata.\n"_s;
        QTest::newRow("a subfolder, recursive")
            << QStringList{u"sub/a.jpg"_s} << QStringList{u"--recursive"_s} << 0
            << u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s + oneToComplete << QString();
    }
    void importFromTheCommandLine() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        // Both cards get these same bytes as their photo, and so do names marked with "=".
        const QByteArray cardPhoto = jpeg({60, 80}, Qt::red);
        for (int position : {1, 2})
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, position), cardPhoto));
        QTemporaryDir shoot;
        QVERIFY(QDir(shoot.path()).mkpath(u"."_s));
        int colour = 0;
        for (const QString& name : files) {
            // The "=" is only a marker, dropped from the file's name.
            const QString path = shoot.filePath(QString(name).remove(u'='));
            // Every other picture gets its own hue (0, 90, 180...), so none is a duplicate of
            // another.
            const QByteArray bytes = name.startsWith(u'=') ? cardPhoto
                                     : name.endsWith(u".txt"_s)
                                         ? QByteArray("appunti\n")
                                         : jpeg({64, 48}, QColor::fromHsv(colour++ * 90, 255, 255));
            QVERIFY(writeFile(path, bytes));
        }
        // The book, then the shoot folder, then the row's options.
        const Result result = lumivera(QStringList{u"import"_s, u"Giulia"_s, shoot.path()} + options);
        QCOMPARE(result.output, output);
        QCOMPARE(result.error, error.arg(shoot.path()));
        QCOMPARE(result.status, status);
    }

    // Another copy of the program appends cards to the book between two pictures of the import: the
    // cards imported are said as they are, a list when they are not one run, and a picture that became
    // the other copy's card meanwhile is not imported again.
    void importBesideAnotherCopy_data() {
        // Positions count the import's pictures from 1. With {1, 2} the other copy's cards are 3
        // and 5, a is 4, and b and c are 6 and 7, said as "4, 6-7".
        QTest::addColumn<QList<int>>("beforeLocks"); // the other copy appends before these pictures
        QTest::addColumn<bool>("theirsIsNext");      // the card it appends has b.jpg's photo
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error"); // "%1" stands for the shoot folder
        // One card added before the second picture: a goes to 3, theirs is 4, and b and c take 5
        // and 6.
        QTest::newRow("one card after the first picture")
            << QList<int>{2} << false
            << u"Importate 3 foto nel book \"Giulia\": schede 3, 5-6.\n"_s + toComplete(3) << QString();
        // The import takes the lock for its first picture alone, then for the others together.
        QTest::newRow("a card before each taking of the lock")
            << QList<int>{1, 2} << false
            << u"Importate 3 foto nel book \"Giulia\": schede 4, 6-7.\n"_s + toComplete(3) << QString();
        // One card added before the first picture only: theirs is 3, then a, b and c form one run,
        // 4 to 6, said as a range.
        QTest::newRow("a card before the first picture")
            << QList<int>{1} << false
            << u"Importate 3 foto nel book \"Giulia\": schede da 4 a 6.\n"_s + toComplete(3) << QString();
        // Their card 4 carries b.jpg's bytes, so b is skipped as a duplicate of card 4 and c
        // becomes 5.
        QTest::newRow("the next picture, as another copy's card")
            << QList<int>{2} << true
            << u"Importate 2 foto nel book \"Giulia\": schede 3, 5.\n"_s + toComplete(2)
            << u"lumivera: %1/b.jpg: è già la foto della scheda 4, non importata di nuovo.\n"_s;
    }
    void importBesideAnotherCopy() {
        QFETCH(QList<int>, beforeLocks);
        QFETCH(bool, theirsIsNext);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        for (int position : {1, 2})
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, position), jpeg({60, 80}, Qt::red)));
        QTemporaryDir shoot;
        // One modification time for all three pictures.
        const QDateTime taken(QDate(2024, 3, 1), QTime(9, 0));
        int colour = 0;
        for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}) {
            QVERIFY(
                writeFile(shoot.filePath(name), jpeg({64, 48}, QColor::fromHsv(colour++ * 90, 255, 255))));
            QFile file(shoot.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(taken, QFileDevice::FileModificationTime));
        }
        // theirs is either b.jpg's bytes or a 30 × 30 black picture equal to none of the three.
        const QByteArray theirs =
            theirsIsNext ? readFile(shoot.filePath(u"b.jpg"_s)) : jpeg({30, 30}, Qt::black);
        Result result;
        {
            // AppendingCopy lives in this block, so it is gone before the results are compared.
            // appended must count one card per entry of beforeLocks, proving every append
            // happened.
            AppendingCopy other(u"Giulia"_s, beforeLocks, theirs);
            result = lumivera({u"import"_s, u"Giulia"_s, shoot.path()});
            QCOMPARE(other.appended.size(), beforeLocks.size());
        }
        QCOMPARE(result.output, output);
        QCOMPARE(result.error, error.arg(shoot.path()));
        QCOMPARE(result.status, 0);
    }

    // Files the import cannot take are named with the reason, never waited on; a name that is no
    // UTF-8 is imported, its title read from it as Windows-1252.
    void importOfFilesOutOfTheOrdinary_data() {
        QTest::addColumn<QByteArray>("name"); // as the system keeps it
        QTest::addColumn<QString>("kind");    // pipe, giant (a JPEG that claims 65535 x 65535) or photo
        QTest::addColumn<bool>("named");      // named on the command line, else in the folder named
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error"); // "%1" stands for the shoot folder
        const QString oneImported = u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s + toComplete(1);
        const QString twoImported =
            u"Importate 2 foto nel book \"Giulia\": schede da 3 a 4.\n"_s + toComplete(2);
        const QString pipe = u"lumivera: %1/tubo.jpg: non è un file ma una pipe (FIFO).\n"_s;
        // Whether the pipe lies in the folder or is named alone, a.jpg is imported and the pipe
        // refused, with status 1.
        QTest::newRow("a pipe in the folder")
            << QByteArray("tubo.jpg") << u"pipe"_s << false << 1 << oneImported << pipe;
        QTest::newRow("a pipe named")
            << QByteArray("tubo.jpg") << u"pipe"_s << true << 1 << oneImported << pipe;
        // 65535 × 65535 claimed in the header, far over the 250 million limit.
        QTest::newRow("a JPEG that claims 65535 x 65535 pixels")
            << QByteArray("enorme.jpg") << u"giant"_s << true << 1 << oneImported
            << u"lumivera: %1/enorme.jpg: l'immagine è troppo grande: 65535 × 65535 pixel, il programma ne "
               u"accetta al più 250 milioni.\n"_s;
        // A picture whose name is no UTF-8 goes in beside a.jpg as card 4, with status 0.
        QTest::newRow("a name that is no UTF-8 in the folder")
            << QByteArray("Citt\xE0.jpg") << u"photo"_s << false << 0 << twoImported << QString();
        QTest::newRow("a name that is no UTF-8, named")
            << QByteArray("Citt\xE0.jpg") << u"photo"_s << true << 0 << twoImported << QString();
    }
    void importOfFilesOutOfTheOrdinary() {
        QFETCH(QByteArray, name);
        QFETCH(QString, kind);
        QFETCH(bool, named);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QTemporaryDir shoot;
        QVERIFY(writeFile(shoot.filePath(u"a.jpg"_s), jpeg({64, 48}, Qt::green)));
        // The path as raw bytes: the folder's encoded name plus the row's name exactly as given,
        // which may be no UTF-8.
        const QByteArray native = QFile::encodeName(shoot.path()) + '/' + name;
        std::optional<PipeWatchdog> pipe;
        if (kind == u"pipe"_s) {
            // PipeWatchdog makes the pipe at that path, and made() reports that it did.
            QVERIFY(pipe.emplace(native).made());
        } else {
            const QByteArray bytes = kind == u"giant"_s
                                         ? withDeclaredSize(jpeg({16, 16}, Qt::red), {65535, 65535})
                                         : jpeg({64, 48}, Qt::blue);
            // Written under an ASCII name, then renamed with raw bytes, so the file gets exactly
            // the row's name.
            QVERIFY(writeFile(shoot.filePath(u"scratch"_s), bytes));
            QCOMPARE(
                ::rename(QFile::encodeName(shoot.filePath(u"scratch"_s)).constData(), native.constData()), 0);
        }
        // Qt's own removal of the folder passes over a name that is no UTF-8.
        const auto removed = qScopeGuard([&] { ::unlink(native.constData()); });
        // Named rows give a.jpg plus the raw name decoded by FileNames::decode, as an argument
        // would arrive; the others give the folder alone.
        const QStringList given = named ? QStringList{shoot.filePath(u"a.jpg"_s), FileNames::decode(native)}
                                        : QStringList{shoot.path()};
        const Result result = lumivera(QStringList{u"import"_s, u"Giulia"_s} + given);
        QCOMPARE(result.output, output);
        QCOMPARE(result.error, error.arg(shoot.path()));
        QCOMPARE(result.status, status);
        // For the pipe rows, freedAReader() must be false; the other rows have no watchdog.
        QVERIFY(!pipe || !pipe->freedAReader());
        if (kind == u"photo"_s) {
            QCOMPARE(storedCard(u"Giulia"_s, 4).field(CardRecord::Titolo), u"Città"_s);
            QCOMPARE(storedCard(u"Giulia"_s, 4).field(CardRecord::Note), u"Importata da Città.jpg"_s);
        }
    }

    // The program itself, given a picture by a name that is no UTF-8 as a shell passes it: the very
    // file is imported.
    void executableImportsANameThatIsNoUtf8() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        // The program's folder is the one it lies in: a copy of it works on the scratch folder's books.
        const QString program = m_dir->filePath(u"lumivera"_s);
        // The executable is copied into the scratch folder, so it works on the Giulia written just
        // above.
        QVERIFY(QFile::copy(QStringLiteral(LUMIVERA_EXECUTABLE), program));
        QTemporaryDir shoot;
        const QByteArray native = QFile::encodeName(shoot.path()) + "/Citt\xE0.jpg";
        QVERIFY(writeFile(shoot.filePath(u"scratch"_s), jpeg({64, 48}, Qt::blue)));
        QCOMPARE(::rename(QFile::encodeName(shoot.filePath(u"scratch"_s)).constData(), native.constData()),
                 0);
        const auto removed = qScopeGuard([&] { ::unlink(native.constData()); });
        QProcess shell;
        shell.setWorkingDirectory(shoot.path());
        // $0 is the program's path, passed as the argument after the script. The shell expands
        // Citt*.jpg in the shoot folder into the raw file name. exec replaces the shell, so the
        // exit code and streams are the program's own.
        shell.start(u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" import Giulia Citt*.jpg"_s, program});
        QVERIFY(shell.waitForFinished(60000));
        // Nothing at all on standard error.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()),
                 u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s + toComplete(1));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(storedCard(u"Giulia"_s, 3).field(CardRecord::Titolo), u"Città"_s);
        // Card 3's photo is the very bytes written.
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 3)), jpeg({64, 48}, Qt::blue));
    }

    // The cards still without a location are listed by the check, which finds nothing wrong with them.
    void checkListsImportedCardsToComplete() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(1)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        QTemporaryDir shoot;
        QVERIFY(writeFile(shoot.filePath(u"IMG_2.jpg"_s), jpeg({64, 48}, Qt::green)));
        QVERIFY(writeFile(shoot.filePath(u"IMG_10.jpg"_s), jpeg({64, 48}, Qt::blue)));
        // Both pictures get one modification time. IMG_2 must become card 2 and IMG_10 card 3, an
        // order by number, where a plain string comparison would put IMG_10 first.
        const QDateTime taken(QDate(2024, 3, 1), QTime(9, 0));
        for (const QString& name : {u"IMG_2.jpg"_s, u"IMG_10.jpg"_s}) {
            QFile file(shoot.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(taken, QFileDevice::FileModificationTime));
        }
        QCOMPARE(lumivera({u"import"_s, u"Giulia"_s, shoot.path()}).status, 0);
        const Result result = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(
            result.output,
            u"Scheda 2 (importata da IMG_2.jpg): manca il campo Location, da scrivere nell'editor prima di "
            u"salvarla.\n"
            u"Scheda 3 (importata da IMG_10.jpg): manca il campo Location, da scrivere nell'editor prima di "
            u"salvarla.\n"
            u"Nessun problema trovato nel book \"Giulia\"; 2 schede sono da completare.\n"_s);
        // Cards to complete are listed, yet the status is 0.
        QCOMPARE(result.status, 0);
    }

    // A disk that fills after the first photo: that card is whole, the rest is not tried, and the
    // command says how far it went.
    void importStoppedByAFullDisk() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QTemporaryDir shoot;
        QVERIFY(writeFile(shoot.filePath(u"a.jpg"_s), jpeg({64, 48}, Qt::green)));
        QVERIFY(writeFile(shoot.filePath(u"b.jpg"_s), jpeg({64, 48}, Qt::blue)));
        Result result;
        {
            // The second photo's first step: the first photo's are its file's opening, write and
            // placing, then the sync of the folder that ends its batch.
            FaultyReplacer disk(5, FaultyFileSystem::Kind::DiskFull);
            result = lumivera({u"import"_s, u"Giulia"_s, shoot.path(), u"--quiet"_s});
            QVERIFY(disk.struck());
        }
        // Status 1, with the first picture already reported on standard output before the stop.
        QCOMPARE(result.status, 1);
        QVERIFY(result.output.startsWith(u"Importata 1 foto nel book \"Giulia\": scheda 3.\n"_s));
        const QString stopped =
            u"lumivera: l'importazione si è fermata dopo 1 foto, 1 non sono state importate: "
            u"non è stato possibile scrivere la foto \"%1\": "_s.arg(
                QDir::toNativeSeparators(PhotoStore::photoPath(u"Giulia"_s, 4)));
        QVERIFY2(result.error.startsWith(stopped), qPrintable(result.error));
        // Exactly three whole records: the card that stopped left no partial record.
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)).size(), 3 * qsizetype(CardRecord::kSize));
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 3)), readFile(shoot.filePath(u"a.jpg"_s)));
        // No photo file for card 4.
        QVERIFY(!QFileInfo::exists(PhotoStore::photoPath(u"Giulia"_s, 4)));
    }

    // --- What the commands never damage ------------------------------------------------------------
    // A save killed with its journal on the disk, then the archive put back from a copy kept elsewhere:
    // no command applies that journal to the copy. The commands that only read leave every file as it
    // is; the repair, which opens the book for writing, keeps the journal aside and says so.
    void journalOfAnotherCopyIsNeverApplied() {
        const QString archive = ProgramFolder::archiveOf(u"Giulia"_s);
        const QString journal = BookArchive::journalPath(archive);
        QVERIFY(writeFile(archive, bookOf(5)));
        QProcess writer;
        // The journal writer overwrites card 1 and must end in a crash at "record-synced", leaving
        // its journal on disk.
        writer.start(QStringLiteral(LUMIVERA_JOURNAL_WRITER),
                     {u"overwrite"_s, archive, u"1"_s, u"record-synced"_s});
        QVERIFY(writer.waitForFinished(-1));
        // A crash is required here, so the journal left behind is a real interrupted one.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(journal));
        const QByteArray kept = readFile(journal);
        // The restored copy holds cards 21 to 25, so applying the kept journal would change card 1
        // visibly.
        QList<CardRecord> restored;
        for (int n = 1; n <= 5; ++n)
            restored << card(n + 20);
        QVERIFY(writeFile(archive, archiveOf(restored)));

        // The commands that only read, run in turn on the same archive and journal.
        const QStringList reading[] = {{u"export"_s, u"Giulia"_s, m_dir->filePath(u"Giulia.xls"_s)},
                                       {u"pdf"_s, u"Giulia"_s, m_dir->filePath(u"Giulia.pdf"_s)},
                                       {u"sheet"_s, u"Giulia"_s, m_dir->filePath(u"Provino.pdf"_s)},
                                       {u"check"_s, u"Giulia"_s}};
        for (const QStringList& command : reading) {
            const Result result = lumivera(command);
            QVERIFY2(readFile(archive) == archiveOf(restored), qPrintable(command.join(u' ')));
            QVERIFY2(readFile(journal) == kept, qPrintable(command.join(u' ')));
            if (command.first() == u"check"_s)
                QVERIFY2(result.output.contains(u"non corrisponde all'archivio"_s),
                         qPrintable(result.output));
            else
                QCOMPARE(result.status, 0);
        }
        // The export read the restored copy, whose card 2 is card(22).
        QVERIFY(readFile(m_dir->filePath(u"Giulia.xls"_s)).contains("Ritratto n. 22"));

        // The repair leaves the archive as restored. It moves the journal to the set-aside name
        // numbered 1 and names it on standard error.
        const Result repaired = lumivera({u"check"_s, u"Giulia"_s, u"--repair"_s});
        QCOMPARE(readFile(archive), archiveOf(restored));
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(readFile(BookArchive::setAsideJournalPath(archive, 1)), kept);
        QVERIFY2(repaired.error.contains(u"Giulia.wmn-scartato-1"_s), qPrintable(repaired.error));
    }

    // A journal beside the book, said as the next opening will act on it; a save under way in another
    // copy (its lock held) is no problem of the book.
    void checkSaysWhatAJournalMeans_data() {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("interrupted overwrite")
            << u"pending"_s << 1
            << u"Il salvataggio della scheda 2 è stato interrotto: alla "
               u"prossima apertura del book la scheda tornerà com'era prima "
               u"di quel salvataggio."_s;
        QTest::newRow("torn journal")
            << u"torn"_s << 1 << u"Un salvataggio è stato interrotto prima di modificare l'archivio"_s;
        QTest::newRow("save in progress")
            << u"locked"_s << 0 << u"Un'altra copia del programma sta salvando una scheda"_s;
    }
    void checkSaysWhatAJournalMeans() {
        QFETCH(QString, journal);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QString archive = ProgramFolder::archiveOf(u"Giulia"_s);
        QVERIFY(writeFile(archive, bookOf(3)));
        for (int position = 1; position <= 3; ++position)
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, position), jpeg({60, 80}, Qt::red)));
        // before is the first 8192 bytes of the book. after is the same bytes with the second
        // record, at offset kSize, replaced by card 9: the save of card 2 that the journal
        // describes.
        QByteArray before = bookOf(3).left(8192);
        QByteArray after = before;
        after.replace(qsizetype(CardRecord::kSize), qsizetype(CardRecord::kSize), archiveOf({card(9)}));
        // A few bytes that are no whole journal.
        if (journal == u"torn"_s)
            QVERIFY(writeFile(BookArchive::journalPath(archive), "LMVJRNL2 cut short"));
        else
            QVERIFY(writeFile(BookArchive::journalPath(archive), ArchiveJournal::encode(0, before, after)));
        // For pending, the archive already holds the changed bytes, as after a save stopped once
        // it had written them.
        if (journal == u"pending"_s)
            QVERIFY(writeFile(archive, after + bookOf(3).mid(8192)));
        // For locked, the test holds the archive's exclusive lock until the function ends, as a
        // copy busy saving would.
        std::unique_ptr<FileLock> lock;
        if (journal == u"locked"_s) {
            FileSystem::OpenError error;
            lock = fileSystem().lockExclusive(archive, error);
            QVERIFY(lock);
        }
        const QByteArray onDisk = readFile(archive);
        const Result result = lumivera({u"check"_s, u"Giulia"_s});
        QVERIFY2(result.output.contains(said), qPrintable(result.output));
        QCOMPARE(result.status, status);
        // A check changes the archive in no case.
        QCOMPARE(readFile(archive), onDisk);
    }

    // A book on a disk that cannot be written (a DVD, a read-only share) is still exported and printed
    // to a place that can be.
    void bookOnAReadOnlyDisk() {
        const QString archive = ProgramFolder::archiveOf(u"Giulia"_s);
        QVERIFY(writeFile(archive, bookOf(3)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        // FaultyFileSystem makes writes to the book's disk fail as on a read-only disk.
        FaultyFileSystem readOnly(FaultyFileSystem::Fault::ReadOnlyDisk);
        for (const auto& [command, file] : {std::pair{u"export"_s, u"Giulia.xls"_s},
                                            {u"pdf"_s, u"Giulia.pdf"_s},
                                            {u"sheet"_s, u"Provino.pdf"_s}}) {
            // Outputs go to the system's temporary folder, named with the test's process id. The
            // guard removes each one at the end of its turn.
            const QString output =
                QDir::temp().filePath(u"lumivera-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(file));
            const auto gone = qScopeGuard([&] { QFile::remove(output); });
            const Result result = lumivera({command, u"Giulia"_s, output});
            QVERIFY2(result.status == 0, qPrintable(command + u": "_s + result.error));
            QVERIFY(QFileInfo(output).size() > 0);
        }
        QCOMPARE(readFile(archive), bookOf(3));
    }

    // A file larger than the cards a book can count: a clear message, no crash, no output.
    void bookTooLargeForTheProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("check") << QStringList{u"check"_s, u"Enorme"_s};
        QTest::newRow("export") << QStringList{u"export"_s, u"Enorme"_s, u"Enorme.xls"_s};
        QTest::newRow("pdf") << QStringList{u"pdf"_s, u"Enorme"_s, u"Enorme.pdf"_s};
        QTest::newRow("sheet") << QStringList{u"sheet"_s, u"Enorme"_s, u"Enorme.pdf"_s};
    }
    void bookTooLargeForTheProgram() {
        QFETCH(QStringList, arguments);
        QFile huge(ProgramFolder::archiveOf(u"Enorme"_s));
        // The archive file is made 8 << 40 bytes long, 8 TiB, without writing any of it.
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // A file system that cannot hold such a sparse file skips the row.
        if (!huge.resize(qint64(8) << 40))
            QSKIP("this disk holds no sparse file of 8 TB");
        huge.close();
        // The current folder becomes the scratch folder, so relative output names would land where
        // the last check looks for them.
        QDir::setCurrent(m_dir->path());
        const Result result = lumivera(arguments);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.error.contains(u"è troppo grande per il programma: contiene 2479169397 schede"_s),
                 qPrintable(result.error));
        // Rows that name an output must have written no file.
        if (arguments.size() > 2)
            QVERIFY(!QFile::exists(m_dir->filePath(arguments.at(2))));
    }

    // A pipe where a photo should be is no picture: the check says so, and the PDFs are made with the
    // placeholder instead of waiting for ever.
    void pipeUnderAPhotoName() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({60, 80}, Qt::red)));
        // The pipe has no writer, so reading the photo would block for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(PhotoStore::photoPath(u"Giulia"_s, 2)).constData(), 0600), 0);
        const Result checked = lumivera({u"check"_s, u"Giulia"_s});
        QCOMPARE(checked.output, u"Scheda 2: il file della foto (Giulia_Foto_2.jpg) non contiene "
                                 u"un'immagine leggibile.\n"_s);
        // Both PDFs finish with status 0.
        QCOMPARE(lumivera({u"pdf"_s, u"Giulia"_s, m_dir->filePath(u"Giulia.pdf"_s)}).status, 0);
        QCOMPARE(lumivera({u"sheet"_s, u"Giulia"_s, m_dir->filePath(u"Provino.pdf"_s)}).status, 0);
    }

    // The program's own export file, made a link by someone, is replaced as a link: the file it led
    // to stays as it was.
    void ownExportFileThatIsALink() {
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), bookOf(2)));
        QTemporaryDir elsewhere;
        const QString theirs = elsewhere.filePath(u"conti.xls"_s);
        QVERIFY(writeFile(theirs, "i conti del fotografo"));
        // The export file becomes a link to someone else's file in another folder.
        QVERIFY(QFile::link(theirs, ProgramFolder::exportFile()));
        QCOMPARE(lumivera({u"export"_s, u"Giulia"_s}).status, 0);
        QCOMPARE(readFile(theirs), QByteArray("i conti del fotografo"));
        // The link was replaced by a regular file holding the export.
        QVERIFY(!QFileInfo(ProgramFolder::exportFile()).isSymLink());
        QVERIFY(readFile(ProgramFolder::exportFile()).contains("Ritratto n. 2"));
    }

    // --- The executable --------------------------------------------------------------------------
    // Started with arguments, the program needs no display even where the desktop's platform is asked
    // for, and reports through its exit status.
    void executableRunsWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Comandi:"_s << QString();
        QTest::newRow("wrong command") << QStringList{u"stampa"_s} << 2 << QString()
                                       << u"lumivera: comando sconosciuto: stampa\n\nUso: lumivera"_s;
        QTest::newRow("unknown option")
            << QStringList{u"check"_s, u"Giulia"_s, u"--schede"_s} << 2 << QString()
            << u"lumivera: opzione sconosciuta: --schede\n\nUso: lumivera check"_s;
        QTest::newRow("a list of cards written backwards")
            << QStringList{u"export"_s, u"Giulia"_s, u"--cards"_s, u"9-5"_s} << 2 << QString()
            << u"lumivera: --cards: l'intervallo \"9-5\" va all'indietro: si scrive dalla scheda più bassa "
               u"alla "
               u"più alta, come 5-9.\n\nUso: lumivera export"_s;
        QTest::newRow("no such book") << QStringList{u"check"_s, u"Libro che non c'è"_s} << 1 << QString()
                                      << u"lumivera: il book \"Libro che non c'è\" non esiste"_s;
    }
    void executableRunsWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QProcess program;
        // No X11 or Wayland display in the environment, and the xcb platform asked for, which
        // needs one. The command line must run all the same.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LUMIVERA_EXECUTABLE), arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardOutput()).contains(output));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(said.contains(error), qPrintable(said));
        // No Qt logging line, such as a platform plugin's complaint, reaches standard error.
        QVERIFY2(!said.contains(u"qt."_s), qPrintable(said));
    }

private:
    // The executable run as a child process: output as raw bytes, error as text. Status stays -1
    // when the program could not be started or did not end normally.
    struct Ran {
        int status = -1;
        QByteArray output;
        QString error;
    };

    // The executable run from the scratch program folder, as its own folder: a hard link to it there,
    // started in that folder.
    Ran runProgram(const QStringList& arguments) {
        const QString executable = m_dir->filePath(u"lumivera"_s);
        // A hard link to the built executable is made once, with a copy used where linking fails.
        // If both fail, the result has status -1.
        if (!QFileInfo::exists(executable) &&
            ::link(LUMIVERA_EXECUTABLE, QFile::encodeName(executable).constData()) != 0 &&
            !QFile::copy(QStringLiteral(LUMIVERA_EXECUTABLE), executable))
            return {};
        QProcess program;
        program.setWorkingDirectory(m_dir->path());
        program.start(executable, arguments);
        // Two minutes at most; a timeout or a crash also gives status -1.
        if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
            return {};
        return {program.exitCode(), program.readAllStandardOutput(),
                QString::fromLocal8Bit(program.readAllStandardError())};
    }

    // A local socket's file at the path, as a program listening there leaves it.
    static bool makeSocket(const QString& path) {
        // The socket's descriptor; it is used only to make the file.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The path plus its terminating zero must fit in sun_path. The address is zero-filled, so
        // copying the name's bytes leaves it terminated.
        if (std::size_t(name.size()) >= sizeof address.sun_path) {
            ::close(fd);
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // bind creates the socket file. Closing the descriptor leaves that file in place, with
        // nobody listening.
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }

    // The scratch program folder of the current test, made anew by init.
    std::unique_ptr<QTemporaryDir> m_dir;
};

LUMIVERA_WINDOW_TEST_MAIN(TestCommandLine)
#include "tst_cli.moc"
