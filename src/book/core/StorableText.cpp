#include "book/core/StorableText.h"

#include "book/core/Cp1252.h"

#include <algorithm>

namespace StorableText {

namespace {

// Whether the text is its own NFC form and every character of it is held: below U+0300 there are
// neither combining accents nor characters that NFC changes, and all of plain Italian text is there.
bool heldAsItIs(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; }) &&
           Cp1252::holds(text);
}

// Adds what the book keeps of text to kept, while room lasts (negative: no limit), and reports it.
void add(QStringView text, int& room, KeptText& kept) {
    if (heldAsItIs(text)) {
        const qsizetype fits = room < 0 ? text.size() : std::min<qsizetype>(room, text.size());
        kept.text += text.left(fits);
        kept.cut += int(text.size() - fits);
        if (room >= 0)
            room -= int(fits);
        return;
    }
    const QString nfc = text.toString().normalized(QString::NormalizationForm_C);
    for (char32_t c : nfc.toUcs4()) { // half of a character (a lone surrogate) comes as U+FFFD
        const QString form = storedForm(c);
        if (room == 0 || (room > 0 && form.size() > room)) {
            // Beyond the field's end: counted, not reported, and nothing after it gets in either.
            room = 0;
            kept.cut += int(form.size());
            continue;
        }
        kept.text += form;
        if (room >= 0)
            room -= int(form.size());
        if (form.isEmpty()) {
            if (!kept.refused.contains(c))
                kept.refused.append(c);
        } else if (!Cp1252::holds(c)) {
            const KeptText::Change change{c, form};
            if (!kept.changed.contains(change))
                kept.changed.append(change);
        }
    }
}

} // namespace

QString storedForm(char32_t c) {
    if (Cp1252::holds(c))
        return QString::fromUcs4(&c, 1);
    return Cp1252::plainLetters(c);
}

KeptText keep(QStringView before, QStringView after, int capacity) {
    // What the field held after the cursor is kept first; what came before it fills the room left.
    KeptText tail;
    int tailRoom = capacity;
    add(after, tailRoom, tail);
    KeptText kept;
    int room = capacity < 0 ? -1 : capacity - int(tail.text.size());
    add(before, room, kept);
    kept.cursor = int(kept.text.size());
    kept.text += tail.text;
    kept.cut += tail.cut;
    for (const KeptText::Change& change : tail.changed) {
        if (!kept.changed.contains(change))
            kept.changed.append(change);
    }
    for (char32_t c : tail.refused) {
        if (!kept.refused.contains(c))
            kept.refused.append(c);
    }
    return kept;
}

} // namespace StorableText
