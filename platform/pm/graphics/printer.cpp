/*
 * Offers a single print queue whose documents become PDF files in the spool directory.
 * DevOpenPrinterDC wraps a Printer as a surface, so that presentation spaces draw on it like on
 * any other. DevEscape starts the document, turns pages and ends it; drawing succeeds only in
 * between. The document grows in memory and reaches the disk when it is ended, so one that is
 * dropped earlier leaves no file.
 */
#include "platform/base/host.h"
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/surface.h"
#include "platform/pm/window.h"

#include <os2/codepages.h>
#include <os2/printing.h>

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace os2::pm;

namespace {

constexpr PCSZ QueueName = "PDF";
constexpr qreal MarginMillimetres = 15;

QPageLayout paper()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF() + MarginMillimetres, QPageLayout::Millimeter};
}

QDir spoolDirectory()
{
    return QFile::decodeName((os2::host::systemDirectory() + "/spool").c_str());
}

/// Writes a new file, named after the document as far as that is safe.
bool spool(const QString& title, const QByteArray& content)
{
    constexpr int LongestName = 60;
    const QDir directory = spoolDirectory();
    // "Q1 report/v2" becomes "Q1_report_v2": separators and periods cannot get into the path. An
    // empty title becomes "document" below.
    const QString stem = title.left(LongestName).replace(QRegularExpression("[^A-Za-z0-9_-]"), "_");
    directory.mkpath(".");
    // Takes the first free number: with a.1.pdf and a.2.pdf present, the file is a.3.pdf. NewOnly
    // makes opening fail on an existing file, so no earlier job is overwritten.
    for (int number = 1;; ++number) {
        QFile file(directory.filePath(QString("%1.%2.pdf").arg(stem.isEmpty() ? "document" : stem).arg(number)));
        if (file.open(QFile::WriteOnly | QFile::NewOnly)) {
            // A file that is only partly written is removed again.
            const bool written = file.write(content) == content.size() && file.flush();
            if (!written)
                file.remove();
            return written;
        }
        // Opening failed for another reason than a taken name, and further numbers would loop
        // forever.
        if (!file.exists())
            return false;
    }
}

class Printer : public Surface {
public:
    SIZEL size() const override
    {
        // Only the area inside the margins: A4 is 210 mm wide, which leaves 180 mm, or about 680
        // pixels at 96 per inch.
        const QRect area = paper().paintRectPixels(m_pixelsPerInch);
        return {area.width(), area.height()};
    }

    bool paint(const Drawing& drawing) override
    {
        if (!m_document)
            return false;
        // The painter lives as long as the document, so without save and restore the clipping of
        // one drawing would narrow all later ones.
        m_document->painter.save();
        drawing(m_document->painter, size().cy);
        m_document->painter.restore();
        return true;
    }

    bool start(std::string_view name)
    {
        if (m_document)
            return false;
        auto document = std::make_unique<Document>();
        document->content.open(QBuffer::WriteOnly);
        document->writer.setTitle(toQt(name, currentCodePage()));
        // Resolution and layout must be set before the painter begins, as that starts the first
        // page.
        document->writer.setResolution(m_pixelsPerInch);
        document->writer.setPageLayout(paper());
        if (document->painter.begin(&document->writer))
            m_document = std::move(document);
        return m_document != nullptr;
    }

    bool newPage() { return m_document && m_document->writer.newPage(); }

    bool end()
    {
        // Moving the document out first lets a new one start even if this one fails. The painter
        // has to end before the buffer is read, since that completes the PDF.
        const auto document = std::move(m_document);
        return document && document->painter.end() && spool(document->writer.title(), document->content.data());
    }

private:
    // The order matters: the writer needs the buffer, and the painter must be destroyed before
    // both.
    struct Document {
        QBuffer content;
        QPdfWriter writer{&content};
        QPainter painter;
    };

    /// That of the screen, so that a text is laid out alike on both. A PDF file is sharp at any.
    const int m_pixelsPerInch = display().pixelsPerInch;
    std::unique_ptr<Document> m_document;
};

std::shared_ptr<Printer> findPrinter(HDC handle)
{
    const auto context = deviceContexts().find(handle);
    return context ? std::dynamic_pointer_cast<Printer>(context->surface) : nullptr;
}

} // namespace

std::vector<PRQINFO3> SplEnumQueue()
{
    // Finished files count as jobs until they are deleted from the directory.
    const auto jobs = spoolDirectory().entryList({"*.pdf"}, QDir::Files).size();
    return {{QueueName, PRQ3_TYPE_APPDEFAULT, static_cast<ULONG>(jobs)}};
}

HDC DevOpenPrinterDC(std::string_view queue)
{
    if (queue != QueueName)
        return NULLHANDLE;
    return deviceContexts().add(std::make_shared<DeviceContext>(DeviceContext{std::make_shared<Printer>()}));
}

std::vector<HCINFO> DevQueryHardcopyCaps(HDC handle)
{
    const auto printer = findPrinter(handle);
    if (!printer)
        return {};
    return {{paper().pageSize().key().toStdString(), printer->size().cx, printer->size().cy, HCAPS_CURRENT}};
}

BOOL DevEscape(HDC handle, LONG code, std::string_view name)
{
    const auto printer = findPrinter(handle);
    // Without a printer the code becomes 0, which must match no case, because the cases use the
    // printer unchecked.
    switch (printer ? code : 0) {
    case DEVESC_STARTDOC: return printer->start(name);
    case DEVESC_NEWFRAME: return printer->newPage();
    case DEVESC_ENDDOC: return printer->end();
    }
    return FALSE;
}
