/*
 * Rewrites a PDF held in memory as an e-invoice with libqpdf. Finish parses the bytes, settles the
 * information dictionary and hands the producer and creator it read there to Metadata, which
 * builds an XMP packet with the same values. It then attaches the XML, hangs packet and attachment
 * on the document root and writes everything to a new buffer. The document's state lives in one
 * QPDF object local to Finish, so nothing carries over between calls.
 */
#include "records/FacturXPdf.h"
#include "app/FileRoutines.h"

// libqpdf 11 without its old smart pointer
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QTimeZone>
#include <exception>

namespace FacturXPdf {
namespace {
// Titles, names and tool strings go into XML text, where a bare ampersand or angle bracket would
// break the packet.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// "D:20270214093000+01'00'": the PDF's own form of a date.
std::string PdfDate(const QDateTime& when) {
    // Qt gives the offset in seconds; whole minutes are kept, so 5400 s becomes 90 and then 01
    // hours and 30 minutes. The split works on the absolute value because the remainder of a
    // negative number would be negative too.
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = offset == 0 ? QStringLiteral("Z")
                                     : QStringLiteral("%1%2'%3'")
                                           .arg(offset < 0 ? u'-' : u'+')
                                           .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                                           .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The clock time is written as it stands in the given date, not converted to UTC, which is why
    // the zone has to follow it.
    return (QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + zone)
        .toStdString();
}

// Whole seconds, as in PdfDate, so both forms name the same second.
QString XmpDate(const QDateTime& when) {
    return when.toString(Qt::ISODate);
}

// An absent entry, or one that is not a string, gives an empty text, so a PDF without a producer
// is still accepted. The key includes its leading slash.
QString Text(QPDFObjectHandle info, const char* key) {
    if (!info.isDictionary() || !info.hasKey(key) || !info.getKey(key).isString())
        return {};
    return QString::fromStdString(info.getKey(key).getUTF8Value());
}

// Both arguments go into the XML unescaped: pass only literals free of markup characters.
QString Property(const char* name, const char* description) {
    return QStringLiteral("<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>%1</"
                          "pdfaProperty:name><pdfaProperty:valueType>Text</"
                          "pdfaProperty:valueType><pdfaProperty:category>external</"
                          "pdfaProperty:category><pdfaProperty:description>%2</"
                          "pdfaProperty:description></rdf:li>\n")
        .arg(QLatin1String(name), QLatin1String(description));
}
} // namespace

// Each block fills its own placeholders before it is appended, so a title containing "%1" is not
// touched by a later arg call.
QByteArray Metadata(const Attachment& a, const QString& producer, const QString& creator) {
    QString x;
    x += QStringLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    x += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    // PDF/A part 3 allows embedded files of any format, which the attached XML depends on.
    x += QStringLiteral("<rdf:Description rdf:about=\"\" "
                        "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
                        "<pdfaid:part>3</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"
                        "</rdf:Description>\n");
    x += QStringLiteral(
             "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
             "<dc:format>application/pdf</dc:format><dc:title><rdf:Alt><rdf:li "
             "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title></rdf:Description>\n")
             .arg(Escaped(a.title));
    x +=
        QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">"
                       "<pdf:Producer>%1</pdf:Producer></rdf:Description>\n")
            .arg(Escaped(producer));
    // One arg call with two values fills every %2 with the same date and does not search the
    // inserted creator for placeholders.
    x +=
        QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                       "<xmp:CreatorTool>%1</xmp:CreatorTool><xmp:CreateDate>%2</xmp:CreateDate>"
                       "<xmp:ModifyDate>%2</xmp:ModifyDate><xmp:MetadataDate>%2</"
                       "xmp:MetadataDate></rdf:Description>\n")
            .arg(Escaped(creator), XmpDate(a.made));
    // The namespace here must equal the namespaceURI of the extension schema below, and the file
    // name must be the one Finish embeds.
    x += QStringLiteral("<rdf:Description rdf:about=\"\" "
                        "xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">"
                        "<fx:DocumentType>INVOICE</fx:DocumentType>"
                        "<fx:DocumentFileName>%1</fx:DocumentFileName>"
                        "<fx:Version>1.0</fx:Version>"
                        "<fx:ConformanceLevel>%2</fx:ConformanceLevel></rdf:Description>\n")
             .arg(Escaped(a.fileName), Escaped(a.conformance));
    // The extension schema that declares the fx: properties, as PDF/A requires of any schema of
    // its own.
    x += QStringLiteral(
        "<rdf:Description rdf:about=\"\" "
        "xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
        "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
        "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
        "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
        "<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>"
        "<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"
        "</pdfaSchema:namespaceURI><pdfaSchema:prefix>fx</pdfaSchema:prefix>"
        "<pdfaSchema:property><rdf:Seq>\n");
    // One entry for each fx: property written above; a property added there needs its declaration
    // here.
    x += Property("DocumentFileName", "The name of the embedded XML document");
    x += Property("DocumentType", "The type of the hybrid document in capital letters");
    x += Property("Version", "The actual version of the standard applying to the embedded XML");
    x += Property("ConformanceLevel", "The conformance level of the embedded XML");
    x += QStringLiteral("</rdf:Seq></pdfaSchema:property></rdf:li></rdf:Bag>"
                        "</pdfaExtension:schemas></rdf:Description>\n");
    x += QStringLiteral("</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return x.toUtf8();
}

QByteArray Finish(const QByteArray& input, const Attachment& a) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from these bytes without copying them, so input has to outlive pdf. The name
        // serves only as a label in qpdf's messages.
        pdf.processMemoryFile("invoice.pdf", input.constData(), size_t(input.size()));
        QPDFObjectHandle root = pdf.getRoot();
        // A missing, mistyped or empty entry is refused here, since nothing later adds an output
        // intent; the exception is caught below and its text becomes the reason reported.
        if (!root.hasKey("/OutputIntents") || !root.getKey("/OutputIntents").isArray() ||
            root.getKey("/OutputIntents").getArrayNItems() == 0)
            throw std::runtime_error("the document has no output intent");

        // The document's dates, title and producer: the same in the information dictionary and
        // in the metadata.
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // A missing key reads as null, so this covers both an absent and a malformed entry. The
        // new dictionary is made indirect because the trailer has to refer to it by reference.
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        // Read before the entries are rewritten. The same decoded strings then go to the
        // dictionary and to Metadata, which keeps the two in agreement.
        QString producer = Text(info, "/Producer");
        QString creator = Text(info, "/Creator");
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(a.title.toStdString()));
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(producer.toStdString()));
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(creator.toStdString()));
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(PdfDate(a.made)));
        info.replaceKey("/ModDate", QPDFObjectHandle::newString(PdfDate(a.made)));

        QPDFObjectHandle metadata =
            QPDFObjectHandle::newStream(&pdf, Metadata(a, producer, creator).toStdString());
        metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        // Takes the place of any packet the input carried, whose PDF/A part and dates would
        // contradict the new ones.
        root.replaceKey("/Metadata", metadata);

        // The XML as an associated file of the whole document.
        QPDFEFStreamObjectHelper stream =
            QPDFEFStreamObjectHelper::createEFStream(pdf, a.xml.toStdString());
        // Given without a leading slash; qpdf makes the PDF name from it.
        stream.setSubtype("text/xml");
        stream.setCreationDate(PdfDate(a.made));
        stream.setModDate(PdfDate(a.made));
        QPDFFileSpecObjectHelper fileSpec =
            QPDFFileSpecObjectHelper::createFileSpec(pdf, a.fileName.toStdString(), stream);
        fileSpec.setDescription("The invoice as structured data (UN/CEFACT CII)");
        QPDFObjectHandle specObject = fileSpec.getObjectHandle();
        // Alternative declares the XML another representation of the same invoice, not a
        // supplement or its source.
        specObject.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Alternative"));
        QPDFEmbeddedFileDocumentHelper files(pdf);
        // The name tree and /AF refer to the same file specification, so the XML is stored once.
        // An entry already under this file name is replaced.
        files.replaceEmbeddedFile(a.fileName.toStdString(), fileSpec);
        QPDFObjectHandle associated = QPDFObjectHandle::newArray();
        associated.appendItem(specObject);
        root.replaceKey("/AF", associated);

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // The file ID is computed from the content instead of the time and random data, so equal
        // input and attachment give an equal ID.
        writer.setDeterministicID(true);
        // Raises a lower version, such as 1.4, to 1.7 and leaves a higher one alone.
        writer.setMinimumPDFVersion("1.7");
        writer.write();
        // The buffer is available only after write. QByteArray copies the bytes, so the result
        // outlives the writer and its buffer.
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                          qsizetype(out->getSize()));
    } catch (const std::exception& error) {
        // qpdf's own exceptions derive from std::exception, so callers have one failure type to
        // handle for parsing, editing and writing.
        throw LorvexFailure(QStringLiteral("The e-invoice could not be made: %1")
                                .arg(QString::fromUtf8(error.what())));
    }
}
} // namespace FacturXPdf
