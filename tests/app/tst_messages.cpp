// Every message box the program shows, reached through its own window: its text letter for letter (with
// its paragraph breaks as stored), its kind and its buttons.
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakePrinting.h"
#include "FakeShell.h"
#include "FaultyFileSystem.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "access/core/PasswordStore.h"
#include "access/windows/ChangePasswordWindow.h"
#include "access/windows/LoginWindow.h"
#include "app/Application.h"
#include "app/LauncherWindow.h"
#include "app/WindowSet.h"
#include "base/ProgramFolder.h"
#include "book/core/AttachmentFolder.h"
#include "book/windows/CreateBookWindow.h"
#include "book/windows/OpenBookWindow.h"
#include "editor/windows/AttachmentsWindow.h"
#include "editor/windows/EditorWindow.h"
#include "output/core/SlideShow.h"
#include "output/windows/CardPreviewWindow.h"
#include "output/windows/CardPrintWindow.h"
#include "output/windows/ExportWindow.h"
#include "output/windows/SlideShowWindow.h"
#include "photo/core/PhotoStore.h"
#include "photo/windows/PhotoView.h"
#include "search/windows/SearchWindow.h"
#include "ui/Picture.h"
#include "ui/WindowFrame.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Registering both enums lets QTest::addColumn and QFETCH carry them as data columns, so every row
// can state the kind and buttons it expects.
Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButtons)

namespace {

// Name of the book the scenes create, open, delete and show. Its archive path always comes from
// ProgramFolder::archiveOf(kBook). The "delete: question" row quotes this name and counts the
// cards that its scene writes.
const QString kBook = u"Giulia"_s;
// The scenes store the upper-case form of this value. The "change: done" row types it in lower
// case as the old password and still expects success, so the old-password check is expected to
// ignore case.
const QString kPassword = u"lucepiumavelox"_s;
// Written as the whole password store when a scene asks to store an empty value. It is used only
// as bytes that must fail to decode; its content is taken as it stands.
const QByteArray kUndecodableStore = "[Accesso]\nValore=8F52 8413\n";

// Fills the title, date and location fields, which are the three fields the "save:" rows show to
// be required. Only the title varies between cards, so the cards the helpers build differ only
// there.
CardRecord card(const QString& title) {
    CardRecord c;
    c.setField(CardRecord::Titolo, title);
    c.setField(CardRecord::Data, u"01/03/2024"_s);
    c.setField(CardRecord::Location, u"Milano"_s);
    return c;
}

// The widget is looked up by object name. QTest::mouseClick with no position presses the widget's
// centre, so the click passes through the widget's normal event handling, as a user's click would.
void click(QWidget* window, const QString& name) {
    QTest::mouseClick(child<QWidget>(window, name), Qt::LeftButton);
}

// Types text key by key, as a keyboard would.
void type(QLineEdit* field, const QString& text) {
    // Qt::Key values for letters are the upper-case codes, so each character is upper-cased for
    // the key code while the text keeps its own case. For example, 'a' is sent as Qt::Key_A (0x41)
    // with the text "a", and the field receives a lower-case letter.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Runs the steps in the modal window of class W that the next action opens, and closes it if the steps
// left it open.
template <class W> void inModal(std::function<void(W*)> steps, bool* ran) {
    // A zero-delay single shot runs only when an event loop turns, and a modal window's exec()
    // turns one. So this must be called before the action that opens the window, and the lambda
    // then runs with that window up. If a QVERIFY fails inside the lambda, it returns only from
    // the lambda and leaves *ran false. The caller's QVERIFY(ran) reports that failure.
    QTimer::singleShot(0, [steps, ran] {
        // qobject_cast yields null when the active modal widget is not a W, for example when some
        // other box opened first. The QVERIFY below then stops the steps.
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        QVERIFY(window);
        steps(window);
        *ran = true;
        // Rejecting the window ends its exec(), so the action that opened it returns and the scene
        // can go on. Steps that already closed the window skip this.
        if (window->isVisible())
            window->reject();
    });
}

} // namespace

// Data-driven test of message boxes. everyMessageBox_data lists each box's expected text, kind and
// buttons under a situation tag. everyMessageBox finds the scene with the same tag in makeScenes,
// runs it while a FakeMessages collects the boxes, and compares the last box shown. init and
// cleanup give each row a fresh temporary folder and a fresh set of windows, so no row depends on
// another.
class TestMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row. The rows that mention "<cartella>" expect ProgramFolder::path() to be
    // the folder this creates: the "photo: saved to the chosen file" scene writes under m_dir, and
    // its row expects the same file under the program folder.
    void init() {
        m_dir = scratchProgramFolder();
        QVERIFY(m_dir->isValid());
        // A new WindowSet per row keeps the text, selections and open state of one row's windows
        // from reaching the next row.
        m_windows = std::make_unique<WindowSet>();
    }
    // The order matters. The windows go first, then the test waits for any modal window a scene
    // left open to close, and only then is the temporary folder removed. QTRY_VERIFY polls for its
    // default timeout and fails the row if a modal is still up.
    void cleanup() {
        m_windows.reset();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_dir.reset();
    }

    // Each row is named after the situation that shows the box; the box compared is the last one shown.
    // "<cartella>" stands for the program's folder, where the test puts it.
    void everyMessageBox_data() {
        // Columns fetched by everyMessageBox. The text is compared letter for letter, so every
        // space and line break in a row must match what the program stores.
        QTest::addColumn<QString>("text");
        QTest::addColumn<MsgKind>("kind");
        QTest::addColumn<MsgButtons>("buttons");
        // Short local names keep each row on the kind and buttons that matter.
        const MsgKind warning = MsgKind::Warning, error = MsgKind::Error, info = MsgKind::Information,
                      question = MsgKind::Confirmation, plain = MsgKind::Plain;
        const MsgButtons okCancel = MsgButtons::OkCancel, yesNo = MsgButtons::YesNo, ok = MsgButtons::Ok;
        // Shared by four rows. Its paragraph breaks are "\n\r\n\r", not the "\r\n\r\n" most other
        // boxes use. Since the comparison is exact, each row must keep whichever form the program
        // stores for that box.
        const QString archiveAccess =
            u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
            u"privilegi di scrittura nella cartella di installazione del programma."_s;

        // Login and change of password.
        QTest::newRow("login: wrong password") << u"Attenzione: password errata."_s << plain << ok;
        // Its scene stores an empty value, so storePassword writes kUndecodableStore and the login
        // cannot read the password.
        QTest::newRow("login: store does not decode")
            << u"Attenzione: si è verificato un errore durante la procedura di lettura della password. Si "
               u"consiglia di reinstallare il software."_s
            << plain << ok;
        // Same stored value as the other change rows; only the typed old password, a different
        // word, leads here.
        QTest::newRow("change: old password wrong")
            << u"Attenzione: vecchia password errata."_s << plain << ok;
        // Its scene gives a confirmation that differs from the new password only in case, so this
        // check is expected to be case-sensitive, unlike the old-password check.
        QTest::newRow("change: not confirmed")
            << u"Attenzione: la nuova password non è stata confermata correttamente. E' necessario "
               u"reinserire entrambi i valori."_s
            << plain << ok;
        QTest::newRow("change: done") << u"Modifica della password completata con successo."_s << plain << ok;
        QTest::newRow("change: store does not decode")
            << u"Attenzione: si è verificato un errore durante la procedura di modifica della password. Si "
               u"consiglia di reinstallare il software."_s
            << plain << ok;
        // The scene types 256 characters as the new password and its confirmation, one more than
        // the 255 the text names.
        QTest::newRow("change: password too long")
            << u"Attenzione: la nuova password è troppo lunga. Una password può contenere al massimo 255 "
               u"caratteri."_s
            << plain << ok;
        // The scene's new password contains the euro sign, which the text lists as a character
        // that cannot be stored.
        QTest::newRow("change: character that cannot be stored")
            << u"Attenzione: la nuova password contiene caratteri che non possono essere memorizzati, come "
               u"il "
               u"simbolo dell'euro, le virgolette tipografiche o le lettere di alfabeti non latini. Sono "
               u"ammesse le lettere, anche accentate, le cifre, gli spazi e i segni di punteggiatura più "
               u"comuni."_s
            << plain << ok;

        // Creating, opening and deleting books.
        QTest::newRow("create: no name")
            << u"Attenzione: per creare il nuovo archivio è necessario indicare il nome del nuovo book "
               u"fotografico."_s
            << warning << okCancel;
        // Its scene writes the book's archive first and then types the same name padded with
        // spaces. The expected box therefore requires surrounding spaces to be ignored when names
        // are compared.
        QTest::newRow("create: name taken") << u"Attenzione: il nome del book fotografico indicato è già "
                                               u"stato utilizzato in precedenza.\r\n\r\n"
                                               u"Inserire un nome diverso oppure, se si desidera aprire un "
                                               u"book fotografico già creato, premere "
                                               u"il pulsante Apri book fotografico esistente."_s
                                            << warning << okCancel;
        // Reached with "../fuori", whose slash is one of the characters this text forbids.
        QTest::newRow("create: name no file can have")
            << u"Attenzione: il nome del book fotografico non può contenere i caratteri / e \\ né caratteri "
               u"di "
               u"controllo, e non può essere formato soltanto da punti (. o ..).\r\n\r\nCorreggere il nome e "
               u"premere di nuovo il pulsante Applica e chiudi."_s
            << warning << okCancel;
        // Reached with a name holding a vertical bar, a character legal for many file systems but
        // named here as refused.
        QTest::newRow("create: name a USB key cannot hold")
            << u"Attenzione: il nome indicato non può essere usato per un book fotografico.\r\n\r\nIl nome "
               u"contiene il carattere | (barra verticale), che il nome di un file non può contenere su "
               u"Windows e "
               u"sulle chiavette USB.\r\n\r\nCorreggere il nome e premere di nuovo il pulsante Applica e "
               u"chiudi."_s
            << warning << okCancel;
        // Reached with "Com1.Giulia": the device name is followed by a dot and more text, which
        // the message says is still refused.
        QTest::newRow("create: name a device has")
            << u"Attenzione: il nome indicato non può essere usato per un book fotografico.\r\n\r\nIl nome "
               u"comincia con \"Com1\", riservato da Windows ai dispositivi del sistema, che non lo ammette "
               u"come "
               u"nome di un file neanche seguito da un punto e da altro.\r\n\r\nCorreggere il nome e premere "
               u"di nuovo il pulsante Applica e chiudi."_s
            << warning << okCancel;
        // The scene's name is 120 copies of 'è'. Each takes two bytes in UTF-8, so 120 × 2 = 240
        // bytes, over the 235 allowed. That matches the "240" in the text.
        QTest::newRow("create: name too long")
            << u"Attenzione: il nome indicato non può essere usato per un book fotografico.\r\n\r\nIl nome è "
               u"troppo lungo: può occupare al massimo 235 byte (una lettera accentata ne occupa due), "
               u"mentre ne "
               u"occupa 240.\r\n\r\nCorreggere il nome e premere di nuovo il pulsante Applica e chiudi."_s
            << warning << okCancel;
        // Reached by creating the book when no archive of that name exists yet.
        QTest::newRow("create: created")
            << u"Il file di archivio relativo al nuovo book fotografico è stato creato con successo.\r\n\r\n"
               u"E' ora possibile visualizzarlo nell'elenco dei book fotografici esistenti."_s
            << info << okCancel;
        // Same text for the open and delete buttons. In both scenes the program folder holds no
        // archive, so the list is empty.
        const QString emptyList = u"Attenzione: l'elenco non contiene nessun book fotografico."_s;
        QTest::newRow("open: empty list") << emptyList << warning << okCancel;
        QTest::newRow("delete: empty list") << emptyList << warning << okCancel;
        // The scene writes one archive so the list is not empty, then takes back the first-row
        // choice before pressing the button.
        QTest::newRow("open: nothing selected")
            << u"Attenzione: selezionare dall'elenco il book fotografico prima di premere il pulsante Apri "
               u"archivio."_s
            << warning << okCancel;
        QTest::newRow("delete: nothing selected")
            << u"Attenzione: selezionare dall'elenco il book fotografico da eliminare prima di premere il "
               u"pulsante del cestino."_s
            << warning << okCancel;
        // The "(2 schede)" count comes from the two cards its scene writes. The answer No makes
        // this question the last box shown.
        QTest::newRow("delete: question")
            << u"Si sta per eliminare il book fotografico selezionato. Si ricorda che il file eliminato non "
               u"potrà essere recuperato.\r\n\r\nSi conferma l'eliminazione dell'archivio?\r\n\r\n"
               u"Book fotografico: \"Giulia\" (2 schede)."_s
            << question << yesNo;
        // Its scene sets no answers, and the row expects the deletion to go ahead, ending on this
        // information box.
        QTest::newRow("delete: deleted")
            << u"Il book fotografico è stato eliminato con successo."_s << info << okCancel;
        // Its scene lists the book, then swaps the archive file for a folder of the same name
        // before the waste bin is pressed. The reason in the last paragraph follows from that
        // folder.
        QTest::newRow("delete: file would not go")
            << u"Attenzione: non è stato possibile eliminare il book fotografico selezionato.\r\n\r\nIl file "
               u"potrebbe essere in uso da parte di un altro programma oppure protetto da scrittura.\r\n\r\n"
               u"Motivo: al suo posto c'è una cartella (Is a directory)."_s
            << warning << okCancel;

        // The editor.
        QTest::newRow("editor: empty book")
            << u"L'archivio non contiene nessuna scheda."_s << info << okCancel;
        // Same text as the save, search and slide show rows. The search row shows it as a plain
        // box with only Ok, while the editor, save and slide show rows expect an error with Ok and
        // Cancel.
        QTest::newRow("editor: archive not accessible") << archiveAccess << error << okCancel;
        // The three "save: no" rows differ only in which required field their scene leaves blank
        // or made of spaces.
        QTest::newRow("save: no title")
            << u"Attenzione: per salvare la scheda è necessario indicare il titolo della foto."_s << warning
            << okCancel;
        QTest::newRow("save: no date")
            << u"Attenzione: per salvare la scheda è necessario indicare la data della foto."_s << warning
            << okCancel;
        QTest::newRow("save: no location")
            << u"Attenzione: per salvare la scheda è necessario indicare la location della foto."_s << warning
            << okCancel;
        // Reached by moving to a stored card and saving it unchanged.
        QTest::newRow("save: card overwritten")
            << u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s << info
            << okCancel;
        // Reached by saving the new card of an empty book.
        QTest::newRow("save: card appended")
            << u"La scheda corrente è stata inserita in archivio."_s << info << okCancel;
        QTest::newRow("save: archive not accessible") << archiveAccess << error << okCancel;
        // Its scene puts a folder where card 1's photo file belongs. The card itself is saved, but
        // the photo write fails.
        QTest::newRow("save: photo not written")
            << u"Attenzione: la scheda è stata salvata in archivio, ma non è stato possibile scrivere la sua "
               u"foto nella cartella Book_Zudid.\r\n\r\nLa foto resta visualizzata: accertarsi di possedere "
               u"i "
               u"privilegi di scrittura nella cartella di installazione del programma e premere di nuovo "
               u"Salva."_s
            << warning << okCancel;
        // Reached by pressing Duplica while the editor still shows its empty new card.
        QTest::newRow("duplicate: new card")
            << u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
               u"inserita in archivio."_s
            << warning << okCancel;
        // Another box whose breaks are "\n\r\n\r".
        QTest::newRow("duplicate: ready") << u"E' ora possibile apportare le proprie modifiche alla scheda "
                                             u"corrente.\n\r\n\rAl termine premere "
                                             u"Salva per inserire la scheda in archivio."_s
                                          << info << okCancel;
        // The scene answers the file dialog with "scrivania/ritratto", which has no extension. The
        // expected path ends in ".jpg", so the row requires that extension to be added.
        QTest::newRow("photo: saved to the chosen file")
            << u"La foto è stata salvata nel file \"<cartella>/scrivania/ritratto.jpg\"."_s << info
            << okCancel;
        // Its scene names a file inside a folder that does not exist.
        QTest::newRow("photo: not written to the chosen file")
            << u"Attenzione: non è stato possibile salvare la foto nel file indicato.\r\n\r\nVerificare di "
               u"poter scrivere nella cartella scelta e che il nome del file termini con un'estensione di "
               u"immagine, per esempio .jpg."_s
            << warning << okCancel;
        // One of the few warnings with only Ok. Its scene chooses the path of card 1's own photo.
        QTest::newRow("photo: refused over a card's photo")
            << u"Attenzione: il file \"<cartella>/Book_Zudid/Giulia_Foto_1.jpg\" è la foto della scheda 1 "
               u"del "
               u"book \"Giulia\": scegliere un altro nome."_s
            << warning << ok;
        // Its scene chooses a path already taken by a folder named like a picture file.
        QTest::newRow("photo: refused onto a folder")
            << u"Attenzione: non è stato possibile scrivere il file \"<cartella>/occupato.jpg\": non è un "
               u"file ma "
               u"una cartella."_s
            << warning << ok;
        // Answered No by its scene, so the existing attachment is left in place.
        QTest::newRow("attachments: file of the same name")
            << u"Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso "
               u"nome.\r\n\r\n"
               u"Si vuole sovrascrivere il file esistente?"_s
            << question << yesNo;

        // Search.
        QTest::newRow("search: archive not accessible") << archiveAccess << plain << ok;
        // Reached by filtering on a note nothing matches, so the result list is empty, then
        // pressing quick find on it.
        QTest::newRow("search: quick find on an empty list")
            << u"Ricerca non applicabile: la lista non contiene nessuna voce."_s << plain << ok;

        // Export, print and preview, slide show.
        QTest::newRow("export: question")
            << u"L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
               u"schede "
               u"presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?"_s
            << question << yesNo;
        // Shown only after the export question is answered Yes. Its scene answers No here, so this
        // box stays the last one.
        QTest::newRow("export: done")
            << u"Le schede in archivio sono state esportate con successo.\r\n\r\nI dati si trovano nel file "
               u"\"<cartella>/Rove_Roruvorerud.xls\".\r\n\r\nSi vuole aprire il file di Excel?"_s
            << question << yesNo;
        // Reached when a folder stands where the export file is written.
        QTest::newRow("export: failed") << u"Attenzione: il sistema non permette di esportare i "
                                           u"dati.\n\r\n\rAccertarsi che il file di Excel "
                                           u"non sia già aperto."_s
                                        << plain << ok;
        // Its scene makes the fake printing report a preview error.
        QTest::newRow("preview: failed")
            << u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon fine.\n\r\n\rSi "
               u"consiglia di ridurre le dimensioni della foto."_s
            << warning << okCancel;
        // Its scene sends the printed output to a path inside a folder that does not exist.
        QTest::newRow("print: failed") << u"Attenzione: la stampa non è andata a buon fine.\n\r\n\rSi "
                                          u"consiglia di ridurre le dimensioni "
                                          u"della foto."_s
                                       << warning << okCancel;
        // Same text as "editor: empty book", but reached through the slide show on an empty
        // archive file.
        QTest::newRow("slide show: empty book")
            << u"L'archivio non contiene nessuna scheda."_s << info << okCancel;
        // Reached by handing the slide show a folder as the archive path.
        QTest::newRow("slide show: archive not accessible") << archiveAccess << error << okCancel;
    }
    // Runs once per row. The row's tag selects its scene, so a tag in the data with no scene of
    // the same name fails the row and names the tag.
    void everyMessageBox() {
        QFETCH(QString, text);
        QFETCH(MsgKind, kind);
        QFETCH(MsgButtons, buttons);
        const QString situation = QString::fromUtf8(QTest::currentDataTag());
        // The scenes are rebuilt for each row because they capture this, and the helpers they call
        // use this row's m_dir and m_windows.
        const QHash<QString, Scene> scenes = makeScenes();
        const auto scene = scenes.constFind(situation);
        QVERIFY2(scene != scenes.constEnd(), qPrintable(situation));
        // Collects, in asked, each box shown while the scene runs, and supplies the answers the
        // scene sets for questions.
        FakeMessages messages;
        (*scene)(messages);
        QVERIFY2(!messages.asked.isEmpty(), "no message box was shown");
        // Only the last box counts, so earlier boxes in a scene, such as the export question
        // before "export: done", do not affect the comparison.
        const FakeMessages::Asked& shown = messages.asked.last();
        // QFETCH gives a local copy, so replace changes only this row's text. Only the
        // "<cartella>/" prefix is turned into the native form of the program folder's path; the
        // rest of the path stays as written in the row.
        QCOMPARE(shown.text,
                 text.replace(u"<cartella>/"_s, QDir::toNativeSeparators(ProgramFolder::path() + u'/')));
        QCOMPARE(shown.kind, kind);
        QCOMPARE(shown.buttons, buttons);
    }

private:
    using Scene = std::function<void(FakeMessages&)>;

    // What the user does to see each box, by the name of its row.
    QHash<QString, Scene> makeScenes() {
        QHash<QString, Scene> s;

        // --- Login and change of password -------------------------------------------------------
        s[u"login: wrong password"_s] = [this](FakeMessages&) { logIn(kPassword.toUpper(), u"sbagliata"_s); };
        // An empty stored value makes storePassword write the undecodable store.
        s[u"login: store does not decode"_s] = [this](FakeMessages&) { logIn({}, kPassword); };
        s[u"change: old password wrong"_s] = [this](FakeMessages&) {
            changePassword(kPassword.toUpper(), u"sbagliata"_s, u"segreto"_s, u"segreto"_s);
        };
        // The new password and its confirmation differ only in case.
        s[u"change: not confirmed"_s] = [this](FakeMessages&) {
            changePassword(kPassword.toUpper(), kPassword, u"segreto"_s, u"SEGRETO"_s);
        };
        // The old password is typed in lower case against the upper-case stored value, and the row
        // expects the change to succeed.
        s[u"change: done"_s] = [this](FakeMessages&) {
            changePassword(kPassword.toUpper(), kPassword, u"segreto"_s, u"segreto"_s);
        };
        s[u"change: store does not decode"_s] = [this](FakeMessages&) {
            changePassword({}, kPassword, u"segreto"_s, u"segreto"_s);
        };
        // 256 'a' characters, one over the 255 limit named in the expected text.
        s[u"change: password too long"_s] = [this](FakeMessages&) {
            changePassword(kPassword.toUpper(), kPassword, QString(256, u'a'), QString(256, u'a'));
        };
        // The euro sign is the character that cannot be stored.
        s[u"change: character that cannot be stored"_s] = [this](FakeMessages&) {
            changePassword(kPassword.toUpper(), kPassword, u"costa10€"_s, u"costa10€"_s);
        };

        // --- Books ------------------------------------------------------------------------------
        s[u"create: no name"_s] = [this](FakeMessages&) { createBook(u"   "_s); };
        // An empty archive under the book's name makes the name taken. The padded name then has to
        // match it after the spaces are ignored.
        s[u"create: name taken"_s] = [this](FakeMessages&) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            createBook(u" Giulia "_s);
        };
        s[u"create: name no file can have"_s] = [this](FakeMessages&) { createBook(u"../fuori"_s); };
        s[u"create: name a USB key cannot hold"_s] = [this](FakeMessages&) {
            createBook(u"Giulia|estate"_s);
        };
        s[u"create: name a device has"_s] = [this](FakeMessages&) { createBook(u"Com1.Giulia"_s); };
        // 120 'è' characters make 240 bytes in UTF-8, the number the expected text quotes.
        s[u"create: name too long"_s] = [this](FakeMessages&) { createBook(QString(120, u'è')); };
        s[u"create: created"_s] = [this](FakeMessages&) { createBook(kBook); };
        // With no archive written, the open-book list is empty when Apri is pressed.
        s[u"open: empty list"_s] = [this](FakeMessages&) { chooseBook(u"btnApri"_s, false); };
        s[u"delete: empty list"_s] = [this](FakeMessages&) { chooseBook(u"btnElimina"_s, false); };
        s[u"open: nothing selected"_s] = [this](FakeMessages&) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            chooseBook(u"btnApri"_s, false);
        };
        s[u"delete: nothing selected"_s] = [this](FakeMessages&) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            chooseBook(u"btnElimina"_s, false);
        };
        // Two cards are written so the question can count them. The answer No leaves the book in
        // place, so the question is the last box.
        s[u"delete: question"_s] = [this](FakeMessages& messages) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), archiveOf({card(u"Uno"_s), card(u"Due"_s)})));
            messages.answers = {MsgAnswer::No};
            chooseBook(u"btnElimina"_s, true);
        };
        s[u"delete: deleted"_s] = [this](FakeMessages&) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            chooseBook(u"btnElimina"_s, true);
        };
        // The hook runs after the list has been filled and a row chosen, so the book is listed
        // while a folder now stands in its place.
        s[u"delete: file would not go"_s] = [this](FakeMessages&) {
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            // Listed as a book, then a folder took the file's place before the waste bin was pressed.
            chooseBook(u"btnElimina"_s, true, [] {
                QVERIFY(QFile::remove(ProgramFolder::archiveOf(kBook)));
                QVERIFY(QDir().mkdir(ProgramFolder::archiveOf(kBook)));
            });
        };

        // --- The editor -------------------------------------------------------------------------
        s[u"editor: empty book"_s] = [this](FakeMessages&) {
            // With no cards, stepping forward has nothing to show.
            openEditor(0);
            click(editor(), u"cmdAvanti"_s);
        };
        s[u"editor: archive not accessible"_s] = [this](FakeMessages&) {
            // The read fault is set up only after openEditor returns, so opening the book is not
            // affected; only the step forward meets it.
            openEditor(2);
            FaultyFileSystem faulty(FaultyFileSystem::Fault::ReadError);
            click(editor(), u"cmdAvanti"_s);
        };
        // A title of two spaces is expected to count as missing.
        s[u"save: no title"_s] = [this](FakeMessages&) { saveNewCard(u"  "_s, u"01/03/2024"_s, u"Roma"_s); };
        s[u"save: no date"_s] = [this](FakeMessages&) { saveNewCard(u"Ritratto"_s, {}, u"Roma"_s); };
        s[u"save: no location"_s] = [this](FakeMessages&) {
            saveNewCard(u"Ritratto"_s, u"01/03/2024"_s, u" "_s);
        };
        s[u"save: card appended"_s] = [this](FakeMessages&) {
            saveNewCard(u"Ritratto"_s, u"01/03/2024"_s, u"Roma"_s);
        };
        // cmdAvanti leaves the new card for a stored one, so the save overwrites an existing card
        // rather than appending.
        s[u"save: card overwritten"_s] = [this](FakeMessages&) {
            openEditor(1);
            click(editor(), u"cmdAvanti"_s);
            click(editor(), u"cmdSalva"_s);
        };
        // The card is filled before the write fault is set up, so only the save meets the fault.
        s[u"save: archive not accessible"_s] = [this](FakeMessages&) {
            openEditor(1);
            fillCard(u"Ritratto"_s, u"01/03/2024"_s, u"Roma"_s);
            FaultyFileSystem faulty(FaultyFileSystem::Fault::WriteError);
            click(editor(), u"cmdSalva"_s);
        };
        // mkpath makes a folder at the exact path of card 1's photo, so the card is saved but its
        // photo cannot be written there.
        s[u"save: photo not written"_s] = [this](FakeMessages&) {
            openEditor(1);
            QVERIFY(QDir().mkpath(PhotoStore::photoPath(kBook, 1))); // a folder where the photo goes
            click(editor(), u"cmdAvanti"_s);
            click(editor(), u"cmdSalva"_s);
        };
        // The editor opens on its empty new card, which is not yet in the archive, so duplicating
        // it is refused.
        s[u"duplicate: new card"_s] = [this](FakeMessages&) {
            openEditor(1);
            click(editor(), u"cmdDuplica"_s);
        };
        s[u"duplicate: ready"_s] = [this](FakeMessages&) {
            openEditor(1);
            click(editor(), u"cmdAvanti"_s);
            click(editor(), u"cmdDuplica"_s);
        };
        // The file dialog fake must exist before the button is pressed so that its answer is the
        // path the save dialog returns.
        s[u"photo: saved to the chosen file"_s] = [this](FakeMessages&) {
            FakeFileDialogs dialogs;
            openEditor(1);
            QVERIFY(QDir(m_dir->path()).mkdir(u"scrivania"_s));
            dialogs.answers = {m_dir->filePath(u"scrivania/ritratto"_s)};
            click(editor(), u"btnSalvaFoto"_s);
        };
        s[u"photo: not written to the chosen file"_s] = [this](FakeMessages&) {
            FakeFileDialogs dialogs;
            openEditor(1);
            dialogs.answers = {m_dir->filePath(u"manca/ritratto.jpg"_s)}; // a folder that is not there
            click(editor(), u"btnSalvaFoto"_s);
        };
        // The chosen target is the file that already holds card 1's photo.
        s[u"photo: refused over a card's photo"_s] = [this](FakeMessages&) {
            FakeFileDialogs dialogs;
            openEditor(1);
            dialogs.answers = {PhotoStore::photoPath(kBook, 1)};
            click(editor(), u"btnSalvaFoto"_s);
        };
        s[u"photo: refused onto a folder"_s] = [this](FakeMessages&) {
            FakeFileDialogs dialogs;
            openEditor(1);
            // A folder named like a JPEG file, so the chosen path exists but is not a file.
            QVERIFY(QDir(m_dir->path()).mkdir(u"occupato.jpg"_s));
            dialogs.answers = {m_dir->filePath(u"occupato.jpg"_s)};
            click(editor(), u"btnSalvaFoto"_s);
        };
        // The order matters. The answers are set first, the attachment folder gets a file named
        // like the source, the dialog fake is primed with the source, and inModal is queued before
        // cmdFile opens the attachments window. Inside that window, the browse button picks the
        // source, meets the file of the same name, and the answer No ends the scene.
        s[u"attachments: file of the same name"_s] = [this](FakeMessages& messages) {
            FakeFileDialogs dialogs;
            messages.answers = {MsgAnswer::No};
            openEditor(1);
            QVERIFY(AttachmentFolder::ensureFolder());
            QVERIFY(writeFile(AttachmentFolder::folder() + u"/contratto.pdf"_s, "vecchio"));
            const QString source = m_dir->filePath(u"scrivania/contratto.pdf"_s);
            QVERIFY(writeFile(source, "nuovo"));
            dialogs.answers = {source};
            bool ran = false;
            inModal<AttachmentsWindow>([](AttachmentsWindow* window) { click(window, u"btnSfoglia01"_s); },
                                       &ran);
            click(editor(), u"cmdFile"_s);
            QVERIFY(ran);
        };

        // --- Search -----------------------------------------------------------------------------
        s[u"search: archive not accessible"_s] = [this](FakeMessages&) {
            // The read fault is set up inside the search window's steps, so opening the editor and
            // the search window read normally and only the search meets the fault.
            openEditor(2);
            bool ran = false;
            inModal<SearchWindow>(
                [](SearchWindow* search) {
                    FaultyFileSystem faulty(FaultyFileSystem::Fault::ReadError);
                    click(search, u"btnCerca"_s);
                },
                &ran);
            click(editor(), u"cmdTrova"_s);
            QVERIFY(ran);
        };
        s[u"search: quick find on an empty list"_s] = [this](FakeMessages&) {
            openEditor(2);
            bool ran = false;
            inModal<SearchWindow>(
                [](SearchWindow* search) {
                    // A note no card has leaves the result list empty before quick find is
                    // pressed.
                    child<QLineEdit>(search, u"txtNote"_s)->setText(u"nessuna nota così"_s);
                    click(search, u"btnCerca"_s);
                    click(search, u"btnTrova"_s);
                },
                &ran);
            click(editor(), u"cmdTrova"_s);
            QVERIFY(ran);
        };

        // --- Export, print and preview, slide show ----------------------------------------------
        s[u"export: question"_s] = [this](FakeMessages& messages) {
            // No declines the export, so the question is the last box.
            messages.answers = {MsgAnswer::No};
            exportBook();
        };
        s[u"export: done"_s] = [this](FakeMessages& messages) {
            // Yes starts the export; No declines opening the file, leaving "export: done" as the
            // last box.
            messages.answers = {MsgAnswer::Yes, MsgAnswer::No};
            exportBook();
        };
        s[u"export: failed"_s] = [this](FakeMessages&) {
            // mkdir puts a folder at the export file's path, so writing the export fails.
            QVERIFY(QDir().mkdir(ProgramFolder::exportFile())); // a folder where the file should be
            exportBook();
        };
        s[u"preview: failed"_s] = [this](FakeMessages&) {
            FakePrinting printing;
            // A non-empty preview error makes the fake printing fail the preview.
            printing.previewError = u"Anteprima non disponibile."_s;
            printCard<CardPreviewWindow>();
        };
        s[u"print: failed"_s] = [this](FakeMessages&) {
            FakePrinting printing;
            // Printing to a file in a missing folder makes the print fail.
            printing.output = m_dir->filePath(u"manca/scheda.pdf"_s); // a folder that does not exist
            printCard<CardPrintWindow>();
        };
        s[u"slide show: empty book"_s] = [this](FakeMessages&) {
            // An empty archive file gives the slide show a book with no cards.
            QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), {}));
            slideShow(ProgramFolder::archiveOf(kBook));
        };
        s[u"slide show: archive not accessible"_s] = [this](FakeMessages&) {
            // The temporary folder itself is passed where an archive file is expected.
            slideShow(m_dir->path()); // a folder where the archive should be
        };
        return s;
    }

    // --- Steps the scenes share ------------------------------------------------------------------
    // Stores the password, or a value that does not decode when it is empty.
    void storePassword(const QString& stored) {
        if (stored.isEmpty())
            QVERIFY(writeFile(ProgramFolder::passwordStore(), kUndecodableStore));
        else
            PasswordStore(ProgramFolder::passwordStore()).writePassword(stored);
    }

    // The test waits for the login window to be active before typing, so the keys reach a shown
    // window. The password is typed key by key rather than set, as a user would enter it.
    void logIn(const QString& stored, const QString& typed) {
        storePassword(stored);
        m_windows->login()->show();
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
        type(child<QLineEdit>(m_windows->login(), u"txtPassword"_s), typed);
        click(m_windows->login(), u"cmdOK"_s);
    }

    // Opens the change window from the login window and waits for it to be active. The three
    // fields are filled with insert rather than key events, so characters such as '€' arrive
    // without key codes.
    void changePassword(const QString& stored, const QString& old, const QString& fresh,
                        const QString& confirmation) {
        storePassword(stored);
        m_windows->login()->show();
        QVERIFY(QTest::qWaitForWindowActive(m_windows->login()));
        click(m_windows->login(), u"btnCambiaPassword"_s);
        QVERIFY(QTest::qWaitForWindowActive(m_windows->changePassword()));
        child<QLineEdit>(m_windows->changePassword(), u"txtPasswordOld"_s)->insert(old);
        child<QLineEdit>(m_windows->changePassword(), u"txtPasswordNew"_s)->insert(fresh);
        child<QLineEdit>(m_windows->changePassword(), u"txtConferma"_s)->insert(confirmation);
        click(m_windows->changePassword(), u"cmdOK"_s);
    }

    // The name is set as it stands, spaces included, so the window's own handling of blanks and
    // padding is what the rows check.
    void createBook(const QString& name) {
        m_windows->launcher()->show();
        click(m_windows->launcher(), u"btnCrea"_s);
        child<QLineEdit>(m_windows->createBook(), u"txtFile"_s)->setText(name);
        click(m_windows->createBook(), u"btnApplica"_s);
    }

    // Opens the open-book window, selects the first book when asked, and presses the button.
    void chooseBook(const QString& button, bool select, const std::function<void()>& before = {}) {
        m_windows->launcher()->show();
        click(m_windows->launcher(), u"btnApri"_s);
        auto* books = child<QListWidget>(m_windows->openBook(), u"lstFiles"_s);
        if (select)
            books->setCurrentRow(0);
        else if (books->count() > 0) // the list opens on its first book: Ctrl+click takes the choice back
            QTest::mouseClick(books->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              books->visualItemRect(books->item(0)).center());
        // Runs between filling and choosing in the list and pressing the button, so a scene can
        // change the files behind an entry already listed.
        if (before)
            before();
        click(m_windows->openBook(), button);
    }

    EditorWindow* editor() { return m_windows->editor(); }

    // Opens a book of the given number of cards in the editor, on its empty new card.
    void openEditor(int cards) {
        QList<CardRecord> book;
        for (int n = 1; n <= cards; ++n)
            book << card(u"Scatto %1"_s.arg(n));
        QVERIFY(writeFile(ProgramFolder::archiveOf(kBook), archiveOf(book)));
        editor()->openBook(kBook, ProgramFolder::archiveOf(kBook));
        editor()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor()));
    }

    // The date goes through setDateText rather than a line edit found by name, unlike the title
    // and location.
    void fillCard(const QString& title, const QString& date, const QString& location) {
        child<QLineEdit>(editor(), u"txtTitolo"_s)->setText(title);
        editor()->setDateText(date);
        child<QLineEdit>(editor(), u"txtLocation"_s)->setText(location);
    }

    // Opens an empty book, so the card saved is new and is appended when the fields pass the
    // checks.
    void saveNewCard(const QString& title, const QString& date, const QString& location) {
        openEditor(0);
        fillCard(title, date, location);
        click(editor(), u"cmdSalva"_s);
    }

    // The FakeShell lives for the whole export, so a Yes to opening the file would reach the fake.
    // The export window is a child of the editor and is given the editor's archive path before its
    // button is pressed.
    void exportBook() {
        FakeShell shell;
        openEditor(2);
        ExportWindow window(editor());
        window.setArchivePath(editor()->archivePath());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        click(&window, u"cmdEsporta"_s);
    }

    // Moves to stored card 1 so there is a card to print. The print button is pressed inside the
    // modal window that openModal then opens from the editor.
    template <class W> void printCard() {
        openEditor(1);
        click(editor(), u"cmdAvanti"_s);
        bool ran = false;
        inModal<W>([](W* window) { click(window, u"btnStampa"_s); }, &ran);
        openModal<W>(editor());
        QVERIFY(ran);
    }

    // The setup lambda hands the window the book name and the given path before it opens. A single
    // step of the slide show is enough to meet the empty or unreadable archive.
    void slideShow(const QString& archivePath) {
        bool ran = false;
        inModal<SlideShowWindow>([](SlideShowWindow* window) { window->slideShow()->step(); }, &ran);
        openModal<SlideShowWindow>(nullptr,
                                   [&](SlideShowWindow& window) { window.setBook(kBook, archivePath); });
        QVERIFY(ran);
    }

    // Temporary folder for the current row, created in init and removed last in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds every window the scenes open. It is reset in cleanup before the folder goes.
    std::unique_ptr<WindowSet> m_windows;
};

LUMIVERA_WINDOW_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
