/*
 * Gives edit fields, buttons and list lines their focus look through event filters and an item
 * delegate. Style A rewrites the field's style sheet on Polish, FocusIn and FocusOut, and stores
 * the colour in a dynamic property that styleAFill reads back. Style B shows and hides a frame
 * widget that sits in the field's parent, stacked under the field. ListFocus paints a list's
 * focused line without the platform's focus mark and adds the frame that drawFocusFrame draws.
 * Every filter returns false, so the widgets still handle their own events.
 */
#include "ui/FocusStyles.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyledItemDelegate>

namespace FocusStyles {

namespace {

// styleAFill reads the last fill back from this property rather than from the style sheet.
constexpr char kFillProperty[] = "lumiveraFocusFill";

void fill(QWidget* field, const QColor& colour) {
    field->setProperty(kFillProperty, colour);
    // This replaces any style sheet the field had before.
    field->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid %2;").arg(colour.name(), kBorder.name()));
}

class StyleA final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = static_cast<QWidget*>(watched);
        switch (event->type()) {
        // Polish arrives when the field is first styled, so the field has its rest colour from
        // then on.
        case QEvent::Polish:
        case QEvent::FocusOut:
            fill(field, kRest);
            break;
        case QEvent::FocusIn:
            fill(field, kFocused);
            break;
        default:
            break;
        }
        return false;
    }
};

// The yellow frame with a yellow-to-white border that lies behind a style-B field.
class FocusFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient stroke(0, 0, 0, height());
        stroke.setColorAt(0, kFocused);
        stroke.setColorAt(1, Qt::white);
        painter.setPen(QPen(QBrush(stroke), 1));
        painter.setBrush(kFocused);
        // Shrinking the rectangle by one at the right and bottom keeps the 1-pixel pen inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class StyleB final : public QObject {
public:
    // The filter is parented to the field and dies with it. The frame belongs to the field's
    // parent.
    StyleB(QWidget* field, QWidget* frame)
        : QObject(field)
        , m_frame(frame) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // While a window is torn down its frames may go before the field that still has the focus.
        if (!m_frame)
            return false;
        if (event->type() == QEvent::FocusIn)
            m_frame->show();
        else if (event->type() == QEvent::FocusOut)
            m_frame->hide();
        return false;
    }

private:
    // QPointer turns null once the frame is deleted, which is what the check above relies on.
    QPointer<QWidget> m_frame;
};

// Draws each line as the list does, but the line that holds the focus inside the focus frame.
class ListFocus final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A line without the focus paints exactly as the base delegate paints it.
        if (!(option.state & QStyle::State_HasFocus)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        // Clearing State_HasFocus stops the style from drawing its own dotted focus mark under the
        // frame.
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        // save and restore keep the frame's pen and brush away from the lines painted after this
        // one.
        painter->save();
        drawFocusFrame(*painter, QRectF(option.rect));
        painter->restore();
    }
};

} // namespace

void applyStyleA(QWidget* field) {
    field->installEventFilter(new StyleA(field));
    // A field that is already polished gets no further Polish event, so its colour is set here at
    // once: yellow if it has the focus, pale blue otherwise.
    if (field->testAttribute(Qt::WA_WState_Polished))
        fill(field, field->hasFocus() ? kFocused : kRest);
}

QColor styleAFill(const QWidget* field) {
    return field->property(kFillProperty).value<QColor>();
}

QWidget* applyStyleB(QWidget* field, const QString& frameName) {
    // The frame is a sibling of the field, so it can reach beyond the field. A field at (10,10)
    // sized 100x20 gets a frame at (6,6) sized 108x28. Its geometry is copied at this call.
    auto* frame = new FocusFrame(field->parentWidget());
    frame->setObjectName(frameName);
    frame->setGeometry(field->geometry().adjusted(-4, -4, 4, 4));
    // Placed behind the field, only the 4-unit margin of the frame shows.
    frame->stackUnder(field);
    frame->hide();
    field->installEventFilter(new StyleB(field, frame));
    return frame;
}

void drawFocusFrame(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(kFrame, 3));
    painter.setBrush(Qt::NoBrush);
    // A 3-pixel pen is centred on its line, so an inset of 1.5 keeps the whole stroke inside the
    // rectangle, from 0 to 3 on each edge.
    painter.drawRect(rect.adjusted(1.5, 1.5, -1.5, -1.5));
}

void applyListFocus(QAbstractItemView* list) {
    // The delegate is parented to the list and deleted with it.
    list->setItemDelegate(new ListFocus(list));
}

} // namespace FocusStyles
