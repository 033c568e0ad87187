/*
 * Turns each move, or a chosen position, into one archive session of open, at most one seek and
 * read, and close. Positions count from 1 and archive indexes from 0, so every branch converts
 * before calling show(), and finish() covers the paths that read nothing.
 */
#include "editor/core/CardNavigation.h"

#include "book/core/BookArchive.h"

namespace CardNavigation {

namespace {

// Seeks to a 0-based index, reads that record, and takes the count and the position from the
// archive before closing it.
Outcome show(BookArchive& archive, int index) {
    archive.seek(index);
    Outcome outcome{Outcome::Show, archive.read(), 0, archive.count()};
    outcome.position = archive.position();
    archive.close();
    return outcome;
}

Outcome finish(BookArchive& archive, Outcome::Kind kind) {
    archive.close();
    return {kind, {}, 0, 0};
}

} // namespace

Outcome move(Move move, const QString& archivePath, std::optional<int> current) {
    BookArchive archive;
    archive.open(archivePath);
    switch (move) {
    case Move::First:
        if (archive.count() == 0)
            return finish(archive, Outcome::Empty);
        return show(archive, 0);
    case Move::Last: {
        const int count = archive.count();
        if (count == 0)
            return finish(archive, Outcome::Empty);
        return show(archive, count - 1);
    }
    case Move::Next: {
        // Position p sits at index p - 1, so index p is the next card, and a new card starts at
        // index 0. With 3 cards, position 3 gives p equal to the count, so the move stays.
        const int p = current.value_or(0);
        const int count = archive.count();
        if (count == 0)
            return finish(archive, Outcome::Empty);
        if (p < count)
            return show(archive, p);
        return finish(archive, Outcome::Stay);
    }
    case Move::Previous:
        if (current == 1)
            return finish(archive, Outcome::Stay);
        if (archive.count() == 0)
            return finish(archive, Outcome::Empty);
        // From a new card, or from card 2, the previous card is the first one.
        if (!current || *current == 2)
            return show(archive, 0);
        // From position 5 this reads index 3, which is position 4.
        return show(archive, *current - 2);
    }
    return finish(archive, Outcome::Stay);
}

Outcome goTo(const QString& archivePath, int position) {
    BookArchive archive;
    archive.open(archivePath);
    if (position < 1 || position > archive.count())
        return finish(archive, Outcome::Stay);
    return show(archive, position - 1);
}

} // namespace CardNavigation
