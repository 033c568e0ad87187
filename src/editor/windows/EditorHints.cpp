/*
 * Builds the editor's status-line hints and command keys from one table in which each row holds a
 * button, its hint text and its key sequence. Each row's hint is registered with a new StatusHints
 * shown in the info panel, and its key is bound through CommandKeys with the same hint. Each row's
 * button is also chained into the Tab order. The date field then gets a hint with no key, the
 * surrounding panels and shapes are added as clearing areas, and the hints are installed last and
 * returned to the caller.
 */
#include "editor/windows/EditorHints.h"
#include "ui_EditorWindow.h"

#include "ui/CommandKeys.h"
#include "ui/Picture.h"
#include "ui/StatusHints.h"

namespace EditorHints {

// The form must already be set up, since every control below is read through its pointer.
StatusHints* install(QWidget* window, const Ui::EditorWindow& form) {
    auto* hints = new StatusHints(window, form.panInfo);
    // Every button with its hint and its key, in the order Tab reaches them after the fields.
    const struct {
        Picture* button;
        QString hint;
        QKeySequence key;
    } commands[] = {
        {form.impData, QStringLiteral("Inserisci la data corrente."), Qt::CTRL | Qt::Key_T},
        {form.btnCaricaFoto, QStringLiteral("Carica una foto esistente."), Qt::CTRL | Qt::Key_O},
        {form.btnSalvaFoto, QStringLiteral("Salva la foto su disco."), Qt::CTRL | Qt::SHIFT | Qt::Key_S},
        {form.btnCancFoto, QStringLiteral("Cancella la foto."), Qt::CTRL | Qt::SHIFT | Qt::Key_Delete},
        {form.btnZoomFoto, QStringLiteral("Visualizza la foto nelle sue dimensioni reali."), Qt::Key_F11},
        {form.cmdNuovo, QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda."),
         Qt::CTRL | Qt::Key_N},
        {form.cmdDuplica,
         QStringLiteral(
             "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti."),
         Qt::CTRL | Qt::Key_D},
        {form.cmdSalva, QStringLiteral("Salva la scheda in archivio."), Qt::CTRL | Qt::Key_S},
        {form.cmdTrova, QStringLiteral("Trova una scheda in archivio."), Qt::CTRL | Qt::Key_F},
        {form.cmdFile, QStringLiteral("Allega file alla scheda."), Qt::CTRL | Qt::SHIFT | Qt::Key_A},
        {form.cmdAnteprima, QStringLiteral("Visualizza l'anteprima di stampa della scheda."),
         Qt::CTRL | Qt::Key_P},
        {form.cmdStampa, QStringLiteral("Stampa la scheda."), Qt::CTRL | Qt::SHIFT | Qt::Key_P},
        {form.cmdPrimo, QStringLiteral("Visualizza la prima scheda in archivio."), Qt::CTRL | Qt::Key_Home},
        {form.cmdIndietro, QStringLiteral("Visualizza la scheda precedente in archivio."), Qt::Key_PageUp},
        {form.cmdAvanti, QStringLiteral("Visualizza la scheda successiva in archivio."), Qt::Key_PageDown},
        {form.cmdUltimo, QStringLiteral("Visualizza l'ultima scheda in archivio."), Qt::CTRL | Qt::Key_End},
        {form.cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."),
         Qt::CTRL | Qt::SHIFT | Qt::Key_E},
        {form.cmdSlideshow, QStringLiteral("Esegui lo Slide Show del book fotografico."), Qt::Key_F5},
        {form.cmdProvino, QStringLiteral("Mostra il provino: le miniature di tutte le schede del book."),
         Qt::CTRL | Qt::Key_G},
        {form.cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."),
         Qt::Key_F1},
        {form.cmdEsci, QStringLiteral("Esci da questa schermata di lavoro."), Qt::CTRL | Qt::Key_W},
    };
    // The chain starts at the Note field, the last of the twelve fields, so Tab goes from Note to
    // the date button. Moving a row in the table moves that button in the Tab order. For example,
    // swapping the cmdSalva and cmdTrova rows makes Tab reach "Trova" before "Salva".
    QWidget* previous = form.txtNote;
    for (const auto& command : commands) {
        hints->addHint(command.button, command.hint);
        CommandKeys::bind(window, command.button, command.key, command.hint);
        // Each call places the button right after the one before it, so the whole table forms one
        // unbroken Tab chain.
        QWidget::setTabOrder(previous, command.button);
        previous = command.button;
    }
    // The date field is a text field, not a button: it gets a hint but no key and no place in the
    // chain above.
    hints->addHint(form.txtData, QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per "
                                                "importare una data dal calendario."));
    for (QWidget* area : std::initializer_list<QWidget*>{
             form.panContainer, form.shpContainer, form.shpEsci, form.shpRiepiloghi, form.shpRecord,
             form.shpAnteprima, form.shpStampa, form.shpNuovo, form.shpSezione01, form.shpSfondo,
             form.shpFoto, static_cast<QWidget*>(form.imgFoto), form.bkgPulsantiFoto})
        hints->addClearingArea(area);
    // Called only after every hint and clearing area above has been added.
    hints->install();
    return hints;
}

} // namespace EditorHints
