// A photo's facts read from its EXIF, XMP and IPTC metadata, and the card fields they fill: sample
// photos made here with Exiv2 (both byte orders, each kind of metadata alone, JPEG, PNG and TIFF,
// damaged EXIF, text a book cannot store, values longer than their fields), and files that are no
// photo at all.
#include "PhotoSamples.h"
#include "PipeWatchdog.h"
#include "TestFiles.h"
#include "base/ProcessFormats.h"
#include "photo/core/PhotoFacts.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using PhotoFacts::CardTexts;
using PhotoSamples::Metadata;

namespace {

// A card's twelve texts, each field named by its CardRecord field.
using Texts = QList<std::pair<CardRecord::Field, QString>>;

// Builds a full twelve-entry card with every field empty except those listed, so rows compare
// whole cards. A CardRecord::Field value serves directly as the list index, and a field listed
// twice keeps its last text.
QStringList card(const Texts& texts) {
    QStringList card(12);
    for (const auto& [field, text] : texts)
        card[field] = text;
    return card;
}

// Writes the metadata into a fresh JPEG sample. Most rows take the little-endian default; only the
// byte-order rows and "orientation alone" ask for big-endian.
QByteArray jpegWith(const Metadata& metadata, Exiv2::ByteOrder order = Exiv2::littleEndian) {
    return PhotoSamples::withMetadata(PhotoSamples::picture("JPEG"), metadata, order);
}

// The camera most samples come from.
Metadata nikon() {
    // Gives both IFD0 tags (make, model, artist, description, orientation) and Exif sub-directory
    // tags (lens, capture date), which the cut-short rows below tell apart.
    Metadata m;
    m.exif["Exif.Image.Make"] = "NIKON CORPORATION";
    m.exif["Exif.Image.Model"] = "NIKON Z 8";
    m.exif["Exif.Photo.LensModel"] = "NIKKOR Z 24-120mm f/4 S";
    m.exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
    m.exif["Exif.Image.Artist"] = "Anna Rossi";
    m.exif["Exif.Image.ImageDescription"] = "Sfilata in Brera";
    // Orientation 6 is read back into Facts::orientation but fills no card field, which is why
    // kNikonCard has no entry for it.
    m.exif["Exif.Image.Orientation"] = uint16_t(6);
    return m;
}

// The camera field joins model and lens with ", ". The model already starts with "NIKON", so
// nothing from "NIKON CORPORATION" is added. The capture date shows day first.
const Texts kNikonCard = {
    {CardRecord::Descrizione, u"Sfilata in Brera"_s},
    {CardRecord::Data, u"17/05/2024"_s},
    {CardRecord::Fotografo, u"Anna Rossi"_s},
    {CardRecord::Fotocamera, u"NIKON Z 8, NIKKOR Z 24-120mm f/4 S"_s},
};

// XMP alone can fill seven of the twelve fields, including Titolo and Location, which the EXIF
// sample never touches.
Metadata xmpOnly() {
    Metadata m;
    m.xmp["Xmp.dc.title"] = "Ritratto in giardino";
    m.xmp["Xmp.dc.description"] = "Luce del mattino";
    m.xmp["Xmp.dc.creator"] = "Giulia Verdi";
    // Each assignment to Xmp.dc.subject adds another item rather than replacing the last, as the
    // expected "moda, ritratto" shows.
    m.xmp["Xmp.dc.subject"] = "moda";
    m.xmp["Xmp.dc.subject"] = "ritratto";
    m.xmp["Xmp.dc.subject"] = "moda"; // a keyword twice is named once
    m.xmp["Xmp.photoshop.City"] = "Milano";
    m.xmp["Xmp.iptc.Location"] = "Brera";
    // Only the day reaches the card. The captureTime "XMP" row expects 18:30, so the +02:00 offset
    // is dropped rather than applied.
    m.xmp["Xmp.xmp.CreateDate"] = "2022-07-01T18:30:00+02:00";
    m.xmp["Xmp.tiff.Make"] = "FUJIFILM";
    m.xmp["Xmp.tiff.Model"] = "X-T5";
    return m;
}

// Location is City then Xmp.iptc.Location joined by ", ". Keywords land in Note behind the "Parole
// chiave: " lead, in first-seen order, with the repeated "moda" left out.
const Texts kXmpCard = {
    {CardRecord::Titolo, u"Ritratto in giardino"_s},
    {CardRecord::Descrizione, u"Luce del mattino"_s},
    {CardRecord::Data, u"01/07/2022"_s},
    {CardRecord::Location, u"Milano, Brera"_s},
    {CardRecord::Fotografo, u"Giulia Verdi"_s},
    {CardRecord::Fotocamera, u"FUJIFILM X-T5"_s},
    {CardRecord::Note, u"Parole chiave: moda, ritratto"_s},
};

// The flag chooses both the declared character set and how the accented bytes are encoded. Both
// samples expect the same card, so IPTC text with no declared set is expected to read as Latin-1.
Metadata iptcOnly(bool utf8) {
    Metadata m;
    if (utf8)
        m.iptc["Iptc.Envelope.CharacterSet"] = "\x1b%G";
    const std::string cafe = utf8 ? "Caff\xc3\xa8 all'aperto" : "Caff\xe8 all'aperto";
    m.iptc["Iptc.Application2.ObjectName"] = "Dehors";
    // The CR LF inside the caption becomes a single blank on the card: "Caffè all'aperto secondo
    // scatto".
    m.iptc["Iptc.Application2.Caption"] = cafe + "\r\nsecondo scatto";
    m.iptc["Iptc.Application2.City"] = "Roma";
    m.iptc["Iptc.Application2.SubLocation"] = "Trastevere";
    // Repeated datasets go through addIptc so each byline and keyword is a separate entry. The
    // card joins the two bylines with ", ".
    PhotoSamples::addIptc(m.iptc, "Iptc.Application2.Byline", "Marco Bianchi");
    PhotoSamples::addIptc(m.iptc, "Iptc.Application2.Byline", "Sara Neri");
    PhotoSamples::addIptc(m.iptc, "Iptc.Application2.Keywords", "estate");
    PhotoSamples::addIptc(m.iptc, "Iptc.Application2.Keywords", utf8 ? "caff\xc3\xa8" : "caff\xe8");
    // DateCreated and TimeCreated together give 2021-03-04 at 18:30; the +01:00 offset is not
    // applied.
    m.iptc["Iptc.Application2.DateCreated"] = "2021-03-04";
    m.iptc["Iptc.Application2.TimeCreated"] = "18:30:00+01:00";
    return m;
}

// One expected card serves both encodings. Fotocamera stays empty because the IPTC sample names no
// camera.
const Texts kIptcCard = {
    {CardRecord::Titolo, u"Dehors"_s},
    {CardRecord::Descrizione, u"Caffè all'aperto secondo scatto"_s},
    {CardRecord::Data, u"04/03/2021"_s},
    {CardRecord::Location, u"Roma, Trastevere"_s},
    {CardRecord::Fotografo, u"Marco Bianchi, Sara Neri"_s},
    {CardRecord::Note, u"Parole chiave: estate, caffè"_s},
};

} // namespace

class TestPhotoFacts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected dates such as "17/05/2024" are written day first, matching the Italian locale
    // applied here before any test runs.
    void initTestCase() {
        ProcessFormats::setSystemLocale(QLocale(QLocale::Italian, QLocale::Italy));
        ProcessFormats::apply();
        // Several tests write their samples into this folder, so a folder that could not be made
        // stops the whole run.
        QVERIFY(m_dir.isValid());
    }

    // Every sample read from its bytes and from a file, and the fields of a card it fills.
    void fill_data() {
        // The photo's bytes, the card as the user typed it before filling, and the card expected
        // afterwards.
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("filled");
        // Facts::orientation is optional; fill() compares it through value_or(0), so 0 stands for
        // no orientation read.
        QTest::addColumn<int>("orientation"); // 0: none

        // Twelve empty texts, used both as the untouched starting card and as the expected card
        // when nothing can be filled.
        const QStringList blank = card({});
        // Both byte orders must give the same card and orientation; byteOrders() checks that the
        // two samples really differ.
        QTest::newRow("EXIF little-endian (II)")
            << jpegWith(nikon(), Exiv2::littleEndian) << blank << card(kNikonCard) << 6;
        QTest::newRow("EXIF big-endian (MM)")
            << jpegWith(nikon(), Exiv2::bigEndian) << blank << card(kNikonCard) << 6;
        // A bare picture fills nothing and reports no orientation.
        QTest::newRow("no metadata") << PhotoSamples::picture("JPEG") << blank << blank << 0;
        QTest::newRow("XMP only") << jpegWith(xmpOnly()) << blank << card(kXmpCard) << 0;
        QTest::newRow("IPTC only, UTF-8") << jpegWith(iptcOnly(true)) << blank << card(kIptcCard) << 0;
        QTest::newRow("IPTC only, Latin-1") << jpegWith(iptcOnly(false)) << blank << card(kIptcCard) << 0;

        {
            // The user's texts stay; a field of blanks counts as empty.
            QStringList typed = card({{CardRecord::Titolo, u"Il mio titolo"_s},
                                      {CardRecord::Data, u"  "_s},
                                      {CardRecord::Fotocamera, u"Leica M6"_s},
                                      {CardRecord::Note, u" \t"_s}});
            // Data ("  ") and Note (" \t") are filled from XMP because blanks count as empty.
            // Titolo and Fotocamera keep the user's text although XMP has both. Titolo is
            // unchanged, so it must not appear in fillCard's list of changed fields.
            QStringList filled = card(kXmpCard);
            filled[CardRecord::Titolo] = u"Il mio titolo"_s;
            filled[CardRecord::Fotocamera] = u"Leica M6"_s;
            QTest::newRow("typed fields stay") << jpegWith(xmpOnly()) << typed << filled << 0;
        }
        {
            Metadata m;
            // Worked through: "Łódź ★ Piotrkowska" becomes "Lódz Piotrkowska", with Ł and ź made
            // plain, ó kept and the star dropped with one blank left. "Ｍilano" becomes "Milano".
            // "★★★" leaves nothing, so Descrizione stays empty.
            m.xmp["Xmp.dc.title"] = "Łódź ★ Piotrkowska";
            m.xmp["Xmp.dc.creator"] = "Paweł Øster";
            m.xmp["Xmp.photoshop.City"] = "Ｍilano"; // a full-width letter
            m.xmp["Xmp.dc.description"] = "★★★";
            QTest::newRow("text outside Windows-1252") << jpegWith(m) << blank
                                                       << card({{CardRecord::Titolo, u"Lódz Piotrkowska"_s},
                                                                {CardRecord::Location, u"Milano"_s},
                                                                {CardRecord::Fotografo, u"Pawel Øster"_s}})
                                                       << 0;
        }
        {
            Metadata m;
            // One string is in Latin-1 and the other in UTF-8, yet both are expected as proper
            // accented text, so each EXIF string's encoding is judged on its own.
            m.exif["Exif.Image.Artist"] = "Jos\xe9 Mart\xedn";                 // Latin-1
            m.exif["Exif.Image.ImageDescription"] = "Caff\xc3\xa8 e cornetto"; // UTF-8
            QTest::newRow("EXIF text in Latin-1 and UTF-8")
                << jpegWith(m) << blank
                << card({{CardRecord::Descrizione, u"Caffè e cornetto"_s},
                         {CardRecord::Fotografo, u"José Martín"_s}})
                << 0;
        }
        {
            Metadata m;
            // The title is 12 × 11 + 4 = 136 characters. left(120) ends exactly after the eleventh
            // "Passerella", so the expected title holds eleven words and no trailing blank.
            const QString title = u"Passerella "_s.repeated(12) + u"fine"_s;
            m.xmp["Xmp.dc.title"] = title.toStdString();
            // "San Giovanni in Persiceto" (25) plus ", " (2) plus 23 characters of the
            // sub-location makes 50, so Location is cut mid-word at "din".
            m.xmp["Xmp.photoshop.City"] = "San Giovanni in Persiceto";
            m.xmp["Xmp.iptc.Location"] = "Piazza del Popolo e dintorni";
            m.exif["Exif.Image.Make"] = "OLYMPUS IMAGING CORP.";
            m.exif["Exif.Image.Model"] = "E-M1MarkII";
            // The lens is left out whole, not cut. "OLYMPUS E-M1MarkII" (18) plus ", " and the
            // 43-character lens would be 63 characters, while the 34-character Nikon text fits.
            m.exif["Exif.Photo.LensModel"] =
                "OLYMPUS M.ZUIKO DIGITAL ED 12-40mm F2.8 PRO"; // too long beside it
            // Adds forty keywords parola01 to parola40, each eight characters thanks to the
            // two-digit padding.
            for (int i = 1; i <= 40; ++i)
                m.xmp["Xmp.dc.subject"] =
                    QStringLiteral("parola%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            // The lead (15 characters) and 23 whole keywords of 8 letters: 15 + 8 + 22 * 10 = 243; a 24th
            // would not fit.
            QStringList keywords;
            for (int i = 1; i <= 23; ++i)
                keywords << QStringLiteral("parola%1").arg(i, 2, 10, QLatin1Char('0'));
            QTest::newRow("values longer than their fields")
                << jpegWith(m) << blank
                << card({{CardRecord::Titolo, title.left(120).trimmed()},
                         {CardRecord::Location, u"San Giovanni in Persiceto, Piazza del Popolo e din"_s},
                         {CardRecord::Fotocamera, u"OLYMPUS E-M1MarkII"_s},
                         {CardRecord::Note, u"Parole chiave: "_s + keywords.join(u", "_s)}})
                << 0;
        }
        {
            Metadata m;
            // The padded placeholder fills no Descrizione. The maker's legal name shrinks to
            // "OLYMPUS" before the model.
            m.exif["Exif.Image.ImageDescription"] = "OLYMPUS DIGITAL CAMERA         ";
            m.exif["Exif.Image.Make"] = "OLYMPUS CORPORATION";
            m.exif["Exif.Image.Model"] = "TG-6";
            QTest::newRow("camera's placeholder description")
                << jpegWith(m) << blank << card({{CardRecord::Fotocamera, u"OLYMPUS TG-6"_s}}) << 0;
        }
        {
            Metadata m;
            // The EXIF placeholder is skipped and the IPTC caption fills Descrizione instead.
            m.exif["Exif.Image.ImageDescription"] = "SONY DSC";
            m.iptc["Iptc.Application2.Caption"] = "Backstage";
            QTest::newRow("placeholder passed over for a real description")
                << jpegWith(m) << blank << card({{CardRecord::Descrizione, u"Backstage"_s}}) << 0;
        }
        {
            Metadata m;
            // An all-zero date counts as no date, so Data stays empty while the camera is still
            // filled.
            m.exif["Exif.Photo.DateTimeOriginal"] = "0000:00:00 00:00:00";
            m.exif["Exif.Image.Make"] = "FUJIFILM";
            m.exif["Exif.Image.Model"] = "X-T5";
            QTest::newRow("zero date")
                << jpegWith(m) << blank << card({{CardRecord::Fotocamera, u"FUJIFILM X-T5"_s}}) << 0;
        }
        {
            Metadata m;
            // Month 13 cannot be a date, so the valid leap-day XMP date is used instead.
            m.exif["Exif.Photo.DateTimeOriginal"] = "2024:13:01 10:00:00";
            m.xmp["Xmp.photoshop.DateCreated"] = "2020-02-29";
            QTest::newRow("impossible EXIF date, XMP date instead")
                << jpegWith(m) << blank << card({{CardRecord::Data, u"29/02/2020"_s}}) << 0;
        }
        {
            Metadata m;
            // 2023 has no 29 February and "2024-05" names no day, so neither gives a date and no
            // field is filled.
            m.xmp["Xmp.photoshop.DateCreated"] = "2023-02-29";
            m.xmp["Xmp.xmp.CreateDate"] = "2024-05";
            QTest::newRow("no day in the calendar, no day at all") << jpegWith(m) << blank << blank << 0;
        }
        {
            // An old camera that writes no capture date, only the file's own (EXIF DateTime).
            Metadata m;
            // With no DateTimeOriginal, EXIF DateTime fills Data. "SANYO Electric Co.,Ltd."
            // shrinks to "SANYO", and the placeholder description is dropped.
            m.exif["Exif.Image.Make"] = "SANYO Electric Co.,Ltd.";
            m.exif["Exif.Image.Model"] = "SR6";
            m.exif["Exif.Image.ImageDescription"] = "SANYO DIGITAL CAMERA";
            m.exif["Exif.Image.DateTime"] = "2008:07:31 10:38:11";
            QTest::newRow("only the file's date, maker's legal name, placeholder")
                << jpegWith(m) << blank
                << card({{CardRecord::Data, u"31/07/2008"_s}, {CardRecord::Fotocamera, u"SANYO SR6"_s}}) << 0;
        }
        {
            Metadata m;
            // Orientation 8 is read from a big-endian sample with nothing else to fill.
            m.exif["Exif.Image.Orientation"] = uint16_t(8);
            QTest::newRow("orientation alone") << jpegWith(m, Exiv2::bigEndian) << blank << blank << 8;
        }
        {
            Metadata m = nikon();
            // Orientation 9 is rejected while 6 and 8 are kept. The rest of the facts still fill
            // the card as usual.
            m.exif["Exif.Image.Orientation"] = uint16_t(9);
            QTest::newRow("orientation out of range") << jpegWith(m) << blank << card(kNikonCard) << 0;
        }
        {
            // What lies in the first 150 bytes of the EXIF data is read: the first directory and the
            // texts it points to; the photo's own directory (date, lens) lies beyond them.
            const QByteArray whole = jpegWith(nikon());
            // Orientation and the IFD0 texts survive the cut, but the camera text lacks the lens
            // and there is no date.
            QTest::newRow("EXIF cut short in its segment")
                << PhotoSamples::withExifCutShort(whole, 150) << blank
                << card({{CardRecord::Descrizione, u"Sfilata in Brera"_s},
                         {CardRecord::Fotografo, u"Anna Rossi"_s},
                         {CardRecord::Fotocamera, u"NIKON Z 8"_s}})
                << 6;
            // With only 20 bytes of EXIF left, not even the first directory can be read, so
            // nothing is filled.
            QTest::newRow("EXIF cut short after its header")
                << PhotoSamples::withExifCutShort(whole, 20) << blank << blank << 0;
            // The file ends 60 bytes past the offset app1At returns, so neither the rest of the
            // segment nor the picture follows.
            QTest::newRow("file cut off inside the EXIF segment")
                << whole.left(PhotoSamples::app1At(whole) + 60) << blank << blank << 0;
        }
        {
            Metadata m = nikon();
            m.xmp["Xmp.dc.title"] = "In PNG";
            // The same Nikon metadata carried in a PNG, plus an XMP title, must fill the Nikon
            // card and Titolo.
            Texts texts = kNikonCard;
            texts << std::pair{CardRecord::Titolo, u"In PNG"_s};
            QTest::newRow("PNG") << PhotoSamples::withMetadata(PhotoSamples::picture("PNG"), m) << blank
                                 << card(texts) << 6;
        }
        // A TIFF sample in both byte orders, with the keyword in XMP. "Canon EOS R5" already
        // starts with the make, so the camera name is not doubled.
        for (bool bigEndian : {false, true}) {
            Metadata m;
            m.exif["Exif.Image.Make"] = "Canon";
            m.exif["Exif.Image.Model"] = "Canon EOS R5";
            m.exif["Exif.Image.Artist"] = "Luca Gialli";
            m.exif["Exif.Photo.DateTimeOriginal"] = "2023:12:31 23:59:59";
            m.xmp["Xmp.dc.subject"] = "scansione";
            QTest::addRow("TIFF %s", bigEndian ? "MM" : "II")
                << PhotoSamples::withMetadata(PhotoSamples::tiff(bigEndian), m) << blank
                << card({{CardRecord::Data, u"31/12/2023"_s},
                         {CardRecord::Fotografo, u"Luca Gialli"_s},
                         {CardRecord::Fotocamera, u"Canon EOS R5"_s},
                         {CardRecord::Note, u"Parole chiave: scansione"_s}})
                << 0;
        }
    }
    void fill() {
        QFETCH(QByteArray, photo);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, filled);
        QFETCH(int, orientation);
        QVERIFY(!photo.isEmpty());

        // The bytes are read directly, then written to a file whose reading must give equal Facts,
        // so both entry points are checked on every row.
        const PhotoFacts::Facts facts = PhotoFacts::readBytes(photo);
        // Slashes are replaced so every data tag makes a single file name inside the temporary
        // folder.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u'/', u'-'));
        QVERIFY(writeFile(path, photo));
        QCOMPARE(PhotoFacts::readFile(path), facts);
        QCOMPARE(facts.orientation.value_or(0), orientation);

        CardTexts texts;
        // typed always holds twelve texts, because each row builds it with card().
        std::copy(typed.begin(), typed.end(), texts.begin());
        // fillCard changes texts in place and returns the fields it changed. They are compared
        // with every field whose expected text differs from the typed one, in ascending field
        // order.
        const QList<CardRecord::Field> fields = PhotoFacts::fillCard(texts, facts);
        QCOMPARE(QStringList(texts.begin(), texts.end()), filled);
        QList<CardRecord::Field> changed;
        for (int f = 0; f < 12; ++f)
            if (filled[f] != typed[f])
                changed << CardRecord::Field(f);
        QCOMPARE(fields, changed);

        // What was filled is what the card stores, unchanged.
        for (CardRecord::Field field : fields) {
            // A field that is filled must come back from CardRecord exactly as written, so
            // fillCard already keeps within what the record can hold.
            CardRecord stored;
            stored.setField(field, texts[field]);
            QCOMPARE(stored.field(field), texts[field]);
        }
    }

    // The byte order asked for is the one written: the table's two EXIF samples differ.
    void byteOrders() {
        const QByteArray intel = jpegWith(nikon(), Exiv2::littleEndian);
        const QByteArray motorola = jpegWith(nikon(), Exiv2::bigEndian);
        // After the "Exif\0\0" identifier, the TIFF header starts with II or MM, followed by the
        // magic number written in that byte order.
        QVERIFY(intel.contains(QByteArrayView("Exif\0\0II*\0", 10)));
        QVERIFY(motorola.contains(QByteArrayView("Exif\0\0MM\0*", 10)));
    }

    // A whole capture moment: the time is kept beside the day.
    void captureTime_data() {
        // Checks the full moment, capturedOn and capturedAt, rather than the card's text.
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("EXIF") << jpegWith(nikon()) << QDate(2024, 5, 17) << QTime(10, 20, 30);
        // The XMP value carries +02:00 and the IPTC one +01:00, yet both expect 18:30: the time is
        // kept as written, not converted.
        QTest::newRow("XMP") << jpegWith(xmpOnly()) << QDate(2022, 7, 1) << QTime(18, 30);
        QTest::newRow("IPTC") << jpegWith(iptcOnly(true)) << QDate(2021, 3, 4) << QTime(18, 30);
        // Builds EXIF-only metadata from key and date pairs, so each row below adds one more
        // source on top of the last.
        const auto exif = [](std::initializer_list<std::pair<const char*, const char*>> dates) {
            Metadata m;
            for (const auto& [key, date] : dates)
                m.exif[key] = date;
            return m;
        };
        // The rows below give EXIF's order: DateTimeOriginal first, then DateTimeDigitized, then
        // DateTime.
        QTest::newRow("EXIF DateTime alone")
            << jpegWith(exif({{"Exif.Image.DateTime", "2008:07:31 10:38:11"}})) << QDate(2008, 7, 31)
            << QTime(10, 38, 11);
        QTest::newRow("digitized before written")
            << jpegWith(exif({{"Exif.Image.DateTime", "2009:01:02 12:00:00"},
                              {"Exif.Photo.DateTimeDigitized", "2008:07:30 09:15:00"}}))
            << QDate(2008, 7, 30) << QTime(9, 15);
        QTest::newRow("taken before digitized and written")
            << jpegWith(exif({{"Exif.Image.DateTime", "2009:01:02 12:00:00"},
                              {"Exif.Photo.DateTimeDigitized", "2008:07:30 09:15:00"},
                              {"Exif.Photo.DateTimeOriginal", "2008:07:29 18:05:00"}}))
            << QDate(2008, 7, 29) << QTime(18, 5);
        // A zero DateTimeOriginal is skipped in favour of DateTime rather than ending the search.
        QTest::newRow("a zero capture date, then the file's date")
            << jpegWith(exif({{"Exif.Photo.DateTimeOriginal", "0000:00:00 00:00:00"},
                              {"Exif.Image.DateTime", "2008:07:31 10:38:11"}}))
            << QDate(2008, 7, 31) << QTime(10, 38, 11);
        {
            // XMP's DateTimeOriginal outranks EXIF DateTime even though it comes from a different
            // kind of metadata.
            Metadata m = exif({{"Exif.Image.DateTime", "2016:04:01 08:00:00"}});
            m.xmp["Xmp.exif.DateTimeOriginal"] = "2008-07-28T08:30:00";
            QTest::newRow("XMP's capture date before EXIF DateTime")
                << jpegWith(m) << QDate(2008, 7, 28) << QTime(8, 30);
        }
        {
            // A scanned slide: IPTC keeps the day of the shot, XMP's CreateDate the day of the scan.
            Metadata m;
            m.xmp["Xmp.xmp.CreateDate"] = "2015-03-02T10:00:00";
            m.iptc["Iptc.Application2.DateCreated"] = "1998-08-15";
            m.iptc["Iptc.Application2.TimeCreated"] = "11:20:00+02:00";
            QTest::newRow("IPTC's capture date before XMP's digitizing")
                << jpegWith(m) << QDate(1998, 8, 15) << QTime(11, 20);
        }
    }
    void captureTime() {
        QFETCH(QByteArray, photo);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const PhotoFacts::Facts facts = PhotoFacts::readBytes(photo);
        QCOMPARE(facts.capturedOn, date);
        QCOMPARE(facts.capturedAt, time);
    }

    // Whatever is no photo gives no facts, and nothing else happens.
    void noPhoto_data() {
        QTest::addColumn<QByteArray>("bytes");
        // A fixed seed makes the same noise on every run, so a failing row can be repeated.
        QRandomGenerator random(20240517);
        QByteArray noise(4096, Qt::Uninitialized);
        // Fills 4096 / 4 = 1024 random words, which covers the whole buffer.
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("random bytes") << noise;
        QTest::newRow("one byte") << QByteArray("\xff", 1);
        // A JPEG start and an APP1 marker with a length field, then only noise.
        QTest::newRow("JPEG start, then noise") << QByteArray("\xff\xd8\xff\xe1\xff\xff", 6) + noise;
        QTest::newRow("TIFF header pointing far away") << QByteArray("II*\0\xff\xff\xff\x7f", 8);
        // A big-endian TIFF whose first directory claims 65535 entries, although only 4096 bytes
        // follow.
        QTest::newRow("TIFF directory of 65535 entries") << QByteArray("MM\0*\0\0\0\x08\xff\xff", 10) + noise;
        QTest::newRow("PNG signature alone") << QByteArray("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("XMP packet alone") << QByteArray("<x:xmpmeta xmlns:x='adobe:ns:meta/'>");
    }
    void noPhoto() {
        QFETCH(QByteArray, bytes);
        // Both entry points must give empty Facts. Each row writes to the same file name.
        QVERIFY(PhotoFacts::readBytes(bytes).isEmpty());
        const QString path = m_dir.filePath(u"noise"_s);
        QVERIFY(writeFile(path, bytes));
        QVERIFY(PhotoFacts::readFile(path).isEmpty());
    }

    void noFile() {
        // The empty case is covered in each form: no bytes, an empty file, a folder, a missing
        // file and an empty path.
        QVERIFY(PhotoFacts::readBytes(QByteArray()).isEmpty());
        const QString empty = m_dir.filePath(u"empty.jpg"_s);
        QVERIFY(writeFile(empty, {}));
        QVERIFY(PhotoFacts::readFile(empty).isEmpty());
        QVERIFY(PhotoFacts::readFile(m_dir.path()).isEmpty()); // a folder
        QVERIFY(PhotoFacts::readFile(m_dir.filePath(u"missing.jpg"_s)).isEmpty());
        QVERIFY(PhotoFacts::readFile(QString()).isEmpty());
        QVERIFY(PhotoFacts::readFile(u"/dev/zero"_s).isEmpty()); // a device Exiv2 would read for ever
        PipeWatchdog pipe(m_dir.filePath(u"tubo.jpg"_s));        // a pipe Exiv2 would wait on for ever
        QVERIFY(pipe.made());
        QVERIFY(PhotoFacts::readFile(m_dir.filePath(u"tubo.jpg"_s)).isEmpty());
        // The watchdog must not have freed a reader, so reading never blocked on the pipe.
        QVERIFY(!pipe.freedAReader());
    }

    // A JPEG whose metadata comes after long segments of other programs' data: every fact is read
    // from the file, however far from its start the metadata lies.
    void metadataFarIntoTheFile_data() {
        QTest::addColumn<int>("segments"); // of 64 KB each, before the metadata
        QTest::newRow("at the start") << 0;
        QTest::newRow("after 320 KB") << 5;
        QTest::newRow("after 2.5 MB") << 40;
    }
    void metadataFarIntoTheFile() {
        QFETCH(int, segments);
        const QByteArray photo = jpegWith(nikon());
        // Keeps the two-byte start-of-image marker. The extra segments go right after it, pushing
        // every original segment, metadata included, further into the file.
        QByteArray far = photo.left(2);
        for (int i = 0; i < segments; ++i)
            far += QByteArray("\xFF\xEF\xFF\xFF", 4) + QByteArray(65533, 'x'); // APP15, the longest
        far += photo.mid(2);
        const QString path = m_dir.filePath(u"lontano.jpg"_s);
        QVERIFY(writeFile(path, far));
        const PhotoFacts::Facts facts = PhotoFacts::readFile(path);
        QCOMPARE(facts.model, u"NIKON Z 8"_s);
        // Padding must change nothing: the far file, the far bytes and the original bytes all give
        // equal Facts.
        QCOMPARE(facts, PhotoFacts::readBytes(photo));
        QCOMPARE(PhotoFacts::readBytes(far), facts);
    }

    // A file named as Exiv2 names a web address or standard input is read as a file.
    void namesThatLookLikeAddresses() {
        const QByteArray photo = jpegWith(nikon());
        // Makes a folder named "http:" holding "example.com/foto.jpg". The address-like string
        // then names a real file relative to the current folder, as does the file named "-".
        const QString folder = m_dir.filePath(u"http:"_s);
        QVERIFY(QDir().mkpath(folder + u"/example.com"_s));
        QVERIFY(writeFile(folder + u"/example.com/foto.jpg"_s, photo));
        QVERIFY(writeFile(m_dir.filePath(u"-"_s), photo));
        const QString current = QDir::currentPath();
        // Both relative names resolve only inside the temporary folder, which becomes the current
        // folder here.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const PhotoFacts::Facts address = PhotoFacts::readFile(u"http://example.com/foto.jpg"_s);
        const PhotoFacts::Facts dash = PhotoFacts::readFile(u"-"_s);
        // The current folder is restored before any comparison, so a failing check cannot leave
        // the process in the temporary folder.
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(address.model, u"NIKON Z 8"_s);
        QCOMPARE(dash.model, u"NIKON Z 8"_s);
    }

    void cameraName_data() {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        // The make's first word "NIKON" already begins the model, so the make is not added. Other
        // rows show the same check without regard to case ("SONY" against "Sony").
        QTest::newRow("model repeats the maker's first word")
            << u"NIKON CORPORATION"_s << u"NIKON Z 8"_s << u"NIKON Z 8"_s;
        QTest::newRow("model starts with the maker") << u"Canon"_s << u"Canon EOS R5"_s << u"Canon EOS R5"_s;
        QTest::newRow("model alone") << u"FUJIFILM"_s << u"X-T5"_s << u"FUJIFILM X-T5"_s;
        QTest::newRow("another case") << u"SONY"_s << u"Sony ILCE-7M4"_s << u"Sony ILCE-7M4"_s;
        // Only the make's later word "KODAK" begins the model, and that is still enough to leave
        // the make out.
        QTest::newRow("maker's later word")
            << u"EASTMAN KODAK COMPANY"_s << u"KODAK EASYSHARE C340"_s << u"KODAK EASYSHARE C340"_s;
        // An empty make gives the model alone; an empty model gives the make with its blanks
        // trimmed.
        QTest::newRow("no maker") << QString() << u"X100V"_s << u"X100V"_s;
        QTest::newRow("no model") << u"  Leica "_s << QString() << u"Leica"_s;
        // "Pen" only begins the word "Pentax", so the match is on whole words and the make is
        // still left out here. The model already starts with it, and no doubling occurs.
        QTest::newRow("a word that only starts alike") << u"Pen"_s << u"Pentax K1"_s << u"Pentax K1"_s;
    }
    void cameraName() {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, name);
        QCOMPARE(PhotoFacts::cameraName(make, model), name);
    }

    // Cameras as they name themselves in a shoot's files, and what a card keeps: the brand without the
    // maker's legal name, the model without its firmware and its other names, no description that the
    // camera writes on every photo.
    void realCameras_data() {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("kept"); // the card's Descrizione
        // kept defaults to empty: most rows expect the description to be dropped as the camera's
        // own text.
        const auto row = [](const char* tag, const QString& make, const QString& model,
                            const QString& description, const QString& camera, const QString& kept = {}) {
            QTest::newRow(tag) << make << model << description << camera << kept;
        };
        // The name keeps both models joined by a comma, but the legal name "OPTICAL CO.,LTD" is
        // left out.
        row("Olympus, two models", u"OLYMPUS OPTICAL CO.,LTD"_s, u"C960Z,D460Z"_s,
            u"OLYMPUS DIGITAL CAMERA"_s, u"OLYMPUS C960Z,D460Z"_s);
        row("Kodak, firmware", u"Eastman Kodak Company"_s, u"DC210 Zoom (V05.00)"_s, QString(),
            u"Kodak DC210 Zoom"_s);
        row("Kodak, digital camera", u"EASTMAN KODAK COMPANY"_s, u"KODAK DX6490 ZOOM DIGITAL CAMERA"_s,
            u"KODAK Digital Still Camera"_s, u"KODAK DX6490 ZOOM"_s);
        // Only the first name inside the angle brackets is kept; the maker's name in the Samsung
        // Techwin make shrinks to "Samsung".
        row("Samsung, names in brackets", u"Samsung Techwin"_s, u"<Digimax i50 MP3, Samsung #1 MP3>"_s,
            u"<Digimax i50 MP3, Samsung #1 MP3>"_s, u"Samsung Digimax i50 MP3"_s);
        row("Samsung, names in brackets by slashes", u"SAMSUNG TECHWIN CO., LTD."_s,
            u"<Digimax S500 / Kenox S500 / Digimax Cyber 530>"_s, QString(), u"SAMSUNG Digimax S500"_s);
        row("Samsung, names by slashes", u"SAMSUNG"_s, u"SAMSUNG ES15 / VLUU ES15 / SAMSUNG SL30"_s,
            u"SAMSUNG CAMERA PICTURES"_s, u"SAMSUNG ES15"_s);
        row("Sanyo", u"SANYO Electric Co.,Ltd."_s, u"SR6"_s, u"SANYO DIGITAL CAMERA"_s, u"SANYO SR6"_s);
        row("Nikon", u"NIKON CORPORATION"_s, u"NIKON Z 8"_s, u"                               "_s,
            u"NIKON Z 8"_s);
        // A description that just repeats the model is dropped like any placeholder.
        row("Nikon, the model as description", u"NIKON CORPORATION"_s, u"NIKON D70"_s, u"NIKON D70"_s,
            u"NIKON D70"_s);
        row("HP, initials and firmware", u"Hewlett-Packard"_s, u"HP PhotoSmart R707 (V01.00)"_s, QString(),
            u"HP PhotoSmart R707"_s);
        row("Casio", u"CASIO COMPUTER CO.,LTD."_s, u"EX-Z750"_s, QString(), u"CASIO EX-Z750"_s);
        row("Epson", u"SEIKO EPSON CORP."_s, u"PhotoPC 3000Z"_s, QString(), u"EPSON PhotoPC 3000Z"_s);
        row("Minolta", u"Minolta Co., Ltd."_s, u"DiMAGE 7Hi"_s, u"MINOLTA DIGITAL CAMERA"_s,
            u"Minolta DiMAGE 7Hi"_s);
        row("Konica Minolta", u"KONICA MINOLTA "_s, u"DiMAGE Z6"_s, u"KONICA MINOLTA DIGITAL CAMERA"_s,
            u"KONICA MINOLTA DiMAGE Z6"_s);
        row("Fuji", u"FUJI PHOTO FILM CO., LTD."_s, u"SP-2000"_s, QString(), u"FUJI SP-2000"_s);
        row("Leica, digital camera", u"Leica Camera AG"_s, u"M9 Digital Camera"_s, QString(), u"Leica M9"_s);
        // "(Typ 246)" is kept, while the firmware parts "(V05.00)", "(V01.00)" and "Ver.1.0" are
        // cut.
        row("Leica, type kept", u"LEICA CAMERA AG"_s, u"LEICA M MONOCHROM (Typ 246)"_s, QString(),
            u"LEICA M MONOCHROM (Typ 246)"_s);
        row("Canon, firmware as Ver.", u"Canon"_s, u"Canon PowerShot A80 Ver.1.0"_s, QString(),
            u"Canon PowerShot A80"_s);
        row("Sony", u"SONY"_s, u"DSC-W55"_s, u"SONY DSC"_s, u"SONY DSC-W55"_s);
        row("Pentax", u"PENTAX Corporation"_s, u"PENTAX *ist DS"_s, QString(), u"PENTAX *ist DS"_s);
        // Here the maker's brand "RICOH" is prefixed although the model starts with "PENTAX",
        // since the model does not repeat any word of the make.
        row("Ricoh's Pentax", u"RICOH IMAGING COMPANY, LTD."_s, u"PENTAX K-3 II"_s, QString(),
            u"RICOH PENTAX K-3 II"_s);
        row("Sony Ericsson", u"Sony Ericsson"_s, u"K800i"_s, QString(), u"Sony Ericsson K800i"_s);
        row("Huawei, placeholder with underscores", u"HUAWEI"_s, u"VOG-L29"_s, u"EXIF_JPEG_PICTURE"_s,
            u"HUAWEI VOG-L29"_s);
        row("a real description stays", u"OLYMPUS IMAGING CORP."_s, u"E-M1MarkII"_s,
            u"OLYMPUS DIGITAL CAMERA in Brera"_s, u"OLYMPUS E-M1MarkII"_s,
            u"OLYMPUS DIGITAL CAMERA in Brera"_s);
        // A make that is only a legal suffix is kept as the brand rather than left empty, and
        // "Sfilata" is a real description.
        row("a maker's name alone", u"GmbH"_s, u"X1"_s, u"Sfilata"_s, u"GmbH X1"_s, u"Sfilata"_s);
    }
    void realCameras() {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, description);
        QFETCH(QString, camera);
        QFETCH(QString, kept);
        Metadata m;
        m.exif["Exif.Image.Make"] = make.toStdString();
        m.exif["Exif.Image.Model"] = model.toStdString();
        if (!description.isEmpty())
            m.exif["Exif.Image.ImageDescription"] = description.toStdString();
        const PhotoFacts::Facts facts = PhotoFacts::readBytes(jpegWith(m));
        // Facts keep the model exactly as the photo stores it. Only cameraName shortens it.
        QCOMPARE(facts.model, model);
        QCOMPARE(PhotoFacts::cameraName(make, model), camera);

        CardTexts texts;
        PhotoFacts::fillCard(texts, facts);
        QCOMPARE(texts[CardRecord::Fotocamera], camera);
        // Descrizione and Facts::description both stay empty when the description is judged to be
        // the camera's own.
        QCOMPARE(texts[CardRecord::Descrizione], kept);
        QCOMPARE(facts.description, kept);
    }

    void storableText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("stored");
        // à and € are kept as they are, while the rows below make plain or drop other characters.
        QTest::newRow("held as it is") << u"Città d'€uro"_s << 50 << u"Città d'€uro"_s;
        QTest::newRow("accent typed apart") << u"Citta\u0300"_s << 50 << u"Città"_s;
        QTest::newRow("plain letters") << u"Łódź"_s << 50 << u"Lódz"_s;
        QTest::newRow("ligature") << u"ﬁore"_s << 50 << u"fiore"_s;
        QTest::newRow("left out, one blank stays") << u"a ★ b"_s << 50 << u"a b"_s;
        QTest::newRow("lines joined") << u"uno\r\n\tdue"_s << 50 << u"uno due"_s;
        // The cut at 5 characters gives "abcd ", and its trailing blank is then removed.
        QTest::newRow("cut, no blank at the end") << u"abcd efgh"_s << 5 << u"abcd"_s;
        QTest::newRow("cut after the plain letters") << u"ŁŁŁŁ"_s << 3 << u"LLL"_s;
        QTest::newRow("emoji") << u"ok 😀"_s << 50 << u"ok"_s;
        // A lone surrogate is dropped like any character that cannot be stored.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + u"x"_s << 50 << u"x"_s;
        // Control characters count as blanks, so a text of nothing else is stored as an empty
        // string.
        QTest::newRow("blanks only") << u" \x01\x1f "_s << 50 << QString();
    }
    void storableText() {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        QFETCH(QString, stored);
        QCOMPARE(PhotoFacts::storableText(text, capacity), stored);
    }

    void placeholders_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("Olympus, padded") << u"OLYMPUS DIGITAL CAMERA         "_s << true;
        QTest::newRow("Sony") << u"SONY DSC"_s << true;
        QTest::newRow("Kodak") << u"KODAK Digital Still Camera"_s << true;
        // Double blanks and mixed case are still recognised as the generic placeholder.
        QTest::newRow("generic, other case") << u"Digital  Camera"_s << true;
        QTest::newRow("control characters") << u"\x01\x02\x7f"_s << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("a real description") << u"Digital camera in the studio"_s << false;
        QTest::newRow("Sanyo") << u"SANYO DIGITAL CAMERA"_s << true;
        QTest::newRow("Samsung") << u"SAMSUNG CAMERA PICTURES"_s << true;
        QTest::newRow("words joined by underscores") << u"EXIF_JPEG_PICTURE"_s << true;
        // A maker's name alone is a placeholder, but the same name inside a longer caption is not.
        QTest::newRow("a maker's name alone") << u"Leica"_s << true;
        QTest::newRow("punctuation only") << u"- . -"_s << true;
        QTest::newRow("a maker's name in a caption") << u"Vetrina Leica a Milano"_s << false;
        // A number on its own is kept as a real description.
        QTest::newRow("a number") << u"2008"_s << false;
    }
    void placeholders() {
        QFETCH(QString, description);
        QFETCH(bool, placeholder);
        QCOMPARE(PhotoFacts::isCameraPlaceholder(description), placeholder);
    }

private:
    // The one temporary folder shared by every test that writes files. Its files are reused by
    // name across rows.
    QTemporaryDir m_dir;
};

// The test needs no GUI, only a core application.
QTEST_GUILESS_MAIN(TestPhotoFacts)

#include "tst_photofacts.moc"
