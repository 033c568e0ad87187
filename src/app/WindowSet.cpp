#include "app/WindowSet.h"

#include "access/windows/ChangePasswordWindow.h"
#include "access/windows/LoginWindow.h"
#include "app/LauncherWindow.h"
#include "base/ProcessFormats.h"
#include "book/core/BookArchive.h"
#include "book/windows/CreateBookWindow.h"
#include "book/windows/OpenBookWindow.h"
#include "editor/windows/AttachmentsWindow.h"
#include "editor/windows/CalendarWindow.h"
#include "editor/windows/EditorPhoto.h"
#include "editor/windows/EditorWindow.h"
#include "output/windows/CardPreviewWindow.h"
#include "output/windows/CardPrintWindow.h"
#include "output/windows/ExportWindow.h"
#include "output/windows/SlideShowWindow.h"
#include "search/windows/SearchWindow.h"
#include "ui/Messages.h"
#include "ui/WindowFrame.h"

#include <optional>

WindowSet::WindowSet() {
    // The date settings hold from start-up on, before any window shows a date.
    ProcessFormats::startUp();
    // What an opening of a book does by itself (a journal of another copy of the archive set aside)
    // is told in a message box, once.
    BookArchive::setNoticeHandler(
        [](const QString& text) { askUser(text, MsgKind::Warning, MsgButtons::Ok); });
    login();
}

WindowSet::~WindowSet() {
    BookArchive::setNoticeHandler({});
    // Destroyed from the last place to the first, as they would be had all been made at start-up.
    for (auto window = m_made.rbegin(); window != m_made.rend(); ++window)
        window->reset();
}

template <class W> W* WindowSet::made(Place place) {
    std::unique_ptr<QWidget>& held = m_made[place];
    if (!held) {
        auto window = std::make_unique<W>();
        W* made = window.get();
        held = std::move(window);
        wire(made);
    }
    return static_cast<W*>(held.get());
}

LoginWindow* WindowSet::login() {
    return made<LoginWindow>(Login);
}
LauncherWindow* WindowSet::launcher() {
    return made<LauncherWindow>(Launcher);
}
ChangePasswordWindow* WindowSet::changePassword() {
    return made<ChangePasswordWindow>(ChangePassword);
}
CreateBookWindow* WindowSet::createBook() {
    return made<CreateBookWindow>(CreateBook);
}
OpenBookWindow* WindowSet::openBook() {
    return made<OpenBookWindow>(OpenBook);
}
EditorWindow* WindowSet::editor() {
    return made<EditorWindow>(Editor);
}

// Which window follows which. Each window that leads elsewhere shows the next window before it
// hides, so one of the program's windows is always visible; the next window is made there and then
// when the way leads to it for the first time.
void WindowSet::wire(LoginWindow* login) {
    QObject::connect(login, &LoginWindow::loggedIn, login, [this] { launcher()->show(); });
    QObject::connect(login, &LoginWindow::changePasswordRequested, login,
                     [this] { changePassword()->show(); });
}

void WindowSet::wire(ChangePasswordWindow* changePassword) {
    QObject::connect(changePassword, &ChangePasswordWindow::closed, changePassword,
                     [this] { login()->showWithEmptyField(); });
}

void WindowSet::wire(LauncherWindow* launcher) {
    QObject::connect(launcher, &LauncherWindow::createRequested, launcher, [this] { createBook()->show(); });
    QObject::connect(launcher, &LauncherWindow::openRequested, launcher, [this] { openBook()->show(); });
}

void WindowSet::wire(CreateBookWindow* createBook) {
    QObject::connect(createBook, &CreateBookWindow::closed, createBook, [this] { launcher()->show(); });
}

void WindowSet::wire(OpenBookWindow* openBook) {
    QObject::connect(openBook, &OpenBookWindow::closed, openBook, [this] { launcher()->show(); });
    QObject::connect(openBook, &OpenBookWindow::bookChosen, openBook,
                     [this](const QString& bookName, const QString& archivePath) {
                         editor()->openBook(bookName, archivePath);
                         editor()->show();
                     });
}

// The editor's commands that open another window: each window is made anew, modal over the editor,
// given what it needs of the book or the card on screen; what it gives back goes to the editor.
void WindowSet::wire(EditorWindow* editor) {
    QObject::connect(editor, &EditorWindow::closed, editor, [this] { launcher()->show(); });
    QObject::connect(editor, &EditorWindow::calendarAsked, editor, [editor](const QString& firstKey) {
        openModal<CalendarWindow>(
            editor,
            [editor, &firstKey](CalendarWindow& calendar) {
                calendar.setOpener(CalendarWindow::Opener::Editor);
                calendar.setDate(editor->cardDate());
                calendar.setFirstKey(firstKey); // a digit begins a typed date
            },
            [editor](const CalendarWindow& calendar) { editor->takeCalendarDate(calendar.date()); });
    });
    QObject::connect(editor, &EditorWindow::attachmentsAsked, editor, [editor] {
        openModal<AttachmentsWindow>(
            editor,
            [editor](AttachmentsWindow& window) {
                window.setOpener(AttachmentsWindow::Opener::Editor);
                window.setValues(editor->attachments());
            },
            [editor](const AttachmentsWindow& window) { editor->setAttachments(window.values()); });
    });
    // A card double-clicked on the search's list is shown through the editor's own navigation. Unsaved
    // changes are settled while the search is still open, so that cancelling the question leaves the
    // user on the hits.
    QObject::connect(editor, &EditorWindow::searchAsked, editor, [editor] {
        std::optional<int> chosen;
        openModal<SearchWindow>(
            editor,
            [editor](SearchWindow& search) {
                search.setArchivePath(editor->archivePath());
                search.setOpener(SearchWindow::Opener::Editor);
                search.setHandBack([editor](int) { return editor->settleBeforeLeaving(); });
            },
            [&chosen](const SearchWindow& search) { chosen = search.chosenPosition(); });
        if (chosen)
            editor->showCardAt(*chosen);
    });
    QObject::connect(editor, &EditorWindow::exportAsked, editor, [editor] {
        openModal<ExportWindow>(
            editor, [editor](ExportWindow& export_) { export_.setArchivePath(editor->archivePath()); });
    });
    QObject::connect(editor, &EditorWindow::previewAsked, editor, [editor] {
        openModal<CardPreviewWindow>(
            editor, [editor](CardPreviewWindow& preview) { preview.setCard(editor->cardValues()); });
    });
    QObject::connect(editor, &EditorWindow::printAsked, editor, [editor] {
        openModal<CardPrintWindow>(editor,
                                   [editor](CardPrintWindow& print) { print.setCard(editor->cardValues()); });
    });
    QObject::connect(editor, &EditorWindow::slideShowAsked, editor, [editor] {
        openModal<SlideShowWindow>(editor, [editor](SlideShowWindow& show) {
            show.setBook(editor->bookName(), editor->archivePath());
        });
    });
    QObject::connect(editor, &EditorWindow::zoomAsked, editor,
                     [editor] { EditorPhoto::zoom(editor, *editor->photoFrame()); });
}

// The run opens on the login window, the main window; the launcher follows a correct password.
void WindowSet::start() {
    login()->show();
}
