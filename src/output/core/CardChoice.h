// The cards an output takes (the portfolio, the contact sheet, the export): the whole book, or the
// cards the user chose, as positions from 1 in the book's order. The command line names them with a
// list such as "1,3,5-9"; the window that lists the book's thumbnails hands over the positions the
// user selected. Either way the output reads the archive once, from start to end, in large blocks,
// passing over the cards not chosen.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class BookArchive;
class CardRecord;

namespace CardChoice {

// Positions from 1, ascending, each once.
using Positions = std::vector<int>;
// What an output is handed: no positions at all for the whole book.
using Cards = std::optional<Positions>;

struct Parsed {
    Positions positions; // ascending, each once; empty when the list has a problem
    QString problem;     // what is wrong with the list, in Italian; empty when nothing is
};

// A list as the command line takes it, against a book of `cardCount` cards: positions from 1 and
// ranges "low-high" (both ends included) separated by commas, with blanks allowed around numbers,
// dashes and commas. A position named twice, or by two ranges that overlap, is taken once, and the
// positions come out in the book's order whatever the list's. The problem, when there is one, names
// the part of the list at fault: a part that is no number, a range written backwards ("9-5"), 0, a
// position beyond the book's last card (with how many cards the book has), a list with nothing in it.
Parsed parse(QStringView text, int cardCount);

// The problem with the list's form alone, or an empty text: all that can be said before the book is
// opened (not whether its positions lie within the book).
QString formProblem(QStringView text);

// Positions as a caller may hand them, put in the book's order with each once.
Positions ordered(Positions positions);

// What is wrong with ordered positions against a book of `cardCount` cards: none at all, a position
// below 1, a position beyond the last card; an empty text when nothing is.
QString problemIn(const Positions& positions, int cardCount);

// Ordered positions written as a list the command line reads back, each run of consecutive positions as
// a range "low-high" and the parts separated by ", ": "1-3, 7, 9"; a run of two is a range too ("5-6").
QString listText(const Positions& positions);

// Whether the ordered positions are one run of consecutive positions ("da 3 a 7", which the messages say
// in words); false for none.
bool isOneRun(const Positions& positions);

// How many cards the book has, as the messages say it ("il book ne ha 10").
QString bookHas(int cardCount);

// Reads the cards at these positions (ordered, each within the book) from an archive open for
// reading, in the book's order, handing each to `card` with its position. The records are read in
// transfers of at most `blockCards` records that start at a chosen card; a run of cards not chosen
// that fills a transfer or more is passed over without being read. An ArchiveError when a record
// cannot be read.
void readChosen(BookArchive& archive, const Positions& positions, int blockCards,
                const std::function<void(const CardRecord& card, int position)>& card);

// The cards an output of a book's archive takes, once it is open: the cards chosen in the book's order,
// or with none chosen every card; `problem` says what is wrong with a choice, and then none is taken.
struct Taken {
    Positions chosen;
    int count = 0;
    QString problem;
};
// Opens the archive an output reads, an existing one only for reading (a book on a read-only disk can
// be output), a missing one made empty, and settles the cards taken. Throws ArchiveError.
Taken openForOutput(BookArchive& archive, const QString& archivePath, const Cards& cards);

// The cards an output takes, each handed to `card` with its position: the cards chosen as readChosen
// reads them, or, with none chosen, the first `count` cards of the archive from where it stands, in
// file order, in transfers of at most `blockCards` records. An ArchiveError when a record cannot be
// read.
void readTaken(BookArchive& archive, const Positions* chosen, int count, int blockCards,
               const std::function<void(const CardRecord& card, int position)>& card);

} // namespace CardChoice
