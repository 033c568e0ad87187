#include "photo/core/PhotoStore.h"

#include "photo/core/JpegHeader.h"

#include "artwork/Artwork.h"
#include "base/FitRule.h"
#include "base/RegularFile.h"
#include "base/ReplaceFile.h"
#include "base/SystemText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// Opens a reader that decodes upright and accepts pictures up to kMaxPixels; the upright full size
// comes back in `upright`, and whether the stored picture lies rotated by 90 degrees in `rotated`. The
// problem when the header says the picture cannot be decoded.
PhotoProblem openReader(QImageReader& reader, QSize* upright, bool* rotated) {
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) {
        if (QIODevice* device = reader.device()) {
            if (const std::optional<QSize> stated = PhotoStore::tooLargeJpegSize(*device))
                return {PhotoProblem::TooLarge, *stated, {}};
        }
        return {PhotoProblem::Damaged, {}, {}};
    }
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (pixels > PhotoStore::kMaxPixels)
        return {PhotoProblem::TooLarge, stored, {}};
    // What the picture takes in the format the decoder says it will produce (16-bit channels take eight
    // bytes a pixel; when the decoder does not say, that is assumed), with room to spare for the
    // decoder's own buffers.
    const QImage::Format format = reader.imageFormat();
    const qint64 bitsPerPixel =
        format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
    reader.setAllocationLimit(int(pixels * std::max<qint64>(bitsPerPixel, 32) / 8 / (1024 * 1024)) + 64);
    *rotated = reader.transformation() & QImageIOHandler::TransformationRotate90;
    *upright = *rotated ? stored.transposed() : stored;
    return {};
}

// Qt's smooth scaling of a two-colour picture (one bit a pixel) drops its colours: an all-blue
// picture comes out black. Such a picture is decoded in full, which costs little, and widened to one
// byte a pixel with the same colour table before anything scales it.
bool isOneBit(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

QImage scalable(QImage picture) {
    return isOneBit(picture.format()) ? picture.convertToFormat(QImage::Format_Indexed8) : picture;
}

// A photo's file is a JPEG, which has no transparency: a picture with transparent parts (a PNG, a GIF)
// is laid on white, as a page shows it, before anything shows or stores it. Left alone, the encoder
// would drop the transparency and keep the colour under it, black in most files. A picture whose
// pixels are all opaque is kept as it is.
QImage onWhite(const QImage& picture) {
    if (picture.isNull() || !picture.hasAlphaChannel())
        return picture;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    bool opaque = true;
    for (int y = 0; y < argb.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        opaque = std::all_of(line, line + argb.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
    if (opaque)
        return picture;
    const bool deep = picture.depth() > 32;
    QImage laid(picture.size(), deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    if (laid.isNull())
        return {};
    laid.setDotsPerMeterX(picture.dotsPerMeterX());
    laid.setDotsPerMeterY(picture.dotsPerMeterY());
    laid.fill(Qt::white);
    QPainter painter(&laid);
    painter.drawImage(0, 0, picture);
    return laid;
}

// The picture decoded at full size; a null image when it is larger than kMaxPixels, which a decoder
// can make it even when the header stated less (a GIF's screen can be larger than its picture).
QImage readFull(QImageReader& reader) {
    const QImage full = reader.read();
    if (qint64(full.width()) * full.height() > PhotoStore::kMaxPixels)
        return {};
    return onWhite(scalable(full));
}

QImage decodeFull(QIODevice* device) {
    QImageReader reader(device);
    QSize upright;
    bool rotated = false;
    if (openReader(reader, &upright, &rotated).kind != PhotoProblem::None)
        return {};
    return readFull(reader);
}

QImage decodeFileInFull(const QString& path) {
    QFile file;
    if (PhotoStore::openPictureFile(file, path).kind != PhotoProblem::None)
        return {};
    return decodeFull(&file);
}

} // namespace

CardPhoto CardPhoto::fromImage(const QImage& image) {
    CardPhoto photo;
    if (image.isNull())
        return photo;
    photo.m_fullSize = image.size();
    photo.m_display = onWhite(scalable(image));
    photo.m_full = std::make_shared<QImage>(photo.m_display);
    return photo;
}

CardPhoto CardPhoto::fromFile(const QString& path, QSize frame) {
    QFile file;
    const PhotoProblem problem = PhotoStore::openPictureFile(file, path);
    if (problem.kind != PhotoProblem::None) {
        CardPhoto failed;
        failed.m_path = path;
        failed.m_problem = problem;
        return failed;
    }
    QImageReader reader(&file);
    return decoded(reader, path, frame);
}

CardPhoto CardPhoto::fromStoredFile(const QString& path, QSize frame) {
    // Taken before the file is read: a file replaced during the read is never taken for the one read.
    const FileStamp stamp = FileStamp::of(path);
    CardPhoto photo;
    QFile file;
    PhotoProblem problem = PhotoStore::openPictureFile(file, path);
    if (problem.kind == PhotoProblem::None && file.size() <= kKeptBytes) {
        auto bytes = std::make_shared<QByteArray>(file.readAll());
        if (file.error() != QFileDevice::NoError) {
            problem = {PhotoProblem::Unreadable, {}, SystemText::italian(file.errorString())};
        } else {
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            photo = decoded(reader, path, frame);
            photo.m_bytes = std::move(bytes);
        }
    } else if (problem.kind == PhotoProblem::None) {
        QImageReader reader(&file);
        photo = decoded(reader, path, frame);
    }
    if (problem.kind != PhotoProblem::None) {
        photo.m_path = path;
        photo.m_problem = problem;
    }
    photo.m_stored = true;
    photo.m_stamp = stamp;
    return photo;
}

CardPhoto CardPhoto::decoded(QImageReader& reader, const QString& path, QSize frame) {
    CardPhoto photo;
    photo.m_path = path;
    QSize upright;
    bool rotated = false;
    if (const PhotoProblem problem = openReader(reader, &upright, &rotated);
        problem.kind != PhotoProblem::None) {
        photo.m_problem = problem;
        return photo;
    }
    const QSize shown = FitRule::fit(upright, frame).size().expandedTo({1, 1});
    const bool scaled = shown.width() < upright.width() || shown.height() < upright.height();
    if (scaled && reader.supportsOption(QImageIOHandler::ScaledSize) && !isOneBit(reader.imageFormat())) {
        // The decoder's own scaling (libjpeg's), applied before the picture is turned upright; the full
        // picture is decoded when something needs it.
        reader.setScaledSize(rotated ? shown.transposed() : shown);
        const QImage display = onWhite(reader.read());
        if (display.isNull()) {
            photo.m_problem = {PhotoProblem::Damaged, {}, {}};
            return photo;
        }
        photo.m_fullSize = upright;
        photo.m_display = display;
        photo.m_full = std::make_shared<QImage>();
        return photo;
    }
    // Decoded at full size: the picture's size is the one decoded, which the file's header may state
    // otherwise (a GIF's screen can be larger than its picture).
    const QImage full = readFull(reader);
    if (full.isNull()) {
        photo.m_problem = {PhotoProblem::Damaged, {}, {}};
        return photo;
    }
    CardPhoto whole = inFull(full, frame);
    whole.m_path = path;
    if (whole.m_display.size() != full.size())
        *whole.m_full = QImage(); // only the shrunk copy is kept; the full picture is decoded again on demand
    return whole;
}

CardPhoto CardPhoto::fromFileInFull(const QString& path, QSize frame) {
    return inFull(decodeFileInFull(path), frame);
}

CardPhoto CardPhoto::inFull(const QImage& full, QSize frame) {
    CardPhoto photo = fromImage(full);
    if (photo.isNull())
        return photo;
    const QSize shown = FitRule::fit(full.size(), frame).size().expandedTo({1, 1});
    if (shown != full.size())
        photo.m_display = full.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return photo;
}

CardPhoto CardPhoto::withoutDecodedFull() const {
    CardPhoto copy = *this;
    if (!m_path.isEmpty() && m_full && m_display.size() != m_fullSize)
        copy.m_full = std::make_shared<QImage>();
    return copy;
}

QImage CardPhoto::full() const {
    if (!m_full)
        return {};
    if (m_full->isNull() && !m_path.isEmpty())
        *m_full = decodeFull();
    return *m_full;
}

QImage CardPhoto::decodeFull() const {
    if (m_bytes) {
        QBuffer buffer;
        buffer.setData(*m_bytes);
        buffer.open(QIODevice::ReadOnly);
        return ::decodeFull(&buffer);
    }
    // A stored photo whose file was replaced since it was read: the full picture is no longer there.
    if (m_stored && FileStamp::of(m_path) != m_stamp)
        return {};
    return decodeFileInFull(m_path);
}

namespace PhotoStore {

QImage placeholder() {
    // Drawn by the build, since the editor shows it as it first opens; drawn here only if the build did
    // not.
    static const QImage picture = [] {
        const QString artwork = QStringLiteral(":/editor/placeholder.svg");
        QImage image = Artwork::prepared(artwork, kPlaceholderSize, Artwork::Background::White);
        if (image.isNull()) {
            QSvgRenderer renderer(artwork);
            image = Artwork::draw(renderer, kPlaceholderSize, Artwork::Background::White);
        }
        return image;
    }();
    return picture;
}

QByteArray placeholderPhotoFile() {
    // What a save writes when the frame shows the placeholder: the frame's picture, taken as the
    // editor takes it, through the same encoder.
    static const QByteArray bytes = encodeCardPhoto(CardPhoto::fromImage(placeholder()).full());
    return bytes;
}

bool isPlaceholderBytes(QByteArrayView file) {
    const QByteArray placeholderFile = placeholderPhotoFile();
    return !placeholderFile.isEmpty() && file == QByteArrayView(placeholderFile);
}

bool isPlaceholderPhoto(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != placeholderPhotoFile().size())
        return false;
    QFile file;
    return RegularFile::openForReading(file, path) && isPlaceholderBytes(file.readAll());
}

CardPhoto loadCardPhoto(const QString& bookName, int position, QSize frame) {
    if (!ensureFolder())
        return {};
    return CardPhoto::fromStoredFile(photoPath(bookName, position), frame);
}

PhotoProblem openPictureFile(QFile& file, const QString& path) {
    QString error;
    int code = 0;
    if (RegularFile::openForReading(file, path, &error, &code))
        return {};
    if (code == ENOENT)
        return {PhotoProblem::Missing, {}, {}};
    return {code == 0 ? PhotoProblem::NotAFile : PhotoProblem::Unreadable, {}, error};
}

bool isTooLarge(QSize size) {
    return qint64(size.width()) * size.height() > kMaxPixels ||
           std::max(size.width(), size.height()) > JpegHeader::kLargestSide;
}

QString limitPassed(QSize size) {
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return QStringLiteral("%1 milioni").arg(kMaxPixels / 1'000'000);
    return QStringLiteral("%1 per lato").arg(JpegHeader::kLargestSide);
}

std::optional<QSize> tooLargeJpegSize(QIODevice& device) {
    if (!device.seek(0))
        return std::nullopt;
    const std::optional<QSize> stated = JpegHeader::statedSize(device);
    return stated && isTooLarge(*stated) ? stated : std::nullopt;
}

PhotoProblem problemOf(const QString& path) {
    QFile file;
    if (const PhotoProblem problem = PhotoStore::openPictureFile(file, path);
        problem.kind != PhotoProblem::None)
        return problem;
    // A file that cannot be read is told from one that holds no picture.
    char first = 0;
    if (file.read(&first, 1) < 0 || !file.seek(0))
        return {PhotoProblem::Unreadable, {}, SystemText::italian(file.errorString())};
    QImageReader reader(&file);
    if (!reader.canRead())
        return {PhotoProblem::Damaged, {}, {}};
    QSize upright;
    bool rotated = false;
    return openReader(reader, &upright, &rotated);
}

QString problemText(const PhotoProblem& problem) {
    switch (problem.kind) {
    case PhotoProblem::None:
        break;
    case PhotoProblem::Missing:
        return QStringLiteral("manca il file della foto");
    case PhotoProblem::NotAFile:
        return QStringLiteral("il file della foto %1").arg(problem.detail);
    case PhotoProblem::Unreadable:
        return QStringLiteral("il file della foto non si può leggere: %1").arg(problem.detail);
    case PhotoProblem::TooLarge:
        return QStringLiteral("la foto è troppo grande: %1 × %2 pixel, il programma ne legge al più %3")
            .arg(problem.size.width())
            .arg(problem.size.height())
            .arg(limitPassed(problem.size));
    case PhotoProblem::Damaged:
        return QStringLiteral("il file della foto è danneggiato o non contiene un'immagine leggibile");
    }
    return {};
}

bool isStoredPhotoOf(const CardPhoto& photo, const QString& bookName, int position) {
    const QString path = photoPath(bookName, position);
    if (photo.sourcePath().isEmpty() || photo.sourcePath() != path)
        return false;
    if (photo.isStored())
        return FileStamp::of(path) == photo.sourceStamp();
    return QFileInfo::exists(path);
}

bool saveCardPhoto(const QImage& picture, const QString& bookName, int position) {
    if (picture.isNull() || !ensureFolder())
        return false;
    // The photo file's name ends in ".jpg": a JPEG at the cards' quality, replaced whole.
    return savePictureToFile(picture, photoPath(bookName, position));
}

QImage decodePicture(const QString& path) {
    return decodeFileInFull(path);
}

QByteArray encodeCardPhoto(const QImage& picture) {
    if (picture.isNull())
        return {};
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(onWhite(picture)))
        return {};
    return encoded;
}

bool writeCardPhotoFile(QByteArrayView bytes, const QString& bookName, int position, QString* error) {
    if (!ensureFolder()) {
        if (error)
            *error = QStringLiteral("impossibile creare la cartella \"%1\"")
                         .arg(QDir::toNativeSeparators(folder()));
        return false;
    }
    return replaceWhole(photoPath(bookName, position), bytes, error);
}

bool writeCardPhotoFile(ReplaceBatch& batch, QByteArrayView bytes, const QString& bookName, int position,
                        QString* error) {
    if (!ensureFolder()) {
        if (error)
            *error = QStringLiteral("impossibile creare la cartella \"%1\"")
                         .arg(QDir::toNativeSeparators(folder()));
        return false;
    }
    return batch.add(photoPath(bookName, position), bytes, error);
}

bool savePictureToFile(const QImage& picture, const QString& path) {
    if (picture.isNull())
        return false;
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty())
        format = "jpg";
    // Encoded in memory first: a format no encoder knows, or a picture the encoder refuses, never
    // touches the file.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpg" || format == "jpeg")
        writer.setQuality(kJpegQuality);
    if (!writer.write(onWhite(picture)))
        return false;
    return replaceWhole(path, encoded);
}

} // namespace PhotoStore
