#include "photo/windows/PhotoView.h"

#include "base/FitRule.h"
#include "base/RegularFile.h"

#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

PhotoView::PhotoView(QWidget* parent)
    : QWidget(parent) {
    showPlaceholder();
}

void PhotoView::setFit(Fit fit) {
    if (fit == Fit::ActualSize && m_fit != Fit::ActualSize)
        m_origin = centred();
    m_fit = fit;
    m_drawn = QImage();
    update();
}

// Every new picture drops the copies drawn for the previous one, even at the same size; at actual size
// a new photo starts centred.
void PhotoView::shown(Shows shows) {
    m_shows = shows;
    m_unreadable = CardPhoto();
    setToolTip(QString());
    m_drawn = QImage();
    m_actual = QImage();
    m_origin = centred();
    update();
    Q_EMIT photoChanged();
}

QPoint PhotoView::centred() const {
    const QSize room = size() - pictureSize();
    return {room.width() / 2, room.height() / 2};
}

void PhotoView::showActualSizeAt(QPointF at) {
    if (m_fit == Fit::ActualSize || showsArtwork())
        return;
    const QRect drawn = drawnRect();
    const QSize full = pictureSize();
    if (drawn.isEmpty() || full.isEmpty()) {
        setFit(Fit::ActualSize);
        return;
    }
    // The point of the photo drawn at `at`, in the photo's own pixels.
    const qreal x = std::clamp<qreal>(at.x(), drawn.left(), drawn.left() + drawn.width());
    const qreal y = std::clamp<qreal>(at.y(), drawn.top(), drawn.top() + drawn.height());
    const QPointF inPhoto((x - drawn.left()) * full.width() / drawn.width(),
                          (y - drawn.top()) * full.height() / drawn.height());
    m_fit = Fit::ActualSize;
    m_drawn = QImage();
    m_origin = keptInside(QPoint(qRound(at.x() - inPhoto.x()), qRound(at.y() - inPhoto.y())));
    update();
}

void PhotoView::moveBy(QPointF distance) {
    if (m_fit != Fit::ActualSize)
        return;
    m_origin = keptInside(keptInside(m_origin) + QPoint(qRound(distance.x()), qRound(distance.y())));
    update();
}

bool PhotoView::canMove() const {
    if (m_fit != Fit::ActualSize)
        return false;
    const QSize area = size();
    const QSize picture = pictureSize();
    return picture.width() > area.width() || picture.height() > area.height();
}

QPoint PhotoView::keptInside(QPoint origin) const {
    const QSize area = size();
    const QSize picture = pictureSize();
    const auto axis = [](int at, int length, int room) {
        return length <= room ? (room - length) / 2 : std::clamp(at, room - length, 0);
    };
    return {axis(origin.x(), picture.width(), area.width()),
            axis(origin.y(), picture.height(), area.height())};
}

QRect PhotoView::actualRect() const {
    return QRect(keptInside(m_origin), pictureSize());
}

void PhotoView::setPhoto(const CardPhoto& photo) {
    if (photo.isNull()) {
        showArtwork();
        return;
    }
    m_photo = photo;
    shown(Shows::Photo);
}

void PhotoView::showPlaceholder() {
    m_photo = CardPhoto::fromImage(PhotoStore::placeholder());
    shown(Shows::Placeholder);
}

void PhotoView::showUnreadable(const CardPhoto& stored) {
    showPlaceholder();
    m_unreadable = stored;
    setToolTip(unreadableText());
    Q_EMIT photoChanged();
}

QString PhotoView::unreadableText() const {
    if (!showsUnreadable())
        return {};
    return QStringLiteral("Foto non visualizzabile: %1. Salvando la scheda, il file della foto resta com'è.")
        .arg(PhotoStore::problemText(m_unreadable.problem()));
}

void PhotoView::setArtwork(const QString& resource, QSize ownSize) {
    m_artwork = resource;
    m_artworkSize = ownSize;
    if (showsArtwork())
        shown(Shows::Artwork);
}

void PhotoView::showArtwork() {
    m_photo = CardPhoto();
    shown(Shows::Artwork);
}

QSize PhotoView::decodeSize() const {
    return size() * devicePixelRatioF();
}

QSize PhotoView::pictureSize() const {
    return showsArtwork() ? m_artworkSize : m_photo.fullSize();
}

QRect PhotoView::drawnRect() const {
    switch (m_fit) {
    case Fit::Shrink:
        break;
    case Fit::Fill:
        return FitRule::fill(pictureSize(), size());
    case Fit::ActualSize:
        if (showsArtwork())
            break;
        return actualRect();
    }
    return FitRule::fit(pictureSize(), size());
}

QImage PhotoView::drawnPicture(QSize needed) const {
    if (showsArtwork()) {
        QImage drawn(needed, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QSvgRenderer renderer(m_artwork);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(needed)));
        return drawn;
    }
    const QImage& display = m_photo.display();
    if (display.size() == needed)
        return display;
    // The display version was decoded for the area; when the area has grown past it and it is smaller
    // than the photo itself, the full picture is scaled instead.
    const QSize full = m_photo.fullSize();
    const bool displayLargeEnough = display.width() >= std::min(needed.width(), full.width()) &&
                                    display.height() >= std::min(needed.height(), full.height());
    const QImage fullPicture = displayLargeEnough ? QImage() : m_photo.full();
    const QImage& source = fullPicture.isNull() ? display : fullPicture;
    return source.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// At actual size only the part of the photo inside the area is drawn, a photo pixel to a layout unit, so
// moving a photo of many millions of pixels costs no more than the area it fills. On a screen of
// device pixel ratio 2 a photo pixel takes two device pixels each way: a photo's actual size is the
// same on every screen, never smaller than its fitted size.
void PhotoView::paintActualSize(QPainter& painter) {
    if (m_actual.isNull()) {
        m_actual = m_photo.full();
        if (m_actual.isNull())
            m_actual = m_photo.display(); // the file is gone: what was decoded for the frame, enlarged
        else if (m_actual.format() != QImage::Format_RGB32 &&
                 m_actual.format() != QImage::Format_ARGB32_Premultiplied)
            m_actual = m_actual.convertToFormat(
                m_actual.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    const QRect photo = actualRect();
    if (m_actual.size() != photo.size()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(photo), m_actual);
        return;
    }
    const QRect visible = photo & rect();
    if (visible.isEmpty())
        return;
    painter.drawImage(QRectF(visible), m_actual, QRectF(visible.translated(-photo.topLeft())));
}

void PhotoView::paintEvent(QPaintEvent*) {
    if (m_fit == Fit::ActualSize && !showsArtwork()) {
        QPainter painter(this);
        paintActualSize(painter);
        return;
    }
    const QRect drawn = drawnRect();
    if (drawn.isEmpty())
        return;
    // Scaled or rendered once per picture and size, so a repaint costs only a copy.
    const QSize needed = drawn.size() * devicePixelRatioF();
    if (m_drawn.size() != needed)
        m_drawn = drawnPicture(needed);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(drawn), m_drawn);
    if (showsUnreadable())
        paintReason(painter, drawn);
}

// Why the card's photo is not shown, in a white box across the foot of the placeholder.
void PhotoView::paintReason(QPainter& painter, const QRect& drawn) {
    const int margin = 6;
    QRect text = drawn.adjusted(margin, margin, -margin, -margin);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QFont font = painter.font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    painter.setFont(font);
    const QRect needed = painter.boundingRect(text, flags, unreadableText());
    text.setTop(std::max(text.top(), text.bottom() - needed.height()));
    const QRect box = text.adjusted(-margin, -margin, margin, margin);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(160, 0, 0));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(text, flags, unreadableText());
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PhotoView::acceptPictureDrops() {
    setAcceptDrops(true);
}

QString PhotoView::droppedPicture(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return {};
    QImageReader reader(&file);
    return reader.canRead() ? path : QString();
}

void PhotoView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PhotoView::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PhotoView::dropEvent(QDropEvent* event) {
    const QString path = droppedPicture(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT pictureDropped(path);
}
