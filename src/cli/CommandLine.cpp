#include "cli/CommandLine.h"

#include "base/LumiveraError.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "base/SystemText.h"
#include "base/TextRules.h"
#include "base/Version.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "book/core/Cp1252.h"
#include "check/core/BookCheck.h"
#include "import/core/PhotoImport.h"
#include "output/core/BookPdf.h"
#include "output/core/CardChoice.h"
#include "output/core/OutputFormat.h"
#include "output/core/PrintedFields.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// What a command runs with, once its arguments and options are judged and its book is found.
struct Invocation {
    const Console& console;
    QString command;
    QString book;
    QStringList given; // the arguments after the command's name, the book first
    CardChoice::Cards chosen;
    int columns = BookPdf::kDefaultColumns;
    PrintedFields printed;
    bool quiet = false;
    bool repair = false;
    bool recursive = false;
    bool allowDuplicates = false;
};

int runOutput(const Invocation& call);
int runImport(const Invocation& call);
int runCheck(const Invocation& call);

struct Command {
    QString synopsis;       // the arguments after the command's name
    QString description;    // one line
    QStringList options;    // one line each
    QStringList optionKeys; // the options it takes beyond --help and --quiet, by their names
    qsizetype leastArguments;
    qsizetype mostArguments;
    int (*run)(const Invocation& call);
};

// The option of the commands that take some of the book's cards.
const QString& cardsOption() {
    static const QString text = u"  --cards ELENCO  solo le schede indicate, per esempio 1,3,5-9"_s;
    return text;
}

// The option of the commands that print a card's texts.
const QString& fieldsOption() {
    static const QString text =
        u"  --campi ELENCO  i campi stampati, separati da virgole, per esempio Titolo,Data,Location\n"
        u"                (%1; senza l'opzione tutti tranne Giudizio e Note)"_s.arg(
            PrintedFields::names().join(u", "_s));
    return text;
}

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> known = {
        // The outputs, each named as its format: "lumivera <format> <book> ...".
        {OutputFormats::exportFile().id(),
         {u"<book> [<file>] [--cards ELENCO]"_s,
          u"Esporta le schede del book nel file per il foglio di calcolo (senza <file>, nel file di "
          u"esportazione della cartella del programma; con - al posto di <file>, sullo standard output)."_s,
          {cardsOption()},
          {u"cards"_s},
          1,
          2,
          runOutput}},
        {OutputFormats::portfolio().id(),
         {u"<book> <file.pdf> [--campi ELENCO] [--cards ELENCO]"_s,
          u"Scrive il book come portfolio PDF: una pagina A4 per scheda, per tutte le schede o per quelle "
          u"indicate (con - al posto di <file.pdf>, sullo standard output). Le foto che sulla pagina "
          u"avrebbero meno di 150 ppi sono segnalate sullo standard error, scheda per scheda."_s,
          {cardsOption(), fieldsOption()},
          {u"cards"_s, u"campi"_s},
          2,
          2,
          runOutput}},
        {OutputFormats::contactSheet().id(),
         {u"<book> <file.pdf> [--columns N] [--campi ELENCO] [--cards ELENCO]"_s,
          u"Scrive il provino a contatto del book: le miniature delle foto con posizione, titolo e data (con "
          u"- "
          u"al posto di <file.pdf>, sullo standard output). Dei campi scelti con --campi, il provino "
          u"stampa il titolo e la data."_s,
          {u"  --columns N   miniature per riga, da 1 a %1 (4 se non indicato)"_s.arg(BookPdf::kMaxColumns),
           cardsOption(), fieldsOption()},
          {u"columns"_s, u"cards"_s, u"campi"_s},
          2,
          2,
          runOutput}},
        {u"import"_s,
         {u"<book> <foto o cartella>... [--recursive] [--allow-duplicates]"_s,
          u"Aggiunge al book una scheda per ogni foto, in ordine di scatto, con i dati che la foto porta con "
          u"sé; il titolo, se manca, è il nome del file, e la data quella del file."_s,
          {u"  --recursive   anche le foto delle sottocartelle"_s,
           u"  --allow-duplicates\n"
           u"                importa anche le foto che il book ha già come foto di una scheda"_s},
          {u"recursive"_s, u"allow-duplicates"_s},
          2,
          std::numeric_limits<qsizetype>::max(),
          runImport}},
        {u"check"_s,
         {u"<book> [--repair]"_s,
          u"Controlla l'archivio del book e la cartella delle foto e riporta, una riga ciascuno, i problemi "
          u"trovati."_s,
          {u"  --repair      conserva una copia dell'archivio (<book>.wmn.bak) e taglia l'ultimo record se "
           u"incompleto"_s},
          {u"repair"_s},
          1,
          1,
          runCheck}},
    };
    return known;
}

QString generalUsage() {
    QString text = u"Uso: lumivera [<comando> <argomenti>]\n\n"
                   u"Senza argomenti il programma si apre con la finestra di accesso. I comandi lavorano sui "
                   u"book della cartella del programma, indicati per nome, e non aprono finestre.\n\n"
                   u"Comandi:\n"_s;
    for (const auto& [name, command] : commands())
        text += u"  %1 %2\n      %3\n"_s.arg(name, command.synopsis, command.description);
    text += u"\nOpzioni:\n"
            u"  -h, --help    mostra questo aiuto (lumivera <comando> --help: l'aiuto del comando)\n"
            u"  -q, --quiet   nessuna indicazione di avanzamento\n"
            u"  --version     mostra la versione del programma\n"_s;
    return text;
}

QString commandUsage(const QString& name) {
    const Command& command = commands().at(name);
    QString text =
        u"Uso: lumivera %1 %2\n\n%3\n\nOpzioni:\n"_s.arg(name, command.synopsis, command.description);
    for (const QString& option : command.options)
        text += option + u'\n';
    text += u"  -q, --quiet   nessuna indicazione di avanzamento\n"
            u"  -h, --help    mostra questo aiuto\n"_s;
    return text;
}

int usageError(const Console& console, const QString& problem, const QString& usage) {
    console.error(u"lumivera: %1\n\n%2"_s.arg(problem, usage));
    return 2;
}

int failure(const Console& console, const QString& text) {
    console.error(u"lumivera: %1\n"_s.arg(text));
    return 1;
}

// Progress on standard error, only when it is a terminal and the user did not ask for quiet.
class ProgressLine {
public:
    ProgressLine(const Console& console, const QString& what, bool quiet)
        : m_console(console)
        , m_what(what)
        , m_shown(!quiet && console.errorIsTerminal) {}
    ~ProgressLine() {
        if (m_started)
            m_console.error(u"\n"_s);
    }
    // Shows the step; the command line never stops the work half way, so it always goes on.
    bool operator()(qint64 done, qint64 total) {
        if (!m_shown || total <= 0)
            return true;
        const int percent = int(done * 100 / total);
        if (m_started && percent == m_percent)
            return true;
        m_started = true;
        m_percent = percent;
        m_console.error(u"\r%1: %2%"_s.arg(m_what).arg(percent));
        return true;
    }

private:
    const Console& m_console;
    QString m_what;
    bool m_shown;
    bool m_started = false;
    int m_percent = -1;
};

// The book named on the command line, as it lies in the program folder; an empty text, after saying
// why, when there is no such book. A book whose name could not be given to a new book today is still
// found: the rule for new names only helps to say why a book is not there.
QString bookNamed(const Console& console, const QString& given) {
    const QString name = TextRules::trim(given);
    if (name.isEmpty() || BookShelf::isUnsafeName(name)) {
        failure(console, u"\"%1\" non è un nome di book valido."_s.arg(given));
        return {};
    }
    if (!QFileInfo(ProgramFolder::archiveOf(name)).isFile()) {
        QString text = u"il book \"%1\" non esiste nella cartella del programma (%2)."_s.arg(
            name, QDir::toNativeSeparators(ProgramFolder::path()));
        const QString problem = BookShelf::nameProblem(name);
        if (!problem.isEmpty())
            text += u' ' + problem;
        failure(console, text);
        return {};
    }
    return name;
}

// The output name that stands for standard output.
constexpr char16_t kStandardOutput[] = u"-";

// An output bound for standard output is made whole in a folder of its own first, and only then are
// its bytes handed on: a failure, or a book that cannot be read, puts nothing there.
class StandardOutputFile {
public:
    explicit StandardOutputFile(const QString& name)
        : m_path(m_folder.isValid() ? m_folder.filePath(name) : QString()) {}

    // Where the output is made; an empty text, after saying why, when no folder could be made for it.
    QString path(const Console& console) const {
        if (m_path.isEmpty())
            failure(console, u"non è stato possibile preparare l'uscita sullo standard output: %1."_s.arg(
                                 SystemText::italian(m_folder.errorString())));
        return m_path;
    }

    // Hands the file made on to standard output; the exit status.
    int send(const Console& console) const {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return failure(console,
                           u"non è stato possibile rileggere il file preparato \"%1\": %2."_s.arg(
                               QDir::toNativeSeparators(m_path), SystemText::italian(file.errorString())));
        while (!file.atEnd()) {
            const QByteArray block = file.read(kBlock);
            if (block.isEmpty() && file.error() != QFileDevice::NoError)
                return failure(
                    console, u"non è stato possibile rileggere il file preparato \"%1\": %2."_s.arg(
                                 QDir::toNativeSeparators(m_path), SystemText::italian(file.errorString())));
            QString why;
            if (!console.data || !console.data(block, &why))
                return failure(console, u"non è stato possibile scrivere sullo standard output: %1."_s.arg(
                                            why.isEmpty() ? u"non è disponibile"_s : why));
        }
        return 0;
    }

private:
    static constexpr qint64 kBlock = 1 << 20;
    QTemporaryDir m_folder;
    QString m_path;
};

int runCheck(const Invocation& call) {
    const Console& console = call.console;
    const QString& book = call.book;
    const bool repair = call.repair;
    const bool quiet = call.quiet;
    QList<BookCheck::Finding> findings;
    {
        ProgressLine progress(console, u"Controllo di %1"_s.arg(book), quiet);
        findings = BookCheck::run(book, std::ref(progress));
    }
    for (const BookCheck::Finding& finding : findings)
        console.output(finding.text + u'\n');
    // A save in progress in another copy is said, but is no problem of the book.
    const auto anyProblem = [&](bool cutRecordCounts) {
        return std::any_of(findings.begin(), findings.end(), [&](const BookCheck::Finding& f) {
            return f.isProblem() && (cutRecordCounts || (f.kind != BookCheck::Finding::CutRecord &&
                                                         f.kind != BookCheck::Finding::LeftoverFile));
        });
    };
    if (!repair) {
        const auto toComplete =
            std::count_if(findings.begin(), findings.end(), [](const BookCheck::Finding& f) {
                return f.kind == BookCheck::Finding::IncompleteCard;
            });
        if (!anyProblem(true) && toComplete == 0)
            console.output(u"Nessun problema trovato nel book \"%1\".\n"_s.arg(book));
        else if (!anyProblem(true))
            console.output(u"Nessun problema trovato nel book \"%1\"; %2 da completare.\n"_s.arg(book).arg(
                toComplete == 1 ? u"1 scheda è"_s : u"%1 schede sono"_s.arg(toComplete)));
        return anyProblem(true) ? 1 : 0;
    }
    const BookCheck::Repair done = BookCheck::repair(book);
    if (done.cutBytes > 0) {
        console.output(
            u"Copia dell'archivio conservata in %1\n"_s.arg(QDir::toNativeSeparators(done.backupPath)));
        console.output(u"Tagliati i %1 byte dell'ultimo record incompleto.\n"_s.arg(done.cutBytes));
    } else {
        console.output(u"Nessun record incompleto da tagliare: l'archivio non è stato modificato.\n"_s);
    }
    for (const QString& removed : done.removedFiles)
        console.output(u"Eliminato il file temporaneo \"%1\".\n"_s.arg(QDir::toNativeSeparators(removed)));
    // What the repair mended no longer counts; a temporary file it could not remove still does.
    return anyProblem(false) || !done.keptFiles.isEmpty() ? 1 : 0;
}

int runImport(const Invocation& call) {
    const Console& console = call.console;
    const QString& book = call.book;
    const bool allowDuplicates = call.allowDuplicates;
    const bool quiet = call.quiet;
    const PhotoImport::Plan plan = PhotoImport::gather(call.given.mid(1), call.recursive);
    PhotoImport::Outcome outcome;
    {
        ProgressLine progress(console, u"Importazione nel book %1"_s.arg(book), quiet);
        PhotoImport::Options options;
        options.allowDuplicates = allowDuplicates;
        options.progress = [&progress](int done, int total) {
            progress(done, total);
            return true;
        };
        outcome = PhotoImport::run(book, plan, options);
    }
    // A name that is no UTF-8 is shown as it reads in Windows-1252.
    const auto named = [](const QString& path) {
        return QDir::toNativeSeparators(Cp1252::readableName(path));
    };
    for (const PhotoImport::Refusal& refusal : plan.refused + outcome.refused)
        console.error(u"lumivera: %1: %2\n"_s.arg(named(refusal.path), refusal.reason));
    for (const PhotoImport::Duplicate& duplicate : outcome.duplicates)
        console.error(u"lumivera: %1: è già la foto della scheda %2, non importata di nuovo.\n"_s
                          .arg(named(duplicate.path))
                          .arg(duplicate.position));
    // Another copy may have appended cards between two pictures: the cards are said as they are.
    const CardChoice::Positions positions(outcome.positions.begin(), outcome.positions.end());
    const qsizetype imported = outcome.positions.size();
    if (imported == 1)
        console.output(
            u"Importata 1 foto nel book \"%1\": scheda %2.\n"_s.arg(book).arg(outcome.positions.first()));
    else if (imported > 1 && CardChoice::isOneRun(positions))
        console.output(u"Importate %1 foto nel book \"%2\": schede da %3 a %4.\n"_s.arg(imported)
                           .arg(book)
                           .arg(outcome.positions.first())
                           .arg(outcome.positions.last()));
    else if (imported > 1)
        console.output(u"Importate %1 foto nel book \"%2\": schede %3.\n"_s.arg(imported).arg(
            book, CardChoice::listText(positions)));
    else if (plan.pictures.isEmpty() && plan.refused.isEmpty())
        return failure(console, u"nessuna foto trovata."_s);
    else if (outcome.stoppedBy.isEmpty())
        console.output(u"Nessuna foto importata nel book \"%1\".\n"_s.arg(book));
    if (outcome.incomplete > 0)
        console.output(
            (outcome.incomplete == 1 ? u"1 scheda non ha la location"_s
                                     : u"%1 schede non hanno la location"_s.arg(outcome.incomplete)) +
            u": va scritta nell'editor prima di salvare. \"lumivera check\" elenca queste schede, e "
            u"la ricerca di \"%1\" nelle note trova tutte le schede importate.\n"_s.arg(
                TextRules::trim(QString::fromUtf16(PhotoImport::kImportedMark))));
    if (!outcome.stoppedBy.isEmpty())
        return failure(console, u"l'importazione si è fermata dopo %1 foto, %2 non sono state importate: %3"_s
                                    .arg(imported)
                                    .arg(outcome.notTried)
                                    .arg(outcome.stoppedBy));
    return plan.refused.isEmpty() && outcome.refused.isEmpty() ? 0 : 1;
}

// The files of the book's chosen cards (the export, the portfolio, the contact sheet), each written
// by its format of the same name, to a file or on standard output. Without a file the export goes to
// the export file of the program folder, which is replaced where it stands, a link as a link; a file
// the user names is written where its links lead.
int runOutput(const Invocation& call) {
    const Console& console = call.console;
    const OutputFormat& format = *OutputFormats::byId(call.command);
    const QString file = call.given.size() > 1 ? call.given.at(1) : QString();
    OutputFormat::Request request;
    request.bookName = call.book;
    request.cards = call.chosen;
    request.fields = call.printed;
    request.columns = call.columns;
    std::optional<StandardOutputFile> standardOutput;
    if (file == QStringView(kStandardOutput)) {
        request.target = standardOutput.emplace(format.standardOutputName()).path(console);
        if (request.target.isEmpty())
            return 1;
    } else if (file.isEmpty()) {
        request.target = ProgramFolder::exportFile();
        request.inPlace = true;
    } else {
        request.target = file;
    }
    // Never onto one of the files the program keeps (a book, its journal or backups, the password
    // store, a photo, the program itself...), however the path reaches it, nor in place of what is no
    // regular file: a slip of the keyboard, a link or a second mount would put the output in its place.
    if (const OutputFormat::Result target = OutputFormat::checkTarget(request);
        target.status == OutputFormat::Status::Failed)
        return failure(console, target.lineReason);
    // Photos too small for the page are said before the file is written; it is written all the same.
    const OutputFormat::Result checked = format.photoCheck(request);
    if (checked.status == OutputFormat::Status::Failed)
        return failure(console, checked.lineReason);
    for (const BookPdf::LowResolution& card : checked.lowResolution)
        console.error(u"lumivera: foto troppo piccola per la pagina, stampata a meno di %1 ppi. %2.\n"_s
                          .arg(BookPdf::kLowestGoodPpi)
                          .arg(BookPdf::lowResolutionText(card)));
    OutputFormat::Result written;
    {
        const QString what = format.commandLineProgress(call.book);
        std::optional<ProgressLine> progress;
        if (!what.isEmpty()) {
            progress.emplace(console, what, call.quiet);
            request.progress = std::ref(*progress);
        }
        written = format.write(request);
    }
    if (written.status != OutputFormat::Status::Written)
        return failure(console, written.lineReason);
    // The file is whole; what it lacks is said, card by card.
    for (const BookPdf::LeftOut& card : written.leftOut)
        console.error(u"lumivera: foto non stampata. %1.\n"_s.arg(BookPdf::leftOutText(card)));
    if (standardOutput) // standard output holds the file alone
        return standardOutput->send(console);
    console.output(format.commandLineWritten(call.book, written.path));
    return 0;
}

// What the parser could not take, said in Italian: QCommandLineParser words its errors in English.
// Only its own checks fail a parse: an unknown option, a value missing after the last option that
// takes one, a value given to an option that takes none.
QString parseProblem(const QCommandLineParser& parser, const QStringList& arguments,
                     const QList<QCommandLineOption>& valued) {
    const auto bareName = [](const QString& argument) {
        QString name = argument.section(u'=', 0, 0);
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        return name;
    };
    const auto takesValue = [&](const QString& name) {
        return std::any_of(valued.begin(), valued.end(),
                           [&](const QCommandLineOption& option) { return option.names().contains(name); });
    };
    QStringList options; // as the user wrote them, with any "=value"
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--"_s)
            break;
        if (argument.startsWith(u'-') && argument.size() > 1)
            options << argument;
    }
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList shown;
        for (const QString& name : unknown) {
            const auto given = std::find_if(options.begin(), options.end(),
                                            [&](const QString& option) { return bareName(option) == name; });
            shown << (given != options.end() ? given->section(u'=', 0, 0)
                                             : (name.size() == 1 ? u"-"_s : u"--"_s) + name);
        }
        shown.removeDuplicates();
        return shown.size() == 1 ? u"opzione sconosciuta: %1"_s.arg(shown.first())
                                 : u"opzioni sconosciute: %1"_s.arg(shown.join(u", "_s));
    }
    for (const QString& option : options) {
        if (option.contains(u'=') && !takesValue(bareName(option)))
            return u"l'opzione %1 non vuole un valore: %2"_s.arg(option.section(u'=', 0, 0), option);
    }
    if (!options.isEmpty() && options.last() == arguments.last() && !options.last().contains(u'=') &&
        takesValue(bareName(options.last())))
        return u"manca il valore dopo %1."_s.arg(options.last());
    // Any other failure the parser may add one day, with its words in brackets.
    return u"opzioni non comprese (%1)"_s.arg(parser.errorText());
}

} // namespace

int run(const QStringList& arguments, const Console& console) {
    if (arguments.size() < 2)
        return usageError(console, u"manca il comando."_s, generalUsage());
    const QString name = arguments.at(1);
    if (name == u"-h"_s || name == u"--help"_s) {
        if (arguments.size() > 2)
            return usageError(console, u"argomento non previsto: %1"_s.arg(arguments.at(2)), generalUsage());
        console.output(generalUsage());
        return 0;
    }
    if (name == u"--version"_s) {
        if (arguments.size() > 2)
            return usageError(console, u"argomento non previsto: %1"_s.arg(arguments.at(2)), generalUsage());
        console.output(u"Lumivera %1\n"_s.arg(Version::text()));
        return 0;
    }
    if (commands().count(name) == 0)
        return usageError(console, u"comando sconosciuto: %1"_s.arg(name), generalUsage());

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption quiet(QStringList{u"q"_s, u"quiet"_s});
    const QCommandLineOption columns(u"columns"_s, {}, u"N"_s);
    const QCommandLineOption repair(u"repair"_s);
    const QCommandLineOption recursive(u"recursive"_s);
    const QCommandLineOption allowDuplicates(u"allow-duplicates"_s);
    const QCommandLineOption cards(u"cards"_s, {}, u"ELENCO"_s);
    const QCommandLineOption fieldsChosen(u"campi"_s, {}, u"ELENCO"_s);
    parser.addOption(help);
    parser.addOption(quiet);
    const Command& command = commands().at(name);
    for (const QCommandLineOption* option :
         {&columns, &repair, &recursive, &allowDuplicates, &cards, &fieldsChosen}) {
        if (command.optionKeys.contains(option->names().constFirst()))
            parser.addOption(*option);
    }
    QStringList rest = arguments;
    rest.removeAt(1);
    const QString usage = commandUsage(name);
    if (!parser.parse(rest))
        return usageError(console, parseProblem(parser, rest, {columns, cards, fieldsChosen}), usage);
    if (parser.isSet(help)) {
        console.output(usage);
        return 0;
    }
    const QStringList given = parser.positionalArguments();
    if (given.size() < command.leastArguments)
        return usageError(console, u"mancano argomenti."_s, usage);
    if (given.size() > command.mostArguments)
        return usageError(console, u"argomento non previsto: %1"_s.arg(given.at(command.mostArguments)),
                          usage);
    int columnCount = BookPdf::kDefaultColumns;
    if (parser.isSet(columns)) {
        bool ok = false;
        columnCount = parser.value(columns).toInt(&ok);
        if (!ok || columnCount < 1 || columnCount > BookPdf::kMaxColumns)
            return usageError(console, u"--columns vuole un numero da 1 a %1."_s.arg(BookPdf::kMaxColumns),
                              usage);
    }
    PrintedFields printed;
    if (parser.isSet(fieldsChosen)) {
        QString problem;
        const std::optional<PrintedFields> parsed =
            PrintedFields::parse(parser.value(fieldsChosen), &problem);
        if (!parsed)
            return usageError(console, u"--campi: %1"_s.arg(problem), usage);
        printed = *parsed;
    }
    // The list's form is judged before the book is looked for; its positions, once the book's count is
    // known.
    if (parser.isSet(cards)) {
        if (const QString problem = CardChoice::formProblem(parser.value(cards)); !problem.isEmpty())
            return usageError(console, u"--cards: %1"_s.arg(problem), usage);
    }

    // The dates the commands write (an imported card's) follow the system's regional settings, as in the
    // windows.
    ProcessFormats::apply();
    // What an opening of the book does by itself is said on standard error.
    BookArchive::setNoticeHandler(
        [&console](const QString& text) { console.error(u"lumivera: %1\n"_s.arg(text)); });
    const auto forget = qScopeGuard([] { BookArchive::setNoticeHandler({}); });
    const QString book = bookNamed(console, given.at(0));
    if (book.isEmpty())
        return 1;
    try {
        CardChoice::Cards chosen;
        if (parser.isSet(cards)) {
            BookArchive archive;
            archive.openForReading(ProgramFolder::archiveOf(book));
            const int count = archive.count();
            archive.close();
            CardChoice::Parsed parsed = CardChoice::parse(parser.value(cards), count);
            if (!parsed.problem.isEmpty())
                return usageError(console, u"--cards: %1"_s.arg(parsed.problem), usage);
            chosen = std::move(parsed.positions);
        }
        return command.run({console, name, book, given, std::move(chosen), columnCount, printed,
                            parser.isSet(quiet), parser.isSet(repair), parser.isSet(recursive),
                            parser.isSet(allowDuplicates)});
    } catch (const LumiveraError& error) {
        return failure(console, error.text());
    }
}

int run(const QStringList& arguments) {
    const auto write = [](FILE* stream) {
        return [stream](const QString& text) {
            const QByteArray bytes = text.toLocal8Bit();
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
            std::fflush(stream);
        };
    };
    const auto data = [](QByteArrayView bytes, QString* why) {
        if (std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
            std::fflush(stdout) == 0)
            return true;
        if (why)
            *why = SystemText::ofCode(errno);
        return false;
    };
    return run(arguments, Console{write(stdout), write(stderr), ::isatty(STDERR_FILENO) == 1, data});
}

} // namespace CommandLine
