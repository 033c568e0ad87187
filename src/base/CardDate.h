// The shooting date of a card: which days a card may hold, and the date a user types as day, month
// and year, with separators or without ("12/03/2025", "1.3.2025", "12032025").
#pragma once

#include <QDate>
#include <QString>

namespace CardDate {

// The first year a card's date may have: no photograph is older.
constexpr int kEarliestYear = 1800;

// The first and the last day a card's date may be (the year has four digits).
QDate earliest();
QDate latest();

// A day of the calendar from 1 January 1800 to 31 December 9999.
bool isCardDate(QDate date);

// Whether a card's stored date text (written under any regional separator) stands for such a day.
bool holdsCardDate(const QString& dateText);

struct Typed {
    enum Problem {
        None,      // `date` is the day typed
        Empty,     // nothing typed but blanks
        NotADate,  // not day, month and four-digit year
        NoSuchDay, // a day or month the calendar does not have (31/04/2025, 12/13/2025)
        TooEarly,  // a year before 1800
    } problem = None;
    QDate date;
};

// Reads a typed date: the day (one or two digits), the month (one or two digits) and the year (four
// digits), each pair joined by one of "/", ".", "-" or a blank; or eight digits in a row, ddmmyyyy.
// Blanks around the text do not count.
Typed readTyped(const QString& text);

} // namespace CardDate
