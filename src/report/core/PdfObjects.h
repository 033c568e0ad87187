// The building blocks of a PDF file: numbers and strings as the file writes them, compressed streams,
// and the file itself, whose objects are written one after the other with the table of where each
// one starts.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <initializer_list>
#include <vector>

class QIODevice;

namespace Report {

inline constexpr qreal kPointsPerMm = 72.0 / 25.4;

// A number as the file writes it: at most three decimals, no trailing zeros.
void appendNumber(QByteArray& out, qreal value);
// Numbers separated by blanks.
QByteArray numbers(std::initializer_list<qreal> values);
// A colour as three numbers from 0 to 1.
QByteArray colour(const QColor& c);
// A text string for the document's information: UTF-16 with its byte order mark, in hex.
QByteArray textString(const QString& text);
// Data as zlib's stream, for a stream object with /FlateDecode.
QByteArray compressed(const QByteArray& data);

// The objects of the file, written one after the other, and the table of where each one starts. A
// ReportError when the device refuses the data.
class PdfFile {
public:
    explicit PdfFile(QIODevice& device);

    // The number of an object written later.
    int reserve();
    void object(int number, const QByteArray& body);
    // A stream object; `entries` are the dictionary's entries other than its length.
    void stream(int number, const QByteArray& entries, const QByteArray& data);
    // The table of objects and the trailer, then everything still buffered goes to the device.
    void finish(int catalog, int info);

private:
    void begin(int number);
    qint64 position() const { return m_written + m_buffer.size(); }
    void append(const QByteArray& data);
    void flush();

    static constexpr qsizetype kBufferSize = 1 << 20;

    QIODevice& m_device;
    QByteArray m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;
};

} // namespace Report
