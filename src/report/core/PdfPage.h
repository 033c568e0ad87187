// The content of one page of a PDF file, made from a prepared sheet: rectangles as paths, pictures as
// image objects written as they come, each line of text as runs of glyphs in the faces it names. The
// page's faces and pictures are its resources.
#pragma once

#include "report/core/PdfFaces.h"
#include "report/core/PdfObjects.h"
#include "report/core/ReportLayout.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

namespace Report {

class PdfPage {
public:
    PdfPage(PdfFile& file, PdfFaces& faces)
        : m_file(file)
        , m_faces(faces) {}

    // Starts a page of the given height in points.
    void start(qreal height);
    void add(const PreparedItem& item);
    // Ends the page and hands over its content stream, uncompressed.
    QByteArray finish();
    // The page's resources dictionary: the faces and pictures its content names.
    QByteArray resources() const;

private:
    // --- Coordinates: millimetres from the sheet's top-left corner to points from its bottom-left.
    qreal x(qreal mm) const;
    qreal y(qreal mm) const;
    QByteArray box(const QRectF& mm) const;
    void setClip(const QRectF& clip);
    void setFill(const QColor& c);
    void beginText();
    void endText();

    void rectangle(const PreparedItem& item);
    void picture(const PreparedItem& item);

    void useOnPage(Face& face);
    static QPointF origin(const PreparedItem& item, qreal width, qreal ascent, qreal descent);
    bool clipLine(const PreparedItem& item, const QPointF& start, qreal width, qreal ascent, qreal descent);
    void selectFont(Face& face, qreal points);
    void moveTo(qreal xPoints, qreal yPoints, bool slanted);
    void appendGlyphs(const quint32* glyphs, qsizetype count);
    void text(const PreparedItem& item);
    bool quickText(const PreparedItem& item, FontUse& use);
    void shapedText(const PreparedItem& item);
    void placeRun(const PdfFont& font, qreal points, const QList<quint32>& glyphs,
                  const QList<QPointF>& positions, QPointF shift, bool slanted);
    static void markText(const QString& text, const std::vector<std::pair<PdfFont*, quint32>>& glyphs);
    void outlines(QRawFont raw, const QList<quint32>& glyphs, const QList<QPointF>& positions, QPointF shift);

    PdfFile& m_file;
    PdfFaces& m_faces;

    qreal m_height = 0;
    QByteArray m_content;
    qsizetype m_contentSize = 0; // the last page's, to reserve as much for the next
    std::vector<Face*> m_pageFonts;
    std::vector<int> m_pageImages;
    std::optional<QRectF> m_clip;
    std::optional<QColor> m_fill;
    bool m_inText = false;
    const Face* m_textFont = nullptr;
    qreal m_textSize = -1;
    std::vector<quint32> m_glyphs;
};

} // namespace Report
