/*
 * Shows the archive's access message as an error box.
 */
#include "archive/windows/ArchiveMessages.h"

#include "archive/core/BookArchive.h"
#include "ui/Messages.h"

void showArchiveAccessMessage() {
    askUser(BookArchive::accessMessage(), MsgKind::Error, MsgButtons::OkCancel);
}
