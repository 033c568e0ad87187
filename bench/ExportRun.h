// The export as the user starts it, for the figures that compare with it: the grid filled from the
// archive, then the export file written and synced.
#pragma once

#include "Figures.h"
#include "base/ProgramFolder.h"
#include "output/core/CardGridModel.h"
#include "output/core/ExportFile.h"

inline bool exportOnce(const QString& archive) {
    CardGridModel grid;
    return grid.fill(archive) && ExportFile::write(ProgramFolder::exportFile(), grid);
}

// The time of one export in ms, or a negative number when it failed.
inline double timeExport(const QString& archive) {
    return Figures::timed([&] { return exportOnce(archive); });
}
