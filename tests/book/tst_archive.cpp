// The card record, its code page and the archive file, checked byte for byte.
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "base/FileNames.h"
#include "base/ProgramFolder.h"
#include "base/RegularFile.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "book/core/CardRecord.h"
#include "book/core/Cp1252.h"
#include "book/core/StorableText.h"
#include "editor/core/CardNavigation.h"
#include "editor/core/CardSave.h"
#include "photo/core/PhotoStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Copies the card's fixed kSize bytes into a QByteArray, so that records can be compared byte for
// byte and laid end to end to make a book file.
QByteArray bytesOf(const CardRecord& card) {
    return QByteArray(reinterpret_cast<const char*>(card.bytes().data()), qsizetype(CardRecord::kSize));
}

// The input must hold at least kSize bytes, because copy_n reads exactly that many from it. Every
// caller here passes a whole record or a slice taken at a record's start.
CardRecord cardFrom(const QByteArray& bytes) {
    CardRecord card;
    std::copy_n(bytes.constData(), CardRecord::kSize, reinterpret_cast<char*>(card.bytes().data()));
    return card;
}

// Gives every card the same date and place, so cards made here differ only in their title and can
// be told apart by it.
CardRecord cardTitled(const QString& title) {
    CardRecord card;
    card.setField(CardRecord::Titolo, title);
    card.setField(CardRecord::Data, u"01/03/2024"_s);
    card.setField(CardRecord::Location, u"Milano"_s);
    return card;
}

// A file of n cards titled "Scheda 1" ... "Scheda n", followed by extra stray bytes.
QByteArray bookOf(int n, int strayBytes = 0) {
    // Cards are laid end to end with no header, so card i (counting from 1) starts at (i - 1) *
    // kSize. For bookOf(3, 100) the file is 3 * kSize + 100 bytes.
    QByteArray content;
    for (int i = 1; i <= n; ++i)
        content += bytesOf(cardTitled(u"Scheda %1"_s.arg(i)));
    // The stray bytes are 'Z' (0x5A). Every use passes 100, far fewer than a record, so they form
    // an incomplete last record that the archive must neither count nor read as a card.
    content += QByteArray(strayBytes, '\x5A');
    return content;
}

} // namespace

// Each private slot is one QTest case. QTest calls init before every case, and a slot ending in
// _data supplies the rows its namesake then runs once each.
class TestArchive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Gives each test a fresh temporary folder. Names such as "Cinque.wmn", used by two tests,
    // never carry over between them. Replacing the pointer deletes the previous folder.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // --- Code page -------------------------------------------------------------------------------
    void everyByteRoundTrips() {
        // Checks all 256 byte values, whether Windows-1252 defines a character for them or not.
        // Each must decode to text that encodes back to the same byte, so reading and rewriting a
        // field never alters its bytes.
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            QCOMPARE(Cp1252::encode(Cp1252::decode(byte)), byte);
        }
    }

    // Each row pins the Windows-1252 bytes for characters in the 0x80-0x9F range, where the code
    // page differs from Latin-1, and for the accented vowels Italian text uses.
    void exactMapping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro at 0x80") << u"€"_s << QByteArray("\x80");
        QTest::newRow("low quote") << u"‚"_s << QByteArray("\x82");
        QTest::newRow("ellipsis") << u"…"_s << QByteArray("\x85");
        QTest::newRow("S caron") << u"Š"_s << QByteArray("\x8A");
        QTest::newRow("OE") << u"Œ"_s << QByteArray("\x8C");
        QTest::newRow("curly quotes") << u"“”‘’"_s << QByteArray("\x93\x94\x91\x92");
        QTest::newRow("dashes") << u"–—"_s << QByteArray("\x96\x97");
        QTest::newRow("trade mark") << u"™"_s << QByteArray("\x99");
        QTest::newRow("Y diaeresis") << u"Ÿ"_s << QByteArray("\x9F");
        QTest::newRow("no-break space") << u"\u00A0"_s << QByteArray("\xA0");
        QTest::newRow("Italian vowels") << u"àèéìòù"_s << QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9");
        QTest::newRow("capitals") << u"ÀÈÉÌÒÙ"_s << QByteArray("\xC0\xC8\xC9\xCC\xD2\xD9");
        QTest::newRow("y diaeresis") << u"ÿ"_s << QByteArray("\xFF");
        // A decomposed "e" followed by a combining acute still encodes to the single byte 0xE9.
        // Decoding that byte gives the composed é, which is the input's NFC form.
        QTest::newRow("decomposed e acute") << u"e\u0301"_s << QByteArray("\xE9");
    }
    void exactMapping() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
        // Decoding always yields composed text, so the expected text is normalized to NFC first;
        // without that the decomposed row would fail.
        QCOMPARE(Cp1252::decode(bytes), text.normalized(QString::NormalizationForm_C));
    }

    // Rows for characters the code page lacks. A letter whose accent can be removed falls back to
    // its base letter; anything else becomes one "?".
    void bestFitAndReplacement_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a breve") << u"ă"_s << QByteArray("a");
        QTest::newRow("O double acute") << u"Ő"_s << QByteArray("O");
        QTest::newRow("s comma below") << u"ș"_s << QByteArray("s");
        // Only ř is replaced, by r. The á is in the code page and keeps its own byte, 0xE1.
        QTest::newRow("c caron") << u"Dvořák"_s << QByteArray("Dvor\xE1k");
        // ł has no base letter under decomposition, so encode gives "?", although plainLetters,
        // checked below, maps it to l.
        QTest::newRow("l stroke has no base") << u"ł"_s << QByteArray("?");
        QTest::newRow("Greek alpha") << u"α"_s << QByteArray("?");
        QTest::newRow("Greek capital omega") << u"Ω"_s << QByteArray("?");
        QTest::newRow("CJK") << u"写真"_s << QByteArray("??");
        // The emoji is two UTF-16 code units but one character, so it yields a single "?" and the
        // "!" follows it.
        QTest::newRow("emoji is one character") << u"📷!"_s << QByteArray("?!");
        // An unpaired high surrogate is encoded as one "?", not dropped and not rejected.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    }
    void bestFitAndReplacement() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
    }

    // What a card stores exactly: a text is held when encoding and decoding give back its NFC form.
    void heldCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstUnheld"); // empty: the whole text is held
        QTest::newRow("e acute") << u"é"_s << QString();
        QTest::newRow("euro") << u"€"_s << QString();
        QTest::newRow("curly quotes") << u"“sì” ‘no’"_s << QString();
        QTest::newRow("dashes") << u"– —"_s << QString();
        QTest::newRow("ellipsis") << u"…"_s << QString();
        QTest::newRow("o stroke") << u"Søren"_s << QString();
        // Ž is in the code page at 0x8E, so the first character of "Živković" that a card cannot
        // hold is the ć.
        QTest::newRow("z caron") << u"Živković"_s << u"ć"_s;
        QTest::newRow("e and a combining acute") << u"e\u0301"_s << QString();
        // NFC composes s plus a combining acute into ś, which the code page lacks. The character
        // reported is therefore the composed ś, not the combining mark.
        QTest::newRow("s and a combining acute is s acute") << u"s\u0301"_s << u"ś"_s;
        QTest::newRow("s acute") << u"ś"_s << u"ś"_s;
        QTest::newRow("L stroke") << u"Łucja"_s << u"Ł"_s;
        QTest::newRow("star") << u"★★★★☆"_s << u"★"_s;
        QTest::newRow("emoji") << u"ok 📷"_s << u"📷"_s;
        QTest::newRow("first of several") << u"Ottimo ★ “sì” – 5 € … ś"_s << u"★"_s;
        QTest::newRow("Greek") << u"αβ"_s << u"α"_s;
        // U+0081 counts as held. The round-trip check in heldCharacters requires that it encodes
        // and then decodes back to itself.
        QTest::newRow("control read back from a foreign file") << u"\u0081"_s << QString();
        // U+0080 cannot come back as itself, because byte 0x80 decodes as the euro (see
        // exactMapping). So it is not held and is itself the first unheld character.
        QTest::newRow("C1 control that 1252 reads as the euro") << u"\u0080"_s << u"\u0080"_s;
        // Empty text is held and has no first unheld character.
        QTest::newRow("empty") << QString() << QString();
    }
    // Three views of one rule must agree for every row: holds, the encode-decode round trip
    // against the NFC form, and firstUnheld. firstUnheld returns a whole code point, so an emoji
    // comes back as one character.
    void heldCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, firstUnheld);
        const bool held = firstUnheld.isEmpty();
        QCOMPARE(Cp1252::holds(QStringView(text)), held);
        QCOMPARE(Cp1252::decode(Cp1252::encode(text)) == text.normalized(QString::NormalizationForm_C), held);
        const std::optional<char32_t> first = Cp1252::firstUnheld(text);
        QCOMPARE(first.has_value(), !held);
        if (first)
            QCOMPARE(QString::fromUcs4(&*first, 1), firstUnheld);
    }

    // plainLetters gives, for one code point, a replacement the code page holds, or an empty
    // string when there is none. A character already held, such as é, also gets none.
    void plainLetters_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("plain"); // empty: none
        QTest::newRow("s acute") << u"ś"_s << u"s"_s;
        QTest::newRow("c acute") << u"ć"_s << u"c"_s;
        QTest::newRow("L stroke") << u"Ł"_s << u"L"_s;
        QTest::newRow("l stroke") << u"ł"_s << u"l"_s;
        QTest::newRow("D stroke") << u"Đ"_s << u"D"_s;
        QTest::newRow("d stroke") << u"đ"_s << u"d"_s;
        QTest::newRow("H stroke") << u"Ħ"_s << u"H"_s;
        QTest::newRow("dotless i") << u"ı"_s << u"i"_s;
        QTest::newRow("T stroke") << u"Ŧ"_s << u"T"_s;
        QTest::newRow("l middle dot") << u"ŀ"_s << u"l"_s;
        // Capital sharp s becomes two letters, so a replacement can be longer than the character
        // it replaces.
        QTest::newRow("capital sharp s") << u"ẞ"_s << u"SS"_s;
        // Only the part the code page lacks is dropped: ǖ loses its macron but keeps the
        // diaeresis, because Windows-1252 holds ü.
        QTest::newRow("u diaeresis macron keeps the diaeresis") << u"ǖ"_s << u"ü"_s;
        QTest::newRow("e circumflex acute keeps the circumflex") << u"ế"_s << u"ê"_s;
        QTest::newRow("Angstrom sign is A ring") << u"\u212B"_s << u"Å"_s;
        QTest::newRow("fi ligature") << u"ﬁ"_s << u"fi"_s;
        QTest::newRow("full-width A") << u"Ａ"_s << u"A"_s;
        QTest::newRow("minus sign") << u"\u2212"_s << u"-"_s;
        QTest::newRow("held: none") << u"é"_s << QString();
        QTest::newRow("star") << u"★"_s << QString();
        QTest::newRow("emoji") << u"📷"_s << QString();
        QTest::newRow("Greek alpha with tonos") << u"ά"_s << QString();
        QTest::newRow("Cyrillic") << u"Ж"_s << QString();
        QTest::newRow("CJK") << u"写"_s << QString();
        QTest::newRow("combining accent alone") << u"\u0301"_s << QString();
        // U+2100 and U+FF0F both have compatibility forms that contain "/", and the rows require
        // no replacement at all for either.
        QTest::newRow("account of: no slash") << u"\u2100"_s << QString();
        QTest::newRow("full-width solidus: no slash") << u"\uFF0F"_s << QString();
    }
    // Each row must be exactly one code point. Any non-empty replacement must itself be fully
    // held, so a replaced letter never needs replacing again.
    void plainLetters() {
        QFETCH(QString, character);
        QFETCH(QString, plain);
        const QList<uint> c = character.toUcs4();
        QCOMPARE(c.size(), 1);
        QCOMPARE(Cp1252::plainLetters(c[0]), plain);
        if (!plain.isEmpty())
            QVERIFY(Cp1252::holds(QStringView(plain)));
    }

    // What a field keeps of a text typed or pasted at its cursor: plain letters for what the code page
    // lacks, nothing for what has none, no more than the field's capacity, each change told once.
    void keptText_data() {
        QTest::addColumn<QString>("before"); // the field's text before the cursor, what came in included
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("changed"); // "from>to" pairs, blank-separated
        QTest::addColumn<QString>("refused");
        // The number of characters dropped for lack of room, counted after replacement, so a
        // letter that becomes two counts as two.
        QTest::addColumn<int>("cut");
        // Everything is in the code page: nothing is changed or refused, and the cursor ends after
        // all 25 characters.
        QTest::newRow("held as it is") << u"Ottimo “sì” – 5 € … ß ó ø"_s << QString() << 250
                                       << u"Ottimo “sì” – 5 € … ß ó ø"_s << 25 << QString() << QString() << 0;
        // Each replaced character is reported once in changed, as a "from>to" pair.
        QTest::newRow("plain letters")
            << u"Łukasz Żak"_s << QString() << 50 << u"Lukasz Zak"_s << 10 << u"Ł>L Ż>Z"_s << QString() << 0;
        // Ł and ★ each occur twice but are reported once. Dropping both stars leaves 19 of the 21
        // characters, which is also where the cursor lands.
        QTest::newRow("changed and refused, each once")
            << u"Łódź ★ Straße, Łask ★"_s << QString() << 250 << u"Lódz  Straße, Lask "_s << 19
            << u"Ł>L ź>z"_s << u"★"_s << 0;
        QTest::newRow("a letter of two")
            << u"ẞ ﬁ"_s << QString() << 50 << u"SS fi"_s << 5 << u"ẞ>SS ﬁ>fi"_s << QString() << 0;
        // The combining grave composes with the a into à, which is held. Nothing is reported, and
        // five characters remain.
        QTest::newRow("combining accent composed")
            << u"citta\u0300"_s << QString() << 50 << u"città"_s << 5 << QString() << QString() << 0;
        // A combining accent that composes with its letter into nothing held is dropped and
        // refused, leaving only the q.
        QTest::newRow("combining accent alone")
            << u"q\u0301"_s << QString() << 50 << u"q"_s << 1 << QString() << u"\u0301"_s << 0;
        QTest::newRow("emoji") << u"ok 📷"_s << QString() << 50 << u"ok "_s << 3 << QString() << u"📷"_s << 0;
        // A lone surrogate is dropped and reported as U+FFFD, not as the surrogate itself.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + u"x"_s << QString() << 50 << u"x"_s << 1
                                          << QString() << u"\uFFFD"_s << 0;
        // 328 characters meet 250 places: 250 are kept, the cursor follows them, and 328 - 250 =
        // 78 are cut.
        QTest::newRow("cut to the capacity") << QString(328, u'a') << QString() << 250 << QString(250, u'a')
                                             << 250 << QString() << QString() << 78;
        QTest::newRow("one too many")
            << u"abcd"_s << QString() << 3 << u"abc"_s << 3 << QString() << QString() << 1;
        // Trace: ★ is refused and Ł becomes L, giving "abLxyz". The 2 characters after the cursor
        // keep their places, leaving 5 - 2 = 3 for "abL". So "xyz" is cut (3) and the cursor
        // stands at 3.
        QTest::newRow("the text after the cursor stays")
            << u"ab★Łxyz"_s << u"CD"_s << 5 << u"abLCD"_s << 3 << u"Ł>L"_s << u"★"_s << 3;
        // "abc" fills all 3 places, so the Ł counts as cut (1). Neither it nor the ★ after it
        // shows up among changes or refusals.
        QTest::newRow("what is cut is not reported")
            << u"abcŁ★"_s << QString() << 3 << u"abc"_s << 3 << QString() << QString() << 1;
        // ẞ would become SS, two characters with one place left. Both are cut (2) rather than
        // keeping a lone S.
        QTest::newRow("plain letters do not split at the end")
            << u"abẞ"_s << QString() << 3 << u"ab"_s << 2 << QString() << QString() << 2;
        // The 3 characters after the cursor take 3 of the 6 places, so of "abcx" only "abc" fits
        // and the x is cut.
        QTest::newRow("a full field takes nothing more")
            << u"abcx"_s << u"def"_s << 6 << u"abcdef"_s << 3 << QString() << QString() << 1;
        // A capacity of -1 sets no limit: all 300 Ł become L, and the change is reported once.
        QTest::newRow("no limit") << QString(300, u'Ł') << QString() << -1 << QString(300, u'L') << 300
                                  << u"Ł>L"_s << QString() << 0;
        QTest::newRow("empty") << QString() << QString() << 10 << QString() << 0 << QString() << QString()
                               << 0;
    }
    // Beyond the row's values, the kept text must be fully held, so whatever keep returns can be
    // stored on a card with no "?".
    void keptText() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, capacity);
        QFETCH(QString, kept);
        QFETCH(int, cursor);
        QFETCH(QString, changed);
        QFETCH(QString, refused);
        QFETCH(int, cut);
        const KeptText result = StorableText::keep(before, after, capacity);
        QCOMPARE(result.text, kept);
        QCOMPARE(result.cursor, cursor);
        QStringList changes;
        // Changes are joined as blank-separated "from>to" pairs, so they can be compared with the
        // row's string form.
        for (const KeptText::Change& change : result.changed)
            changes += QString::fromUcs4(&change.from, 1) + u'>' + change.to;
        QCOMPARE(changes.join(u' '), changed);
        QString left;
        for (char32_t c : result.refused)
            left += QString::fromUcs4(&c, 1);
        QCOMPARE(left, refused);
        QCOMPARE(result.cut, cut);
        QVERIFY(Cp1252::holds(QStringView(result.text)));
    }

    // --- Saving: nothing is written as "?" -------------------------------------------------------
    void firstUnstorableText_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unstorableField"); // -1: none
        QTest::addColumn<QString>("character");
        QTest::newRow("stars in the judgement")
            << int(CardRecord::Giudizio) << u"★★★★☆"_s << int(CardRecord::Giudizio) << u"★"_s;
        QTest::newRow("Western European text")
            << int(CardRecord::Giudizio) << u"Ottimo “sì” – 5 € … perché"_s << -1 << QString();
        QTest::newRow("decomposed accent") << int(CardRecord::Note) << u"cosi\u0300"_s << -1 << QString();
        QTest::newRow("attachment name")
            << int(CardRecord::File01) << u"modella_Łucja.txt"_s << int(CardRecord::File01) << u"Ł"_s;
        QTest::newRow("attachment description")
            << int(CardRecord::Desc03) << u"Liberatoria 📷"_s << int(CardRecord::Desc03) << u"📷"_s;
        // Encode alone would write ś as s, but a best fit still counts as unstorable. Saving
        // therefore reports ś instead of storing an altered name.
        QTest::newRow("best fit is no store")
            << int(CardRecord::Fotografo) << u"Kieślowski"_s << int(CardRecord::Fotografo) << u"ś"_s;
    }
    // Each row starts from a card whose three texts are all storable, then puts its own text into
    // one field. firstUnstorable must name that field and its first unheld character, or nothing.
    void firstUnstorableText() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, unstorableField);
        QFETCH(QString, character);
        CardSave::Texts texts;
        texts[CardRecord::Titolo] = u"Ritratto"_s;
        texts[CardRecord::Data] = u"01/03/2024"_s;
        texts[CardRecord::Location] = u"Milano"_s;
        texts[field] = text;
        const std::optional<CardSave::Unstorable> found = CardSave::firstUnstorable(texts);
        QCOMPARE(found.has_value(), unstorableField >= 0);
        if (!found)
            return;
        QCOMPARE(int(found->field), unstorableField);
        QCOMPARE(QString::fromUcs4(&found->character, 1), character);
        // In record order: an earlier field is named first.
        texts[CardRecord::Titolo] = u"Ritratto ☆"_s;
        // Titolo sits at offset 0, ahead of every other field, so a ☆ there is the one found,
        // whichever field the row filled.
        QCOMPARE(int(CardSave::firstUnstorable(texts)->field), int(CardRecord::Titolo));
    }

    // --- Attachment names a card can store -------------------------------------------------------
    void storableAttachmentNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("L stroke") << u"modella_Łucja.txt"_s << u"modella_Lucja.txt"_s;
        // ć becomes c and đ becomes d, but Ž is in the code page and stays as it is.
        QTest::newRow("strokes and accents")
            << u"Đorđe Živković ł ħ ı.pdf"_s << u"Dorde Živkovic l h i.pdf"_s;
        QTest::newRow("o stroke stays") << u"Søren.jpg"_s << u"Søren.jpg"_s;
        QTest::newRow("already storable")
            << u"contratto firmato (1) – perché.pdf"_s << u"contratto firmato (1) – perché.pdf"_s;
        QTest::newRow("blanks around") << u"  liberatoria.pdf "_s << u"liberatoria.pdf"_s;
        QTest::newRow("decomposed accent") << u"citta\u0300.txt"_s << u"città.txt"_s;
        QTest::newRow("accent no letter takes") << u"q\u0301.txt"_s << u"q.txt"_s;
        // A Cyrillic letter has no plain form and becomes one "_" per letter. The emoji row below
        // shows a surrogate pair also counts as one.
        QTest::newRow("Cyrillic") << u"Мария.jpg"_s << u"_____.jpg"_s;
        QTest::newRow("CJK") << u"写真 2024.png"_s << u"__ 2024.png"_s;
        QTest::newRow("emoji is one character") << u"📷 set.txt"_s << u"_ set.txt"_s;
        QTest::newRow("backslash") << u"a\\b.txt"_s << u"a_b.txt"_s;
        QTest::newRow("control code") << u"a\tb.txt"_s << u"a_b.txt"_s;
        // 300 + 4 characters are cut to 250 by shortening only the stem: 246 "a" plus ".pdf".
        QTest::newRow("long name keeps its extension")
            << QString(300, u'a') + u".pdf"_s << QString(246, u'a') + u".pdf"_s;
        // The 260 letters become "_", still too long. 250 minus the 5 characters of ".docx" leaves
        // 245 of them.
        QTest::newRow("long Cyrillic name keeps its extension")
            << QString(260, u'Ж') + u".docx"_s << QString(245, u'_') + u".docx"_s;
        QTest::newRow("long name without extension") << QString(300, u'b') << QString(250, u'b');
        // 249 c plus "  dd" cut at 250 ends in a blank. That blank is then removed, leaving 249
        // characters.
        QTest::newRow("cut leaves no blank at the end")
            << QString(249, u'c') + u"  dd"_s << QString(249, u'c');
        QTest::newRow("exactly the capacity")
            << QString(246, u'e') + u".txt"_s << QString(246, u'e') + u".txt"_s;
        // A dot at the start does not begin an extension, so the name is cut to 250 as a whole:
        // the dot and 249 "f".
        QTest::newRow("a leading dot starts no extension")
            << u"."_s + QString(300, u'f') << u"."_s + QString(249, u'f');
    }
    // Besides matching the row, the result must fit kLongestName and be fully held. It must also
    // read back unchanged from a card's field and map to itself under storableName, so the card
    // and the disk agree on the name.
    void storableAttachmentNames() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        const QString kept = AttachmentFolder::storableName(name);
        QCOMPARE(kept, stored);
        QVERIFY(kept.size() <= AttachmentFolder::kLongestName);
        QVERIFY(Cp1252::holds(QStringView(kept)));
        QCOMPARE(Cp1252::decode(Cp1252::encode(kept)), kept); // the card gives back the name on disk
        QCOMPARE(AttachmentFolder::storableName(kept), kept);
        CardRecord card;
        card.setField(CardRecord::File01, kept);
        QCOMPARE(card.field(CardRecord::File01), kept);
    }

    // The name under which a chosen file is kept never covers another file of the folder.
    void keptAttachmentNames() {
        // The pointer keeps the temporary program folder alive until the test ends. ensureFolder
        // then makes the attachment folder whose files are written below.
        const std::unique_ptr<QTemporaryDir> program = scratchProgramFolder();
        QVERIFY(program->isValid());
        QVERIFY(AttachmentFolder::ensureFolder());
        const QString folder = AttachmentFolder::folder() + u'/';
        const QString source = program->filePath(u"modella_Łucja.txt"_s);
        QVERIFY(writeFile(source, "seconda"));

        // Nothing is in the attachment folder yet, so the stored name is kept as it is.
        QCOMPARE(AttachmentFolder::keptNameFor(source, u"modella_Lucja.txt"_s), u"modella_Lucja.txt"_s);
        QVERIFY(writeFile(folder + u"modella_Lucja.txt"_s, "prima"));
        // A file with different bytes now has the name, so " (2)" goes before the extension.
        QCOMPARE(AttachmentFolder::keptNameFor(source, u"modella_Lucja.txt"_s), u"modella_Lucja (2).txt"_s);
        QVERIFY(writeFile(folder + u"modella_Lucja (2).txt"_s, "altra"));
        QVERIFY(QDir().mkpath(folder + u"modella_Lucja (3).txt"_s)); // a folder takes the name too
        // "(2)" is taken by a file and "(3)" by a folder, so the first free number is 4.
        QCOMPARE(AttachmentFolder::keptNameFor(source, u"modella_Lucja.txt"_s), u"modella_Lucja (4).txt"_s);
        // The same bytes attached again keep the name they have.
        QVERIFY(writeFile(folder + u"modella_Lucja (2).txt"_s, "seconda"));
        // "(2)" now holds the same bytes as the source, "seconda", so keptNameFor reuses it
        // instead of taking a new number.
        QCOMPARE(AttachmentFolder::keptNameFor(source, u"modella_Lucja.txt"_s), u"modella_Lucja (2).txt"_s);
        // A source that already is the kept file maps to its own name.
        QCOMPARE(AttachmentFolder::keptNameFor(folder + u"modella_Lucja.txt"_s, u"modella_Lucja.txt"_s),
                 u"modella_Lucja.txt"_s);
        // Without an extension, and at the capacity: the number goes before the extension, which stays.
        QVERIFY(writeFile(folder + u"_____"_s, "prima"));
        // With no extension, the number goes at the end of the name.
        QCOMPARE(AttachmentFolder::keptNameFor(source, u"_____"_s), u"_____ (2)"_s);
        const QString longest = QString(246, u'a') + u".pdf"_s;
        QVERIFY(writeFile(folder + longest, "prima"));
        // 246 + 4 is already the 250 limit, so the stem gives up 4 characters to make room for "
        // (2)": 242 + 4 + 4 = 250.
        QCOMPARE(AttachmentFolder::keptNameFor(source, longest), QString(242, u'a') + u" (2).pdf"_s);
        // The file first written under the name still holds "prima": choosing names overwrote
        // nothing.
        QCOMPARE(readFile(folder + u"modella_Lucja.txt"_s), "prima"_ba);
    }

    // --- Record layout ---------------------------------------------------------------------------
    void fieldLayout_data() {
        // Rows give field, offset and capacity. A field is one length byte followed by capacity
        // bytes of text, so the next field starts at offset + 1 + capacity; for example Titolo
        // gives 0 + 1 + 120 = 121.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("capacity");
        const int rows[][3] = {{CardRecord::Titolo, 0, 120},        {CardRecord::Descrizione, 121, 250},
                               {CardRecord::Data, 372, 10},         {CardRecord::Location, 383, 50},
                               {CardRecord::Fotografo, 434, 50},    {CardRecord::Fotocamera, 485, 50},
                               {CardRecord::Fotoritocco, 536, 250}, {CardRecord::Abiti, 787, 250},
                               {CardRecord::Accessori, 1038, 250},  {CardRecord::Trucco, 1289, 250},
                               {CardRecord::Giudizio, 1540, 250},   {CardRecord::Note, 1791, 250},
                               {CardRecord::File01, 2042, 250},     {CardRecord::File02, 2293, 250},
                               {CardRecord::File03, 2544, 250},     {CardRecord::Desc01, 2795, 250},
                               {CardRecord::Desc02, 3046, 250},     {CardRecord::Desc03, 3297, 250}};
        for (const auto& r : rows) {
            const auto field = CardRecord::Field(r[0]);
            // Row names come from the layout's own field names, so a wrong name in the layout
            // shows up in the test output.
            QTest::newRow(qPrintable(QString::fromUtf16(CardRecord::layout(field).name)))
                << r[0] << r[1] << r[2];
        }
    }

    // A record built byte by byte reads back field by field, and each field writes exactly its own bytes.
    void fieldLayout() {
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(int, capacity);
        const auto f = CardRecord::Field(field);

        // The 0xEE filler makes any byte the code touches outside the field show up in the
        // comparisons below.
        QByteArray raw(qsizetype(CardRecord::kSize), '\xEE');
        // A length byte of 5, then five code-page bytes, where 0xF2 must read back as ò.
        raw[offset] = 5;
        raw.replace(offset + 1, 5, "Gi\xF2ia");
        QCOMPARE(cardFrom(raw).field(f), u"Gi\u00F2ia"_s);

        CardRecord card = cardFrom(QByteArray(qsizetype(CardRecord::kSize), '\xEE'));
        // The text is 40 characters longer than the field's capacity. setField must store exactly
        // capacity bytes and write capacity as the length byte.
        card.setField(f, QString(capacity + 40, u'x'));
        const QByteArray written = bytesOf(card);
        QCOMPARE(int(uchar(written[offset])), capacity);
        QCOMPARE(written.mid(offset + 1, capacity), QByteArray(capacity, 'x'));
        // Nothing outside the field changed.
        QCOMPARE(written.left(offset), QByteArray(offset, '\xEE'));
        QCOMPARE(written.mid(offset + 1 + capacity),
                 QByteArray(qsizetype(CardRecord::kSize) - offset - 1 - capacity, '\xEE'));
    }

    void storingRules_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        // Blanks around a text are trimmed before it is stored.
        QTest::newRow("blanks around a name")
            << int(CardRecord::Titolo) << u"  Maria  "_s << QByteArray("Maria");
        // Tab, CR, LF and U+0001 are trimmed at both ends, leaving the four stored bytes "Anna".
        QTest::newRow("control characters")
            << int(CardRecord::Note) << u"\t\r\nAnna\r\n\x01"_s << QByteArray("Anna");
        QTest::newRow("inner blanks stay")
            << int(CardRecord::Abiti) << u" abito  lungo "_s << QByteArray("abito  lungo");
        // U+00A0 is not trimmed and is stored as byte 0xA0.
        QTest::newRow("no-break space is not trimmed")
            << int(CardRecord::Note) << u"\u00A0x\u00A0"_s << QByteArray("\xA0x\xA0");
        // A text of blanks only stores a length byte of 0.
        QTest::newRow("empty") << int(CardRecord::Trucco) << u"   "_s << QByteArray();
        QTest::newRow("date cut to 10 bytes")
            << int(CardRecord::Data) << u"01/03/2024 ore 10"_s << QByteArray("01/03/2024");
        QTest::newRow("attachment of 300 characters")
            << int(CardRecord::File01) << QString(300, u'a') << QByteArray(250, 'a');
        QTest::newRow("euro and accents")
            << int(CardRecord::Giudizio) << u"Perché no? 5 €"_s << QByteArray("Perch\xE9 no? 5 \x80");
        // Trimming comes before cutting: the three leading blanks go first, then 60 L are cut to
        // Location's 50.
        QTest::newRow("cut after trimming")
            << int(CardRecord::Location) << (u"   "_s + QString(60, u'L')) << QByteArray(50, 'L');
    }
    // Only the length byte and the stored bytes after it are compared. Bytes past the stored
    // length are left to bytesAfterTextUntouched.
    void storingRules() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        const auto f = CardRecord::Field(field);
        CardRecord card;
        card.setField(f, text);
        const int offset = int(CardRecord::layout(f).offset);
        const QByteArray raw = bytesOf(card);
        QCOMPARE(int(uchar(raw[offset])), int(stored.size()));
        QCOMPARE(raw.mid(offset + 1, stored.size()), stored);
    }

    // A length byte above the field's capacity, here 200 against 10, is read as the capacity. The
    // next field, read from its own offset, is unaffected.
    void damagedLengthBytes() {
        QByteArray raw = bytesOf(cardTitled(u"Titolo"_s));
        const int data = int(CardRecord::layout(CardRecord::Data).offset);
        raw[data] = char(200); // more than the 10 bytes the date holds
        raw.replace(data + 1, 10, "01/03/2024");
        QCOMPARE(cardFrom(raw).field(CardRecord::Data), u"01/03/2024"_s);
        QCOMPARE(cardFrom(raw).field(CardRecord::Location), u"Milano"_s);

        // A length of zero reads as empty, whatever bytes follow it.
        raw[data] = 0;
        QCOMPARE(cardFrom(raw).field(CardRecord::Data), QString());
    }

    // Overwriting a field with a shorter text leaves the bytes after the new text as they were.
    void bytesAfterTextUntouched() {
        CardRecord card;
        card.setField(CardRecord::Titolo, u"Servizio in esterni"_s);
        card.setField(CardRecord::Titolo, u"Ritratto"_s);
        const QByteArray raw = bytesOf(card);
        // "Servizio in esterni" is 19 bytes. Writing the 8 of "Ritratto" leaves " in esterni" in
        // place after it, while the new length byte limits the read to 8.
        QCOMPARE(raw.mid(1, 19), QByteArray("Ritratto in esterni"));
        QCOMPARE(card.field(CardRecord::Titolo), u"Ritratto"_s);
    }

    // --- Archive file ----------------------------------------------------------------------------
    void missingArchiveIsCreatedEmpty() {
        const QString path = m_dir->filePath(u"Nuovo.wmn"_s);
        BookArchive archive;
        // open trims the blanks and tab around the path, since the new file is then found at the
        // bare path.
        archive.open(u"  "_s + path + u"\t"_s);
        QCOMPARE(archive.count(), 0);
        QVERIFY(archive.atEnd());
        archive.close();
        QVERIFY(QFile::exists(path));
        // A new archive is created as a file of 0 bytes, with no header.
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void incompleteLastRecordIsNotCounted() {
        const QString path = m_dir->filePath(u"Tre.wmn"_s);
        // Three cards and 100 stray bytes: count is the number of whole records, 3.
        QVERIFY(writeFile(path, bookOf(3, 100)));
        BookArchive archive;
        archive.open(path);
        QCOMPARE(archive.count(), 3);

        // Seeking to count is the append position. The new record is written at 3 * kSize, over
        // the stray bytes.
        archive.seek(archive.count());
        archive.write(cardTitled(u"Quarta"_s));
        QCOMPARE(archive.position(), 4);
        archive.close();

        const QByteArray content = readFile(path);
        // The file ends exactly after the fourth record, so the stray bytes are gone and the first
        // three records are unchanged.
        QCOMPARE(content.size(), 4 * qsizetype(CardRecord::kSize));
        QCOMPARE(content.left(3 * qsizetype(CardRecord::kSize)), bookOf(3));
        QCOMPARE(cardFrom(content.mid(3 * qsizetype(CardRecord::kSize))).field(CardRecord::Titolo),
                 u"Quarta"_s);
    }

    // Positions are 0-based record indices, and each read or write moves the position forward by
    // one.
    void readWriteAndPositions() {
        const QString path = m_dir->filePath(u"Cinque.wmn"_s);
        QVERIFY(writeFile(path, bookOf(5)));
        BookArchive archive;
        archive.open(path);
        QCOMPARE(archive.position(), 0);
        archive.seek(2);
        // Index 2 is the third card, "Scheda 3", and the read leaves the position at 3.
        QCOMPARE(archive.read().field(CardRecord::Titolo), u"Scheda 3"_s);
        QCOMPARE(archive.position(), 3);

        archive.seek(1);
        archive.write(cardTitled(u"Seconda, cambiata"_s));
        QCOMPARE(archive.position(), 2);
        // Overwriting a card in place keeps the count at 5.
        QCOMPARE(archive.count(), 5);

        archive.seek(0);
        QStringList titles;
        while (!archive.atEnd())
            titles << archive.read().field(CardRecord::Titolo);
        QCOMPARE(titles, QStringList({u"Scheda 1"_s, u"Seconda, cambiata"_s, u"Scheda 3"_s, u"Scheda 4"_s,
                                      u"Scheda 5"_s}));
    }

    // A card chosen on a list is shown at its own position; one the book no longer holds shows nothing.
    void goingToAChosenCard_data() {
        // Positions here count from 1, so 1 is the first card. 0 and 6 fall outside 1..5, and the
        // outcome is Stay, with nothing shown.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::newRow("first") << 1 << u"Scheda 1"_s;
        QTest::newRow("middle") << 3 << u"Scheda 3"_s;
        QTest::newRow("last") << 5 << u"Scheda 5"_s;
        QTest::newRow("past the end") << 6 << QString();
        QTest::newRow("none") << 0 << QString();
    }

    void goingToAChosenCard() {
        QFETCH(int, position);
        QFETCH(QString, title);
        const QString path = m_dir->filePath(u"Cinque.wmn"_s);
        // The 100 stray bytes form an incomplete sixth record, and position 6 still shows nothing.
        QVERIFY(writeFile(path, bookOf(5, 100)));
        const CardNavigation::Outcome outcome = CardNavigation::goTo(path, position);
        if (title.isEmpty()) {
            QCOMPARE(outcome.kind, CardNavigation::Outcome::Stay);
        } else {
            QCOMPARE(outcome.kind, CardNavigation::Outcome::Show);
            QCOMPARE(outcome.position, position);
            QCOMPARE(outcome.card.field(CardRecord::Titolo), title);
        }
        // goTo only reads: the file, stray bytes included, is unchanged.
        QCOMPARE(readFile(path), bookOf(5, 100)); // read only
    }

    void readingAnIncompleteRecordFails() {
        const QString path = m_dir->filePath(u"Monca.wmn"_s);
        QVERIFY(writeFile(path, bookOf(1, 100)));
        BookArchive archive;
        archive.open(path);
        // Seeking to 1, the end of a one-card book, is allowed. But the 100 bytes there are not a
        // whole record, so read throws and the position stays at 1.
        archive.seek(1);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.read());
        QCOMPARE(archive.position(), 1);
    }

    void seekingPastTheEndFails() {
        const QString path = m_dir->filePath(u"Due.wmn"_s);
        QVERIFY(writeFile(path, bookOf(2)));
        BookArchive archive;
        archive.open(path);
        // Valid seeks run from 0 to count. 3 is past a two-card book and -1 is before its start.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.seek(3));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.seek(-1));
        archive.seek(2); // appending is allowed
    }

    void openingWhatCannotBeOpenedCreatesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << u"Cartella.wmn"_s;
        QTest::newRow("inside a missing folder") << u"manca/Libro.wmn"_s;
    }
    // A folder or a path inside a missing folder makes open throw and leaves the archive closed.
    // No entry is created: the listing is the same before and after.
    void openingWhatCannotBeOpenedCreatesNothing() {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir->path()).mkdir(u"Cartella.wmn"_s));
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        BookArchive archive;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.open(m_dir->filePath(name)));
        QVERIFY(!archive.isOpen());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QFileInfo(m_dir->filePath(u"Cartella.wmn"_s)).isDir());
    }

    // An existing archive that cannot be opened is never emptied by a fresh creation.
    void lockedArchiveKeepsItsCards() {
        const QString path = m_dir->filePath(u"Bloccato.wmn"_s);
        QVERIFY(writeFile(path, bookOf(3)));
        // With opens failing, open must throw without creating anything. creations stays 0, and
        // the three cards are not replaced by an empty archive.
        FaultyFileSystem faulty(FaultyFileSystem::Fault::OpenFails);
        BookArchive archive;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.open(path));
        QCOMPARE(faulty.creations, 0);
        QCOMPARE(readFile(path), bookOf(3));
    }

    // Rows give the fault, the index written at (3 is an append to the three cards, 1 an
    // overwrite), and the count a fresh open then finds.
    void failedWritesRaiseAndKeepEveryCard_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("error on append") << int(FaultyFileSystem::Fault::WriteError) << 3 << 3;
        QTest::newRow("short append") << int(FaultyFileSystem::Fault::ShortWrite) << 3 << 3;
        // The record reached the file but was never confirmed as durable: the save is reported failed.
        QTest::newRow("disk cannot sync") << int(FaultyFileSystem::Fault::SyncFails) << 3 << 4;
        QTest::newRow("error on overwrite") << int(FaultyFileSystem::Fault::WriteError) << 1 << 3;
    }
    // The closing brace destroys the failed archive and the faulty file system before the file is
    // opened again and checked.
    void failedWritesRaiseAndKeepEveryCard() {
        QFETCH(int, fault);
        QFETCH(int, index);
        QFETCH(int, countAfter);
        const QString path = m_dir->filePath(u"Guasto.wmn"_s);
        QVERIFY(writeFile(path, bookOf(3)));
        {
            FaultyFileSystem faulty{FaultyFileSystem::Fault(fault)};
            BookArchive archive;
            archive.open(path);
            archive.seek(index);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.write(cardTitled(u"Nuova"_s)));
            // A failed write leaves the position where it was.
            QCOMPARE(archive.position(), index);
        }
        // Every card stored before is intact; a partial record is never counted.
        BookArchive archive;
        archive.open(path);
        // A partial record from a short or failed append is not counted, so 3. After a failed sync
        // the whole record is in the file, so 4.
        QCOMPARE(archive.count(), countAfter);
        archive.close();
        // Whatever the fault, the first three records are byte for byte as before.
        QCOMPARE(readFile(path).left(3 * qsizetype(CardRecord::kSize)), bookOf(3));
    }

    // Several cards appended at the end in one write: all of them, or the whole records that reached
    // the disk before it failed, never a card written over.
    void appendingSeveralCards_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("four cards at the end") << int(FaultyFileSystem::Fault::None) << 3 << true << 7;
        // append at a position that is not the end is refused and writes nothing, leaving 3 cards.
        QTest::newRow("at a card that is not the end")
            << int(FaultyFileSystem::Fault::None) << 1 << false << 3;
        QTest::newRow("error on the write") << int(FaultyFileSystem::Fault::WriteError) << 3 << false << 3;
        // The short write lets two whole records of the four through, so the reopened book holds 5
        // cards, with the new ones in order.
        QTest::newRow("disk full half way") << int(FaultyFileSystem::Fault::ShortWrite) << 3 << false << 5;
        // After a failed sync all four records are in the file and counted, although append threw.
        QTest::newRow("disk cannot sync") << int(FaultyFileSystem::Fault::SyncFails) << 3 << false << 7;
    }
    void appendingSeveralCards() {
        QFETCH(int, fault);
        QFETCH(int, index);
        QFETCH(bool, succeeds);
        QFETCH(int, countAfter);
        const QString path = m_dir->filePath(u"Aggiunte.wmn"_s);
        QVERIFY(writeFile(path, bookOf(3)));
        std::vector<CardRecord> cards;
        for (int n = 1; n <= 4; ++n)
            cards.push_back(cardTitled(u"Nuova %1"_s.arg(n)));
        {
            FaultyFileSystem faulty{FaultyFileSystem::Fault(fault)};
            BookArchive archive;
            archive.open(path);
            archive.seek(index);
            if (succeeds) {
                archive.append(cards);
                QCOMPARE(archive.position(), 7);
            } else {
                QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.append(cards));
            }
        }
        BookArchive archive;
        // The titles must be the three old cards followed by the first countAfter - 3 new ones, in
        // order; no new card ever lands over an old one.
        archive.openForReading(path);
        QCOMPARE(archive.count(), countAfter);
        QStringList titles;
        while (!archive.atEnd())
            titles << archive.read().field(CardRecord::Titolo);
        QStringList expected{u"Scheda 1"_s, u"Scheda 2"_s, u"Scheda 3"_s};
        for (int n = 1; n <= countAfter - 3; ++n)
            expected << u"Nuova %1"_s.arg(n);
        QCOMPARE(titles, expected);
    }

    void readErrorRaises() {
        const QString path = m_dir->filePath(u"Illeggibile.wmn"_s);
        QVERIFY(writeFile(path, bookOf(2)));
        // With reads failing, open still succeeds and read throws ArchiveError.
        FaultyFileSystem faulty(FaultyFileSystem::Fault::ReadError);
        BookArchive archive;
        archive.open(path);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.read());
    }

    // The message keeps its line breaks exactly as stored: LF, CR, LF, CR.
    void accessMessageIsStoredWithItsBreaks() {
        QVERIFY(BookArchive::accessMessage().startsWith(
            u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi"_s));
        QVERIFY(BookArchive::accessMessage().endsWith(u"cartella di installazione del programma."_s));
    }

    // --- Books as a whole ------------------------------------------------------------------------
    void listOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("case of A-Z ignored") << QStringList{u"b.wmn"_s, u"A.wmn"_s, u"c.wmn"_s}
                                             << QStringList{u"A.wmn"_s, u"b.wmn"_s, u"c.wmn"_s};
        QTest::newRow("digits before letters")
            << QStringList{u"Zoe.wmn"_s, u"2024.wmn"_s} << QStringList{u"2024.wmn"_s, u"Zoe.wmn"_s};
        // This order agrees with comparing codes after folding A-Z to small letters: '_' is 0x5F,
        // 'b' 0x62 and '{' 0x7B.
        QTest::newRow("other characters by code") << QStringList{u"b.wmn"_s, u"_x.wmn"_s, u"{y.wmn"_s}
                                                  << QStringList{u"_x.wmn"_s, u"b.wmn"_s, u"{y.wmn"_s};
        // È is above 0x7F, so it sorts after every ASCII letter, z included.
        QTest::newRow("accented letters after z")
            << QStringList{u"Èlena.wmn"_s, u"zeta.wmn"_s} << QStringList{u"zeta.wmn"_s, u"Èlena.wmn"_s};
    }
    // The files are empty, since list only returns names.
    void listOrder() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ordered);
        for (const QString& name : names)
            QVERIFY(writeFile(m_dir->filePath(name), {}));
        QCOMPARE(BookShelf::list(m_dir->path()), ordered);
    }

    // Two names are one file on a FAT or exFAT key, a Windows or a macOS disk: letter case folded in
    // every alphabet, accents compared whether they are one character or two.
    void sameFileName_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("identical") << u"Giulia"_s << u"Giulia"_s << true;
        QTest::newRow("A-Z case") << u"Giulia.wmn"_s << u"gIULIA.WMN"_s << true;
        QTest::newRow("accented capital") << u"Èlena"_s << u"èlena"_s << true;
        QTest::newRow("accents of every kind") << u"ÀÉÎÕÜ Ø Æ"_s << u"àéîõü ø æ"_s << true;
        // E followed by a combining grave, in the other case, matches the composed è.
        QTest::newRow("accent apart, other case") << u"E\u0300lena"_s << u"èlena"_s << true;
        // Greek capitals with tonos fold to their small letters too, not only A-Z.
        QTest::newRow("Greek") << u"ΣΟΦΊΑ"_s << u"σοφία"_s << true;
        QTest::newRow("Cyrillic") << u"МАША"_s << u"маша"_s << true;
        // Dropping or changing an accent gives another name: only case and composition are
        // ignored.
        QTest::newRow("accent missing") << u"Èlena"_s << u"elena"_s << false;
        QTest::newRow("another accent") << u"è"_s << u"é"_s << false;
        QTest::newRow("a letter more") << u"Giulia"_s << u"Giulias"_s << false;
        // Blanks are compared as they are, so one blank and two blanks differ.
        QTest::newRow("blank inside") << u"Giulia estate"_s << u"Giulia  estate"_s << false;
    }
    // Both argument orders are checked, so sameFileName must be symmetric.
    void sameFileName() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(BookShelf::sameFileName(a, b), same);
        QCOMPARE(BookShelf::sameFileName(b, a), same);
    }

    // A new book's name is in use when anything stands at its archive's path or a book's archive
    // (anything named "*.wmn") is the same file on a case-blind disk; the book's other files are not.
    void nameInUse_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("the same book") << u"Giulia.wmn"_s << false << u"Giulia"_s << true;
        QTest::newRow("small letters") << u"Giulia.wmn"_s << false << u"giulia"_s << true;
        QTest::newRow("accented capital") << u"Èlena.wmn"_s << false << u"èlena"_s << true;
        QTest::newRow("accent apart") << u"e\u0300lena.wmn"_s << false << u"ÈLENA"_s << true;
        QTest::newRow("extension in capitals") << u"Giulia.WMN"_s << false << u"giulia"_s << true;
        // A folder at the archive's path blocks the name just as a file does.
        QTest::newRow("a folder") << u"GIULIA.wmn"_s << true << u"Giulia"_s << true;
        QTest::newRow("another name") << u"Giulia.wmn"_s << false << u"Giuliana"_s << false;
        // The journal, a backup and a photo begin with the book's name but are not "*.wmn", so the
        // name stays free.
        QTest::newRow("the journal") << u"Giulia.wmn-journal"_s << false << u"giulia"_s << false;
        QTest::newRow("a backup") << u"Giulia.wmn.bak"_s << false << u"Giulia"_s << false;
        QTest::newRow("a photo") << u"Giulia_Foto_1.jpg"_s << false << u"Giulia"_s << false;
    }
    void nameInUse() {
        QFETCH(QString, entry);
        QFETCH(bool, folder);
        QFETCH(QString, name);
        QFETCH(bool, inUse);
        const auto program = scratchProgramFolder();
        QVERIFY(program->isValid());
        // ProgramFolder::file places the entry in the temporary program folder, where nameInUse
        // finds it.
        const QString path = ProgramFolder::file(entry);
        QVERIFY(folder ? QDir().mkdir(path) : writeFile(path, {}));
        QCOMPARE(BookShelf::nameInUse(name), inUse);
    }

    void unsafeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("plain") << u"Giulia estate 2026"_s << false;
        // isUnsafeName accepts "|", which nameProblem refuses below. It refuses only separators,
        // "." and "..", and control characters such as tab and DEL.
        QTest::newRow("vertical bar") << u"a|b"_s << false;
        QTest::newRow("dots inside") << u"G. Rossi..."_s << false;
        QTest::newRow("slash") << u"a/b"_s << true;
        QTest::newRow("backslash") << u"a\\b"_s << true;
        QTest::newRow("dot") << u"."_s << true;
        QTest::newRow("dot dot") << u".."_s << true;
        QTest::newRow("tab inside") << u"a\tb"_s << true;
        QTest::newRow("delete character") << u"a\u007Fb"_s << true;
    }
    void unsafeNames() {
        QFETCH(QString, name);
        QFETCH(bool, unsafe);
        QCOMPARE(BookShelf::isUnsafeName(name), unsafe);
    }

    // New books: the names that suit every file of a book, here and on a FAT or exFAT key.
    void newBookNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // a part of the reason; empty when the name is fine
        QTest::newRow("plain") << u"Giulia estate 2026"_s << QString();
        QTest::newRow("accents, apostrophes and spaces") << u"Città dell'Aquila – Èlena e Noè"_s << QString();
        QTest::newRow("dots inside") << u"G. Rossi...2026"_s << QString();
        QTest::newRow("a device name inside a word") << u"Console"_s << QString();
        QTest::newRow("COM without its digit") << u"COM"_s << QString();
        // Only COM1-COM9 and LPT1-LPT9 are refused. COM10, LPT0 and COM without a digit pass.
        QTest::newRow("COM10") << u"COM10"_s << QString();
        QTest::newRow("LPT0") << u"LPT0"_s << QString();
        const QList<std::pair<QChar, QString>> characters{
            {u'"', u"virgolette"_s}, {u'|', u"barra verticale"_s},   {u'?', u"punto interrogativo"_s},
            {u'*', u"asterisco"_s},  {u':', u"due punti"_s},         {u'<', u"minore"_s},
            {u'>', u"maggiore"_s},   {u'\\', u"barra rovesciata"_s}, {u'/', u"barra"_s},
        };
        // One row per refused character. Each expects the character and its Italian name in the
        // reason.
        for (const auto& [character, words] : characters)
            QTest::addRow("character %s", qPrintable(words))
                << u"Giulia %1 estate"_s.arg(character) << u"il carattere %1 (%2)"_s.arg(character, words);
        QTest::newRow("control character") << u"Giu\tlia"_s << u"carattere di controllo (codice 9)"_s;
        QTest::newRow("only dots") << u".."_s << u"soltanto da punti"_s;
        QTest::newRow("trailing dot") << u"Giulia."_s << u"termina con un punto"_s;
        QTest::newRow("trailing dots") << u"Giulia..."_s << u"termina con un punto"_s;
        QTest::newRow("trailing blank") << u"Giulia "_s << u"termina con uno spazio"_s;
        for (const QString& device :
             {u"CON"_s, u"prn"_s, u"Aux"_s, u"nul"_s, u"COM1"_s, u"com9"_s, u"LPT1"_s, u"lpt9"_s})
            QTest::addRow("device name %s", qPrintable(device))
                << device << u"Il nome \"%1\" è riservato da Windows"_s.arg(device);
        // A device name is refused even when an extension follows it, however many dots come
        // after.
        QTest::newRow("device name with an extension")
            << u"con.estate"_s << u"comincia con \"con\", riservato da Windows"_s;
        QTest::newRow("device name with two extensions")
            << u"NUL.book.2026"_s << u"comincia con \"NUL\", riservato da Windows"_s;
        // The blank before the dot stays in the quoted stem, "Lpt3 ".
        QTest::newRow("device name, blank, extension")
            << u"Lpt3 .book"_s << u"comincia con \"Lpt3 \", riservato da Windows"_s;
        // A card's photo is the longest name a book makes: "<name>_Foto_2147483647.jpg".
        QTest::newRow("235 bytes") << QString(235, u'a') << QString();
        // Length counts UTF-8 bytes. 235 plus the 20 bytes of "_Foto_2147483647.jpg" makes 255; at
        // 236 the message states both numbers.
        QTest::newRow("236 bytes")
            << QString(236, u'a')
            << u"troppo lungo: può occupare al massimo 235 byte (una lettera accentata ne "
               u"occupa due), mentre ne occupa 236"_s;
        // è takes two bytes: 117 of them make 234 and 118 make 236, while 117 plus one "a" make
        // exactly 235.
        QTest::newRow("accented letters, 234 bytes") << QString(117, u'è') << QString();
        QTest::newRow("accented letters, 236 bytes") << QString(118, u'è') << u"mentre ne occupa 236"_s;
        QTest::newRow("accented letters and one more, 235 bytes") << QString(117, u'è') + u'a' << QString();
        QTest::newRow("accented letters and two more, 236 bytes")
            << QString(117, u'è') + u"aa"_s << u"mentre ne occupa 236"_s;
    }
    void newBookNames() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString problem = BookShelf::nameProblem(name);
        if (reason.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(reason), qPrintable(problem));
        // Every non-empty problem must begin with "Il nome ".
        QVERIFY(problem.isEmpty() || problem.startsWith(u"Il nome "_s));
    }

    // The longest name allowed is a real limit: each file of such a book can be made on this disk, and
    // its photo replaced; one byte more and the photo can no longer be made.
    void longestNameFitsEveryFile() {
        const auto folder = scratchProgramFolder();
        QVERIFY(folder->isValid());
        // The name is all ASCII, so its characters and bytes agree.
        const QString name(BookShelf::longestNameBytes(), u'a');
        QVERIFY(BookShelf::nameProblem(name).isEmpty());
        const QString archive = ProgramFolder::archiveOf(name);
        BookShelf::createEmpty(archive);
        // Each other file a book can have is made with the longest name: the journal, backups and
        // the set-aside journal, with five-digit numbers.
        for (const QString& path :
             {BookArchive::journalPath(archive), BookShelf::backupPath(archive, 1),
              BookShelf::backupPath(archive, 99999), BookArchive::setAsideJournalPath(archive, 99999)})
            QVERIFY2(writeFile(path, "x"), qPrintable(path));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue = red;
        blue.fill(Qt::blue);
        // Card number INT_MAX gives the longest photo name. The second save must replace the first
        // file.
        QVERIFY(PhotoStore::saveCardPhoto(red, name, INT_MAX));
        QVERIFY(PhotoStore::saveCardPhoto(blue, name, INT_MAX));
        QVERIFY(QFileInfo::exists(PhotoStore::photoPath(name, INT_MAX)));

        const QString longer = name + u'a';
        QVERIFY(!BookShelf::nameProblem(longer).isEmpty());
        // One byte more: nameProblem refuses the name and the photo cannot be saved, so the limit
        // is a real one on this disk.
        QVERIFY(!PhotoStore::saveCardPhoto(red, longer, INT_MAX));
        QVERIFY(!QFileInfo::exists(PhotoStore::photoPath(longer, INT_MAX)));
    }

    // --- Files the program replaces and reads ---------------------------------------------------
    // A card's photo or an attachment whose name in the program's folders is a link to a file
    // elsewhere: replacing it replaces the link, and the file elsewhere keeps its bytes.
    void linksAreReplacedNotFollowed_data() {
        QTest::addColumn<bool>("photo");
        QTest::newRow("card's photo") << true;
        QTest::newRow("attachment") << false;
    }
    void linksAreReplacedNotFollowed() {
        QFETCH(bool, photo);
        const auto program = scratchProgramFolder();
        QTemporaryDir elsewhere;
        const QString theirs = elsewhere.filePath(u"ritratto.jpg"_s);
        QVERIFY(writeFile(theirs, "il file di un altro"));
        QString target;
        if (photo) {
            QVERIFY(PhotoStore::ensureFolder());
            target = PhotoStore::photoPath(u"Giulia"_s, 2);
            // The photo's path is a symlink to a file outside; saving must replace the link, not
            // write through it.
            QVERIFY(QFile::link(theirs, target));
            QImage red(8, 8, QImage::Format_RGB32);
            red.fill(Qt::red);
            QVERIFY(PhotoStore::saveCardPhoto(red, u"Giulia"_s, 2));
            // The red pixel shows the new photo now stands at the path.
            QCOMPARE(QImage(target).pixelColor(4, 4).red() > 200, true);
        } else {
            QVERIFY(AttachmentFolder::ensureFolder());
            target = AttachmentFolder::pathOf(u"contratto.txt"_s);
            QVERIFY(QFile::link(theirs, target));
            const QString source = elsewhere.filePath(u"nuovo.txt"_s);
            QVERIFY(writeFile(source, "il contratto nuovo"));
            QVERIFY(AttachmentFolder::copyIn(source, u"contratto.txt"_s));
            QCOMPARE(readFile(target), QByteArray("il contratto nuovo"));
        }
        // The file elsewhere still has its own bytes, and the target is now a plain file, no
        // longer a link.
        QCOMPARE(readFile(theirs), QByteArray("il file di un altro"));
        QVERIFY(!QFileInfo(target).isSymLink());
        // Nothing is left behind beside the file.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // The photo folder kept on another disk, behind a link, stays in use as it is.
    void linkedPhotoFolder() {
        const auto program = scratchProgramFolder();
        QTemporaryDir otherDisk;
        // The photo folder itself is a symlink to another temporary folder. Saving twice must keep
        // the link and store the photo in the linked folder.
        QVERIFY(QFile::link(otherDisk.path(), PhotoStore::folder()));
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(PhotoStore::saveCardPhoto(blue, u"Giulia"_s, 1));
        QVERIFY(PhotoStore::saveCardPhoto(blue, u"Giulia"_s, 1));
        QVERIFY(QFileInfo(PhotoStore::folder()).isSymLink());
        QVERIFY(QFileInfo(otherDisk.filePath(u"Giulia_Foto_1.jpg"_s)).isFile());
        // The photo also loads back through the link.
        QVERIFY(!PhotoStore::loadCardPhoto(u"Giulia"_s, 1, {100, 100}).isNull());
    }

    // The photo file a card saved while its frame shows the placeholder gets is the placeholder's file,
    // and is known for it; any other file is not, however close.
    void placeholderPhotoIsKnown() {
        const auto program = scratchProgramFolder();
        const QString archive = ProgramFolder::archiveOf(u"Giulia"_s);
        CardSave::Texts texts;
        texts[CardRecord::Titolo] = u"Senza foto"_s;
        texts[CardRecord::Data] = u"01/03/2024"_s;
        texts[CardRecord::Location] = u"Milano"_s;
        CardRecord record;
        // With std::nullopt the card is saved as a new one, and an empty book makes it card 1. Its
        // photo is the placeholder image.
        const CardSave::Outcome saved =
            CardSave::save(archive, u"Giulia"_s, std::nullopt, record, texts,
                           CardPhoto::fromImage(PhotoStore::placeholder()), nullptr);
        QCOMPARE(saved.position, 1);
        QVERIFY(saved.photoSaved);
        const QString path = PhotoStore::photoPath(u"Giulia"_s, 1);
        const QByteArray written = readFile(path);
        // The written file must equal placeholderPhotoFile byte for byte, and its image must be
        // kPlaceholderSize.
        QCOMPARE(written, PhotoStore::placeholderPhotoFile());
        QCOMPARE(QImage::fromData(written).size(), PhotoStore::kPlaceholderSize);
        QVERIFY(PhotoStore::isPlaceholderPhoto(path));
        QVERIFY(PhotoStore::isPlaceholderBytes(written));
        // Checking for the placeholder leaves the file as it was.
        QCOMPARE(readFile(path), written); // the file stays as it is
    }

    void otherPhotosAreNoPlaceholder_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray placeholder = PhotoStore::placeholderPhotoFile();
        QByteArray oneByteChanged = placeholder;
        // Flipping the lowest bit of the middle byte keeps the size but changes the content.
        oneByteChanged[oneByteChanged.size() / 2] = char(oneByteChanged[oneByteChanged.size() / 2] ^ 0x01);
        QTest::newRow("a real photo") << jpeg({307, 409}, Qt::red, PhotoStore::kJpegQuality);
        QTest::newRow("the same size, one byte changed") << oneByteChanged;
        QTest::newRow("one byte more") << placeholder + '\0';
        QTest::newRow("one byte less") << placeholder.chopped(1);
        // The same picture saved at quality 80 has other bytes. Recognition goes by bytes, not by
        // what the picture shows.
        QTest::newRow("the placeholder at another quality") << [] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            PhotoStore::placeholder().save(&buffer, "jpg", 80);
            return bytes;
        }();
        // An empty file is no placeholder either.
        QTest::newRow("empty") << QByteArray();
    }
    void otherPhotosAreNoPlaceholder() {
        QFETCH(QByteArray, content);
        const auto program = scratchProgramFolder();
        const QString path = PhotoStore::photoPath(u"Giulia"_s, 1);
        QVERIFY(writeFile(path, content));
        QVERIFY(!PhotoStore::isPlaceholderPhoto(path));
        QVERIFY(!PhotoStore::isPlaceholderBytes(content));
    }

    // Where no file can be read as the placeholder: nothing there, a folder, a pipe (never waited on).
    void noFileIsNoPlaceholder() {
        const auto program = scratchProgramFolder();
        QVERIFY(PhotoStore::ensureFolder());
        QVERIFY(!PhotoStore::isPlaceholderPhoto(PhotoStore::photoPath(u"Giulia"_s, 1)));
        QVERIFY(QDir().mkpath(PhotoStore::photoPath(u"Giulia"_s, 2)));
        QVERIFY(!PhotoStore::isPlaceholderPhoto(PhotoStore::photoPath(u"Giulia"_s, 2)));
        const QString pipe = PhotoStore::photoPath(u"Giulia"_s, 3);
        // A FIFO with no writer. isPlaceholderPhoto must answer false without waiting on it, or
        // the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!PhotoStore::isPlaceholderPhoto(pipe));
    }

    // A pipe is read as nothing at all, never waited on: no picture, no attachment.
    void pipesAreNeitherPicturesNorAttachments() {
        const auto program = scratchProgramFolder();
        const QString pipe = program->filePath(u"tubo.jpg"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Every reader must return at once with nothing for a FIFO. copyIn refuses it and leaves
        // no attachment under the name.
        QVERIFY(CardPhoto::fromFile(pipe, {100, 100}).isNull());
        QVERIFY(CardPhoto::fromFileInFull(pipe, {100, 100}).isNull());
        QVERIFY(!AttachmentFolder::copyIn(pipe, u"tubo.jpg"_s));
        QVERIFY(!AttachmentFolder::contains(u"tubo.jpg"_s));
    }

    void createEmptyNeverReplaces() {
        const QString path = m_dir->filePath(u"Anna.wmn"_s);
        BookShelf::createEmpty(path);
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(writeFile(path, bookOf(1)));
        // Once the file holds a card, createEmpty throws instead of emptying it.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, BookShelf::createEmpty(path));
        QCOMPARE(readFile(path), bookOf(1));
        // bookNameOf strips the ".wmn" extension.
        QCOMPARE(BookShelf::bookNameOf(u"Anna.wmn"_s), u"Anna"_s);
    }

    void removeDeletesOnlyRegularFiles() {
        QVERIFY(QDir(m_dir->path()).mkdir(u"Cartella.wmn"_s));
        // remove refuses a folder named like an archive and leaves it in place, while a regular
        // file is deleted.
        QVERIFY(!BookShelf::remove(m_dir->filePath(u"Cartella.wmn"_s)));
        QVERIFY(QFileInfo(m_dir->filePath(u"Cartella.wmn"_s)).isDir());
        QVERIFY(writeFile(m_dir->filePath(u"Anna.wmn"_s), {}));
        QVERIFY(BookShelf::remove(m_dir->filePath(u"Anna.wmn"_s)));
        QVERIFY(!QFile::exists(m_dir->filePath(u"Anna.wmn"_s)));
    }

    // --- Names of files as the system keeps them ----------------------------------------------------
    // A name is the system's bytes: UTF-8 is read as text, every other byte is kept, and the name goes
    // back to the very same bytes; shown to the user, the kept bytes read as Windows-1252.
    void fileNamesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("native");
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QString>("readable");
        QTest::newRow("plain") << QByteArray("IMG_0001.jpg") << u"IMG_0001.jpg"_s << u"IMG_0001.jpg"_s;
        QTest::newRow("UTF-8") << QByteArray("Citt\xC3\xA0 \xF0\x9F\x93\xB7.jpg") << u"Città 📷.jpg"_s
                               << u"Città 📷.jpg"_s;
        QTest::newRow("Windows-1252")
            << QByteArray("Citt\xE0 \x80.jpg") << u"Citt\xDCE0 \xDC80.jpg"_s << u"Città €.jpg"_s;
        QTest::newRow("UTF-8 cut short") << QByteArray("a\xC3") << u"a\xDCC3"_s << u"aÃ"_s;
        // C0 AF is an overlong form of "/", so both bytes are kept as they are and never read as a
        // slash.
        QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << u"\xDCC0\xDCAF"_s << u"À¯"_s;
        // ED B2 80 would encode a surrogate, which UTF-8 forbids, so all three bytes are kept.
        QTest::newRow("an encoded surrogate")
            << QByteArray("\xED\xB2\x80") << u"\xDCED\xDCB2\xDC80"_s << u"í²€"_s;
        // After a valid four-byte character, decoding goes on and keeps the lone 0xF7.
        QTest::newRow("a kept byte after a character of two code units")
            << QByteArray("\xF0\x9F\x93\xB7\xF7") << u"📷\xDCF7"_s << u"📷÷"_s;
        // F4 90 80 80 would lie above U+10FFFF, so its four bytes are kept. 0x90 shows as U+0090
        // in the readable form.
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << u"\xDCF4\xDC90\xDC80\xDC80"_s << u"ô\u0090€€"_s;
    }
    // In these rows, holdsKeptBytes is true exactly when the readable form differs from the
    // decoded one.
    void fileNamesKeepTheirBytes() {
        QFETCH(QByteArray, native);
        QFETCH(QString, decoded);
        QFETCH(QString, readable);
        QCOMPARE(FileNames::decode(native), decoded);
        QCOMPARE(FileNames::encode(decoded), native);
        QCOMPARE(Cp1252::readableName(decoded), readable);
        QCOMPARE(FileNames::holdsKeptBytes(decoded), decoded != readable);
    }

    // Such a name is listed in its folder, looked at and opened by its decoded path, and a file
    // manager's URL of it leads to it too.
    void fileNamesThatAreNoUtf8ReachTheirFile() {
        const QByteArray native = QFile::encodeName(m_dir->path()) + QByteArray("/Citt\xE0.txt");
        // The file is made through POSIX with the raw bytes, since its name is not UTF-8. O_EXCL
        // makes the call fail if the file already exists.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "testo", 5), ssize_t(5));
        ::close(fd);
        // The guard unlinks the file when the test leaves, even when a failed check returns early.
        const auto removed = qScopeGuard([&] { ::unlink(native.constData()); });
        const QString path = FileNames::decode(native);

        const QList<FileNames::Entry> entries = FileNames::entriesOf(m_dir->path());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().path, path);
        QCOMPARE(entries.first().kind, FileNames::Kind::File);
        QCOMPARE(FileNames::kindOf(path), FileNames::Kind::File);
        // The expected canonical path is built from raw bytes too, so the non-UTF-8 name survives
        // canonicalization.
        QCOMPARE(FileNames::canonicalPath(path),
                 FileNames::decode(QByteArray(
                     QFile::encodeName(QFileInfo(m_dir->path()).canonicalFilePath()) + "/Citt\xE0.txt")));
        QFile file;
        QVERIFY(RegularFile::openForReading(file, path));
        QCOMPARE(file.readAll(), QByteArray("testo"));
        // A file URL with the raw byte percent-encoded (%E0) leads to the same decoded path.
        const QUrl url = QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
        QCOMPARE(FileNames::localFileOf(url), path);
        QCOMPARE(FileNames::localFileOf(QUrl::fromLocalFile(m_dir->filePath(u"Città.txt"_s))),
                 m_dir->filePath(u"Città.txt"_s));
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
        // absolutePath resolves "./sub/../" against the current folder although "sub" does not
        // exist.
        QCOMPARE(FileNames::absolutePath(FileNames::decode("./sub/../Citt\xE0.txt")),
                 FileNames::decode(QByteArray(QFile::encodeName(QDir::currentPath()) + "/Citt\xE0.txt")));
        // Command-line arguments are decoded the same way, so a raw name given to the program
        // reaches its file.
        const char* arguments[] = {"lumivera", native.constData()};
        QCOMPARE(FileNames::arguments(2, arguments), (QStringList{u"lumivera"_s, path}));
    }

    // --- Names in the program folder -------------------------------------------------------------
    // A name is a file directly in its folder, also one that starts with ":" (which Qt takes for one
    // of its resources, and QDir::filePath for an absolute path): the book, its photo and an attached
    // file are made there, and nothing lands in the current folder.
    void namesStayInTheirFolder_data() {
        QTest::addColumn<QString>("name");
        // A leading ":" must still name a file in the folder, not a Qt resource or an absolute
        // path.
        QTest::newRow("colon first") << u":Prova"_s;
        QTest::newRow("colon alone") << u":"_s;
        QTest::newRow("colon inside") << u"Prova:2"_s;
    }
    void namesStayInTheirFolder() {
        QFETCH(QString, name);
        const std::unique_ptr<QTemporaryDir> program = scratchProgramFolder();
        QVERIFY(program->isValid());
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString current = QDir::currentPath();
        // The current folder is moved elsewhere, so any relative use would leave files there. The
        // guard restores it when the test leaves.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
        const QString folder = program->path() + u'/';

        const QString archive = ProgramFolder::archiveOf(name);
        // The archive path is the program folder, then the name with its colon unchanged, then
        // ".wmn".
        QCOMPARE(archive, folder + name + u".wmn"_s);
        BookShelf::createEmpty(archive);
        BookArchive book;
        book.open(archive);
        book.write(cardTitled(u"Prima"_s));
        book.close();
        // The written book holds exactly the one card.
        QCOMPARE(readFile(folder + name + u".wmn"_s), bytesOf(cardTitled(u"Prima"_s)));
        QCOMPARE(BookShelf::list(program->path()), QStringList{name + u".wmn"_s});

        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // Photos go in the "Book_Zudid" subfolder as "<name>_Foto_<n>.jpg".
        QCOMPARE(PhotoStore::photoPath(name, 1), folder + u"Book_Zudid/"_s + name + u"_Foto_1.jpg"_s);
        QVERIFY(PhotoStore::saveCardPhoto(picture, name, 1));
        QVERIFY(QFileInfo(folder + u"Book_Zudid/"_s + name + u"_Foto_1.jpg"_s).isFile());
        // Loaded back, the photo keeps its full size of 8 by 6.
        QCOMPARE(PhotoStore::loadCardPhoto(name, 1, PhotoStore::kPlaceholderSize).fullSize(), QSize(8, 6));

        const QString attached = name + u".pdf"_s;
        QVERIFY(writeFile(folder + u"contratto.pdf"_s, "%PDF-1.4"));
        // Attachments go in "Documenti_Allegati" under their own name.
        QCOMPARE(AttachmentFolder::pathOf(attached), folder + u"Documenti_Allegati/"_s + attached);
        QVERIFY(AttachmentFolder::ensureFolder());
        QVERIFY(AttachmentFolder::copyIn(folder + u"contratto.pdf"_s, attached));
        QCOMPARE(readFile(folder + u"Documenti_Allegati/"_s + attached), "%PDF-1.4"_ba);
        QVERIFY(AttachmentFolder::contains(attached));

        // Nothing was made in the current folder.
        QCOMPARE(entriesOf(elsewhere.path()), QStringList());
    }

private:
    // The current test's temporary folder, made anew by init before each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs each private slot of TestArchive with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
