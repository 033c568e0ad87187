/*
 * Turns pictures into image objects of a PdfFile and returns each object's number. pictureObject
 * scales a picture down to the given dot size when it is larger, then hands it to imageObject.
 * imageObject writes an opaque picture as JPEG, and falls back to raw RGB under Flate compression,
 * with a grey soft mask when the picture has alpha. JPEG data of grey or colour pixels goes in
 * untouched through passesThrough and jpegObject.
 */
#include "report/core/PdfImages.h"

#include <QBuffer>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace Report {

namespace {

int imageObject(PdfFile& file, const QImage& source) {
    const QByteArray size =
        "/Width " + QByteArray::number(source.width()) + " /Height " + QByteArray::number(source.height());
    // The image's number is reserved before the mask's, but the mask stream is written first, so
    // the image can refer to it.
    const int number = file.reserve();
    if (!source.hasAlphaChannel()) {
        // An opaque picture goes in as JPEG, as a photo came.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(92);
        // If the JPEG writer fails, control falls through to the Flate path below, which writes
        // the already reserved number.
        if (writer.write(source.convertToFormat(QImage::Format_RGB888))) {
            file.stream(number,
                        "/Type /XObject /Subtype /Image " + size +
                            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                        jpeg);
            return number;
        }
    }
    // RGBA8888 stores each pixel as the bytes R, G, B, A, so the loop copies three bytes to rgb
    // and one to alpha; a 2×1 picture gives 6 and 2 bytes.
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray rgb;
    QByteArray alpha;
    rgb.reserve(qsizetype(rgba.width()) * rgba.height() * 3);
    alpha.reserve(qsizetype(rgba.width()) * rgba.height());
    for (int row = 0; row < rgba.height(); ++row) {
        const uchar* p = rgba.constScanLine(row);
        for (int col = 0; col < rgba.width(); ++col, p += 4) {
            rgb.append(reinterpret_cast<const char*>(p), 3);
            alpha.append(char(p[3]));
        }
    }
    QByteArray entries = "/Type /XObject /Subtype /Image " + size +
                         " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode";
    // An opaque picture reaches this point only after a failed JPEG write, and it gets no mask.
    if (source.hasAlphaChannel()) {
        const int mask = file.reserve();
        file.stream(mask,
                    "/Type /XObject /Subtype /Image " + size +
                        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                    compressed(alpha));
        entries += " /SMask " + QByteArray::number(mask) + " 0 R";
    }
    file.stream(number, entries, compressed(rgb));
    return number;
}

} // namespace

bool passesThrough(const JpegPicture& jpeg) {
    // Only one or three components pass; any other count is decoded and written as a picture.
    return !jpeg.isNull() && (jpeg.components == 1 || jpeg.components == 3);
}

int jpegObject(PdfFile& file, const JpegPicture& jpeg) {
    const int number = file.reserve();
    file.stream(number,
                "/Type /XObject /Subtype /Image /Width " + QByteArray::number(jpeg.size.width()) +
                    " /Height " + QByteArray::number(jpeg.size.height()) + " /ColorSpace " +
                    (jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB") +
                    " /BitsPerComponent 8 /Filter /DCTDecode",
                jpeg.data);
    return number;
}

int pictureObject(PdfFile& file, const QString& name, QImage image, QSize dots) {
    // Scaling happens only when a side exceeds `dots`, and both sides are forced to `dots`, so the
    // aspect ratio may change.
    if (image.width() > dots.width() || image.height() > dots.height()) {
        image = image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A null result from scaling is taken to mean there was no memory for it.
        if (image.isNull())
            throw ReportError(u"Memoria insufficiente per stampare l'immagine \"%1\"."_s.arg(name));
    }
    return imageObject(file, image);
}

} // namespace Report
