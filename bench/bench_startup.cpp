// Start-up until the first window is shown, whole process and offscreen: Lumivera (its login window
// made and shown) against a program that shows one bare Qt window.
#include "Figures.h"
#include "Process.h"

#include <QCoreApplication>

namespace {

// One start of the program, in ms; negative when it did not start and end cleanly.
double startUp(const QString& program) {
    const double seconds = Process::run(program, {});
    return seconds < 0 ? -1.0 : seconds * 1e3;
}

// Lumivera against the bare window, in alternating rounds: a start takes some tens of milliseconds,
// so many rounds are cheap.
void BM_StartLumiveraAgainstBareWindow(benchmark::State& state) {
    Figures::alternate(
        state, "start-up", 81, [] { return startUp(QStringLiteral(LUMIVERA_FIRST_WINDOW)); },
        [] { return startUp(QStringLiteral(LUMIVERA_BARE_WINDOW)); });
}
BENCHMARK(BM_StartLumiveraAgainstBareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Figures::Reporter reporter;
    if (!Figures::run(argc, argv, reporter))
        return 1;
    Figures::printAlternated("start-up to the first window shown", "start-up", "bare Qt window", 1.5);
    return 0;
}
