// The spreadsheet export: the grid of the book's cards, the export file byte for byte, the two
// questions, edits made in the grid, and failures that must leave the previous export file intact.
#include "FakeMessages.h"
#include "FakeShell.h"
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/Application.h"
#include "app/WindowSet.h"
#include "base/HelpTopics.h"
#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"
#include "editor/windows/EditorWindow.h"
#include "output/core/CardGridModel.h"
#include "output/core/ExportFile.h"
#include "output/windows/ExportWindow.h"
#include "ui/GuideWindow.h"
#include "ui/Picture.h"
#include "ui/WindowFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

// Registers MsgAnswer with the meta-type system so QList<MsgAnswer> can be a QTest data column in
// answers_data.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// The record size as qsizetype, so byte counts built from it compare with QFileInfo::size and
// QByteArray sizes without a cast at each use.
constexpr qsizetype kRecord = qsizetype(CardRecord::kSize);
// The opening tag of every exported cell. Expected rows are built from it, as a QString here and
// through toLatin1 where bytes are compared.
const QString kTd = u"<td style=\"text-align: left;\">"_s;

// Stores bytes in a field as they are, blanks and all, as another program may have left them.
void setRaw(CardRecord& card, CardRecord::Field field, const QByteArray& bytes) {
    // The byte at the field's offset holds the length, cut to an unsigned char, and the bytes
    // follow it. Whatever trimming or conversion setField may do does not apply; the caller keeps
    // the bytes within the field's room.
    const auto& layout = CardRecord::layout(field);
    card.bytes()[layout.offset] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), card.bytes().begin() + layout.offset + 1);
}

// The three cards of the fixture export: an accented letter, "&", "<" and ">", blanks to trim and a
// field of blanks only.
QList<CardRecord> threeCards() {
    // The first card fills every text field, while the second and third fill only a few, so most
    // of their cells export empty.
    CardRecord first;
    first.setField(CardRecord::Titolo, u"Città & <mare> al tramonto"_s);
    // Leading blanks and a trailing tab are stored as they are, for the grid to trim.
    setRaw(first, CardRecord::Descrizione, "  Ritratto in controluce \t");
    first.setField(CardRecord::Data, u"01/03/2024"_s);
    first.setField(CardRecord::Location, u"Venezia"_s);
    first.setField(CardRecord::Fotografo, u"Marco Rossi"_s);
    first.setField(CardRecord::Fotocamera, u"Nikon D850"_s);
    // Four blanks only, so the grid shows this field empty.
    setRaw(first, CardRecord::Fotoritocco, "    ");
    first.setField(CardRecord::Abiti, u"Abito rosso"_s);
    first.setField(CardRecord::Accessori, u"Collana di perle"_s);
    first.setField(CardRecord::Trucco, u"Naturale"_s);
    first.setField(CardRecord::Giudizio, u"Ottima"_s);
    first.setField(CardRecord::Note, u"Luce > 5000 K"_s);
    first.setField(CardRecord::File01, u"contratto.pdf"_s);
    first.setField(CardRecord::Desc01, u"Contratto"_s);
    CardRecord second;
    second.setField(CardRecord::Titolo, u"Seconda"_s);
    second.setField(CardRecord::Data, u"02/03/2024"_s);
    second.setField(CardRecord::Location, u"Milano"_s);
    CardRecord third;
    third.setField(CardRecord::Titolo, u"Terza"_s);
    third.setField(CardRecord::Data, u"03/03/2024"_s);
    third.setField(CardRecord::Location, u"Roma"_s);
    third.setField(CardRecord::Note, u"A&B"_s);
    return {first, second, third};
}

// Title and judgement both carry the card's number, so a row can be checked against its position
// in two columns that sit apart in the grid.
QList<CardRecord> numberedCards(int count) {
    QList<CardRecord> cards;
    for (int n = 1; n <= count; ++n) {
        CardRecord card;
        card.setField(CardRecord::Titolo, u"Scatto %1"_s.arg(n));
        card.setField(CardRecord::Giudizio, u"Giudizio %1"_s.arg(n));
        cards.append(card);
    }
    return cards;
}

// On failure QVERIFY returns only from this helper, so the calling test goes on and fails at its
// later checks.
void writeBook(const QString& path, const QList<CardRecord>& cards) {
    QVERIFY(writeFile(path, archiveOf(cards)));
}

// True when the file holds a byte that is no text in Windows-1252: a control code other than tab and
// the line breaks, or one of the five codes the code page leaves undefined.
bool holdsByteThatIsNoText(const QByteArray& file) {
    return std::any_of(file.begin(), file.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F ||
               byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    });
}

// The cells of an export file's data rows as a reader of the markup gets them, row by row; nothing, with
// the reader's words in `error`, when it refuses them.
QList<QStringList> parsedRows(const QByteArray& file, QString* error) {
    // The file must begin with ExportFile::header and end with ExportFile::closing exactly; only
    // the bytes between them, the data rows, go to the reader.
    const QByteArray head = ExportFile::header();
    const QByteArray end = ExportFile::closing();
    if (!file.startsWith(head) || !file.endsWith(end)) {
        *error = u"not an export file"_s;
        return {};
    }
    const QByteArray rows = file.sliced(head.size(), file.size() - head.size() - end.size());
    // The rows are decoded from Windows-1252, as the file declares, and wrapped in one root
    // element, because several top-level rows alone are not a well-formed document.
    QXmlStreamReader reader(u"<rows>"_s + Cp1252::decode(rows) + u"</rows>"_s);
    QList<QStringList> cells;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each tr starts a new list of cells. readElementText decodes references such as &amp; and
        // &#xFFFD;, and fails on an element nested inside a cell.
        if (reader.name() == u"tr"_s) {
            cells.append(QStringList());
        } else if (reader.name() == u"td"_s && !cells.isEmpty()) {
            cells.last().append(reader.readElementText());
        } else if (reader.name() != u"rows"_s) {
            *error = u"unexpected element "_s + reader.name().toString();
            return {};
        }
    }
    // The reader stops with an error on malformed markup and on characters XML does not allow,
    // such as most control codes, so a byte that was not replaced shows up here.
    if (reader.hasError()) {
        *error = reader.errorString();
        return {};
    }
    return cells;
}

// Twelve empty cells: an exported row has one cell for each card text, and the grid's N. column is
// not among them.
QString emptyRow() {
    QString row = u"<tr>"_s;
    for (int c = 0; c < 12; ++c)
        row += kTd + u"</td>"_s;
    return row + u"</tr>"_s;
}

// The real file system, with every read from a given byte on refused; counts the files left open.
class ReadStopsAt final : public FileSystem {
public:
    // Installs itself as the file system from construction until destruction, so it must be made
    // before the window opens anything and outlive every file that is opened.
    explicit ReadStopsAt(qint64 limit)
        : m_limit(limit) {
        setFileSystem(this);
    }
    ~ReadStopsAt() override { setFileSystem(nullptr); }

    // Each way of opening goes to the real file system and wraps what it returns. A failed opening
    // returns null, with `error` as the real file system set it.
    std::unique_ptr<RecordFile> openReadWrite(const QString& path, OpenError& error) override {
        auto real = realFileSystem().openReadWrite(path, error);
        return real ? std::make_unique<File>(std::move(real), *this) : nullptr;
    }
    std::unique_ptr<RecordFile> createNew(const QString& path, OpenError& error) override {
        auto real = realFileSystem().createNew(path, error);
        return real ? std::make_unique<File>(std::move(real), *this) : nullptr;
    }
    std::unique_ptr<RecordFile> openReadOnly(const QString& path, OpenError& error) override {
        auto real = realFileSystem().openReadOnly(path, error);
        return real ? std::make_unique<File>(std::move(real), *this) : nullptr;
    }

    // Files opened and not yet closed. Each wrapper adds one when it is made and takes it back on
    // its first close, or on destruction if it was never closed.
    int open = 0;

private:
    class File final : public RecordFile {
    public:
        File(std::unique_ptr<RecordFile> real, ReadStopsAt& owner)
            : m_real(std::move(real))
            , m_owner(owner) {
            ++m_owner.open;
        }
        ~File() override {
            if (!m_closed)
                --m_owner.open;
        }
        qint64 size() override { return m_real->size(); }
        // A read is refused whole when its end would pass the limit, even if it starts before it.
        // With the limit at kBlockCards records, a read of the first block ends exactly on the
        // limit and succeeds, and the next read fails with -1.
        qint64 readAt(qint64 offset, char* data, qint64 n) override {
            return offset + n > m_owner.m_limit ? -1 : m_real->readAt(offset, data, n);
        }
        qint64 writeAt(qint64 offset, const char* data, qint64 n) override {
            return m_real->writeAt(offset, data, n);
        }
        bool sync() override { return m_real->sync(); }
        // A second close does not count again, but the real file is still asked to close each
        // time.
        bool close() override {
            if (!m_closed) {
                m_closed = true;
                --m_owner.open;
            }
            return m_real->close();
        }
        // Every wrapped file reports the same error text, whatever the real file says.
        QString errorString() const override { return u"Errore di lettura"_s; }

    private:
        std::unique_ptr<RecordFile> m_real;
        ReadStopsAt& m_owner;
        bool m_closed = false;
    };

    qint64 m_limit;
};

// Caps the size of any file this process writes while it lives, so a write fails part way through.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one. A write past the soft limit raises
    // SIGXFSZ, which ends the process by default; ignoring the signal makes the write fail
    // instead, so the code under test sees an ordinary write error.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and the previous handler after, so no write made once the signal
    // has its normal handling again meets the lowered limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    // The SIGXFSZ handler that was in place before, as std::signal returned it; it is put back on
    // destruction.
    void (*m_handler)(int);
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test: a fresh scratch program folder, then the window set with the editor
    // open on the test book at archive(), which needs m_dir to be set first.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_windows = std::make_unique<WindowSet>();
        m_windows->editor()->openBook(u"Giulia"_s, archive());
    }
    // The export window goes first, while the editor that is its parent still stands. No box may
    // be left open once a test ends.
    void cleanup() {
        m_window.reset();
        m_windows.reset();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // --- The window ------------------------------------------------------------------------------
    void windowLooksAsDescribed() {
        // An empty book, so the grid shows its ten placeholder rows.
        writeBook(archive(), {});
        ExportWindow* window = openWindow();
        // The title starts with a blank and is compared with it.
        QCOMPARE(window->windowTitle(), u" Esporta book fotografico in Microsoft Excel"_s);
        QCOMPARE(window->size(), QSize(862, 560));
        // Equal minimum and maximum sizes keep the window at one size.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->findChild<QLabel*>(u"panInfo"_s)->text(),
                 u"Esportazione archivio in Microsoft Excel."_s);
        QCOMPARE(window->findChild<QWidget*>(u"shpInfo"_s)->geometry(), QRect(8, 493, 821, 32));
        QCOMPARE(window->findChild<QWidget*>(u"imgLogo"_s)->size(), QSize(505, 55));
        for (const QString& name : {u"cmdEsporta"_s, u"cmdGuida"_s, u"cmdEsci"_s}) {
            auto* picture = window->findChild<Picture*>(name);
            QVERIFY2(picture && picture->isLoaded() && picture->isClickable(), qPrintable(name));
            QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        }

        auto* grid = grdRecords(window);
        const QStringList headers = {u"N."_s,       u"Titolo foto"_s, u"Descrizione"_s, u"Data scatto"_s,
                                     u"Location"_s, u"Fotografo"_s,   u"Fotocamera"_s,  u"Fotoritocco"_s,
                                     u"Abiti"_s,    u"Accessori"_s,   u"Trucco"_s,      u"Giudizio"_s,
                                     u"Note"_s};
        const QList<int> widths = {60, 300, 350, 120, 250, 250, 250, 300, 300, 300, 300, 300, 350};
        QCOMPARE(grid->model()->columnCount(), 13);
        QCOMPARE(grid->model()->rowCount(), 10);
        QVERIFY(grid->alternatingRowColors());
        for (int c = 0; c < 13; ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            QCOMPARE(grid->horizontalHeader()->sectionSize(c), widths[c]);
            // Only Fotoritocco and Giudizio can be typed into; every other column, N. included, is
            // read-only.
            const bool editable = grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable;
            QCOMPARE(editable, c == CardGridModel::colFotoritocco || c == CardGridModel::colGiudizio);
            for (int r = 0; r < 10; ++r)
                QCOMPARE(grid->model()->index(r, c).data().toString(), QString());
        }
        // The first and last placeholder rows have the same height.
        QCOMPARE(grid->rowHeight(0), 21);
        QCOMPARE(grid->rowHeight(9), 21);
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("export") << u"cmdEsporta"_s << u"Esporta l'archivio in formato Microsoft Excel."_s;
        QTest::newRow("help") << u"cmdGuida"_s
                              << u"Visualizza la pagina della guida sensibile al contesto."_s;
        QTest::newRow("exit") << u"cmdEsci"_s << u"Esci da questo ambiente di lavoro."_s;
    }
    // The hint shown on entering a control stays while the pointer passes over the logo. It is
    // cleared over the grid's viewport and over shpInfo.
    void hints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        ExportWindow* window = openWindow();
        auto* panInfo = window->findChild<QLabel*>(u"panInfo"_s);
        QTest::mouseMove(window->findChild<QWidget*>(control), {5, 5});
        QCOMPARE(panInfo->text(), hint);
        QTest::mouseMove(window->findChild<QWidget*>(u"imgLogo"_s), {5, 5});
        QCOMPARE(panInfo->text(), hint);
        QTest::mouseMove(grdRecords(window)->viewport(), {50, 50});
        QCOMPARE(panInfo->text(), QString());
        QTest::mouseMove(window->findChild<QWidget*>(control), {5, 5});
        QTest::mouseMove(window->findChild<QWidget*>(u"shpInfo"_s), {600, 5});
        QCOMPARE(panInfo->text(), QString());
    }

    void helpShowsTheExportTopic() {
        // The topic's text joins its paragraphs with a CRLF blank line, and the topic must also be
        // among the guide's topics.
        const HelpTopic topic = HelpTopics::exportBook();
        QCOMPARE(topic.title, u"Esportazione book fotografico in Microsoft Excel."_s);
        QCOMPARE(topic.paragraphs.size(), 3);
        QCOMPARE(
            topic.paragraphs[0],
            u"Il pulsante Esporta archivio consente di esportare i dati testuali presenti nel book "
            "fotografico in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi "
            "software in grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre "
            "Office o Microsoft Office)."_s);
        QVERIFY(
            topic.paragraphs[1].startsWith(u"Dopo aver aperto la finestra contenente la griglia dei dati, "
                                           "bisogna fare clic sull'icona di Excel. "_s));
        QCOMPARE(topic.paragraphs[2], u"A questo punto è sufficiente salvare il file sul proprio disco fisso "
                                      "assegnandogli un nome qualsiasi."_s);
        QVERIFY(topic.text().contains(u".\r\n\r\nDopo aver aperto"_s));
        bool inGuide = false;
        for (const HelpTopic& t : HelpTopics::all())
            inGuide = inGuide || t.title == topic.title;
        QVERIFY(inGuide);

        ExportWindow* window = openWindow();
        QString title, text;
        // The guide opens modally inside the click, so the click returns only once the guide is
        // closed. A zero-time timer runs inside the guide's event loop, records the title and
        // accepts the guide. A failing QVERIFY there returns only from the lambda.
        QTimer::singleShot(0, [&] {
            auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
            QVERIFY(guide);
            QCOMPARE(guide->parentWidget(), window);
            title = guide->findChild<QLabel*>(u"lblTitolo"_s)->text();
            guide->accept();
        });
        QTest::mouseClick(window->findChild<Picture*>(u"cmdGuida"_s), Qt::LeftButton);
        QCOMPARE(title, topic.title);
    }

    // F1 shows the same help as the help command, also from a cell being typed in.
    void f1ShowsTheExportHelp_data() {
        QTest::addColumn<bool>("typing");
        QTest::newRow("on the grid") << false;
        QTest::newRow("in a cell being typed in") << true;
    }
    // With `typing`, the focus is in the cell's editor and its text is not confirmed. F1 goes to
    // whichever widget has the focus, must still open this topic, and leaves the window open after
    // the guide closes.
    void f1ShowsTheExportHelp() {
        QFETCH(bool, typing);
        writeBook(archive(), threeCards());
        ExportWindow* window = openWindow();
        QTableView* grid = grdRecords(window);
        grid->setFocus();
        // Focus arrives through events after the window is shown, so the test waits for it.
        QTRY_VERIFY(grid->hasFocus());
        if (typing)
            typeInto(grid, 0, CardGridModel::colGiudizio, u"Da rivedere"_s, false);
        QString title;
        QTimer::singleShot(0, [&] {
            auto* guide = qobject_cast<GuideWindow*>(QApplication::activeModalWidget());
            QVERIFY(guide);
            title = guide->findChild<QLabel*>(u"lblTitolo"_s)->text();
            guide->accept();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(title, u"Esportazione book fotografico in Microsoft Excel."_s);
        QVERIFY(window->isVisible());
    }

    // The editor opens it on its own book: modal, owned by the editor, left through its exit command.
    void opensModallyAndClosesWithExit() {
        // Clicking the editor's export command opens the window modally, so the checks run from a
        // zero-time timer inside that window's event loop, and `ran` shows they ran before the
        // click returned. Afterwards no ExportWindow remains among the editor's children, so
        // leaving through exit destroys the window.
        writeBook(archive(), threeCards());
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<ExportWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), static_cast<QWidget*>(m_windows->editor()));
            QCOMPARE(window->grid()->rowCount(), 3);
            QTest::mouseClick(window->findChild<Picture*>(u"cmdEsci"_s), Qt::LeftButton);
            ran = true;
        });
        QTest::mouseClick(m_windows->editor()->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(m_windows->editor()->findChildren<ExportWindow*>().isEmpty());
    }

    // --- Filling the grid ------------------------------------------------------------------------
    void gridShowsTheCardsTrimmed() {
        // N. holds the position counted from 1. Texts are trimmed at both ends, a field of blanks
        // becomes empty, and "&", "<" and ">" are shown as they are, not escaped.
        writeBook(archive(), threeCards());
        const CardGridModel* grid = openWindow()->grid();
        QCOMPARE(grid->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(grid->text(r, CardGridModel::colNum), QString::number(r + 1));
        QCOMPARE(grid->text(0, CardGridModel::colTitolo), u"Città & <mare> al tramonto"_s);
        QCOMPARE(grid->text(0, CardGridModel::colDescrizione), u"Ritratto in controluce"_s);
        QCOMPARE(grid->text(0, CardGridModel::colFotoritocco), QString());
        QCOMPARE(grid->text(0, CardGridModel::colNote), u"Luce > 5000 K"_s);
        QCOMPARE(grid->text(1, CardGridModel::colLocation), u"Milano"_s);
        QCOMPARE(grid->text(2, CardGridModel::colTitolo), u"Terza"_s);
        QCOMPARE(grid->text(2, CardGridModel::colNote), u"A&B"_s);
    }

    // Each text reads exactly as the card itself reads it, whatever bytes a damaged file holds.
    void gridReadsFieldsAsTheCardDoes() {
        CardRecord odd;
        // The explicit size of 10 keeps the trailing NUL, where a plain literal would end. The
        // text mixes controls, blanks and high bytes.
        setRaw(odd, CardRecord::Titolo, QByteArray("\x01\x1F x\x80y\x81 \x20\x00", 10));
        setRaw(odd, CardRecord::Descrizione, "\xA0\xE8\xA0");
        // A length of 255 claims more than the field holds. The grid must show whatever
        // CardRecord::field makes of it; the test sets no value of its own.
        odd.bytes()[CardRecord::layout(CardRecord::Data).offset] = 255; // longer than the field's room
        for (int i = 0; i < 20; ++i)
            odd.bytes()[CardRecord::layout(CardRecord::Data).offset + 1 + i] =
                static_cast<unsigned char>('0' + i % 10);
        setRaw(odd, CardRecord::Note, "\t\r\nNota\r\n");
        writeBook(archive(), {odd});
        const CardGridModel* grid = openWindow()->grid();
        // Grid column f + 1 holds field f, column 0 being N., so the loop covers all twelve texts.
        for (int f = 0; f < 12; ++f)
            QCOMPARE(grid->text(0, f + 1), odd.field(CardRecord::Field(f)));
    }

    // Read in blocks; and a book large enough to be read in two halves at once, whose second half
    // follows the first whole.
    void largeBookIsReadInOrder_data() {
        QTest::addColumn<int>("count");
        // Each book ends 88 cards into a block, so its last block is partial. The second row
        // passes the count from which the model reads two halves.
        QTest::newRow("in blocks") << 2 * CardGridModel::kBlockCards + 88;
        QTest::newRow("in two halves") << CardGridModel::kTwoHalvesFrom + 88;
    }
    void largeBookIsReadInOrder() {
        QFETCH(int, count);
        QList<CardRecord> cards = numberedCards(count);
        writeBook(archive(), cards);
        QFile tail(archive());
        QVERIFY(tail.open(QIODevice::Append));
        // 100 bytes are fewer than one record, so the row count stays `count`.
        tail.write(QByteArray(100, 'x')); // an incomplete last record is never read
        tail.close();
        const CardGridModel* grid = openWindow()->grid();
        QCOMPARE(grid->rowCount(), count);
        // Rows are checked at each seam: the first card, both sides of the first block's end, both
        // sides of the halfway point, and the last card.
        for (int r : {0, CardGridModel::kBlockCards - 1, CardGridModel::kBlockCards, count / 2 - 1, count / 2,
                      count - 1}) {
            QCOMPARE(grid->text(r, CardGridModel::colNum), QString::number(r + 1));
            QCOMPARE(grid->text(r, CardGridModel::colTitolo), u"Scatto %1"_s.arg(r + 1));
            QCOMPARE(grid->text(r, CardGridModel::colGiudizio), u"Giudizio %1"_s.arg(r + 1));
        }
    }

    // A grid of some cards: one row for each card chosen, in the book's order, with the card's own
    // position and texts, across blocks of the archive.
    void gridOfChosenCards_data() {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QList<int>>("rows");
        // The book written below holds `last` cards, so `last` is its final card and lies in the
        // third block.
        const int last = 2 * CardGridModel::kBlockCards + 88;
        QTest::newRow("one card") << QList<int>{3} << QList<int>{3};
        QTest::newRow("as selected, twice") << QList<int>{last, 2, 9, 2} << QList<int>{2, 9, last};
        QTest::newRow("across blocks")
            << QList<int>{1, CardGridModel::kBlockCards, CardGridModel::kBlockCards + 1, last}
            << QList<int>{1, CardGridModel::kBlockCards, CardGridModel::kBlockCards + 1, last};
    }
    void gridOfChosenCards() {
        QFETCH(QList<int>, chosen);
        QFETCH(QList<int>, rows);
        writeBook(archive(), numberedCards(2 * CardGridModel::kBlockCards + 88));
        CardGridModel grid;
        QString error;
        // Filling with positions leaves `error` empty on success, and the row count is that of the
        // distinct cards chosen.
        QVERIFY(grid.fill(archive(), &error, CardChoice::Positions(chosen.begin(), chosen.end())));
        QCOMPARE(error, QString());
        QCOMPARE(grid.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(grid.text(r, CardGridModel::colNum), QString::number(rows[r]));
            QCOMPARE(grid.text(r, CardGridModel::colTitolo), u"Scatto %1"_s.arg(rows[r]));
            QCOMPARE(grid.text(r, CardGridModel::colGiudizio), u"Giudizio %1"_s.arg(rows[r]));
        }
        // The export holds those rows and no other.
        QVERIFY(ExportFile::write(exportPath(), grid));
        const QByteArray file = readFile(exportPath());
        // One tr for the heading row and one for each chosen card.
        QCOMPARE(file.count("<tr>"), 1 + rows.size());
        qsizetype at = 0;
        for (int r = 0; r < rows.size(); ++r) { // in the book's order
            const QByteArray cell =
                kTd.toLatin1() + QByteArray("Scatto ") + QByteArray::number(rows[r]) + "</td>";
            // Each search starts where the previous match was found, so the cells must appear in
            // ascending position. The "</td>" after the number keeps "Scatto 1" from matching
            // "Scatto 10". at stays above 0 because the header comes first.
            at = file.indexOf(QByteArray(cell), at);
            QVERIFY2(at > 0, cell.constData());
        }
    }

    // A choice the book cannot give fills nothing and says why.
    void gridOfCardsNotInTheBook_data() {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QString>("error");
        // The book has three cards, so 4 lies beyond it.
        QTest::newRow("beyond the last card")
            << QList<int>{2, 4} << u"la scheda 4 non c'è: il book ne ha 3."_s;
        QTest::newRow("card 0") << QList<int>{0, 1} << u"le schede si contano da 1: la scheda 0 non c'è."_s;
        QTest::newRow("no card") << QList<int>{} << u"nessuna scheda scelta."_s;
    }
    void gridOfCardsNotInTheBook() {
        QFETCH(QList<int>, chosen);
        QFETCH(QString, error);
        writeBook(archive(), threeCards());
        CardGridModel grid;
        // The grid is first filled with the whole book, so the test can see that a failed fill
        // keeps it.
        QVERIFY(grid.fill(archive()));
        QString why;
        // A refused choice returns false and puts problemIn's message in `why`.
        QVERIFY(!grid.fill(archive(), &why, CardChoice::Positions(chosen.begin(), chosen.end())));
        QCOMPARE(why, error);
        QCOMPARE(grid.rowCount(), 3); // the grid as it was
        QCOMPARE(grid.text(2, CardGridModel::colTitolo), u"Terza"_s);
    }

    void emptyOrMissingBookKeepsTenEmptyRows_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty book") << true;
        QTest::newRow("missing archive") << false;
    }
    void emptyOrMissingBookKeepsTenEmptyRows() {
        QFETCH(bool, exists);
        // In the missing case no file exists when the window opens.
        if (exists)
            writeBook(archive(), {});
        FakeMessages messages;
        const CardGridModel* grid = openWindow()->grid();
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->text(0, CardGridModel::colNum), QString());
        // Opening the window on a missing archive creates it empty; in neither case is anything
        // asked.
        QVERIFY(QFileInfo(archive()).isFile()); // a missing archive is created empty
        QCOMPARE(QFileInfo(archive()).size(), 0);
        QVERIFY(messages.asked.isEmpty());
    }

    void readFailureIsSilentAndKeepsTheRowsRead_data() {
        QTest::addColumn<qint64>("readsUpTo"); // bytes that can be read
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("received");
        // One full block and a partial one; a limit of kBlockCards records lets exactly the first
        // block through.
        const int count = CardGridModel::kBlockCards + 44;
        QTest::newRow("fails after the first block")
            << qint64(CardGridModel::kBlockCards) * kRecord << count << CardGridModel::kBlockCards;
        // With nothing readable, no row receives a card.
        QTest::newRow("fails at once") << qint64(0) << count << 0;
        // A book read in two halves keeps the rows read up to the first that failed.
        const int halves = CardGridModel::kTwoHalvesFrom + 88;
        // A book read in two halves keeps the rows read up to the first read that fails; a limit
        // at one block stops inside the first half.
        QTest::newRow("two halves, fails in the first")
            << qint64(CardGridModel::kBlockCards) * kRecord << halves << CardGridModel::kBlockCards;
        // A limit at halves / 2 + kBlockCards records lets the first half and one block of the
        // second through, so the second half is read in blocks from card halves / 2 on.
        QTest::newRow("two halves, fails in the second")
            << qint64(halves / 2 + CardGridModel::kBlockCards) * kRecord << halves
            << halves / 2 + CardGridModel::kBlockCards;
    }
    void readFailureIsSilentAndKeepsTheRowsRead() {
        QFETCH(qint64, readsUpTo);
        QFETCH(int, rows);
        QFETCH(int, received);
        writeBook(archive(), numberedCards(rows));
        FakeMessages messages;
        // Installed before the window opens, so all the window's reading goes through it; it lives
        // until the test ends.
        ReadStopsAt files(readsUpTo);
        const CardGridModel* grid = openWindow()->grid();
        // Every file opened to fill the grid has been closed, whether the reading failed or not.
        QCOMPARE(files.open, 0);
        QVERIFY(messages.asked.isEmpty());
        // Rows not read stay in the grid as empty rows, so the row count is the book's count.
        QCOMPARE(grid->rowCount(), rows);
        if (received > 0) {
            QCOMPARE(grid->text(received - 1, CardGridModel::colNum), QString::number(received));
            QCOMPARE(grid->text(received - 1, CardGridModel::colTitolo), u"Scatto %1"_s.arg(received));
        }
        // The first row not received is empty in both columns; when nothing was read, that is row
        // 0.
        QCOMPARE(grid->text(received, CardGridModel::colNum), QString());
        QCOMPARE(grid->text(received, CardGridModel::colTitolo), QString());
    }

    void unopenableArchiveLeavesTheEmptyGrid() {
        writeBook(archive(), threeCards());
        FakeMessages messages;
        // With every opening refused, the grid keeps its ten empty rows and nothing is asked. The
        // archive is neither emptied nor recreated: it still holds three records.
        FaultyFileSystem files(FaultyFileSystem::Fault::OpenFails);
        const CardGridModel* grid = openWindow()->grid();
        QCOMPARE(grid->rowCount(), 10);
        QVERIFY(messages.asked.isEmpty());
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
    }

    // --- The export ------------------------------------------------------------------------------
    void exportMatchesTheFixture() {
        writeBook(archive(), threeCards());
        FakeMessages messages;
        FakeShell shell;
        // No answers are set, and the checks below expect the file to be written and opened, so
        // both questions go ahead.
        ExportWindow* window = openWindow();
        QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);

        const QByteArray written = readFile(exportPath());
        // The fixture is the whole expected file. The checks after it name what it must hold:
        // Windows-1252 text (0xE0 for the accented letter), "&" and "<" escaped while ">" is left,
        // and no line break anywhere.
        const QByteArray expected = readFile(QStringLiteral(LUMIVERA_FIXTURES "/export-three-cards.xls"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(written, expected);
        QVERIFY(written.contains("Citt\xE0 &amp; &lt;mare> al tramonto"));
        QVERIFY(!written.contains('\r'));
        QVERIFY(!written.contains('\n'));
        QVERIFY(written.contains("content=\"text/html; charset=windows-1252\""));

        // Two questions, one to export and one to open the file, both confirmations with Yes and
        // No.
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[0].text, ExportWindow::exportQuestion());
        QVERIFY(messages.asked[0].text.contains(u"\r\n\r\nSi vuole esportare i dati adesso?"_s));
        // The message names the file with native separators and splits its parts with CRLF pairs.
        QCOMPARE(messages.asked[1].text,
                 u"Le schede in archivio sono state esportate con successo.\r\n\r\n"
                 u"I dati si trovano nel file \""_s +
                     QDir::toNativeSeparators(m_dir->filePath(u"Rove_Roruvorerud.xls"_s)) +
                     u"\".\r\n\r\nSi vuole aprire il file di Excel?"_s);
        for (const auto& asked : messages.asked) {
            QCOMPARE(asked.kind, MsgKind::Confirmation);
            QCOMPARE(asked.buttons, MsgButtons::YesNo);
        }
        // The shell gets the same path in double quotes, with its separators left as they are.
        QCOMPARE(shell.opened, QStringList{u'"' + m_dir->filePath(u"Rove_Roruvorerud.xls"_s) + u'"'});
        QVERIFY(window->isVisible());
    }

    // Every row escapes its own texts, stored or typed into the grid, with "&" and "<" anywhere in a
    // short or long text, and a row that needs none copies its texts as they are.
    void cellsAreEscapedRowByRow_data() {
        QTest::addColumn<QString>("stored"); // the first card's title
        QTest::addColumn<QString>("typed");  // typed into its judgement cell; null for nothing
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("judgement");
        // Each row sets the stored title and an optional typed judgement, and gives the bytes each
        // of those two cells must hold in the file.
        QTest::newRow("nothing to escape") << u"Ritratto al tramonto in riva al mare"_s << QString()
                                           << "Ritratto al tramonto in riva al mare"_ba
                                           << "Ottima"_ba;
        QTest::newRow("at both ends of a long text")
            << u"&Ritratto <al> tramonto in riva al mare&"_s << QString()
            << "&amp;Ritratto &lt;al> tramonto in riva al mare&amp;"_ba
            << "Ottima"_ba;
        QTest::newRow("nothing else") << u"&&<<&"_s << QString() << "&amp;&amp;&lt;&lt;&amp;"_ba
                                      << "Ottima"_ba;
        QTest::newRow("typed") << u"Sole"_s << u"  Luce & ombra <3> da rifare  "_s << "Sole"_ba
                               << "Luce &amp; ombra &lt;3> da rifare"_ba;
        // A typed text of blanks only is trimmed to an empty cell, while the stored "&" in the
        // title is still escaped.
        QTest::newRow("judgement emptied beside a stored ampersand")
            << u"Luce & ombra"_s << u"   "_s << "Luce &amp; ombra"_ba << QByteArray();
        QTest::newRow("typed beside a stored one")
            << u"Mare & cielo"_s << u"Ottima davvero"_s << "Mare &amp; cielo"_ba
            << "Ottima davvero"_ba;
    }
    void cellsAreEscapedRowByRow() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, judgement);
        CardRecord first;
        first.setField(CardRecord::Titolo, stored);
        first.setField(CardRecord::Giudizio, u"Ottima"_s);
        CardRecord second;
        second.setField(CardRecord::Titolo, u"Seconda"_s);
        second.setField(CardRecord::Note, u"A&B"_s);
        CardRecord third;
        third.setField(CardRecord::Titolo, u"Terza"_s);
        writeBook(archive(), {first, second, third});

        CardGridModel grid;
        QVERIFY(grid.fill(archive()));
        // setData goes straight to the model and succeeds only on an editable column.
        if (!typed.isNull())
            QVERIFY(grid.setData(grid.index(0, CardGridModel::colGiudizio), typed));
        QVERIFY(ExportFile::write(exportPath(), grid));

        // Builds an expected row of twelve cells: the title first, the judgement eleventh and the
        // note twelfth, the rest empty.
        const auto row = [](const QByteArray& firstCell, const QByteArray& judgementCell,
                            const QByteArray& note) -> QByteArray {
            const QByteArray td = "<td style=\"text-align: left;\">";
            QByteArray out = "<tr>" + td + firstCell + "</td>";
            for (int cell = 2; cell <= 12; ++cell)
                out += td + (cell == 11 ? judgementCell : cell == 12 ? note : QByteArray()) + "</td>";
            return out + "</tr>";
        };
        // The second row's "A&B" is escaped whatever the first row held, and the typed text
        // appears trimmed.
        const QByteArray expected = ExportFile::header() + row(title, judgement, {}) +
                                    row("Seconda", {}, "A&amp;B") + row("Terza", {}, {}) +
                                    "</table></body></html>";
        QCOMPARE(readFile(exportPath()), expected);
    }

    // A card whose texts are all empty, with a text typed into one of its cells.
    void textTypedIntoAnEmptyCard() {
        // A default record, with every text empty.
        writeBook(archive(), {CardRecord()});
        CardGridModel grid;
        QVERIFY(grid.fill(archive()));
        QVERIFY(grid.setData(grid.index(0, CardGridModel::colGiudizio), u"Buona & altro"_s));
        QVERIFY(ExportFile::write(exportPath(), grid));
        const QByteArray td = "<td style=\"text-align: left;\">";
        QByteArray first = ExportFile::header() + "<tr>";
        for (int cell = 1; cell <= 12; ++cell)
            first += td + (cell == 11 ? "Buona &amp; altro"_ba : QByteArray()) + "</td>";
        first += "</tr>";
        // Only the header and the first row are compared; the typed text is escaped just as a
        // stored one is.
        QVERIFY(readFile(exportPath()).startsWith(first));
    }

    // A control code or one of the five codes Windows-1252 leaves undefined is no text in the code page
    // the file declares, and a strict reader refuses a file that holds one: each is written as the
    // reference to the replacement character, stored or typed, alone, in a row or beside "&" and "<".
    // Tab, the line breaks and every other byte, the neighbours of the undefined codes included, stay.
    void bytesThatAreNoTextAreReplaced_data() {
        QTest::addColumn<QByteArray>("stored"); // the first card's judgement, as the archive holds it
        QTest::addColumn<QString>("typed");     // typed into that cell; null for nothing
        QTest::addColumn<QByteArray>("cell");   // the cell in the file
        QTest::addColumn<QString>("read");      // the cell's text as a reader of the markup gets it
        // The _ba literal keeps its embedded NUL, so the loop meets all fourteen codes, each
        // placed between two words; the row name gives the code in hex.
        for (const char code : "\x00\x01\x08\x0B\x0C\x0E\x1B\x1F\x7F\x81\x8D\x8F\x90\x9D"_ba) {
            QTest::addRow("code 0x%02X", unsigned(static_cast<unsigned char>(code)))
                << "Luce"_ba + code + "ombra"_ba << QString() << "Luce&#xFFFD;ombra"_ba
                << u"Luce\uFFFDombra"_s;
        }
        // Blanks are trimmed before replacement: the spaces go, while the codes just inside them
        // stay, and each is written as a reference.
        QTest::newRow("at both ends, beyond the blanks trimmed")
            << "  \x81Luce ombra\x7F  "_ba << QString() << "&#xFFFD;Luce ombra&#xFFFD;"_ba
            << u"\uFFFDLuce ombra\uFFFD"_s;
        // Adjacent codes give adjacent references, and "&" and "<" are escaped around them as
        // usual.
        QTest::newRow("several in a row beside & and <")
            << "a&\x01\x02<b\x9D\x9D"_ba << QString() << "a&amp;&#xFFFD;&#xFFFD;&lt;b&#xFFFD;&#xFFFD;"_ba
            << u"a&\uFFFD\uFFFD<b\uFFFD\uFFFD"_s;
        // Tab and CRLF pass into the file unchanged; a markup reader turns CRLF into a single LF,
        // so the text read back has "\n".
        QTest::newRow("tab and line breaks stay")
            << "Luce\tombra\r\nmare"_ba << QString() << "Luce\tombra\r\nmare"_ba << u"Luce\tombra\nmare"_s;
        // Bytes next to the undefined ones in the code page are written unchanged and read back as
        // Cp1252::decode reads them.
        QTest::newRow("neighbours of the undefined codes stay")
            << "\x80\x82\x8C\x8E\x91\x9C\x9E\x9F\xA0\xFF"_ba << QString()
            << "\x80\x82\x8C\x8E\x91\x9C\x9E\x9F\xA0\xFF"_ba
            << Cp1252::decode("\x80\x82\x8C\x8E\x91\x9C\x9E\x9F\xA0\xFF"_ba);
        // A control typed into the cell is replaced just as a stored byte is, and the rest of the
        // text is still escaped.
        QTest::newRow("typed control code")
            << "Ottima"_ba << u"Da\u0001rifare & <ristampare>"_s
            << "Da&#xFFFD;rifare &amp; &lt;ristampare>"_ba << u"Da\uFFFDrifare & <ristampare>"_s;
        QTest::newRow("typed control of an undefined code")
            << "Ottima"_ba << u"Da\u0090rifare"_s << "Da&#xFFFD;rifare"_ba << u"Da\uFFFDrifare"_s;
    }
    void bytesThatAreNoTextAreReplaced() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(QByteArray, cell);
        QFETCH(QString, read);
        CardRecord first;
        first.setField(CardRecord::Titolo, u"Ritratto"_s);
        // The judgement is stored raw, as the archive would hold it; the plain second card makes
        // sure a row follows it.
        setRaw(first, CardRecord::Giudizio, stored);
        CardRecord second;
        second.setField(CardRecord::Titolo, u"Seconda"_s);
        writeBook(archive(), {first, second});

        CardGridModel grid;
        QVERIFY(grid.fill(archive()));
        if (!typed.isNull())
            QVERIFY(grid.setData(grid.index(0, CardGridModel::colGiudizio), typed));
        QVERIFY(ExportFile::write(exportPath(), grid));

        const QByteArray written = readFile(exportPath());
        const QByteArray td = "<td style=\"text-align: left;\">";
        QByteArray firstRow = "<tr>" + td + "Ritratto</td>";
        for (int c = 2; c <= 12; ++c)
            firstRow += td + (c == 11 ? cell : QByteArray()) + "</td>";
        firstRow += "</tr>";
        QByteArray secondRow = "<tr>" + td + "Seconda</td>";
        for (int c = 2; c <= 12; ++c)
            secondRow += td + "</td>";
        secondRow += "</tr>";
        // The file is exactly the header, the two rows and the closing, so a replacement must not
        // shift anything else.
        QCOMPARE(written, ExportFile::header() + firstRow + secondRow + ExportFile::closing());
        QVERIFY(!holdsByteThatIsNoText(written));

        // The rows as markup: every cell is read, the judgement as the reader gets it.
        QString error;
        // The judgement is the eleventh cell of the first row, at index 10.
        const QList<QStringList> rows = parsedRows(written, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].size(), 12);
        QCOMPARE(rows[0][10], read);
        QCOMPARE(rows[1][0], u"Seconda"_s);
    }

    // Rows whose every text is made only of bytes written eightfold, placed so that one of them needs
    // 64 bytes more than the 1 MiB the writer gathers before each write has left: it goes whole into the
    // next gathering, and nothing is lost or written past the gathered rows.
    void rowsMadeOnlyOfReplacedBytes() {
        // Each of these bytes is written as "&#xFFFD;", eight bytes in the file for one in the
        // archive.
        const QByteArray codes = "\x7F\x81\x8D\x8F\x90\x9D";
        QList<CardRecord> cards;
        QByteArray rows;
        // `add` spreads `texts` bytes over the twelve fields in order, each up to its capacity,
        // stores the card and appends its expected row. A field that starts with one of the codes
        // is made only of them and becomes eight bytes per byte; a plain field is copied as it is.
        const auto add = [&](const std::function<char(int field, int i)>& byte, qsizetype texts) {
            CardRecord card;
            QByteArray row = "<tr>";
            for (int f = CardRecord::Titolo; f <= CardRecord::Note; ++f) {
                const CardRecord::Field field = CardRecord::Field(f);
                const int length = int(std::min<qsizetype>(texts, CardRecord::layout(field).capacity));
                texts -= length;
                QByteArray text;
                for (int i = 0; i < length; ++i)
                    text += byte(f, i);
                setRaw(card, field, text);
                row += kTd.toLatin1() +
                       (codes.contains(text.left(1)) ? "&#xFFFD;"_ba.repeated(length) : text) + "</td>";
            }
            cards.append(card);
            rows += row + "</tr>";
        };
        // `replaced` cycles through the codes, shifted by field so the fields differ; `plain`
        // writes letters, one byte each in the file.
        const auto replaced = [&](int f, int i) { return codes[(f + i) % codes.size()]; };
        const auto plain = [](int, int i) { return char('a' + i % 26); };

        qsizetype capacity = 0; // of the twelve texts
        for (int f = CardRecord::Titolo; f <= CardRecord::Note; ++f)
            capacity += CardRecord::layout(CardRecord::Field(f)).capacity;
        // A row's fixed part: "<tr>" and "</tr>" make 9 bytes, and each of the twelve cells adds
        // kTd and "</td>".
        const qsizetype markup = 9 + 12 * (kTd.size() + 5);
        // `full` is the size of a row with every field at capacity and every byte replaced.
        const qsizetype full = markup + 8 * capacity;
        const qsizetype head = ExportFile::header().size();
        // Before the row that just misses: whole rows of replaced bytes, then rows of plain text.
        qsizetype before = (1 << 20) - (full - 64) - head;
        qsizetype wholeRows = before / full;
        // Plain rows need at least their markup. If what is left after the whole rows is smaller
        // than that, one full row is given back to make room.
        if (before % full < markup)
            --wholeRows;
        qsizetype plainBytes = before - wholeRows * full;
        for (qsizetype n = 0; n < wholeRows; ++n)
            add(replaced, capacity);
        // Plain rows use up `plainBytes` exactly, each taking its markup plus its texts. When more
        // than one row's worth is left, a row takes at most its capacity and leaves a markup's
        // worth for the next. For example, with 2 × markup + capacity + 10 left, one row takes
        // capacity and the next takes 10.
        while (plainBytes > 0) {
            qsizetype texts = plainBytes - markup;
            if (texts > capacity)
                texts = std::min(capacity, plainBytes - 2 * markup); // room left for one more row
            add(plain, texts);
            plainBytes -= markup + texts;
        }
        // Two checks on the layout: nothing is left over, and the next full row ends 64 bytes past
        // 1 MiB.
        QCOMPARE(plainBytes, 0);
        QCOMPARE(head + rows.size() + full - 64, 1 << 20);
        // Full rows follow, the first of them being the row that just misses.
        for (int n = 0; n < 70; ++n)
            add(replaced, capacity);

        writeBook(archive(), cards);
        CardGridModel grid;
        QVERIFY(grid.fill(archive()));
        QVERIFY(ExportFile::write(exportPath(), grid));
        const QByteArray written = readFile(exportPath());
        // The size is compared before the contents, and the contents with QVERIFY, since the files
        // run past a megabyte.
        QCOMPARE(written.size(), head + rows.size() + ExportFile::closing().size());
        QVERIFY(written == ExportFile::header() + rows + ExportFile::closing());
        QString error;
        // Every row written parses as markup, one row for each card.
        QCOMPARE(parsedRows(written, &error).size(), cards.size());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void emptyBookExportsTenEmptyRows() {
        writeBook(archive(), {});
        FakeMessages messages;
        FakeShell shell;
        ExportWindow* window = openWindow();
        QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        // Read as Latin-1, since an empty book's file holds only ASCII here.
        const QString written = QString::fromLatin1(readFile(exportPath()));
        // The heading row ends with the Note cell; after it come ten empty rows and the closing.
        const QString headerEnd = u"width=400>Note</td></tr>"_s;
        QVERIFY(written.contains(headerEnd));
        const QString body = written.sliced(written.indexOf(headerEnd) + headerEnd.size());
        QCOMPARE(body, emptyRow().repeated(10) + u"</table></body></html>"_s);
    }

    void typedTextIsExportedAndForgotten_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("pressReturn");
        QTest::newRow("judgement, confirmed") << int(CardGridModel::colGiudizio) << true;
        QTest::newRow("judgement, still being typed") << int(CardGridModel::colGiudizio) << false;
        QTest::newRow("retouching, confirmed") << int(CardGridModel::colFotoritocco) << true;
    }
    // Typing changes only the grid. The export takes the text as typed, trimmed and escaped; the
    // archive stays byte for byte as written; and a new window shows the stored text again.
    void typedTextIsExportedAndForgotten() {
        QFETCH(int, column);
        QFETCH(bool, pressReturn);
        writeBook(archive(), threeCards());
        FakeMessages messages;
        FakeShell shell;
        ExportWindow* window = openWindow();
        QTableView* grid = grdRecords(window);
        // The stored text, to be seen again after reopening.
        const QString before = window->grid()->text(0, column);

        // The title column is read-only, so typing there opens no editor and changes nothing.
        typeInto(grid, 0, CardGridModel::colTitolo, u"Cambiato"_s, true); // a read-only column
        QCOMPARE(window->grid()->text(0, CardGridModel::colTitolo), u"Città & <mare> al tramonto"_s);
        typeInto(grid, 0, column, u" Da rivedere & <ristampare> "_s, pressReturn);
        QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        // The grid keeps the text untrimmed; only the export trims it.
        QCOMPARE(window->grid()->text(0, column), u" Da rivedere & <ristampare> "_s);
        const QByteArray written = readFile(exportPath());
        QVERIFY(written.contains((kTd + u"Da rivedere &amp; &lt;ristampare></td>"_s).toLatin1()));
        QVERIFY(written.contains("Citt\xE0 &amp; &lt;mare> al tramonto"));
        QCOMPARE(QFileInfo(archive()).size(), 3 * kRecord);
        // The first record on disk still equals the first card as it was built.
        QCOMPARE(readFile(archive()).mid(0, kRecord),
                 QByteArray(reinterpret_cast<const char*>(threeCards()[0].bytes().data()), kRecord));

        // Dropping the window forgets what was typed; a new window reads the archive again.
        m_window.reset();
        QCOMPARE(openWindow()->grid()->text(0, column), before);
    }

    // Return asks to export, as the export command does, unless it confirms a cell being typed in;
    // Escape leaves as the exit command does, once no cell is being typed in.
    void keysOfTheExportWindow_data() {
        QTest::addColumn<QString>("keys"); // "type" starts typing into a judgement cell
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Return on the grid asks to export") << u"Return"_s << 1 << false;
        QTest::newRow("Return confirming a cell asks nothing") << u"type Return"_s << 0 << false;
        QTest::newRow("Return after the cell is confirmed asks") << u"type Return Return"_s << 1 << false;
        QTest::newRow("Escape leaves") << u"Escape"_s << 0 << true;
        QTest::newRow("Escape in a cell only drops the typing") << u"type Escape"_s << 0 << false;
        QTest::newRow("a second Escape leaves") << u"type Escape Escape"_s << 0 << true;
    }
    void keysOfTheExportWindow() {
        QFETCH(QString, keys);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        writeBook(archive(), threeCards());
        FakeMessages messages;
        // Both answers are No, so no question asked here writes a file, which the last check
        // relies on.
        messages.answers = {MsgAnswer::No, MsgAnswer::No};
        ExportWindow* window = openWindow();
        QTableView* grid = grdRecords(window);
        grid->setFocus();
        // The current cell is row 1's judgement before any key is sent.
        grid->setCurrentIndex(grid->model()->index(1, CardGridModel::colGiudizio));
        QTRY_VERIFY(grid->hasFocus());
        // Each key goes to whichever widget has the focus at that step: the cell's editor while
        // typing, the grid once the editor closes.
        for (const QString& key : keys.split(u' ')) {
            if (key == u"type"_s)
                typeInto(grid, 0, CardGridModel::colGiudizio, u"Da rivedere"_s, false);
            else
                QTest::keyClick(QApplication::focusWidget(),
                                key == u"Return"_s ? Qt::Key_Return : Qt::Key_Escape);
            QCoreApplication::processEvents(); // a cell confirmed or dropped closes its editor
        }
        QCOMPARE(messages.asked.size(), questions);
        if (questions)
            QCOMPARE(messages.asked[0].text, ExportWindow::exportQuestion());
        QCOMPARE(!window->isVisible(), closed);
        QVERIFY(!QFileInfo::exists(exportPath()));
    }

    void answers_data() {
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("opened");
        // Only as many questions are asked as the answers need: a No to the export ends it after
        // one.
        QTest::newRow("no to the export") << QList<MsgAnswer>{MsgAnswer::No} << false << false;
        QTest::newRow("no to opening") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No} << true << false;
        QTest::newRow("yes to both") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Yes} << true << true;
        // Closing a box without a choice counts as going ahead: the file is written and opened.
        QTest::newRow("boxes closed without a choice")
            << QList<MsgAnswer>{MsgAnswer::Cancel, MsgAnswer::Cancel} << true << true;
    }
    void answers() {
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(bool, written);
        QFETCH(bool, opened);
        writeBook(archive(), threeCards());
        FakeMessages messages;
        messages.answers = answers;
        FakeShell shell;
        ExportWindow* window = openWindow();
        QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), answers.size());
        QCOMPARE(QFileInfo::exists(exportPath()), written);
        QCOMPARE(shell.opened.size(), opened ? 1 : 0);
        QVERIFY(window->isVisible());
    }

    void failedExportKeepsThePreviousFile_data() {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("a folder where the file should be") << true;
        QTest::newRow("the disk refuses the rest of the file") << false;
    }
    // Two ways the write can fail: a folder holds the export file's name, or a size limit of 8192
    // bytes stops the file part way. Sixty rows of about 430 bytes of markup each go well past
    // that limit.
    void failedExportKeepsThePreviousFile() {
        QFETCH(bool, folderInTheWay);
        writeBook(archive(), numberedCards(60));
        // Content left by an earlier export, which must survive a failed one.
        const QByteArray previous = "<html>la buona esportazione di ieri</html>";
        if (folderInTheWay) {
            QVERIFY(QDir(m_dir->path()).mkdir(u"Rove_Roruvorerud.xls"_s));
            QVERIFY(writeFile(exportPath() + u"/dentro.txt"_s, previous));
        } else {
            QVERIFY(writeFile(exportPath(), previous));
        }
        // The folder's entries before the export, so anything the failed write leaves behind would
        // show.
        const QStringList entries = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        FakeMessages messages;
        FakeShell shell;
        ExportWindow* window = openWindow();
        {
            // The limit holds only around the click and lifts at the closing brace, before the
            // file is read back and the next export runs.
            std::optional<FileSizeLimit> limit;
            if (!folderInTheWay)
                limit.emplace(8192);
            QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        }
        // The export question goes ahead. The second box is the error, plain and with OK only,
        // compared with its text as it stands.
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text, u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                         "Accertarsi che il file di Excel non sia già aperto."_s);
        QCOMPARE(messages.asked[1].kind, MsgKind::Plain);
        QCOMPARE(messages.asked[1].buttons, MsgButtons::Ok);
        QVERIFY(shell.opened.isEmpty());
        QVERIFY(window->isVisible());
        // The earlier content is the same byte for byte.
        QCOMPARE(readFile(folderInTheWay ? exportPath() + u"/dentro.txt"_s : exportPath()), previous);
        // No entry appeared in the folder and none went.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);

        // Once the obstacle is gone, the next export succeeds.
        if (folderInTheWay)
            QVERIFY(QDir(exportPath()).removeRecursively());
        messages.asked.clear();
        QTest::mouseClick(window->findChild<Picture*>(u"cmdEsporta"_s), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), 2);
        QVERIFY(
            messages.asked[1].text.startsWith(u"Le schede in archivio sono state esportate con successo."_s));
        // The last row ends with the judgement of card 60 and an empty Note cell, then the
        // closing.
        const QByteArray lastRow =
            QByteArray("Giudizio 60</td>") + kTd.toLatin1() + QByteArray("</td></tr></table></body></html>");
        QVERIFY(readFile(exportPath()).endsWith(lastRow));
    }

private:
    // The test book's archive, in the scratch folder.
    QString archive() const { return m_dir->filePath(u"Giulia.wmn"_s); }
    // The export file is the one ProgramFolder names; the messages show it as Rove_Roruvorerud.xls
    // in the scratch folder.
    QString exportPath() const { return ProgramFolder::exportFile(); }

    // Replaces any window opened before, which destroys it; the editor is the new window's parent.
    // A window that never becomes active only gives a warning, and the test's own checks decide
    // the outcome.
    ExportWindow* openWindow() {
        m_window = std::make_unique<ExportWindow>(m_windows->editor());
        m_window->setArchivePath(archive());
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("export window not active");
        return m_window.get();
    }

    // The grid, found by its object name.
    static QTableView* grdRecords(QWidget* window) { return window->findChild<QTableView*>(u"grdRecords"_s); }

    // Types into a cell as the user does: select it, type, and confirm with Return or leave it open.
    static void typeInto(QTableView* grid, int row, int column, const QString& text, bool pressReturn) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        // The first key on the grid starts the cell's editor; the rest is typed into that editor,
        // found as the grid's line edit.
        QTest::keyClicks(grid, text.left(1));
        auto* editor = grid->findChild<QLineEdit*>();
        if (!editor)
            return; // the column does not accept typing
        QTest::keyClicks(editor, text.mid(1));
        if (pressReturn)
            QTest::keyClick(editor, Qt::Key_Return);
    }

    // init replaces m_dir for each test, which removes the previous test's folder; cleanup empties
    // m_windows and m_window.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WindowSet> m_windows;
    std::unique_ptr<ExportWindow> m_window;
};

LUMIVERA_WINDOW_TEST_MAIN(TestExport)
#include "tst_export.moc"
