// Files replaced whole (a card's photo, the export, the password store, an attached file): the new
// content goes to a temporary file beside the target, is made durable and only then takes the
// target's name, so a failure at any step leaves the earlier file exactly as it was. A target that is a
// link is replaced as a link: the folder entry takes the new file, and the file the link pointed to is
// left as it was. The whole layer is one replaceable entry point, so tests can make any single step
// fail and watch what the program does.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

// One replacement in progress. Destroying it without a successful commit() leaves the target as it
// was and removes the temporary file.
class ReplaceFile {
public:
    virtual ~ReplaceFile() = default;
    // Starts the temporary file; false when it cannot be made.
    virtual bool open() = 0;
    // Appends bytes; true only when all of them were accepted by the disk.
    virtual bool write(QByteArrayView data) = 0;
    // Makes the content durable and puts it in place of the target; false when the target was left as
    // it was.
    virtual bool commit() = 0;
    // As commit(), but the folder's entry is not made durable yet: a power cut before the folder is
    // synced (FileReplacer::syncFolder) may bring the earlier file back. Several files replaced in one
    // folder then cost one sync of the folder between them. A replacement that cannot leave the folder
    // for later syncs it as commit() does.
    virtual bool place() { return commit(); }
    // Drops the temporary file; the target is left as it was.
    virtual void cancel() = 0;
    // The system's words for the first failure, as seen at the step that failed.
    virtual QString errorString() const = 0;
};

class FileReplacer {
public:
    virtual ~FileReplacer() = default;
    // A replacement of the file at path; nothing is touched until open().
    virtual std::unique_ptr<ReplaceFile> replace(const QString& path) = 0;
    // Makes the names given to files in the folder durable (those of the replacements placed there);
    // false with the system's words in error (when given).
    virtual bool syncFolder(const QString& folder, QString* error);
};

// The replacer in use: the real one (a new file renamed over the target) unless a test installed another.
FileReplacer& fileReplacer();
// Installs a replacement (not owned); nullptr puts the real one back.
void setFileReplacer(FileReplacer* replacement);
// The real replacer, for replacements that wrap it.
FileReplacer& realFileReplacer();

// Replaces the file at path with the bytes; on failure the system's words go to error (when given).
bool replaceWhole(const QString& path, QByteArrayView content, QString* error = nullptr);

// Several files replaced together, each as replaceWhole replaces one, with the folders synced once for
// all of them at the end instead of once per file: each file's content is durable and in place of its
// target as soon as add() returns, and its name is durable once sync() has returned true. Until then a
// power cut may bring back the earlier files (or none where there was none). Whatever must not outlive
// those files on the disk is written after sync() only.
class ReplaceBatch {
public:
    // Replaces the file at path with the bytes; on failure the earlier file is left as it was, and the
    // system's words go to error (when given).
    bool add(const QString& path, QByteArrayView content, QString* error = nullptr);
    // Makes the names of the files added durable: each of their folders synced once.
    bool sync(QString* error = nullptr);
    // The files added, in order.
    const QStringList& files() const { return m_files; }

private:
    QStringList m_files;
};

// The temporary files that replacements ended before their end (a crash, a kill, a power cut) left in
// a folder: ".lumivera-*.tmp" files that no replacement under way holds. Each replacement removes the one
// a killed replacement of the same file left; these are the others.
QStringList abandonedTemporaryFiles(const QString& folder);
// Removes such a file, when it is still one no replacement holds; false when it was not removed.
bool removeAbandonedTemporaryFile(const QString& path);
