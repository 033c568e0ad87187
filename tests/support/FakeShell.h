// Stands in for the desktop shell while it lives and records what it was asked to open; `opens` says
// whether the desktop has a program for it.
#pragma once

#include "ui/DesktopShell.h"

#include <QStringList>

class FakeShell final : public ShellService {
public:
    FakeShell() { DesktopShell::setShell(this); }
    ~FakeShell() override { DesktopShell::setShell(nullptr); }
    bool open(const QString& command) override {
        opened.append(command);
        return opens;
    }

    QStringList opened;
    bool opens = true;
};
