// The book at a glance: the "Provino" window opened from the editor, its grid of thumbnails drawn from
// the cards' photo files, the keyboard and mouse moving through it and choosing a card for the editor,
// the three sizes, selection, a photo changed on disk, a book far larger than a screen, and the photo
// files a thumbnail gives when dragged out.
#include "AppendingCopy.h"
#include "BindMount.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "TestDrops.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/WindowSet.h"
#include "base/ProgramFolder.h"
#include "editor/windows/EditorWindow.h"
#include "editor/windows/OverviewWindow.h"
#include "editor/windows/ZoomWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "ui/Picture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <optional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

CardRecord card(int n) {
    CardRecord c;
    c.setField(CardRecord::Titolo, u"Scatto %1"_s.arg(n));
    c.setField(CardRecord::Data, u"%1/03/2024"_s.arg(n % 28 + 1, 2, 10, QChar(u'0')));
    c.setField(CardRecord::Location, u"Milano"_s);
    return c;
}

// The colour of card n's photo: each card its own, far from the others and from the placeholder's.
QColor colourOf(int n) {
    return QColor::fromHsv((n * 67) % 360, 255, 230);
}

} // namespace

class TestOverview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        m_windows = std::make_unique<WindowSet>();
    }
    void cleanup() { m_windows.reset(); }

    // Ctrl+G in the editor opens the window on the book, its caption naming it; each card is a
    // thumbnail of its own photo, a card without a photo file shows the placeholder picture.
    void opensOnEveryCardOfTheBook() {
        openBook(6, {1, 2, 3, 6}); // card 4 has no photo file
        // Card 5 was saved without a photo: its file is the placeholder picture, which is no photo.
        QVERIFY(PhotoStore::saveCardPhoto(PhotoStore::placeholder(), u"Giulia"_s, 5));
        OverviewWindow* overview = openOverview();
        QCOMPARE(overview->windowTitle(), u"Provino \u2014 Giulia"_s);
        QCOMPARE(overview->findChild<QLabel*>(u"lblSchede"_s)->text(), u"6 schede"_s);
        QListView* grid = gridOf(overview);
        QCOMPARE(grid->model()->rowCount(), 6);
        QCOMPARE(grid->model()->index(2, 0).data(CardOverviewModel::TitleRole).toString(), u"Scatto 3"_s);
        QCOMPARE(grid->model()->index(2, 0).data(CardOverviewModel::DateRole).toString(), u"04/03/2024"_s);
        for (int n = 1; n <= 6; ++n)
            QTRY_VERIFY2(showsColour(grid, n, n == 4 || n == 5 ? QColor() : colourOf(n)),
                         qPrintable(QString::number(n)));
        // Neither gives a photo file when dragged out.
        QAbstractItemModel* model = grid->model();
        QVERIFY(!model->mimeData({model->index(3, 0), model->index(4, 0)}));
    }

    // The editor's toolbar command opens it too, on the card the editor shows.
    void theToolbarCommandOpensItOnTheCardShown() {
        openBook(30, {});
        press(u'L'); // the last card
        editor()->findChild<Picture*>(u"cmdProvino"_s)->click();
        OverviewWindow* overview = editor()->overview();
        QVERIFY(overview && overview->isVisible());
        QCOMPARE(overview->selectedPositions(), QList<int>{30});
        QCOMPARE(gridOf(overview)->currentIndex().row(), 29);
    }

    // The keyboard moves through the grid (arrows, PgUp/PgDn, Home/End) and Return shows the card in
    // the editor; a double-click does the same.
    void keyboardAndDoubleClickChooseACard() {
        openBook(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTRY_COMPARE(QApplication::focusWidget(), grid); // the keys go to the cards at once
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->currentIndex().row(), 11);
        QTest::keyClick(grid, Qt::Key_Home);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().row(), 2);
        const int perLine = grid->viewport()->width() / grid->gridSize().width();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), std::min(11, 2 + perLine));
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(editor()->position(), std::optional<int>(3));
        QCOMPARE(field(u"txtTitolo"_s), u"Scatto 3"_s);

        const QRect cell = grid->visualRect(grid->model()->index(4, 0));
        // A double-click: the first click of it selects, the second opens.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(editor()->position(), std::optional<int>(5));
        QCOMPARE(field(u"txtTitolo"_s), u"Scatto 5"_s);
    }

    // A card typed and not saved: choosing a thumbnail asks as the editor's own moves ask.
    void choosingACardAsksAboutChanges_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shown"); // the card the editor shows afterwards
        QTest::newRow("cancel") << int(MsgAnswer::Cancel) << 1;
        QTest::newRow("no") << int(MsgAnswer::No) << 4;
    }
    void choosingACardAsksAboutChanges() {
        QFETCH(int, answer);
        QFETCH(int, shown);
        FakeMessages messages;
        messages.answers = {MsgAnswer(answer)};
        openBook(5, {});
        press(u'F');
        editor()->findChild<QLineEdit*>(u"txtNote"_s)->setText(u"appunto"_s);
        OverviewWindow* overview = openOverview();
        Q_EMIT overview->cardChosen(4);
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text, EditorWindow::unsavedChangesQuestion());
        QCOMPARE(editor()->position(), std::optional<int>(shown));
    }

    // Three sizes, from the buttons and by Ctrl+wheel; the thumbnails are decoded again for the size.
    void threeSizes() {
        openBook(3, {1, 2, 3});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QCOMPARE(overview->sizeIndex(), 1);
        const int medium = grid->gridSize().width();
        overview->findChild<QAbstractButton*>(u"btnGrandi"_s)->click();
        QCOMPARE(overview->sizeIndex(), 2);
        QVERIFY(grid->gridSize().width() > medium);
        wheel(grid, -120, Qt::ControlModifier);
        wheel(grid, -120, Qt::ControlModifier);
        QCOMPARE(overview->sizeIndex(), 0);
        QVERIFY(grid->gridSize().width() < medium);
        QVERIFY(overview->findChild<QAbstractButton*>(u"btnPiccole"_s)->isChecked());
        wheel(grid, -120, Qt::ControlModifier); // already the smallest
        QCOMPARE(overview->sizeIndex(), 0);
        for (int n = 1; n <= 3; ++n)
            QTRY_VERIFY(showsColour(grid, n, colourOf(n)));
        const QImage small =
            grid->model()->index(0, 0).data(CardOverviewModel::ThumbnailRole).value<QImage>();
        QVERIFY(small.width() <= OverviewWindow::kSizes[0] &&
                small.height() <= OverviewWindow::kSizes[0] * 4 / 3);
        // A wheel without Ctrl scrolls and leaves the size.
        wheel(grid, -120, Qt::NoModifier);
        QCOMPARE(overview->sizeIndex(), 0);
    }

    // One card or many: a click, Ctrl+click, Shift+click, Ctrl+A.
    void selection() {
        openBook(10, {});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                              grid->visualRect(grid->model()->index(row, 0)).center());
        };
        click(1, {});
        QCOMPARE(overview->selectedPositions(), QList<int>{2});
        click(4, Qt::ControlModifier);
        QCOMPARE(overview->selectedPositions(), (QList<int>{2, 5}));
        click(6, Qt::ShiftModifier);
        QCOMPARE(overview->selectedPositions(), (QList<int>{2, 5, 6, 7}));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(overview->selectedPositions().size(), 10);
    }

    // A photo replaced on disk while the window is open shows its new picture.
    void aPhotoChangedOnDiskIsShownAnew() {
        openBook(3, {1, 2, 3});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTRY_VERIFY(showsColour(grid, 2, colourOf(2)));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({60, 80}, Qt::black)));
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(grid, 2, Qt::black), 10000);
    }

    // A card saved meanwhile (by the editor, or by another copy of the program) and a card appended
    // show up without reopening the window.
    void cardsSavedMeanwhileShowUp() {
        openBook(3, {});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QCOMPARE(grid->model()->index(1, 0).data(CardOverviewModel::TitleRole).toString(), u"Scatto 2"_s);
        CardRecord changed = card(2);
        changed.setField(CardRecord::Titolo, u"Ritratto rifatto"_s);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s),
                          archiveOf({card(1), changed, card(3), card(4)})));
        QTRY_COMPARE_WITH_TIMEOUT(grid->model()->rowCount(), 4, 10000);
        QCOMPARE(grid->model()->index(1, 0).data(CardOverviewModel::TitleRole).toString(),
                 u"Ritratto rifatto"_s);
        QCOMPARE(overview->findChild<QLabel*>(u"lblSchede"_s)->text(), u"4 schede"_s);
    }

    // A book far larger than a screen opens at once: the cards are counted, the texts read a block at
    // a time as they are shown, and only the thumbnails near the screen are decoded and kept.
    void aLargeBookIsReadOnlyWhereShown() {
        constexpr int kCards = 20000;
        QByteArray book;
        book.reserve(qsizetype(kCards) * qsizetype(CardRecord::kSize));
        for (int n = 1; n <= kCards; ++n)
            book += archiveOf({card(n)});
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), book));
        const QByteArray photo = jpeg({60, 80}, Qt::red);
        for (int n = 1; n <= kCards; n += 97)
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, n), photo));
        editor()->openBook(u"Giulia"_s, ProgramFolder::archiveOf(u"Giulia"_s));
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QCOMPARE(grid->model()->rowCount(), kCards);
        QCOMPARE(overview->findChild<QLabel*>(u"lblSchede"_s)->text(), u"20000 schede"_s);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->currentIndex().row(), kCards - 1);
        QTRY_COMPARE(grid->model()->index(kCards - 1, 0).data(CardOverviewModel::TitleRole).toString(),
                     u"Scatto 20000"_s);
        for (int step = 0; step < 40; ++step)
            QTest::keyClick(grid, Qt::Key_PageUp);
        // Two screens' worth of thumbnails at most.
        const ThumbnailLoader& thumbnails = overview->model().thumbnails();
        QVERIFY(thumbnails.kept() <= thumbnails.capacity());
        const int perScreen = (grid->viewport()->width() / grid->gridSize().width()) *
                              (grid->viewport()->height() / grid->gridSize().height() + 2);
        QCOMPARE(thumbnails.capacity(), std::max(CardOverviewModel::kLeastKept, 2 * perScreen));
        QVERIFY(grid->currentIndex().row() < kCards - 1);
    }

    // Cards dragged out give their photo files, in book order; a card without one gives nothing.
    void draggedThumbnailsGiveTheirPhotoFiles() {
        openBook(4, {1, 3, 4});
        OverviewWindow* overview = openOverview();
        QAbstractItemModel* model = gridOf(overview)->model();
        const std::unique_ptr<QMimeData> data(
            model->mimeData({model->index(3, 0), model->index(1, 0), model->index(0, 0)}));
        QVERIFY(data);
        QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(PhotoStore::photoPath(u"Giulia"_s, 1)),
                                            QUrl::fromLocalFile(PhotoStore::photoPath(u"Giulia"_s, 4))}));
        QVERIFY(!model->mimeData({model->index(1, 0)}));
        QVERIFY(gridOf(overview)->dragEnabled());
    }

    // Picture files dropped on the grid become new cards in the order they were taken, each with its
    // photo; what is not a picture, or is a photo the book has already, is named, and nothing else
    // is added.
    void picturesDroppedBecomeCards() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        openBook(2, {1, 2});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTemporaryDir shoot;
        const QString a = shoot.filePath(u"a.jpg"_s);
        const QString b = shoot.filePath(u"b.png"_s);
        QVERIFY(writeFile(a, jpeg({60, 80}, colourOf(3))));
        QImage png(60, 80, QImage::Format_RGB32);
        png.fill(colourOf(4));
        QVERIFY(png.save(b));
        setModified(a, QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
        setModified(b, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        QVERIFY(writeFile(shoot.filePath(u"note.txt"_s), "appunti"));
        QVERIFY(writeFile(shoot.filePath(u"copia.jpg"_s), readFile(PhotoStore::photoPath(u"Giulia"_s, 1))));

        QVERIFY(dropFiles(grid->viewport(),
                          QStringList{a, b, shoot.filePath(u"note.txt"_s), shoot.filePath(u"copia.jpg"_s)}));
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->model()->index(2, 0).data(CardOverviewModel::TitleRole).toString(), u"b"_s);
        QCOMPARE(grid->model()->index(3, 0).data(CardOverviewModel::TitleRole).toString(), u"a"_s);
        QCOMPARE(overview->selectedPositions(), QList<int>{1}); // the card selected before the drop
        QCOMPARE(grid->currentIndex().row(), 2);                // the first card added
        QCOMPARE(readFile(PhotoStore::photoPath(u"Giulia"_s, 4)), readFile(a));
        QTRY_VERIFY(showsColour(grid, 3, colourOf(4)));
        QTRY_VERIFY(showsColour(grid, 4, colourOf(3)));
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].text,
                 u"Aggiunte 2 schede al book (dalla 3 alla 4).\r\n\r\n"
                 u"Questi file non sono stati aggiunti al book:\r\n\r\n"
                 u"\u00ABnote.txt\u00BB: non è un'immagine che il programma sa leggere.\r\n"
                 u"\u00ABcopia.jpg\u00BB: è già la foto della scheda 1.\r\n\r\n"
                 u"2 schede nuove non hanno la location: va scritta nell'editor prima di salvare. La ricerca "
                 u"di \"Importata da\" nelle note trova tutte le schede importate."_s);
        // The editor shows a new card as the book now has it.
        press(u'L');
        QCOMPARE(editor()->position(), std::optional<int>(4));
        QCOMPARE(field(u"txtNote"_s), u"Importata da a.jpg"_s);
    }

    // Another copy of the program appends a card between two pictures of a drop: the message says the
    // cards the drop added, and not the other copy's card between them.
    void picturesDroppedBesideAnotherCopy() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        openBook(2, {1, 2});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTemporaryDir shoot;
        for (int n = 3; n <= 5; ++n) {
            const QString path = shoot.filePath(u"foto%1.jpg"_s.arg(n));
            QVERIFY(writeFile(path, jpeg({60, 80}, colourOf(n))));
            setModified(path, QDateTime(QDate(2024, 1, 1), QTime(10, n)));
        }
        {
            AppendingCopy other(u"Giulia"_s, {2}, jpeg({60, 80}, colourOf(9)));
            QVERIFY(dropFiles(grid->viewport(), QStringList{shoot.path()}));
            QTRY_COMPARE(messages.asked.size(), 1);
            QCOMPARE(other.appended, QList<int>{4});
        }
        QCOMPARE(messages.asked[0].text,
                 u"Aggiunte 3 schede al book (schede 3, 5-6).\r\n\r\n"
                 u"3 schede nuove non hanno la location: va scritta nell'editor prima di salvare. La ricerca "
                 u"di \"Importata da\" nelle note trova tutte le schede importate."_s);
        QTRY_COMPARE(grid->model()->rowCount(), 6);
        QCOMPARE(overview->selectedPositions(), QList<int>{1});
        QCOMPARE(grid->model()->index(3, 0).data(CardOverviewModel::TitleRole).toString(), u"Altra copia"_s);
        QTRY_VERIFY(showsColour(grid, 5, colourOf(4)));
    }

    // A picture whose name is no UTF-8, as a file manager hands it over (the byte as "%E0" in its
    // URL), becomes a card titled with its name read as Windows-1252.
    void pictureNamedInBytesThatAreNoUtf8Dropped() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        openBook(1, {1});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTemporaryDir shoot;
        const QByteArray native = QFile::encodeName(shoot.path()) + QByteArray("/Citt\xE0.jpg");
        QVERIFY(writeFile(shoot.filePath(u"scratch"_s), jpeg({60, 80}, colourOf(2))));
        QCOMPARE(::rename(QFile::encodeName(shoot.filePath(u"scratch"_s)).constData(), native.constData()),
                 0);
        const auto removed = qScopeGuard([&] { ::unlink(native.constData()); });
        QVERIFY(dropFiles(grid->viewport(),
                          QList<QUrl>{QUrl::fromEncoded("file://" + native.toPercentEncoding("/"))}));
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(1, 0).data(CardOverviewModel::TitleRole).toString(), u"Città"_s);
        QTRY_VERIFY(showsColour(grid, 2, colourOf(2)));
        QCOMPARE(messages.asked.size(), 1); // the new card has no location
        QCOMPARE(messages.asked[0].text,
                 u"Aggiunta 1 scheda al book (la 2).\r\n\r\n"
                 u"1 scheda nuova non ha la location: va scritta nell'editor prima di salvare. La ricerca di "
                 u"\"Importata da\" nelle note trova tutte le schede importate."_s);
    }

    // A folder dropped brings in its pictures; a drop of nothing from the computer is refused.
    void aFolderDropped() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        openBook(1, {});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTemporaryDir shoot;
        for (int n = 1; n <= 3; ++n)
            QVERIFY(writeFile(shoot.filePath(u"foto%1.jpg"_s.arg(n)), jpeg({60, 80}, colourOf(n))));
        QVERIFY(dropFiles(grid->viewport(), QStringList{shoot.path()}));
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(messages.asked.size(), 1); // the three cards have no location
        QVERIFY(!dropFiles(grid->viewport(), QList<QUrl>{QUrl(u"https://example.com/foto.jpg"_s)}));
    }

    // The portfolio, the contact sheet and the export, of the whole book or of the cards selected: a
    // save-file window asks where, and the user is told where the file went.
    void outputsOfTheBookOrOfTheSelection_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("selectedOnly");
        for (bool selectedOnly : {false, true}) {
            const char* which = selectedOnly ? "selected cards" : "whole book";
            QTest::addRow("portfolio, %s", which)
                << u"btnPortfolio"_s << int(OverviewWindow::Output::Portfolio) << selectedOnly;
            QTest::addRow("contact sheet, %s", which)
                << u"btnProvinoPdf"_s << int(OverviewWindow::Output::ContactSheet) << selectedOnly;
            QTest::addRow("export, %s", which)
                << u"btnEsporta"_s << int(OverviewWindow::Output::Export) << selectedOnly;
        }
    }
    void outputsOfTheBookOrOfTheSelection() {
        QFETCH(QString, button);
        QFETCH(int, output);
        QFETCH(bool, selectedOnly);
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        FakeFileDialogs dialogs;
        openBook(6, {1, 2, 3, 4, 5, 6});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(4, 0)).center());
        auto* onlySelected = overview->findChild<QCheckBox*>(u"chkSelezionate"_s);
        QCOMPARE(onlySelected->text(), u"Solo le schede &selezionate (2)"_s);
        onlySelected->setChecked(selectedOnly);
        overview->findChild<QSpinBox*>(u"spnColonne"_s)->setValue(2);
        const QString path = m_dir->filePath(output == int(OverviewWindow::Output::Export) ? u"uscita.xls"_s
                                                                                           : u"uscita.pdf"_s);
        dialogs.answers = {path};
        overview->findChild<QPushButton*>(button)->click();

        QCOMPARE(dialogs.asked.size(), 1);
        // The portfolio first names the photos too small for its page (these are 60 × 80 pixels).
        const bool portfolio = output == int(OverviewWindow::Output::Portfolio);
        QCOMPARE(messages.asked.size(), portfolio ? 2 : 1);
        if (portfolio)
            QVERIFY(messages.asked[0].text.contains(u"Scheda 2 (Scatto 2): 60 × 80 pixel, 12 ppi"_s));
        QCOMPARE(messages.asked.last().text,
                 OverviewWindow::writtenMessage(OverviewWindow::Output(output), path));
        const QList<int> expected = selectedOnly ? QList<int>{2, 5} : QList<int>{1, 2, 3, 4, 5, 6};
        const QString text = output == int(OverviewWindow::Output::Export)
                                 ? QString::fromLatin1(readFile(path))
                                 : pdfText(path).simplified();
        for (int n = 1; n <= 6; ++n)
            QVERIFY2(text.contains(QRegularExpression(u"Scatto %1(?![0-9])"_s.arg(n))) ==
                         expected.contains(n),
                     qPrintable(u"card %1 in %2"_s.arg(n).arg(text.left(400))));
        if (output == int(OverviewWindow::Output::Portfolio))
            QCOMPARE(text.count(u"Scatto "_s), expected.size());
    }

    // A portfolio that had to leave a card's photo out says which and why, once it is written.
    void anOutputNamesThePhotosItLeftOut() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        FakeFileDialogs dialogs;
        openBook(3, {1, 3});
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2),
                          withDeclaredSize(jpeg({64, 62}, Qt::blue), {16512, 16000})));
        OverviewWindow* overview = openOverview();
        const QString path = m_dir->filePath(u"uscita.pdf"_s);
        dialogs.answers = {path};
        overview->findChild<QPushButton*>(u"btnPortfolio"_s)->click();
        QCOMPARE(messages.asked.size(), 2); // the small photos of cards 1 and 3, then what was written
        QCOMPARE(messages.asked[1].kind, MsgKind::Warning);
        QCOMPARE(
            messages.asked[1].text,
            u"Il portfolio è stato scritto nel file \"%1\".\r\n\r\nAttenzione: una scheda è stata "
            u"stampata senza la foto, che il programma non ha potuto leggere:\r\nScheda 2: la foto è "
            u"troppo grande: 16512 × 16000 pixel, il programma ne legge al più 250 milioni."_s.arg(path));
        QCOMPARE(pdfText(path).count(u"Scatto "_s), 3);
    }

    // An output is never written over what the program keeps, nor without a card to take.
    void outputsThatAreRefused() {
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
        FakeFileDialogs dialogs;
        openBook(3, {});
        OverviewWindow* overview = openOverview();
        const QByteArray archive = readFile(ProgramFolder::archiveOf(u"Giulia"_s));
        dialogs.answers = {ProgramFolder::archiveOf(u"Giulia"_s)};
        overview->findChild<QPushButton*>(u"btnPortfolio"_s)->click();
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY2(messages.asked[0].text.endsWith(u": scegliere un altro nome."_s),
                 qPrintable(messages.asked[0].text));
        QCOMPARE(readFile(ProgramFolder::archiveOf(u"Giulia"_s)), archive);

        gridOf(overview)->clearSelection();
        overview->findChild<QCheckBox*>(u"chkSelezionate"_s)->setChecked(true);
        overview->findChild<QPushButton*>(u"btnEsporta"_s)->click();
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(messages.asked[1].text, OverviewWindow::noSelectionMessage());
        QCOMPARE(dialogs.asked.size(), 1); // no save-file window for nothing
    }

    // Another path to a kept file is refused as the file itself: a hard link under another name, or
    // the program folder mounted a second time (M/, as root). Nothing is written.
    void outputsOntoAKeptFileByAnotherPath_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // U/ a folder of the user's, M/ the program folder mounted there
        QTest::addColumn<QString>("said");
        QTest::newRow("portfolio onto a hard link to a photo")
            << u"btnPortfolio"_s << u"U/copia.pdf"_s
            << u"Il file \"U/copia.pdf\" è la foto della scheda 2 del book \"Giulia\": scegliere un altro "
               u"nome."_s;
        QTest::newRow("contact sheet onto a photo through a mount")
            << u"btnProvinoPdf"_s << u"M/Book_Zudid/Giulia_Foto_2.jpg"_s
            << u"Il file \"M/Book_Zudid/Giulia_Foto_2.jpg\" è la foto della scheda 2 del book \"Giulia\": "
               u"scegliere un altro nome."_s;
        QTest::newRow("export onto the password store through a mount")
            << u"btnEsporta"_s << u"M/unins000.dll"_s
            << u"Il file \"M/unins000.dll\" è l'archivio della password di accesso: scegliere un altro nome."_s;
    }
    void outputsOntoAKeptFileByAnotherPath() {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, said);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString userFolder = QFileInfo(user.path()).canonicalFilePath();
        const QString mountedAt = userFolder + u"/montato"_s;
        const auto place = [&](QString text) {
            return text.replace(u"U/"_s, userFolder + u'/').replace(u"M/"_s, mountedAt + u'/');
        };
        FakeMessages messages;
        messages.answers = {MsgAnswer::Ok};
        FakeFileDialogs dialogs;
        openBook(3, {1, 2, 3});
        const QString photo = PhotoStore::photoPath(u"Giulia"_s, 2);
        QVERIFY(writeFile(ProgramFolder::passwordStore(), "[Accesso]\nValore=00\n"));
        QCOMPARE(::link(QFile::encodeName(photo).constData(),
                        QFile::encodeName(userFolder + u"/copia.pdf"_s).constData()),
                 0);
        std::optional<BindMount> mount;
        if (answer.startsWith(u"M/"_s)) {
            mount.emplace(QFileInfo(m_dir->path()).canonicalFilePath(), mountedAt);
            if (!mount->isMounted())
                QSKIP(qPrintable(mount->whyNot()));
        }
        const QByteArray photoBefore = readFile(photo);
        const QByteArray storeBefore = readFile(ProgramFolder::passwordStore());
        OverviewWindow* overview = openOverview();
        QVERIFY(overview);
        dialogs.answers = {place(answer)};
        overview->findChild<QPushButton*>(button)->click();

        // A portfolio first names the photos too small for its page (these are 60 × 80 pixels).
        const qsizetype question = button == u"btnPortfolio"_s ? 1 : 0;
        QCOMPARE(messages.asked.size(), 1 + question);
        QCOMPARE(messages.asked[question].text, place(said));
        QCOMPARE(messages.asked[question].kind, MsgKind::Warning);
        QCOMPARE(readFile(photo), photoBefore);
        QCOMPARE(readFile(ProgramFolder::passwordStore()), storeBefore);
        QCOMPARE(entriesOf(PhotoStore::folder()),
                 (QStringList{u"Giulia_Foto_1.jpg"_s, u"Giulia_Foto_2.jpg"_s, u"Giulia_Foto_3.jpg"_s}));
    }

    // "Annulla" in the progress window stops the portfolio: no file, the earlier one as it was.
    void aCancelledOutputLeavesTheEarlierFile() {
        FakeMessages messages;
        FakeFileDialogs dialogs;
        QList<int> all;
        for (int n = 1; n <= 400; ++n)
            all << n;
        openBook(400, all);
        OverviewWindow* overview = openOverview();
        const QString path = m_dir->filePath(u"portfolio.pdf"_s);
        QVERIFY(writeFile(path, "il portfolio di ieri"));
        dialogs.answers = {path};
        // Annulla in the progress of the writing, which comes after the save-file window (the photos were
        // looked at before it).
        bool cancelled = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (cancelled || dialogs.asked.isEmpty() || !modal || modal->objectName() != u"frmAvanzamento"_s)
                return;
            modal->findChild<QPushButton*>(u"btnAnnulla"_s)->click();
            cancelled = true;
        });
        watch.start();
        overview->findChild<QPushButton*>(u"btnPortfolio"_s)->click();
        QVERIFY(cancelled);
        // The user asked for it: nothing to say but the question about the small photos before.
        QCOMPARE(messages.asked.size(), 1);
        QCOMPARE(messages.asked[0].kind, MsgKind::Confirmation);
        QCOMPARE(readFile(path), "il portfolio di ieri"_ba);
        QCOMPARE(QDir(m_dir->path()).entryList({u"portfolio*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"portfolio.pdf"_s});
    }

    // Closing the editor closes the window; Escape closes it alone.
    // Photos dropped while cards are selected by hand are added to the book and the cards selected stay
    // selected: the portfolio of "Solo le schede selezionate" holds the cards the user chose.
    void droppedPhotosKeepTheSelection() {
        FakeMessages messages;
        FakeFileDialogs dialogs;
        openBook(4, {});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(overview->selectedPositions(), (QList<int>{2, 3}));
        auto* onlySelected = overview->findChild<QCheckBox*>(u"chkSelezionate"_s);
        QTest::keyClick(grid, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(onlySelected->isChecked());
        QTemporaryDir shoot;
        QVERIFY(writeFile(shoot.filePath(u"nuova.jpg"_s), jpeg({60, 80}, colourOf(7))));
        QVERIFY(dropFiles(grid->viewport(), QStringList{shoot.filePath(u"nuova.jpg"_s)}));
        QTRY_COMPARE(messages.asked.size(), 1); // the new card has no location
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(overview->selectedPositions(), (QList<int>{2, 3}));
        QCOMPARE(onlySelected->text(), u"Solo le schede &selezionate (2)"_s);
        QVERIFY(onlySelected->isChecked());

        const QString path = m_dir->filePath(u"scelte.pdf"_s);
        dialogs.answers = {path};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(messages.asked.size(), 2);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(messages.asked[1].text,
                 OverviewWindow::writtenMessage(OverviewWindow::Output::Portfolio, path));
        const QString text = pdfText(path).simplified();
        QCOMPARE(text.count(u"Scatto "_s), 2);
        QVERIFY(text.contains(u"Scatto 2"_s) && text.contains(u"Scatto 3"_s));
    }

    // Return and Enter press the push button that has the focus, as Space does.
    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Portfolio PDF, Return") << u"btnPortfolio"_s << int(Qt::Key_Return);
        QTest::newRow("Provino PDF, Enter") << u"btnProvinoPdf"_s << int(Qt::Key_Enter);
        QTest::newRow("Esporta, Return") << u"btnEsporta"_s << int(Qt::Key_Return);
        QTest::newRow("Grandi, Return") << u"btnGrandi"_s << int(Qt::Key_Return);
    }
    void returnPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        FakeMessages messages;
        FakeFileDialogs dialogs; // no answer: the save window is cancelled
        openBook(2, {});
        OverviewWindow* overview = openOverview();
        auto* target = overview->findChild<QAbstractButton*>(button);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        if (button == u"btnGrandi"_s) {
            QCOMPARE(overview->sizeIndex(), 2);
        } else {
            QCOMPARE(dialogs.asked.size(), 1);
        }
        QVERIFY(overview->isVisible());
    }

    // The grid has the focus each time the window opens, whatever had it when it was closed: the
    // arrows move through the cards, not the columns.
    void theGridHasTheFocusEachTimeItOpens() {
        openBook(5, {});
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTRY_VERIFY(grid->hasFocus());
        auto* columns = overview->findChild<QSpinBox*>(u"spnColonne"_s);
        QTest::keyClick(grid, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(columns->hasFocus());
        QTest::keyClick(overview, Qt::Key_Escape);
        QVERIFY(!overview->isVisible());
        QCOMPARE(openOverview(), overview);
        QTRY_VERIFY(grid->hasFocus());
        const int before = columns->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(columns->value(), before);
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    // The portfolio prints the fields ticked, by default neither Giudizio nor Note; the contact sheet
    // prints the title and the date when they are ticked. The check boxes are reached from the keyboard.
    void outputsPrintTheFieldsTicked() {
        FakeMessages messages;
        FakeFileDialogs dialogs;
        CardRecord one = card(1);
        one.setField(CardRecord::Giudizio, u"Da rifare"_s);
        one.setField(CardRecord::Note, u"Importata da DSC_0001.JPG"_s);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf({one})));
        editor()->openBook(u"Giulia"_s, ProgramFolder::archiveOf(u"Giulia"_s));
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        const auto write = [&](Qt::Key mnemonic, const QString& name) {
            const QString path = m_dir->filePath(name);
            dialogs.answers = {path};
            const qsizetype before = messages.asked.size();
            QTest::keyClick(QApplication::focusWidget(), mnemonic, Qt::AltModifier);
            // The button's mnemonic presses it a moment later; what was written is then said.
            (void)QTest::qWaitFor([&] { return messages.asked.size() > before; });
            return pdfText(path).simplified();
        };
        QString text = write(Qt::Key_P, u"prima.pdf"_s);
        QVERIFY2(text.contains(u"Milano"_s) && text.contains(u"Scatto 1"_s), qPrintable(text));
        for (const QString& hidden : {u"Da rifare"_s, u"GIUDIZIO"_s, u"Importata da"_s, u"NOTE"_s})
            QVERIFY2(!text.contains(hidden), qPrintable(hidden));

        // Ca&mpi: the first check box (Titolo), then Tab through Descrizione, Data, Location.
        QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
        auto* titleBox = overview->findChild<QCheckBox*>(u"chkCampoTitolo"_s);
        QTRY_VERIFY(titleBox->hasFocus());
        QCOMPARE(titleBox->text(), u"Titolo"_s);
        QTest::keyClick(titleBox, Qt::Key_Space); // Titolo off
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"chkCampoLocation"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // Location off
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"chkCampoGiudizio"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // Giudizio on
        text = write(Qt::Key_P, u"seconda.pdf"_s);
        QVERIFY2(text.contains(u"GIUDIZIO"_s) && text.contains(u"Da rifare"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"Milano"_s) && !text.contains(u"Scatto 1"_s) &&
                     !text.contains(u"Importata"_s),
                 qPrintable(text));

        text = write(Qt::Key_V, u"provino.pdf"_s);
        QVERIFY2(text.contains(u"Scheda 1"_s) && text.contains(u"02/03/2024"_s), qPrintable(text));
        QVERIFY(!text.contains(u"Scatto 1"_s));
    }

    // A portfolio with photos that would print below 150 ppi names them first and asks; the user goes
    // on, or stops before anything is asked or written.
    void smallPhotosAreNamedBeforeThePortfolio_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("goes on") << true;
        QTest::newRow("stops") << false;
    }
    void smallPhotosAreNamedBeforeThePortfolio() {
        QFETCH(bool, goOn);
        FakeMessages messages;
        messages.answers = {goOn ? MsgAnswer::Yes : MsgAnswer::No, MsgAnswer::Ok};
        FakeFileDialogs dialogs;
        openBook(3, {});
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), jpeg({100, 100}, colourOf(2))));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 3), jpeg({1200, 1100}, colourOf(3))));
        OverviewWindow* overview = openOverview();
        const QString path = m_dir->filePath(u"portfolio.pdf"_s);
        dialogs.answers = {path};
        overview->findChild<QPushButton*>(u"btnPortfolio"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!messages.asked.isEmpty());
        QCOMPARE(messages.asked[0].text,
                 u"La foto di questa scheda è troppo piccola per la pagina del portfolio: stampata a meno di "
                 u"150 ppi, risulterà sgranata.\r\n\r\nScheda 2 (Scatto 2): 100 × 100 pixel, 15 ppi\r\n\r\n"
                 u"Scrivere il portfolio lo stesso?"_s);
        QCOMPARE(messages.asked[0].kind, MsgKind::Confirmation);
        QCOMPARE(messages.asked[0].buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs.asked.size(), goOn ? 1 : 0);
        QCOMPARE(messages.asked.size(), goOn ? 2 : 1);
        QCOMPARE(QFileInfo::exists(path), goOn);
        if (goOn)
            QCOMPARE(pdfText(path).count(u"Scatto "_s), 3);
    }

    // A photo smaller than its thumbnail's box, and a photo at actual size in the zoom, take as many
    // layout units as it has pixels on a screen of any pixel ratio: at ratio 2, twice as many device
    // pixels each way.
    void smallPhotosAtTheirRealSize() {
        const QColor colour = colourOf(1);
        openBook(1, {});
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), jpeg({100, 100}, colour)));
        OverviewWindow* overview = openOverview();
        QListView* grid = gridOf(overview);
        QTRY_COMPARE(grid->model()->index(0, 0).data(CardOverviewModel::ThumbnailStateRole).toInt(),
                     int(ThumbnailLoader::Thumbnail::Photo));
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        const int box = OverviewWindow::kSizes[std::size_t(overview->sizeIndex())];
        const int ratio = grid->devicePixelRatio();
        QTRY_VERIFY(
            qAbs(colouredRun(grid->viewport()->grab().toImage(), cell.top() + 8 + box * 2 / 3, colour) -
                 100 * ratio) <= ratio);

        ZoomWindow zoom;
        QImage photo(100, 100, QImage::Format_RGB32);
        photo.fill(colour);
        zoom.setPhoto(CardPhoto::fromImage(photo));
        zoom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        PhotoView* frame = zoom.photoFrame();
        QCOMPARE(frame->drawnRect().size(), QSize(100, 100)); // fitted: never enlarged
        QTest::keyClick(&zoom, Qt::Key_Space);
        QCOMPARE(frame->fit(), PhotoView::Fit::ActualSize);
        QCOMPARE(frame->drawnRect().size(), QSize(100, 100));
        const int run = colouredRun(frame->grab().toImage(), frame->height() / 2, colour);
        QVERIFY2(qAbs(run - 100 * ratio) <= ratio, qPrintable(QString::number(run)));
        zoom.close();
    }

    void closesWithTheEditorAndOnEscape() {
        openBook(2, {});
        OverviewWindow* overview = openOverview();
        QTest::keyClick(gridOf(overview), Qt::Key_Escape);
        QVERIFY(!overview->isVisible());
        QVERIFY(editor()->isVisible());
        overview = openOverview();
        QVERIFY(overview);
        editor()->close();
        QVERIFY(!overview->isVisible());
    }

private:
    EditorWindow* editor() { return m_windows->editor(); }
    // A book of that many cards, with a photo file of its own colour for the cards listed.
    void openBook(int cards, const QList<int>& withPhoto) {
        QList<CardRecord> book;
        for (int n = 1; n <= cards; ++n)
            book << card(n);
        QVERIFY(writeFile(ProgramFolder::archiveOf(u"Giulia"_s), archiveOf(book)));
        for (int n : withPhoto)
            QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, n), jpeg({60, 80}, colourOf(n))));
        editor()->openBook(u"Giulia"_s, ProgramFolder::archiveOf(u"Giulia"_s));
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
    }
    OverviewWindow* openOverview() {
        editor()->activateWindow();
        if (!QTest::qWaitForWindowActive(editor()))
            return nullptr;
        QTest::keyClick(editor()->focusWidget() ? editor()->focusWidget() : editor(), Qt::Key_G,
                        Qt::ControlModifier);
        OverviewWindow* overview = editor()->overview();
        if (!overview || !QTest::qWaitForWindowExposed(overview))
            return nullptr;
        return overview;
    }
    static void setModified(const QString& path, const QDateTime& when) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QListView* gridOf(OverviewWindow* overview) {
        return overview ? overview->findChild<QListView*>(u"lstProvino"_s) : nullptr;
    }
    void press(QChar move) {
        const char* command = move == u'F' ? "cmdPrimo" : move == u'L' ? "cmdUltimo" : "cmdAvanti";
        editor()->findChild<Picture*>(QString::fromLatin1(command))->click();
    }
    QString field(const QString& name) { return editor()->findChild<QLineEdit*>(name)->text(); }
    static void wheel(QListView* grid, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    // How many device pixels of the row (layout units from the top) show that colour.
    static int colouredRun(const QImage& shot, int y, const QColor& colour) {
        int run = 0;
        const int row = int(y * shot.devicePixelRatio());
        for (int x = 0; x < shot.width(); ++x) {
            const QColor seen = shot.pixelColor(x, row);
            run += qAbs(seen.red() - colour.red()) < 24 && qAbs(seen.green() - colour.green()) < 24 &&
                   qAbs(seen.blue() - colour.blue()) < 24;
        }
        return run;
    }
    // Whether card n's cell shows that colour in the middle of its thumbnail's box (an invalid colour:
    // the placeholder picture, whose middle is no flat photo colour but is drawn).
    static bool showsColour(QListView* grid, int n, const QColor& colour) {
        const QModelIndex index = grid->model()->index(n - 1, 0);
        grid->scrollTo(index);
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(index);
        const auto* overview = static_cast<const OverviewWindow*>(grid->window());
        const int box = OverviewWindow::kSizes[std::size_t(overview->sizeIndex())];
        const QPoint middle(cell.left() + 8 + box / 2, cell.top() + 8 + box * 2 / 3);
        const QColor seen = shot.pixelColor(middle * shot.devicePixelRatio());
        const auto state = index.data(CardOverviewModel::ThumbnailStateRole).toInt();
        if (!colour.isValid())
            return state == ThumbnailLoader::Thumbnail::NoPhoto && seen != QColor(0xE6, 0xEC, 0xF2);
        return state == ThumbnailLoader::Thumbnail::Photo && qAbs(seen.red() - colour.red()) < 24 &&
               qAbs(seen.green() - colour.green()) < 24 && qAbs(seen.blue() - colour.blue()) < 24;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WindowSet> m_windows;
};

LUMIVERA_WINDOW_TEST_MAIN(TestOverview)
#include "tst_overview.moc"
