#include "editor/windows/CalendarWindow.h"
#include "ui_CalendarWindow.h"

#include "base/Clock.h"
#include "base/ProcessFormats.h"
#include "base/TextRules.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"
#include "ui/WindowFrame.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

bool isDigitKey(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

} // namespace

CalendarWindow::CalendarWindow(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CalendarWindow>()) {
    ProcessFormats::apply();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(" Importazione data"));
    WindowFrame::makeFixedDialog(this, WindowFrame::Centre::Owner);
    WindowFrame::setGradient(this, WindowFrame::kSteelBlue, WindowFrame::kWhite);
    QCalendarWidget* calendar = ui->calAppuntamenti;
    calendar->setDateRange(CardDate::earliest(), CardDate::latest());
    calendar->setSelectedDate(Clock::today());
    // Digits typed on the calendar go to the typed date, not to the calendar's own pop-up date editor,
    // which reads them by the regional settings and lets any year through.
    calendar->setDateEditEnabled(false);
    calendar->installEventFilter(this);
    // The days' table, not the year's box of the navigation bar, where digits write the year.
    for (QAbstractItemView* days : calendar->findChildren<QAbstractItemView*>())
        days->installEventFilter(this);
    ui->txtDataDigitata->installEventFilter(this);
    ui->txtDataDigitata->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\- ]*")), this));
    calendar->setFocus();

    connect(ui->btnImportaData, &QPushButton::clicked, this, &CalendarWindow::importDate);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Return on a day and a double-click on it import it, as "Importa" does; Escape leaves as "Annulla".
    connect(calendar, &QCalendarWidget::activated, this, &CalendarWindow::importDate);
    connect(ui->txtDataDigitata, &QLineEdit::textEdited, this, &CalendarWindow::typedDateEdited);
    // A day picked on the calendar takes the place of a date being typed.
    connect(calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_showingTyped)
            ui->txtDataDigitata->clear();
    });
    DialogKeys::install(this, {ui->btnImportaData}, {ui->btnAnnulla});
}

CalendarWindow::~CalendarWindow() = default;

void CalendarWindow::setDate(QDate date) {
    QCalendarWidget* calendar = ui->calAppuntamenti;
    if (date.isValid() && date >= calendar->minimumDate() && date <= calendar->maximumDate())
        calendar->setSelectedDate(date);
}

void CalendarWindow::setFirstKey(const QString& text) {
    if (text.size() != 1 || text.at(0) < u'0' || text.at(0) > u'9')
        return;
    ui->txtDataDigitata->setText(text);
    typedDateEdited(text);
    ui->txtDataDigitata->setFocus();
    m_firstKeyPending = true;
}

QDate CalendarWindow::date() const {
    return ui->calAppuntamenti->selectedDate();
}

QString CalendarWindow::typedDateMessage(const QString& typed, CardDate::Typed::Problem problem) {
    QString why;
    switch (problem) {
    case CardDate::Typed::NoSuchDay:
        why = QStringLiteral("Attenzione: la data «%1» non esiste nel calendario: controllare il giorno e il "
                             "mese.")
                  .arg(typed);
        break;
    case CardDate::Typed::TooEarly:
        why = QStringLiteral("Attenzione: la data «%1» è anteriore al %2: la data di uno scatto va dal %2 in "
                             "poi.")
                  .arg(typed)
                  .arg(CardDate::kEarliestYear);
        break;
    default:
        why =
            QStringLiteral("Attenzione: «%1» non è una data. Scrivere il giorno, il mese e l'anno di quattro "
                           "cifre, ad esempio 12/03/2025 oppure 12032025.")
                .arg(typed);
        break;
    }
    return why + QStringLiteral("\r\n\r\nLa data della scheda non è stata cambiata.");
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    // A dialog gives its first field the focus as Tab does, which selects the whole text.
    if (watched == ui->txtDataDigitata && event->type() == QEvent::FocusIn && m_firstKeyPending) {
        m_firstKeyPending = false;
        QCoreApplication::sendEvent(watched, event);
        ui->txtDataDigitata->deselect();
        ui->txtDataDigitata->end(false);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* typed = ui->txtDataDigitata;
        const bool digit = isDigitKey(key);
        if (m_refusedShown && digit) {
            // The first digit after a refused date starts the date again, wherever the keyboard is:
            // the window manager may give the focus back to the days rather than to the field.
            m_refusedShown = false;
            typed->setFocus();
            typed->setText(key->text());
            typedDateEdited(typed->text());
            return true;
        }
        if (watched == typed) {
            // Any other key in the field edits the date where the cursor is, as in any field.
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                m_refusedShown = false;
        } else if (digit) {
            // Digits typed on the days follow the date being typed.
            typed->setFocus();
            typed->end(false);
            typed->insert(key->text());
            typedDateEdited(typed->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CalendarWindow::typedDateEdited(const QString& text) {
    const CardDate::Typed typed = CardDate::readTyped(text);
    if (typed.problem == CardDate::Typed::None)
        showOnCalendar(typed.date);
}

void CalendarWindow::showOnCalendar(QDate date) {
    m_showingTyped = true;
    ui->calAppuntamenti->setSelectedDate(date);
    m_showingTyped = false;
}

void CalendarWindow::importDate() {
    if (m_opener != Opener::Editor)
        return;
    QLineEdit* field = ui->txtDataDigitata;
    if (const QString text = TextRules::trim(field->text()); !text.isEmpty()) {
        const CardDate::Typed typed = CardDate::readTyped(text);
        if (typed.problem != CardDate::Typed::None) {
            askUser(typedDateMessage(text, typed.problem), MsgKind::Warning, MsgButtons::OkCancel);
            field->setFocus();
            field->selectAll();
            m_refusedShown = true;
            return;
        }
        showOnCalendar(typed.date);
    }
    accept();
}
