/*
 * Applies a caller's KeptText rule to a line edit as its text changes. validate splits the text at
 * the cursor, lets the rule decide what is kept, and puts that text and cursor back. When the rule
 * changed something, it emits reported with two messages from report, one with the reason and one
 * without. report names each character through shown. StorableTextField::install gives the field a
 * validator it owns and sends each report to a status line or to a tooltip at the field.
 */
#include "ui/StorableTextValidator.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <limits>

StorableTextValidator::StorableTextValidator(Rule rule, int capacity, const QString& fieldName,
                                             QObject* parent)
    : QValidator(parent)
    , m_rule(rule)
    , m_capacity(capacity)
    , m_fieldName(fieldName) {}

QValidator::State StorableTextValidator::validate(QString& input, int& pos) const {
    // A cursor beyond the text would split it wrongly: a cursor of 10 on a 6-character text
    // becomes 6.
    pos = std::clamp(pos, 0, int(input.size()));
    const KeptText kept = m_rule(QStringView(input).left(pos), QStringView(input).mid(pos), m_capacity);
    // A text the rule keeps unchanged emits nothing.
    if (kept.text == input)
        return Acceptable;
    input = kept.text;
    pos = kept.cursor;
    // A different text for which changedAnything is false still replaces the input, with no
    // report.
    if (kept.changedAnything())
        Q_EMIT reported(report(kept, m_capacity, m_fieldName), report(kept, m_capacity, m_fieldName, false));
    // Never Intermediate or Invalid: the field always takes the adjusted text.
    return Acceptable;
}

void StorableTextValidator::fixup(QString& input) const {
    // The whole input counts as text before the cursor, as if the cursor stood at the end; nothing
    // is reported.
    input = m_rule(input, QStringView(), m_capacity).text;
}

QString StorableTextValidator::shown(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return QStringLiteral("\u25CC") + QString::fromUcs4(&character, 1);
    // Characters that show nothing, or no more than a blank, are named by their code.
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        // At least four hex digits, zero-padded and upper case: code 0x200B gives U+200B, and
        // codes above FFFF give five or six digits.
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return QString::fromUcs4(&character, 1);
    }
}

QString StorableTextValidator::report(const KeptText& kept, int capacity, const QString& fieldName,
                                      bool withReason) {
    QStringList what;
    if (!kept.changed.isEmpty()) {
        QStringList changes;
        for (const KeptText::Change& change : kept.changed)
            changes += shown(change.from) + QStringLiteral(" → ") + change.to;
        what += (changes.size() == 1 ? QStringLiteral("Sostituito ") : QStringLiteral("Sostituiti ")) +
                changes.join(QStringLiteral(", "));
    }
    if (!kept.refused.isEmpty()) {
        QStringList refused;
        for (char32_t c : kept.refused)
            refused += QStringLiteral("«") + shown(c) + QStringLiteral("»");
        QString part =
            refused.size() == 1 ? QStringLiteral("non inserito ") : QStringLiteral("non inseriti ");
        // Capitalised only as the first part; after the replacements it follows "; " in lower
        // case.
        if (what.isEmpty())
            part[0] = u'N';
        what += part + refused.join(QStringLiteral(", "));
    }
    QString message;
    if (!what.isEmpty()) {
        message = what.join(QStringLiteral("; "));
        // The reason follows only replacements and refusals; a cut alone carries none.
        message += withReason
                       ? QStringLiteral(": un book conserva solo lettere e segni dell'Europa occidentale.")
                       : QStringLiteral(".");
    }
    if (kept.cut > 0) {
        const QString field = fieldName.isEmpty() ? QStringLiteral("il campo") : fieldName;
        if (!message.isEmpty())
            message += u' ';
        // Example: cut 3, capacity 40 and fieldName "il campo Giudizio" give "Non sono stati
        // inseriti 3 caratteri oltre i 40 che il campo Giudizio può contenere."
        message += (kept.cut == 1 ? QStringLiteral("Non è stato inserito 1 carattere")
                                  : QStringLiteral("Non sono stati inseriti %1 caratteri").arg(kept.cut)) +
                   QStringLiteral(" oltre i %1 che %2 può contenere.").arg(capacity).arg(field);
    }
    return message;
}

namespace StorableTextField {

namespace {

StorableTextValidator* installed(QLineEdit* field, StorableTextValidator::Rule rule, int capacity,
                                 const QString& fieldName) {
    // Parented on the field, which owns and deletes it.
    auto* validator = new StorableTextValidator(rule, capacity, fieldName, field);
    // The validator holds the field to its capacity, so that it sees, and can tell, what did not fit.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(validator);
    return validator;
}

} // namespace

void install(QLineEdit* field, StorableTextValidator::Rule rule, int capacity, const QString& fieldName,
             QLabel* statusLine) {
    auto* validator = installed(field, rule, capacity, fieldName);
    QObject::connect(validator, &StorableTextValidator::reported, statusLine,
                     [statusLine](const QString& message, const QString& shortMessage) {
                         // The status line has one line: the reason gives way to what was changed.
                         const bool fits = QFontMetrics(statusLine->font()).horizontalAdvance(message) <=
                                           statusLine->width();
                         statusLine->setText(fits ? message : shortMessage);
                     });
}

void install(QLineEdit* field, StorableTextValidator::Rule rule, int capacity, const QString& fieldName) {
    auto* validator = installed(field, rule, capacity, fieldName);
    // Only the full message, with its reason, is used here.
    QObject::connect(validator, &StorableTextValidator::reported, field, [field](const QString& message) {
        // Just under the field's text, where the user is looking.
        QToolTip::showText(field->mapToGlobal(QPoint(4, field->height() - 14)), message, field);
    });
}

} // namespace StorableTextField
