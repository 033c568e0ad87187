#include "book/core/PhotoFiles.h"

#include "base/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace PhotoFiles {

QString folder() {
    return ProgramFolder::file(QStringLiteral("Book_Zudid"));
}

QString photoPath(const QString& bookName, int position) {
    return ProgramFolder::inFolder(folder(), bookName + QStringLiteral("_Foto_") + QString::number(position) +
                                                 QStringLiteral(".jpg"));
}

bool ensureFolder() {
    return QDir().mkpath(folder());
}

bool isRegularFile(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace PhotoFiles
