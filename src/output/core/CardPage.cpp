/*
 * Builds and fills the report template for one card page and its portfolio form. makeTemplate lays
 * out an A4 portrait page after a data page that prints nothing: a name and date header, a
 * royal-blue title bar, the photo, and ten field blocks placed from kBlocks. Each block is a blue
 * bar, a white caption, an outlined box and a value text. fill puts one card's values into that
 * full template by object name. makePortfolioTemplate shrinks the photo, stretches the description
 * and removes the objects of fields not printed, so fillPortfolio looks each object up, skips it
 * when absent and wraps values into lines with wrapLines.
 */
#include "output/core/CardPage.h"

#include "report/core/ReportLayout.h"
#include "report/core/TextMeasure.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using Report::ReportObject;

namespace CardPage {

namespace {

const QColor kRoyalBlue(65, 105, 225);

// Every text object is centred vertically; only the horizontal alignment is chosen by the caller.
ReportObject text(const QString& name, QRectF geometry, const QFont& font, const QColor& colour,
                  Qt::Alignment horizontal, const QString& content) {
    ReportObject object;
    object.name = name;
    object.kind = ReportObject::Kind::Text;
    object.geometry = geometry;
    object.font = font;
    object.textColour = colour;
    object.alignment = horizontal | Qt::AlignVCenter;
    object.setText(content);
    return object;
}

// A box: no fill, a black outline one unit wide.
ReportObject box(const QString& name, QRectF geometry) {
    ReportObject object;
    object.name = name;
    object.kind = ReportObject::Kind::Rectangle;
    object.geometry = geometry;
    object.frameColour = QColor(Qt::black);
    object.frameWidth = Report::fromUnits(1);
    return object;
}

// A bar: a box filled royal blue, with a royal-blue outline.
ReportObject bar(const QString& name, QRectF geometry) {
    ReportObject object = box(name, geometry);
    object.fill = kRoyalBlue;
    object.frameColour = kRoyalBlue;
    return object;
}

// One field block: the names of its four objects, the field its value shows, and its geometry; bar
// and box share left and width, caption and value sit one unit in, and each of the four has its
// own top.
struct Block {
    const char16_t* caption;
    const char16_t* barName;
    const char16_t* captionName;
    const char16_t* boxName;
    const char16_t* valueName;
    CardRecord::Field field; // the text the value object prints
    qreal left;
    qreal width;
    qreal captionWidth;
    qreal valueWidth;
    qreal barTop;
    qreal captionTop;
    qreal boxTop;
    qreal valueTop;
};

// The ten field blocks under the photo, as the page places them.
constexpr std::array<Block, 10> kBlocks = {{
    {u"DESCRIZIONE", u"Shape19", u"Memo8", u"Shape20", u"txtDescrizione", CardRecord::Descrizione, 1, 188,
     185.8, 185.9, 195, 195.6, 200, 201},
    {u"LOCATION", u"Shape17", u"Memo9", u"Shape18", u"txtLocation", CardRecord::Location, 1, 93, 91, 91, 209,
     210, 214, 215.4},
    {u"FOTOGRAFO", u"Shape13", u"Memo6", u"Shape14", u"txtFotografo", CardRecord::Fotografo, 96, 93, 91, 91,
     209, 210, 214, 215.4},
    {u"FOTOCAMERA", u"Shape11", u"Memo7", u"Shape12", u"txtFotocamera", CardRecord::Fotocamera, 1, 93, 91, 91,
     223, 224, 228, 229.4},
    {u"FOTORITOCCO", u"Shape9", u"Memo4", u"Shape10", u"txtFotoritocco", CardRecord::Fotoritocco, 96, 93, 91,
     91, 223, 224, 228, 229.4},
    {u"ABITI", u"Shape7", u"Memo5", u"Shape8", u"txtAbiti", CardRecord::Abiti, 1, 93, 91, 91, 237, 238, 242,
     243.4},
    {u"ACCESSORI", u"Shape5", u"Memo3", u"Shape6", u"txtAccessori", CardRecord::Accessori, 96, 93, 91, 91,
     237, 238, 242, 243.4},
    {u"TRUCCO", u"Shape3", u"Memo2", u"Shape4", u"txtTrucco", CardRecord::Trucco, 1, 93, 91, 91, 251, 252,
     256, 257.4},
    {u"GIUDIZIO", u"Shape1", u"Memo1", u"Shape2", u"txtGiudizio", CardRecord::Giudizio, 96, 93, 91, 91, 251,
     252, 256, 257.4},
    {u"NOTE", u"Shape15", u"titRaccomandazioni", u"Shape16", u"txtNote", CardRecord::Note, 1, 188, 185.8,
     185.9, 265, 265.6, 270, 271},
}};

// Block rows are 14 apart (195, 209 … 265): a bar 4.8 tall, the box 5 below the bar's top and 6
// tall, ending 11 down and leaving 3 before the next bar; the left column spans 1 to 94 and the
// right 96 to 189.
constexpr qreal kBarHeight = 4.8;
constexpr qreal kCaptionHeight = 3.6;
constexpr qreal kBoxHeight = 6.0;
constexpr qreal kValueHeight = 4.0;

QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

Report::ReportTemplate makeTemplate() {
    Report::ReportTemplate report(u"Scheda book fotografico"_s);

    // This page prints nothing and takes index 0, so the card page is page(1) wherever the
    // template is filled.
    Report::ReportPage data;
    data.name = u"Dati"_s;
    data.printsNothing = true;
    report.pages().push_back(data);

    Report::ReportPage page;
    page.name = u"Scheda"_s;
    page.pageSize = QPageSize(QPageSize::A4);
    page.orientation = QPageLayout::Portrait;
    page.margins = QMarginsF(10, 10, 10, 10);
    auto& objects = page.objects;

    const QFont head = Report::makeFont(u"Arial"_s, 7);
    objects.push_back(
        text(u"txtNome"_s, {1, 0.5, 151, 4}, head, Qt::black, Qt::AlignLeft, u"NOME BOOK FOTOGRAFICO"_s));
    objects.push_back(
        text(u"txtData"_s, {153, 0.5, 36, 4}, head, Qt::black, Qt::AlignRight, u"Data scatto: GG/MM/AAAA"_s));
    objects.push_back(bar(u"shpTitolo"_s, {1, 5, 188, 8}));
    objects.push_back(text(u"txtTitolo"_s, {2, 6.2, 186, 6}, Report::makeFont(u"Arial"_s, 12), Qt::white,
                           Qt::AlignHCenter, u"TITOLO FOTO"_s));
    // Only the picture's place is set here; the photo itself is put in by fill.
    ReportObject photo;
    photo.name = u"imgLogo"_s;
    photo.kind = ReportObject::Kind::Picture;
    photo.geometry = {1, 16, 188, 177};
    objects.push_back(photo);

    const QFont caption = Report::makeFont(u"Arial"_s, 8, true);
    const QFont value = Report::makeFont(u"Arial"_s, 8);
    for (const Block& block : kBlocks) {
        objects.push_back(bar(str(block.barName), {block.left, block.barTop, block.width, kBarHeight}));
        objects.push_back(text(str(block.captionName),
                               {block.left + 1, block.captionTop, block.captionWidth, kCaptionHeight},
                               caption, Qt::white, Qt::AlignLeft, str(block.caption)));
        objects.push_back(box(str(block.boxName), {block.left, block.boxTop, block.width, kBoxHeight}));
        // Value texts start empty; fill and fillPortfolio put the card's texts in them by name.
        objects.push_back(text(str(block.valueName),
                               {block.left + 1, block.valueTop, block.valueWidth, kValueHeight}, value,
                               Qt::black, Qt::AlignLeft, QString()));
    }
    // What the card fills in is read as sentences: a text too long for its box ends with its last word
    // that fits and "…", never in the middle of a word.
    for (ReportObject& object : objects) {
        // The prefix picks txtNome, txtData, txtTitolo and the ten values; the captions (Memo…,
        // titRaccomandazioni) are left as they are.
        if (object.kind == ReportObject::Kind::Text && object.name.startsWith(u"txt"))
            object.overflow = ReportObject::Overflow::Ellipsis;
    }
    report.pages().push_back(page);
    return report;
}

void fill(Report::ReportTemplate& page, const Values& values) {
    // Takes page 1 by index, so the template must have the data page first; fillPortfolio looks
    // objects up instead, because a portfolio template may lack them.
    page.page(1).orientation = QPageLayout::Portrait;
    page.pictureObject(u"imgLogo").setPicture(values.photo);
    page.textObject(u"txtTitolo").setText(values.texts[CardRecord::Titolo]);
    page.textObject(u"txtNome").setText(values.bookName);
    page.textObject(u"txtData").setText(u"Data scatto: "_s + values.texts[CardRecord::Data]);
    for (const Block& block : kBlocks)
        page.textObject(block.valueName).setText(values.texts[block.field]);
}

namespace {

// The objects a field takes with it when it is left out of the portfolio.
QStringList objectsOf(CardRecord::Field field) {
    // The title takes its bar too; the date has only its text; a block field takes its four
    // objects; any other field takes nothing.
    if (field == CardRecord::Titolo)
        return {u"shpTitolo"_s, u"txtTitolo"_s};
    if (field == CardRecord::Data)
        return {u"txtData"_s};
    for (const Block& block : kBlocks) {
        if (block.field == field)
            return {str(block.barName), str(block.captionName), str(block.boxName), str(block.valueName)};
    }
    return {};
}

// Puts the lines of a text that fit its object in it.
void wrapInto(Report::ReportObject& object, const QString& text) {
    const qreal pitch = object.lineSpacing.value_or(Report::lineSpacingOf(object.font));
    // The epsilon keeps a height of 8 with a pitch of 4 from dropping to one line when the
    // division lands just under 2; at least one line is always allowed.
    const int lines = std::max(1, int(std::floor(object.geometry.height() / pitch + 1e-6)));
    object.lines = wrapLines(text, object.font, object.geometry.width(), lines);
}

} // namespace

Report::ReportTemplate makePortfolioTemplate(const PrintedFields& fields) {
    Report::ReportTemplate report = makeTemplate();
    auto& objects = report.page(1).objects;
    // The description's block moves up by what the photo gives it, and its box grows by as much.
    const qreal taken = 177 - kPortfolioPhotoMm.height();
    for (Report::ReportObject& object : objects) {
        if (object.name == u"imgLogo")
            object.geometry.setHeight(kPortfolioPhotoMm.height());
        else if (object.name == u"Shape19" || object.name == u"Memo8")
            object.geometry.translate(0, -taken);
        else if (object.name == u"Shape20")
            object.geometry.adjust(0, -taken, 0, 0);
        else if (object.name == u"txtDescrizione")
            object.geometry.adjust(0, -taken, 0, 0.6);
    }
    // Objects are only removed; the rest keep their places, so a left-out field leaves its space
    // empty.
    QStringList leftOut;
    for (std::size_t f = 0; f < PrintedFields::kCount; ++f) {
        if (!fields.has(CardRecord::Field(f)))
            leftOut << objectsOf(CardRecord::Field(f));
    }
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [&](const Report::ReportObject& object) { return leftOut.contains(object.name); }),
        objects.end());
    return report;
}

void fillPortfolio(Report::ReportTemplate& page, const Values& values) {
    page.page(1).orientation = QPageLayout::Portrait;
    page.pictureObject(u"imgLogo").setPicture(values.photo);
    page.textObject(u"txtNome").setText(values.bookName);
    // objectsOf never names txtNome or imgLogo, so those two are always present; title, date and
    // values may be gone and are skipped.
    if (Report::ReportObject* title = page.findObject(u"txtTitolo"))
        title->setText(values.texts[CardRecord::Titolo]);
    if (Report::ReportObject* date = page.findObject(u"txtData"))
        date->setText(u"Data scatto: "_s + values.texts[CardRecord::Data]);
    for (const Block& block : kBlocks) {
        // Values are wrapped into the object's lines rather than set as one text, so a long text
        // runs over as many lines as the box holds.
        if (Report::ReportObject* value = page.findObject(block.valueName))
            wrapInto(*value, values.texts[block.field]);
    }
}

QStringList wrapLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    const QFontMetricsF metrics(font, &Report::measureDevice());
    const auto fits = [&](const QString& line) {
        // Advances are measured in dots on the measuring device and turned into millimetres to
        // compare with width.
        return Report::dotsToMm(metrics.horizontalAdvance(line)) <= width;
    };
    QStringList lines;
    static const QRegularExpression lineBreak(u"\\r\\n|\\r|\\n"_s);
    // Each CR LF, CR or LF starts a paragraph, and each paragraph ends its own line, so an empty
    // paragraph gives an empty line.
    for (const QString& paragraph : text.split(lineBreak)) {
        QString line;
        // Runs of spaces collapse because empty parts are skipped; only spaces split words, so
        // tabs stay inside them.
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (fits(longer)) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than a line is broken where the line ends.
            while (!fits(word)) {
                const QString head = Report::cutToWidth(word, font, width);
                // When not even one character fits, cutToWidth gives nothing and the rest of the
                // word is kept whole on its line, which ends the loop.
                if (head.isEmpty())
                    break;
                lines << head;
                word = word.mid(head.size());
            }
            line = word;
        }
        lines << line;
    }
    // Trailing empty lines from trailing line breaks are dropped, but one line always stays, so an
    // empty text gives one empty line.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    if (lines.size() <= maxLines)
        return lines;
    // What does not fit ends the last line with "…".
    QStringList kept = lines.mid(0, maxLines - 1);
    const QString rest = lines.mid(maxLines - 1).join(u' ');
    kept << (fits(rest) ? rest : Report::cutAtWord(rest, font, width));
    return kept;
}

} // namespace CardPage
