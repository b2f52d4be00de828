#pragma once
// Helpers of the printing tests: a surface with simple fixed metrics, a sample invoice, and the
// words of a printed PDF read back with their positions.
#include "print/PrintData.h"
#include "print/RecordingSurface.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Every character is 100 twips wide; a line is 23 twips per point (230 at 10 pt) unless told.
class FixedSurface : public RecordingSurface {
public:
    explicit FixedSurface(int linePerPoint = 23) : linePerPoint_(linePerPoint) {}

protected:
    double MeasureWidth(const SurfaceFont&, const QString& text) const override {
        return 100.0 * static_cast<double>(text.size());
    }
    double LineHeight(const SurfaceFont& font) const override {
        return static_cast<double>(linePerPoint_) * font.size;
    }

private:
    int linePerPoint_;
};

// The texts drawn on a recorded page, in order.
QList<SurfaceItem> TextsOf(const SurfacePage& page);
// The first text item equal to text on the page; a default item with empty text when none.
SurfaceItem FindText(const SurfacePage& page, const QString& text);
SurfaceItem FindLastText(const SurfacePage& page, const QString& text);
// The page index (0-based) holding the text, -1 when none.
int PageOfText(const QList<SurfacePage>& pages, const QString& text);

// An invoice of the given number of rows ("Item 1" ...), each one line long unless a
// description is given, with amounts in the current locale's currency format.
InvoicePrintData SampleInvoice(int rows, const QString& description = QString());

// One word of a PDF page as pdftotext reports it: page from 1, box in points from the top left.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    int pages = 0;
    QList<QSizeF> pageSizes; // points, page by page
    QList<PdfWord> words;
    QList<PdfWord> wordsOn(int page) const;
    // Words equal to text, in order.
    QList<PdfWord> find(const QString& text) const;
};

// Runs pdftotext -bbox on the file; fails the calling test's QVERIFY when it cannot.
PdfText ReadPdf(const QString& path);
// The words of a PDF file that do not lie wholly inside the given area of their page (points
// from the page's top left), as "page: word at x, y" lines.
QStringList WordsOutside(const PdfText& pdf, const QRectF& area);
