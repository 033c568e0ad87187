/*
 * Binds keys to buttons through shortcuts that work across a window or one page of it, and keeps
 * the window's line edits from taking those keys for themselves. Each bind creates QShortcut
 * objects, adds every key to the window's one guard, which guardOf finds or makes, and sets the
 * button's tooltip with keyText's name for the key. The guard is installed on the line edits the
 * window holds when the guard is first made. It swallows their ShortcutOverride for a bound key,
 * so the shortcut gets the key.
 */
#include "ui/CommandKeys.h"

#include "ui/Picture.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QShortcut>

namespace {

// Sits in front of a window's edit fields and keeps them from claiming the window's bound keys.
class FieldKeyGuard final : public QObject {
public:
    // guardOf looks the guard up by this object name, so each window gets one guard however many
    // keys are bound.
    static constexpr char16_t kName[] = u"CommandKeys.FieldKeyGuard";

    explicit FieldKeyGuard(QObject* parent)
        : QObject(parent) {
        setObjectName(QString::fromUtf16(kName));
    }

    void add(const QKeySequence& key) { m_keys.append(key); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Every other event goes on to the field untouched.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        // keyCombination carries the modifiers with the key, so Ctrl+Return compares equal to a
        // bound QKeySequence(Qt::CTRL | Qt::Key_Return).
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // Left unaccepted, the override lets the window's shortcut take the key.
        return m_keys.contains(pressed);
    }

private:
    QList<QKeySequence> m_keys;
};

// Only direct children are searched, which is why the page overload passes page->window(): a
// window's pages share its one guard.
FieldKeyGuard* guardOf(QWidget* window) {
    auto* guard = dynamic_cast<FieldKeyGuard*>(
        window->findChild<QObject*>(QString::fromUtf16(FieldKeyGuard::kName), Qt::FindDirectChildrenOnly));
    if (!guard) {
        guard = new FieldKeyGuard(window);
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            field->installEventFilter(guard);
    }
    return guard;
}

} // namespace

namespace CommandKeys {

void bind(QWidget* window, Picture* button, const QKeySequence& key, const QString& hint) {
    auto* shortcut = new QShortcut(key, window);
    // A window shortcut fires wherever the focus is in the window.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &Picture::click);
    guardOf(window)->add(key);
    button->setKeyboardReachable(true);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(hint, keyText(key)));
}

void bind(QWidget* page, QAbstractButton* button, const QList<QKeySequence>& keys, const QString& hint) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, page);
        // This context fires only while the focus is on the page or inside it, so a key bound on a
        // hidden page does nothing.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            // The key clicks only a button that is shown and enabled at that moment.
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
        guardOf(page->window())->add(key);
    }
    // With an empty list nothing is bound and the tooltip stays as it was.
    if (!keys.isEmpty())
        button->setToolTip(QStringLiteral("%1 (%2)").arg(hint, keyText(keys.first())));
}

QString keyText(const QKeySequence& key) {
    static const std::pair<const char16_t*, const char16_t*> italian[] = {
        {u"Shift", u"Maiusc"}, {u"PgUp", u"Pag\u2191"}, {u"PgDown", u"Pag\u2193"},
        {u"Home", u"Inizio"},  {u"End", u"Fine"},       {u"Del", u"Canc"},
        {u"Ins", u"Ins"},      {u"Return", u"Invio"},   {u"Enter", u"Invio"},
    };
    // PortableText gives English names joined by '+'. For example "Ctrl+Shift+Del" splits into
    // Ctrl, Shift and Del, and comes back as "Ctrl+Maiusc+Canc".
    QStringList parts = key.toString(QKeySequence::PortableText).split(u'+');
    for (QString& part : parts) {
        for (const auto& [english, name] : italian) {
            // Each part is compared whole. Names missing from the table, such as Ctrl or letters,
            // keep their English text.
            if (part == QStringView(english))
                part = QString::fromUtf16(name);
        }
    }
    return parts.join(u'+');
}

} // namespace CommandKeys
