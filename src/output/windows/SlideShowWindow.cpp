/*
 * Shows a book's photos full screen through a SlideShow object, whose signals the constructor
 * wires to the picture view and to this window's handlers. setBook hands the book to the show, the
 * first showing gives the show the view's decode size and starts it, and done stops it however the
 * window closes. A left click on the picture or on its container accepts the window.
 */
#include "output/windows/SlideShowWindow.h"
#include "ui_SlideShowWindow.h"

#include "base/ProcessFormats.h"
#include "book/windows/ArchiveMessages.h"
#include "output/core/SlideShow.h"
#include "photo/windows/PhotoView.h"
#include "ui/Messages.h"
#include "ui/WindowFrame.h"

#include <QMouseEvent>

SlideShowWindow::SlideShowWindow(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SlideShowWindow>())
    , m_show(new SlideShow(this)) {
    ProcessFormats::apply();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(" Slide Show Book Fotografico"));
    setWindowFlags(Qt::Window);
    WindowFrame::makeMaximisedPicture(this, ui->panContainer, ui->imgFoto);
    WindowFrame::setGradient(this, WindowFrame::kSteelBlue, WindowFrame::kWhite);
    ui->imgFoto->setCursor(Qt::PointingHandCursor);
    // The photos fill the screen; until the first one, a photographer aiming a camera above
    // "Avvio Slide Show" stands in their place.
    ui->imgFoto->setFit(PhotoView::Fit::Fill);
    ui->imgFoto->setArtwork(QStringLiteral(":/slideshow/waiting.svg"), QSize(689, 529));
    ui->imgFoto->showArtwork();

    connect(ui->imgFoto, &PhotoView::clicked, this, &QDialog::accept);
    // The container around the picture closes the show as well, on a left button release caught in
    // eventFilter.
    ui->panContainer->installEventFilter(this);

    connect(m_show, &SlideShow::waitingPicture, ui->imgFoto, &PhotoView::showArtwork);
    connect(m_show, &SlideShow::photo, ui->imgFoto, &PhotoView::setPhoto);
    connect(m_show, &SlideShow::archiveFailed, this, &showArchiveAccessMessage);
    connect(m_show, &SlideShow::bookEmpty, this, &SlideShowWindow::bookEmpty);
}

SlideShowWindow::~SlideShowWindow() = default;

void SlideShowWindow::setBook(const QString& bookName, const QString& archivePath) {
    m_show->setBook(bookName, archivePath);
}

PhotoView* SlideShowWindow::picture() const {
    return ui->imgFoto;
}

QString SlideShowWindow::emptyBookMessage() {
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

// accept and reject both end here, so the show is stopped on every way out before the dialog
// closes.
void SlideShowWindow::done(int result) {
    m_show->stop();
    QDialog::done(result);
}

// The show starts at the first showing only: restoring a minimised window goes on where it was.
void SlideShowWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The size is handed over before start, so the show has it for its very first photo.
    m_show->setPictureSize(ui->imgFoto->decodeSize());
    m_show->start();
}

bool SlideShowWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->panContainer && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        accept();
        // Returning true consumes the release, so the container does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SlideShowWindow::bookEmpty() {
    // The answer is not read: whether OK or Cancel is chosen, the window closes.
    askUser(emptyBookMessage(), MsgKind::Information, MsgButtons::OkCancel);
    accept();
}
