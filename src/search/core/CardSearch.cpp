#include "search/core/CardSearch.h"

#include "base/TextRules.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"

#include <algorithm>
#include <vector>

namespace CardSearch {

namespace {

// A field's stored text as the list shows it: cut to `width` characters (whole when `width` is
// negative), and the characters it takes in the line, blanks after the text included.
struct FieldText {
    QByteArrayView bytes;
    qsizetype width;
};

FieldText fieldText(const CardRecord& card, CardRecord::Field field, int width) {
    const QByteArrayView text = card.storedText(field);
    const QByteArrayView shown = width < 0 ? text : text.first(std::min<qsizetype>(text.size(), width));
    return {shown, std::max<qsizetype>(shown.size(), width)};
}

char16_t* put(char16_t* out, const FieldText& field) {
    out = std::transform(field.bytes.begin(), field.bytes.end(), out,
                         [](char byte) { return Cp1252::toUnicode(static_cast<unsigned char>(byte)); });
    return std::fill_n(out, field.width - field.bytes.size(), u' ');
}

char16_t* put(char16_t* out, QStringView text) {
    return std::copy(text.utf16(), text.utf16() + text.size(), out);
}

constexpr int kBlock = 512; // records a read: about 1.8 MB

} // namespace

int criteriaCount(const Criteria& criteria) {
    return int(std::count_if(criteria.begin(), criteria.end(),
                             [](const QString& c) { return !TextRules::trim(c).isEmpty(); }));
}

bool matches(const CardRecord& card, const Criteria& criteria) {
    for (std::size_t i = 0; i < criteria.size(); ++i) {
        if (TextRules::trim(criteria[i]).isEmpty())
            continue;
        const QString field = TextRules::foldAZ(card.field(kSearchable[i]));
        if (!field.contains(TextRules::foldAZ(criteria[i])))
            return false;
    }
    return true;
}

QString resultLine(const CardRecord& card) {
    constexpr QStringView kData = u"  Data: ";
    constexpr QStringView kLocation = u"  Location: ";
    constexpr QStringView kNote = u"  Note:  ";
    const FieldText title = fieldText(card, CardRecord::Titolo, 50);
    const FieldText date = fieldText(card, CardRecord::Data, 10);
    const FieldText location = fieldText(card, CardRecord::Location, 30);
    const FieldText note = fieldText(card, CardRecord::Note, -1);
    QString line(title.width + kData.size() + date.width + kLocation.size() + location.width + kNote.size() +
                     note.width,
                 Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    out = put(put(put(put(put(put(put(out, title), kData), date), kLocation), location), kNote), note);
    return line;
}

bool linesBefore(const QString& a, const QString& b) {
    // Compared as they stand until two characters differ, which is then folded: no folded copies.
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* p = QStringView(a).utf16();
    const char16_t* q = QStringView(b).utf16();
    for (qsizetype i = 0; i < common; ++i) {
        if (p[i] != q[i]) {
            const char16_t x = TextRules::foldedAZ(p[i]);
            const char16_t y = TextRules::foldedAZ(q[i]);
            if (x != y)
                return x < y;
        }
    }
    return a.size() < b.size();
}

QList<Hit> run(const QString& archivePath, const Criteria& criteria) {
    // The criteria are folded once, not once a card.
    Criteria folded;
    for (std::size_t i = 0; i < criteria.size(); ++i)
        folded[i] = TextRules::trim(criteria[i]).isEmpty() ? QString() : TextRules::foldAZ(criteria[i]);

    QList<Hit> hits;
    BookArchive archive;
    archive.open(archivePath);
    std::vector<CardRecord> block;
    int position = 0;
    while (archive.readBlock(block, kBlock) > 0) {
        for (const CardRecord& card : block) {
            ++position;
            bool listed = true;
            for (std::size_t i = 0; i < folded.size() && listed; ++i) {
                if (!folded[i].isEmpty())
                    listed = TextRules::foldAZ(card.field(kSearchable[i])).contains(folded[i]);
            }
            if (listed)
                hits.append({resultLine(card), position});
        }
    }
    archive.close();
    // In the order of the lines with the letters folded (linesBefore); lines that differ only in case
    // keep the book's order. Each line is folded once, and the folded lines are compared as they stand,
    // which orders them as linesBefore does and is far quicker on the long beginnings lines share.
    struct Keyed {
        QString folded;
        qsizetype hit;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(hits.size()));
    for (qsizetype i = 0; i < hits.size(); ++i)
        keyed.push_back({TextRules::foldAZ(hits[i].line), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.folded < b.folded; });
    QList<Hit> sorted;
    sorted.reserve(hits.size());
    for (const Keyed& key : keyed)
        sorted.push_back(std::move(hits[key.hit]));
    return sorted;
}

} // namespace CardSearch
