/*
 * Writes a PDF file to a device in order. reserve hands out object numbers ahead, object and
 * stream record each object's offset as they append it, and finish writes the cross-reference
 * table and trailer from those offsets. Output is buffered up to 1 MiB and checked on every device
 * write.
 */
#include "report/core/PdfObjects.h"

#include "report/core/ReportTemplate.h"

#include <QIODevice>

#include <charconv>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Report {

namespace {

// A content stream is compressed with zlib's fastest level: text lists shrink about as much as with
// the default level, in a fraction of the time.
constexpr int kCompression = 1;

} // namespace

// Rounds to thousandths, then writes the sign, the integer part and up to three decimals. For
// example, -1.2504 becomes -1250, written as "-1" and then ".25" once the trailing zero of ".250"
// is dropped. Because the sign follows the rounding, -0.0004 is written as "0".
void appendNumber(QByteArray& out, qreal value) {
    qint64 thousandths = qRound64(value * 1000);
    if (thousandths < 0) {
        out.append('-');
        thousandths = -thousandths;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, thousandths / 1000).ptr;
    out.append(digits, end - digits);
    int fraction = int(thousandths % 1000);
    // A whole number is written with no decimal point.
    if (fraction == 0)
        return;
    char decimals[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                        char('0' + fraction % 10)};
    int length = 4;
    while (decimals[length - 1] == '0')
        --length;
    out.append(decimals, length);
}

QByteArray numbers(std::initializer_list<qreal> values) {
    QByteArray out;
    for (qreal value : values) {
        if (!out.isEmpty())
            out.append(' ');
        appendNumber(out, value);
    }
    return out;
}

QByteArray colour(const QColor& c) {
    return numbers({c.redF(), c.greenF(), c.blueF()});
}

QByteArray textString(const QString& text) {
    QByteArray out("<FEFF");
    for (QChar c : text)
        out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

QByteArray compressed(const QByteArray& data) {
    // qCompress puts the length before zlib's own stream; the file wants the stream alone.
    return qCompress(data, kCompression).mid(4);
}

PdfFile::PdfFile(QIODevice& device)
    : m_device(device) {
    // Slot 0 stands for the table's free head entry, so reserved numbers start at 1.
    m_offsets.push_back(0);
    append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve() {
    // This slot's offset is filled in by begin when the object is written.
    m_offsets.push_back(-1);
    return int(m_offsets.size()) - 1;
}

void PdfFile::object(int number, const QByteArray& body) {
    begin(number);
    append(body);
    append("\nendobj\n");
}

void PdfFile::stream(int number, const QByteArray& entries, const QByteArray& data) {
    begin(number);
    append("<< ");
    append(entries);
    append(" /Length ");
    append(QByteArray::number(data.size()));
    append(" >>\nstream\n");
    append(data);
    append("\nendstream\nendobj\n");
}

void PdfFile::finish(int catalog, int info) {
    // The table's own offset is taken before it is appended, and startxref points at it.
    const qint64 table = position();
    QByteArray xref =
        "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + "\n0000000000 65535 f \n";
    char entry[21];
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        // Each entry is exactly 20 bytes; the buffer has room for snprintf's terminating NUL,
        // which the append leaves out.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        xref.append(entry, 20);
    }
    append(xref);
    append("trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size())) + " /Root " +
           QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n");
    flush();
}

void PdfFile::begin(int number) {
    // position counts bytes still in the buffer, so the offset is correct before any flush.
    m_offsets[std::size_t(number)] = position();
    append(QByteArray::number(number) + " 0 obj\n");
}

void PdfFile::append(const QByteArray& data) {
    if (data.size() >= kBufferSize) {
        // A photo's bytes go to the device as they are, without a copy into the buffer.
        flush();
        if (m_device.write(data) != data.size())
            throw ReportError(u"Non è stato possibile scrivere il documento PDF."_s);
        m_written += data.size();
        return;
    }
    m_buffer.append(data);
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void PdfFile::flush() {
    if (!m_buffer.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
        throw ReportError(u"Non è stato possibile scrivere il documento PDF."_s);
    // m_written grows by what the buffer held, keeping position equal to the bytes sent so far.
    m_written += m_buffer.size();
    m_buffer.clear();
}

} // namespace Report
