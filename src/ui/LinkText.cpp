/*
 * Makes a label behave as a link: underlined and dark blue, opened by a left click on the label or
 * on its picture, and, when asked, by Return, Enter or Space once Tab reaches it. One LinkMouse
 * filter serves both label and picture. It turns the text orange while the button is held and
 * opens only when the press and the release fall on the same widget, with the release inside it.
 * LinkKeys fills the label yellow while it holds the focus. colour reads back the text colour that
 * both filters set.
 */
#include "ui/LinkText.h"

#include "ui/FocusStyles.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace LinkText {

namespace {

// The text colour lives in the palette's WindowText role, the one colour() reads.
void setColour(QLabel* link, const QColor& colour) {
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
}

class LinkMouse final : public QObject {
public:
    LinkMouse(QLabel* link, std::function<void()> open)
        : QObject(link)
        , m_link(link)
        , m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Remembering which widget was pressed keeps a drag from the label to the picture,
                // or back, from counting as a click.
                m_pressedOn = watched;
                setColour(m_link, kOrange);
            }
            // Every press is swallowed, left button or not, so neither widget handles presses
            // itself.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Releases of other buttons are swallowed without touching the colour or the
            // remembered press.
            if (mouse->button() != Qt::LeftButton)
                return true;
            setColour(m_link, kDarkBlue);
            auto* widget = static_cast<QWidget*>(watched);
            // Pressing the picture and releasing on the label gives watched = label but
            // m_pressedOn = picture, so nothing opens. Leaving the widget and coming back before
            // release still opens.
            const bool click = m_pressedOn == watched && widget->rect().contains(mouse->position().toPoint());
            // Cleared so that a later release with no press on this widget cannot open.
            m_pressedOn = nullptr;
            if (click)
                m_open();
            return true;
        }
        return false;
    }

private:
    QLabel* m_link;
    std::function<void()> m_open;
    QObject* m_pressedOn = nullptr;
};

class LinkKeys final : public QObject {
public:
    LinkKeys(QLabel* link, std::function<void()> open)
        : QObject(link)
        , m_link(link)
        , m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            showFocus(true);
            return false;
        case QEvent::FocusOut:
            showFocus(false);
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys with Ctrl, Shift or Alt pass on. The keypad modifier is masked out so that the
            // keypad's Enter still opens.
            if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space)
                return false;
            // A key held down opens the target once.
            if (!key->isAutoRepeat()) {
                setColour(m_link, kDarkBlue);
                m_open();
            }
            // Auto-repeats are swallowed as well, so a held Space neither reopens the link nor
            // reaches the label.
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The yellow fills the link's room while it holds the focus; otherwise the window shows through.
    void showFocus(bool focused) {
        if (focused) {
            QPalette palette = m_link->palette();
            palette.setColor(QPalette::Window, FocusStyles::kFocused);
            m_link->setPalette(palette);
        }
        // Only autoFillBackground switches the yellow off; the palette keeps the yellow after the
        // focus leaves.
        m_link->setAutoFillBackground(focused);
    }

    QLabel* m_link;
    std::function<void()> m_open;
};

} // namespace

void attach(QLabel* link, QWidget* picture, std::function<void()> open, Reach reach) {
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    setColour(link, kDarkBlue);
    if (reach == Reach::MouseAndKeyboard) {
        // TabFocus lets Tab reach the link while a click gives it no focus.
        link->setFocusPolicy(Qt::TabFocus);
        // LinkKeys gets its own copy of open before open is moved into the mouse filter below.
        link->installEventFilter(new LinkKeys(link, open));
    }
    auto* mouse = new LinkMouse(link, std::move(open));
    for (QWidget* part : {static_cast<QWidget*>(link), picture}) {
        // The picture may be null, and then only the label answers the mouse.
        if (!part)
            continue;
        part->setCursor(Qt::PointingHandCursor);
        part->installEventFilter(mouse);
    }
}

QColor colour(const QLabel* link) {
    return link->palette().color(QPalette::WindowText);
}

} // namespace LinkText
