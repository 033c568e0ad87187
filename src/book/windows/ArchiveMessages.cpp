/*
 * Shows the archive's access message in an error box with Ok and Cancel.
 */
#include "book/windows/ArchiveMessages.h"

#include "book/core/BookArchive.h"
#include "ui/Messages.h"

void showArchiveAccessMessage() {
    askUser(BookArchive::accessMessage(), MsgKind::Error, MsgButtons::OkCancel);
}
