// Books as PDF files for batch work: the portfolio, every card on its own card page in the book's
// order, and the contact sheet, the cards' photos as thumbnails in rows and columns; of the whole book
// or of the cards the user chose. Both read the archive once from start to end in blocks and write
// each page as soon as it is made, with the program's own PDF writer, so a book of any length takes
// little memory. The photos of the next cards are prepared for print (PrintPhoto.h) on the machine's
// cores while the current page is written. The file is replaced whole: a failure, or a stop the
// progress callback asked for, leaves no partial file and the earlier file, if any, as it was.
#pragma once

#include "output/core/CardChoice.h"
#include "output/core/OutputProgress.h"
#include "output/core/PrintPhoto.h"
#include "output/core/PrintedFields.h"
#include "report/core/ReportLayout.h"

#include <QList>
#include <QString>

#include <vector>

namespace BookPdf {

// A book's name is taken as the command line or the window that named it trimmed it.

// Called after each card with the cards done and how many the file takes (the book's count, or the
// cards chosen); false stops the output.
using Progress = Output::Progress;

// A card whose photo file is the program's own placeholder picture (PhotoStore::isPlaceholderPhoto),
// which the editor writes for a card saved without a photo, is printed as a card without a photo.

// A card printed without its photo although its photo file is there (too large, unreadable, damaged),
// and why; the outputs list them for the user.
struct LeftOut {
    int position;
    PhotoProblem problem;
};
using LeftOutPhotos = QList<LeftOut>;
// "Scheda 3: la foto è troppo grande: 16512 × 16000 pixel, il programma ne mostra al più 250 milioni"
QString leftOutText(const LeftOut& leftOut);

// The portfolio: one A4 card page per card taken (every card of the book, or the cards chosen, in the
// book's order), the card page of the card print with the fields chosen (CardPage::makePortfolioTemplate)
// and the card's photo decoded from its photo file at printing resolution (a card without a photo has
// none), the book's name as the document's title.
// An ArchiveError when the book cannot be read or a card chosen is not in it, a ReportError when the
// file cannot be written; Cancelled when the progress callback stopped it.
// The cards printed without their photo go to leftOut, when given, in the book's order.
Output::Ended writePortfolio(const QString& bookName, const QString& pdfPath, const Progress& progress = {},
                             const CardChoice::Cards& cards = std::nullopt, LeftOutPhotos* leftOut = nullptr,
                             const PrintedFields& fields = {});

// A photo printed at fewer pixels an inch than this looks soft or blocky on paper.
inline constexpr int kLowestGoodPpi = 150;
// The pixels an inch of a picture of that many pixels drawn as large as it fits in the box (mm),
// proportional: a 100-pixel square photo on the portfolio's page prints at about 14.
double printedPpi(QSize pixels, QSizeF boxMm);
// A card whose photo the portfolio would print below kLowestGoodPpi.
struct LowResolution {
    int position;
    QString title;
    QSize pixels; // upright, as printed
    int ppi;
};
using LowResolutionPhotos = QList<LowResolution>;
// The cards of the portfolio (every card of the book, or the cards chosen) whose photo it would print
// below kLowestGoodPpi, in the book's order, from the headers of their photo files alone. Fails as the
// portfolio does; nothing when the progress callback stopped it (then `stopped` is set, when given).
LowResolutionPhotos lowResolutionPhotos(const QString& bookName,
                                        const CardChoice::Cards& cards = std::nullopt,
                                        const Progress& progress = {}, bool* stopped = nullptr);
// "Scheda 3 (Scatto al lago): 100 × 100 pixel, 14 ppi"
QString lowResolutionText(const LowResolution& card);

// The contact sheet, A4 portrait: `columns` thumbnails a row, one for each card taken in the book's
// order, each with the card's own position, and its title and date when those fields are chosen,
// under it; the book's name and the page
// number (of the pages the cards taken fill) at the foot of every page. Fails and stops as the
// portfolio does.
inline constexpr int kDefaultColumns = 4;
inline constexpr int kMaxColumns = 12;
Output::Ended writeContactSheet(const QString& bookName, const QString& pdfPath, int columns,
                                const Progress& progress = {}, const CardChoice::Cards& cards = std::nullopt,
                                LeftOutPhotos* leftOut = nullptr, const PrintedFields& fields = {});

// How many cards a page of the contact sheet holds with that many columns.
int cardsPerSheetPage(int columns);

// What the contact sheet shows of a card.
struct SheetCard {
    int position = 0;
    QString title;
    QString date;
    PrintPhoto::Prepared photo; // for a box of thumbnailDots(columns)
    // Fields left out have no line under the thumbnail.
    bool printsTitle = true;
    bool printsDate = true;
};

// The dots of a thumbnail's box at print resolution.
QSize thumbnailDots(int columns);

// Page `page` of `pages` of the contact sheet, holding these cards (at most cardsPerSheetPage) from
// its first cell on: each photo in its box, shrunk to fit and never enlarged, or a grey frame for a
// card without one; under it "Scheda N", the title and the date, each cut with "…" to the cell's
// width; at the foot the book's name and "Pagina X di Y".
Report::PreparedPage contactSheetPage(const QString& bookName, int columns, int page, int pages,
                                      const std::vector<SheetCard>& cards);

} // namespace BookPdf
