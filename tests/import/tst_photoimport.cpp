// Importing a shoot into a book: a folder of photos made here (with and without metadata, a PNG, a
// file that is no picture, a copy of a photo already in the book), the cards they become in capture
// order, a disk that fills, or a program that dies, at every step of the import, another copy of the
// program appending to the same book meanwhile or importing the same folder at the same moment, pipes
// among the files and names that are no UTF-8.
#include "AppendingCopy.h"
#include "FaultyFileSystem.h"
#include "PhotoSamples.h"
#include "PipeWatchdog.h"
#include "TestFiles.h"
#include "base/FileNames.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"
#include "check/core/BookCheck.h"
#include "import/core/PhotoImport.h"
#include "photo/core/JpegHeader.h"
#include "photo/core/PhotoStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kBook = u"Giulia"_s;

// A card as a test reads it back: the texts that say which picture it came from and how it was filled.
struct Card {
    QString title, date, location, camera, note;
    bool operator==(const Card&) const = default;
};

QList<Card> cardsOf(const QString& bookName) {
    QList<Card> cards;
    BookArchive archive;
    archive.openForReading(ProgramFolder::archiveOf(bookName));
    while (!archive.atEnd()) {
        const CardRecord r = archive.read();
        cards.append({r.field(CardRecord::Titolo), r.field(CardRecord::Data), r.field(CardRecord::Location),
                      r.field(CardRecord::Fotocamera), r.field(CardRecord::Note)});
    }
    return cards;
}

// The photo files of the book, by name, sorted.
QStringList photoFiles() {
    QStringList names = QDir(PhotoStore::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

bool setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

PhotoSamples::Metadata shootMetadata() {
    PhotoSamples::Metadata m;
    m.exif["Exif.Image.Make"] = "NIKON CORPORATION";
    m.exif["Exif.Image.Model"] = "NIKON Z 8";
    m.exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
    m.xmp["Xmp.dc.title"] = "Sfilata";
    m.xmp["Xmp.photoshop.City"] = "Milano";
    return m;
}

PhotoSamples::Metadata pngMetadata() {
    PhotoSamples::Metadata m;
    m.xmp["Xmp.dc.title"] = "Ritratto";
    m.xmp["Xmp.photoshop.DateCreated"] = "2025-01-02";
    return m;
}

QString card1Title() {
    return u"Scheda esistente"_s;
}

// A book of one card whose photo is the given JPEG.
bool bookWithOneCard(const QByteArray& photo) {
    CardRecord card;
    card.setField(CardRecord::Titolo, card1Title());
    card.setField(CardRecord::Data, u"01/01/2020"_s);
    card.setField(CardRecord::Location, u"Roma"_s);
    return writeFile(ProgramFolder::archiveOf(kBook), archiveOf({card})) &&
           writeFile(PhotoStore::photoPath(kBook, 1), photo);
}

// Writes a file under a name given as the system's bytes (which need not be UTF-8): written under a
// plain name first, then renamed.
bool writeNativeFile(const QByteArray& nativePath, const QByteArray& content) {
    const QString plain = QFile::decodeName(nativePath) + u".tmp"_s;
    return writeFile(plain, content) &&
           ::rename(QFile::encodeName(plain).constData(), nativePath.constData()) == 0;
}

// Counts what each sync of the disk an import asks for, under the archive's files and under the files
// replaced whole, while it lives: a file's sync, a folder's sync, and a replacement committed (its
// content's sync and its folder's) or placed (its content's sync).
class SyncCounter final : public FileSystem, public FileReplacer {
public:
    SyncCounter() {
        setFileSystem(this);
        setFileReplacer(this);
    }
    ~SyncCounter() override {
        setFileReplacer(nullptr);
        setFileSystem(nullptr);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int syncs = 0;

    std::unique_ptr<RecordFile> openReadWrite(const QString& path, OpenError& error) override {
        return counted(realFileSystem().openReadWrite(path, error));
    }
    std::unique_ptr<RecordFile> createNew(const QString& path, OpenError& error) override {
        return counted(realFileSystem().createNew(path, error));
    }
    bool syncFolder(const QString& folder, QString& error) override {
        ++syncs;
        return realFileSystem().syncFolder(folder, error);
    }
    std::unique_ptr<ReplaceFile> replace(const QString& path) override {
        class Counted final : public ReplaceFile {
        public:
            Counted(std::unique_ptr<ReplaceFile> real, int& syncs)
                : m_real(std::move(real))
                , m_syncs(syncs) {}
            bool open() override { return m_real->open(); }
            bool write(QByteArrayView data) override { return m_real->write(data); }
            bool commit() override {
                m_syncs += 2;
                return m_real->commit();
            }
            bool place() override {
                ++m_syncs;
                return m_real->place();
            }
            void cancel() override { m_real->cancel(); }
            QString errorString() const override { return m_real->errorString(); }

        private:
            std::unique_ptr<ReplaceFile> m_real;
            int& m_syncs;
        };
        return std::make_unique<Counted>(realFileReplacer().replace(path), syncs);
    }
    bool syncFolder(const QString& folder, QString* error) override {
        ++syncs;
        return realFileReplacer().syncFolder(folder, error);
    }

private:
    std::unique_ptr<RecordFile> counted(std::unique_ptr<RecordFile> real) {
        class Counted final : public RecordFile {
        public:
            Counted(std::unique_ptr<RecordFile> real, int& syncs)
                : m_real(std::move(real))
                , m_syncs(syncs) {}
            qint64 size() override { return m_real->size(); }
            qint64 readAt(qint64 offset, char* data, qint64 n) override {
                return m_real->readAt(offset, data, n);
            }
            qint64 writeAt(qint64 offset, const char* data, qint64 n) override {
                return m_real->writeAt(offset, data, n);
            }
            bool sync() override {
                ++m_syncs;
                return m_real->sync();
            }
            bool truncate(qint64 size) override { return m_real->truncate(size); }
            bool close() override { return m_real->close(); }
            QString errorString() const override { return m_real->errorString(); }

        private:
            std::unique_ptr<RecordFile> m_real;
            int& m_syncs;
        };
        if (!real)
            return nullptr;
        return std::make_unique<Counted>(std::move(real), syncs);
    }
};

} // namespace

class TestPhotoImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        ProcessFormats::setSystemLocale(QLocale(QLocale::Italian, QLocale::Italy));
        ProcessFormats::apply();
    }

    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_shoot = std::make_unique<QTemporaryDir>();
        QVERIFY(m_shoot->isValid());
        m_inBook = jpeg({40, 30}, Qt::yellow);
        QVERIFY(bookWithOneCard(m_inBook));
    }

    // A shoot folder: two photos without metadata taken the same minute (ordered by name as a file
    // manager orders them), one with EXIF and XMP, a PNG with XMP, a copy of one of them, a photo the
    // book already has, a text file, a hidden file, and a subfolder.
    void shootBecomesCardsInCaptureOrder_data() {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("sources"); // the file of each new card, in book order
        QTest::addColumn<QList<Card>>("cards");   // the new cards
        const Card img2{u"IMG_2"_s, u"01/03/2023"_s, {}, {}, u"Importata da IMG_2.jpg"_s};
        const Card img10{u"IMG_10"_s, u"01/03/2023"_s, {}, {}, u"Importata da IMG_10.jpg"_s};
        const Card sfilata{u"Sfilata"_s, u"17/05/2024"_s, u"Milano"_s, u"NIKON Z 8"_s,
                           u"Importata da sfilata.jpg"_s};
        const Card ritratto{u"Ritratto"_s, u"02/01/2025"_s, {}, {}, u"Importata da ritratto.png"_s};
        const Card altra{u"altra"_s, u"05/06/2022"_s, {}, {}, u"Importata da altra.jpg"_s};
        QTest::newRow("the folder") << false
                                    << QStringList{u"IMG_2.jpg"_s, u"IMG_10.jpg"_s, u"sfilata.jpg"_s,
                                                   u"ritratto.png"_s}
                                    << QList<Card>{img2, img10, sfilata, ritratto};
        QTest::newRow("with its subfolders")
            << true
            << QStringList{u"sub/altra.jpg"_s, u"IMG_2.jpg"_s, u"IMG_10.jpg"_s, u"sfilata.jpg"_s,
                           u"ritratto.png"_s}
            << QList<Card>{altra, img2, img10, sfilata, ritratto};
    }
    void shootBecomesCardsInCaptureOrder() {
        QFETCH(bool, recursive);
        QFETCH(QStringList, sources);
        QFETCH(QList<Card>, cards);
        const QDir shoot(m_shoot->path());
        const QDateTime march(QDate(2023, 3, 1), QTime(9, 0));
        QVERIFY(writeFile(shoot.filePath(u"IMG_10.jpg"_s), jpeg({64, 48}, Qt::red)));
        QVERIFY(writeFile(shoot.filePath(u"IMG_2.jpg"_s), jpeg({64, 48}, Qt::blue)));
        QVERIFY(setModified(shoot.filePath(u"IMG_10.jpg"_s), march));
        QVERIFY(setModified(shoot.filePath(u"IMG_2.jpg"_s), march));
        QVERIFY(writeFile(shoot.filePath(u"sfilata.jpg"_s),
                          PhotoSamples::withMetadata(jpeg({64, 48}, Qt::green), shootMetadata())));
        QVERIFY(writeFile(shoot.filePath(u"ritratto.png"_s),
                          PhotoSamples::withMetadata(PhotoSamples::picture("PNG"), pngMetadata())));
        QVERIFY(writeFile(shoot.filePath(u"copia di IMG_2.jpg"_s), readFile(shoot.filePath(u"IMG_2.jpg"_s))));
        QVERIFY(writeFile(shoot.filePath(u"già nel book.jpg"_s), m_inBook));
        QVERIFY(writeFile(shoot.filePath(u"appunti.txt"_s), "Sfilata di maggio\n"));
        QVERIFY(writeFile(shoot.filePath(u".DS_Store"_s), QByteArray(64, '\0')));
        QVERIFY(writeFile(shoot.filePath(u"sub/altra.jpg"_s), jpeg({64, 48}, Qt::cyan)));
        QVERIFY(setModified(shoot.filePath(u"sub/altra.jpg"_s), QDateTime(QDate(2022, 6, 5), QTime(8, 0))));

        const PhotoImport::Plan plan = PhotoImport::gather({shoot.path()}, recursive);
        QCOMPARE(plan.refused.size(), 1);
        QCOMPARE(plan.refused.first().path, shoot.filePath(u"appunti.txt"_s));
        QCOMPARE(plan.refused.first().reason, u"non è un'immagine che il programma sa leggere."_s);
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan);

        QCOMPARE(outcome.stoppedBy, QString());
        QVERIFY(outcome.refused.isEmpty());
        QList<int> positions;
        for (int p = 2; p < 2 + cards.size(); ++p)
            positions << p;
        QCOMPARE(outcome.positions, positions);
        QCOMPARE(outcome.incomplete, int(cards.size()) - 1); // every card but the one whose city is known
        // The copy is skipped as the card its original became; the photo the book had, as card 1.
        QCOMPARE(outcome.duplicates.size(), 2);
        for (const PhotoImport::Duplicate& duplicate : outcome.duplicates) {
            const QString name = QFileInfo(duplicate.path).fileName();
            QCOMPARE(duplicate.position,
                     name == u"già nel book.jpg"_s ? 1 : int(sources.indexOf(u"IMG_2.jpg"_s)) + 2);
        }

        QList<Card> expected{{card1Title(), u"01/01/2020"_s, u"Roma"_s, {}, {}}};
        expected += cards;
        QCOMPARE(cardsOf(kBook), expected);
        for (int i = 0; i < sources.size(); ++i) {
            const QByteArray source = readFile(shoot.filePath(sources[i]));
            const QByteArray stored = readFile(PhotoStore::photoPath(kBook, i + 2));
            if (sources[i].endsWith(u".jpg"_s)) {
                QCOMPARE(stored, source); // byte for byte, metadata included
            } else {
                // Converted as a loaded photo is: a JPEG of the same picture.
                QVERIFY(stored.startsWith("\xFF\xD8\xFF"));
                const QImage picture = QImage::fromData(stored);
                QCOMPARE(picture.size(), QSize(8, 6));
                QVERIFY(qAbs(picture.pixelColor(4, 3).red() - 200) < 8);
            }
        }
        QStringList names;
        for (int p = 1; p <= 1 + cards.size(); ++p)
            names << QFileInfo(PhotoStore::photoPath(kBook, p)).fileName();
        names.sort();
        QCOMPARE(photoFiles(), names); // no photo beside the cards

        // The cards still to complete are the ones the check lists, and it finds nothing wrong.
        QList<int> toComplete;
        for (const BookCheck::Finding& finding : BookCheck::run(kBook)) {
            QVERIFY2(!finding.isProblem(), qPrintable(finding.text));
            if (finding.kind == BookCheck::Finding::IncompleteCard)
                toComplete << finding.position;
        }
        QList<int> withoutPlace;
        for (int i = 0; i < cards.size(); ++i)
            if (cards[i].location.isEmpty())
                withoutPlace << i + 2;
        QCOMPARE(toComplete, withoutPlace);
    }

    // An old camera that writes no capture date, only the day the file was written (EXIF DateTime), and
    // its maker's legal name: the card takes that day rather than the file's time on the disk, comes
    // in that day's order, and names the camera by its brand.
    void dayTheCameraWroteTheFile() {
        const QDir shoot(m_shoot->path());
        PhotoSamples::Metadata m;
        m.exif["Exif.Image.Make"] = "SANYO Electric Co.,Ltd.";
        m.exif["Exif.Image.Model"] = "SR6";
        m.exif["Exif.Image.ImageDescription"] = "SANYO DIGITAL CAMERA";
        m.exif["Exif.Image.DateTime"] = "2008:07:31 10:38:11";
        const QString sanyo = shoot.filePath(u"SANY0001.JPG"_s);
        const QString later = shoot.filePath(u"A_0001.jpg"_s);
        QVERIFY(writeFile(sanyo, PhotoSamples::withMetadata(jpeg({64, 48}, Qt::green), m)));
        QVERIFY(writeFile(later, jpeg({64, 48}, Qt::red)));
        QVERIFY(setModified(sanyo, QDateTime(QDate(2024, 2, 3), QTime(9, 0))));
        QVERIFY(setModified(later, QDateTime(QDate(2012, 1, 1), QTime(9, 0))));

        const PhotoImport::Outcome outcome =
            PhotoImport::run(kBook, PhotoImport::gather({shoot.path()}, false));
        QCOMPARE(outcome.stoppedBy, QString());
        QCOMPARE(outcome.positions, (QList<int>{2, 3}));
        const QList<Card> cards = cardsOf(kBook);
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[1],
                 (Card{u"SANY0001"_s, u"31/07/2008"_s, {}, u"SANYO SR6"_s, u"Importata da SANY0001.JPG"_s}));
        QCOMPARE(cards[2], (Card{u"A_0001"_s, u"01/01/2012"_s, {}, {}, u"Importata da A_0001.jpg"_s}));
        BookArchive archive;
        archive.openForReading(ProgramFolder::archiveOf(kBook));
        archive.seek(1);
        QCOMPARE(archive.read().field(CardRecord::Descrizione), QString());
    }

    void duplicatesOnlyWhenAsked() {
        const QString copy = QDir(m_shoot->path()).filePath(u"copia.jpg"_s);
        QVERIFY(writeFile(copy, m_inBook));
        const PhotoImport::Plan plan = PhotoImport::gather({copy, copy}, false);
        QCOMPARE(plan.pictures.size(), 1); // a file named twice is one picture

        PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan);
        QVERIFY(outcome.positions.isEmpty());
        QCOMPARE(outcome.duplicates.size(), 1);
        QCOMPARE(outcome.duplicates.first().position, 1);

        PhotoImport::Options options;
        options.allowDuplicates = true;
        outcome = PhotoImport::run(kBook, plan, options);
        QCOMPARE(outcome.positions, QList<int>{2});
        QCOMPARE(readFile(PhotoStore::photoPath(kBook, 2)), m_inBook);
    }

    // Each of the named files that is no picture is named with its reason; the rest goes in.
    void filesThatAreNoPicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text named as a photo") << u"foto.jpg"_s << QByteArray("non sono una foto")
                                               << u"non è un'immagine che il programma sa leggere."_s;
        QTest::newRow("empty file") << u"vuota.jpg"_s << QByteArray()
                                    << u"non è un'immagine che il programma sa leggere."_s;
        QTest::newRow("a JPEG cut before its size")
            << u"tagliata.jpg"_s << jpeg({64, 48}, Qt::red).left(20)
            << u"l'immagine è danneggiata: non se ne leggono le dimensioni."_s;
        QTest::newRow("a giant")
            << u"gigante.jpg"_s << withDeclaredSize(jpeg({16, 16}, Qt::red), {30000, 30000})
            << u"l'immagine è troppo grande: 30000 × 30000 pixel, il programma ne accetta al più 250 milioni."_s;
        QTest::newRow("missing") << u"assente.jpg"_s << QByteArray("-") << u"non esiste."_s;
        // The JPEG library refuses to read the header of a picture wider or taller than 65,500 pixels.
        QTest::newRow("a giant the JPEG library will not read")
            << u"enorme.jpg"_s << withDeclaredSize(jpeg({16, 16}, Qt::red), {65535, 65535})
            << u"l'immagine è troppo grande: 65535 × 65535 pixel, il programma ne accetta al più 250 milioni."_s;
        QTest::newRow("wider than the JPEG library decodes")
            << u"panorama.jpg"_s << withDeclaredSize(jpeg({16, 16}, Qt::red), {65535, 16})
            << u"l'immagine è troppo grande: 65535 × 16 pixel, il programma accetta al più 65500 pixel per "
               u"lato."_s;
        QTest::newRow("a pipe") << u"tubo.jpg"_s << QByteArray("|") << u"non è un file ma una pipe (FIFO)."_s;
    }
    void filesThatAreNoPicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QDir shoot(m_shoot->path());
        std::optional<PipeWatchdog> pipe;
        if (content == "|")
            QVERIFY(pipe.emplace(shoot.filePath(name)).made());
        else if (content != "-")
            QVERIFY(writeFile(shoot.filePath(name), content));
        QVERIFY(writeFile(shoot.filePath(u"buona.jpg"_s), jpeg({64, 48}, Qt::red)));
        const PhotoImport::Plan plan =
            PhotoImport::gather({shoot.filePath(name), shoot.filePath(u"buona.jpg"_s)}, false);
        QCOMPARE(plan.refused.size(), 1);
        QCOMPARE(plan.refused.first().path, shoot.filePath(name));
        QCOMPARE(plan.refused.first().reason, reason);
        QCOMPARE(PhotoImport::run(kBook, plan).positions, QList<int>{2});
        QVERIFY(!pipe || !pipe->freedAReader());
    }

    // The size a JPEG's frame header states, read past the segments before it; a file cut anywhere
    // before the header's end, or no JPEG at all, states none.
    void jpegHeaderStatesItsSize_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("stated");
        const QByteArray plain = jpeg({16, 12}, Qt::red);
        QTest::newRow("plain") << plain << QSize(16, 12);
        QTest::newRow("after an EXIF segment") << withOrientation(plain, 6) << QSize(16, 12);
        QTest::newRow("a giant") << withDeclaredSize(plain, {65535, 65535}) << QSize(65535, 65535);
        // A comment segment, its marker after fill bytes.
        const QByteArray comment("\xFF\xFF\xFF\xFE\x00\x04"
                                 "ab",
                                 8);
        QTest::newRow("fill bytes before a marker")
            << plain.left(2) + comment + plain.mid(2) << QSize(16, 12);
        QTest::newRow("a height left to a later segment") << withDeclaredSize(plain, {16, 0}) << QSize();
        QTest::newRow("a PNG") << PhotoSamples::picture("PNG") << QSize();
    }
    void jpegHeaderStatesItsSize() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, stated);
        QBuffer whole(&bytes);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QCOMPARE(JpegHeader::statedSize(whole).value_or(QSize()), stated);
        // Cut anywhere before the end of its frame header, the file states nothing.
        const qsizetype headerEnd = bytes.indexOf("\xFF\xC0") + 9;
        for (qsizetype length = 0; stated.isValid() && length < headerEnd; ++length) {
            QByteArray cut = bytes.left(length);
            QBuffer device(&cut);
            QVERIFY(device.open(QIODevice::ReadOnly));
            QCOMPARE(JpegHeader::statedSize(device).value_or(QSize()), QSize());
        }
    }

    // A pipe among the pictures of a folder, or one put in the place of a picture after the import
    // looked at it: named with its reason, never waited on, and the import goes on with the next one.
    void pipeInThePlaceOfAPicture_data() {
        QTest::addColumn<bool>("afterTheLook");
        QTest::newRow("in the folder") << false;
        QTest::newRow("swapped in after the look") << true;
    }
    void pipeInThePlaceOfAPicture() {
        QFETCH(bool, afterTheLook);
        const QString folder = threePictures();
        const QString second = QDir(folder).filePath(u"foto2.jpg"_s);
        std::optional<PipeWatchdog> pipe;
        const auto swap = [&] { return QFile::remove(second) && pipe.emplace(second).made(); };
        if (!afterTheLook)
            QVERIFY(swap());
        const PhotoImport::Plan plan = PhotoImport::gather({folder}, false);
        QCOMPARE(plan.pictures.size(), afterTheLook ? 3 : 2);
        if (afterTheLook)
            QVERIFY(swap());
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan);
        const QList<PhotoImport::Refusal> refused = plan.refused + outcome.refused;
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().path, second);
        QCOMPARE(refused.first().reason, u"non è un file ma una pipe (FIFO)."_s);
        QCOMPARE(outcome.positions, (QList<int>{2, 3}));
        QCOMPARE(cardsOf(kBook).at(1).note, u"Importata da foto1.jpg"_s);
        QCOMPARE(cardsOf(kBook).at(2).note, u"Importata da foto3.jpg"_s);
        QCOMPARE(readFile(PhotoStore::photoPath(kBook, 3)), readFile(QDir(folder).filePath(u"foto3.jpg"_s)));
        QVERIFY(!pipe->freedAReader());
    }

    // A picture named in bytes that are no UTF-8, as an old camera card or a Windows share names it,
    // found in its folder or named: imported, its title read from its name as Windows-1252.
    void nameThatIsNoUtf8_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("in the folder") << false;
        QTest::newRow("named") << true;
    }
    void nameThatIsNoUtf8() {
        QFETCH(bool, named);
        const QByteArray native = QFile::encodeName(m_shoot->path()) + "/Citt\xE0.jpg";
        const QByteArray photo = jpeg({64, 48}, Qt::darkGreen);
        QVERIFY(writeNativeFile(native, photo));
        // Qt's own removal of the scratch folder passes over such a name.
        const auto removed = qScopeGuard([&] { ::unlink(native.constData()); });
        const QString path = FileNames::decode(native);
        QCOMPARE(Cp1252::readableName(path), m_shoot->filePath(u"Città.jpg"_s));

        const PhotoImport::Plan plan = PhotoImport::gather({named ? path : m_shoot->path()}, false);
        QVERIFY(plan.refused.isEmpty());
        QCOMPARE(plan.pictures.size(), 1);
        QCOMPARE(plan.pictures.first().path, path);
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan);
        QCOMPARE(outcome.positions, QList<int>{2});
        const Card card = cardsOf(kBook).at(1);
        QCOMPARE(card.title, u"Città"_s);
        QCOMPARE(card.note, u"Importata da Città.jpg"_s);
        QCOMPARE(readFile(PhotoStore::photoPath(kBook, 2)), photo);
    }

    // Another copy of the program appends a card between two pictures of the import: the next picture
    // goes after it, and when the card's photo is that very picture, the picture is not imported again.
    void anotherCopyAppendsMeanwhile_data() {
        QTest::addColumn<bool>("nextPicture"); // the card's photo is the next picture's bytes
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("notes"); // of the cards after the book's first
        const QString theirs = QString();
        QTest::newRow("the next picture")
            << true << QList<int>{2, 4}
            << QStringList{u"Importata da foto1.jpg"_s, theirs, u"Importata da foto3.jpg"_s};
        QTest::newRow("another picture")
            << false << QList<int>{2, 4, 5}
            << QStringList{u"Importata da foto1.jpg"_s, theirs, u"Importata da foto2.jpg"_s,
                           u"Importata da foto3.jpg"_s};
    }
    void anotherCopyAppendsMeanwhile() {
        QFETCH(bool, nextPicture);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, notes);
        const PhotoImport::Plan plan = PhotoImport::gather({threePictures()}, false);
        QCOMPARE(plan.pictures.size(), 3);
        const QByteArray theirs =
            nextPicture ? readFile(plan.pictures.at(1).path) : jpeg({50, 50}, Qt::magenta);
        PhotoImport::Options options;
        int appended = 0;
        options.progress = [&](int done, int) {
            if (done == 1)
                appended = AppendingCopy::appendCard(kBook, theirs);
            return true;
        };
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan, options);
        QCOMPARE(appended, 3);
        QCOMPARE(outcome.positions, positions);
        if (nextPicture) {
            QCOMPARE(outcome.duplicates.size(), 1);
            QCOMPARE(outcome.duplicates.first().path, plan.pictures.at(1).path);
            QCOMPARE(outcome.duplicates.first().position, 3);
        } else {
            QVERIFY(outcome.duplicates.isEmpty());
        }
        const QList<Card> cards = cardsOf(kBook);
        QCOMPARE(cards.size(), 1 + notes.size());
        for (int i = 0; i < notes.size(); ++i)
            QCOMPARE(cards[i + 1].note, notes[i]);
        QCOMPARE(cards[2].title, u"Altra copia"_s);
        QCOMPARE(readFile(PhotoStore::photoPath(kBook, 3)), theirs);
        for (const int position : positions) // each card with the photo of its picture
            QCOMPARE(
                readFile(PhotoStore::photoPath(kBook, position)),
                readFile(
                    QDir(m_shoot->filePath(u"tre"_s)).filePath(cards[position - 1].note.section(u' ', 2))));
    }

    // Two copies of the program import the same folder into the book at the same moment: every picture
    // goes in once, by one copy or the other, each card with its own photo, and each copy gives the
    // cards it appended, which together are the new cards of the book.
    void twoImportsAtOnce() {
        constexpr int kPictures = 40;
        const QDir folder(m_shoot->filePath(u"insieme"_s));
        for (int n = 1; n <= kPictures; ++n)
            QVERIFY(writeFile(folder.filePath(u"foto%1.jpg"_s.arg(n)),
                              jpeg({24 + n, 24}, QColor::fromHsv((n * 9) % 360, 255, 200))));
        const QString gate = m_shoot->filePath(u"via"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
        QProcess copies[2];
        for (QProcess& copy : copies) {
            copy.start(QStringLiteral(LUMIVERA_IMPORT_CRASH),
                       {ProgramFolder::path(), kBook, folder.path(), u"together"_s, gate});
            QVERIFY(copy.waitForStarted(60000));
        }
        for (QProcess& copy : copies) {
            while (!copy.canReadLine())
                QVERIFY(copy.waitForReadyRead(60000));
            QCOMPARE(copy.readLine(), QByteArray("pronto\n"));
        }
        // Both copies wait at the gate with the pictures looked at; one byte lets them go together.
        const int opening = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(opening >= 0);
        QCOMPARE(::write(opening, "x", 1), ssize_t(1));
        ::close(opening);

        QList<int> byCopy[2];
        for (int c = 0; c < 2; ++c) {
            QVERIFY(copies[c].waitForFinished(300000));
            QCOMPARE(copies[c].exitStatus(), QProcess::NormalExit);
            QCOMPARE(copies[c].exitCode(), 0);
            for (const QByteArray& line : copies[c].readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    byCopy[c] << line.toInt();
        }
        QList<int> both = byCopy[0] + byCopy[1];
        std::sort(both.begin(), both.end());
        QList<int> newCards;
        for (int position = 2; position <= 1 + kPictures; ++position)
            newCards << position;
        QCOMPARE(both, newCards); // no card twice, none left out

        const QList<Card> cards = cardsOf(kBook);
        QCOMPARE(cards.size(), 1 + kPictures);
        QStringList notes;
        for (int position = 2; position <= 1 + kPictures; ++position) {
            const QString note = cards[position - 1].note;
            notes << note;
            QCOMPARE(readFile(PhotoStore::photoPath(kBook, position)),
                     readFile(folder.filePath(note.section(u' ', 2))));
        }
        notes.sort();
        QStringList pictures;
        for (int n = 1; n <= kPictures; ++n)
            pictures << u"Importata da foto%1.jpg"_s.arg(n);
        pictures.sort();
        QCOMPARE(notes, pictures);
    }

    // A disk that fills at any one step of the import, under the photos or under the archive: the
    // cards already appended are whole, each with its photo, the import says where it stopped, and
    // running it again once there is room brings in exactly the rest, in order.
    void diskFillingHalfWay_data() {
        QTest::addColumn<bool>("photos"); // the step is one of the photos' (else one of the archive's)
        QTest::addColumn<int>("step");
        const auto [photoSteps, archiveSteps] = countSteps();
        QVERIFY(photoSteps > 0 && archiveSteps > 0);
        for (int step = 1; step <= photoSteps; ++step)
            QTest::addRow("photos, step %d", step) << true << step;
        for (int step = 1; step <= archiveSteps; ++step)
            QTest::addRow("archive, step %d", step) << false << step;
    }
    void diskFillingHalfWay() {
        QFETCH(bool, photos);
        QFETCH(int, step);
        const PhotoImport::Plan plan = PhotoImport::gather({threePictures()}, false);
        QCOMPARE(plan.pictures.size(), 3);
        PhotoImport::Outcome outcome;
        {
            std::optional<FaultyReplacer> fullPhotos;
            std::optional<FaultyFileSystem> fullArchive;
            if (photos)
                fullPhotos.emplace(step, FaultyFileSystem::Kind::DiskFull);
            else
                fullArchive.emplace(step, FaultyFileSystem::Kind::DiskFull);
            try {
                outcome = PhotoImport::run(kBook, plan);
            } catch (const ArchiveError&) {
                // The very first opening of the book failed: nothing was imported.
                QVERIFY(!photos);
            }
        }
        const int imported = int(outcome.positions.size());
        if (!outcome.stoppedBy.isEmpty())
            QCOMPARE(outcome.notTried, 3 - imported);
        checkWholeCards(plan, imported);
        // The photos written for cards whose records could not follow are gone with them.
        QCOMPARE(QDir(PhotoStore::folder()).entryList({kBook + u"_Foto_*"_s}, QDir::Files).size(),
                 1 + imported);

        outcome = PhotoImport::run(kBook, plan);
        QCOMPARE(outcome.stoppedBy, QString());
        QCOMPARE(outcome.duplicates.size(), imported);
        checkWholeCards(plan, 3);
    }

    // The import stopped dead (SIGKILL) at any one step, as a crash or a power cut stops it: the same.
    void crashHalfWay_data() {
        QTest::addColumn<QString>("seam");
        QTest::addColumn<int>("step");
        const auto [photoSteps, archiveSteps] = countSteps();
        for (int step = 1; step <= photoSteps; ++step)
            QTest::addRow("photos, step %d", step) << u"photos"_s << step;
        for (int step = 1; step <= archiveSteps; ++step)
            QTest::addRow("archive, step %d", step) << u"archive"_s << step;
    }
    void crashHalfWay() {
        QFETCH(QString, seam);
        QFETCH(int, step);
        const QString shoot = threePictures();
        QProcess crasher;
        crasher.start(QStringLiteral(LUMIVERA_IMPORT_CRASH),
                      {ProgramFolder::path(), kBook, shoot, seam, QString::number(step)});
        QVERIFY(crasher.waitForFinished(60000));
        QCOMPARE(crasher.exitStatus(), QProcess::CrashExit);
        const PhotoImport::Plan plan = PhotoImport::gather({shoot}, false);
        const int imported = int(cardsOf(kBook).size()) - 1;
        checkWholeCards(plan, imported);
        // The check finds what a crash leaves and nothing else: a record cut short, the photos of the
        // cards the crash kept from being appended, a temporary file; and the cards still to complete.
        for (const BookCheck::Finding& finding : BookCheck::run(kBook))
            QVERIFY2(finding.kind == BookCheck::Finding::CutRecord ||
                         finding.kind == BookCheck::Finding::StrayPhoto ||
                         finding.kind == BookCheck::Finding::LeftoverFile ||
                         finding.kind == BookCheck::Finding::IncompleteCard,
                     qPrintable(finding.text));
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan);
        QCOMPARE(outcome.stoppedBy, QString());
        QCOMPARE(outcome.duplicates.size(), imported);
        checkWholeCards(plan, 3);
        // The photo written again where the crash stopped its write took away the temporary file.
        QCOMPARE(QDir(PhotoStore::folder()).entryList({u".lumivera-*"_s}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A shoot of 32 photos costs the disk about one sync per photo, as copying the files would: each
    // photo's content is made durable on its own, the names and the records once per batch.
    void importSyncsAboutOncePerPhoto() {
        constexpr int kPictures = 32;
        const QDir folder(m_shoot->filePath(u"trentadue"_s));
        for (int n = 1; n <= kPictures; ++n)
            QVERIFY(writeFile(folder.filePath(u"foto%1.jpg"_s.arg(n, 2, 10, QChar(u'0'))),
                              jpeg({16 + n, 16}, QColor::fromHsv((n * 11) % 360, 255, 200))));
        const PhotoImport::Plan plan = PhotoImport::gather({folder.path()}, false);
        QCOMPARE(plan.pictures.size(), kPictures);
        PhotoImport::Outcome outcome;
        int syncs = 0;
        {
            SyncCounter counter;
            outcome = PhotoImport::run(kBook, plan);
            syncs = counter.syncs;
        }
        QCOMPARE(outcome.stoppedBy, QString());
        QCOMPARE(outcome.positions.size(), kPictures);
        QVERIFY2(syncs <= kPictures + 8, qPrintable(u"%1 syncs"_s.arg(syncs)));
        const QList<Card> cards = cardsOf(kBook);
        QCOMPARE(cards.size(), 1 + kPictures);
        for (int n = 1; n <= kPictures; ++n) {
            const QString name = u"foto%1.jpg"_s.arg(n, 2, 10, QChar(u'0'));
            QCOMPARE(cards[n].note, u"Importata da "_s + name);
            QCOMPARE(readFile(PhotoStore::photoPath(kBook, n + 1)), readFile(folder.filePath(name)));
        }
    }

    // The progress callback may stop the import between two pictures.
    void progressCanStopTheImport() {
        const PhotoImport::Plan plan = PhotoImport::gather({threePictures()}, false);
        QList<int> seen;
        PhotoImport::Options options;
        options.progress = [&](int done, int total) {
            seen << done;
            return !(done == 2 && total == 3);
        };
        const PhotoImport::Outcome outcome = PhotoImport::run(kBook, plan, options);
        QCOMPARE(seen, (QList<int>{1, 2}));
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.notTried, 1);
        checkWholeCards(plan, 2);
    }

private:
    // Three photos of distinct colours taken a minute apart, in a folder of their own.
    QString threePictures() {
        const QString folder = QDir(m_shoot->path()).filePath(u"tre"_s);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QString path = QDir(folder).filePath(u"foto%1.jpg"_s.arg(i + 1));
            if (!QFileInfo::exists(path)) {
                writeFile(path, jpeg({64, 48}, colours[i]));
                setModified(path, QDateTime(QDate(2024, 1, 1), QTime(10, i)));
            }
        }
        return folder;
    }

    // The operations a clean import of the three pictures takes under each seam; the book is put
    // back as it was afterwards.
    std::pair<int, int> countSteps() {
        const std::unique_ptr<QTemporaryDir> scratch = scratchProgramFolder();
        m_shoot = std::make_unique<QTemporaryDir>();
        if (!bookWithOneCard(jpeg({40, 30}, Qt::yellow)))
            return {};
        const PhotoImport::Plan plan = PhotoImport::gather({threePictures()}, false);
        FaultyReplacer photos(0, FaultyFileSystem::Kind::DiskFull);
        FaultyFileSystem archive(0, FaultyFileSystem::Kind::DiskFull);
        PhotoImport::run(kBook, plan);
        return {photos.operations(), archive.operations()};
    }

    // The book holds its first card and then the first `imported` pictures of the plan, each with its
    // very bytes as its photo, and no photo file that belongs to no card.
    void checkWholeCards(const PhotoImport::Plan& plan, int imported) {
        const QList<Card> cards = cardsOf(kBook);
        QCOMPARE(cards.size(), 1 + imported);
        QCOMPARE(readFile(PhotoStore::photoPath(kBook, 1)), m_inBook);
        for (int i = 0; i < imported; ++i) {
            QCOMPARE(cards[i + 1].note, u"Importata da foto%1.jpg"_s.arg(i + 1));
            QCOMPARE(readFile(PhotoStore::photoPath(kBook, i + 2)), readFile(plan.pictures.at(i).path));
        }
        // A photo written for a card whose record never followed (the batch that a crash cut short) is
        // the very picture that card would have had, and is replaced by the next import.
        for (const QString& name : photoFiles()) {
            const int position = name.section(u'_', 2, 2).section(u'.', 0, 0).toInt();
            QVERIFY2(position <= 1 + plan.pictures.size(), qPrintable(name));
            if (position > 1 + imported)
                QCOMPARE(readFile(PhotoStore::photoPath(kBook, position)),
                         readFile(plan.pictures.at(position - 2).path));
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_shoot;
    QByteArray m_inBook;
};

QTEST_GUILESS_MAIN(TestPhotoImport)
#include "tst_photoimport.moc"
