/*
 * Writes a PDF file one page at a time: each page's content is made by the page maker, compressed
 * on the thread pool, and written only when the next page arrives or the file ends, so one page
 * compresses while the next is made. Catalog, page tree and info numbers are reserved first and
 * written last. writePdfFile wraps this in a replacing file device and turns the device's failures
 * into a message naming the path.
 */
#include "report/core/ReportPdf.h"

#include "base/ReplaceFileDevice.h"
#include "report/core/PdfFaces.h"
#include "report/core/PdfObjects.h"
#include "report/core/PdfPage.h"

#include <QIODevice>
#include <QThreadPool>

#include <future>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace Report {

namespace {

// The file's page tree over pages written as they come: each page's content is compressed on a worker
// while the next one is made, and its objects follow in order; the faces are written at the end, cut
// down to the glyphs the pages printed.
class Writer {
public:
    Writer(QIODevice& device, const QString& title)
        : m_file(device)
        , m_title(title)
        , m_faces(m_file)
        , m_page(m_file, m_faces) {
        // Reserved before any page, so each page dictionary can name the page tree as its parent
        // before the tree is written.
        m_catalog = m_file.reserve();
        m_pages = m_file.reserve();
        m_info = m_file.reserve();
    }

    void page(const PreparedPage& sheet) {
        QSizeF size = sheet.pageSize.size(QPageSize::Point);
        if (sheet.orientation == QPageLayout::Landscape)
            size.transpose();
        // The page converts with this height. A landscape sheet swaps width and height first, so
        // A4 at roughly 595 by 842 points becomes 842 by 595.
        m_page.start(size.height());
        for (const PreparedItem& item : sheet.items)
            m_page.add(item);

        Pending next;
        next.contents = m_file.reserve();
        // The contents number is reserved before the page's own number, and the content goes to a
        // pool thread at once.
        next.data = compressLater(m_page.finish());
        next.number = m_file.reserve();
        next.page = "<< /Type /Page /Parent " + QByteArray::number(m_pages) + " 0 R /MediaBox [0 0 " +
                    numbers({size.width(), size.height()}) + "] /Resources " + m_page.resources() +
                    " /Contents " + QByteArray::number(next.contents) + " 0 R >>";
        // The previous page is written first, waiting on its compression if needed, so pages reach
        // the file in the order they were added.
        writePending();
        m_pending = std::move(next);
    }

    void finish() {
        // The last page is still pending here and must be written before the faces and the page
        // tree that lists it.
        writePending();
        m_faces.write();
        QByteArray kids;
        for (int number : m_pageNumbers)
            kids += QByteArray::number(number) + " 0 R ";
        m_file.object(m_pages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                   QByteArray::number(qsizetype(m_pageNumbers.size())) + " >>");
        m_file.object(m_catalog, "<< /Type /Catalog /Pages " + QByteArray::number(m_pages) + " 0 R >>");
        m_file.object(m_info, "<< /Title " + textString(m_title) + " /Creator " + textString(u"Lumivera"_s) +
                                  " /Producer " + textString(u"Lumivera"_s) + " >>");
        m_file.finish(m_catalog, m_info);
    }

private:
    // A page whose content is being compressed.
    struct Pending {
        int contents = 0;
        int number = 0;
        QByteArray page;
        std::shared_future<QByteArray> data;
    };

    // The move-only task is held through a shared pointer so the pool's callable can own it; the
    // returned future is the only way to reach the result.
    static std::shared_future<QByteArray> compressLater(QByteArray content) {
        auto task = std::make_shared<std::packaged_task<QByteArray()>>(
            [content = std::move(content)] { return compressed(content); });
        std::shared_future<QByteArray> result = task->get_future().share();
        QThreadPool::globalInstance()->start([task] { (*task)(); });
        return result;
    }

    void writePending() {
        if (!m_pending)
            return;
        // get() blocks until the worker has compressed the content, and rethrows anything the
        // compression threw.
        const QByteArray data = m_pending->data.get();
        m_file.stream(m_pending->contents, "/Filter /FlateDecode", data);
        m_file.object(m_pending->number, m_pending->page);
        m_pageNumbers.push_back(m_pending->number);
        m_pending.reset();
    }

    PdfFile m_file;
    QString m_title;
    PdfFaces m_faces;
    PdfPage m_page;
    int m_catalog = 0;
    int m_pages = 0;
    int m_info = 0;
    std::vector<int> m_pageNumbers;
    std::optional<Pending> m_pending;
};

} // namespace

class PdfDocument::Writer : public Report::Writer {
public:
    using Report::Writer::Writer;
};

QString cannotWriteMessage(const QString& path, const QString& reason) {
    // Without a reason the message ends at the path; with one, the reason follows a colon.
    return reason.isEmpty() ? u"Non è stato possibile scrivere il file \"%1\"."_s.arg(path)
                            : u"Non è stato possibile scrivere il file \"%1\": %2"_s.arg(path, reason);
}

PdfDocument::PdfDocument(QIODevice& device, const QString& title)
    : m_writer(std::make_unique<Writer>(device, title)) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::addPage(const PreparedPage& page) {
    m_writer->page(page);
}

void PdfDocument::finish() {
    m_writer->finish();
}

// Pages come in the order sheetOrder gives for the chosen sheets, each index picking a page of
// report.pages.
void writePdf(QIODevice& device, const PreparedReport& report, const QList<int>& sheets) {
    const QList<int> order = sheetOrder(report, sheets);
    PdfDocument document(device, report.name);
    for (int index : order)
        document.addPage(report.pages[std::size_t(index)]);
    document.finish();
}

void writePdfFile(const QString& path, const QString& title, const std::function<void(PdfDocument&)>& pages) {
    ReplaceFileDevice file(path);
    if (!file.start())
        throw ReportError(cannotWriteMessage(path, file.failure()));
    try {
        PdfDocument document(file, title);
        pages(document);
        document.finish();
    } catch (const ReportError&) {
        // An empty failure means the device is fine and the error passes unchanged; otherwise it
        // is replaced by one naming the path and the device's reason.
        if (file.failure().isEmpty())
            throw; // not the file: a picture that could not be printed
        throw ReportError(cannotWriteMessage(path, file.failure()));
    }
    // Reached only when every page and the file's end were written without an exception.
    if (!file.commit())
        throw ReportError(cannotWriteMessage(path, file.failure()));
}

} // namespace Report
