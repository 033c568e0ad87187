// What the program keeps, judged at a path: paths resolved as the system reaches them (links, chains of
// links, links in folder parts, "." and ".."), and each of the program's files and folders recognised
// there, by name and by what the disk says they are (hard links, a folder mounted a second time), in a
// scratch program folder with a scratch folder of the user's beside it.
#include "BindMount.h"
#include "TestFiles.h"
#include "base/ProgramFolder.h"
#include "book/core/AttachmentFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/BookShelf.h"
#include "book/core/KeptFiles.h"
#include "photo/core/PhotoStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Links of a case, each "link>target"; P/ is the program folder, U/ the user's folder.
using Links = QStringList;

} // namespace

// Each slot runs on a fresh pair of scratch folders made by init(). Case paths are written as P/,
// U/ or M/ and become real paths through path(). Each row's expectation is checked on
// KeptFiles::resolved() first and then on KeptFiles::whatIsKept().
class TestKeptFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function and before every data row. Assigning new
    // objects to the two unique_ptr fields destroys the previous ones, so the links, files and
    // folders a row makes are never seen by the next row.
    void init() {
        m_program = scratchProgramFolder();
        m_user = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid() && m_user->isValid());
        // The program folder is set in canonical form. resolved() follows links, and the expected
        // paths are built from ProgramFolder::path(), so both sides must name the same real
        // folder.
        ProgramFolder::setPath(QFileInfo(m_program->path()).canonicalFilePath());
        // Two empty archives are written, so rows can name both an existing book ("Altro") and one
        // not made yet ("Nuovo").
        for (const QString& book : {u"Giulia"_s, u"Altro"_s})
            QVERIFY(writeFile(ProgramFolder::archiveOf(book), {}));
        QVERIFY(writeFile(ProgramFolder::passwordStore(), "[Accesso]\nValore=00\n"));
        QVERIFY(writeFile(ProgramFolder::guide(), "%PDF guida"));
        QVERIFY(writeFile(ProgramFolder::executable(), "programma"));
        QVERIFY(writeFile(ProgramFolder::exportFile(), "esportazione"));
        // The existing attached document and the user's letter and documenti folder are targets
        // for the rows that use links, relative links and "..".
        QVERIFY(writeFile(AttachmentFolder::folder() + u"/contratto.pdf"_s, "contratto"));
        QVERIFY(writeFile(path(u"U/lettera.pdf"_s), "lettera"));
        QVERIFY(QDir().mkpath(path(u"U/documenti"_s)));
    }

    // Where a write to a path lands.
    void resolved_data() {
        // The links column is made before the path is judged; see makeLinks for how each
        // "link>target" is written.
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("given");
        // An empty lands value means resolved() must give a null QString, as in the loop row.
        QTest::addColumn<QString>("lands");
        QTest::newRow("an existing file") << Links{} << u"P/Giulia.wmn"_s << u"P/Giulia.wmn"_s;
        QTest::newRow("a new file") << Links{} << u"U/nuovo.pdf"_s << u"U/nuovo.pdf"_s;
        QTest::newRow("a new file in a new folder")
            << Links{} << u"U/manca/nuovo.pdf"_s << u"U/manca/nuovo.pdf"_s;
        // Here "." stays in U/documenti and ".." climbs to U, giving U/lettera.pdf.
        QTest::newRow("dot and dot dot")
            << Links{} << u"U/documenti/./../lettera.pdf"_s << u"U/lettera.pdf"_s;
        QTest::newRow("a link") << Links{u"U/x.pdf>P/Altro.wmn"_s} << u"U/x.pdf"_s << u"P/Altro.wmn"_s;
        // The target "../lettera.pdf" is stored as written, so it is read from the link's own
        // folder U/documenti and reaches U/lettera.pdf.
        QTest::newRow("a relative link")
            << Links{u"U/documenti/x.pdf>../lettera.pdf"_s} << u"U/documenti/x.pdf"_s << u"U/lettera.pdf"_s;
        QTest::newRow("a relative link to a file not made yet")
            << Links{u"U/documenti/y.pdf>../nuovo.pdf"_s} << u"U/documenti/y.pdf"_s << u"U/nuovo.pdf"_s;
        // Three hops are followed, a→b→c→password store, and only the last target counts.
        QTest::newRow("a chain of links")
            << Links{u"U/a.pdf>U/b.pdf"_s, u"U/b.pdf>U/c.pdf"_s, u"U/c.pdf>P/unins000.dll"_s} << u"U/a.pdf"_s
            << u"P/unins000.dll"_s;
        QTest::newRow("a link to a file not made yet")
            << Links{u"U/a.pdf>U/b.pdf"_s, u"U/b.pdf>P/Nuovo.wmn"_s} << u"U/a.pdf"_s << u"P/Nuovo.wmn"_s;
        // The link is a folder part, not the last part. The rest of the path, nuovo.jpg, is
        // appended to the folder the link reaches, even though that file does not exist.
        QTest::newRow("a link in a folder part") << Links{u"U/cartella>P/Book_Zudid"_s}
                                                 << u"U/cartella/nuovo.jpg"_s << u"P/Book_Zudid/nuovo.jpg"_s;
        // ".." after a linked folder is the parent of the folder it leads to, as for the system.
        QTest::newRow("dot dot after a linked folder") << Links{u"U/cartella>P/Documenti_Allegati"_s}
                                                       << u"U/cartella/../Altro.wmn"_s << u"P/Altro.wmn"_s;
        // When a.pdf and b.pdf point at each other, no landing place exists, and resolved() is
        // expected to return an empty path.
        QTest::newRow("links in a loop")
            << Links{u"U/a.pdf>U/b.pdf"_s, u"U/b.pdf>U/a.pdf"_s} << u"U/a.pdf"_s << QString();
    }
    void resolved() {
        QFETCH(Links, links);
        QFETCH(QString, given);
        QFETCH(QString, lands);
        makeLinks(links);
        // An empty lands value is compared with QString() directly, because path() of an empty
        // string would return it unchanged.
        QCOMPARE(KeptFiles::resolved(path(given)), lands.isEmpty() ? QString() : path(lands));
    }

    // A relative path is taken from the current folder.
    void relativePathFromTheCurrentFolder() {
        // The current folder is saved, and restored before QCOMPARE, because a failing QCOMPARE
        // returns at once and would otherwise leave later slots running in the program folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ProgramFolder::path()));
        // The path Book_Zudid/../unins000.dll is relative, so it is taken from the program folder
        // just set as current. The ".." cancels Book_Zudid.
        const QString lands = KeptFiles::resolved(u"Book_Zudid/../unins000.dll"_s);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(lands, ProgramFolder::passwordStore());
    }

    void whatIsKept_data() {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("given");
        // The expected description is the text whatIsKept() returns, compared literally.
        QTest::addColumn<QString>("kept"); // empty: nothing the program keeps
        // The path builders are given /x/Giulia.wmn, and only the file name of their result is
        // kept and placed in P/. For example, a journal name such as Giulia.wmn-journal becomes
        // P/Giulia.wmn-journal.
        const auto beside = [](const QString& path) -> QString {
            return u"P/"_s + QFileInfo(path).fileName();
        };
        const QString archive = u"/x/Giulia.wmn"_s; // only its name matters to the builders
        QTest::newRow("a book's archive")
            << Links{} << u"P/Altro.wmn"_s << u"l'archivio del book \"Altro\""_s;
        // The book's name is reported as written in the path, "ALTRO". The existing file is
        // Altro.wmn, so the match ignores case but the name is not taken from the disk.
        QTest::newRow("an archive in capitals")
            << Links{} << u"P/ALTRO.WMN"_s << u"l'archivio del book \"ALTRO\""_s;
        // An archive counts by name and place alone, so a file not made yet is still kept.
        QTest::newRow("an archive not made yet")
            << Links{} << u"P/Nuovo.wmn"_s << u"l'archivio del book \"Nuovo\""_s;
        QTest::newRow("a journal") << Links{} << beside(BookArchive::journalPath(archive))
                                   << u"il giornale delle modifiche del book \"Giulia\""_s;
        // The first and third backups must give the same description, so the backup number does
        // not change the result.
        QTest::newRow("the first backup") << Links{} << beside(BookShelf::backupPath(archive, 1))
                                          << u"una copia di sicurezza dell'archivio del book \"Giulia\""_s;
        QTest::newRow("the third backup") << Links{} << beside(BookShelf::backupPath(archive, 3))
                                          << u"una copia di sicurezza dell'archivio del book \"Giulia\""_s;
        QTest::newRow("a set-aside journal")
            << Links{} << beside(BookArchive::setAsideJournalPath(archive, 2))
            << u"un giornale delle modifiche messo da parte del book \"Giulia\""_s;
        QTest::newRow("the password store")
            << Links{} << u"P/unins000.dll"_s << u"l'archivio della password di accesso"_s;
        QTest::newRow("the password store in capitals")
            << Links{} << u"P/UNINS000.DLL"_s << u"l'archivio della password di accesso"_s;
        QTest::newRow("the guide") << Links{} << u"P/Guida.pdf"_s << u"la guida del programma"_s;
        QTest::newRow("the executable") << Links{} << u"P/lumivera"_s << u"il programma Lumivera"_s;
        // init() writes no icon or desktop entry, so these two rows are recognised only by their
        // names in P.
        QTest::newRow("the icon") << Links{} << u"P/lumivera.svg"_s << u"l'icona del programma"_s;
        QTest::newRow("the desktop entry")
            << Links{} << u"P/lumivera.desktop"_s << u"la voce del programma nel menu del desktop"_s;
        QTest::newRow("the photo folder")
            << Links{} << u"P/Book_Zudid"_s << u"la cartella delle foto dei book"_s;
        QTest::newRow("a card's photo") << Links{} << u"P/Book_Zudid/Giulia_Foto_2.jpg"_s
                                        << u"la foto della scheda 2 del book \"Giulia\""_s;
        // An unknown file directly in the photo folder gets the folder's generic description
        // rather than nothing.
        QTest::newRow("another file in the photo folder")
            << Links{} << u"P/Book_Zudid/provino.pdf"_s << u"un file della cartella delle foto dei book"_s;
        QTest::newRow("the attachments folder")
            << Links{} << u"P/Documenti_Allegati"_s << u"la cartella dei documenti allegati"_s;
        QTest::newRow("an attached document") << Links{} << u"P/Documenti_Allegati/contratto.pdf"_s
                                              << u"il documento allegato \"contratto.pdf\""_s;
        // One folder level down, even a document in the attachments folder is described only as a
        // file of that folder.
        QTest::newRow("deeper in the attachments folder")
            << Links{} << u"P/Documenti_Allegati/a/b.pdf"_s
            << u"un file della cartella dei documenti allegati"_s;
        // The target "Altro.wmn" has no P/ prefix, so it is stored relative to the link's folder P
        // and reaches P/Altro.wmn.
        QTest::newRow("through a link")
            << Links{u"P/x.pdf>Altro.wmn"_s} << u"P/x.pdf"_s << u"l'archivio del book \"Altro\""_s;
        // The given path lies in U, but its folder part leads into the photo folder, so the
        // photo's name is judged there.
        QTest::newRow("through a link to the photo folder")
            << Links{u"U/foto>P/Book_Zudid"_s} << u"U/foto/Giulia_Foto_1.jpg"_s
            << u"la foto della scheda 1 del book \"Giulia\""_s;
        QTest::newRow("through dot dot")
            << Links{} << u"P/Book_Zudid/../unins000.dll"_s << u"l'archivio della password di accesso"_s;
        // The export file lies in the program folder and exists, yet it is not kept.
        QTest::newRow("the export file") << Links{} << u"P/Rove_Roruvorerud.xls"_s << QString();
        QTest::newRow("a new file beside the books") << Links{} << u"P/Giulia.pdf"_s << QString();
        // Names that would be kept in the right folder, or with the right ending, are not kept
        // elsewhere. Here that means a photo's name in P, a backup-like name of a pdf, and an
        // archive's name in U.
        QTest::newRow("a photo's name outside the photo folder")
            << Links{} << u"P/Giulia_Foto_2.jpg"_s << QString();
        QTest::newRow("a backup's name of another file") << Links{} << u"P/Giulia.pdf.bak"_s << QString();
        QTest::newRow("a user's file") << Links{} << u"U/lettera.pdf"_s << QString();
        // A link in P does not make its target kept; only where the link leads is judged.
        QTest::newRow("a link to a user's file")
            << Links{u"P/x.pdf>U/lettera.pdf"_s} << u"P/x.pdf"_s << QString();
        QTest::newRow("an archive's name outside the program folder")
            << Links{} << u"U/Giulia.wmn"_s << QString();
    }
    void whatIsKept() {
        QFETCH(Links, links);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        makeLinks(links);
        // whatIsKept() returns nullopt for anything not kept. value_or maps that to the empty
        // string that the kept column uses for such rows.
        const std::optional<QString> said = KeptFiles::whatIsKept(KeptFiles::resolved(path(given)));
        QCOMPARE(said.value_or(QString()), kept);
    }

    // The photo folder may be a link to a folder on another disk: what lies there is kept too.
    void photoFolderOnAnotherDisk() {
        // The photo is written first, so that writeFile makes the fotografie folder the link will
        // point to.
        QVERIFY(writeFile(path(u"U/fotografie/Giulia_Foto_3.jpg"_s), "jpeg"));
        // QFile::link(target, linkName) makes the photo folder's own path a symbolic link leading
        // into the user's folder.
        QVERIFY(QFile::link(path(u"U/fotografie"_s), PhotoStore::folder()));
        // The photo's path names only U, yet it is described as a card's photo, because it is
        // judged where the photo folder leads.
        QCOMPARE(KeptFiles::whatIsKept(KeptFiles::resolved(path(u"U/fotografie/Giulia_Foto_3.jpg"_s))),
                 u"la foto della scheda 3 del book \"Giulia\""_s);
        QCOMPARE(KeptFiles::whatIsKept(KeptFiles::resolved(path(u"U/fotografie"_s))),
                 u"la cartella delle foto dei book"_s);
        // Linking the photo folder into U must not make the rest of U kept.
        QCOMPARE(KeptFiles::whatIsKept(KeptFiles::resolved(path(u"U/lettera.pdf"_s))), std::nullopt);
    }

    // Another name of a kept file on the same disk, in any folder: a hard link says nothing in its
    // path of the file it is.
    void hardLinks_data() {
        // Each entry is "new name>existing file". Entries with "~" instead make a symbolic link.
        QTest::addColumn<Links>("hardLinks"); // "new name>existing file"
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a card's photo under another name")
            << Links{u"U/copia.jpg>P/Book_Zudid/Giulia_Foto_2.jpg"_s} << u"U/copia.jpg"_s
            << u"la foto della scheda 2 del book \"Giulia\""_s;
        QTest::newRow("the password store in another folder")
            << Links{u"U/documenti/chiavi.txt>P/unins000.dll"_s} << u"U/documenti/chiavi.txt"_s
            << u"l'archivio della password di accesso"_s;
        QTest::newRow("a book's archive")
            << Links{u"U/copia.dat>P/Altro.wmn"_s} << u"U/copia.dat"_s << u"l'archivio del book \"Altro\""_s;
        QTest::newRow("an attached document")
            << Links{u"U/documenti/x.pdf>P/Documenti_Allegati/contratto.pdf"_s} << u"U/documenti/x.pdf"_s
            << u"il documento allegato \"contratto.pdf\""_s;
        // A card photo's name one folder below the photo folder gets only the generic description,
        // as in whatIsKept_data.
        QTest::newRow("a file deeper in the photo folder")
            << Links{u"U/y.jpg>P/Book_Zudid/vecchie/Giulia_Foto_1.jpg"_s} << u"U/y.jpg"_s
            << u"un file della cartella delle foto dei book"_s;
        // The symbolic link is followed to U/copia.jpg, whose path still says nothing. Only its
        // disk identity, shared with the photo, can name it.
        QTest::newRow("through a symbolic link to the hard link")
            << Links{u"U/copia.jpg>P/Book_Zudid/Giulia_Foto_2.jpg"_s, u"U/via.jpg~U/copia.jpg"_s}
            << u"U/via.jpg"_s << u"la foto della scheda 2 del book \"Giulia\""_s;
        // A second name of the export file stays not kept, as the export file itself is.
        QTest::newRow("the export file")
            << Links{u"U/conti.xls>P/Rove_Roruvorerud.xls"_s} << u"U/conti.xls"_s << QString();
        // Two names of a file that is not the program's own are still not kept.
        QTest::newRow("a user's file linked to another")
            << Links{u"U/bis.pdf>U/lettera.pdf"_s} << u"U/bis.pdf"_s << QString();
    }
    void hardLinks() {
        QFETCH(Links, hardLinks);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        // Both photos are written for every row, so each hard link has an existing file to name.
        // ::link fails when its first argument does not exist.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), "jpeg 2"));
        QVERIFY(writeFile(PhotoStore::folder() + u"/vecchie/Giulia_Foto_1.jpg"_s, "jpeg 1"));
        for (const QString& link : hardLinks) {
            // "~" makes a symbolic link, ">" a hard link.
            const bool symbolic = link.contains(u'~');
            // section(sep, 0, 0) gives the text before the first separator, and section(sep, 1)
            // gives everything after it. For example, "U/via.jpg~U/copia.jpg" gives from U/via.jpg
            // and to U/copia.jpg.
            const QString from = path(link.section(symbolic ? u'~' : u'>', 0, 0));
            const QString to = path(link.section(symbolic ? u'~' : u'>', 1));
            // The new name's folder is created first, because neither link call makes missing
            // folders.
            QVERIFY(QDir().mkpath(QFileInfo(from).path()));
            // The argument orders differ: QFile::link takes the target and then the new link,
            // while POSIX ::link takes the existing file and then the new name.
            if (symbolic)
                QVERIFY2(QFile::link(to, from), qPrintable(from));
            else
                QVERIFY2(::link(QFile::encodeName(to).constData(), QFile::encodeName(from).constData()) == 0,
                         qPrintable(from));
        }
        const std::optional<QString> said = KeptFiles::whatIsKept(KeptFiles::resolved(path(given)));
        QCOMPARE(said.value_or(QString()), kept);
    }

    // The program folder, the photo folder or the attachments folder mounted a second time elsewhere
    // (M/): every path through that mount is judged as the same path in the folder itself, files not
    // made yet included, and letter case aside.
    void folderMountedElsewhere_data() {
        // This column holds the folder bound again at M, the folder "montato" inside the user's
        // folder.
        QTest::addColumn<QString>("mounted");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        const QString program = u"P"_s;
        const QString photos = u"P/Book_Zudid"_s;
        const QString attachments = u"P/Documenti_Allegati"_s;
        QTest::newRow("program folder: a card's photo") << program << u"M/Book_Zudid/Giulia_Foto_1.jpg"_s
                                                        << u"la foto della scheda 1 del book \"Giulia\""_s;
        QTest::newRow("program folder: a new file among the photos")
            << program << u"M/Book_Zudid/provino.pdf"_s << u"un file della cartella delle foto dei book"_s;
        QTest::newRow("program folder: the photo folder")
            << program << u"M/Book_Zudid"_s << u"la cartella delle foto dei book"_s;
        QTest::newRow("program folder: the password store")
            << program << u"M/unins000.dll"_s << u"l'archivio della password di accesso"_s;
        // Case is ignored through the mount as in the folder itself, so the capitals still give
        // the password store.
        QTest::newRow("program folder: the password store in capitals")
            << program << u"M/UNINS000.DLL"_s << u"l'archivio della password di accesso"_s;
        QTest::newRow("program folder: the executable")
            << program << u"M/lumivera"_s << u"il programma Lumivera"_s;
        // The icon was never written, so the mount shows nothing there. The row passes only if the
        // path is mapped back into P and judged by name.
        QTest::newRow("program folder: the icon, not made yet")
            << program << u"M/lumivera.svg"_s << u"l'icona del programma"_s;
        QTest::newRow("program folder: a book's archive")
            << program << u"M/Altro.wmn"_s << u"l'archivio del book \"Altro\""_s;
        QTest::newRow("program folder: a journal not made yet")
            << program << u"M/Giulia.wmn-journal"_s << u"il giornale delle modifiche del book \"Giulia\""_s;
        QTest::newRow("program folder: an attached document")
            << program << u"M/Documenti_Allegati/contratto.pdf"_s
            << u"il documento allegato \"contratto.pdf\""_s;
        // The export file stays not kept through the mount too.
        QTest::newRow("program folder: the export file")
            << program << u"M/Rove_Roruvorerud.xls"_s << QString();
        QTest::newRow("program folder: a new file beside the books")
            << program << u"M/Giulia.pdf"_s << QString();
        QTest::newRow("photo folder: a card's photo")
            << photos << u"M/Giulia_Foto_2.jpg"_s << u"la foto della scheda 2 del book \"Giulia\""_s;
        QTest::newRow("photo folder: itself") << photos << u"M"_s << u"la cartella delle foto dei book"_s;
        // Neither nuova nor provino.pdf exists under the mount, yet the path is still judged as
        // lying in the photo folder.
        QTest::newRow("photo folder: deeper, in a folder not made yet")
            << photos << u"M/nuova/provino.pdf"_s << u"un file della cartella delle foto dei book"_s;
        QTest::newRow("attachments folder: a document")
            << attachments << u"M/contratto.pdf"_s << u"il documento allegato \"contratto.pdf\""_s;
        QTest::newRow("attachments folder: itself")
            << attachments << u"M"_s << u"la cartella dei documenti allegati"_s;
    }
    void folderMountedElsewhere() {
        QFETCH(QString, mounted);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        // The photos are written before mounting, which also creates the photo folder so it can be
        // bound in the photo-folder rows.
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 1), "jpeg 1"));
        QVERIFY(writeFile(PhotoStore::photoPath(u"Giulia"_s, 2), "jpeg 2"));
        // The mount object is const and local, so it lives until the end of this function, after
        // whatIsKept() has judged the path.
        const BindMount mount(path(mounted), path(u"M"_s));
        // Binding a folder can be refused. The row is then skipped with the reason BindMount
        // gives, rather than failed.
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.whyNot()));
        const std::optional<QString> said = KeptFiles::whatIsKept(KeptFiles::resolved(path(given)));
        QCOMPARE(said.value_or(QString()), kept);
    }

    // The running program, wherever it was started from.
    void theRunningExecutable() {
        // The path is the running test binary's own location, not the P/lumivera file written in
        // init(). It must still be recognised as the program.
        QCOMPARE(KeptFiles::whatIsKept(KeptFiles::resolved(QCoreApplication::applicationFilePath())),
                 u"il programma Lumivera"_s);
    }

    void archiveNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("archiveName");
        QTest::newRow("archive") << u"/a/Giulia.wmn"_s << true;
        // A bare file name with no folder and an upper-case ending still counts as an archive
        // name.
        QTest::newRow("in capitals") << u"Giulia.WMN"_s << true;
        QTest::newRow("a pdf") << u"/a/Giulia.pdf"_s << false;
        // Only the exact archive ending counts, so a journal's ".wmn-journal" ending is not an
        // archive name.
        QTest::newRow("a journal") << u"/a/Giulia.wmn-journal"_s << false;
    }
    void archiveNames() {
        QFETCH(QString, path);
        QFETCH(bool, archiveName);
        QCOMPARE(KeptFiles::hasArchiveName(path), archiveName);
    }

private:
    // A case's path: P/ the program folder, U/ the user's folder, M/ a folder mounted in the user's.
    QString path(const QString& written) const {
        // Strings without one of the three prefixes are returned unchanged.
        QString result = written;
        // mid(1) drops only the letter and keeps the slash. For example, "P/Altro.wmn" becomes
        // ProgramFolder::path() + "/Altro.wmn", and "P" alone becomes the program folder itself.
        if (written.startsWith(u"P/"_s) || written == u"P"_s)
            result = ProgramFolder::path() + written.mid(1);
        else if (written.startsWith(u"U/"_s))
            result = QFileInfo(m_user->path()).canonicalFilePath() + written.mid(1);
        else if (written.startsWith(u"M/"_s) || written == u"M"_s) // where a kept folder is mounted again
            result = QFileInfo(m_user->path()).canonicalFilePath() + u"/montato"_s + written.mid(1);
        return result;
    }

    // Each entry makes one symbolic link, named by the text before the first ">" and pointing at
    // the text after it.
    void makeLinks(const Links& links) {
        for (const QString& link : links) {
            const QString from = path(link.section(u'>', 0, 0));
            const QString to = link.section(u'>', 1);
            // A target without P/ or U/ is stored as written, relative to the link's folder.
            const QString target = to.startsWith(u"P/"_s) || to.startsWith(u"U/"_s) ? path(to) : to;
            // The failure message names the link that could not be made. For example, the link
            // fails if its name already exists.
            QVERIFY2(QFile::link(target, from), qPrintable(from));
        }
    }

    // Both fields own scratch folders that init() replaces for every row. The program folder comes
    // from scratchProgramFolder(), and the user's folder is a plain QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;
};

// The guiless main creates a QCoreApplication, which theRunningExecutable needs for
// applicationFilePath(). The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestKeptFiles)
#include "tst_keptfiles.moc"
