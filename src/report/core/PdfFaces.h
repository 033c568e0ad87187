// The faces a PDF file prints with: each face met on a page once, with the glyphs printed from it, and
// written at the end of the file cut down to those glyphs; and what a font of the sheets needs to print
// a line in one of them.
#pragma once

#include "report/core/PdfFont.h"
#include "report/core/PdfObjects.h"
#include "report/core/TextMeasure.h"

#include <QFont>
#include <QRawFont>

#include <memory>
#include <vector>

namespace Report {

// A face the file uses, and the name by which pages ask for it.
struct Face {
    std::unique_ptr<PdfFont> font;
    QString key;
    int number = 0; // the font object
    QByteArray resource;
};

// What a font of the sheets needs to print a line: its measures and its main face.
struct FontUse {
    QFont font;
    std::unique_ptr<CharacterWidths> widths;
    Face* face = nullptr;
    qreal points = 0;        // the size in points
    qreal ascent = 0;        // measuring dots
    qreal descent = 0;       // measuring dots
    qreal thickness = 0;     // the face's line thickness, measuring dots
    bool emboldened = false; // bold asked for from a face that has none
    bool slanted = false;    // italic asked for from a face that has none

    // For the quick path: each plain character's glyph in the main face (0: none, or not plain) and
    // advance, looked up the first time the character is printed.
    struct Quick {
        quint32 glyph = kNotLooked;
        float advance = 0;
    };
    static constexpr quint32 kNotLooked = 0xFFFFFFFF;
    std::vector<Quick> quick;
};

// A bold or italic asked of a face that is not: made as a painter makes it on a PDF device, the
// glyphs printed a second time half a line's thickness to the left (marked as no text, so that copying
// gives the line once), or slanted by 0.3.
bool emboldens(const QFont& font, const PdfFont& face);
bool slants(const QFont& font, const PdfFont& face);

class PdfFaces {
public:
    explicit PdfFaces(PdfFile& file)
        : m_file(file) {}

    // The measures and main face of a font, found the first time the font prints.
    FontUse& use(const QFont& font);
    // The file's face for a raw font: one for each family, style and weight.
    Face& face(const QRawFont& raw);
    // Writes every face used, each cut down to the glyphs printed from it.
    void write();

private:
    void writeFace(const Face& face);

    PdfFile& m_file;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<std::unique_ptr<FontUse>> m_fontUses;
    FontUse* m_lastUse = nullptr;
};

} // namespace Report
