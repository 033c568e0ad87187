// An underlined link text and the small picture beside it, which behaves as part of the link: a press
// turns the text orange, a release dark blue again, and a click sets it dark blue and opens the target.
// A link the keyboard reaches is a stop of Tab, shows the yellow of a focused field behind its text
// while it holds the focus, and opens its target with Return or Space as a click does.
#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

namespace LinkText {

inline const QColor kDarkBlue{0x00, 0x00, 0x8B};
inline const QColor kOrange{0xFF, 0xA5, 0x00};

enum class Reach { Mouse, MouseAndKeyboard };

// Gives the link its look (underlined, dark blue, hand pointer) and its three mouse reactions, and the
// keys when asked.
void attach(QLabel* link, QWidget* picture, std::function<void()> open, Reach reach = Reach::Mouse);

QColor colour(const QLabel* link);

} // namespace LinkText
