// Pictures as image objects of a PDF file: JPEG data of grey or colour pixels byte for byte, any other
// picture scaled down to print resolution, opaque ones as JPEG and the rest with a mask of their alpha.
#pragma once

#include "report/core/PdfObjects.h"
#include "report/core/ReportTemplate.h"

#include <QImage>
#include <QSize>

namespace Report {

// Pictures go into the file at most at this resolution: enough for print, and a photo of a card does
// not travel into the file at full size.
inline constexpr qreal kPictureDpi = 300;

// JPEG data of grey or colour pixels goes into the file as it is.
bool passesThrough(const JpegPicture& jpeg);
// The image object of such data; returns its number.
int jpegObject(PdfFile& file, const JpegPicture& jpeg);
// The image object of a picture, scaled down to `dots` when it is larger; returns its number. A
// ReportError naming the picture when there is no memory to scale it.
int pictureObject(PdfFile& file, const QString& name, QImage image, QSize dots);

} // namespace Report
