/*
 * Names the card texts a portfolio or contact sheet can print, turns a comma-separated list of
 * those names into a set of fields, and turns a set back into such a list. All names sit in one
 * table indexed by the record's field order, so nameOf, names, parse and listText agree on
 * spelling and order.
 */
#include "output/core/PrintedFields.h"

#include "base/TextRules.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Must hold kCount names in the record's field order, because a name's index is the field it
// stands for: a name out of place would switch one field for another.
constexpr std::array<const char16_t*, PrintedFields::kCount> kNames = {
    u"Titolo",      u"Descrizione", u"Data",      u"Location", u"Fotografo", u"Fotocamera",
    u"Fotoritocco", u"Abiti",       u"Accessori", u"Trucco",   u"Giudizio",  u"Note"};

} // namespace

// Starts with every field set, then clears the two left out by default.
PrintedFields::PrintedFields() {
    m_on.set();
    m_on.reset(std::size_t(CardRecord::Giudizio));
    m_on.reset(std::size_t(CardRecord::Note));
}

QString PrintedFields::nameOf(CardRecord::Field field) {
    return QString::fromUtf16(kNames.at(std::size_t(field)));
}

QStringList PrintedFields::names() {
    QStringList all;
    for (const char16_t* name : kNames)
        all << QString::fromUtf16(name);
    return all;
}

std::optional<PrintedFields> PrintedFields::parse(QStringView list, QString* problem) {
    PrintedFields fields = none();
    bool any = false;
    for (const QStringView part : list.split(u',')) {
        const QString name = TextRules::trim(part);
        if (name.isEmpty())
            continue;
        // kCount means no match. A name given twice only sets the same bit again, so it counts
        // once.
        std::size_t found = kCount;
        for (std::size_t f = 0; f < kCount; ++f) {
            if (TextRules::foldAZ(name) == TextRules::foldAZ(QString::fromUtf16(kNames[f])))
                found = f;
        }
        if (found == kCount) {
            if (problem)
                *problem =
                    u"il campo \"%1\" non esiste; i campi sono: %2."_s.arg(name, names().join(u", "_s));
            return std::nullopt;
        }
        fields.m_on.set(found);
        any = true;
    }
    // A list of only blanks and commas, such as " , ,", names nothing and is refused with its own
    // message.
    if (!any) {
        if (problem)
            *problem = u"nessun campo indicato; i campi sono: %1."_s.arg(names().join(u", "_s));
        return std::nullopt;
    }
    return fields;
}

QString PrintedFields::listText() const {
    QStringList chosen;
    for (std::size_t f = 0; f < kCount; ++f) {
        if (m_on.test(f))
            chosen << QString::fromUtf16(kNames[f]);
    }
    return chosen.join(u',');
}
