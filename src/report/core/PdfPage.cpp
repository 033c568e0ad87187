#include "report/core/PdfPage.h"

#include "report/core/PdfImages.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace Report {

namespace {

constexpr qreal kPointsPerDot = 72.0 / kMeasureDpi;

} // namespace

void PdfPage::start(qreal height) {
    m_height = height;
    m_content.reserve(m_contentSize);
    m_pageFonts.clear();
    m_pageImages.clear();
    m_clip.reset();
    m_inText = false;
    m_textFont = nullptr;
    m_textSize = -1;
    m_fill.reset();
}

void PdfPage::add(const PreparedItem& item) {
    setClip(item.clip);
    switch (item.kind) {
    case PreparedItem::Kind::Rectangle:
        rectangle(item);
        break;
    case PreparedItem::Kind::Picture:
        picture(item);
        break;
    case PreparedItem::Kind::Text:
        text(item);
        break;
    }
}

QByteArray PdfPage::finish() {
    endText();
    if (m_clip)
        m_content += "Q\n";
    m_clip.reset();
    m_contentSize = m_content.size();
    return std::exchange(m_content, QByteArray());
}

QByteArray PdfPage::resources() const {
    QByteArray resources = "<< /ProcSet [/PDF /Text /ImageC]";
    if (!m_pageFonts.empty()) {
        resources += " /Font <<";
        for (const Face* face : m_pageFonts)
            resources += ' ' + face->resource + ' ' + QByteArray::number(face->number) + " 0 R";
        resources += " >>";
    }
    if (!m_pageImages.empty()) {
        resources += " /XObject <<";
        for (int image : m_pageImages)
            resources += " /Im" + QByteArray::number(image) + ' ' + QByteArray::number(image) + " 0 R";
        resources += " >>";
    }
    resources += " >>";
    return resources;
}

// --- Coordinates: millimetres from the sheet's top-left corner to points from its bottom-left.
qreal PdfPage::x(qreal mm) const {
    return mm * kPointsPerMm;
}
qreal PdfPage::y(qreal mm) const {
    return m_height - mm * kPointsPerMm;
}

QByteArray PdfPage::box(const QRectF& mm) const {
    return numbers({x(mm.left()), y(mm.bottom()), mm.width() * kPointsPerMm, mm.height() * kPointsPerMm});
}

void PdfPage::setClip(const QRectF& clip) {
    if (m_clip && *m_clip == clip)
        return;
    endText();
    if (m_clip)
        m_content += "Q\n";
    m_content += "q " + box(clip) + " re W n\n";
    m_clip = clip;
    m_fill.reset();
    m_textFont = nullptr;
}

void PdfPage::setFill(const QColor& c) {
    if (m_fill && *m_fill == c)
        return;
    m_content += colour(c) + " rg\n";
    m_fill = c;
}

void PdfPage::beginText() {
    if (!m_inText) {
        m_content += "BT\n";
        m_inText = true;
    }
}

void PdfPage::endText() {
    if (m_inText) {
        m_content += "ET\n";
        m_inText = false;
        m_textFont = nullptr;
    }
}

// --- Rectangles and pictures.
void PdfPage::rectangle(const PreparedItem& item) {
    endText();
    if (item.fill) {
        setFill(*item.fill);
        m_content += box(item.rect) + " re f\n";
    }
    if (item.frameColour) {
        const qreal width = std::max(item.frameWidth, 25.4 / kMeasureDpi) * kPointsPerMm;
        m_content +=
            colour(*item.frameColour) + " RG " + numbers({width}) + " w 0 j " + box(item.rect) + " re S\n";
    }
}

void PdfPage::picture(const PreparedItem& item) {
    if (item.rect.isEmpty())
        return;
    const QSize dots = (item.rect.size() * kPictureDpi / 25.4).toSize().expandedTo(QSize(1, 1));
    int number = 0;
    if (item.picture.isNull() && passesThrough(item.jpeg)) {
        endText();
        number = jpegObject(m_file, item.jpeg);
    } else {
        // CMYK data is decoded (the JPEG decoder knows the inverted CMYK that Adobe's programs
        // write) and goes in as any other picture.
        const QImage image = item.picture.isNull() ? item.jpeg.decoded(dots) : item.picture;
        if (image.isNull())
            return;
        endText();
        number = pictureObject(m_file, item.objectName, image, dots);
    }
    m_pageImages.push_back(number);
    m_content += "q " +
                 numbers({item.rect.width() * kPointsPerMm, 0, 0, item.rect.height() * kPointsPerMm,
                          x(item.rect.left()), y(item.rect.bottom())}) +
                 " cm /Im" + QByteArray::number(number) + " Do Q\n";
}

// --- Text.
void PdfPage::useOnPage(Face& face) {
    if (std::find(m_pageFonts.begin(), m_pageFonts.end(), &face) == m_pageFonts.end())
        m_pageFonts.push_back(&face);
}

// Where a line of the given width and height starts in its rectangle, as a painter aligns it: the
// baseline one ascent below the top of the line's block.
QPointF PdfPage::origin(const PreparedItem& item, qreal width, qreal ascent, qreal descent) {
    const QRectF r(item.rect.topLeft() * kMeasureDpi / 25.4, item.rect.size() * kMeasureDpi / 25.4);
    qreal left = r.left();
    if (item.alignment & Qt::AlignRight)
        left = r.right() - width;
    else if (item.alignment & Qt::AlignHCenter)
        left = r.left() + (r.width() - width) / 2;
    qreal top = r.top();
    if (item.alignment & Qt::AlignBottom)
        top = r.bottom() - (ascent + descent);
    else if (item.alignment & Qt::AlignVCenter)
        top = r.top() + (r.height() - (ascent + descent)) / 2;
    return {dotsToMm(left), dotsToMm(top + ascent)};
}

// A line's text also stops at its own rectangle: when its block reaches out of it, it gets a clip.
bool PdfPage::clipLine(const PreparedItem& item, const QPointF& start, qreal width, qreal ascent,
                       qreal descent) {
    const QRectF block(start.x(), start.y() - dotsToMm(ascent), dotsToMm(width), dotsToMm(ascent + descent));
    constexpr qreal kSlack = 1e-6;
    if (item.rect.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(block))
        return false;
    endText();
    m_content += "q " + box(item.rect) + " re W n\n";
    return true;
}

void PdfPage::selectFont(Face& face, qreal points) {
    beginText();
    if (m_textFont != &face || m_textSize != points) {
        m_content += face.resource + ' ' + numbers({points}) + " Tf\n";
        m_textFont = &face;
        m_textSize = points;
    }
}

void PdfPage::moveTo(qreal xPoints, qreal yPoints, bool slanted) {
    m_content += slanted ? "1 0 0.3 1 " : "1 0 0 1 ";
    appendNumber(m_content, xPoints);
    m_content += ' ';
    appendNumber(m_content, yPoints);
    m_content += " Tm\n";
}

// Glyph numbers as a string of the file: two bytes each, with the bytes a string must escape.
void PdfPage::appendGlyphs(const quint32* glyphs, qsizetype count) {
    const qsizetype at = m_content.size();
    m_content.resize(at + count * 4 + 2);
    char* out = m_content.data() + at;
    *out++ = '(';
    for (qsizetype i = 0; i < count; ++i) {
        for (char byte : {char(glyphs[i] >> 8), char(glyphs[i] & 0xFF)}) {
            switch (byte) {
            case '(':
            case ')':
            case '\\':
                *out++ = '\\';
                *out++ = byte;
                break;
            case '\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            case '\n':
                *out++ = '\\';
                *out++ = 'n';
                break;
            default:
                *out++ = byte;
            }
        }
    }
    *out++ = ')';
    m_content.truncate(out - m_content.constData());
}

void PdfPage::text(const PreparedItem& item) {
    if (item.text.isEmpty())
        return;
    FontUse& use = m_faces.use(item.font);
    if (!quickText(item, use))
        shapedText(item);
}

// Plain characters in a fixed-pitch face that has them all: a glyph per character, each one advance
// after the other, as the face's width table gives them.
bool PdfPage::quickText(const PreparedItem& item, FontUse& use) {
    if (!use.face || !use.face->font->embeddable() || !use.widths->quick())
        return false;
    PdfFont& font = *use.face->font;
    if (use.quick.empty())
        use.quick.resize(kEndPlain - kFirstPlain);
    m_glyphs.resize(std::size_t(item.text.size()));
    qreal width = 0;
    quint32* glyphs = m_glyphs.data();
    for (QChar c : item.text) {
        const char16_t u = c.unicode();
        if (u < kFirstPlain || u >= kEndPlain)
            return false;
        FontUse::Quick& known = use.quick[u - kFirstPlain];
        if (known.glyph == FontUse::kNotLooked) {
            known.glyph = isPlainCharacter(u) ? font.glyph(u) : 0;
            known.advance = float(known.glyph ? use.widths->advance(u) : 0);
            if (known.glyph)
                font.use(known.glyph, QStringView(&c, 1));
        }
        if (known.glyph == 0)
            return false;
        *glyphs++ = known.glyph;
        width += qreal(known.advance);
    }
    const QPointF start = origin(item, width, use.ascent, use.descent);
    const bool clipped = clipLine(item, start, width, use.ascent, use.descent);
    useOnPage(*use.face);
    setFill(item.colour);
    selectFont(*use.face, use.points);
    for (bool again : {false, true}) {
        if (again && !use.emboldened)
            break;
        if (again)
            m_content += "/Span << /ActualText <> >> BDC\n";
        moveTo(x(start.x() - (again ? dotsToMm(use.thickness / 2) : 0)), y(start.y()), use.slanted);
        appendGlyphs(m_glyphs.data(), qsizetype(m_glyphs.size()));
        m_content += " Tj\n";
        if (again)
            m_content += "EMC\n";
    }
    if (clipped) {
        endText();
        m_content += "Q\n";
        m_fill.reset();
    }
    return true;
}

// Any other text is shaped as a painter would shape it, and its glyphs are placed where the shaping
// put them, in whichever faces it took them from.
void PdfPage::shapedText(const PreparedItem& item) {
    QTextLayout layout(item.text, item.font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal width = line.naturalTextWidth();
    const QPointF start = origin(item, width, line.ascent(), line.descent());
    const bool clipped = clipLine(item, start, width, line.ascent(), line.descent());
    const QPointF shift(start.x(), start.y() - dotsToMm(line.ascent()));
    setFill(item.colour);

    std::vector<std::pair<PdfFont*, quint32>> printed;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty() || !raw.isValid())
            continue;
        Face& runFace = m_faces.face(raw);
        PdfFont& font = *runFace.font;
        for (quint32 g : glyphs)
            printed.emplace_back(&font, g);
        const qreal points = raw.pixelSize() * kPointsPerDot;
        if (!font.embeddable()) {
            outlines(raw, glyphs, positions, shift);
            continue;
        }
        useOnPage(runFace);
        selectFont(runFace, points);
        const bool emboldened = emboldens(item.font, font);
        for (bool again : {false, true}) {
            if (again && !emboldened)
                break;
            if (again)
                m_content += "/Span << /ActualText <> >> BDC\n";
            const QPointF moved = shift - QPointF(again ? dotsToMm(raw.lineThickness() / 2) : 0, 0);
            placeRun(font, points, glyphs, positions, moved, slants(item.font, font));
            if (again)
                m_content += "EMC\n";
        }
    }
    markText(item.text, printed);
    if (clipped) {
        endText();
        m_content += "Q\n";
        m_fill.reset();
    }
}

// One run of glyphs from the first one's place, each later glyph moved from where the previous one's
// advance left it to where the shaping put it.
void PdfPage::placeRun(const PdfFont& font, qreal points, const QList<quint32>& glyphs,
                       const QList<QPointF>& positions, QPointF shift, bool slanted) {
    qsizetype i = 0;
    while (i < glyphs.size()) {
        const QPointF at = shift + QPointF(dotsToMm(positions[i].x()), dotsToMm(positions[i].y()));
        moveTo(x(at.x()), y(at.y()), slanted);
        m_content += '[';
        qreal pen = positions[i].x();
        const qreal baseline = positions[i].y();
        qsizetype j = i;
        for (; j < glyphs.size() && qAbs(positions[j].y() - baseline) < 1e-3; ++j) {
            const qreal gap = positions[j].x() - pen;
            if (j > i && qAbs(gap) > 1e-3)
                appendNumber(m_content, -gap * kPointsPerDot * 1000 / points);
            appendGlyphs(&glyphs[j], 1);
            pen = positions[j].x() + font.advance(glyphs[j]) * points / 1000 / kPointsPerDot;
        }
        m_content += "] TJ\n";
        i = j;
    }
}

// Which text each glyph of a shaped line stands for. The glyphs follow the text from left to right;
// a glyph that is not its face's own glyph for the next character (a ligature) stands for the
// characters up to the one the glyph after it is the face's glyph for.
void PdfPage::markText(const QString& text, const std::vector<std::pair<PdfFont*, quint32>>& glyphs) {
    qsizetype k = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto [font, glyph] = glyphs[i];
        if (k >= text.size()) {
            font->use(glyph);
            continue;
        }
        qsizetype end = k + 1;
        if (font->glyph(text[k].unicode()) != glyph) {
            if (i + 1 < glyphs.size()) {
                const auto [nextFont, next] = glyphs[i + 1];
                while (end < text.size() && nextFont->glyph(text[end].unicode()) != next)
                    ++end;
                if (end == text.size())
                    end = k + 1;
            } else {
                end = text.size();
            }
        }
        font->use(glyph, QStringView(text).mid(k, end - k));
        k = end;
    }
}

// Glyphs of a face that cannot go into the file, drawn as filled outlines; the boxes of Qt's
// stand-in for characters no font has are filled whole, as the painter fills them.
void PdfPage::outlines(QRawFont raw, const QList<quint32>& glyphs, const QList<QPointF>& positions,
                       QPointF shift) {
    endText();
    const bool standIn = isStandIn(raw);
    QByteArray path;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPainterPath outline = raw.pathForGlyph(glyphs[i]);
        const QPointF at = positions[i];
        if (standIn) {
            const QRectF dots = outline.boundingRect().translated(at);
            if (!dots.isEmpty())
                path += box(QRectF(shift + QPointF(dotsToMm(dots.left()), dotsToMm(dots.top())),
                                   QSizeF(dotsToMm(dots.width()), dotsToMm(dots.height())))) +
                        " re\n";
            continue;
        }
        for (int e = 0; e < outline.elementCount(); ++e) {
            const QPainterPath::Element element = outline.elementAt(e);
            const auto point = [&](const QPainterPath::Element& p) {
                const QPointF mm = shift + QPointF(dotsToMm(at.x() + p.x), dotsToMm(at.y() + p.y));
                return numbers({x(mm.x()), y(mm.y())});
            };
            if (element.isMoveTo()) {
                path += point(element) + " m\n";
            } else if (element.isLineTo()) {
                path += point(element) + " l\n";
            } else if (element.isCurveTo() && e + 2 < outline.elementCount()) {
                path += point(element) + ' ' + point(outline.elementAt(e + 1)) + ' ' +
                        point(outline.elementAt(e + 2)) + " c\n";
                e += 2;
            }
        }
    }
    if (!path.isEmpty())
        m_content += path + "f\n";
}

// A face the pages print with: a Type0 font over one CID font whose CIDs are the face's glyph
// numbers. A TrueType program maps them to glyphs by the identity map; a name-keyed CFF program
// takes CIDs as glyph numbers itself (it has no such map).
} // namespace Report
