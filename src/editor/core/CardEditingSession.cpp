#include "editor/core/CardEditingSession.h"

#include "base/TextRules.h"

using CardNavigation::Move;

CardEditingSession::Photo CardEditingSession::Photo::placeholder() {
    return {Placeholder, CardPhoto::fromImage(PhotoStore::placeholder())};
}

CardEditingSession::CardEditingSession()
    : m_photo(Photo::placeholder()) {}

void CardEditingSession::openBook(const QString& bookName, const QString& archivePath) {
    m_bookName = bookName;
    m_archivePath = archivePath;
    m_photos.clear();
}

void CardEditingSession::closeBook() {
    m_photos.clear();
}

void CardEditingSession::setFieldText(CardRecord::Field field, const QString& text) {
    m_fieldTexts[field] = text;
}

void CardEditingSession::setAttachments(const Attachments& values) {
    for (int a = 0; a < 6; ++a)
        m_attachments[a] = TextRules::trim(values[a]);
}

void CardEditingSession::choosePhoto(const Photo& photo) {
    m_photo = photo;
}

CardSave::Texts CardEditingSession::texts() const {
    CardSave::Texts texts;
    for (int f = 0; f < 12; ++f)
        texts[f] = m_fieldTexts[f];
    for (int a = 0; a < 6; ++a)
        texts[CardRecord::File01 + a] = m_attachments[a];
    return texts;
}

CardEditingSession::Baseline CardEditingSession::now() const {
    Baseline baseline;
    baseline.texts = texts();
    // The placeholder stands for the card's photo file that gives no picture as well.
    baseline.placeholder = m_photo.kind != Photo::Picture;
    baseline.unreadable = m_photo.kind == Photo::Unreadable;
    baseline.photo = baseline.placeholder ? 0 : m_photo.toSave.display().cacheKey();
    return baseline;
}

void CardEditingSession::rememberShown(const Baseline& baseline) {
    m_baseline = baseline;
    m_photoFill.reset();
}

bool CardEditingSession::hasChanges() const {
    return !(now() == m_baseline);
}

bool CardEditingSession::attachmentsChanged() const {
    for (int a = 0; a < 6; ++a) {
        if (m_attachments[a] != m_baseline.texts[CardRecord::File01 + a])
            return true;
    }
    return false;
}

bool CardEditingSession::photoChanged() const {
    const Baseline current = now();
    return current.placeholder != m_baseline.placeholder || current.unreadable != m_baseline.unreadable ||
           current.photo != m_baseline.photo;
}

void CardEditingSession::startNewCard() {
    m_fieldTexts.fill(QString());
    m_attachments.fill(QString());
    m_photo = Photo::placeholder();
    m_position.reset();
    rememberShown(now());
}

void CardEditingSession::show(const CardRecord& card, int position, int count, QSize frame) {
    m_record = card;
    // Taken before the photo is read, so a photo replaced meanwhile counts as a change made elsewhere.
    m_seen = {card, CardSave::photoStampOf(m_bookName, position)};
    for (int f = 0; f < 12; ++f)
        m_fieldTexts[f] = card.field(CardRecord::Field(f));
    for (int a = 0; a < 6; ++a)
        m_attachments[a] = card.field(CardRecord::Field(CardRecord::File01 + a));
    m_position = position;
    m_count = count;
    const CardPhoto photo = m_photos.load(m_bookName, position, frame);
    if (!photo.isNull())
        m_photo = {Photo::Picture, photo};
    else if (const PhotoProblem::Kind problem = photo.problem().kind; problem == PhotoProblem::TooLarge ||
                                                                      problem == PhotoProblem::Unreadable ||
                                                                      problem == PhotoProblem::Damaged)
        m_photo = {Photo::Unreadable, photo}; // kept as it is by a save, unless the user loads or deletes
    else
        m_photo = Photo::placeholder(); // no photo file: a save gives the card the placeholder
    // The card the user is heading to first.
    if (m_lastMove == Move::Previous || m_lastMove == Move::Last)
        m_photos.prepare(m_bookName, {position - 1, position + 1}, frame);
    else
        m_photos.prepare(m_bookName, {position + 1, position - 1}, frame);
    rememberShown(now());
}

CardEditingSession::PendingMove CardEditingSession::readMove(Move move) {
    m_lastMove = move;
    return {move, CardNavigation::move(move, m_archivePath, m_position)};
}

CardEditingSession::Moved CardEditingSession::take(const PendingMove& pending, QSize frame) {
    switch (pending.outcome.kind) {
    case CardNavigation::Outcome::Show:
        show(pending.outcome.card, pending.outcome.position, pending.outcome.count, frame);
        return Moved::Shown;
    case CardNavigation::Outcome::Empty:
        if (pending.move == Move::Next)
            m_position.reset();
        return Moved::EmptyBook;
    case CardNavigation::Outcome::Stay:
        break;
    }
    return Moved::Stayed;
}

CardEditingSession::Moved CardEditingSession::showAt(int position, QSize frame) {
    const CardNavigation::Outcome outcome = CardNavigation::goTo(m_archivePath, position);
    if (outcome.kind != CardNavigation::Outcome::Show)
        return Moved::Gone;
    show(outcome.card, outcome.position, outcome.count, frame);
    return Moved::Shown;
}

CardEditingSession::Saved CardEditingSession::save(SaveChoice choice) {
    Saved saved;
    const CardSave::Texts texts = this->texts();
    if (const std::optional<CardRecord::Field> missing = CardSave::firstMissing(texts)) {
        saved.kind = Saved::MissingField;
        saved.missing = *missing;
        return saved;
    }
    if (const std::optional<CardSave::Unstorable> unstorable = CardSave::firstUnstorable(texts)) {
        saved.kind = Saved::Unstorable;
        saved.unstorable = *unstorable;
        return saved;
    }
    if (choice == SaveChoice::AsNewCard)
        m_position.reset(); // appended as a new card
    const CardSave::Outcome outcome =
        CardSave::save(m_archivePath, m_bookName, m_position, m_record, texts, m_photo.toSave,
                       choice == SaveChoice::Overwrite ? nullptr : &m_seen);
    saved.position = outcome.position;
    saved.count = outcome.count;
    if (outcome.kind == CardSave::Outcome::Gone) {
        saved.kind = Saved::Gone;
        return saved;
    }
    if (outcome.kind == CardSave::Outcome::ChangedElsewhere) {
        saved.kind = Saved::ChangedElsewhere;
        return saved;
    }
    saved.appended = !m_position;
    saved.photoSaved = outcome.photoSaved;
    saved.attachmentsNotStored = outcome.attachmentsNotStored;
    m_position = outcome.position;
    m_count = outcome.count;
    m_seen = outcome.seen;
    // The attachments as the card now holds them: a file whose copy failed left its slot as it was.
    if (!outcome.attachmentsNotStored.isEmpty()) {
        for (int a = 0; a < 6; ++a)
            m_attachments[a] = m_record.field(CardRecord::Field(CardRecord::File01 + a));
    }
    m_photos.forget(m_bookName, outcome.position); // a copy prepared from the file before it was written
    // A photo that could not be written stays chosen, so a later save can store it: the card keeps
    // counting as changed until then.
    if (outcome.photoSaved)
        rememberShown(now());
    return saved;
}

CardEditingSession::Duplicated CardEditingSession::duplicate() {
    if (!m_position)
        return Duplicated::NothingToDuplicate;
    // The copy starts with no attachments and no photo, unless the user changed them on the card
    // copied: that work is the copy's now, and is saved with it.
    if (!attachmentsChanged())
        m_attachments.fill(QString());
    if (!photoChanged())
        m_photo = Photo::placeholder();
    m_position.reset();
    // A copy that nobody saved is measured against the empty new card it stands in for, so it counts
    // as changed like any typed card.
    rememberShown(Baseline{});
    return Duplicated::Copy;
}

QList<CardRecord::Field> CardEditingSession::fillFromPhoto(const PhotoFacts::Facts& facts) {
    PhotoFill fill{m_fieldTexts, {}};
    fill.after = fill.before;
    const QList<CardRecord::Field> filled = PhotoFacts::fillCard(fill.after, facts);
    if (filled.isEmpty())
        return filled;
    m_fieldTexts = fill.after;
    m_photoFill = fill;
    return filled;
}

bool CardEditingSession::canUndoPhotoFill() const {
    return m_photoFill && m_fieldTexts == m_photoFill->after;
}

void CardEditingSession::undoPhotoFill() {
    if (!canUndoPhotoFill())
        return;
    m_fieldTexts = m_photoFill->before;
    m_photoFill.reset();
}
