// A test-only program for tst_photoimport: it imports the pictures of a folder into a book and stops
// itself dead (SIGKILL, as a crash or a power cut would stop it) at a chosen step of the photos' writes
// or of the archive's operations; or it imports them together with another copy of itself.
//
//   tst_import_crash <program folder> <book> <folder of pictures> photos|archive <step>
//   tst_import_crash <program folder> <book> <folder of pictures> together <gate>
//
// Together: the pictures are gathered, "pronto" is written on standard output, and the import starts
// once something is written into the gate, a pipe that every copy opened before saying "pronto"; at
// its end the positions of the cards appended are written on standard output, one a line.
//
// Exit status: 0 when the import ended (before that step), 2 bad arguments, 3 the gate failed; killed
// otherwise.
#include "FaultyFileSystem.h"
#include "base/ProcessFormats.h"
#include "base/ProgramFolder.h"
#include "import/core/PhotoImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Waits until the gate, a pipe, has something to read; its reading end is opened without waiting, so
// the copy that opens the gate first does not hold the others up.
bool waitAtTheGate(const QString& gate) {
    const int fd = ::open(QFile::encodeName(gate).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::printf("pronto\n");
    std::fflush(stdout);
    pollfd opened{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&opened, 1, -1);
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    return ready == 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(4);
    if (arguments.size() != 6)
        return 2;
    ProgramFolder::setPath(arguments.at(1));
    ProcessFormats::apply();
    if (mode == QStringLiteral("together")) {
        const PhotoImport::Plan plan = PhotoImport::gather({arguments.at(3)}, false);
        if (!waitAtTheGate(arguments.at(5)))
            return 3;
        const PhotoImport::Outcome outcome = PhotoImport::run(arguments.at(2), plan);
        for (const int position : outcome.positions)
            std::printf("%d\n", position);
        return 0;
    }
    bool ok = false;
    const int step = arguments.value(5).toInt(&ok);
    if (!ok || (mode != QStringLiteral("photos") && mode != QStringLiteral("archive")))
        return 2;
    std::optional<FaultyReplacer> photos;
    std::optional<FaultyFileSystem> archive;
    if (mode == QStringLiteral("photos"))
        photos.emplace(step, FaultyFileSystem::Kind::Crash);
    else
        archive.emplace(step, FaultyFileSystem::Kind::Crash);
    const PhotoImport::Plan plan = PhotoImport::gather({arguments.at(3)}, false);
    try {
        PhotoImport::run(arguments.at(2), plan);
    } catch (...) {
    }
    return 0;
}
