/*
 * Gives the printing tests their sample data and their ways of looking at results. The first
 * lookups work on recorded surface pages and compare whole texts, with FindText as the base that
 * PageOfText builds on. SampleInvoice fills one invoice whose amounts agree with each other, so
 * layout tests change only the field they are about. ReadPdf runs pdftotext on a finished file and
 * turns its XML into page sizes and word boxes, which the PdfText searches and WordsOutside then
 * examine.
 */
#include "print/PrintTestSupport.h"

#include "app/Money.h"

#include <QProcess>
#include <QRectF>
#include <QTest>
#include <QXmlStreamReader>

QList<SurfaceItem> TextsOf(const SurfacePage& page) {
    QList<SurfaceItem> texts;
    for (const SurfaceItem& item : page.items)
        if (item.kind == SurfaceItem::Kind::Text)
            texts.append(item);
    return texts;
}

SurfaceItem FindText(const SurfacePage& page, const QString& text) {
    for (const SurfaceItem& item : page.items)
        if (item.kind == SurfaceItem::Kind::Text && item.text == text)
            return item;
    return SurfaceItem();
}

SurfaceItem FindLastText(const SurfacePage& page, const QString& text) {
    for (auto it = page.items.crbegin(); it != page.items.crend(); ++it)
        if (it->kind == SurfaceItem::Kind::Text && it->text == text)
            return *it;
    return SurfaceItem();
}

// A hit is recognised by its non-empty text, because FindText answers a miss with a default item.
// Searching for an empty text therefore gives -1 even where a page holds one.
int PageOfText(const QList<SurfacePage>& pages, const QString& text) {
    for (int i = 0; i < pages.size(); ++i)
        if (!FindText(pages[i], text).text.isEmpty())
            return i;
    return -1;
}

// Row r has quantity r, price 12 and total 12 * r, so totals differ from row to row and can
// identify a row. A given description replaces "Item r" in all rows.
InvoicePrintData SampleInvoice(int rows, const QString& description) {
    InvoicePrintData data;
    data.business.Name = QStringLiteral("Harbour Tools");
    data.business.Address = QStringLiteral("12 Quay Road");
    data.business.City = QStringLiteral("Portland");
    data.business.St = QStringLiteral("ME");
    data.business.Zip = QStringLiteral("04101");
    data.business.Tel = QStringLiteral("207-555-0100");
    data.remittance = false;
    data.colour = true;
    data.discountDays = QStringLiteral("10");
    data.customerName = QStringLiteral("Ada Quill");
    data.customerStreet = QStringLiteral("4 Elm Street");
    data.customerCity = QStringLiteral("Bangor");
    data.customerState = QStringLiteral("ME");
    data.customerZip = QStringLiteral("04401");
    data.customerAccount = QStringLiteral("207-555-0199");
    data.invoiceNumber = QStringLiteral("45-3");
    data.reference = QStringLiteral("PO-77");
    data.date = QDate(2026, 2, 14);
    const Money price = Money::fromWhole(12);
    for (int r = 1; r <= rows; ++r) {
        InvoicePrintRow row;
        row.quantity = QString::number(r);
        row.description = description.isEmpty() ? QStringLiteral("Item %1").arg(r) : description;
        row.price = FormatCurrency(price);
        row.total = FormatCurrency(price.times(r));
        data.rows.append(row);
    }
    // Sum of the row totals: 3 rows give 12 * (3 * 4 / 2) = 72. The cast widens the product before
    // it is multiplied.
    data.subTotal = FormatCurrency(price.times(static_cast<std::int64_t>(rows) * (rows + 1) / 2));
    data.labor = data.shipping = data.misc = data.tax = data.discount = FormatCurrency(Money());
    data.grandTotal = data.subTotal;
    return data;
}

QList<PdfWord> PdfText::wordsOn(int page) const {
    QList<PdfWord> result;
    for (const PdfWord& word : words)
        if (word.page == page)
            result.append(word);
    return result;
}

QList<PdfWord> PdfText::find(const QString& text) const {
    QList<PdfWord> result;
    for (const PdfWord& word : words)
        if (word.text == text)
            result.append(word);
    return result;
}

PdfText ReadPdf(const QString& path) {
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Also true when the program could not be started or runs longer than 60 seconds; the caller
    // then gets a PdfText with 0 pages.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("pdftotext failed on %s: %s", qPrintable(path),
                 process.readAllStandardError().constData());
        return result;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            // Counted before the page's words are met, so word.page starts at 1 while the size of
            // page n is at pageSizes[n - 1].
            ++result.pages;
            const QXmlStreamAttributes a = xml.attributes();
            result.pageSizes.append(QSizeF(a.value(QStringLiteral("width")).toDouble(),
                                           a.value(QStringLiteral("height")).toDouble()));
        } else if (xml.name() == u"word") {
            PdfWord word;
            word.page = result.pages;
            // The attributes must be taken before readElementText, which moves the reader on to
            // the end tag.
            const QXmlStreamAttributes a = xml.attributes();
            word.xMin = a.value(QStringLiteral("xMin")).toDouble();
            word.yMin = a.value(QStringLiteral("yMin")).toDouble();
            word.xMax = a.value(QStringLiteral("xMax")).toDouble();
            word.yMax = a.value(QStringLiteral("yMax")).toDouble();
            word.text = xml.readElementText();
            result.words.append(word);
        }
    }
    // A parse error also ends the loop above; pages and words read up to there stay in the result.
    if (xml.hasError())
        qWarning("cannot read pdftotext output: %s", qPrintable(xml.errorString()));
    return result;
}

QStringList WordsOutside(const PdfText& pdf, const QRectF& area) {
    QStringList outside;
    for (const PdfWord& w : pdf.words)
        if (!area.contains(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))))
            outside << QStringLiteral("page %1: %2 at %3, %4 - %5, %6")
                           .arg(w.page)
                           .arg(w.text)
                           .arg(w.xMin)
                           .arg(w.yMin)
                           .arg(w.xMax)
                           .arg(w.yMax);
    return outside;
}
