/*
 * Shows the cards of one book as a wrapping grid of portrait thumbnails, lets the user choose
 * cards to write as a portfolio, a contact sheet or an export, and imports photo files dropped on
 * the grid as new cards. The model holds the cards, and the window tells it which rows lie near
 * the screen so their thumbnails get decoded first. The model is refreshed on a timer, on window
 * activation and after an import. A size change goes through setSizeIndex, which resizes the
 * delegate's box, the grid cell and the model's thumbnail box together. Writing runs in order:
 * selection check, optional photo check, save dialog, target check, the write itself inside a
 * progress run, then a message.
 */
#include "editor/windows/OverviewWindow.h"
#include "ui_OverviewWindow.h"

#include "base/FileNames.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"
#include "output/core/BookPdf.h"
#include "output/core/CardChoice.h"
#include "output/core/OutputFormat.h"
#include "photo/core/PhotoStore.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/WorkProgress.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kMargin = 8;    // around a cell's content
constexpr int kTextLines = 2; // "12 · title" and the date
// Height of each text line in layout units; cellSize reserves kTextLines of them under the box.
constexpr int kLineHeight = 16;

// A 3:4 portrait box with integer division: width 120 gives 120x160, and width 100 gives 100x133.
QSize boxFor(int width) {
    return {width, width * 4 / 3};
}

// A card of the grid: its thumbnail in a portrait box, the placeholder picture for a card without a
// photo, and under it the position with the title, then the date.
class CardDelegate final : public QStyledItemDelegate {
public:
    explicit CardDelegate(QObject* parent)
        : QStyledItemDelegate(parent) {}

    // Changing the width drops the cached placeholder, so the next paint scales it again for the
    // new box.
    void setBoxWidth(int width) {
        m_box = boxFor(width);
        m_placeholder = QImage();
    }

    // For a 120x160 box the cell is 136 wide and 160 + 32 + 16 + 6 = 214 high.
    QSize cellSize() const {
        // The box, the two lines under it, and a margin all round with a little more below the text.
        return {m_box.width() + 2 * kMargin, m_box.height() + kTextLines * kLineHeight + 2 * kMargin + 6};
    }

    // Every item gets the same size, which matches the uniform item sizes and the grid size the
    // window sets.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return cellSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The 2-unit inset leaves a gap between neighbouring cells.
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(selected ? QColor(0x2F, 0x65, 0x94) : QColor(0xC8, 0xD4, 0xE0));
        painter->setBrush(selected ? QColor(0xCF, 0xE0, 0xF4) : QColor(Qt::white));
        painter->drawRect(cell.adjusted(0, 0, -1, -1));

        // The box sits kMargin - 2 inside the inset cell, which is kMargin from the edge of the
        // option rect.
        const QRect box(cell.left() + kMargin - 2, cell.top() + kMargin - 2, m_box.width(), m_box.height());
        // The model's thumbnail state picks the drawing: the photo, the placeholder, or a flat
        // fill while the photo is still being decoded.
        const auto state =
            ThumbnailLoader::Thumbnail::State(index.data(CardOverviewModel::ThumbnailStateRole).toInt());
        if (state == ThumbnailLoader::Thumbnail::Photo) {
            const QImage picture = index.data(CardOverviewModel::ThumbnailRole).value<QImage>();
            drawFitted(painter, picture, box);
        } else if (state == ThumbnailLoader::Thumbnail::NoPhoto) {
            // The placeholder is requested at the device's pixel ratio, so it is scaled to device
            // pixels.
            drawFitted(painter, placeholder(painter->device()->devicePixelRatioF()), box);
        } else {
            painter->fillRect(box, QColor(0xE6, 0xEC, 0xF2)); // being decoded
        }

        QFont font(QStringLiteral("Verdana"));
        font.setPointSize(8);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        // The first text line starts kMargin / 2 + 1 below the box and is as wide as the box.
        const QRect firstLine(cell.left() + kMargin - 2, box.bottom() + kMargin / 2 + 1, m_box.width(),
                              kLineHeight);
        const QString title = QStringLiteral("%1 · %2")
                                  .arg(index.data(CardOverviewModel::PositionRole).toInt())
                                  .arg(index.data(CardOverviewModel::TitleRole).toString());
        painter->setPen(QColor(0x1F, 0x2F, 0x3F));
        painter->drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(title, Qt::ElideRight, firstLine.width()));
        painter->setPen(QColor(0x4A, 0x5A, 0x6A));
        painter->drawText(firstLine.translated(0, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(index.data(CardOverviewModel::DateRole).toString(),
                                             Qt::ElideRight, firstLine.width()));
        // Focus is drawn as a dotted rectangle just inside the cell's border, separate from the
        // selection colours.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(QColor(0x2F, 0x65, 0x94), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(cell.adjusted(2, 2, -3, -3));
        }
        // Restoring undoes the pen, brush, font and render hint, so the painting of other items is
        // not affected.
        painter->restore();
    }

private:
    // A picture shrunk to fit the box, never enlarged, centred. A photo smaller than the box shows a
    // pixel to a layout unit, as large on a screen of pixel ratio 2 as on one of ratio 1 (it was
    // decoded whole); a larger one was decoded for the box at the screen's ratio and is drawn crisp.
    static void drawFitted(QPainter* painter, const QImage& picture, const QRect& box) {
        // A null picture draws nothing and leaves the cell's background showing.
        if (picture.isNull())
            return;
        QSizeF shown = QSizeF(picture.size());
        // For example, a 300x200 picture in a 120x160 box scales to 120x80 and is placed 40 units
        // below the box top, which centres it.
        if (shown.width() > box.width() || shown.height() > box.height())
            shown.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.left() + (box.width() - shown.width()) / 2,
                            box.top() + (box.height() - shown.height()) / 2, shown.width(), shown.height());
        // Smooth transformation is used for the downscale.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, picture);
    }

    const QImage& placeholder(qreal ratio) const {
        // A 120x160 box at ratio 2 gives 240x320. The cached image is scaled again only when its
        // size differs from that device size.
        const QSize device = (QSizeF(m_box) * ratio).toSize();
        if (m_placeholder.size() != device)
            m_placeholder =
                PhotoStore::placeholder().scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return m_placeholder;
    }

    // The box starts at the middle entry of kSizes, the same size the constructor selects.
    QSize m_box = boxFor(OverviewWindow::kSizes[1]);
    // The cache is mutable because paint, which is const, fills it.
    mutable QImage m_placeholder;
};

} // namespace

OverviewWindow::OverviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::OverviewWindow>()) {
    ui->setupUi(this);
    QListView* grid = ui->lstProvino;
    grid->setModel(&m_model);
    // The grid is the delegate's parent and so owns it.
    grid->setItemDelegate(new CardDelegate(grid));
    // List mode that flows left to right and wraps lays the cards out as a grid that reflows when
    // the window is resized.
    grid->setViewMode(QListView::ListMode);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setResizeMode(QListView::Adjust);
    // With uniform sizes and a single-pass layout, the view can place every item without asking
    // each one for its size.
    grid->setUniformItemSizes(true);
    grid->setLayoutMode(QListView::SinglePass);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setDragEnabled(true);
    // The view's own drop handling is off. Drops from outside are handled by the event filter on
    // the viewport.
    grid->setDragDropMode(QAbstractItemView::DragOnly);
    grid->setDefaultDropAction(Qt::CopyAction);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees the viewport's drag, wheel and resize events.
    grid->viewport()->installEventFilter(this);
    grid->viewport()->setAcceptDrops(true); // files from outside: new cards
    grid->setFocus(); // the keys move through the cards from the moment the window opens
    connect(grid, &QListView::activated, this,
            [this](const QModelIndex& index) { Q_EMIT cardChosen(index.row() + 1); });
    // Scrolling changes which rows are near the screen.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &OverviewWindow::updateVisibleRows);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &OverviewWindow::updateCount);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &OverviewWindow::updateCount);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &OverviewWindow::updateCount);

    // There is one check box per printed field, found by the object name "chkCampo" followed by
    // the field's name. printedFields reads them in the same order.
    for (std::size_t f = 0; f < PrintedFields::kCount; ++f)
        m_fieldBoxes[f] =
            findChild<QCheckBox*>(QStringLiteral("chkCampo") + PrintedFields::nameOf(CardRecord::Field(f)));

    ui->spnColonne->setRange(1, BookPdf::kMaxColumns);
    ui->spnColonne->setValue(BookPdf::kDefaultColumns);
    connect(ui->btnPortfolio, &QPushButton::clicked, this, [this] { writeOutput(Output::Portfolio); });
    connect(ui->btnProvinoPdf, &QPushButton::clicked, this, [this] { writeOutput(Output::ContactSheet); });
    connect(ui->btnEsporta, &QPushButton::clicked, this, [this] { writeOutput(Output::Export); });
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OverviewWindow::updateSelectionCount);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &OverviewWindow::updateSelectionCount);

    // The buttons are listed in kSizes order, so each one passes its own index.
    m_sizeButtons = {ui->btnPiccole, ui->btnMedie, ui->btnGrandi};
    for (int i = 0; i < int(m_sizeButtons.size()); ++i)
        connect(m_sizeButtons[std::size_t(i)], &QAbstractButton::clicked, this,
                [this, i] { setSizeIndex(i); });
    // Setting -1 first stops setSizeIndex(1) from taking its early return, so the delegate, the
    // grid and the model all receive the first size.
    m_size = -1;
    setSizeIndex(1);

    // Every 1.5 seconds the model is refreshed, but only while the window is visible.
    m_recheck.setInterval(1500);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        if (isVisible())
            m_model.refresh();
    });
    m_recheck.start();
}

void OverviewWindow::placeOnScreen(const QScreen* screen) {
    // With no screen, the geometry stays as it is.
    if (!screen)
        return;
    // Most of the screen, centred on it: as many thumbnails as the screen can show.
    const QRect available = screen->availableGeometry();
    // For example, an available area of 1920x1040 gives 1632x884, and the window is then moved so
    // its centre matches the centre of that area.
    const QSize size = (QSizeF(available.size()) * 0.85).toSize();
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

OverviewWindow::~OverviewWindow() = default;

QString OverviewWindow::captionFor(const QString& bookName) {
    return QStringLiteral("Provino \u2014 %1").arg(bookName);
}

// The model loads the book first. If the book has cards, the first one becomes current. Then the
// visible rows are worked out for the new content.
void OverviewWindow::setBook(const QString& bookName, const QString& archivePath) {
    setWindowTitle(captionFor(bookName));
    m_model.setBook(bookName, archivePath);
    if (m_model.rowCount() > 0)
        showPosition(1);
    updateVisibleRows();
}

void OverviewWindow::setSizeIndex(int index) {
    // Clamping keeps Ctrl+wheel at the smallest or largest size. The button is checked before the
    // early return, so the buttons show the clamped size even when nothing changes.
    index = std::clamp(index, 0, int(kSizes.size()) - 1);
    m_sizeButtons[std::size_t(index)]->setChecked(true);
    if (index == m_size)
        return;
    m_size = index;
    auto* delegate = static_cast<CardDelegate*>(ui->lstProvino->itemDelegate());
    delegate->setBoxWidth(kSizes[std::size_t(index)]);
    ui->lstProvino->setGridSize(delegate->cellSize());
    // The thumbnail box is given in device pixels, so thumbnails are decoded at the screen's
    // resolution.
    m_model.setThumbnailBox((QSizeF(boxFor(kSizes[std::size_t(index)])) * devicePixelRatioF()).toSize());
    // Layout is forced with the new grid size before scrolling, so the current card stays in view
    // at its new place.
    ui->lstProvino->doItemsLayout();
    if (const QModelIndex current = ui->lstProvino->currentIndex(); current.isValid())
        ui->lstProvino->scrollTo(current);
    updateVisibleRows();
}

QList<int> OverviewWindow::selectedPositions() const {
    QList<int> positions;
    // Selected rows become 1-based positions, and sorting returns them in ascending order whatever
    // order the selection model gives.
    for (const QModelIndex& index : ui->lstProvino->selectionModel()->selectedIndexes())
        positions << index.row() + 1;
    std::sort(positions.begin(), positions.end());
    return positions;
}

void OverviewWindow::showPosition(int position) {
    // Opened or brought back on a card: the keys move through the cards, whatever had the focus before.
    ui->lstProvino->setFocus();
    // The position is 1-based. For a position outside the book, the grid still gets the focus but
    // nothing is selected.
    const QModelIndex index = m_model.index(position - 1);
    if (!index.isValid())
        return;
    // ClearAndSelect leaves this card as the only one selected and makes it current.
    ui->lstProvino->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ui->lstProvino->scrollTo(index, QAbstractItemView::PositionAtCenter);
    updateVisibleRows();
}

void OverviewWindow::updateSelectionCount() {
    // Counts the selected indexes, which the constructor reconnects on every selection change and
    // model reset.
    const qsizetype selected = ui->lstProvino->selectionModel()->selectedIndexes().size();
    ui->chkSelezionate->setText(QStringLiteral("Solo le schede &selezionate (%1)").arg(selected));
}

QString OverviewWindow::noSelectionMessage() {
    return QStringLiteral("Nessuna scheda selezionata: selezionare le schede, oppure togliere il segno a "
                          "\"Solo le schede selezionate\" per usare tutto il book.");
}

PrintedFields OverviewWindow::printedFields() const {
    // Starts from no fields and sets each one from its check box, checked or not.
    PrintedFields fields = PrintedFields::none();
    for (std::size_t f = 0; f < PrintedFields::kCount; ++f)
        fields.set(CardRecord::Field(f), m_fieldBoxes[f]->isChecked());
    return fields;
}

// With 15 cards, 12 lines are named and followed by "... e altre 3 schede.". A single card gets
// the singular wording.
QString OverviewWindow::lowResolutionQuestion(const BookPdf::LowResolutionPhotos& cards) {
    constexpr int kNamed = 12; // cards named one by one; the others counted
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(cards.size(), kNamed); ++i)
        lines << BookPdf::lowResolutionText(cards[i]);
    if (cards.size() > kNamed)
        lines << QStringLiteral("... e altre %1 schede.").arg(cards.size() - kNamed);
    return QStringLiteral("%1 troppo piccola per la pagina del portfolio: stampata a meno di %2 ppi, "
                          "risulterà sgranata.\r\n\r\n%3\r\n\r\nScrivere il portfolio lo stesso?")
        .arg(cards.size() == 1 ? QStringLiteral("La foto di questa scheda è")
                               : QStringLiteral("La foto di queste %1 schede è").arg(cards.size()))
        .arg(BookPdf::kLowestGoodPpi)
        .arg(lines.join(QStringLiteral("\r\n")));
}

const OutputFormat& OverviewWindow::formatOf(Output output) {
    switch (output) {
    case Output::Portfolio:
        return OutputFormats::portfolio();
    case Output::ContactSheet:
        return OutputFormats::contactSheet();
    case Output::Export:
        // Export, and any value not handled above, falls through to the export format after the
        // switch.
        break;
    }
    return OutputFormats::exportFile();
}

QString OverviewWindow::writtenMessage(Output output, const QString& path) {
    return formatOf(output).writtenMessage(path);
}

void OverviewWindow::writeOutput(Output output) {
    writeOutput(formatOf(output));
}

void OverviewWindow::writeOutput(const OutputFormat& format) {
    OutputFormat::Request request;
    request.bookName = m_model.bookName();
    // With the box unchecked, request.cards keeps the request's default. With it checked, an empty
    // selection stops everything with a warning.
    if (ui->chkSelezionate->isChecked()) {
        const QList<int> selected = selectedPositions();
        if (selected.isEmpty()) {
            askUser(noSelectionMessage(), MsgKind::Warning, MsgButtons::Ok);
            return;
        }
        request.cards = CardChoice::Positions(selected.begin(), selected.end());
    }
    request.fields = printedFields();
    request.columns = ui->spnColonne->value();
    // Photos the page would print soft or blocky are named first; the user goes on or stops. Neither
    // the check nor the writing throws: a book that cannot be read comes back as a failed result.
    OutputFormat::Result checked;
    // Only formats that check photos run this step. Failed shows the reason, Cancelled stops
    // silently.
    if (format.checksPhotos()) {
        WorkProgress::run(this, windowTitle(), QStringLiteral("Controllo delle foto..."),
                          [&](const WorkProgress::Report& report) {
                              // The check works on a copy that carries the progress report.
                              // request itself never gets one.
                              OutputFormat::Request checking = request;
                              checking.progress = report;
                              checked = format.photoCheck(checking);
                          });
        if (checked.status == OutputFormat::Status::Failed) {
            askUser(checked.reason, MsgKind::Warning, MsgButtons::Ok);
            return;
        }
        if (checked.status == OutputFormat::Status::Cancelled)
            return;
        // Low-resolution photos need a Yes to go on. No stops before the save dialog.
        if (!checked.lowResolution.isEmpty() &&
            !consents(askUser(lowResolutionQuestion(checked.lowResolution), MsgKind::Confirmation,
                              MsgButtons::YesNo)))
            return;
    }
    request.target = FileDialogs::saveFile(this, {format.saveCaption(),
                                                  {format.fileFilter()},
                                                  format.defaultFileName(request.bookName),
                                                  format.suffix()});
    // An empty target means the save dialog was cancelled.
    if (request.target.isEmpty())
        return;
    // Never onto what the program keeps (a book, its journal, a photo, the password store...), however
    // the path reaches it, nor in place of a folder, a device or a pipe: refused before any work starts.
    if (const OutputFormat::Result target = OutputFormat::checkTarget(request);
        target.status == OutputFormat::Status::Failed) {
        askUser(target.reason, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    OutputFormat::Result written;
    // The write also works on a copy carrying the progress report. Its result fills written once
    // the progress run returns.
    WorkProgress::run(this, windowTitle(), format.progressText(), [&](const WorkProgress::Report& report) {
        OutputFormat::Request writing = request;
        writing.progress = report;
        written = format.write(writing);
    });
    // Failed shows the reason, Cancelled says nothing, and success names the written path. If some
    // photos could not be read, the success message becomes a warning with those cards appended.
    if (written.status == OutputFormat::Status::Failed)
        askUser(written.reason, MsgKind::Warning, MsgButtons::Ok);
    else if (written.status == OutputFormat::Status::Cancelled)
        return;
    else if (written.leftOut.isEmpty())
        askUser(format.writtenMessage(written.path), MsgKind::Information, MsgButtons::Ok);
    else
        askUser(format.writtenMessage(written.path) + leftOutMessage(written.leftOut), MsgKind::Warning,
                MsgButtons::Ok);
}

QString OverviewWindow::leftOutMessage(const BookPdf::LeftOutPhotos& leftOut) {
    QStringList lines;
    // Each card gives one line ending with a period.
    for (const BookPdf::LeftOut& card : leftOut)
        lines << BookPdf::leftOutText(card) + u'.';
    return QStringLiteral(
               "\r\n\r\nAttenzione: %1 senza la foto, che il programma non ha potuto leggere:\r\n%2")
        .arg(leftOut.size() == 1 ? QStringLiteral("una scheda è stata stampata")
                                 : QStringLiteral("%1 schede sono state stampate").arg(leftOut.size()),
             lines.join(QStringLiteral("\r\n")));
}

void OverviewWindow::updateCount() {
    const int count = m_model.rowCount();
    // One card gets the singular "scheda".
    ui->lblSchede->setText(count == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(count));
    updateVisibleRows();
}

// The rows on screen, and two screens below and one above, whose thumbnails are worth decoding: a
// request for a row the user just scrolled past is not dropped at once.
void OverviewWindow::updateVisibleRows() {
    const QListView* grid = ui->lstProvino;
    const QSize cell = grid->gridSize();
    const int count = m_model.rowCount();
    // With no cards or no grid size yet, an empty range (first 0, last -1) is sent.
    if (count == 0 || cell.isEmpty()) {
        m_model.setVisibleRows(0, -1, 0);
        return;
    }
    // Example: a 700x900 viewport with 136x214 cells gives 5 per line, 4 + 2 = 6 lines and
    // onScreen 30. If the top item is row 23, first is 20 and the range is rows 0 to 80, limited
    // to the last row.
    const int perLine = std::max(1, grid->viewport()->width() / cell.width());
    const int lines = grid->viewport()->height() / cell.height() + 2;
    // The item half a cell across and one unit down is the top-left one. If that point falls
    // between items, the first row is estimated from the scroll bar's value instead.
    const QModelIndex top = grid->indexAt(QPoint(cell.width() / 2, 1));
    const int first = top.isValid()
                          ? top.row() / perLine * perLine
                          : std::max(0, grid->verticalScrollBar()->value() / cell.height() * perLine);
    const int onScreen = perLine * lines;
    m_model.setVisibleRows(std::max(0, first - onScreen), std::min(count - 1, first + onScreen * 2),
                           onScreen);
}

namespace {

// The files of the computer that a drag from outside the grid carries; none for a drag of the grid's
// own thumbnails, which are the book's photos already.
QStringList droppedFiles(const QDropEvent* drop, const QWidget* grid) {
    QStringList files;
    // A drag started by the grid itself, or one carrying no URLs, yields no files.
    if (drop->source() == grid || !drop->mimeData()->hasUrls())
        return files;
    for (const QUrl& url : drop->mimeData()->urls()) {
        // Only local files are taken; other URLs are skipped.
        if (url.isLocalFile())
            files << FileNames::localFileOf(url);
    }
    return files;
}

} // namespace

void OverviewWindow::importFiles(const QStringList& paths) {
    const QString book = m_model.bookName();
    PhotoImport::Plan plan;
    PhotoImport::Outcome outcome;
    bool ran = true;
    // Errors from the book's archive arrive as ArchiveError. Their text is shown and no report
    // follows.
    try {
        WorkProgress::run(this, windowTitle(), QStringLiteral("Importazione delle foto nel book..."),
                          [&](const WorkProgress::Report& report) {
                              plan = PhotoImport::gather(paths, false);
                              PhotoImport::Options options;
                              options.progress = report;
                              outcome = PhotoImport::run(book, plan, options);
                          });
    } catch (const ArchiveError& error) {
        ran = false;
        askUser(error.text(), MsgKind::Warning, MsgButtons::Ok);
    }
    // The model is refreshed even after a failure, so any cards added before the error are shown.
    m_model.refresh();
    // This runs only when the import ran and added cards. The first added card is scrolled to.
    if (ran && !outcome.positions.isEmpty()) {
        // The first card added is shown and made the current one, but the cards the user selected stay
        // selected: "Solo le schede selezionate" still takes the user's choice.
        const QItemSelection selected = ui->lstProvino->selectionModel()->selection();
        ui->lstProvino->selectionModel()->setCurrentIndex(m_model.index(outcome.positions.first() - 1),
                                                          QItemSelectionModel::NoUpdate);
        ui->lstProvino->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        ui->lstProvino->scrollTo(m_model.index(outcome.positions.first() - 1));
    }
    // A report is shown only when the import ran and there is something to tell.
    if (const QString report = ran ? importReport(plan, outcome) : QString(); !report.isEmpty())
        askUser(report, MsgKind::Warning, MsgButtons::Ok);
}

QString OverviewWindow::importReport(const PhotoImport::Plan& plan, const PhotoImport::Outcome& outcome) {
    constexpr int kNamed = 12; // files named one by one; the others counted
    QStringList lines;
    // A name that is no UTF-8 is shown as it reads in Windows-1252.
    const auto name = [](const QString& path) { return Cp1252::readableName(QFileInfo(path).fileName()); };
    // Refusals from gathering and from the run are listed together, followed by files that
    // duplicate an existing card's photo.
    for (const PhotoImport::Refusal& refusal : plan.refused + outcome.refused)
        lines << QStringLiteral("\u00AB%1\u00BB: %2").arg(name(refusal.path), refusal.reason);
    for (const PhotoImport::Duplicate& duplicate : outcome.duplicates)
        lines << QStringLiteral("\u00AB%1\u00BB: è già la foto della scheda %2.")
                     .arg(name(duplicate.path))
                     .arg(duplicate.position);
    QStringList parts;
    const qsizetype added = outcome.positions.size();
    if (!lines.isEmpty()) {
        // For example, 20 lines show the first 12 followed by "... e altri 8 file.".
        QString listed = lines.mid(0, kNamed).join(QStringLiteral("\r\n"));
        if (lines.size() > kNamed)
            listed += QStringLiteral("\r\n... e altri %1 file.").arg(lines.size() - kNamed);
        parts << QStringLiteral("Questi file non sono stati aggiunti al book:\r\n\r\n") + listed;
    }
    if (!outcome.stoppedBy.isEmpty())
        parts << QStringLiteral("L'importazione si è fermata: %1 %2 foto non sono state importate.")
                     .arg(outcome.stoppedBy)
                     .arg(outcome.notTried);
    else if (outcome.cancelled)
        parts << QStringLiteral("Importazione annullata: %1 foto non sono state importate.")
                     .arg(outcome.notTried);
    if (outcome.incomplete > 0)
        parts << (outcome.incomplete == 1
                      ? QStringLiteral("1 scheda nuova non ha la location")
                      : QStringLiteral("%1 schede nuove non hanno la location").arg(outcome.incomplete)) +
                     QStringLiteral(
                         ": va scritta nell'editor prima di salvare. La ricerca di \"Importata da\" nelle "
                         "note trova tutte le schede importate.");
    // An import with nothing to report returns an empty text, so the caller shows no message.
    if (parts.isEmpty())
        return {};
    // Another copy may have appended cards between two pictures: the cards are said as they are.
    const CardChoice::Positions positions(outcome.positions.begin(), outcome.positions.end());
    if (added == 1)
        parts.prepend(QStringLiteral("Aggiunta 1 scheda al book (la %1).").arg(outcome.positions.first()));
    else if (added > 1 && CardChoice::isOneRun(positions))
        parts.prepend(QStringLiteral("Aggiunte %1 schede al book (dalla %2 alla %3).")
                          .arg(added)
                          .arg(outcome.positions.first())
                          .arg(outcome.positions.last()));
    else if (added > 1)
        parts.prepend(QStringLiteral("Aggiunte %1 schede al book (schede %2).")
                          .arg(added)
                          .arg(CardChoice::listText(positions)));
    return parts.join(QStringLiteral("\r\n\r\n"));
}

bool OverviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Drag events on the viewport always return true, so the list view never handles them itself.
    if (watched == ui->lstProvino->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedFiles(drop, ui->lstProvino);
        // A drag with no outside files is ignored, which refuses the drop.
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The import is queued, so it starts only after the drop has returned to the source.
        if (event->type() == QEvent::Drop) // after the drop has ended for the file manager
            QMetaObject::invokeMethod(
                this, [this, files] { importFiles(files); }, Qt::QueuedConnection);
        return true;
    }
    if (watched == ui->lstProvino->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Ctrl+wheel up picks a larger size and down a smaller one. The event is consumed so
            // the grid does not scroll, even when the vertical delta is zero.
            if (wheel->modifiers() & Qt::ControlModifier) {
                const int steps = wheel->angleDelta().y();
                if (steps != 0)
                    setSizeIndex(m_size + (steps > 0 ? 1 : -1));
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // The filter sees the resize before the view does, so the row update is queued to run
            // with the new viewport size.
            QMetaObject::invokeMethod(this, &OverviewWindow::updateVisibleRows, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Outside a dialog a push button takes only Space; here Return and Enter press it too, as the
    // buttons of every other window do.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* focused = focusWidget();
        if (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused)) {
            // Both button types derive from QAbstractButton, so click() presses whichever one has
            // the focus.
            static_cast<QAbstractButton*>(focused)->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void OverviewWindow::showEvent(QShowEvent* event) {
    // Every time the window opens, the keys move through the cards.
    ui->lstProvino->setFocus();
    QWidget::showEvent(event);
}

bool OverviewWindow::event(QEvent* event) {
    // Back in the window after working elsewhere (the editor saved cards, a photo was edited): the
    // book is looked at again at once.
    if (event->type() == QEvent::WindowActivate && !m_model.bookName().isEmpty())
        m_model.refresh();
    return QWidget::event(event);
}
