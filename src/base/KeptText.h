// What a field kept of a text typed, pasted or dropped into it, and what it had to do to keep it: the
// letters it wrote in their plain form, the characters it left out, and how many characters did not
// fit. The rule that decides lives with the book's code page; the windows only tell the user.
#pragma once

#include <QList>
#include <QString>

struct KeptText {
    // A character written as the plain letters that stand for it ("Ł" as "L").
    struct Change {
        char32_t from = 0;
        QString to;
        friend bool operator==(const Change&, const Change&) = default;
    };

    QString text;
    // Each character once, in the order the text first has it.
    QList<Change> changed;
    QList<char32_t> refused;
    // Characters left out because the field was full.
    int cut = 0;
    // Where the cursor stays: after what was typed before it.
    int cursor = 0;

    bool changedAnything() const { return !changed.isEmpty() || !refused.isEmpty() || cut > 0; }
};
