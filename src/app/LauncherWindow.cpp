#include "app/LauncherWindow.h"
#include "ui_LauncherWindow.h"

#include "app/CopyrightWindow.h"
#include "app/InfoWindow.h"
#include "base/HelpTopics.h"
#include "base/Maker.h"
#include "base/ProcessFormats.h"
#include "book/windows/CreateBookWindow.h"
#include "book/windows/OpenBookWindow.h"
#include "ui/CommandKeys.h"
#include "ui/DesktopShell.h"
#include "ui/GuideWindow.h"
#include "ui/WindowFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>

LauncherWindow::LauncherWindow(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LauncherWindow>()) {
    ProcessFormats::apply();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(" Lumivera"));
    WindowFrame::makeMaximised(this, ui->panContainer);
    WindowFrame::setGradient(this, QColor(0x67, 0x92, 0xB7), WindowFrame::kWhite);

    // Create has both a picture and a button, and so does open; a click on either one leads to the
    // same step.
    connect(ui->imgCrea, &Picture::clicked, this, &LauncherWindow::goToCreateBook);
    connect(ui->btnCrea, &Picture::clicked, this, &LauncherWindow::goToCreateBook);
    connect(ui->imgApri, &Picture::clicked, this, &LauncherWindow::goToOpenBook);
    connect(ui->btnApri, &Picture::clicked, this, &LauncherWindow::goToOpenBook);
    connect(ui->imgInfo, &Picture::clicked, this, &LauncherWindow::showInformation);
    connect(ui->imgCopyright, &Picture::clicked, this, &LauncherWindow::showCopyright);
    connect(ui->imgGuida, &Picture::clicked, this, &LauncherWindow::showGuide);
    connect(ui->imgSito, &Picture::clicked, this, &LauncherWindow::openWebSite);
    connect(ui->imgEsci, &Picture::clicked, this, &LauncherWindow::quitProgram);

    // Every command from the keyboard too: its key, and Tab in the order the window reads.
    const struct {
        Picture* button;
        QString hint;
        QKeySequence key;
    } commands[] = {
        {ui->btnCrea, QStringLiteral("Crea un nuovo book fotografico."), Qt::CTRL | Qt::Key_N},
        {ui->btnApri, QStringLiteral("Apri o elimina un book fotografico."), Qt::CTRL | Qt::Key_O},
        {ui->imgInfo, QStringLiteral("Informazioni sul programma."), Qt::CTRL | Qt::Key_I},
        {ui->imgGuida, QStringLiteral("Guida del programma."), Qt::Key_F1},
        {ui->imgCopyright, QStringLiteral("Copyright del programma."), Qt::CTRL | Qt::SHIFT | Qt::Key_C},
        {ui->imgSito, QStringLiteral("Sito web del programma."), Qt::CTRL | Qt::SHIFT | Qt::Key_W},
        {ui->imgEsci, QStringLiteral("Esci dal programma."), Qt::CTRL | Qt::Key_Q},
    };
    for (std::size_t c = 0; c < std::size(commands); ++c) {
        CommandKeys::bind(this, commands[c].button, commands[c].key, commands[c].hint);
        // The first entry has no entry before it, so the chain starts at the second.
        if (c > 0)
            QWidget::setTabOrder(commands[c - 1].button, commands[c].button);
    }
}

LauncherWindow::~LauncherWindow() = default;

// The target is shown before the launcher is hidden, so one of the program's windows is always visible.
void LauncherWindow::goToCreateBook() {
    Q_EMIT createRequested();
    hide();
}

// Same order as for creating: the signal first, so the next window is up before this one hides.
void LauncherWindow::goToOpenBook() {
    Q_EMIT openRequested();
    hide();
}

void LauncherWindow::showInformation() {
    openModal<InfoWindow>(this);
}

void LauncherWindow::showCopyright() {
    openModal<CopyrightWindow>(this);
}

void LauncherWindow::showGuide() {
    showHelp(this, HelpTopics::launcher());
}

void LauncherWindow::openWebSite() {
    DesktopShell::open(QString::fromUtf16(Maker::kWebSite));
}

void LauncherWindow::quitProgram() {
    QCoreApplication::quit();
}

// A close from the window frame is accepted and ends the whole run, as the exit command does; the
// launcher is not just hidden.
void LauncherWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
