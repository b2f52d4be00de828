#pragma once
// Finishing a PDF as a Factur-X / ZUGFeRD e-invoice: the invoice's XML embedded as an associated
// file of the document (/AF, relationship Alternative, MIME type text/xml), the PDF/A-3 and
// Factur-X properties in its XMP metadata, and the document's dates set once in both places.
// The PDF comes from Qt's PDF/A-1b mode, which embeds every font and writes the sRGB output
// intent; libqpdf adds what that mode cannot write.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace FacturXPdf {

struct Attachment {
    QByteArray xml;
    QString fileName = QStringLiteral("factur-x.xml"); // or "xrechnung.xml"
    QString conformance = QStringLiteral("EN 16931");  // the Factur-X profile ("XRECHNUNG")
    QString title;                                     // the document's title
    QDateTime made;                                    // the document's creation time
};

// The finished document; throws LorvexFailure (with libqpdf's reason) when the PDF cannot be
// read or has no output intent to keep.
QByteArray Finish(const QByteArray& pdf, const Attachment& attachment);

// The XMP packet the finished document carries.
QByteArray Metadata(const Attachment& attachment, const QString& producer, const QString& creator);
} // namespace FacturXPdf
