#include "print/ui/PrinterDeviceSurface.h"

#include "app/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrintEngine>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr double TwipsPerInch = 1440.0;
using PrintLayout::TwipsPerPoint;

// The job options Qt's CUPS engine sends with the job: name and value pairs, the ones its own
// print dialog sets. A job that names no page range or page set of its own gets the queue's
// defaults, which may leave pages out (lpadmin -o page-ranges-default=1). Qt 6.4 has no public
// way to set a job option: QPrinter's page ranges only tell the program which pages to paint,
// and no public engine property carries CUPS options. This is the key of Qt's own (private)
// CUPS support, which its print dialog uses for the same options; it is used here alone. An
// engine that does not know it (no CUPS) ignores it, and the job still holds every page.
constexpr auto CupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job asks for every one of its pages itself, whatever the queue's defaults.
void AskForEveryPage(QPrinter& printer, qsizetype pages) {
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    QStringList options = printer.printEngine()->property(CupsJobOptions).toStringList();
    const QStringList ours{QStringLiteral("page-ranges"), QStringLiteral("page-set")};
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (ours.contains(options[i]))
            options.remove(i, 2);
        else
            i += 2;
    }
    options << ours[0] << QStringLiteral("1-%1").arg(pages) << ours[1] << QStringLiteral("all");
    printer.printEngine()->setProperty(CupsJobOptions, options);
}

// "Ariel" is the family the invoice asks for; Arial, or its metric twin Liberation Sans,
// keeps the widths and line heights the layout was made for.
void RegisterSubstitutions() {
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("Ariel"),
                                   {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    Q_UNUSED(registered);
}

// The file routines' failure, for a document that never reached the file routine.
[[noreturn]] void FileNotWritten(const QString& path, const QString& reason) {
    FileRoutines::FailFile(QStringLiteral("The file could not be written."), path, reason);
}
} // namespace

PrinterDeviceSurface::PrinterDeviceSurface(QPrinter& printer, Output output,
                                           std::optional<PrintSheet> sheet)
    : printer_(printer), output_(output), givenSheet_(std::move(sheet)) {
    RegisterSubstitutions();
    RecordingSurface::SetCopies(std::max(1, printer.copyCount()));
}

QFont PrinterDeviceSurface::DeviceFont(const SurfaceFont& font) {
    RegisterSubstitutions();
    QFont result(font.family);
    result.setPointSize(std::max(1, font.size));
    result.setBold(font.bold);
    result.setItalic(false);
    result.setUnderline(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

PrintLayout::TextMeasure PrinterDeviceSurface::PrintingFontMeasure() {
    return [](const QString& text, int points, bool bold) {
        // A device of 1440 dots an inch: its dots are twips.
        static const QImage twips = [] {
            QImage image(1, 1, QImage::Format_Mono);
            const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            return image;
        }();
        const QFontMetricsF metrics(DeviceFont(SurfaceFont{QStringLiteral("Ariel"), points, bold}),
                                    &twips);
        return metrics.horizontalAdvance(text);
    };
}

PrintSheet PrinterDeviceSurface::SheetOf(const QPrinter& printer) {
    return PrintSheet::Of(printer.pageLayout());
}

double PrinterDeviceSurface::ToDevice(double twips) const {
    return twips * printer_.resolution() / TwipsPerInch;
}

double PrinterDeviceSurface::ToTwips(double dots) const {
    return dots * TwipsPerInch / printer_.resolution();
}

const PrinterDeviceSurface::FontEntry& PrinterDeviceSurface::Font(const SurfaceFont& font) const {
    for (const FontEntry& entry : fonts_)
        if (entry.font == font)
            return entry;
    const QFont device = DeviceFont(font);
    fonts_.push_back(FontEntry{font, device, QFontMetricsF(device, &printer_)});
    return fonts_.back();
}

double PrinterDeviceSurface::MeasureWidth(const SurfaceFont& font, const QString& text) const {
    return ToTwips(Font(font).metrics.horizontalAdvance(text));
}

double PrinterDeviceSurface::LineHeight(const SurfaceFont& font) const {
    return ToTwips(Font(font).metrics.lineSpacing());
}

void PrinterDeviceSurface::ApplyJobSettings() {
    printer_.setColorMode(ColorMode() == SurfaceColorMode::Colour ? QPrinter::Color
                                                                  : QPrinter::GrayScale);
    // The layout is drawn for an upright letter page and fitted onto the sheet the job prints
    // on, upright or turned as the dialog left it.
    if (givenSheet_) {
        // The paper as it lies: a sheet wider than high is the paper turned to landscape.
        const QSizeF paper = givenSheet_->paper / TwipsPerPoint;
        const bool landscape = paper.width() > paper.height();
        printer_.setPageSize(QPageSize(landscape ? paper.transposed() : paper, QPageSize::Point,
                                       QString(), QPageSize::FuzzyMatch));
        printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    } else if (!printer_.pageLayout().pageSize().isValid()) {
        printer_.setPageSize(QPageSize(QPageSize::Letter));
    }
    SetSheet(givenSheet_ ? *givenSheet_ : SheetOf(printer_));
    // The pages are placed on the paper itself, the printable area's corner included.
    printer_.setFullPage(true);
    printer_.setCopyCount(Copies());
}

void PrinterDeviceSurface::PaintPage(QPainter& painter, const SurfacePage& page) const {
    const SheetPlacement placement = Placement();
    painter.save();
    const auto restore = qScopeGuard([&] { painter.restore(); });
    painter.translate(ToDevice(placement.offset.x(), placement.offset.y()));
    painter.scale(placement.scale, placement.scale);
    for (const SurfaceItem& item : page.items) {
        switch (item.kind) {
        case SurfaceItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.penWidth));
            painter.drawLine(ToDevice(item.x1, item.y1), ToDevice(item.x2, item.y2));
            break;
        case SurfaceItem::Kind::Box:
            painter.setPen(QPen(Qt::black, item.penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(ToDevice(item.x1, item.y1), ToDevice(item.x2, item.y2)).normalized());
            break;
        case SurfaceItem::Kind::Fill: {
            // One path, so that the touching rectangles print as one black shape.
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (const QRectF& rect : item.rects)
                path.addRect(QRectF(ToDevice(rect.left(), rect.top()),
                                    ToDevice(rect.right(), rect.bottom())));
            painter.fillPath(path, Qt::black);
            break;
        }
        case SurfaceItem::Kind::Text: {
            const FontEntry& font = Font(item.font);
            painter.setFont(font.device);
            painter.setPen(QColor::fromRgb(item.colour));
            // The position is the text's top left; QPainter places the baseline.
            const double ascent = font.metrics.ascent();
            painter.drawText(ToDevice(item.x1, item.y1) + QPointF(0, ascent), item.text);
            break;
        }
        }
    }
}

QList<const SurfacePage*> PrinterDeviceSurface::PageSequence() const {
    // A printer that cannot make copies itself (PDF output) gets them as further pages.
    const int copies = std::max(1, Copies());
    QList<const SurfacePage*> sequence;
    const QList<SurfacePage>& pages = Pages();
    if (copies == 1 || printer_.supportsMultipleCopies()) {
        for (const SurfacePage& page : pages)
            sequence.append(&page);
    } else if (printer_.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            for (const SurfacePage& page : pages)
                sequence.append(&page);
    } else {
        for (const SurfacePage& page : pages)
            for (int c = 0; c < copies; ++c)
                sequence.append(&page);
    }
    return sequence;
}

void PrinterDeviceSurface::PaintJob() {
    const QList<const SurfacePage*> sequence = PageSequence();
    AskForEveryPage(printer_, sequence.size());
    QPainter painter;
    if (!painter.begin(&printer_))
        throw PrintFailure("the printer did not accept the job");
    bool ok = true;
    for (qsizetype i = 0; i < sequence.size() && ok; ++i) {
        if (i > 0 && !printer_.newPage())
            ok = false;
        else
            PaintPage(painter, *sequence[i]);
    }
    if (!ok || printer_.printerState() == QPrinter::Error) {
        // No half invoice: cancel the job, and drop what a file output already holds.
        printer_.abort();
        painter.end();
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
            QFile::remove(printer_.outputFileName());
        throw PrintFailure("the printer failed during the job");
    }
    if (!painter.end() || printer_.printerState() == QPrinter::Error)
        throw PrintFailure("the printer could not finish the job");
}

QByteArray PrinterDeviceSurface::PdfDocument() {
    const QString path = printer_.outputFileName();
    // Composed in memory, in an anonymous file of the system's that the printer writes through
    // its name under /proc: a stop part-way leaves nothing behind on any disk.
    const int memory = ::memfd_create("lorvex-document.pdf", MFD_CLOEXEC);
    if (memory < 0)
        FileNotWritten(path, QStringLiteral("no memory to compose the document in: ") +
                                 qt_error_string(errno));
    const auto closeMemory = qScopeGuard([&] { ::close(memory); });
    printer_.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
    {
        // The printer keeps the chosen file's name, whatever becomes of the job.
        const auto keepChosenFile = qScopeGuard([&] { printer_.setOutputFileName(path); });
        PaintJob();
    }

    QByteArray document;
    const off_t size = ::lseek(memory, 0, SEEK_END);
    if (size > 0) {
        document.resize(qsizetype(size));
        if (::pread(memory, document.data(), size_t(size), 0) != ssize_t(size))
            document.clear();
    }
    // A whole PDF document ends with its end-of-file marker.
    if (!document.startsWith("%PDF-") || !document.trimmed().endsWith("%%EOF"))
        FileNotWritten(path, QStringLiteral("the document could not be composed in full in "
                                            "memory"));
    return document;
}

void PrinterDeviceSurface::EndDoc() {
    RecordingSurface::EndDoc();
    ApplyJobSettings();
    if (output_ == Output::Document)
        return;
    // A PDF document reaches its file through the program's file routine, which sees every
    // write error.
    const QString file =
        printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
    if (file.isEmpty())
        PaintJob();
    else
        FileRoutines::WriteChosenFile(file, PdfDocument());
}
