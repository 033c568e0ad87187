// The printed card "Scheda book fotografico": one A4 portrait page with the book's name, the date of
// the shot, the title bar, the photo and the ten field blocks, and how a card's values fill it.
#pragma once

#include "book/core/CardRecord.h"
#include "output/core/PrintedFields.h"
#include "report/core/ReportTemplate.h"

#include <QImage>
#include <QString>

#include <array>

namespace CardPage {

// The card's texts the page prints: the record's fields Titolo ... Note (the attachment fields are not
// printed).
inline constexpr std::size_t kTextCount = CardRecord::Note + 1;
using Texts = std::array<QString, kTextCount>; // indexed by CardRecord::Field

// What a card puts on the page, texts as they are to be printed.
struct Values {
    QImage photo;
    QString bookName;
    Texts texts;
};

// The template as it is before any card fills it.
Report::ReportTemplate makeTemplate();

// Fills the template with a card: the page set to portrait, then the photo, the title, the book's name,
// the date line and the ten fields under the photo, in this order. A ReportError when the template lacks an
// object.
void fill(Report::ReportTemplate& page, const Values& values);

// The portfolio's page: the card page with the fields chosen only (a field left out takes its bar, its
// caption and its box with it) and the description given two lines, the photo area shorter by as
// much. Each text the card fills in wraps as far as its box allows, then ends with "…".
inline constexpr QSizeF kPortfolioPhotoMm{188, 174};
Report::ReportTemplate makePortfolioTemplate(const PrintedFields& fields);
// Fills the portfolio's page with a card; what the page left out is not filled.
void fillPortfolio(Report::ReportTemplate& page, const Values& values);

// The text in lines that fit the width (mm) in the font, broken between words, and at most `maxLines`
// of them: when the text needs more, the last one ends with its last word that fits and "…". A word
// longer than a whole line is broken inside. Line breaks in the text begin new lines.
QStringList wrapLines(const QString& text, const QFont& font, qreal width, int maxLines);

} // namespace CardPage
