/*
 * Turns a written list of card positions such as "3, 5-9" into sorted positions that each appear
 * once, checked against the book's count, and turns positions back into such text. It also reads
 * the cards taken from an open archive in blocks. partsOf checks only the list's form. parse adds
 * the check against the count and merges the parts. openForOutput opens the archive and checks a
 * choice against it. readTaken hands each card to the callback in the book's order. The reading
 * expects positions ascending, unique and within 1..count, as ordered and problemIn check them.
 */
#include "output/core/CardChoice.h"

#include "base/TextRules.h"
#include "book/core/BookArchive.h"
#include "book/core/CardRecord.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace CardChoice {

namespace {

// Larger than any position: a number written with more digits than a position can have stands for
// this, so it is said to lie beyond the book's last card rather than taken for another number.
constexpr qint64 kBeyondAnyCard = qint64(std::numeric_limits<int>::max()) + 1;

// A part of the list between two commas: one position (low == high) or a range, as written.
struct Part {
    qint64 low;
    qint64 high;
    QString written;
};

// The number written with the digits 0 to 9 and nothing else, or none.
std::optional<qint64> numberIn(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The value is capped at kBeyondAnyCard on every digit, so it stays below 2^31 + 1 before
        // the next multiply by 10 and can never overflow: "99999999999" comes out as
        // kBeyondAnyCard and later reads as beyond the last card.
        value = std::min(value * 10 + (c.unicode() - u'0'), kBeyondAnyCard);
    }
    return value;
}

// The parts of the list, or what is wrong with its form.
QString partsOf(QStringView text, std::vector<Part>& parts) {
    const QString list = TextRules::trim(text);
    if (list.isEmpty())
        return u"l'elenco delle schede è vuoto."_s;
    // An empty piece, as in "3,,5" or a trailing comma, is refused below rather than skipped.
    for (const QStringView piece : QStringView(list).split(u',')) {
        const QString written = TextRules::trim(piece);
        if (written.isEmpty())
            return u"nell'elenco \"%1\" manca un numero prima o dopo una virgola."_s.arg(list);
        // Only the first dash splits the piece: in "5-9-12" the high side is "9-12", which
        // numberIn refuses; in "-5" the low side is empty and refused too.
        const qsizetype dash = written.indexOf(u'-');
        const std::optional<qint64> low =
            numberIn(TextRules::trim(QStringView(written).left(dash < 0 ? written.size() : dash)));
        const std::optional<qint64> high =
            dash < 0 ? low : numberIn(TextRules::trim(QStringView(written).mid(dash + 1)));
        if (!low || !high)
            return u"\"%1\" non è un numero di scheda né un intervallo come 5-9."_s.arg(written);
        // Zero is refused before the order check, so "0-3" is told as a missing card 0, not as a
        // range.
        if (*low == 0 || *high == 0)
            return u"\"%1\": le schede si contano da 1, la scheda 0 non c'è."_s.arg(written);
        if (*low > *high)
            return u"l'intervallo \"%1\" va all'indietro: si scrive dalla scheda più bassa alla più alta, "
                   u"come %2-%3."_s.arg(written)
                       .arg(*high)
                       .arg(*low);
        parts.push_back({*low, *high, written});
    }
    return {};
}

} // namespace

QString bookHas(int cardCount) {
    if (cardCount <= 0)
        return u"il book non ha schede"_s;
    if (cardCount == 1)
        return u"il book ne ha una sola"_s;
    return u"il book ne ha %1"_s.arg(cardCount);
}

QString formProblem(QStringView text) {
    std::vector<Part> parts;
    return partsOf(text, parts);
}

Parsed parse(QStringView text, int cardCount) {
    Parsed parsed;
    std::vector<Part> parts;
    parsed.problem = partsOf(text, parts);
    if (!parsed.problem.isEmpty())
        return parsed;
    for (const Part& part : parts) {
        // The form check already ensured low <= high, so high alone decides: in a 10-card book
        // "8-12" is refused as a range running past the end, and "12" as a missing card.
        if (part.high <= cardCount)
            continue;
        parsed.problem = part.low == part.high
                             ? u"la scheda %1 non c'è: %2."_s.arg(part.written, bookHas(cardCount))
                             : u"l'intervallo \"%1\" va oltre l'ultima scheda: %2."_s.arg(part.written,
                                                                                          bookHas(cardCount));
        return parsed;
    }
    // Each part lies within the book now: merged in the book's order, every position comes out once,
    // and the list takes no more room than the positions it names.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.low < b.low; });
    // Example: "5-9, 3, 7-12" sorts as 3, 5-9, 7-12. It yields 3, then 5 to 9 with next = 10, then
    // only 10 to 12, because the overlap 7-9 starts below next.
    qint64 next = 1; // the first position not yet taken
    for (const Part& part : parts) {
        for (qint64 position = std::max(part.low, next); position <= part.high; ++position)
            parsed.positions.push_back(int(position));
        next = std::max(next, part.high + 1);
    }
    return parsed;
}

Positions ordered(Positions positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

QString listText(const Positions& positions) {
    QStringList parts;
    // Groups each run of consecutive neighbours: {1, 2, 3, 5} gives "1-3, 5". A run is only found
    // where each position is one more than the one before it, so the input should be in order.
    for (std::size_t first = 0; first < positions.size();) {
        std::size_t last = first;
        while (last + 1 < positions.size() && positions[last + 1] == positions[last] + 1)
            ++last;
        parts << (last == first ? QString::number(positions[first])
                                : u"%1-%2"_s.arg(positions[first]).arg(positions[last]));
        first = last + 1;
    }
    return parts.join(u", "_s);
}

bool isOneRun(const Positions& positions) {
    // For sorted positions with no repeats, the span equals the count only when there are no gaps:
    // {4, 5, 6} gives 6 - 4 + 1 = 3. The sum is done in qsizetype so a large int position cannot
    // overflow.
    return !positions.empty() &&
           qsizetype(positions.back()) - positions.front() + 1 == qsizetype(positions.size());
}

// Only the first and last positions are checked, so the list must already be sorted, as ordered
// makes it.
QString problemIn(const Positions& positions, int cardCount) {
    if (positions.empty())
        return u"nessuna scheda scelta."_s;
    if (positions.front() < 1)
        return u"le schede si contano da 1: la scheda %1 non c'è."_s.arg(positions.front());
    if (positions.back() > cardCount)
        return u"la scheda %1 non c'è: %2."_s.arg(positions.back()).arg(bookHas(cardCount));
    return {};
}

void readChosen(BookArchive& archive, const Positions& positions, int blockCards,
                const std::function<void(const CardRecord& card, int position)>& card) {
    std::vector<CardRecord> block;
    std::size_t next = 0;
    while (next < positions.size()) {
        const int first = positions[next];
        // The chosen cards a transfer that starts at this one holds.
        std::size_t last = next;
        // Gathers the chosen positions less than blockCards past the first one into one transfer.
        // With blockCards 64, positions 1, 50 and 70 read records 1 to 50 in one transfer, then 70
        // in a second.
        while (last + 1 < positions.size() && positions[last + 1] - first < blockCards)
            ++last;
        // The archive is indexed from zero and positions from one.
        archive.seek(first - 1);
        const int read = archive.readBlock(block, positions[last] - first + 1);
        for (; next <= last; ++next) {
            const int offset = positions[next] - first;
            // A block shorter than asked means the archive has fewer cards than the positions
            // checked before, so the card missing is told by its position.
            if (offset >= read)
                throw ArchiveError(u"La scheda %1 non c'è più nell'archivio."_s.arg(positions[next]));
            card(block[std::size_t(offset)], positions[next]);
        }
    }
}

Taken openForOutput(BookArchive& archive, const QString& archivePath, const Cards& cards) {
    // An existing archive is only read; a path that does not exist goes to archive.open instead.
    if (QFileInfo::exists(archivePath))
        archive.openForReading(archivePath);
    else
        archive.open(archivePath);
    const int bookCount = archive.count();
    Taken taken;
    if (!cards) {
        taken.count = bookCount;
        return taken;
    }
    taken.chosen = ordered(*cards);
    taken.problem = problemIn(taken.chosen, bookCount);
    // A choice with a problem takes no cards, so the count is zero alongside the problem text.
    taken.count = taken.problem.isEmpty() ? int(taken.chosen.size()) : 0;
    return taken;
}

void readTaken(BookArchive& archive, const Positions* chosen, int count, int blockCards,
               const std::function<void(const CardRecord& card, int position)>& card) {
    if (chosen) {
        readChosen(archive, *chosen, blockCards, card);
        return;
    }
    std::vector<CardRecord> block;
    int position = 0;
    // Whole-book reading stops quietly when a transfer returns no record, unlike readChosen, which
    // throws for a missing card; positions are counted from one as the cards come.
    while (position < count) {
        const int read = archive.readBlock(block, std::min(blockCards, count - position));
        if (read <= 0)
            break;
        for (int i = 0; i < read; ++i)
            card(block[std::size_t(i)], ++position);
    }
}

} // namespace CardChoice
