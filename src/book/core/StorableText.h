// What a book keeps of a text the user types, pastes or drops into one of its fields, and of a text
// an import brings in: every character the code page holds stays as it is ("ó", "ß", "€"), a letter
// it does not hold is written as its plain letters ("Ł" as "L", "ź" as "z"), and a character that has
// none ("★", an emoji, Greek) is left out. The text is normalised to NFC first, so that a letter typed
// as a base letter and a combining accent is kept whole when the code page holds its composed form.
#pragma once

#include "base/KeptText.h"

#include <QString>
#include <QStringView>

namespace StorableText {

// The form a book keeps of one character: the character itself, its plain letters, or an empty text
// when it is left out.
QString storedForm(char32_t c);

// The text a field keeps when the cursor stands between before and after, at most capacity characters
// (no limit when capacity is negative). What did not fit is taken from the end of before, which is
// where a typed or pasted text ends: what the field held after the cursor stays. Every character
// written in plain letters or left out in the part kept is reported once; a character cut for want of
// room is counted as cut only.
KeptText keep(QStringView before, QStringView after, int capacity);

// A whole text, as if it were typed at the end of an empty field.
inline KeptText keep(QStringView text, int capacity) {
    return keep(text, QStringView(), capacity);
}

} // namespace StorableText
