/*
 * Ties twelve line edits and a photo frame to a CardEditingSession. Each field edit and each
 * picture the frame takes goes straight into the session, and every command that changes the card
 * (moving, reloading, duplicating, clearing) repaints the fields, the position label and the frame
 * from the session, mostly through showEditedCard. Before a command leaves the card, settleChanges
 * asks about changes not saved and may run saveCard. saveCard repeats the session's save with
 * another SaveChoice when the card is gone or was changed elsewhere. A loaded or dropped photo
 * fills empty fields, and Ctrl+Z undoes that fill through an event filter that claims the shortcut
 * before the field's own undo. Calendar, attachments, search, export, preview, print, slide show
 * and zoom are asked for through signals.
 */
#include "editor/windows/EditorWindow.h"
#include "ui_EditorWindow.h"

#include "base/CardDate.h"
#include "base/Clock.h"
#include "base/ProcessFormats.h"
#include "base/TextRules.h"
#include "book/core/BookArchive.h"
#include "book/core/Cp1252.h"
#include "book/core/StorableText.h"
#include "book/windows/ArchiveMessages.h"
#include "editor/core/CardSave.h"
#include "editor/windows/EditorHints.h"
#include "editor/windows/EditorPhoto.h"
#include "editor/windows/OverviewWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "ui/FieldStart.h"
#include "ui/FocusStyles.h"
#include "ui/GuideWindow.h"
#include "ui/Messages.h"
#include "ui/ReturnChain.h"
#include "ui/StatusHints.h"
#include "ui/StorableTextValidator.h"
#include "ui/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSessionManager>

#include <functional>

using CardNavigation::Move;

namespace {

// The twelve edit fields as a message names them, in the order of the card.
const char16_t* const kFieldNames[] = {
    u"il campo Titolo foto", u"il campo Descrizione", u"il campo Data scatto", u"il campo Location",
    u"il campo Fotografo",   u"il campo Fotocamera",  u"il campo Fotoritocco", u"il campo Abiti",
    u"il campo Accessori",   u"il campo Trucco",      u"il campo Giudizio",    u"il campo Note"};

// Hands a field's key presses to a window's handler, which says whether it took the key.
class KeyHandler final : public QObject {
public:
    // Parented to the field it filters, so Qt deletes the filter together with that field and no
    // one else has to.
    KeyHandler(QObject* parent, std::function<bool(const QKeyEvent&)> handler)
        : QObject(parent)
        , m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returns true only for a key press the handler took. Every other event type, and any key
        // the handler declines, goes on to the field. ShortcutOverride events pass through
        // untouched.
        return event->type() == QEvent::KeyPress && m_handler(*static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(const QKeyEvent&)> m_handler;
};

} // namespace

EditorWindow::EditorWindow(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::EditorWindow>()) {
    ProcessFormats::apply();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(" Lumivera - Gestione book fotografico"));
    WindowFrame::makeMaximised(this, ui->panContainer);
    WindowFrame::setGradient(this, WindowFrame::kSteelBlue, WindowFrame::kWhite);

    // The fields hold what the card's fields can store, and no more characters than they store.
    const std::array<QLineEdit*, 12> fields = cardFields();
    // The index f serves cardFields(), kFieldNames and CardRecord::Field(f) alike. All three must
    // keep the card's order Titolo ... Note, or a field gets another field's capacity and message
    // name.
    for (int f = 0; f < 12; ++f) {
        FocusStyles::applyStyleA(fields[f]);
        FieldStart::install(fields[f]); // a long text shows its beginning
        StorableTextField::install(fields[f], StorableText::keep,
                                   CardRecord::layout(CardRecord::Field(f)).capacity,
                                   QString::fromUtf16(kFieldNames[f]), ui->panInfo);
    }
    // Each pair sends Return from the first field to the second, and Note wraps back to Titolo.
    // The date field is never a source: Return pressed in it reaches openCalendarFromKey through
    // KeyHandler and asks for the calendar.
    ReturnChain::install({
        {ui->txtTitolo, ui->txtDescrizione},
        {ui->txtDescrizione, ui->txtData},
        {ui->txtLocation, ui->txtFotografo},
        {ui->txtFotografo, ui->txtFotocamera},
        {ui->txtFotocamera, ui->txtFotoritocco},
        {ui->txtFotoritocco, ui->txtAbiti},
        {ui->txtAbiti, ui->txtAccessori},
        {ui->txtAccessori, ui->txtTrucco},
        {ui->txtTrucco, ui->txtGiudizio},
        {ui->txtGiudizio, ui->txtNote},
        {ui->txtNote, ui->txtTitolo},
    });
    // Kept so the status line is overwritten with a card notice only when no command hint is
    // showing (see clearCard and clearCardNotice).
    m_hints = EditorHints::install(this, *ui);
    // The starting size for fitPositionText. Each fit starts from it again, so a short position
    // after a long one grows back to full size.
    m_positionPointSize = ui->lblPosizione->font().pointSize();

    // The four arrows go through navigate, which asks about unsaved changes only when the move
    // really leads to another card.
    connect(ui->cmdPrimo, &Picture::clicked, this, [this] { navigate(Move::First); });
    connect(ui->cmdIndietro, &Picture::clicked, this, [this] { navigate(Move::Previous); });
    connect(ui->cmdAvanti, &Picture::clicked, this, [this] { navigate(Move::Next); });
    connect(ui->cmdUltimo, &Picture::clicked, this, [this] { navigate(Move::Last); });
    connect(ui->cmdNuovo, &Picture::clicked, this, &EditorWindow::startNewCard);
    connect(ui->cmdSalva, &Picture::clicked, this, &EditorWindow::saveCard);
    connect(ui->cmdDuplica, &Picture::clicked, this, &EditorWindow::duplicateCard);
    // Puts today's date into the field through setDateText, so it reaches the session like any
    // other edit.
    connect(ui->impData, &Picture::clicked, this, [this] {
        setDateText(ProcessFormats::dateText(Clock::today()));
        // Typing goes on in the next field, not into the calendar.
        if (ui->txtData->hasFocus())
            ui->txtLocation->setFocus();
    });
    // The date field's keys go to openCalendarFromKey: they clear the field or ask for the
    // calendar instead of typing.
    ui->txtData->installEventFilter(
        new KeyHandler(ui->txtData, [this](const QKeyEvent& key) { return openCalendarFromKey(key); }));
    // After the date field's own handler, so that this filter sees Ctrl+Z first.
    for (QLineEdit* field : fields)
        field->installEventFilter(this);
    // Every edit of a field, and every picture the frame takes, reaches the card edited at once.
    for (int f = 0; f < 12; ++f) {
        // Programmatic setText and clear() also emit textChanged. So when showEditedCard,
        // clearCard or a photo fill changes a field, the session receives that text too.
        connect(fields[f], &QLineEdit::textChanged, this,
                [this, f](const QString& text) { m_session.setFieldText(CardRecord::Field(f), text); });
    }
    // The frame's state is read back as a Photo kind (picture, unreadable or placeholder) each
    // time it changes.
    connect(ui->imgFoto, &PhotoView::photoChanged, this, [this] { m_session.choosePhoto(framePhoto()); });
    connect(ui->btnCaricaFoto, &Picture::clicked, this, &EditorWindow::loadPhoto);
    // A picture file dropped on the frame is loaded as "Carica foto" loads the file chosen.
    ui->imgFoto->acceptPictureDrops();
    // Loads like "Carica foto" but without the dialog, so the folder the next dialog opens in
    // stays as it was. A file that cannot be read shows the placeholder and fills nothing.
    connect(ui->imgFoto, &PhotoView::pictureDropped, this, [this](const QString& path) {
        if (EditorPhoto::loadFile(ui->imgFoto, path))
            fillFromPhoto(PhotoFacts::readFile(path));
    });
    connect(ui->btnSalvaFoto, &Picture::clicked, this,
            [this] { EditorPhoto::saveToFile(this, *ui->imgFoto); });
    connect(ui->btnCancFoto, &Picture::clicked, ui->imgFoto, &PhotoView::showPlaceholder);
    connect(ui->btnZoomFoto, &Picture::clicked, this, &EditorWindow::zoomAsked);
    connect(ui->cmdFile, &Picture::clicked, this, &EditorWindow::attachmentsAsked);
    connect(ui->cmdTrova, &Picture::clicked, this, &EditorWindow::searchAsked);
    // "Provino" lies over the card's frame, below the last field.
    ui->cmdProvino->raise();
    connect(ui->cmdProvino, &Picture::clicked, this, &EditorWindow::openOverview);
    connect(ui->cmdEsporta, &Picture::clicked, this, &EditorWindow::exportAsked);
    connect(ui->cmdAnteprima, &Picture::clicked, this, &EditorWindow::previewAsked);
    connect(ui->cmdStampa, &Picture::clicked, this, &EditorWindow::printAsked);
    connect(ui->cmdSlideshow, &Picture::clicked, this, &EditorWindow::slideShowAsked);
    connect(ui->cmdGuida, &Picture::clicked, this, [this] { showHelp(this, HelpTopics::editor()); });
    // Goes through closeEvent, so Esci asks about unsaved changes just as the window's close
    // button does.
    connect(ui->cmdEsci, &Picture::clicked, this, &QWidget::close);
    // The desktop session ending (the user logs out) asks as closing the window does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Nothing is asked when the window is hidden, there is nothing to save, or the session
        // manager allows no dialogs; the logout then goes on.
        if (!isVisible() || !hasUnsavedChanges() || !manager.allowsInteraction())
            return;
        // Staying on the card cancels the logout. release() runs in both cases, giving up the
        // interaction the dialog held.
        if (settleChanges() == Settled::Stay)
            manager.cancel();
        manager.release();
    });
}

EditorWindow::~EditorWindow() = default;

// Indexed by CardRecord::Field throughout the window, so the order must match that enum.
std::array<QLineEdit*, 12> EditorWindow::cardFields() const {
    return {ui->txtTitolo,    ui->txtDescrizione, ui->txtData,        ui->txtLocation,
            ui->txtFotografo, ui->txtFotocamera,  ui->txtFotoritocco, ui->txtAbiti,
            ui->txtAccessori, ui->txtTrucco,      ui->txtGiudizio,    ui->txtNote};
}

PhotoView* EditorWindow::photoFrame() const {
    return ui->imgFoto;
}

CardEditingSession::Photo EditorWindow::framePhoto() const {
    using Photo = CardEditingSession::Photo;
    const PhotoView& frame = *ui->imgFoto;
    // The unreadable state is tested before the placeholder, and the frame's photoToSave goes with
    // whichever kind is chosen.
    const Photo::Kind kind = frame.showsUnreadable()    ? Photo::Unreadable
                             : frame.showsPlaceholder() ? Photo::Placeholder
                                                        : Photo::Picture;
    return {kind, frame.photoToSave()};
}

QString EditorWindow::emptyArchiveMessage() {
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

void EditorWindow::openBook(const QString& bookName, const QString& archivePath) {
    m_session.openBook(bookName, archivePath);
    ui->lblNome->setText(bookName);
    // An open overview would still show the previous book; openOverview reloads it once it is
    // opened again.
    if (m_overview)
        m_overview->close();
}

// Every showing by the program opens a book and starts on an empty new card. A window restored after
// being minimised is shown again by the window system (a spontaneous showing) and keeps its card.
void EditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        clearCard();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // Any outcome but Stay (Unchanged, Dropped or Saved) lets the window close.
    if (settleChanges() == Settled::Stay) {
        event->ignore();
        return;
    }
    // The book is closed and the overview shut only when the close goes ahead; a cancelled close
    // keeps both.
    m_session.closeBook();
    if (m_overview)
        m_overview->close();
    event->accept();
    Q_EMIT closed();
}

void EditorWindow::setDateText(const QString& text) {
    ui->txtData->setText(text);
}

void EditorWindow::showPosition() {
    const std::optional<int> position = m_session.position();
    // A new card has no position, so the label is emptied rather than showing a number.
    ui->lblPosizione->setText(position ? positionText(*position, m_session.count()) : QString());
    fitPositionText();
}

QString EditorWindow::positionText(int position, int count) {
    // The total shown is never below the position: positionText(5, 3) gives "5 di 5", not "5 di
    // 3".
    return QStringLiteral("%1 di %2").arg(position).arg(std::max(position, count));
}

// The position of a large book ("1234 di 56789") is drawn smaller, on two lines or three, so that it
// fits between the arrows.
void EditorWindow::fitPositionText() {
    QLabel* label = ui->lblPosizione;
    const QRect room = label->contentsRect();
    QFont font = label->font();
    // Tries each size from the original down to 6 and stops at the first whose word-wrapped text
    // fits the label's contents. If none fits, the loop ends with size 6 applied. For example, an
    // original 12 that first fits at 9 leaves 9.
    for (int size = m_positionPointSize; size >= 6; --size) {
        font.setPointSize(size);
        const QRect needed =
            QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, label->text());
        if (room.contains(needed))
            break;
    }
    // Set even when the original size fits at once, which undoes an earlier shrink.
    label->setFont(font);
}

void EditorWindow::clearCard() {
    // The session starts the new card before the fields are cleared. The empty texts that clear()
    // sends through textChanged therefore land on the new card, not on the card left.
    m_session.startNewCard();
    for (QLineEdit* field : cardFields())
        field->clear();
    ui->imgFoto->showPlaceholder();
    showPosition();
    ui->txtTitolo->setFocus();
    // A hint on screen wins over the notice.
    if (!m_hints->showsHint())
        ui->panInfo->setText(newCardNotice());
}

QString EditorWindow::newCardNotice() {
    return QStringLiteral("Pronto per archiviare una nuova scheda...");
}

void EditorWindow::clearCardNotice() {
    if (!m_hints->showsHint())
        ui->panInfo->clear();
}

void EditorWindow::loadPhoto() {
    // Empty when the dialog was cancelled or the file could not be read; the fields stay untouched
    // then.
    const QString loaded = EditorPhoto::load(this, ui->imgFoto);
    if (!loaded.isEmpty())
        fillFromPhoto(PhotoFacts::readFile(loaded));
}

void EditorWindow::fillFromPhoto(const PhotoFacts::Facts& facts) {
    // The session decides which fields the photo fills and returns them. When it fills none, the
    // status line keeps what it said.
    const QList<CardRecord::Field> filled = m_session.fillFromPhoto(facts);
    if (filled.isEmpty())
        return;
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (CardRecord::Field field : filled)
        fields[field]->setText(m_session.fieldTexts()[field]);
    ui->panInfo->setText(filledFromPhotoMessage(filled));
}

void EditorWindow::undoPhotoFill() {
    // The session restores the fields it filled. Only fields whose text now differs are set, and
    // each of those sends its text back through textChanged.
    m_session.undoPhotoFill();
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        if (fields[f]->text() != m_session.fieldTexts()[f])
            fields[f]->setText(m_session.fieldTexts()[f]);
    ui->panInfo->setText(photoFillUndoneMessage());
}

// Qt sends ShortcutOverride before the key press. Accepting it makes Ctrl+Z arrive as a plain key
// press instead of a shortcut, and returning true for both hides them from the field. When no
// photo fill can be undone, the field's own undo works as usual.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // A field takes Ctrl+Z for its own undo unless the window claims it first, at the override.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && m_session.canUndoPhotoFill()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            undoPhotoFill();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    // Covers Ctrl+Z pressed while the focus is outside the twelve fields, which the event filter
    // never sees.
    if (event->matches(QKeySequence::Undo) && m_session.canUndoPhotoFill()) {
        undoPhotoFill();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The labels are indexed by field, so only the twelve card fields may be passed. For example,
// {Data, Fotocamera} gives "Dalla foto: Data scatto, Fotocamera. Ctrl+Z per annullare."
QString EditorWindow::filledFromPhotoMessage(const QList<CardRecord::Field>& fields) {
    static const char16_t* const kLabels[] = {u"Titolo foto", u"Descrizione", u"Data scatto", u"Location",
                                              u"Fotografo",   u"Fotocamera",  u"Fotoritocco", u"Abiti",
                                              u"Accessori",   u"Trucco",      u"Giudizio",    u"Note"};
    QStringList labels;
    for (CardRecord::Field field : fields)
        labels << QString::fromUtf16(kLabels[field]);
    return QStringLiteral("Dalla foto: %1. Ctrl+Z per annullare.").arg(labels.join(QStringLiteral(", ")));
}

QString EditorWindow::photoFillUndoneMessage() {
    return QStringLiteral("I campi riempiti dalla foto sono tornati come prima.");
}

bool EditorWindow::hasUnsavedChanges() const {
    return m_session.hasChanges();
}

void EditorWindow::showCard(const CardRecord& card, int position, int count) {
    // Taken before the session moves, so showEditedCard clears the status line only when the
    // position really changed.
    const std::optional<int> before = m_session.position();
    m_session.show(card, position, count, ui->imgFoto->decodeSize());
    showEditedCard(before);
}

void EditorWindow::showEditedCard(std::optional<int> positionBefore) {
    // What the status line said about the card left does not belong to this one.
    if (m_session.position() != positionBefore)
        clearCardNotice();
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        fields[f]->setText(m_session.fieldTexts()[f]);
    showPosition();
    // A copy, since the frame hands every picture it takes back to the session.
    const CardEditingSession::Photo photo = m_session.photo();
    // Each kind is matched to the frame state that framePhoto later reads back as the same kind.
    switch (photo.kind) {
    case CardEditingSession::Photo::Picture:
        ui->imgFoto->setPhoto(photo.toSave);
        break;
    case CardEditingSession::Photo::Unreadable:
        ui->imgFoto->showUnreadable(photo.toSave);
        break;
    case CardEditingSession::Photo::Placeholder:
        ui->imgFoto->showPlaceholder();
        break;
    }
}

void EditorWindow::navigate(Move move) {
    CardEditingSession::PendingMove pending;
    try {
        // The move is read before asking about changes, so a move that shows no new card (already
        // on the last one, or an empty book) leaves the edits alone without asking.
        pending = m_session.readMove(move);
        // Only a card about to take the screen drops the changes of the card on screen; once they
        // are saved, the move goes on from where the save left the card.
        if (pending.leadsToCard()) {
            const Settled settled = settleChanges();
            if (settled == Settled::Stay)
                return;
            // A save can append the card and change the book, so the move is read again from the
            // saved state.
            if (settled == Settled::Saved)
                pending = m_session.readMove(move);
        }
    } catch (const ArchiveError&) {
        // Covers failed reads of the move. saveCard reports its own archive errors.
        showArchiveAccessMessage();
        return;
    }
    // Taken before take() so showEditedCard can tell whether the card on screen changed.
    const std::optional<int> before = m_session.position();
    switch (m_session.take(pending, ui->imgFoto->decodeSize())) {
    case CardEditingSession::Moved::Shown:
        showEditedCard(before);
        break;
    case CardEditingSession::Moved::EmptyBook:
        // The book has no cards: the position label is emptied and the user told so. Stayed and
        // Gone change nothing on screen.
        showPosition();
        askUser(emptyArchiveMessage(), MsgKind::Information, MsgButtons::OkCancel);
        break;
    case CardEditingSession::Moved::Stayed:
    case CardEditingSession::Moved::Gone:
        break;
    }
}

QString EditorWindow::missingMessage(CardRecord::Field field) {
    // Titolo gives "il titolo", Data gives "la data", and any other field gives "la location".
    const QString what = field == CardRecord::Titolo ? QStringLiteral("il titolo")
                         : field == CardRecord::Data ? QStringLiteral("la data")
                                                     : QStringLiteral("la location");
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare %1 della foto.").arg(what);
}

QString EditorWindow::unstorableMessage(const CardSave::Unstorable& unstorable) {
    const int field = unstorable.field;
    // Field numbers below File01 are the twelve card fields. From File01 up to Desc01 come the
    // attachment names, and from Desc01 the descriptions, each counted from 1. For example, File01
    // + 2 gives "il nome del 3° file allegato".
    const QString where =
        field < CardRecord::File01 ? QString::fromUtf16(kFieldNames[field])
        : field < CardRecord::Desc01
            ? QStringLiteral("il nome del %1° file allegato").arg(field - CardRecord::File01 + 1)
            : QStringLiteral("la descrizione del %1° file allegato").arg(field - CardRecord::Desc01 + 1);
    const char32_t c = unstorable.character;
    // A plain spelling of the character to suggest in its place. When there is none, the
    // suggestion sentence is left out.
    const QString plain = Cp1252::plainLetters(c);
    return QStringLiteral(
               "Attenzione: %1 contiene il carattere «%2», che non può essere conservato nel book: un "
               "book conserva soltanto le lettere e i segni dell'alfabeto dell'Europa occidentale.%3"
               "\r\n\r\nLa scheda non è stata salvata: correggere il testo e premere di nuovo Salva.")
        .arg(where, StorableTextValidator::shown(c),
             plain.isEmpty() ? QString() : QStringLiteral(" Al suo posto si può scrivere «%1».").arg(plain));
}

QString EditorWindow::overwrittenMessage() {
    return QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
}

QString EditorWindow::appendedMessage() {
    return QStringLiteral("La scheda corrente è stata inserita in archivio.");
}

QString EditorWindow::photoNotSavedMessage() {
    return QStringLiteral(
        "Attenzione: la scheda è stata salvata in archivio, ma non è stato possibile scrivere la "
        "sua foto nella cartella Book_Zudid.\r\n\r\nLa foto resta visualizzata: accertarsi di "
        "possedere i privilegi di scrittura nella cartella di installazione del programma e "
        "premere di nuovo Salva.");
}

QString EditorWindow::attachmentsNotStoredMessage(const QStringList& names) {
    // Each name is quoted, and "il file allegato" or "i file allegati" is chosen by the number of
    // names.
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    return QStringLiteral(
               "Attenzione: la scheda è stata salvata in archivio, ma senza %1 %2: la copia nella cartella "
               "Documenti_Allegati non è riuscita, e la scheda conserva gli allegati che aveva.\r\n\r\n"
               "Accertarsi che il disco abbia spazio libero e allegare di nuovo il file.")
        .arg(names.size() == 1 ? QStringLiteral("il file allegato") : QStringLiteral("i file allegati"),
             quoted.join(QStringLiteral(", ")));
}

QString EditorWindow::duplicateNewCardMessage() {
    return QStringLiteral(
        "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
        "inserita in archivio.");
}

QString EditorWindow::duplicatedMessage() {
    return QStringLiteral(
        "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine "
        "premere Salva per inserire la scheda in archivio.");
}

QString EditorWindow::unsavedChangesQuestion() {
    return QStringLiteral("Attenzione: la scheda corrente contiene modifiche che non sono state salvate in "
                          "archivio.\r\n\r\nSi vogliono salvare le modifiche prima di proseguire?");
}

QString EditorWindow::changedElsewhereMessage() {
    return QStringLiteral(
        "Attenzione: dopo che questa scheda è stata visualizzata, un'altra copia del programma l'ha "
        "modificata in archivio.\r\n\r\nMostra l'altra versione: visualizza la scheda come è ora in "
        "archivio (le modifiche fatte qui vanno perse).\r\nSovrascrivi: salva questa versione al posto "
        "dell'altra.\r\nAnnulla: torna alla scheda senza salvare.");
}

QString EditorWindow::goneMessage(int position) {
    return QStringLiteral(
               "Attenzione: l'archivio non contiene più la scheda %1: un'altra copia del programma lo ha "
               "sostituito con uno più breve.\r\n\r\nSi vuole inserire la scheda corrente in archivio "
               "come nuova scheda?")
        .arg(position);
}

// Yes counts as settled only when saveCard returns true. A card written without its photo
// therefore leaves the user on it. Cancel and any other answer also keep the user on the card.
EditorWindow::Settled EditorWindow::settleChanges() {
    if (!hasUnsavedChanges())
        return Settled::Unchanged;
    switch (askUser(unsavedChangesQuestion(), MsgKind::Confirmation, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return saveCard() ? Settled::Saved : Settled::Stay;
    case MsgAnswer::No:
        return Settled::Dropped;
    default:
        return Settled::Stay;
    }
}

// Clears on Unchanged, Dropped and Saved alike.
void EditorWindow::startNewCard() {
    if (settleChanges() != Settled::Stay)
        clearCard();
}

// The texts come from the session, not from the fields; they are trimmed as a save stores them.
CardPage::Values EditorWindow::cardValues() const {
    CardPage::Values values;
    const CardSave::Texts texts = m_session.texts();
    for (std::size_t f = 0; f < CardPage::kTextCount; ++f)
        values.texts[f] = TextRules::trim(texts[f]); // as the record stores a text
    values.bookName = m_session.bookName();
    // Comes from the frame itself, so it shows what the user sees even before the save.
    values.photo = ui->imgFoto->photo().full();
    return values;
}

bool EditorWindow::saveCard() {
    using Saved = CardEditingSession::Saved;
    ui->btnFocus->setFocus(); // no edit field holds the focus during the save
    CardEditingSession::SaveChoice choice = CardEditingSession::SaveChoice::Checked;
    Saved saved;
    // Retries the save with a new choice until it is written or the user gives up. Gone leads to
    // AsNewCard and ChangedElsewhere with Sovrascrivi leads to Overwrite; every other outcome
    // returns false. Each retry may report yet another outcome.
    for (;;) {
        try {
            saved = m_session.save(choice);
        } catch (const ArchiveError&) {
            showPosition(); // a card to be saved as new has no position any more
            showArchiveAccessMessage();
            return false;
        }
        switch (saved.kind) {
        case Saved::Written:
            break;
        case Saved::MissingField:
            askUser(missingMessage(saved.missing), MsgKind::Warning, MsgButtons::OkCancel);
            // The missing field is one of the twelve, so it indexes cardFields() directly.
            cardFields()[saved.missing]->setFocus();
            return false;
        case Saved::Unstorable:
            askUser(unstorableMessage(saved.unstorable), MsgKind::Warning, MsgButtons::OkCancel);
            // Attachment fields have no edit in this window, so the focus stays where it is for
            // them.
            if (saved.unstorable.field < CardRecord::File01)
                cardFields()[saved.unstorable.field]->setFocus();
            return false;
        case Saved::Gone:
            if (askUser(goneMessage(saved.position), MsgKind::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
                return false;
            // The label is emptied before the retry, since the card no longer has the position it
            // was shown at; showPosition fills it in after the append.
            ui->lblPosizione->clear(); // appended as a new card
            fitPositionText();
            choice = CardEditingSession::SaveChoice::AsNewCard;
            continue;
        case Saved::ChangedElsewhere:
            switch (askUser(changedElsewhereMessage(), MsgKind::Warning, MsgButtons::ReloadOverwriteCancel)) {
            case MsgAnswer::Overwrite:
                choice = CardEditingSession::SaveChoice::Overwrite;
                continue;
            case MsgAnswer::Reload:
                // Shows the card as the archive now holds it. The result is still false, so a
                // command that asked for this save stops on the reloaded card.
                try {
                    const std::optional<int> before = m_session.position();
                    if (m_session.showAt(saved.position, ui->imgFoto->decodeSize()) ==
                        CardEditingSession::Moved::Shown)
                        showEditedCard(before);
                } catch (const ArchiveError&) {
                    showArchiveAccessMessage();
                }
                return false;
            default:
                return false;
            }
        }
        break;
    }
    // An appended card is no longer new, so the new-card notice is removed unless a hint is
    // showing.
    if (saved.appended)
        clearCardNotice(); // the card is no longer new
    showPosition();
    askUser(saved.appended ? appendedMessage() : overwrittenMessage(), MsgKind::Information,
            MsgButtons::OkCancel);
    if (!saved.attachmentsNotStored.isEmpty())
        askUser(attachmentsNotStoredMessage(saved.attachmentsNotStored), MsgKind::Warning,
                MsgButtons::OkCancel);
    if (!saved.photoSaved)
        askUser(photoNotSavedMessage(), MsgKind::Warning, MsgButtons::OkCancel);
    // The card is already in the archive even when this is false; false only means the photo was
    // not written.
    return saved.photoSaved;
}

void EditorWindow::duplicateCard() {
    // A card never saved gives NothingToDuplicate, and the screen stays as it was.
    if (m_session.duplicate() == CardEditingSession::Duplicated::NothingToDuplicate) {
        askUser(duplicateNewCardMessage(), MsgKind::Warning, MsgButtons::OkCancel);
        return;
    }
    // The copy keeps the photo only when the user changed it on the card copied.
    if (m_session.photo().kind == CardEditingSession::Photo::Placeholder)
        ui->imgFoto->showPlaceholder();
    // Shows whatever position the session gives the copy.
    showPosition();
    ui->txtTitolo->setFocus();
    clearCardNotice();
    askUser(duplicatedMessage(), MsgKind::Information, MsgButtons::OkCancel);
}

bool EditorWindow::openCalendarFromKey(const QKeyEvent& key) {
    // Returning true consumes the key, so the read-only field never handles it itself.
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Clearing goes through textChanged, so the session's date empties too.
        ui->txtData->clear();
        return true;
    // Moving on with Tab, and modifier keys pressed on their own, are not a request for the calendar.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    default:
        // Any other key, Return and keys with no text included, asks for the calendar. Such keys
        // pass an empty first key.
        Q_EMIT calendarAsked(key.text());
        return true;
    }
}

QDate EditorWindow::cardDate() const {
    return ProcessFormats::dateFromText(ui->txtData->text());
}

void EditorWindow::takeCalendarDate(const QDate& date) {
    // A date a card cannot hold leaves the field and the focus as they were.
    if (!CardDate::isCardDate(date))
        return;
    setDateText(ProcessFormats::dateText(date));
    // Typing goes on in the field after the date, instead of opening the calendar again.
    ui->txtLocation->setFocus();
}

void EditorWindow::setAttachments(const std::array<QString, 6>& values) {
    m_session.setAttachments(values);
}

bool EditorWindow::settleBeforeLeaving() {
    // Dropped also returns true: the caller goes on, and nothing on screen is put back.
    return settleChanges() != Settled::Stay;
}

void EditorWindow::showChosenCard(int position) {
    // Staying on the card ignores the choice; otherwise the card is shown even when it is the one
    // already on screen.
    if (settleChanges() == Settled::Stay)
        return;
    showCardAt(position);
}

void EditorWindow::showCardAt(int position) {
    try {
        const std::optional<int> before = m_session.position();
        // Any result but Shown leaves the card on screen unchanged.
        if (m_session.showAt(position, ui->imgFoto->decodeSize()) == CardEditingSession::Moved::Shown)
            showEditedCard(before);
    } catch (const ArchiveError&) {
    }
}

void EditorWindow::openOverview() {
    // Created on first use and kept afterwards. A card chosen in it is shown through
    // showChosenCard, then the editor is brought forward.
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>();
        m_overview->placeOnScreen(screen());
        connect(m_overview.get(), &OverviewWindow::cardChosen, this, [this](int position) {
            showChosenCard(position);
            activateWindow();
            raise();
        });
    }
    // Reloaded for another book, and also each time a hidden overview is shown again, so it
    // reflects the archive as it is now.
    if (m_overview->model().bookName() != m_session.bookName() || !m_overview->isVisible())
        m_overview->setBook(m_session.bookName(), m_session.archivePath());
    // A new card has no position, so nothing is selected among the thumbnails.
    if (const std::optional<int> position = m_session.position())
        m_overview->showPosition(*position);
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
}
