// Edit fields that keep, as they are typed, pasted or dropped into, only what a book can store: a
// letter the book does not hold is written as its plain letters ("Ł" as "L"), a character that has
// none ("★") is left out, and a field that holds a card's field takes no more characters than the
// card stores. The rest of the text stays. Each time the field had to change what came in, it says in
// Italian every character it wrote otherwise or left out, and how many characters did not fit.
//
// The rule itself is the caller's (the book's code page lives in the archive core, which this layer
// does not see); this layer only applies it to the field and tells its report.
#pragma once

#include "base/KeptText.h"

#include <QString>
#include <QStringView>
#include <QValidator>

class QLabel;
class QLineEdit;

class StorableTextValidator final : public QValidator {
    Q_OBJECT

public:
    // What the field keeps with the cursor between before and after, at most capacity characters
    // (negative: no limit).
    using Rule = KeptText (*)(QStringView before, QStringView after, int capacity);

    // fieldName names the field in the report of a text cut to its length ("il campo Giudizio").
    StorableTextValidator(Rule rule, int capacity, const QString& fieldName, QObject* parent);

    // Puts into input what the field keeps of it (which QLineEdit then shows) and reports what was
    // changed; the input is always acceptable afterwards.
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    int capacity() const { return m_capacity; }

    // The report of what a field changed of a text, in one or two sentences. With the reason, it
    // also says why a book writes or leaves out such characters.
    static QString report(const KeptText& kept, int capacity, const QString& fieldName,
                          bool withReason = true);
    // The character as a message shows it: an accent on its own sits on a dotted circle, an invisible
    // one is named by its code.
    static QString shown(char32_t character);

Q_SIGNALS:
    // The field changed what came in; the message says what and why, the short one only what.
    void reported(const QString& message, const QString& shortMessage) const;

private:
    Rule m_rule;
    int m_capacity;
    QString m_fieldName;
};

namespace StorableTextField {

// The field keeps what rule keeps, at most capacity characters (negative: no limit). Each report is
// written into the status line, where the next hint replaces it as hints replace one another.
void install(QLineEdit* field, StorableTextValidator::Rule rule, int capacity, const QString& fieldName,
             QLabel* statusLine);

// The same for a window without a status line: each report is shown as a balloon at the field.
void install(QLineEdit* field, StorableTextValidator::Rule rule, int capacity, const QString& fieldName);

} // namespace StorableTextField
