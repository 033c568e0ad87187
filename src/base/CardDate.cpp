/*
 * Limits a card's date to the days from 1 January 1800 to 31 December 9999 and reads dates as the
 * user types them. The separated form is tried first, then eight digits in a row.
 */
#include "base/CardDate.h"

#include "base/ProcessFormats.h"
#include "base/TextRules.h"

#include <QRegularExpression>

namespace CardDate {

QDate earliest() {
    return QDate(kEarliestYear, 1, 1);
}

QDate latest() {
    return QDate(9999, 12, 31);
}

bool isCardDate(QDate date) {
    return date.isValid() && date >= earliest() && date <= latest();
}

bool holdsCardDate(const QString& dateText) {
    return isCardDate(ProcessFormats::dateFromText(dateText));
}

Typed readTyped(const QString& text) {
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{1,2})[/.\\- ]([0-9]{1,2})[/.\\- ]([0-9]{4})$"));
    static const QRegularExpression together(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4})$"));
    const QString typed = TextRules::trim(text);
    if (typed.isEmpty())
        return {Typed::Empty, {}};
    QRegularExpressionMatch parts = separated.match(typed);
    if (!parts.hasMatch())
        parts = together.match(typed);
    if (!parts.hasMatch())
        return {Typed::NotADate, {}};
    // The year is checked before the day is built, so "31/02/1700" reports TooEarly rather than
    // NoSuchDay.
    const int year = parts.captured(3).toInt();
    if (year < kEarliestYear)
        return {Typed::TooEarly, {}};
    // QDate takes year, month, day, while the captures come as day, month, year: "1.3.2025" gives
    // 1 March 2025.
    const QDate date(year, parts.captured(2).toInt(), parts.captured(1).toInt());
    if (!date.isValid())
        return {Typed::NoSuchDay, {}};
    return {Typed::None, date};
}

} // namespace CardDate
