// The launcher, the program's home screen: create a book, open a book, read the information, the
// copyright and the guide, visit the maker's web site, or end the program.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class LauncherWindow;
}

class LauncherWindow final : public QWidget {
    Q_OBJECT

public:
    explicit LauncherWindow(QWidget* parent = nullptr);
    ~LauncherWindow() override;

Q_SIGNALS:
    void createRequested();
    void openRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void goToCreateBook();
    void goToOpenBook();
    void showInformation();
    void showCopyright();
    void showGuide();
    void openWebSite();
    void quitProgram();

    std::unique_ptr<Ui::LauncherWindow> ui;
};
