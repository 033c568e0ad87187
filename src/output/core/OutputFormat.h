// The files the program writes from a book: the spreadsheet export, the PDF portfolio and the PDF
// contact sheet. Each is one class behind OutputFormat, and OutputFormats::all() lists them; the
// command line and the windows choose from that list, so that a new kind of file is one class and one
// entry in the list.
//
// Every format takes the book by name (its archive is the one the program folder keeps under that
// name) and the cards chosen, reports its progress and can be stopped, refuses a target that is one of
// the files the program keeps or no regular file, and replaces the file whole: a failure or a stop
// leaves no partial file and the earlier one as it was. Nothing it meets is thrown at its caller: a
// book that cannot be read or a file that cannot be written comes back as a failed result with the
// reason in Italian.
#pragma once

#include "output/core/BookPdf.h"
#include "output/core/CardChoice.h"
#include "output/core/OutputProgress.h"
#include "output/core/PrintedFields.h"

#include <QList>
#include <QString>

class CardGridModel;

class OutputFormat {
public:
    // What a format is asked to write.
    struct Request {
        QString bookName;                       // as the command line or the window that named it trimmed it
        QString target;                         // the file as the user named it
        CardChoice::Cards cards;                // none: every card of the book
        PrintedFields fields;                   // the texts the PDF files print
        int columns = BookPdf::kDefaultColumns; // the contact sheet's thumbnails a row
        Output::Progress progress;
        // The target is replaced where it stands, a link as a link, rather than where its links lead:
        // the program's own export file.
        bool inPlace = false;
        // The export: these rows (the export window's grid, with the texts typed into it) in place of
        // the book's cards.
        const CardGridModel* grid = nullptr;
    };

    enum class Status { Written, Cancelled, Failed };

    struct Result {
        Status status = Status::Failed;
        QString path;       // where the file went (the target, its links followed)
        QString reason;     // a failure, as a window says it
        QString lineReason; // the same as the command line says it, after "lumivera: "
        // Cards written without their photo although their photo file is there, and why.
        BookPdf::LeftOutPhotos leftOut;
        // From photoCheck(): the cards whose photo the file would print soft.
        BookPdf::LowResolutionPhotos lowResolution;
    };

    virtual ~OutputFormat();

    // The command line's name for the format: "lumivera <id> <book> ...".
    virtual QString id() const = 0;
    // The caption of the window that asks where to save it.
    virtual QString saveCaption() const = 0;
    // The save window's filter, and the suffix a name typed without one is given.
    virtual QString fileFilter() const = 0;
    virtual QString suffix() const = 0;
    // The name the save window proposes for a book's file.
    virtual QString defaultFileName(const QString& bookName) const;
    // The line over the progress bar while it is written.
    virtual QString progressText() const = 0;
    // The command line's progress line ("Portfolio di Giulia"); empty when it shows none.
    virtual QString commandLineProgress(const QString& bookName) const;
    // What the command line says once the file is written, with its line break.
    virtual QString commandLineWritten(const QString& bookName, const QString& path) const;
    // The file's name while it is made for standard output.
    virtual QString standardOutputName() const = 0;
    // "Il portfolio è stato scritto nel file "...".", said once it is written.
    QString writtenMessage(const QString& path) const;

    // The target as it will be written: refused (failed, with the reason) when it is one of the files
    // the program keeps or no regular file; otherwise written-to-be, with its path.
    static Result checkTarget(const Request& request);

    // Whether photoCheck() has anything to say: the portfolio's photos are looked at before it is
    // written.
    virtual bool checksPhotos() const;
    // What the format looks at before it is written, for the user to hear first: the portfolio's photos
    // that would print soft (in lowResolution). Written when done, Cancelled when the progress callback
    // stopped it, Failed with the reason when the book cannot be read.
    Result photoCheck(const Request& request) const;

    // Writes the file.
    Result write(const Request& request) const;

protected:
    // "Il portfolio è stato scritto", before " nel file ...".
    virtual QString writtenText() const = 0;
    virtual BookPdf::LowResolutionPhotos lowResolutionPhotos(const Request& request, bool* stopped) const;
    // Writes the file at path, which has passed the check; a LumiveraError when the book cannot be read
    // or the file written, or a failed result of its own.
    virtual Result writeFile(const QString& path, const Request& request) const = 0;
};

namespace OutputFormats {

// Every format, in the order the command line's help lists them.
const QList<const OutputFormat*>& all();
// The format of that command line name; none when there is no such format.
const OutputFormat* byId(const QString& id);

// The formats themselves, for the windows whose buttons name one.
const OutputFormat& exportFile();
const OutputFormat& portfolio();
const OutputFormat& contactSheet();

} // namespace OutputFormats
