// Another copy of the program appending cards to a book while this process works on it: installed
// under the archive while it lives, it appends one card, with its photo, just before this process
// takes the book's save lock for the chosen times (from 1). An import here takes that lock once for
// each picture, so the cards land between two of its pictures, as a second booker's import or save
// of a new card lands on a shared folder.
#pragma once

#include "base/ProgramFolder.h"
#include "book/core/BookArchive.h"
#include "book/core/RecordFile.h"
#include "photo/core/PhotoStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

class AppendingCopy final : public FileSystem {
public:
    // Appends a card titled "Altra copia" whose photo file holds the bytes given.
    AppendingCopy(const QString& bookName, const QList<int>& beforeLocks, const QByteArray& photo)
        : m_bookName(bookName)
        , m_beforeLocks(beforeLocks)
        , m_photo(photo) {
        setFileSystem(this);
    }
    ~AppendingCopy() override { setFileSystem(nullptr); }
    AppendingCopy(const AppendingCopy&) = delete;
    AppendingCopy& operator=(const AppendingCopy&) = delete;

    std::unique_ptr<RecordFile> openReadWrite(const QString& path, OpenError& error) override {
        return realFileSystem().openReadWrite(path, error);
    }
    std::unique_ptr<RecordFile> createNew(const QString& path, OpenError& error) override {
        return realFileSystem().createNew(path, error);
    }
    std::unique_ptr<FileLock> lockExclusive(const QString& path, OpenError& error) override {
        if (!m_appending && m_beforeLocks.contains(++m_locks)) {
            m_appending = true; // the copy's own lock is taken plainly
            append();
            m_appending = false;
        }
        return realFileSystem().lockExclusive(path, error);
    }

    // The positions of the cards appended, in order.
    QList<int> appended;

    // Appends a card titled "Altra copia" to the book as another copy saves a new card: under the save
    // lock, its photo file with the bytes given, then its record. Its position, or 0 when it failed.
    static int appendCard(const QString& bookName, const QByteArray& photo) {
        BookArchive archive;
        archive.open(ProgramFolder::archiveOf(bookName));
        archive.lockForWriting();
        const int position = archive.count() + 1;
        if (!PhotoStore::writeCardPhotoFile(photo, bookName, position))
            return 0;
        CardRecord card;
        card.setField(CardRecord::Titolo, QStringLiteral("Altra copia"));
        archive.seek(position - 1);
        archive.write(card);
        archive.close();
        return position;
    }

private:
    void append() {
        if (const int position = appendCard(m_bookName, m_photo))
            appended << position;
    }

    QString m_bookName;
    QList<int> m_beforeLocks;
    QByteArray m_photo;
    int m_locks = 0;
    bool m_appending = false;
};
