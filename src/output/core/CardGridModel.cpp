/*
 * Backs the export grid: a table of thirteen columns whose headers and widths come from kColumns,
 * with m_rows rows and cells taken from three places. fill resets the model and reads the chosen
 * cards, or the whole book, into m_text and m_rowTexts, raising m_received as rows arrive. A large
 * whole book is split over two threads. text and exportTexts find a row's bytes by walking its
 * lengths from its start. Edits typed into the two editable columns live only in m_edits, keyed by
 * row and column, and win over the stored bytes in both; rows at or beyond m_received show
 * nothing.
 */
#include "output/core/CardGridModel.h"

#include "base/TextRules.h"
#include "book/core/BookArchive.h"
#include "book/core/CardRecord.h"
#include "book/core/Cp1252.h"

#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct ColumnInfo {
    const char16_t* header;
    int width;
};

// Indexed by Column, so its order must follow the enum: header(c) and width(c) index it directly
// with no range check.
constexpr std::array<ColumnInfo, CardGridModel::kColumnCount> kColumns = {{
    {u"N.", 60},
    {u"Titolo foto", 300},
    {u"Descrizione", 350},
    {u"Data scatto", 120},
    {u"Location", 250},
    {u"Fotografo", 250},
    {u"Fotocamera", 250},
    {u"Fotoritocco", 300},
    {u"Abiti", 300},
    {u"Accessori", 300},
    {u"Trucco", 300},
    {u"Giudizio", 300},
    {u"Note", 350},
}};

// Only these two columns take edits: flags marks them editable and setData refuses every other
// column.
bool isEditable(int column) {
    return column == CardGridModel::colFotoritocco || column == CardGridModel::colGiudizio;
}

} // namespace

CardGridModel::CardGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

QString CardGridModel::header(int column) {
    return QString::fromUtf16(kColumns[column].header);
}

int CardGridModel::width(int column) {
    return kColumns[column].width;
}

int CardGridModel::rowCount(const QModelIndex& parent) const {
    // Before fill has run this is kInitialRows, so the view shows ten rows; rows not yet received
    // answer empty text.
    return parent.isValid() ? 0 : m_rows;
}

int CardGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CardGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

bool CardGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !isEditable(index.column()))
        return false;
    // A second edit of the same cell replaces the first; row * 13 + column is unique per cell, so
    // row 2, column 7 gives key 33.
    m_edits.insert(key(index.row(), index.column()), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags CardGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CardGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return header(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QString CardGridModel::text(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= kColumnCount)
        return {};
    // The position column needs no stored bytes: row 4 shows 5 for a whole book, or m_positions[4]
    // when only chosen cards were read.
    if (column == colNum)
        return row < m_received
                   ? QString::number(m_positions.empty() ? row + 1 : m_positions[std::size_t(row)])
                   : QString();
    // An edit, even an empty one, hides the stored text.
    if (const auto edit = m_edits.constFind(key(row, column)); edit != m_edits.constEnd())
        return *edit;
    return Cp1252::decode(stored(row, column));
}

QByteArrayView CardGridModel::stored(int row, int column) const {
    if (row >= m_received)
        return {};
    const RowTexts& texts = m_rowTexts[std::size_t(row)];
    // Text columns start at 1, so field f sits after the f earlier texts of the row: column 3
    // (field 2) starts at start + lengths[0] + lengths[1].
    const int field = column - 1;
    qint64 begin = texts.start;
    for (int f = 0; f < field; ++f)
        begin += texts.lengths[std::size_t(f)];
    return QByteArrayView(m_text.data() + begin, texts.lengths[std::size_t(field)]);
}

bool CardGridModel::exportTexts(int row, std::array<QByteArrayView, kTextColumns>& texts,
                                std::array<QByteArray, kTextColumns>& edited) const {
    // An unread row exports twelve empty texts.
    if (row >= m_received) {
        texts.fill(QByteArrayView());
    } else {
        const RowTexts& stored = m_rowTexts[std::size_t(row)];
        const char* at = m_text.data() + stored.start;
        for (std::size_t f = 0; f < kTextColumns; ++f) {
            texts[f] = QByteArrayView(at, stored.lengths[f]);
            at += stored.lengths[f];
        }
    }
    if (m_edits.isEmpty())
        return true;
    bool untouched = true;
    for (int f = 0; f < kTextColumns; ++f) {
        if (const auto edit = m_edits.constFind(key(row, colTitolo + f)); edit != m_edits.constEnd()) {
            // Stored texts were trimmed when read, so an edit is trimmed and converted back to
            // Windows-1252 to match; `edited` owns the bytes that the view in `texts` points at.
            edited[std::size_t(f)] = Cp1252::encode(TextRules::trim(*edit));
            texts[std::size_t(f)] = edited[std::size_t(f)];
            untouched = false;
        }
    }
    return untouched;
}

bool CardGridModel::fill(const QString& archivePath, QString* error, const CardChoice::Cards& cards) {
    BookArchive archive; // closes the file on every way out
    try {
        CardChoice::Taken taken = CardChoice::openForOutput(archive, archivePath, cards);
        if (!taken.problem.isEmpty()) {
            archive.close();
            if (error)
                *error = taken.problem;
            return false;
        }
        const int count = taken.count;
        // An empty book returns before the reset, so the grid keeps the rows it showed.
        if (count == 0) {
            archive.close();
            return true;
        }

        beginResetModel();
        // Ends the reset on every way out, exceptions included; declared before `trim`, so it runs
        // after the room has been given back.
        const auto reset = qScopeGuard([this] { endResetModel(); });
        m_rows = count;
        m_received = 0;
        m_edits.clear();
        m_positions.clear();
        qsizetype cardRoom = 0;
        // cardRoom is the most bytes one card can take, the sum of its twelve field capacities;
        // reserving count * cardRoom up front means no card outgrows the room, which the second
        // half's placement relies on.
        for (int f = 0; f < kTextColumns; ++f)
            cardRoom += CardRecord::layout(CardRecord::Field(f)).capacity;
        m_text.reset(std::size_t(count) * std::size_t(cardRoom));
        m_rowTexts.reset(std::size_t(count));
        // What is left of the reservations is given back however the reading ends.
        const auto trim = qScopeGuard([this] {
            m_text.shrinkToFit();
            m_rowTexts.shrinkToFit();
        });

        // A row's texts, trimmed, one after the other from `to`; their lengths in `row`.
        const auto copyTexts = [](const CardRecord& card, char* to, RowTexts& row) {
            char* const from = to;
            for (int f = 0; f < kTextColumns; ++f) {
                const QByteArrayView trimmed = card.storedText(CardRecord::Field(f));
                if (!trimmed.isEmpty())
                    to = std::copy(trimmed.begin(), trimmed.end(), to);
                row.lengths[std::size_t(f)] = quint8(trimmed.size());
            }
            return qint64(to - from);
        };
        const auto receive = [this, &copyTexts, cardRoom](const CardRecord& card) {
            // Each card is given a whole cardRoom to write into, then the size is cut back to what
            // it used: a card using 40 bytes at size 1000 leaves the size at 1040.
            RowTexts texts{qint64(m_text.size()), {}};
            const qint64 used = copyTexts(card, m_text.grow(std::size_t(cardRoom)), texts);
            m_text.truncate(std::size_t(texts.start + used));
            m_rowTexts.push_back(texts);
            ++m_received;
        };
        if (cards)
            m_positions = std::move(taken.chosen);
        // A large book is read in two halves at once, the second on another core into its own part of
        // the room reserved, from which its texts then move down behind those of the first half.
        struct SecondHalf {
            int first = 0; // the cards of the first half
            int cards = 0; // the cards of the second half; none when the book is read whole here
            char* texts = nullptr;
            RowTexts* rows = nullptr;
            qint64 used = 0;
            int received = 0;
            QString error;
            // reader is the last member, so it is destroyed first and waits for the thread while
            // the members it writes are still alive; `second` is declared after copyTexts, which
            // the thread also uses.
            QThreadPool reader; // waits for its reading when it goes, on every way out
        } second;
        // Only a whole book is split: with 5001 cards the first half is 2500 cards read here, and
        // the other 2501 are read through a second BookArchive on the same file, sought to card
        // second.first.
        if (!cards && count >= kTwoHalvesFrom) {
            second.first = count / 2;
            second.cards = count - second.first;
            // The second half writes at first * cardRoom, the most the first half can use, so the
            // two never overlap; its row entries go straight into their final slots from index
            // first.
            second.texts = m_text.data() + qint64(second.first) * cardRoom;
            second.rows = m_rowTexts.data() + second.first;
            second.reader.start([&second, &archivePath, &copyTexts] {
                try {
                    BookArchive half;
                    half.openForReading(archivePath);
                    half.seek(second.first);
                    CardChoice::readTaken(half, nullptr, second.cards, kBlockCards,
                                          [&](const CardRecord& card, int) {
                                              RowTexts& row = second.rows[second.received];
                                              // These starts are relative to second.texts; they
                                              // become offsets into m_text only once the halves
                                              // are joined.
                                              row.start = second.used;
                                              second.used += copyTexts(card, second.texts + second.used, row);
                                              ++second.received;
                                          });
                    half.close();
                } catch (const ArchiveError& failure) {
                    second.error = failure.text();
                }
            });
        }
        // When split, this reads only second.first cards; otherwise all count cards, or the chosen
        // positions.
        CardChoice::readTaken(archive, cards ? &m_positions : nullptr, second.cards ? second.first : count,
                              kBlockCards, [&](const CardRecord& card, int) { receive(card); });
        if (second.cards) {
            second.reader.waitForDone();
            // The rows received stay one run from the first: the second half's follow a whole first half.
            if (m_received == second.first) {
                const qint64 behind = qint64(m_text.size());
                // memmove because the gap between the first half's end and second.texts can be
                // smaller than second.used, so source and destination may overlap.
                std::memmove(m_text.grow(std::size_t(second.used)), second.texts, std::size_t(second.used));
                for (RowTexts* row = second.rows; row != second.rows + second.received; ++row)
                    row->start += behind;
                // The row entries already sit from index first on; grow only extends the size over
                // them, which is right because the first half pushed exactly first rows.
                m_rowTexts.grow(std::size_t(second.received));
                m_received += second.received;
            }
            // A failure in the second half is reported after its finished rows have been joined.
            if (!second.error.isEmpty()) {
                archive.close();
                if (error)
                    *error = second.error;
                return false;
            }
        }
        archive.close();
        return true;
    } catch (const ArchiveError& failure) {
        if (error)
            *error = failure.text();
        return false;
    } catch (const std::bad_alloc&) {
        // A book too large for the memory left: the rows received so far stay.
        if (error)
            *error = QStringLiteral("memoria insufficiente per leggere tutte le schede del book");
        return false;
    }
}
