#include "report/core/PdfFaces.h"

#include <QGlyphRun>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace Report {

namespace {

constexpr qreal kPointsPerDot = 72.0 / kMeasureDpi;

QString faceKey(const QRawFont& raw) {
    const QString family = isStandIn(raw) ? QString() : raw.familyName();
    return family + u'\n' + raw.styleName() + u'\n' + QString::number(raw.weight()) + u'\n' +
           QString::number(int(raw.style()));
}

} // namespace

bool emboldens(const QFont& font, const PdfFont& face) {
    return font.weight() >= QFont::DemiBold && !face.boldFace();
}

bool slants(const QFont& font, const PdfFont& face) {
    return font.style() != QFont::StyleNormal && !face.italicFace();
}

FontUse& PdfFaces::use(const QFont& font) {
    if (m_lastUse && m_lastUse->font == font)
        return *m_lastUse;
    for (auto& use : m_fontUses) {
        if (use->font == font) {
            m_lastUse = use.get();
            return *use;
        }
    }
    auto use = std::make_unique<FontUse>();
    use->font = font;
    use->widths = std::make_unique<CharacterWidths>(font);
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        use->face = &face(raw);
        use->emboldened = emboldens(font, *use->face->font);
        use->slanted = slants(font, *use->face->font);
    }
    // The size the measures were taken at: the measuring device's face, whose size in dots may be
    // rounded from the font's size in points.
    use->points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    QTextLayout probe(u"0"_s, font, &measureDevice());
    probe.beginLayout();
    probe.createLine();
    probe.endLayout();
    const QList<QGlyphRun> runs = probe.glyphRuns();
    if (!runs.isEmpty() && runs.first().rawFont().pixelSize() > 0) {
        use->points = runs.first().rawFont().pixelSize() * kPointsPerDot;
        use->thickness = runs.first().rawFont().lineThickness();
    }
    use->ascent = use->widths->metrics().ascent();
    use->descent = use->widths->metrics().descent();
    m_fontUses.push_back(std::move(use));
    m_lastUse = m_fontUses.back().get();
    return *m_lastUse;
}

Face& PdfFaces::face(const QRawFont& raw) {
    const QString key = faceKey(raw);
    for (auto& known : m_faces) {
        if (known->key == key)
            return *known;
    }
    auto added = std::make_unique<Face>();
    added->font = std::make_unique<PdfFont>(raw);
    added->key = key;
    added->number = m_file.reserve();
    added->resource = "/F" + QByteArray::number(qsizetype(m_faces.size()) + 1);
    m_faces.push_back(std::move(added));
    return *m_faces.back();
}

void PdfFaces::write() {
    for (const auto& face : m_faces)
        writeFace(*face);
}

// A face the pages print with: a Type0 font over one CID font whose CIDs are the face's glyph
// numbers. A TrueType program maps them to glyphs by the identity map; a name-keyed CFF program
// takes CIDs as glyph numbers itself (it has no such map).
void PdfFaces::writeFace(const Face& face) {
    const PdfFont& font = *face.font;
    const QByteArray name = font.postScriptName();
    if (!font.embeddable()) {
        // Never used for glyphs (they were drawn as outlines), but a page may name it.
        m_file.object(face.number, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        return;
    }
    const bool cff = font.program() == PdfFont::Program::Cff;
    const int descendant = m_file.reserve();
    const int descriptor = m_file.reserve();
    const int file = m_file.reserve();
    const int unicode = m_file.reserve();
    const QByteArray subset = font.subset();
    m_file.stream(
        file,
        (cff ? QByteArray("/Subtype /CIDFontType0C") : "/Length1 " + QByteArray::number(subset.size())) +
            " /Filter /FlateDecode",
        compressed(subset));
    m_file.object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + ' ' + font.descriptor() +
                                  (cff ? " /FontFile3 " : " /FontFile2 ") + QByteArray::number(file) +
                                  " 0 R >>");
    m_file.object(descendant, "<< /Type /Font /Subtype " +
                                  QByteArray(cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont /" +
                                  name +
                                  " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                  " /FontDescriptor " +
                                  QByteArray::number(descriptor) + " 0 R" +
                                  (cff ? QByteArray() : QByteArray(" /CIDToGIDMap /Identity")) + " /W " +
                                  font.widthArray() + " >>");
    m_file.stream(unicode, "/Filter /FlateDecode", compressed(font.toUnicode()));
    // Over a CFF CID font the name also says the encoding, as readers expect of such a font.
    m_file.object(face.number, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                   (cff ? QByteArray("-Identity-H") : QByteArray()) +
                                   " /Encoding /Identity-H /DescendantFonts [" +
                                   QByteArray::number(descendant) + " 0 R] /ToUnicode " +
                                   QByteArray::number(unicode) + " 0 R >>");
}

} // namespace Report
