// Reads a photo's metadata with Exiv2 and fills a card from it. Exiv2 is seen by this unit only.
#include "photo/core/PhotoFacts.h"

#include "base/ProcessFormats.h"
#include "base/RegularFile.h"
#include "base/TextRules.h"
#include "book/core/StorableText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

// Exiv2 0.27 hands its images out in std::auto_ptr, deprecated since C++11.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace PhotoFacts {

namespace {

// Exiv2 is set up once for the whole program, by whichever thread reads facts first: its log lines
// are silenced (a bad file is no news for the user), and the XMP toolkit, which Exiv2 otherwise sets
// up on first use from any thread at once, is set up here under a lock that Exiv2 then takes around
// every use of it.
std::mutex xmpToolkit;

void lockXmpToolkit(void* mutex, bool lock) {
    if (lock)
        static_cast<std::mutex*>(mutex)->lock();
    else
        static_cast<std::mutex*>(mutex)->unlock();
}

void prepareExiv2() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
        Exiv2::XmpParser::initialize(&lockXmpToolkit, &xmpToolkit);
    });
}

// Text of unknown encoding: UTF-8 when the bytes are valid UTF-8, else Latin-1 (which every byte
// sequence is). Stops at the first NUL, as C strings in EXIF do.
QString fromUtf8OrLatin1(const std::string& bytes) {
    const QByteArrayView text(bytes.data(), qsizetype(std::min(bytes.find('\0'), bytes.size())));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(text);
}

QString fromUtf8(const std::string& bytes) {
    return QString::fromUtf8(
        QByteArrayView(bytes.data(), qsizetype(std::min(bytes.find('\0'), bytes.size()))));
}

// ---- EXIF

const Exiv2::Exifdatum* exifDatum(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? nullptr : &*found;
}

// An EXIF ASCII tag: whatever the camera wrote, Latin-1 or UTF-8.
QString exifText(const Exiv2::ExifData& exif, const char* key) {
    const Exiv2::Exifdatum* datum = exifDatum(exif, key);
    if (!datum || datum->typeId() != Exiv2::asciiString)
        return {};
    return TextRules::trim(fromUtf8OrLatin1(datum->value().toString()));
}

// ---- XMP (always UTF-8)

// The texts of one XMP property: the default language of a language alternative (else its first
// language), every item of an array, or the simple value.
QStringList xmpTexts(const Exiv2::XmpData& xmp, const char* key) {
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    if (found == xmp.end())
        return {};
    const Exiv2::Value& value = found->value();
    QStringList texts;
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&value)) {
        const auto preferred = alternatives->value_.find("x-default");
        if (preferred != alternatives->value_.end())
            texts << fromUtf8(preferred->second);
        else if (!alternatives->value_.empty())
            texts << fromUtf8(alternatives->value_.begin()->second);
    } else if (const auto* items = dynamic_cast<const Exiv2::XmpArrayValue*>(&value)) {
        for (long i = 0; i < items->count(); ++i)
            texts << fromUtf8(items->toString(i));
    } else if (dynamic_cast<const Exiv2::XmpTextValue*>(&value)) {
        texts << fromUtf8(value.toString());
    }
    QStringList kept;
    for (const QString& text : texts)
        if (const QString trimmed = TextRules::trim(text); !trimmed.isEmpty())
            kept << trimmed;
    return kept;
}

QString xmpText(const Exiv2::XmpData& xmp, const char* key) {
    return xmpTexts(xmp, key).join(QStringLiteral(", "));
}

// ---- IPTC

// Every dataset of one key (Keywords and Byline repeat), decoded as the record's coded character set
// says: UTF-8 when it names UTF-8 (ESC % G), else Latin-1.
QStringList iptcTexts(const Exiv2::IptcData& iptc, const char* key) {
    const std::string wanted(key);
    bool utf8 = false;
    for (const Exiv2::Iptcdatum& datum : iptc)
        if (datum.key() == "Iptc.Envelope.CharacterSet")
            utf8 = datum.value().toString() == "\x1b%G";
    QStringList texts;
    for (const Exiv2::Iptcdatum& datum : iptc) {
        if (datum.key() != wanted)
            continue;
        const std::string bytes = datum.value().toString();
        const QString text =
            TextRules::trim(utf8 ? fromUtf8(bytes)
                                 : QString::fromLatin1(QByteArrayView(
                                       bytes.data(), qsizetype(std::min(bytes.find('\0'), bytes.size())))));
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QString iptcText(const Exiv2::IptcData& iptc, const char* key) {
    const QStringList texts = iptcTexts(iptc, key);
    return texts.isEmpty() ? QString() : texts.first();
}

// ---- Dates

// Nothing a camera or a scanner writes falls before photography's first years; the years 0 and 1 are
// what a camera whose clock was never set writes.
constexpr int kEarliestYear = 1800;

bool plausible(QDate date) {
    return date.isValid() && date.year() >= kEarliestYear && date.year() <= 9999;
}

struct Moment {
    QDate date;
    QTime time;
};

// "2024:05:17 10:20:30" (EXIF), "2024-05-17T10:20:30+02:00" (XMP), "2024-05-17" or "20240517" (IPTC).
// Nothing for an impossible date or a date without its day ("2024-05").
std::optional<Moment> parseMoment(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{4})([:-]?)([0-9]{2})\\2([0-9]{2})(?:[ T]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?)?"));
    const QRegularExpressionMatch parts = form.match(TextRules::trim(text));
    if (!parts.hasMatch())
        return std::nullopt;
    const QDate date(parts.captured(1).toInt(), parts.captured(3).toInt(), parts.captured(4).toInt());
    if (!plausible(date))
        return std::nullopt;
    Moment moment{date, {}};
    if (parts.hasCaptured(5))
        moment.time = QTime(parts.captured(5).toInt(), parts.captured(6).toInt(), parts.captured(7).toInt());
    return moment;
}

// IPTC keeps the time apart: "10:20:30+02:00" or "102030+0200".
QTime parseIptcTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{2}):?([0-9]{2}):?([0-9]{2})"));
    const QRegularExpressionMatch parts = form.match(TextRules::trim(text));
    return parts.hasMatch()
               ? QTime(parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt())
               : QTime();
}

// When the photo was taken: the first of its dates that holds a whole day, in this order. The moment
// of capture (EXIF's DateTimeOriginal and the copies XMP and IPTC keep of it); then the moment the
// picture was digitized, the same for a camera but the scanning for a slide or a print; last the
// moment the file was written (EXIF's DateTime), which is all that some cameras record and which a
// program that edits the photo later moves to its own day.
std::optional<Moment> captureMoment(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp,
                                    const Exiv2::IptcData& iptc) {
    std::optional<Moment> iptcMoment = parseMoment(iptcText(iptc, "Iptc.Application2.DateCreated"));
    if (iptcMoment)
        iptcMoment->time = parseIptcTime(iptcText(iptc, "Iptc.Application2.TimeCreated"));
    for (const std::optional<Moment>& moment :
         {parseMoment(exifText(exif, "Exif.Photo.DateTimeOriginal")),
          parseMoment(xmpText(xmp, "Xmp.exif.DateTimeOriginal")),
          parseMoment(xmpText(xmp, "Xmp.photoshop.DateCreated")), iptcMoment,
          parseMoment(exifText(exif, "Exif.Photo.DateTimeDigitized")),
          parseMoment(xmpText(xmp, "Xmp.exif.DateTimeDigitized")),
          parseMoment(xmpText(xmp, "Xmp.xmp.CreateDate")),
          parseMoment(exifText(exif, "Exif.Image.DateTime"))})
        if (moment)
            return moment;
    return std::nullopt;
}

// ---- Collecting

QString firstOf(std::initializer_list<QString> candidates) {
    for (const QString& candidate : candidates)
        if (!candidate.isEmpty())
            return candidate;
    return {};
}

Facts collect(Exiv2::Image& image) {
    image.readMetadata();
    const Exiv2::ExifData& exif = image.exifData();
    const Exiv2::XmpData& xmp = image.xmpData();
    const Exiv2::IptcData& iptc = image.iptcData();

    Facts facts;
    if (const std::optional<Moment> moment = captureMoment(exif, xmp, iptc)) {
        facts.capturedOn = moment->date;
        facts.capturedAt = moment->time;
    }

    facts.make = firstOf({exifText(exif, "Exif.Image.Make"), xmpText(xmp, "Xmp.tiff.Make")});
    facts.model = firstOf({exifText(exif, "Exif.Image.Model"), xmpText(xmp, "Xmp.tiff.Model")});
    facts.lens = firstOf({exifText(exif, "Exif.Photo.LensModel"), xmpText(xmp, "Xmp.exifEX.LensModel"),
                          xmpText(xmp, "Xmp.aux.Lens")});
    facts.artist = firstOf({exifText(exif, "Exif.Image.Artist"), xmpText(xmp, "Xmp.dc.creator"),
                            iptcTexts(iptc, "Iptc.Application2.Byline").join(QStringLiteral(", "))});
    facts.title = firstOf({xmpText(xmp, "Xmp.dc.title"), iptcText(iptc, "Iptc.Application2.ObjectName"),
                           iptcText(iptc, "Iptc.Application2.Headline")});
    for (const QString& text :
         {xmpText(xmp, "Xmp.dc.description"), iptcText(iptc, "Iptc.Application2.Caption"),
          exifText(exif, "Exif.Image.ImageDescription")}) {
        if (!isCameraPlaceholder(text, facts.make, facts.model)) {
            facts.description = text;
            break;
        }
    }
    facts.city = firstOf({xmpText(xmp, "Xmp.photoshop.City"), iptcText(iptc, "Iptc.Application2.City")});
    facts.subLocation =
        firstOf({xmpText(xmp, "Xmp.iptc.Location"), iptcText(iptc, "Iptc.Application2.SubLocation")});

    QStringList keywords = xmpTexts(xmp, "Xmp.dc.subject");
    if (keywords.isEmpty())
        keywords = iptcTexts(iptc, "Iptc.Application2.Keywords");
    keywords.removeDuplicates();
    facts.keywords = keywords;

    long orientation = 0;
    if (const Exiv2::Exifdatum* datum = exifDatum(exif, "Exif.Image.Orientation");
        datum && datum->typeId() == Exiv2::unsignedShort && datum->count() >= 1)
        orientation = datum->toLong(0);
    else if (const QString text = xmpText(xmp, "Xmp.tiff.Orientation"); !text.isEmpty())
        orientation = text.toLong();
    if (orientation >= 1 && orientation <= 8)
        facts.orientation = int(orientation);
    return facts;
}

// Opens and reads an image. Exiv2 reports a file it cannot make sense of by throwing (Exiv2::Error
// for a damaged file, std::bad_alloc or std::out_of_range from the rare bad length it does not check
// first): every one of them means no facts.
// None when Exiv2 gave up on the file, which for the head of a JPEG means that its metadata goes on
// beyond it.
template <typename Open> std::optional<Facts> tryReadWith(Open open) {
    try {
        prepareExiv2();
        Exiv2::Image::AutoPtr image = open();
        if (!image.get())
            return std::nullopt;
        return collect(*image);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<Facts> tryReadBytes(QByteArrayView bytes) {
    return tryReadWith([bytes] {
        return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()),
                                         long(bytes.size()));
    });
}

// A JPEG keeps its metadata in the segments before its picture data, which Exiv2 reads in order and
// no further: a head that holds them all gives every fact, and one cut short makes Exiv2 give up.
constexpr qint64 kJpegHead = 256 * 1024;

bool startsAsJpeg(QByteArrayView bytes) {
    return bytes.size() >= 3 && bytes[0] == char(0xFF) && bytes[1] == char(0xD8) && bytes[2] == char(0xFF);
}

} // namespace

bool Facts::isEmpty() const {
    return *this == Facts();
}

Facts readFile(const QString& path) {
    // Opened without waiting, and read only when it is a regular file: a folder, a device or a pipe is
    // no photo (Exiv2, opening the path itself, would wait on a pipe for ever).
    QFile file;
    if (path.isEmpty() || !RegularFile::openForReading(file, path))
        return {};
    return readDevice(file);
}

Facts readDevice(QIODevice& device) {
    if (!device.seek(0))
        return {};
    // Only the head of a JPEG, as much of it as its metadata takes; any other file whole.
    QByteArray bytes = device.read(kJpegHead);
    if (!startsAsJpeg(bytes)) {
        bytes += device.readAll();
        return readBytes(bytes);
    }
    for (;;) {
        if (std::optional<Facts> facts = tryReadBytes(bytes))
            return *facts;
        const QByteArray more = device.read(bytes.size());
        if (more.isEmpty())
            return {}; // the whole file, and Exiv2 still gave up
        bytes += more;
    }
}

Facts readBytes(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return {};
    return tryReadBytes(bytes).value_or(Facts());
}

#pragma GCC diagnostic pop

// ---- Filling a card

namespace {

// The words of a text a camera wrote, A-Z folded: its runs of letters and digits ("SONY DSC-W55" gives
// "sony", "dsc", "w55").
QStringList wordsOf(QStringView text) {
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += QChar(TextRules::foldedAZ(c.unicode()));
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// The names that cameras' makers write, alone or before the words below, into every photo's
// description ("SANYO DIGITAL CAMERA", "KODAK Digital Still Camera"), A-Z folded.
constexpr QStringView kMakers[] = {
    u"agfa",   u"agfaphoto", u"aiptek",   u"apple",   u"benq",   u"canon",   u"casio",   u"concord",
    u"epson",  u"fuji",      u"fujifilm", u"ge",      u"google", u"gopro",   u"hp",      u"htc",
    u"huawei", u"jenoptik",  u"jvc",      u"kodak",   u"konica", u"kyocera", u"leica",   u"lg",
    u"medion", u"minolta",   u"motorola", u"mustek",  u"nikon",  u"nokia",   u"olympus", u"panasonic",
    u"pentax", u"polaroid",  u"praktica", u"ricoh",   u"rollei", u"samsung", u"sanyo",   u"sharp",
    u"sigma",  u"sony",      u"toshiba",  u"vivitar", u"xiaomi", u"yashica",
};

// The words that cameras add to their maker's name in a description of no content.
constexpr QStringView kCameraWords[] = {
    u"camera", u"cameras", u"digital", u"dsc",     u"exif",     u"image", u"images",
    u"jpeg",   u"jpg",     u"photo",   u"picture", u"pictures", u"still",
};

template <std::size_t N> bool isAmong(const QString& word, const QStringView (&list)[N]) {
    return std::find(std::begin(list), std::end(list), QStringView(word)) != std::end(list);
}

// What a maker's legal name adds to the name of its brand ("OLYMPUS OPTICAL CO.,LTD",
// "Eastman Kodak Company", "Samsung Techwin", "SEIKO EPSON CORP."), A-Z folded and without its dots.
constexpr QStringView kCompanyWords[] = {
    u"ag",          u"camera",  u"co",         u"company",     u"computer",      u"corp",
    u"corporation", u"eastman", u"electric",   u"electronics", u"film",          u"gmbh",
    u"imaging",     u"inc",     u"industrial", u"industries",  u"international", u"kg",
    u"limited",     u"llc",     u"ltd",        u"optical",     u"photo",         u"plc",
    u"sa",          u"seiko",   u"spa",        u"srl",         u"techwin",
};

QString withBlanksFolded(const QString& text) {
    return TextRules::trim(text).split(u' ', Qt::SkipEmptyParts).join(u' ');
}

// The maker as a card names it: its brand, without what its legal name adds, in the case the camera
// writes it ("OLYMPUS OPTICAL CO.,LTD" gives "OLYMPUS", "Eastman Kodak Company" gives "Kodak"): the
// capitals are how most brands write themselves, and the program does not guess another spelling.
QString makerName(const QString& make) {
    QString bare = make;
    bare.remove(u'<').remove(u'>');
    QStringList kept;
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    const QStringList words = TextRules::trim(bare).split(separators, Qt::SkipEmptyParts);
    for (const QString& word : words) {
        QString folded = TextRules::foldAZ(word);
        folded.remove(u'.');
        if (!isAmong(folded, kCompanyWords) && !wordsOf(word).isEmpty())
            kept << word;
    }
    // A maker all of whose name is such words keeps its first one.
    if (kept.isEmpty())
        return words.isEmpty() ? QString() : words.first();
    return kept.join(u' ');
}

// The model as a card names it: the first of the names a camera gives itself, without its firmware's
// version or the words that it is a digital camera.
QString modelName(const QString& model) {
    QString name = TextRules::trim(model);
    if (name.startsWith(u'<')) {
        // "<Digimax i50 MP3, Samsung #1 MP3>": the camera's names, the first its own.
        name = name.mid(1).section(u'>', 0, 0);
        static const QRegularExpression between(QStringLiteral("[,/]"));
        name = name.section(between, 0, 0);
    } else if (name.contains(QStringLiteral(" / "))) {
        // "SAMSUNG ES15 / VLUU ES15 / SAMSUNG SL30"; "C960Z,D460Z" is a name as it stands.
        name = name.section(QStringLiteral(" / "), 0, 0);
    }
    // The firmware's version ("DC210 Zoom (V05.00)", "HP PhotoSmart 618 (V1.1)", "Ver.1.0") and the
    // words that say it is a camera ("KODAK Z740 ZOOM DIGITAL CAMERA", "M9 Digital Camera").
    static const QRegularExpression version(
        QStringLiteral(
            "[(\\[]\\s*(?:(?:v|ver|version)\\.?\\s*[0-9]+(?:\\.[0-9]+)*[a-z]?|[0-9]+(?:\\.[0-9]+)+)"
            "\\s*[)\\]]|\\bver(?:sion)?\\.?\\s*[0-9]+(?:\\.[0-9]+)*\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cameraWords(QStringLiteral("\\bdigital\\s+(?:still\\s+)?camera\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    name.remove(version);
    name.remove(cameraWords);
    return withBlanksFolded(name);
}

} // namespace

bool isCameraPlaceholder(QStringView description, QStringView make, QStringView model) {
    const QStringList words = wordsOf(description);
    const QStringList camera = wordsOf(make) + wordsOf(model);
    return std::all_of(words.cbegin(), words.cend(), [&camera](const QString& word) {
        return isAmong(word, kMakers) || isAmong(word, kCameraWords) || camera.contains(word);
    });
}

QString cameraName(const QString& make, const QString& model) {
    const QString maker = makerName(make);
    const QString name = modelName(model);
    if (maker.isEmpty() || name.isEmpty())
        return maker.isEmpty() ? name : maker;
    const QString foldedName = TextRules::foldAZ(name);
    if (foldedName.startsWith(TextRules::foldAZ(maker)))
        return name;
    // "NIKON" and "NIKON Z 8", "KONICA MINOLTA" and "MINOLTA DiMAGE A200".
    const QString firstWord = foldedName.section(u' ', 0, 0);
    const QStringList makerWords = TextRules::foldAZ(maker).split(u' ', Qt::SkipEmptyParts);
    if (makerWords.contains(firstWord))
        return name;
    // "Hewlett-Packard" and "HP PhotoSmart R707": the model begins with the maker's initials.
    static const QRegularExpression separators(QStringLiteral("[ -]+"));
    const QStringList parts = TextRules::foldAZ(maker).split(separators, Qt::SkipEmptyParts);
    QString initials;
    for (const QString& part : parts)
        initials += part.front();
    if (parts.size() >= 2 && firstWord == initials)
        return name;
    return maker + u' ' + name;
}

QString storableText(QStringView text, int capacity) {
    const QString nfc = TextRules::trim(text).normalized(QString::NormalizationForm_C);
    QString kept;
    kept.reserve(nfc.size());
    bool afterLeftOut = false; // a character was left out since the last letter
    const auto addBlank = [&kept] {
        if (!kept.isEmpty() && !kept.endsWith(u' '))
            kept += u' ';
    };
    for (char32_t c : nfc.toUcs4()) {
        if (c < 32 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            addBlank(); // a line break or a tab in a caption
        } else if (c == u' ') {
            if (!(afterLeftOut && kept.endsWith(u' ')))
                kept += u' ';
        } else if (const QString form = StorableText::storedForm(c); !form.isEmpty()) {
            kept += form; // the character, or the plain letters a typed one is written with too
            afterLeftOut = false;
        } else {
            afterLeftOut = true; // "Łódź ★ centro" keeps one blank between its words
        }
    }
    return TextRules::trim(QStringView(TextRules::trim(kept)).left(capacity));
}

namespace {

int capacityOf(CardRecord::Field field) {
    return CardRecord::layout(field).capacity;
}

QString joinedPlace(const Facts& facts) {
    const QString city = TextRules::trim(facts.city);
    const QString place = TextRules::trim(facts.subLocation);
    if (city.isEmpty() || place.isEmpty() || city == place)
        return city.isEmpty() ? place : city;
    return city + QStringLiteral(", ") + place;
}

// The camera, and its lens after it when both fit whole.
QString cameraText(const Facts& facts) {
    const int capacity = capacityOf(CardRecord::Fotocamera);
    const QString camera = storableText(cameraName(facts.make, facts.model), capacity);
    const QString lens = storableText(facts.lens, CardRecord::kConvertedLimit);
    if (camera.isEmpty() || lens.isEmpty() || camera.size() + 2 + lens.size() > capacity)
        return camera;
    return camera + QStringLiteral(", ") + lens;
}

// "Parole chiave: " and as many whole keywords as the field holds; the first cut short when even it
// does not fit.
QString keywordsText(const QStringList& keywords) {
    const int capacity = capacityOf(CardRecord::Note);
    const QString lead = QStringLiteral("Parole chiave: ");
    QString text;
    QStringList seen;
    for (const QString& keyword : keywords) {
        const QString kept = storableText(keyword, capacity);
        if (kept.isEmpty() || seen.contains(kept))
            continue;
        seen << kept;
        const QString longer =
            text.isEmpty() ? QString(lead + kept) : QString(text + QStringLiteral(", ") + kept);
        if (longer.size() > capacity) {
            if (text.isEmpty())
                text = storableText(longer, capacity);
            break;
        }
        text = longer;
    }
    return text;
}

} // namespace

QList<CardRecord::Field> fillCard(CardTexts& texts, const Facts& facts) {
    QList<CardRecord::Field> filled;
    const auto offer = [&](CardRecord::Field field, const QString& text) {
        if (!TextRules::trim(texts[field]).isEmpty())
            return; // the user's own text stays
        const QString kept = storableText(text, capacityOf(field));
        if (kept.isEmpty())
            return;
        texts[field] = kept;
        filled << field;
    };
    offer(CardRecord::Titolo, facts.title);
    if (!isCameraPlaceholder(facts.description, facts.make, facts.model))
        offer(CardRecord::Descrizione, facts.description);
    // The date as the editor's calendar writes it; a format that gives more than the field holds
    // (the process formats not yet in force) fills nothing rather than a date cut short.
    if (const QString date =
            plausible(facts.capturedOn) ? ProcessFormats::dateText(facts.capturedOn) : QString();
        date.size() <= capacityOf(CardRecord::Data))
        offer(CardRecord::Data, date);
    offer(CardRecord::Location, joinedPlace(facts));
    offer(CardRecord::Fotografo, facts.artist);
    offer(CardRecord::Fotocamera, cameraText(facts));
    offer(CardRecord::Note, keywordsText(facts.keywords));
    return filled;
}

} // namespace PhotoFacts
