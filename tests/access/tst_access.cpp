// Access control: the scrambling, the password store with its normal form and comparison rule, the
// login window and the change-password window.
#include "FakeMessages.h"
#include "PipeWatchdog.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "access/core/PasswordStore.h"
#include "access/core/Scrambler.h"
#include "access/windows/ChangePasswordWindow.h"
#include "access/windows/LoginWindow.h"
#include "app/Application.h"
#include "app/LauncherWindow.h"
#include "app/WindowSet.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"
#include "ui/Picture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The initial password in its normal form. The tests type it in lower case as "lucepiumavelox" and
// expect normalForm to turn that into this value.
const QString kInitial = u"LUCEPIUMAVELOX"_s;

// An unopenable path, such as a missing file or a folder, gives an empty array. Tests that compare
// contents before and after therefore check existence separately where the difference matters.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes without going through PasswordStore or QSettings, so a test can plant an exact
// stored form, including a damaged one. It returns true only when the file opened and every byte
// was written.
bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Types text key by key, as a keyboard would, accented and non-Latin letters included.
void type(QWidget* widget, const QString& text) {
    // Each UTF-16 unit goes out as its upper-case code cast to Qt::Key, with the unit itself as
    // the event text. The line edit inserts the text, so case is kept: 'é' sends key 0xC9 with
    // text "é".
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Random texts of the given length over the codes the scrambling serves, the same at every run.
QString narrowText(int length, quint32 seed) {
    // Seeding with the given number makes each text repeat across runs. roundTrip_data seeds with
    // the length, so every row gets a text of its own.
    QRandomGenerator random(seed);
    QString text;
    // bounded(256) yields codes 0 to 255, the whole Latin-1 range, NUL and control characters
    // included.
    for (int i = 0; i < length; ++i)
        text += QChar(char16_t(random.bounded(256)));
    return text;
}

// A store the disk will not let be replaced: the replacement of the store cannot even be started,
// as on a folder where nothing new can be made. Other files are replaced as usual.
class RefusingReplacer final : public FileReplacer {
public:
    // Installs itself as the process-wide replacer when constructed and uninstalls itself in the
    // destructor, so its lifetime bounds the refusal. The test keeps it in m_refusing, which
    // cleanup resets before anything else.
    explicit RefusingReplacer(QString refused)
        : m_refused(std::move(refused)) {
        setFileReplacer(this);
    }
    ~RefusingReplacer() override { setFileReplacer(nullptr); }

    // Only a path equal to m_refused as a string is refused. Any other path goes to
    // realFileReplacer(), including the same file spelled differently.
    std::unique_ptr<ReplaceFile> replace(const QString& path) override {
        if (path != m_refused)
            return realFileReplacer().replace(path);
        // Every step reports failure, so a writer stops at open() and the file on disk is never
        // touched. errorString supplies the system's English words, which
        // storeFailuresSayWhyInItalian expects inside brackets after an Italian reason.
        class Refused final : public ReplaceFile {
        public:
            bool open() override { return false; }
            bool write(QByteArrayView) override { return false; }
            bool commit() override { return false; }
            void cancel() override {}
            QString errorString() const override { return QStringLiteral("Permission denied"); }
        };
        return std::make_unique<Refused>();
    }

private:
    // The path as given to the constructor, compared verbatim in replace().
    QString m_refused;
};

} // namespace

// Each test function and data row gets its own temporary program folder and a fresh WindowSet, and
// drives the windows with synthetic key and mouse events. FakeMessages objects record the messages
// the code asks to show, with their text and kind.
class TestAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new empty folder for every test function and data row. ProgramFolder points at it, so
    // ProgramFolder::passwordStore() always starts out absent.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        ProgramFolder::setPath(m_folder->path());
    }
    // The order matters. The refusing replacer goes first so no later step is refused, then the
    // windows are destroyed. The folder is removed only once no modal or visible window remains;
    // QTRY_VERIFY waits for deferred closes to run.
    void cleanup() {
        m_refusing.reset();
        m_windows.reset();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(visibleWindows().isEmpty());
        m_folder.reset();
    }

    // --- Scrambling ------------------------------------------------------------------------------
    void emptyTextBothWays() {
        // QCOMPARE against QString() also passes for an empty non-null string, because QString
        // equality ignores null-ness.
        QCOMPARE(Scrambler::scramble(u""), QString());
        QCOMPARE(Scrambler::unscramble(u""), QString());
    }

    // Lengths 254 and 255 sit at the top of what storable accepts (255 is Yes, 256 is TooLong).
    // The fixed rows cover every code from 0 to 254 once, and code 255 at the longest storable
    // length.
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        // addRow formats the row name from the length, for example "17 characters".
        for (int length : {1, 2, 17, 128, 254, 255})
            QTest::addRow("%d characters", length) << narrowText(length, quint32(length));
        QString everyCode;
        for (int code = 0; code < 255; ++code)
            everyCode += QChar(char16_t(code));
        QTest::newRow("codes 0 to 254") << everyCode;
        QTest::newRow("code 255 repeated") << QString(255, QChar(char16_t(0xFF)));
        QTest::newRow("accented, case kept") << u"Perché Così àÀéÉ"_s;
    }
    void roundTrip() {
        QFETCH(QString, text);
        // Each character must become exactly two digits: 4 characters give 8 digits, 255 give 510.
        const QString digits = Scrambler::scramble(text);
        QCOMPARE(digits.size(), 2 * text.size());
        QCOMPARE(Scrambler::unscramble(digits), text);
    }

    // The key moves on after each character, so repeats do not show in the digits.
    void equalCharactersDiffer() {
        // If the key stayed fixed, four equal characters would give one repeated pair and the set
        // would hold a single entry instead of 4.
        const QString digits = Scrambler::scramble(u"AAAA");
        QCOMPARE(digits.size(), 8);
        QSet<QString> pairs;
        for (int i = 0; i < 4; ++i)
            pairs.insert(digits.mid(2 * i, 2));
        QCOMPARE(pairs.size(), 4);
    }

    void digitsWrittenUpperReadInAnyCase() {
        // The digits of this seeded text contain A–F, as the second check confirms, so toLower
        // really changes them before they are decoded.
        const QString text = narrowText(200, 7);
        const QString digits = Scrambler::scramble(text);
        QVERIFY(QRegularExpression(u"^[0-9A-F]+$"_s).match(digits).hasMatch());
        QVERIFY(digits.contains(QRegularExpression(u"[A-F]"_s)));
        QCOMPARE(Scrambler::unscramble(digits.toLower()), text);
    }

    void oddLastDigitIgnored() {
        // A lone trailing digit is dropped. "LUCE" gives 8 digits, and with a '7' appended it
        // still decodes to "LUCE"; a single digit alone decodes to an empty string.
        const QString digits = Scrambler::scramble(u"LUCE");
        QCOMPARE(Scrambler::unscramble(QString(digits + u'7')), u"LUCE"_s);
        QCOMPARE(Scrambler::unscramble(u"7"), QString());
    }

    // Each row contains at least one pair that is not two hexadecimal digits. The last row shows
    // the whole call throws even when every earlier pair is good, so no partial text is returned.
    void nonHexPairFails_data() {
        QTest::addColumn<QString>("digits");
        const QString good = Scrambler::scramble(u"LUCE");
        // good.left(4) keeps two whole pairs. The blank then shifts the pairing, so a later pair
        // contains a blank.
        QTest::newRow("blank between two pairs") << QString(good.left(4) + u' ' + good.mid(4));
        QTest::newRow("letter past F") << u"8G52"_s;
        // A sign followed by a digit is not two hexadecimal digits, and the row requires it to be
        // refused.
        QTest::newRow("sign") << u"+152"_s;
        QTest::newRow("bad last pair, nothing decoded") << QString(good + u"ZZ"_s);
    }
    void nonHexPairFails() {
        QFETCH(QString, digits);
        QVERIFY_THROWS_EXCEPTION(Scrambler::ConversionError, Scrambler::unscramble(digits));
    }

    // The delivered store was written with these digits: a change of the constants would lock out
    // every installed copy.
    void initialPasswordDigits() {
        // Pins the exact digits for kInitial, so the scrambling must stay the same character for
        // character across builds.
        QCOMPARE(Scrambler::scramble(kInitial), u"8F528413E901ED9530BFA605EEEC"_s);
    }

    // --- Normal form and comparison ---------------------------------------------------------------
    void normalForm_data() {
        // The rows require normalForm to trim outer blanks and control characters, keep inner
        // blanks, and upper-case a–z. Other letters keep their case: "perché È" becomes "PERCHé
        // È".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normal");
        QTest::newRow("lower case") << u"lucepiumavelox"_s << kInitial;
        QTest::newRow("mixed case and blanks") << u"  LucePiumaVelox \t"_s << kInitial;
        QTest::newRow("control characters trimmed") << u"\x01luce\x1f"_s << u"LUCE"_s;
        QTest::newRow("inner blank kept") << u" a b "_s << u"A B"_s;
        QTest::newRow("accented letters keep their case") << u"perché È"_s << u"PERCHé È"_s;
        // QChar::isSpace counts U+00A0 as a space, so a plain trimmed() would remove it. The
        // store's trimming must therefore be narrower than QString::trimmed.
        QTest::newRow("no-break space is not trimmed") << u"\u00A0a"_s << u"\u00A0A"_s;
    }
    void normalForm() {
        QFETCH(QString, typed);
        QFETCH(QString, normal);
        QCOMPARE(PasswordStore::normalForm(typed), normal);
    }

    // The rows require that the case of a–z and outer blanks do not matter, that the case of
    // accented letters does, and that a blank entry never matches an empty stored value.
    void comparisonRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("correct");
        QTest::newRow("lower case") << u"lucepiumavelox"_s << kInitial << true;
        QTest::newRow("blanks around") << u" LUCEPIUMAVELOX  "_s << kInitial << true;
        QTest::newRow("other password") << u"lucepiuma"_s << kInitial << false;
        QTest::newRow("accented letter in other case") << u"perchÉ"_s << u"PERCHé"_s << false;
        QTest::newRow("accented letter in same case") << u"perché"_s << u"PERCHé"_s << true;
        // Blanks normalise to an empty string, which would equal an empty stored value. The row
        // demands false, so an empty store lets nobody in.
        QTest::newRow("blank typed, nothing stored") << u"  "_s << QString() << false;
    }
    void comparisonRule() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, correct);
        QCOMPARE(PasswordStore::isCorrect(typed, stored), correct);
    }

    // --- Store -----------------------------------------------------------------------------------
    void missingPartsReadEmpty_data() {
        // Each row leaves readPassword nothing to decode: no file at all, a file without the
        // [Accesso] section, or the section without its Valore key.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("no section") << QByteArray("[Altro]\nValore=8F528413\n") << true;
        QTest::newRow("no key") << QByteArray("[Accesso]\nChiave=8F528413\n") << true;
    }
    void missingPartsReadEmpty() {
        QFETCH(QByteArray, content);
        QFETCH(bool, fileExists);
        const QString path = ProgramFolder::passwordStore();
        if (fileExists)
            QVERIFY(writeRaw(path, content));
        // Snapshot of the folder's entries, to prove afterwards that reading created no file, lock
        // or temporary.
        const QStringList before = entriesOf(m_folder->path());

        // Here reading must return an empty string rather than throw, and must leave the file byte
        // for byte as written.
        QCOMPARE(PasswordStore(path).readPassword(), QString());
        QCOMPARE(entriesOf(m_folder->path()), before);
        QCOMPARE(QFile::exists(path), fileExists);
        if (fileExists)
            QCOMPARE(contentOf(path), content);
    }

    void nonDecodingValueFails_data() {
        QTest::addColumn<QByteArray>("content");
        // Unlike a missing part, a value that is present but does not decode must make
        // readPassword throw PasswordStoreError, and the failed read must not rewrite the file.
        QTest::newRow("blank between pairs") << QByteArray("[Accesso]\nValore=8F52 8413\n");
        QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\nValore=8F52XY13\n");
        QTest::newRow("comma between pairs") << QByteArray("[Accesso]\nValore=8F,528413\n");
    }
    void nonDecodingValueFails() {
        QFETCH(QByteArray, content);
        const QString path = ProgramFolder::passwordStore();
        QVERIFY(writeRaw(path, content));
        QVERIFY_THROWS_EXCEPTION(PasswordStoreError, PasswordStore(path).readPassword());
        QCOMPARE(contentOf(path), content);
    }

    void folderInPlaceOfTheStoreFailsToRead() {
        // A directory with the store's file name, which is "unins000.dll" in the program folder as
        // writtenAsUpperCaseDigits shows, must make reading throw.
        QVERIFY(QDir(m_folder->path()).mkdir(u"unins000.dll"_s));
        QVERIFY_THROWS_EXCEPTION(PasswordStoreError,
                                 PasswordStore(ProgramFolder::passwordStore()).readPassword());
    }

    // A pipe under the store's name is named, never waited on: reading and writing fail with the
    // reason, and the pipe stays.
    void pipeInPlaceOfTheStoreFailsAtOnce() {
        // Opening a FIFO for reading blocks until a writer appears, so the store has to look at
        // the file type before opening anything. freedAReader is checked at the end to be false.
        const QString path = ProgramFolder::passwordStore();
        PipeWatchdog pipe(path);
        QVERIFY(pipe.made());
        // Reading and writing must both fail with exactly this text, with the path in double
        // quotes.
        const QString said =
            u"Impossibile leggere l'archivio della password \"%1\": non è un file ma una pipe (FIFO)"_s.arg(
                path);
        try {
            PasswordStore(path).readPassword();
            QFAIL("the pipe was read as a store");
        } catch (const PasswordStoreError& error) {
            QCOMPARE(error.text(), said);
        }
        try {
            PasswordStore(path).writePassword(u"NUOVA"_s);
            QFAIL("the pipe was replaced");
        } catch (const PasswordStoreError& error) {
            QCOMPARE(error.text(), said);
        }
        // With the pipe in place, holdsInitialPassword must answer false rather than throw.
        QVERIFY(!PasswordStore(path).holdsInitialPassword());
        QVERIFY(!pipe.freedAReader());
        // The FIFO is still there afterwards: the failed write did not replace it with a regular
        // file.
        QVERIFY(!QFileInfo(path).isFile());
    }

    void writtenAsUpperCaseDigits() {
        // Writing into an empty folder leaves only the store, so no temporary or backup file
        // remains.
        const QString path = ProgramFolder::passwordStore();
        PasswordStore(path).writePassword(kInitial);
        QCOMPARE(entriesOf(m_folder->path()), QStringList{u"unins000.dll"_s});
        // Reading back with a plain QSettings checks the layout on disk: one group, "Accesso",
        // holding the scrambled digits under "Valore".
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.childGroups(), QStringList{u"Accesso"_s});
        QCOMPARE(raw.value(u"Accesso/Valore"_s).toString(), Scrambler::scramble(kInitial));
        // A fresh store object reads back exactly what was written.
        QCOMPARE(PasswordStore(path).readPassword(), kInitial);
    }

    // Edits that the store tolerates: digits in lower case, a stray last digit, blanks in the password.
    void storedValueVariants_data() {
        // Each value is written raw under [Accesso] with CRLF line ends, and must read back as the
        // given password.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password");
        const QString digits = Scrambler::scramble(kInitial);
        QTest::newRow("lower-case digits") << digits.toLower() << kInitial;
        // The extra fifth digit is ignored, as in oddLastDigitIgnored, so the read still gives
        // kInitial.
        QTest::newRow("odd digit count") << QString(digits + u'5') << kInitial;
        // The blanks are inside the scrambled text, so the store must strip them after decoding: "
        // \tLUCE  " reads back as "LUCE".
        QTest::newRow("blanks decoded around") << Scrambler::scramble(u" \tLUCE  ") << u"LUCE"_s;
        // An empty Valore reads as an empty password, the same as a missing key.
        QTest::newRow("empty value") << QString() << QString();
    }
    void storedValueVariants() {
        QFETCH(QString, value);
        QFETCH(QString, password);
        const QString path = ProgramFolder::passwordStore();
        // toLatin1 is enough because every value in the rows consists of hexadecimal digits only.
        QVERIFY(writeRaw(path, "[Accesso]\r\nValore=" + value.toLatin1() + "\r\n"));
        QCOMPARE(PasswordStore(path).readPassword(), password);
    }

    void writeKeepsTheRestOfTheFile() {
        const QString path = ProgramFolder::passwordStore();
        // The file holds another section and another key in the same section besides Valore.
        // Writing must change Valore alone.
        QVERIFY(writeRaw(path, "[Altro]\nChiave=uno\n[Accesso]\nValore=00\nNota=due\n"));
        PasswordStore(path).writePassword(u"NUOVA"_s);
        QCOMPARE(PasswordStore(path).readPassword(), u"NUOVA"_s);
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value(u"Altro/Chiave"_s).toString(), u"uno"_s);
        QCOMPARE(raw.value(u"Accesso/Nota"_s).toString(), u"due"_s);
    }

    void failedWriteKeepsTheEarlierPassword_data() {
        // Two ways for a write to fail: a directory at the store's path, or a readable store whose
        // replacement the RefusingReplacer refuses.
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("folder where the file should be") << true;
        QTest::newRow("replacement cannot be created") << false;
    }
    void failedWriteKeepsTheEarlierPassword() {
        QFETCH(bool, folderInPlace);
        const QString path = ProgramFolder::passwordStore();
        if (folderInPlace) {
            QVERIFY(QDir(m_folder->path()).mkdir(u"unins000.dll"_s));
        } else {
            makeUnreplaceableStore(kInitial);
        }
        // A failed write must add and remove no entry in the folder.
        const QStringList before = entriesOf(m_folder->path());
        QVERIFY_THROWS_EXCEPTION(PasswordStoreError, PasswordStore(path).writePassword(u"NUOVA"_s));
        QCOMPARE(entriesOf(m_folder->path()), before);
        if (folderInPlace) {
            // The directory is left in place, not removed to make room for a file.
            QVERIFY(QFileInfo(path).isDir());
        } else {
            // Read twice: the refused value must not linger anywhere in the program either.
            QCOMPARE(PasswordStore(path).readPassword(), kInitial);
            QCOMPARE(PasswordStore(path).readPassword(), kInitial);
        }
    }

    // A store that cannot be written says which file and why: the system's words in Italian, its own
    // after them in brackets (Qt's translation of them where it has one), never bare in English.
    void storeFailuresSayWhyInItalian_data() {
        // obstacle selects how the write is made to fail. said is the start of the expected
        // message, ending just before the bracketed words of the system.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("said"); // up to the system's own words
        QTest::newRow("folder where the file should be")
            << u"folder"_s
            << u"Impossibile leggere l'archivio della password \"%1\": al suo posto c'è una cartella ("_s;
        QTest::newRow("replacement refused by the disk")
            << u"unreplaceable"_s
            << u"Impossibile scrivere l'archivio della password \"%1\": accesso negato ("_s;
        QTest::newRow("folder of the store missing")
            << u"no folder"_s
            << u"Impossibile scrivere l'archivio della password \"%1\": il file o la cartella non esiste ("_s;
    }
    void storeFailuresSayWhyInItalian() {
        QFETCH(QString, obstacle);
        QFETCH(QString, said);
        // In the third case the path points into a "manca" subfolder that is never created.
        QString path = ProgramFolder::passwordStore();
        if (obstacle == u"folder"_s)
            QVERIFY(QDir(m_folder->path()).mkdir(u"unins000.dll"_s));
        else if (obstacle == u"unreplaceable"_s)
            makeUnreplaceableStore(kInitial);
        else
            path = m_folder->filePath(u"manca/unins000.dll"_s);
        try {
            PasswordStore(path).writePassword(u"NUOVA"_s);
            QFAIL("the store was written");
        } catch (const PasswordStoreError& error) {
            // Checking the start with the path filled in, and the closing bracket at the end,
            // fixes the Italian lead without pinning the wording inside the brackets.
            QVERIFY2(error.text().startsWith(said.arg(path)), qPrintable(error.text()));
            QVERIFY2(error.text().endsWith(u')'), qPrintable(error.text()));
        }
    }

    // The rows require storable to answer Yes up to 255 characters with codes up to U+00FF,
    // TooLong at 256 characters, and WideCharacter for any code above U+00FF. The verdict travels
    // as int, a type the data table takes as is.
    void unstorablePasswordsAreRefused_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("verdict");
        QTest::newRow("255 characters") << QString(255, u'A') << int(PasswordStore::Storable::Yes);
        QTest::newRow("codes up to U+00FF") << u"ÿ\x01À~"_s << int(PasswordStore::Storable::Yes);
        QTest::newRow("256 characters") << QString(256, u'A') << int(PasswordStore::Storable::TooLong);
        QTest::newRow("euro sign") << u"PREZZO€"_s << int(PasswordStore::Storable::WideCharacter);
        QTest::newRow("Cyrillic") << u"ПАРОЛЬ"_s << int(PasswordStore::Storable::WideCharacter);
    }
    void unstorablePasswordsAreRefused() {
        QFETCH(QString, password);
        QFETCH(int, verdict);
        // The verdict is checked directly first, then through the write path.
        QCOMPARE(int(PasswordStore::storable(password)), verdict);
        const QString path = ProgramFolder::passwordStore();
        // An earlier password is stored first, so a refused write can be seen to leave it in
        // place.
        PasswordStore(path).writePassword(kInitial);
        if (verdict == int(PasswordStore::Storable::Yes)) {
            PasswordStore(path).writePassword(password);
            QCOMPARE(PasswordStore(path).readPassword(), password);
        } else {
            // writePassword must itself refuse, by throwing, what storable refuses; a check in the
            // window is not enough.
            QVERIFY_THROWS_EXCEPTION(PasswordStoreError, PasswordStore(path).writePassword(password));
            QCOMPARE(PasswordStore(path).readPassword(), kInitial);
        }
    }

    // --- Login window ----------------------------------------------------------------------------
    void loginLayout_data() {
        // Fixed geometries, each relative to the control's parent, for the login window's
        // controls.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("panel") << u"panContainer"_s << QRect(14, 13, 360, 378);
        QTest::newRow("background") << u"shpSfondo"_s << QRect(8, 8, 344, 265);
        QTest::newRow("picture") << u"imgLogo"_s << QRect(16, 16, 328, 160);
        QTest::newRow("entry area") << u"shpTitolo"_s << QRect(16, 184, 328, 81);
        QTest::newRow("frame") << u"effPassword"_s << QRect(32, 218, 238, 30);
        QTest::newRow("field") << u"txtPassword"_s << QRect(36, 222, 230, 22);
        QTest::newRow("OK") << u"cmdOK"_s << QRect(280, 216, 49, 33);
        QTest::newRow("exit") << u"cmdEsci"_s << QRect(8, 338, 146, 32);
        QTest::newRow("change") << u"btnCambiaPassword"_s << QRect(205, 338, 146, 32);
    }
    void loginLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The window is never shown here, so these geometries must already be set by the
        // constructor.
        LoginWindow window;
        auto* control = window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void loginAtCreation() {
        LoginWindow window;
        // Right after construction the logo is loaded, the frame round the field is hidden, and OK
        // is disabled while the field is empty.
        QCOMPARE(window.size(), QSize(388, 405));
        QVERIFY(window.findChild<Picture*>(u"imgLogo"_s)->isLoaded());
        QCOMPARE(window.findChild<QLabel*>(u"lblRigo05"_s)->pos(), QPoint(36, 200));
        QCOMPARE(window.findChild<QLabel*>(u"lblRigo05"_s)->text(), u"Immetti la password e premi OK."_s);
        auto* field = window.findChild<QLineEdit*>(u"txtPassword"_s);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->font().family(), u"Verdana"_s);
        QCOMPARE(field->font().pointSize(), 14);
        QVERIFY(field->font().bold());
        QVERIFY(window.findChild<QWidget*>(u"effPassword"_s)->isHidden());
        const QList<std::pair<QString, QString>> buttons = {
            {u"cmdOK"_s, u"OK"_s}, {u"cmdEsci"_s, u"Esci"_s}, {u"btnCambiaPassword"_s, u"Cambia password"_s}};
        for (const auto& [name, text] : buttons) {
            auto* button = window.findChild<QPushButton*>(name);
            QCOMPARE(button->text(), text);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
        QVERIFY(!window.findChild<QPushButton*>(u"cmdOK"_s)->isEnabled());
    }

    void loginShowsWithTheFocusInTheField() {
        // showLogin waits until the window is active, so focus can be checked. The field's frame
        // shows while the field has the focus.
        showLogin();
        QTRY_VERIFY(field(u"txtPassword"_s)->hasFocus());
        QVERIFY(m_windows->login()->findChild<QWidget*>(u"effPassword"_s)->isVisible());
        // Tab order: field, OK, exit, change.
        type(field(u"txtPassword"_s), u"x"_s);
        for (const QString& next : {u"cmdOK"_s, u"cmdEsci"_s, u"btnCambiaPassword"_s}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Once the focus has left the field the frame is hidden again, so the frame follows the
        // field's focus.
        QVERIFY(!m_windows->login()->findChild<QWidget*>(u"effPassword"_s)->isVisible());
    }

    // The logo names the initial password, in its own red, only while the store holds it: not once
    // another password is stored (here or by another copy of the program), nor when the store is
    // missing or damaged, since then the initial password lets nobody in either.
    void logoNamesTheInitialPasswordOnlyWhileStored_data() {
        // A row with an empty stored value and damaged false has no store at all. The damaged row
        // writes a value with a blank between two pairs instead.
        QTest::addColumn<QString>("stored"); // empty: no store
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("named");
        QTest::newRow("initial password") << kInitial << false << true;
        QTest::newRow("another password") << u"SEGRETO"_s << false << false;
        QTest::newRow("no store") << QString() << false << false;
        QTest::newRow("store that does not decode") << QString() << true << false;
    }
    void logoNamesTheInitialPasswordOnlyWhileStored() {
        QFETCH(QString, stored);
        QFETCH(bool, damaged);
        QFETCH(bool, named);
        if (damaged)
            QVERIFY(writeRaw(ProgramFolder::passwordStore(), "[Accesso]\nValore=8F52 8413\n"));
        else if (!stored.isEmpty())
            storePassword(stored);
        showLogin();
        // The line must paint at least 50 pixels of that red. Without it no pixel may match, so
        // the logo picture itself holds none.
        if (named)
            QVERIFY(initialPasswordPixels() >= 50);
        else
            QCOMPARE(initialPasswordPixels(), 0);
    }

    void changingThePasswordTakesTheLineAway() {
        FakeMessages messages;
        storePassword(kInitial);
        showLogin();
        QVERIFY(initialPasswordPixels() >= 50);
        QTest::mouseClick(button(m_windows->login(), u"btnCambiaPassword"_s), Qt::LeftButton);
        // The old password is typed in lower case and the new one twice. After OK the login comes
        // back, and its logo must lose the line at once, within the same run.
        fill(u"lucepiumavelox"_s, u"segreto"_s, u"segreto"_s);
        clickOk();
        // Only the login is visible after the change.
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        QCOMPARE(initialPasswordPixels(), 0);

        // Choosing the initial password again brings the line back.
        QTest::mouseClick(button(m_windows->login(), u"btnCambiaPassword"_s), Qt::LeftButton);
        // Storing the initial password again through the same window must bring the line back.
        fill(u"segreto"_s, u"lucepiumavelox"_s, u"lucepiumavelox"_s);
        clickOk();
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        QVERIFY(initialPasswordPixels() >= 50);
    }

    void blanksLeaveOkDisabled_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        // Blanks typed key by key, and control characters inserted as a paste (they cannot be
        // typed), both normalise to nothing. OK must stay disabled, and Return must neither show a
        // message nor leave the login.
        QTest::newRow("typed blanks") << u"   "_s << true;
        QTest::newRow("pasted control characters") << u" \t\x01 "_s << false;
    }
    void blanksLeaveOkDisabled() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        FakeMessages messages;
        storePassword(kInitial);
        showLogin();
        QLineEdit* password = field(u"txtPassword"_s);
        // insert() puts the text in as a paste would, without any key events.
        typed ? type(password, text) : password->insert(text);
        QCOMPARE(password->text(), text);
        QVERIFY(!button(m_windows->login(), u"cmdOK"_s)->isEnabled());
        QTest::keyClick(password, Qt::Key_Return);
        // Return with only blanks in the field does nothing visible.
        QVERIFY(messages.asked.isEmpty());
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
    }

    void rightPasswordOpensTheLauncher_data() {
        // Return in the field and a click on OK must both log in, whatever the case and outer
        // blanks of the typed text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("lower case, OK") << u"lucepiumavelox"_s << false;
        QTest::newRow("lower case, Return") << u"lucepiumavelox"_s << true;
        QTest::newRow("upper case") << u"LUCEPIUMAVELOX"_s << false;
        QTest::newRow("mixed case with blanks around") << u"  LucePiumaVelox  "_s << true;
    }
    void rightPasswordOpensTheLauncher() {
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        FakeMessages messages;
        storePassword(kInitial);
        showLogin();
        QLineEdit* password = field(u"txtPassword"_s);
        type(password, typed);
        QVERIFY(button(m_windows->login(), u"cmdOK"_s)->isEnabled());
        if (byReturn)
            QTest::keyClick(password, Qt::Key_Return);
        else
            QTest::mouseClick(button(m_windows->login(), u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(messages.asked.isEmpty());
        // Only the launcher is visible. The login is hidden, yet its field stays readable with the
        // typed text still in it.
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
        QCOMPARE(password->text(), typed); // kept, hidden with the window
    }

    void wrongPasswordEmptiesTheField_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        // Rows cover both Return and a click. The last row stores a password with a lower-case é
        // and types É, which the comparison rule treats as different.
        QTest::newRow("other password") << kInitial << u"sbagliata"_s << false;
        QTest::newRow("inner blank") << kInitial << u"luce piumavelox"_s << true;
        QTest::newRow("accented letter in other case") << u"PERCHé"_s << u"PERCHÉ"_s << false;
    }
    void wrongPasswordEmptiesTheField() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        FakeMessages messages;
        storePassword(stored);
        showLogin();
        QLineEdit* password = field(u"txtPassword"_s);
        type(password, typed);
        if (byReturn)
            QTest::keyClick(password, Qt::Key_Return);
        else
            QTest::mouseClick(button(m_windows->login(), u"cmdOK"_s), Qt::LeftButton);
        // A wrong password gives exactly one plain message. The field is then emptied and
        // refocused, and OK stays disabled until a character is typed again.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"Attenzione: password errata."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
        QCOMPARE(password->text(), QString());
        // QTRY because the focus comes back only after the message has been handled.
        QTRY_VERIFY(password->hasFocus());
        QVERIFY(!button(m_windows->login(), u"cmdOK"_s)->isEnabled());
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        type(password, u"a"_s);
        QVERIFY(button(m_windows->login(), u"cmdOK"_s)->isEnabled());
    }

    void damagedStoreKeepsTheField_data() {
        QTest::addColumn<QByteArray>("content");
        // The damaged rows keep the initial password's digits but break one pair. The empty row
        // stands for a directory at the store's path and "|" for a FIFO.
        QTest::newRow("blank between pairs")
            << QByteArray("[Accesso]\nValore=8F52 8413E901ED9530BFA605EEEC\n");
        QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\nValore=8F52QQ13E901ED9530BFA605EEEC\n");
        QTest::newRow("folder where the file should be") << QByteArray();
        QTest::newRow("pipe where the file should be") << QByteArray("|");
    }
    void damagedStoreKeepsTheField() {
        QFETCH(QByteArray, content);
        FakeMessages messages;
        std::optional<PipeWatchdog> pipe;
        if (content.isEmpty())
            QVERIFY(QDir(m_folder->path()).mkdir(u"unins000.dll"_s));
        else if (content == "|")
            QVERIFY(pipe.emplace(ProgramFolder::passwordStore()).made());
        else
            QVERIFY(writeRaw(ProgramFolder::passwordStore(), content));
        showLogin();
        QLineEdit* password = field(u"txtPassword"_s);
        // After the reading error the typed text stays and OK stays enabled. A wrong password, by
        // contrast, empties the field.
        type(password, u"lucepiumavelox"_s);
        QTest::mouseClick(button(m_windows->login(), u"cmdOK"_s), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: si è verificato un errore durante la procedura di lettura "
                 u"della password. Si consiglia di reinstallare il software."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
        QCOMPARE(password->text(), u"lucepiumavelox"_s);
        QVERIFY(button(m_windows->login(), u"cmdOK"_s)->isEnabled());
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        // The pipe check applies only to the FIFO row; in the other rows pipe is empty and the
        // condition holds.
        QVERIFY(!pipe || !pipe->freedAReader());
    }

    // Without a stored value every password is wrong, the initial one included, and the login
    // creates no file while reading.
    void noStoreRefusesEveryPassword_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Altro]\nValore=8F528413E901ED9530BFA605EEEC\n");
        QTest::newRow("no key") << QByteArray("[Accesso]\nChiave=8F528413E901ED9530BFA605EEEC\n");
    }
    void noStoreRefusesEveryPassword() {
        QFETCH(QByteArray, content);
        FakeMessages messages;
        if (!content.isEmpty())
            QVERIFY(writeRaw(ProgramFolder::passwordStore(), content));
        const QStringList before = entriesOf(m_folder->path());
        showLogin();
        QLineEdit* password = field(u"txtPassword"_s);
        // Each wrong password empties the field, so the second typing starts from an empty field.
        for (const QString& typed : {u"lucepiumavelox"_s, u"x"_s}) {
            type(password, typed);
            QTest::keyClick(password, Qt::Key_Return);
            QCOMPARE(messages.asked.last().text, u"Attenzione: password errata."_s);
        }
        // Two attempts give exactly two messages, both of them "password errata".
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        QCOMPARE(entriesOf(m_folder->path()), before);
    }

    // Each of the three ways out of the login must end the event loop with exit code 0.
    void leavingTheLoginEndsTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esci") << u"Esci"_s;
        QTest::newRow("system close command") << u"close"_s;
        QTest::newRow("Escape, as Esci") << u"Escape"_s;
    }
    void leavingTheLoginEndsTheProgram() {
        QFETCH(QString, how);
        showLogin();
        // The zero timer makes the action run inside the exec() started below.
        // QCoreApplication::exit called before any loop runs has no effect.
        QTimer::singleShot(0, m_windows->login(), [this, how] {
            if (how == u"Esci"_s)
                QTest::mouseClick(button(m_windows->login(), u"cmdEsci"_s), Qt::LeftButton);
            else if (how == u"Escape"_s)
                QTest::keyClick(field(u"txtPassword"_s), Qt::Key_Escape);
            else
                m_windows->login()->close();
        });
        // If the window fails to end the program, the guard exits with 99 after 20 s. The
        // comparison with 0 then fails instead of the test hanging.
        QTimer guard;
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(visibleWindows().isEmpty());
    }

    void changeButtonSwapsTheWindows() {
        showLogin();
        // Text typed before the switch must be gone when the user comes back from the change
        // window.
        type(field(u"txtPassword"_s), u"qualcosa"_s);
        QTest::mouseClick(button(m_windows->login(), u"btnCambiaPassword"_s), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->changePassword()});
        // Only the change window is visible, and it is not modal.
        QVERIFY(!m_windows->changePassword()->isModal());

        // In this window cmdEsci is "Chiudi". It returns to the login with an empty, focused
        // field, its frame visible, and OK disabled.
        QTest::mouseClick(button(m_windows->changePassword(), u"cmdEsci"_s), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        QLineEdit* password = field(u"txtPassword"_s);
        QCOMPARE(password->text(), QString());
        QTRY_VERIFY(password->hasFocus());
        QVERIFY(m_windows->login()->findChild<QWidget*>(u"effPassword"_s)->isVisible());
        QVERIFY(!button(m_windows->login(), u"cmdOK"_s)->isEnabled());
    }

    // --- Change-password window ------------------------------------------------------------------
    void changeLayout_data() {
        // Geometries of the change window's controls. Each frame is 4 pixels wider than its field
        // on every side: field (16,193,353,22) sits in frame (12,189,361,30).
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("panel") << u"panContainer"_s << QRect(13, 14, 385, 390);
        QTest::newRow("background") << u"shpSfondo"_s << QRect(8, 8, 369, 334);
        QTest::newRow("picture") << u"imgLogo"_s << QRect(16, 16, 353, 148);
        QTest::newRow("old") << u"txtPasswordOld"_s << QRect(16, 193, 353, 22);
        QTest::newRow("new") << u"txtPasswordNew"_s << QRect(16, 249, 353, 22);
        QTest::newRow("confirmation") << u"txtConferma"_s << QRect(16, 305, 353, 22);
        QTest::newRow("old frame") << u"effPasswordOld"_s << QRect(12, 189, 361, 30);
        QTest::newRow("new frame") << u"effPasswordNew"_s << QRect(12, 245, 361, 30);
        QTest::newRow("confirmation frame") << u"effConferma"_s << QRect(12, 301, 361, 30);
        QTest::newRow("close") << u"cmdEsci"_s << QRect(8, 350, 146, 32);
        QTest::newRow("OK") << u"cmdOK"_s << QRect(232, 350, 146, 32);
    }
    void changeLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        ChangePasswordWindow window;
        auto* control = window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // Field names start with "txt" and frame names with "eff". Every field must hide its text
        // and every frame must start hidden.
        if (name.startsWith(u"txt"))
            QCOMPARE(qobject_cast<QLineEdit*>(control)->echoMode(), QLineEdit::Password);
        if (name.startsWith(u"eff"))
            QVERIFY(control->isHidden());
    }

    void changeAtCreation() {
        ChangePasswordWindow window;
        QCOMPARE(window.size(), QSize(411, 418));
        QVERIFY(window.findChild<Picture*>(u"imgLogo"_s)->isLoaded());
        // Expected text and position of each label, in the order lblRigo05, lblRigo06, lblRigo07
        // in found below.
        const QList<std::pair<QString, QPoint>> labels = {{u"Vecchia password:"_s, {16, 172}},
                                                          {u"Nuova password:"_s, {16, 228}},
                                                          {u"Conferma nuova password:"_s, {16, 284}}};
        const QList<QLabel*> found = {window.findChild<QLabel*>(u"lblRigo05"_s),
                                      window.findChild<QLabel*>(u"lblRigo06"_s),
                                      window.findChild<QLabel*>(u"lblRigo07"_s)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(found[i]->text(), labels[i].first);
            QCOMPARE(found[i]->pos(), labels[i].second);
        }
        // The close button of this window reads "Chiudi", although it shares the name cmdEsci with
        // the login's "Esci".
        QCOMPARE(window.findChild<QPushButton*>(u"cmdEsci"_s)->text(), u"Chiudi"_s);
        QVERIFY(!window.findChild<QPushButton*>(u"cmdOK"_s)->isEnabled());
        QCOMPARE(window.findChild<QPushButton*>(u"cmdOK"_s)->cursor().shape(), Qt::PointingHandCursor);
    }

    // OK is enabled only when each of the three fields holds something other than blanks; a field
    // of blanks counts as empty.
    void okNeedsAllThreeFields_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all filled") << u"a"_s << u"b"_s << u"c"_s << true;
        QTest::newRow("old empty") << QString() << u"b"_s << u"c"_s << false;
        QTest::newRow("new blank") << u"a"_s << u"   "_s << u"c"_s << false;
        QTest::newRow("confirmation blank") << u"a"_s << u"b"_s << u" "_s << false;
    }
    void okNeedsAllThreeFields() {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(bool, enabled);
        openChange();
        fill(old, fresh, confirmation);
        QCOMPARE(button(m_windows->changePassword(), u"cmdOK"_s)->isEnabled(), enabled);
    }

    // Return moves round the fields and never runs the change, even with all three filled.
    void returnOnlyMovesTheFocus() {
        FakeMessages messages;
        storePassword(kInitial);
        openChange();
        // All three fields filled with the right old password; the focus starts in the old field.
        fill(u"lucepiumavelox"_s, u"nuova"_s, u"nuova"_s);
        QTRY_VERIFY(field(u"txtPasswordOld"_s)->hasFocus());
        // Return cycles old → new → confirmation → old, and each step shows the focused field's
        // frame. "eff" plus the name without "txt" gives the frame: txtConferma gives effConferma.
        for (const QString& next : {u"txtPasswordNew"_s, u"txtConferma"_s, u"txtPasswordOld"_s}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), field(next));
            QVERIFY(m_windows->changePassword()->findChild<QWidget*>(u"eff"_s + next.mid(3))->isVisible());
        }
        QVERIFY(messages.asked.isEmpty());
        // The store still holds the initial password: Return in a field never saves.
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), kInitial);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->changePassword()});
    }

    // Return presses the button that has the focus, or else the one the window is for, and Escape
    // leaves as "Chiudi" or "Esci" does; in the fields Return keeps its own meaning (above).
    void keysOfTheAccessWindows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        // Each row gives the window, the control to focus, the key, the window expected alone on
        // screen afterwards, the password then stored, and the message expected (empty means
        // none).
        const int ret = Qt::Key_Return;
        const QString changed = u"Modifica della password completata con successo."_s;
        QTest::newRow("change, Return on OK changes the password")
            << u"change"_s << u"cmdOK"_s << ret << u"login"_s << u"NUOVA"_s << changed;
        // Enter is sent with KeypadModifier, as the keypad key carries it.
        QTest::newRow("change, Enter on OK as well")
            << u"change"_s << u"cmdOK"_s << int(Qt::Key_Enter) << u"login"_s << u"NUOVA"_s << changed;
        QTest::newRow("change, Return on Chiudi leaves")
            << u"change"_s << u"cmdEsci"_s << ret << u"login"_s << kInitial << QString();
        QTest::newRow("change, Escape in a field leaves as Chiudi")
            << u"change"_s << u"txtConferma"_s << int(Qt::Key_Escape) << u"login"_s << kInitial << QString();
        QTest::newRow("login, Return on Cambia password")
            << u"login"_s << u"btnCambiaPassword"_s << ret << u"change"_s << kInitial << QString();
        QTest::newRow("login, Return on OK logs in")
            << u"login"_s << u"cmdOK"_s << ret << u"launcher"_s << kInitial << QString();
    }
    void keysOfTheAccessWindows() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, shownAfter);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        FakeMessages messages;
        storePassword(kInitial);
        QWidget* start;
        if (window == u"change"_s) {
            openChange();
            fill(u"lucepiumavelox"_s, u"nuova"_s, u"nuova"_s);
            start = m_windows->changePassword()->findChild<QWidget*>(focus);
        } else {
            showLogin();
            type(field(u"txtPassword"_s), u"lucepiumavelox"_s);
            start = m_windows->login()->findChild<QWidget*>(focus);
        }
        // setFocus, then a wait for it, so the key reaches the intended control and not the
        // window's first field.
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Maps the row's window name to the widget that must be the only visible window.
        QWidget* expected = shownAfter == u"login"_s    ? static_cast<QWidget*>(m_windows->login())
                            : shownAfter == u"change"_s ? static_cast<QWidget*>(m_windows->changePassword())
                                                        : static_cast<QWidget*>(m_windows->launcher());
        QCOMPARE(visibleWindows(), QList<QWidget*>{expected});
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), stored);
        QCOMPARE(messages.asked.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(messages.asked[0].text, message);
        // Whenever the login is shown again, its field is empty.
        if (expected == m_windows->login())
            QCOMPARE(field(u"txtPassword"_s)->text(), QString());
    }

    // The confirmation is compared case included, though both would store the same normal form.
    void caseMismatchIsRefused() {
        FakeMessages messages;
        storePassword(kInitial);
        openChange();
        // The confirmation differs from the new password only in case. After the refusal the old
        // field keeps its text, the other two are emptied, focus goes to the new field, OK is
        // disabled, and the store is unchanged.
        fill(u"lucepiumavelox"_s, u"segreto"_s, u"SEGRETO"_s);
        clickOk();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: la nuova password non è stata confermata correttamente. "
                 u"E' necessario reinserire entrambi i valori."_s);
        QCOMPARE(field(u"txtPasswordOld"_s)->text(), u"lucepiumavelox"_s);
        QCOMPARE(field(u"txtPasswordNew"_s)->text(), QString());
        QCOMPARE(field(u"txtConferma"_s)->text(), QString());
        QTRY_VERIFY(field(u"txtPasswordNew"_s)->hasFocus());
        QVERIFY(!button(m_windows->changePassword(), u"cmdOK"_s)->isEnabled());
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), kInitial);
    }

    void changedPasswordLogsIn_data() {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("login");
        // stored is the normal form expected in the store; login is what is then inserted in the
        // login field.
        QTest::newRow("lower case in both, login mixed case")
            << u"segreto"_s << u"segreto"_s << u"SEGRETO"_s << u"SeGrEtO"_s;
        // The new password and its confirmation differ only in outer blanks, and this is accepted.
        // So the confirmation check ignores outer blanks while it keeps case.
        QTest::newRow("blanks around are not stored")
            << u"  segreto  "_s << u"segreto "_s << u"SEGRETO"_s << u"segreto"_s;
        QTest::newRow("same as the old one")
            << u"lucepiumavelox"_s << u"lucepiumavelox"_s << kInitial << u"LUCEPIUMAVELOX"_s;
        QTest::newRow("accented letter keeps its case")
            << u"perché"_s << u"perché"_s << u"PERCHé"_s << u"Perché"_s;
        // fill pastes these 255 characters, since it types only texts of up to 40 characters.
        QTest::newRow("255 characters")
            << QString(255, u'z') << QString(255, u'z') << QString(255, u'Z') << QString(255, u'z');
    }
    void changedPasswordLogsIn() {
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(QString, stored);
        QFETCH(QString, login);
        FakeMessages messages;
        storePassword(kInitial);
        openChange();
        fill(u"lucepiumavelox"_s, fresh, confirmation);
        clickOk();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"Modifica della password completata con successo."_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
        // The store holds the normal form of the new password, not the text as typed.
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), stored);

        // Back in the login window, with an empty field that has the focus.
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->login()});
        QLineEdit* password = field(u"txtPassword"_s);
        QCOMPARE(password->text(), QString());
        QTRY_VERIFY(password->hasFocus());
        // insert, not type, so the login text arrives exactly as given, mixed case included.
        password->insert(login);
        QTest::keyClick(password, Qt::Key_Return);
        // Still one message: logging in after the change shows none.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
    }

    void wrongOldPasswordKeepsTheOtherFields_data() {
        QTest::addColumn<bool>("storeExists");
        // With no store the old password is wrong as well, and the failed attempt must not create
        // the store.
        QTest::newRow("old password wrong") << true;
        QTest::newRow("no store") << false;
    }
    void wrongOldPasswordKeepsTheOtherFields() {
        QFETCH(bool, storeExists);
        FakeMessages messages;
        if (storeExists)
            storePassword(kInitial);
        openChange();
        fill(u"sbagliata"_s, u"segreto"_s, u"segreto"_s);
        clickOk();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, u"Attenzione: vecchia password errata."_s);
        // Only the old field is emptied and refocused; the new values stay for the retry below.
        QCOMPARE(field(u"txtPasswordOld"_s)->text(), QString());
        QTRY_VERIFY(field(u"txtPasswordOld"_s)->hasFocus());
        QCOMPARE(field(u"txtPasswordNew"_s)->text(), u"segreto"_s);
        QCOMPARE(field(u"txtConferma"_s)->text(), u"segreto"_s);
        QVERIFY(!button(m_windows->changePassword(), u"cmdOK"_s)->isEnabled());
        // No store was created when there was none.
        QCOMPARE(QFile::exists(ProgramFolder::passwordStore()), storeExists);
        if (!storeExists)
            return;

        // Correcting the old password is enough: the new one need not be typed again.
        type(field(u"txtPasswordOld"_s), u"lucepiumavelox"_s);
        clickOk();
        QCOMPARE(messages.asked.last().text, u"Modifica della password completata con successo."_s);
        // The store then holds "SEGRETO", the normal form of the "segreto" typed earlier.
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), u"SEGRETO"_s);
    }

    void unstorablePasswordIsRefused_data() {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("message");
        // The expected texts come from the window's own functions, so the test checks which
        // message appears, not its wording.
        const QString tooLong = ChangePasswordWindow::tooLongMessage();
        const QString wide = ChangePasswordWindow::wideCharacterMessage();
        QTest::newRow("256 characters") << QString(256, u'a') << tooLong;
        // Outer blanks are not counted: 256 a's between two blanks still give a normal form of 256
        // characters, one too many.
        QTest::newRow("256 characters in blanks") << QString(u" "_s + QString(256, u'a') + u" "_s) << tooLong;
        QTest::newRow("euro sign") << u"costa10€"_s << wide;
        QTest::newRow("Greek letters") << u"αβγ"_s << wide;
    }
    void unstorablePasswordIsRefused() {
        QFETCH(QString, fresh);
        QFETCH(QString, message);
        FakeMessages messages;
        storePassword(kInitial);
        // The store's bytes before the attempt, compared afterwards to prove it was not rewritten.
        const QByteArray before = contentOf(ProgramFolder::passwordStore());
        openChange();
        fill(u"lucepiumavelox"_s, fresh, fresh);
        clickOk();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, message);
        // Whatever the wording, every refusal starts with "Attenzione:".
        QVERIFY(message.startsWith(u"Attenzione:"_s));
        QCOMPARE(messages.asked[0].kind, MsgKind::Plain);
        QCOMPARE(contentOf(ProgramFolder::passwordStore()), before);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->changePassword()});
        // As with a confirmation mismatch, a refused new password empties the new and confirmation
        // fields and focuses the new one.
        QCOMPARE(field(u"txtPasswordNew"_s)->text(), QString());
        QCOMPARE(field(u"txtConferma"_s)->text(), QString());
        QTRY_VERIFY(field(u"txtPasswordNew"_s)->hasFocus());
    }

    void storeFailureKeepsEverything_data() {
        QTest::addColumn<bool>("writeFails");
        // In the first row the store cannot be read; in the second it reads well but refuses
        // replacement. Both must show the same message, keep all three fields and leave the
        // store's bytes unchanged.
        QTest::newRow("store does not decode") << false;
        QTest::newRow("store cannot be replaced") << true;
    }
    void storeFailureKeepsEverything() {
        QFETCH(bool, writeFails);
        FakeMessages messages;
        if (writeFails)
            makeUnreplaceableStore(kInitial);
        else
            QVERIFY(writeRaw(ProgramFolder::passwordStore(), "[Accesso]\nValore=8F52 8413\n"));
        const QByteArray before = contentOf(ProgramFolder::passwordStore());
        openChange();
        fill(u"lucepiumavelox"_s, u"segreto"_s, u"segreto"_s);
        clickOk();
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Attenzione: si è verificato un errore durante la procedura di modifica "
                 u"della password. Si consiglia di reinstallare il software."_s);
        QCOMPARE(field(u"txtPasswordOld"_s)->text(), u"lucepiumavelox"_s);
        QCOMPARE(field(u"txtPasswordNew"_s)->text(), u"segreto"_s);
        QCOMPARE(field(u"txtConferma"_s)->text(), u"segreto"_s);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->changePassword()});
        // The store's bytes are unchanged in both cases.
        QCOMPARE(contentOf(ProgramFolder::passwordStore()), before);
        if (!writeFails)
            return;

        // The earlier password stays in force for the rest of the run, not only on the disk.
        QTest::mouseClick(button(m_windows->changePassword(), u"cmdEsci"_s), Qt::LeftButton);
        // After Chiudi the login is shown. The new password typed there must be refused, and the
        // earlier one must open the launcher.
        QLineEdit* password = field(u"txtPassword"_s);
        type(password, u"segreto"_s);
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(messages.asked.last().text, u"Attenzione: password errata."_s);
        type(password, u"lucepiumavelox"_s);
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(visibleWindows(), QList<QWidget*>{m_windows->launcher()});
    }

    // Closing and reopening the change window must empty its fields, refocus the old field with
    // its frame, and disable OK.
    void fieldsAreEmptiedAtEachShowing() {
        openChange();
        fill(u"uno"_s, u"due"_s, u"tre"_s);
        QTest::mouseClick(button(m_windows->changePassword(), u"cmdEsci"_s), Qt::LeftButton);
        QTest::mouseClick(button(m_windows->login(), u"btnCambiaPassword"_s), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(m_windows->changePassword()));
        for (const QString& name : {u"txtPasswordOld"_s, u"txtPasswordNew"_s, u"txtConferma"_s})
            QCOMPARE(field(name)->text(), QString());
        QTRY_VERIFY(field(u"txtPasswordOld"_s)->hasFocus());
        QVERIFY(m_windows->changePassword()->findChild<QWidget*>(u"effPasswordOld"_s)->isVisible());
        QVERIFY(!button(m_windows->changePassword(), u"cmdOK"_s)->isEnabled());
    }

private:
    // Backdates the store, so that a store written again in the same millisecond, with the same size,
    // is never taken for the one read before (QSettings rereads a file when its size or time changes).
    void storePassword(const QString& normal) {
        // The file must be open for setFileTime to work; its modification time is set one hour
        // back.
        const QString path = ProgramFolder::passwordStore();
        PasswordStore(path).writePassword(normal);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // A store that reads well but cannot be replaced: it links to a file whose name fills the file
    // system's limit, so the temporary file that a replacement is written to, named after it, cannot
    // be made.
    void makeUnreplaceableStore(const QString& normal) {
        // Writes a readable store, then installs a RefusingReplacer for its path. Later writes
        // through the replacer fail while reads go on working, as the final check confirms.
        PasswordStore(ProgramFolder::passwordStore()).writePassword(normal);
        // m_refusing owns the replacer, and cleanup resets it before anything else.
        m_refusing = std::make_unique<RefusingReplacer>(ProgramFolder::passwordStore());
        QCOMPARE(PasswordStore(ProgramFolder::passwordStore()).readPassword(), normal);
    }

    // The pixels of the login logo in the red in which it names the initial password.
    int initialPasswordPixels() {
        QWidget* login = m_windows->login();
        QWidget* logo = login->findChild<QWidget*>(u"imgLogo"_s);
        // Grabs the login window over the logo's rectangle, mapped into window coordinates, so
        // anything painted on top of the logo counts too.
        const QImage shown = login->grab(QRect(logo->mapTo(login, QPoint(0, 0)), logo->size())).toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A pixel counts when red is above 140 and both green and blue are below 100. The
                // bool adds as 0 or 1.
                red += c.red() > 140 && c.green() < 100 && c.blue() < 100;
            }
        }
        return red;
    }

    void showLogin() {
        // Each call replaces the previous WindowSet, destroying it, so every test starts from new
        // windows.
        m_windows = std::make_unique<WindowSet>();
        m_windows->login()->show();
        // Fails the test unless the login becomes the active window, which focus and key checks
        // need.
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
    }

    void openChange() {
        showLogin();
        // The change window is opened through the login's button, as a user would open it.
        QTest::mouseClick(button(m_windows->login(), u"btnCambiaPassword"_s), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(m_windows->changePassword()));
    }

    // Fills the change window's fields as typed, or pasted for texts too long to type key by key.
    void fill(const QString& old, const QString& fresh, const QString& confirmation) {
        const QList<std::pair<QString, QString>> fields = {
            {u"txtPasswordOld"_s, old}, {u"txtPasswordNew"_s, fresh}, {u"txtConferma"_s, confirmation}};
        for (const auto& [name, text] : fields) {
            // Texts longer than 40 characters are inserted in one go; shorter ones are typed key
            // by key.
            if (text.size() > 40)
                field(name)->insert(text);
            else
                type(field(name), text);
        }
    }

    void clickOk() {
        // Fails the test if OK is disabled, so a caller never clicks a button that would not react
        // and then checks stale state.
        QPushButton* ok = button(m_windows->changePassword(), u"cmdOK"_s);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // Looks in the login window first, then in the change window. nullptr means neither has a line
    // edit of that name.
    QLineEdit* field(const QString& name) {
        for (QWidget* window : {static_cast<QWidget*>(m_windows->login()),
                                static_cast<QWidget*>(m_windows->changePassword())}) {
            if (auto* found = window->findChild<QLineEdit*>(name))
                return found;
        }
        return nullptr;
    }

    static QPushButton* button(QWidget* window, const QString& name) {
        return window->findChild<QPushButton*>(name);
    }

    // cleanup resets these in its own order (replacer, windows, folder), so the declaration order
    // does not decide how they are torn down.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowSet> m_windows;
    std::unique_ptr<RefusingReplacer> m_refusing;
};

LUMIVERA_WINDOW_TEST_MAIN(TestAccess)

#include "tst_access.moc"
