/*
 * Defines the three output formats (the spreadsheet export, the portfolio PDF and the contact
 * sheet PDF) as single instances behind OutputFormat, and the base class's common path. write()
 * first passes the request through checkTarget, then calls the format's writeFile at the accepted
 * path. Any LumiveraError is turned into a Failed result that carries two texts: a sentence for
 * the windows and a lower-case reason for the command line. The export either writes the grid
 * already in memory or streams the book's cards from its archive in blocks, with no file reaching
 * the path until the writer commits. The PDF formats hand the work to BookPdf and report the
 * photos they left out.
 */
#include "output/core/OutputFormat.h"

#include "base/LumiveraError.h"
#include "base/ProgramFolder.h"
#include "base/SystemText.h"
#include "book/core/BookArchive.h"
#include "book/core/CardRecord.h"
#include "book/core/KeptFiles.h"
#include "output/core/CardGridModel.h"
#include "output/core/ExportFile.h"

#include <QDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Request = OutputFormat::Request;
using Result = OutputFormat::Result;
using Status = OutputFormat::Status;

// A failure in the program's own words: a sentence for the windows, the same after "lumivera: " in
// lower case for the command line.
Result failedWith(const QString& lowerCase) {
    Result result;
    result.status = Status::Failed;
    result.lineReason = lowerCase;
    // The first letter is raised only for the windows' text, so "non è stato possibile…" becomes
    // "Non è stato possibile…". The empty check keeps front() off an empty string.
    result.reason = lowerCase.isEmpty() ? lowerCase : lowerCase.front().toUpper() + lowerCase.mid(1);
    return result;
}

// A failure an error reported, in its own words everywhere.
Result failedBy(const LumiveraError& error) {
    Result result;
    result.status = Status::Failed;
    // An error's text is shown the same way in the windows and on the command line.
    result.reason = result.lineReason = error.text();
    return result;
}

Result ended(Output::Ended end) {
    Result result;
    // Any end other than Written is reported as Cancelled.
    result.status = end == Output::Ended::Written ? Status::Written : Status::Cancelled;
    return result;
}

// The spreadsheet export: one row per card taken, its twelve texts as cells.
class ExportFormat final : public OutputFormat {
public:
    QString id() const override { return u"export"_s; }
    QString saveCaption() const override { return u"Salva l'esportazione"_s; }
    QString fileFilter() const override { return u"Foglio di Microsoft Excel (*.xls)"_s; }
    QString suffix() const override { return u"xls"_s; }
    QString progressText() const override { return u"Esportazione delle schede..."_s; }
    QString standardOutputName() const override { return u"esportazione.xls"_s; }
    QString commandLineWritten(const QString& bookName, const QString& path) const override {
        return u"Esportazione del book \"%1\" completata: %2\n"_s.arg(bookName,
                                                                      QDir::toNativeSeparators(path));
    }

protected:
    QString writtenText() const override { return u"L'esportazione è stata scritta"_s; }

    // With a grid in the request, the rows come from it. Otherwise the book is read from its
    // archive, so that a book never loaded can be exported.
    Result writeFile(const QString& path, const Request& request) const override {
        if (request.grid) {
            QString why;
            switch (ExportFile::write(path, *request.grid, request.progress, &why)) {
            case ExportFile::Result::Written:
                return ended(Output::Ended::Written);
            case ExportFile::Result::Cancelled:
                return ended(Output::Ended::Cancelled);
            case ExportFile::Result::Failed:
                // A failure leaves the switch and is reported with the system's reason taken from
                // ExportFile::write.
                break;
            }
            return writeFailure(path, why);
        }
        return writeBook(path, request);
    }

private:
    // Cards read from the archive in one transfer.
    static constexpr int kBlockCards = CardGridModel::kBlockCards;

    // The book is named in the message, with the archive's own reason after the colon.
    static Result readFailure(const QString& bookName, const QString& why) {
        return failedWith(
            u"non è stato possibile leggere l'archivio del book \"%1\": %2"_s.arg(bookName, why));
    }

    static Result writeFailure(const QString& path, const QString& why) {
        // The system's reason is put into Italian and the path is shown with the platform's
        // separators.
        return failedWith(u"non è stato possibile scrivere il file \"%1\": %2."_s.arg(
            QDir::toNativeSeparators(path), SystemText::italian(why)));
    }

    // The book's cards read from its archive in blocks, each row handed to the file as it is read: a
    // book of any length takes little memory. A missing archive is made empty, an existing one only
    // read (a book on a read-only disk can be exported). A book without cards gives the empty rows the
    // export window shows for it.
    static Result writeBook(const QString& path, const Request& request) {
        const QString& book = request.bookName;
        const QString archivePath = ProgramFolder::archiveOf(book);
        BookArchive archive; // closes the file on every way out
        // A Writer dropped before commit cancels its temporary file in its destructor, so every
        // early return below leaves the earlier file at path as it was.
        ExportFile::Writer writer(path);
        // The texts of the row being written, one after the other.
        QByteArray row;
        // Copies the twelve stored texts back to back into `row`, so the views lie one after the
        // other and addRow can pass `together` and scan them in a single search. For example,
        // lengths 5, 0 and 3 give views at offsets 0, 5 and 5. The views point into `row` and are
        // used before the next card clears it.
        const auto addRow = [&](const CardRecord& card) {
            row.clear();
            std::array<qsizetype, ExportFile::kColumns> lengths{};
            for (int f = 0; f < ExportFile::kColumns; ++f) {
                const QByteArrayView text = card.storedText(CardRecord::Field(f));
                row.append(text);
                lengths[std::size_t(f)] = text.size();
            }
            ExportFile::Texts texts;
            qsizetype at = 0;
            for (std::size_t f = 0; f < texts.size(); ++f) {
                texts[f] = QByteArrayView(row.constData() + at, lengths[f]);
                at += lengths[f];
            }
            return writer.addRow(texts, true);
        };
        try {
            // request.cards chooses the cards to take. A problem text means the archive could not
            // be opened for output.
            const CardChoice::Taken taken = CardChoice::openForOutput(archive, archivePath, request.cards);
            if (!taken.problem.isEmpty())
                return readFailure(book, taken.problem);
            const int total = taken.count;
            // The output file is opened only once the archive has opened, so an unreadable book
            // never creates a temporary file.
            if (!writer.open())
                return writeFailure(path, writer.errorString());
            int done = 0;
            bool failed = false;
            // Thrown from inside the reading once the file failed or the progress callback asked to
            // stop: the rest of the book is not read.
            struct Stop {};
            // A progress callback that returns false stops the reading by throwing Stop, which
            // unwinds out of the archive's read loop.
            const auto tell = [&](int step, int steps) {
                if (request.progress && !request.progress(step, steps))
                    throw Stop{};
            };
            // `failed` tells the catch below whether Stop came from a failed write or from a
            // cancel.
            const auto take = [&](const CardRecord& card) {
                if (!addRow(card)) {
                    failed = true;
                    throw Stop{};
                }
                tell(++done, total);
            };
            try {
                // A book without cards still gets the ten empty rows, with progress counted over
                // those ten rows.
                if (total == 0) {
                    const ExportFile::Texts empty{};
                    for (int n = 1; n <= ExportFile::kEmptyBookRows; ++n) {
                        if (!writer.addRow(empty, true)) {
                            failed = true;
                            throw Stop{};
                        }
                        tell(n, ExportFile::kEmptyBookRows);
                    }
                } else {
                    // The chosen list is passed only when a choice was made; a null pointer takes
                    // every card. Each read moves kBlockCards cards.
                    CardChoice::readTaken(archive, request.cards ? &taken.chosen : nullptr, total,
                                          kBlockCards, [&](const CardRecord& card, int) { take(card); });
                }
            } catch (const Stop&) {
                // The archive is closed before the result is built, in both the failure case and
                // the cancel case.
                archive.close();
                if (failed)
                    return writeFailure(path, writer.errorString());
                writer.cancel(); // the rows written so far go with the temporary file
                return ended(Output::Ended::Cancelled);
            }
            archive.close();
            if (!writer.commit())
                return writeFailure(path, writer.errorString());
            return ended(Output::Ended::Written);
        } catch (const ArchiveError& error) {
            writer.cancel();
            return readFailure(book, error.text());
        }
    }
};

// The PDF files of the book's cards.
class PortfolioFormat final : public OutputFormat {
public:
    QString id() const override { return u"pdf"_s; }
    QString saveCaption() const override { return u"Salva il portfolio PDF"_s; }
    QString fileFilter() const override { return u"Documento PDF (*.pdf)"_s; }
    QString suffix() const override { return u"pdf"_s; }
    QString progressText() const override { return u"Scrittura del portfolio..."_s; }
    QString commandLineProgress(const QString& bookName) const override {
        return u"Portfolio di %1"_s.arg(bookName);
    }
    QString standardOutputName() const override { return u"portfolio.pdf"_s; }
    // Of the three formats, only the portfolio asks photoCheck to look for low-resolution photos
    // before writing.
    bool checksPhotos() const override { return true; }

protected:
    QString writtenText() const override { return u"Il portfolio è stato scritto"_s; }

    BookPdf::LowResolutionPhotos lowResolutionPhotos(const Request& request, bool* stopped) const override {
        return BookPdf::lowResolutionPhotos(request.bookName, request.cards, request.progress, stopped);
    }

    // The photos BookPdf left out travel with the result, whether the write ended in Written or
    // Cancelled.
    Result writeFile(const QString& path, const Request& request) const override {
        BookPdf::LeftOutPhotos leftOut;
        Result result = ended(BookPdf::writePortfolio(request.bookName, path, request.progress, request.cards,
                                                      &leftOut, request.fields));
        result.leftOut = leftOut;
        return result;
    }
};

// Writes the PDF contact sheet of the chosen cards in request.columns columns. It is the only
// format here whose default file name adds " - provino.pdf" to the book's name instead of a bare
// suffix.
class ContactSheetFormat final : public OutputFormat {
public:
    QString id() const override { return u"sheet"_s; }
    QString saveCaption() const override { return u"Salva il provino PDF"_s; }
    QString fileFilter() const override { return u"Documento PDF (*.pdf)"_s; }
    QString suffix() const override { return u"pdf"_s; }
    QString defaultFileName(const QString& bookName) const override { return bookName + u" - provino.pdf"_s; }
    QString progressText() const override { return u"Scrittura del provino..."_s; }
    QString commandLineProgress(const QString& bookName) const override {
        return u"Provino di %1"_s.arg(bookName);
    }
    QString standardOutputName() const override { return u"provino.pdf"_s; }

protected:
    QString writtenText() const override { return u"Il provino è stato scritto"_s; }

    Result writeFile(const QString& path, const Request& request) const override {
        BookPdf::LeftOutPhotos leftOut;
        Result result =
            ended(BookPdf::writeContactSheet(request.bookName, path, request.columns, request.progress,
                                             request.cards, &leftOut, request.fields));
        result.leftOut = leftOut;
        return result;
    }
};

} // namespace

OutputFormat::~OutputFormat() = default;

QString OutputFormat::defaultFileName(const QString& bookName) const {
    // For example, a book "Mare" exported gets "Mare.xls".
    return bookName + u'.' + suffix();
}

// Empty unless a format names its own progress line, as the two PDF formats do.
QString OutputFormat::commandLineProgress(const QString&) const {
    return {};
}

QString OutputFormat::commandLineWritten(const QString&, const QString& path) const {
    return u"Scritto %1\n"_s.arg(QDir::toNativeSeparators(path));
}

QString OutputFormat::writtenMessage(const QString& path) const {
    // Gives, for example, "L'esportazione è stata scritta nel file "…"." with the path shown with
    // native separators.
    return u"%1 nel file \"%2\"."_s.arg(writtenText(), QDir::toNativeSeparators(path));
}

bool OutputFormat::checksPhotos() const {
    return false;
}

BookPdf::LowResolutionPhotos OutputFormat::lowResolutionPhotos(const Request&, bool* stopped) const {
    // The base has no photos to check, so it reports no stop and an empty list.
    if (stopped)
        *stopped = false;
    return {};
}

OutputFormat::Result OutputFormat::checkTarget(const Request& request) {
    // Never onto what the program keeps (a book, its journal, a photo, the password store...), however
    // the path reaches it, nor in place of a folder, a device or a pipe.
    const KeptFiles::OutputCheck checked = KeptFiles::checkOutput(request.target);
    if (!checked.refusal.isEmpty())
        return failedWith(checked.refusal);
    // Written here means only that the target was accepted. An in-place request keeps the target
    // as given, while any other request uses the path the check returned.
    Result result;
    result.status = Status::Written;
    result.path = request.inPlace ? request.target : checked.path;
    return result;
}

// A stop asked during the scan gives Cancelled, and a LumiveraError gives Failed. Otherwise the
// result is Written and carries the low-resolution photos found.
OutputFormat::Result OutputFormat::photoCheck(const Request& request) const {
    Result result;
    try {
        bool stopped = false;
        result.lowResolution = lowResolutionPhotos(request, &stopped);
        result.status = stopped ? Status::Cancelled : Status::Written;
    } catch (const LumiveraError& error) {
        return failedBy(error);
    }
    return result;
}

OutputFormat::Result OutputFormat::write(const Request& request) const {
    const Result target = checkTarget(request);
    // A refused target is returned as it is, and nothing is written.
    if (target.status == Status::Failed)
        return target;
    Result result;
    try {
        result = writeFile(target.path, request);
    } catch (const LumiveraError& error) {
        result = failedBy(error);
    }
    // The accepted path is set on every result, whether it was Written, Cancelled or Failed.
    result.path = target.path;
    return result;
}

namespace OutputFormats {

const OutputFormat& exportFile() {
    // Each format is a function-local static built on its first call, so every caller shares one
    // instance of each format.
    static const ExportFormat format;
    return format;
}

const OutputFormat& portfolio() {
    static const PortfolioFormat format;
    return format;
}

const OutputFormat& contactSheet() {
    static const ContactSheetFormat format;
    return format;
}

const QList<const OutputFormat*>& all() {
    // The order here is the order byId searches and the order callers list the formats in.
    static const QList<const OutputFormat*> formats = {&exportFile(), &portfolio(), &contactSheet()};
    return formats;
}

// A linear search by id, with nullptr for an unknown id. For example, "sheet" finds the contact
// sheet.
const OutputFormat* byId(const QString& id) {
    for (const OutputFormat* format : all()) {
        if (format->id() == id)
            return format;
    }
    return nullptr;
}

} // namespace OutputFormats
