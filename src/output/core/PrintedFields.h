// The card texts a portfolio or a contact sheet prints, as the user chose them: by default everything
// but Giudizio and Note, which are for the agency and not for a client. The contact sheet has room
// under each thumbnail for the title and the date only, and prints those two when they are chosen.
#pragma once

#include "book/core/CardRecord.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <optional>

class PrintedFields {
public:
    // The texts that can be chosen: the record's fields Titolo ... Note, in the record's order.
    static constexpr std::size_t kCount = CardRecord::Note + 1;

    // Everything but Giudizio and Note.
    PrintedFields();
    static PrintedFields none() {
        PrintedFields fields;
        fields.m_on.reset();
        return fields;
    }

    bool has(CardRecord::Field field) const { return m_on.test(std::size_t(field)); }
    void set(CardRecord::Field field, bool printed) { m_on.set(std::size_t(field), printed); }
    bool operator==(const PrintedFields&) const = default;

    // The name a field goes by on the command line and beside its check box: "Titolo", "Note".
    static QString nameOf(CardRecord::Field field);
    // Every name, in the record's order.
    static QStringList names();
    // The fields of a comma-separated list of names ("Titolo, Data,note": blanks around the names and
    // letter case do not matter, a name given twice counts once), or nothing with the problem in
    // Italian: an unknown name, or no name at all.
    static std::optional<PrintedFields> parse(QStringView list, QString* problem);
    // The fields chosen, named as parse reads them, in the record's order.
    QString listText() const;

private:
    std::bitset<kCount> m_on;
};
