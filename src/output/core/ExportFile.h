// The spreadsheet export file: an HTML document with the office suite's worksheet markup, one table
// row per grid row, on a single line in Windows-1252. The file is written whole to a temporary file
// and only then put in place of the previous one, so a failed export leaves the previous file as it was.
#pragma once

#include "output/core/OutputProgress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>

class CardGridModel;
class ReplaceFile;

namespace ExportFile {

// The text columns of a row, the title first: the twelve text fields of a card.
inline constexpr int kColumns = 12;
// The rows an export of a book without cards holds, each empty: the rows the export window shows
// before a book with cards has filled it.
inline constexpr int kEmptyBookRows = 10;

// A row's twelve texts, trimmed, in Windows-1252.
using Texts = std::array<QByteArrayView, kColumns>;

// Everything the file holds before the first data row: the document's head and the header row.
QByteArray header();
// Everything after the last data row.
QByteArray closing();

// Writes the export of every row of the grid to the file at path: after the header, one data row for
// each grid row, its twelve text columns as cells (the position column left out), then the closing. In
// a cell "&" is written as "&amp;", "<" as "&lt;", and a byte that is no text in Windows-1252 (a
// control code other than tab and the line breaks, or one of the five undefined codes) as a reference
// to the replacement character U+FFFD. On failure returns false with the system's words in error, and
// whatever was at path before is left untouched.
bool write(const QString& path, const CardGridModel& grid, QString* error = nullptr);

// The file written row by row, for a writer that reads its rows as it goes (the export of a book read
// from its archive in blocks). Rows are gathered in a large buffer and handed to the file in large
// writes; nothing reaches the path before commit() succeeds, and a writer dropped before then leaves
// whatever was at path untouched.
class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Each step returns false once the file failed; errorString() then says why, in the system's words.
    bool open();
    // One data row; `together` when the texts lie one after the other in memory, so that they can be
    // looked through at once.
    bool addRow(const Texts& texts, bool together);
    // The closing, and the file put in place of the previous one.
    bool commit();
    // Drops the file written so far.
    void cancel();
    QString errorString() const { return m_error; }

private:
    bool flush();
    bool fail();

    std::unique_ptr<ReplaceFile> m_file;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_done = false;
    QString m_error;
};

// How a write that can be stopped ended.
enum class Result {
    Written,
    Failed,    // the reason in error, whatever was at path as it was
    Cancelled, // the progress callback stopped it: no file, whatever was at path as it was
};
// The same write, telling `progress` after each row how many rows are written of the grid's rows.
Result write(const QString& path, const CardGridModel& grid, const Output::Progress& progress,
             QString* error = nullptr);

} // namespace ExportFile
