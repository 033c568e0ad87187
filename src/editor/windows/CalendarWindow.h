// The calendar window: the user picks a day to import, or types it (digits, with separators or without);
// the opener puts the chosen date into its field.
#pragma once

#include "base/CardDate.h"

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class CalendarWindow;
}

class CalendarWindow final : public QDialog {
    Q_OBJECT

public:
    explicit CalendarWindow(QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // Who opened the window: only for the editor does "Importa" import a date and close the window.
    enum class Opener { Other, Editor };
    void setOpener(Opener opener) { m_opener = opener; }

    // The day the calendar opens on: the card's date, when the opener has one. Without a date, or with
    // one the calendar cannot show, it opens on today.
    void setDate(QDate date);
    // The key that opened the window: a digit is the first character of a date typed here.
    void setFirstKey(const QString& text);
    // The day chosen, once the window was closed by "Importa": a day from 1800 on.
    QDate date() const;

    // Why a typed date cannot be imported.
    static QString typedDateMessage(const QString& typed, CardDate::Typed::Problem problem);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void importDate();
    // A typed date that is a whole day is shown on the calendar as it is typed.
    void typedDateEdited(const QString& text);
    void showOnCalendar(QDate date);

    std::unique_ptr<Ui::CalendarWindow> ui;
    Opener m_opener = Opener::Other;
    bool m_showingTyped = false; // the calendar is moving to the typed date, not picked by the user
    // The first key is in the typed date, and the window, when shown, must not select it: the next key
    // follows it.
    bool m_firstKeyPending = false;
    // A typed date was refused and is shown selected: the next digit types a new one.
    bool m_refusedShown = false;
};
