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
#include "editor/windows/AttachmentsWindow.h"
#include "editor/windows/CalendarWindow.h"
#include "editor/windows/EditorHints.h"
#include "editor/windows/EditorPhoto.h"
#include "editor/windows/OverviewWindow.h"
#include "output/windows/CardPreviewWindow.h"
#include "output/windows/CardPrintWindow.h"
#include "output/windows/ExportWindow.h"
#include "output/windows/SlideShowWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "search/windows/SearchWindow.h"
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
    KeyHandler(QObject* parent, std::function<bool(const QKeyEvent&)> handler)
        : QObject(parent)
        , m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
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
    for (int f = 0; f < 12; ++f) {
        FocusStyles::applyStyleA(fields[f]);
        FieldStart::install(fields[f]); // a long text shows its beginning
        StorableTextField::install(fields[f], StorableText::keep,
                                   CardRecord::layout(CardRecord::Field(f)).capacity,
                                   QString::fromUtf16(kFieldNames[f]), ui->panInfo);
    }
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
    m_hints = EditorHints::install(this, *ui);
    m_positionPointSize = ui->lblPosizione->font().pointSize();

    connect(ui->cmdPrimo, &Picture::clicked, this, [this] { navigate(Move::First); });
    connect(ui->cmdIndietro, &Picture::clicked, this, [this] { navigate(Move::Previous); });
    connect(ui->cmdAvanti, &Picture::clicked, this, [this] { navigate(Move::Next); });
    connect(ui->cmdUltimo, &Picture::clicked, this, [this] { navigate(Move::Last); });
    connect(ui->cmdNuovo, &Picture::clicked, this, &EditorWindow::startNewCard);
    connect(ui->cmdSalva, &Picture::clicked, this, &EditorWindow::saveCard);
    connect(ui->cmdDuplica, &Picture::clicked, this, &EditorWindow::duplicateCard);
    connect(ui->impData, &Picture::clicked, this, [this] {
        setDateText(ProcessFormats::dateText(Clock::today()));
        // Typing goes on in the next field, not into the calendar.
        if (ui->txtData->hasFocus())
            ui->txtLocation->setFocus();
    });
    ui->txtData->installEventFilter(
        new KeyHandler(ui->txtData, [this](const QKeyEvent& key) { return openCalendarFromKey(key); }));
    // After the date field's own handler, so that this filter sees Ctrl+Z first.
    for (QLineEdit* field : fields)
        field->installEventFilter(this);
    connect(ui->btnCaricaFoto, &Picture::clicked, this, &EditorWindow::loadPhoto);
    // A picture file dropped on the frame is loaded as "Carica foto" loads the file chosen.
    ui->imgFoto->acceptPictureDrops();
    connect(ui->imgFoto, &PhotoView::pictureDropped, this, [this](const QString& path) {
        if (EditorPhoto::loadFile(ui->imgFoto, path))
            fillFromPhoto(PhotoFacts::readFile(path));
    });
    connect(ui->btnSalvaFoto, &Picture::clicked, this,
            [this] { EditorPhoto::saveToFile(this, *ui->imgFoto); });
    connect(ui->btnCancFoto, &Picture::clicked, ui->imgFoto, &PhotoView::showPlaceholder);
    connect(ui->btnZoomFoto, &Picture::clicked, this, [this] { EditorPhoto::zoom(this, *ui->imgFoto); });
    connect(ui->cmdFile, &Picture::clicked, this, &EditorWindow::openAttachments);
    connect(ui->cmdTrova, &Picture::clicked, this, &EditorWindow::openSearch);
    // "Provino" lies over the card's frame, below the last field.
    ui->cmdProvino->raise();
    connect(ui->cmdProvino, &Picture::clicked, this, &EditorWindow::openOverview);
    connect(ui->cmdEsporta, &Picture::clicked, this, [this] {
        openModal<ExportWindow>(this,
                                [this](ExportWindow& export_) { export_.setArchivePath(m_archivePath); });
    });
    connect(ui->cmdAnteprima, &Picture::clicked, this, [this] {
        openModal<CardPreviewWindow>(this,
                                     [this](CardPreviewWindow& preview) { preview.setCard(cardValues()); });
    });
    connect(ui->cmdStampa, &Picture::clicked, this, [this] {
        openModal<CardPrintWindow>(this, [this](CardPrintWindow& print) { print.setCard(cardValues()); });
    });
    connect(ui->cmdSlideshow, &Picture::clicked, this, [this] {
        openModal<SlideShowWindow>(
            this, [this](SlideShowWindow& show) { show.setBook(m_bookName, m_archivePath); });
    });
    connect(ui->cmdGuida, &Picture::clicked, this, [this] { showHelp(this, HelpTopics::editor()); });
    connect(ui->cmdEsci, &Picture::clicked, this, &QWidget::close);
    // The desktop session ending (the user logs out) asks as closing the window does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!isVisible() || !hasUnsavedChanges() || !manager.allowsInteraction())
            return;
        if (settleChanges() == Settled::Stay)
            manager.cancel();
        manager.release();
    });
}

EditorWindow::~EditorWindow() = default;

std::array<QLineEdit*, 12> EditorWindow::cardFields() const {
    return {ui->txtTitolo,    ui->txtDescrizione, ui->txtData,        ui->txtLocation,
            ui->txtFotografo, ui->txtFotocamera,  ui->txtFotoritocco, ui->txtAbiti,
            ui->txtAccessori, ui->txtTrucco,      ui->txtGiudizio,    ui->txtNote};
}

PhotoView* EditorWindow::photoFrame() const {
    return ui->imgFoto;
}

QString EditorWindow::emptyArchiveMessage() {
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

void EditorWindow::openBook(const QString& bookName, const QString& archivePath) {
    m_bookName = bookName;
    m_archivePath = archivePath;
    ui->lblNome->setText(m_bookName);
    m_photos.clear();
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
    if (settleChanges() == Settled::Stay) {
        event->ignore();
        return;
    }
    m_photos.clear();
    if (m_overview)
        m_overview->close();
    event->accept();
    Q_EMIT closed();
}

void EditorWindow::setDateText(const QString& text) {
    ui->txtData->setText(text);
}

void EditorWindow::setPosition(std::optional<int> position, int count) {
    m_position = position;
    ui->lblPosizione->setText(position ? positionText(*position, count) : QString());
    fitPositionText();
}

QString EditorWindow::positionText(int position, int count) {
    return QStringLiteral("%1 di %2").arg(position).arg(std::max(position, count));
}

// The position of a large book ("1234 di 56789") is drawn smaller, on two lines or three, so that it
// fits between the arrows.
void EditorWindow::fitPositionText() {
    QLabel* label = ui->lblPosizione;
    const QRect room = label->contentsRect();
    QFont font = label->font();
    for (int size = m_positionPointSize; size >= 6; --size) {
        font.setPointSize(size);
        const QRect needed =
            QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, label->text());
        if (room.contains(needed))
            break;
    }
    label->setFont(font);
}

void EditorWindow::clearCard() {
    for (QLineEdit* field : cardFields())
        field->clear();
    m_attachments.fill(QString());
    ui->imgFoto->showPlaceholder();
    setPosition(std::nullopt);
    ui->txtTitolo->setFocus();
    rememberShown(shownNow());
    if (!m_hints->showsHint())
        ui->panInfo->setText(newCardNotice());
}

QString EditorWindow::newCardNotice() {
    return QStringLiteral("Pronto per archiviare una nuova scheda...");
}

bool EditorWindow::attachmentsChanged() const {
    for (int a = 0; a < 6; ++a) {
        if (m_attachments[a] != m_shown.texts[CardRecord::File01 + a])
            return true;
    }
    return false;
}

bool EditorWindow::photoChanged() const {
    const Shown now = shownNow();
    return now.placeholder != m_shown.placeholder || now.unreadable != m_shown.unreadable ||
           now.photo != m_shown.photo;
}

EditorWindow::Shown EditorWindow::shownNow() const {
    Shown shown;
    shown.texts = cardTexts();
    shown.placeholder = ui->imgFoto->showsPlaceholder();
    shown.unreadable = ui->imgFoto->showsUnreadable();
    shown.photo = shown.placeholder ? 0 : ui->imgFoto->photo().display().cacheKey();
    return shown;
}

void EditorWindow::rememberShown(const Shown& shown) {
    m_shown = shown;
    m_photoFill.reset();
}

void EditorWindow::clearCardNotice() {
    if (!m_hints->showsHint())
        ui->panInfo->clear();
}

PhotoFacts::CardTexts EditorWindow::fieldTexts() const {
    PhotoFacts::CardTexts texts;
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        texts[f] = fields[f]->text();
    return texts;
}

void EditorWindow::loadPhoto() {
    const QString loaded = EditorPhoto::load(this, ui->imgFoto);
    if (!loaded.isEmpty())
        fillFromPhoto(PhotoFacts::readFile(loaded));
}

void EditorWindow::fillFromPhoto(const PhotoFacts::Facts& facts) {
    PhotoFill fill{fieldTexts(), {}};
    fill.after = fill.before;
    const QList<CardRecord::Field> filled = PhotoFacts::fillCard(fill.after, facts);
    if (filled.isEmpty())
        return;
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (CardRecord::Field field : filled)
        fields[field]->setText(fill.after[field]);
    m_photoFill = fill;
    ui->panInfo->setText(filledFromPhotoMessage(filled));
}

bool EditorWindow::photoFillUndoable() const {
    return m_photoFill && fieldTexts() == m_photoFill->after;
}

void EditorWindow::undoPhotoFill() {
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        if (fields[f]->text() != m_photoFill->before[f])
            fields[f]->setText(m_photoFill->before[f]);
    m_photoFill.reset();
    ui->panInfo->setText(photoFillUndoneMessage());
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // A field takes Ctrl+Z for its own undo unless the window claims it first, at the override.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && photoFillUndoable()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            undoPhotoFill();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) && photoFillUndoable()) {
        undoPhotoFill();
        return;
    }
    QWidget::keyPressEvent(event);
}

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
    return !(shownNow() == m_shown);
}

void EditorWindow::showCard(const CardRecord& card, int position, int count) {
    // What the status line said about the card left does not belong to this one.
    if (position != m_position)
        clearCardNotice();
    m_record = card;
    // Taken before the photo is read, so a photo replaced meanwhile counts as a change made elsewhere.
    m_seen = {card, CardSave::photoStampOf(m_bookName, position)};
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        fields[f]->setText(card.field(CardRecord::Field(f)));
    for (int a = 0; a < 6; ++a)
        m_attachments[a] = card.field(CardRecord::Field(CardRecord::File01 + a));
    setPosition(position, count);
    const QSize frame = ui->imgFoto->decodeSize();
    const CardPhoto photo = m_photos.load(m_bookName, position, frame);
    if (!photo.isNull())
        ui->imgFoto->setPhoto(photo);
    else if (const PhotoProblem::Kind problem = photo.problem().kind; problem == PhotoProblem::TooLarge ||
                                                                      problem == PhotoProblem::Unreadable ||
                                                                      problem == PhotoProblem::Damaged)
        ui->imgFoto->showUnreadable(photo); // kept as it is by a save, unless the user loads or deletes
    else
        ui->imgFoto->showPlaceholder(); // no photo file: a save gives the card the placeholder
    // The card the user is heading to first.
    if (m_lastMove == Move::Previous || m_lastMove == Move::Last)
        m_photos.prepare(m_bookName, {position - 1, position + 1}, frame);
    else
        m_photos.prepare(m_bookName, {position + 1, position - 1}, frame);
    rememberShown(shownNow());
}

void EditorWindow::navigate(Move move) {
    m_lastMove = move;
    CardNavigation::Outcome outcome;
    try {
        outcome = CardNavigation::move(move, m_archivePath, m_position);
        // Only a card about to take the screen drops the changes of the card on screen; once they
        // are saved, the move goes on from where the save left the card.
        if (outcome.kind == CardNavigation::Outcome::Show) {
            const Settled settled = settleChanges();
            if (settled == Settled::Stay)
                return;
            if (settled == Settled::Saved)
                outcome = CardNavigation::move(move, m_archivePath, m_position);
        }
    } catch (const ArchiveError&) {
        showArchiveAccessMessage();
        return;
    }
    switch (outcome.kind) {
    case CardNavigation::Outcome::Show:
        showCard(outcome.card, outcome.position, outcome.count);
        break;
    case CardNavigation::Outcome::Empty:
        if (move == Move::Next)
            setPosition(std::nullopt);
        askUser(emptyArchiveMessage(), MsgKind::Information, MsgButtons::OkCancel);
        break;
    case CardNavigation::Outcome::Stay:
        break;
    }
}

QString EditorWindow::missingMessage(CardRecord::Field field) {
    const QString what = field == CardRecord::Titolo ? QStringLiteral("il titolo")
                         : field == CardRecord::Data ? QStringLiteral("la data")
                                                     : QStringLiteral("la location");
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare %1 della foto.").arg(what);
}

QString EditorWindow::unstorableMessage(const CardSave::Unstorable& unstorable) {
    const int field = unstorable.field;
    const QString where =
        field < CardRecord::File01 ? QString::fromUtf16(kFieldNames[field])
        : field < CardRecord::Desc01
            ? QStringLiteral("il nome del %1° file allegato").arg(field - CardRecord::File01 + 1)
            : QStringLiteral("la descrizione del %1° file allegato").arg(field - CardRecord::Desc01 + 1);
    const char32_t c = unstorable.character;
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

void EditorWindow::startNewCard() {
    if (settleChanges() != Settled::Stay)
        clearCard();
}

CardSave::Texts EditorWindow::cardTexts() const {
    CardSave::Texts texts;
    const std::array<QLineEdit*, 12> fields = cardFields();
    for (int f = 0; f < 12; ++f)
        texts[f] = fields[f]->text();
    for (int a = 0; a < 6; ++a)
        texts[CardRecord::File01 + a] = m_attachments[a];
    return texts;
}

CardPage::Values EditorWindow::cardValues() const {
    CardPage::Values values;
    const CardSave::Texts texts = cardTexts();
    for (std::size_t f = 0; f < CardPage::kTextCount; ++f)
        values.texts[f] = TextRules::trim(texts[f]); // as the record stores a text
    values.bookName = m_bookName;
    values.photo = ui->imgFoto->photo().full();
    return values;
}

bool EditorWindow::saveCard() {
    ui->btnFocus->setFocus(); // no edit field holds the focus during the save
    const CardSave::Texts texts = cardTexts();
    if (const std::optional<CardRecord::Field> missing = CardSave::firstMissing(texts)) {
        askUser(missingMessage(*missing), MsgKind::Warning, MsgButtons::OkCancel);
        cardFields()[*missing]->setFocus();
        return false;
    }
    if (const std::optional<CardSave::Unstorable> unstorable = CardSave::firstUnstorable(texts)) {
        askUser(unstorableMessage(*unstorable), MsgKind::Warning, MsgButtons::OkCancel);
        if (unstorable->field < CardRecord::File01)
            cardFields()[unstorable->field]->setFocus();
        return false;
    }
    const CardSave::Seen* expected = &m_seen;
    CardSave::Outcome outcome;
    for (;;) {
        try {
            outcome = CardSave::save(m_archivePath, m_bookName, m_position, m_record, texts,
                                     ui->imgFoto->photoToSave(), expected);
        } catch (const ArchiveError&) {
            showArchiveAccessMessage();
            return false;
        }
        if (outcome.kind == CardSave::Outcome::Saved)
            break;
        if (outcome.kind == CardSave::Outcome::Gone) {
            if (askUser(goneMessage(outcome.position), MsgKind::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
                return false;
            setPosition(std::nullopt); // appended as a new card
            continue;
        }
        switch (askUser(changedElsewhereMessage(), MsgKind::Warning, MsgButtons::ReloadOverwriteCancel)) {
        case MsgAnswer::Overwrite:
            expected = nullptr;
            continue;
        case MsgAnswer::Reload:
            try {
                const CardNavigation::Outcome other = CardNavigation::goTo(m_archivePath, outcome.position);
                if (other.kind == CardNavigation::Outcome::Show)
                    showCard(other.card, other.position, other.count);
            } catch (const ArchiveError&) {
                showArchiveAccessMessage();
            }
            return false;
        default:
            return false;
        }
    }
    const bool appended = !m_position;
    if (appended)
        clearCardNotice(); // the card is no longer new
    setPosition(outcome.position, outcome.count);
    m_seen = outcome.seen;
    // The attachments as the card now holds them: a file whose copy failed left its slot as it was.
    if (!outcome.attachmentsNotStored.isEmpty()) {
        for (int a = 0; a < 6; ++a)
            m_attachments[a] = m_record.field(CardRecord::Field(CardRecord::File01 + a));
    }
    m_photos.forget(m_bookName, outcome.position); // a copy prepared from the file before it was written
    // A photo that could not be written stays in the frame, so a later save can store it: the card
    // keeps counting as changed until then.
    if (outcome.photoSaved)
        rememberShown(shownNow());
    askUser(appended ? appendedMessage() : overwrittenMessage(), MsgKind::Information, MsgButtons::OkCancel);
    if (!outcome.attachmentsNotStored.isEmpty())
        askUser(attachmentsNotStoredMessage(outcome.attachmentsNotStored), MsgKind::Warning,
                MsgButtons::OkCancel);
    if (!outcome.photoSaved)
        askUser(photoNotSavedMessage(), MsgKind::Warning, MsgButtons::OkCancel);
    return outcome.photoSaved;
}

void EditorWindow::duplicateCard() {
    if (!m_position) {
        askUser(duplicateNewCardMessage(), MsgKind::Warning, MsgButtons::OkCancel);
        return;
    }
    // The copy starts with no attachments and no photo, unless the user changed them on the card
    // copied: that work is the copy's now, and is saved with it.
    if (!attachmentsChanged())
        m_attachments.fill(QString());
    if (!photoChanged())
        ui->imgFoto->showPlaceholder();
    setPosition(std::nullopt);
    ui->txtTitolo->setFocus();
    clearCardNotice();
    // A copy that nobody saved is measured against the empty new card it stands in for, so it counts
    // as changed like any typed card: leaving it asks first.
    rememberShown(Shown{});
    askUser(duplicatedMessage(), MsgKind::Information, MsgButtons::OkCancel);
}

bool EditorWindow::openCalendarFromKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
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
        openCalendar(key.text());
        return true;
    }
}

void EditorWindow::openCalendar(const QString& firstKey) {
    openModal<CalendarWindow>(
        this,
        [this, &firstKey](CalendarWindow& calendar) {
            calendar.setOpener(CalendarWindow::Opener::Editor);
            calendar.setDate(ProcessFormats::dateFromText(ui->txtData->text())); // the card's date
            calendar.setFirstKey(firstKey); // a digit begins a typed date
        },
        [this](const CalendarWindow& calendar) {
            if (!CardDate::isCardDate(calendar.date()))
                return;
            setDateText(ProcessFormats::dateText(calendar.date()));
            // Typing goes on in the field after the date, instead of opening the calendar again.
            ui->txtLocation->setFocus();
        });
}

void EditorWindow::setAttachments(const std::array<QString, 6>& values) {
    for (int a = 0; a < 6; ++a)
        m_attachments[a] = TextRules::trim(values[a]);
}

void EditorWindow::openAttachments() {
    openModal<AttachmentsWindow>(
        this,
        [this](AttachmentsWindow& window) {
            window.setOpener(AttachmentsWindow::Opener::Editor);
            window.setValues(m_attachments);
        },
        [this](const AttachmentsWindow& window) { setAttachments(window.values()); });
}

// A card double-clicked on the search's list is shown through the editor's own navigation; a card the
// book no longer holds, or can no longer be read, leaves the card on screen without a message. Unsaved
// changes are settled while the search is still open, so that cancelling the question leaves the user
// on the hits.
void EditorWindow::openSearch() {
    std::optional<int> chosen;
    openModal<SearchWindow>(
        this,
        [this](SearchWindow& search) {
            search.setArchivePath(m_archivePath);
            search.setOpener(SearchWindow::Opener::Editor);
            search.setHandBack([this](int) { return settleChanges() != Settled::Stay; });
        },
        [&chosen](const SearchWindow& search) { chosen = search.chosenPosition(); });
    if (chosen)
        showCardAt(*chosen);
}

void EditorWindow::showChosenCard(int position) {
    if (settleChanges() == Settled::Stay)
        return;
    showCardAt(position);
}

void EditorWindow::showCardAt(int position) {
    try {
        const CardNavigation::Outcome outcome = CardNavigation::goTo(m_archivePath, position);
        if (outcome.kind == CardNavigation::Outcome::Show)
            showCard(outcome.card, outcome.position, outcome.count);
    } catch (const ArchiveError&) {
    }
}

void EditorWindow::openOverview() {
    if (!m_overview) {
        m_overview = std::make_unique<OverviewWindow>();
        m_overview->placeOnScreen(screen());
        connect(m_overview.get(), &OverviewWindow::cardChosen, this, [this](int position) {
            showChosenCard(position);
            activateWindow();
            raise();
        });
    }
    if (m_overview->model().bookName() != m_bookName || !m_overview->isVisible())
        m_overview->setBook(m_bookName, m_archivePath);
    if (m_position)
        m_overview->showPosition(*m_position);
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
}
