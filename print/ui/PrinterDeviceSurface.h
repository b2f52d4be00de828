#pragma once
// The surface of a real printer (or of the print dialog's PDF output). Texts are measured with
// the printer's own font metrics; the pages are composed first and painted with QPainter when
// the document ends, so a failure before that point sends nothing to the printer, and a
// failure while painting aborts the job. A job for a PDF file reaches the file whole or not
// at all.
#include "print/AmountColumns.h"
#include "print/RecordingSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <optional>
#include <stdexcept>
#include <vector>

class QPrinter;
class QPainter;

// The printer could not take or finish the job.
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const char* what) : std::runtime_error(what) {}
};

class PrinterDeviceSurface : public RecordingSurface {
public:
    // What the end of the document does with the job, its settings applied to the printer.
    enum class Output {
        Printer,  // sends it to the printer, or writes it to the printer's PDF output file
        Document, // keeps it for PdfDocument
    };
    // Takes the copies from the printer (as the print dialog left them). The pages go onto the
    // printer's paper as the print dialog left it, upright or landscape (letter when the printer
    // names none), fitted into what both its margins and the printer leave, unless a sheet is
    // given: then the printer takes that sheet's paper, turned as it lies, and the pages are
    // placed as on it (the archive copy of a job, on the job's sheet).
    explicit PrinterDeviceSurface(QPrinter& printer, Output output = Output::Printer,
                                  std::optional<PrintSheet> sheet = std::nullopt);

    void EndDoc() override;

    // The ended job as one whole PDF document, for a printer with PDF output to a file. Qt's PDF
    // engine reports no write error (a full disk gives a cut file and a success), so the
    // document is composed in memory and checked to be whole. LorvexFailure, naming the
    // printer's output file, when it cannot be composed; PrintFailure when the printer fails.
    QByteArray PdfDocument();

    // The Qt font for a surface font, family substitutions applied.
    static QFont DeviceFont(const SurfaceFont& font);
    // Widths of texts in the printing font, in twips, as a job measures them: for the columns of
    // the amounts (print/AmountColumns.h) before anything is printed.
    static PrintLayout::TextMeasure PrintingFontMeasure();

    // The sheet of a printer: its paper as it lies (letter when it names none) and the part of
    // it inside both the margins of its page layout and the printer's own.
    static PrintSheet SheetOf(const QPrinter& printer);

protected:
    double MeasureWidth(const SurfaceFont& font, const QString& text) const override;
    double LineHeight(const SurfaceFont& font) const override;

private:
    // The one place where twips and device dots meet.
    double ToDevice(double twips) const;
    double ToTwips(double dots) const;
    QPointF ToDevice(double x, double y) const { return QPointF(ToDevice(x), ToDevice(y)); }

    struct FontEntry {
        SurfaceFont font;
        QFont device;
        QFontMetricsF metrics;
    };
    // The device font of a surface font and its metrics on the printer, made once per font for
    // the job: a job uses a handful of fonts but measures and draws hundreds of texts. The
    // reference holds until the next new font.
    const FontEntry& Font(const SurfaceFont& font) const;

    void ApplyJobSettings();
    // The pages in the order they are sent, copies included.
    QList<const SurfacePage*> PageSequence() const;
    void PaintPage(QPainter& painter, const SurfacePage& page) const;
    // Paints the job on the printer; PrintFailure when the printer refuses or fails.
    void PaintJob();

    QPrinter& printer_;
    const Output output_;
    const std::optional<PrintSheet> givenSheet_;
    mutable std::vector<FontEntry> fonts_;
};
