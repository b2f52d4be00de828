// The EPC payment code: its text, its modules (libqrencode) and its place on the page.
#include "print/PaymentCode.h"

#include "print/PrintLayout.h"
#include "settings/TaxIdentifiers.h"

#include <QLocale>
#include <algorithm>
#include <qrencode.h>

namespace PrintLayout {
namespace {
// The outer square of the code with its quiet zone: at the header box's bottom right, inside it.
constexpr double ZoneLeft = 10080;
constexpr double ZoneTop = 3300;
constexpr double ZoneSide = 1680;
constexpr int QuietModules = 4;
// The most an EPC code may hold.
constexpr qsizetype MaxPayloadBytes = 331;
// The amount as the code writes it: units with a full stop and two decimals.
QString epcAmount(Money total) {
    const std::int64_t cents = total.units() / 100; // ten-thousandths to cents
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
}
} // namespace

QByteArray EpcPayload(const QString& name, const QString& iban, const QString& bic, Money total,
                      const QString& invoiceNumber, const QString& currency) {
    // At most 70 characters (not UTF-16 units: a character beyond the first plane is one).
    const QList<uint> characters = name.trimmed().toUcs4();
    QString payee = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                      std::min<qsizetype>(characters.size(), 70));
    if (iban.isEmpty() || payee.isEmpty() || currency != QStringLiteral("EUR"))
        return QByteArray();
    // Whole cents only: an amount of the euro is held to the cent.
    if (total.units() < 100 || total.units() > Q_INT64_C(9999999999900) || total.units() % 100 != 0)
        return QByteArray();
    QStringList lines{QStringLiteral("BCD"),
                      QStringLiteral("002"),
                      QStringLiteral("1"),
                      QStringLiteral("SCT"),
                      bic,
                      payee,
                      iban,
                      QStringLiteral("EUR") + epcAmount(total),
                      QString(),
                      QString(),
                      (QStringLiteral("Invoice ") + invoiceNumber).left(140)};
    // The whole code holds at most 331 bytes: a name of wide characters gives way first.
    QByteArray payload = lines.join(u'\n').toUtf8();
    while (payload.size() > MaxPayloadBytes && !payee.isEmpty()) {
        payee.chop(payee.size() > 1 && payee.back().isLowSurrogate() ? 2 : 1);
        lines[5] = payee.trimmed();
        payload = lines.join(u'\n').toUtf8();
    }
    return payload;
}

QString PlainInvoiceNumber(const QString& shown) {
    const QString mark = QStringLiteral("Inv# ");
    return shown.startsWith(mark) ? shown.mid(mark.size()) : shown;
}

QrModules EncodeQr(const QByteArray& text) {
    QrModules modules;
    QRcode* code = QRcode_encodeData(static_cast<int>(text.size()),
                                     reinterpret_cast<const unsigned char*>(text.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return modules;
    modules.size = code->width;
    modules.dark.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < modules.dark.size(); ++i)
        modules.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return modules;
}

QRectF PaymentCodeSquare(int modules) {
    const double module = ZoneSide / (modules + 2 * QuietModules);
    return QRectF(ZoneLeft + QuietModules * module, ZoneTop + QuietModules * module,
                  modules * module, modules * module);
}

void PrintPaymentCode(PrinterSurface& surface, const InvoicePrintData& data) {
    const QByteArray payload = EpcPayload(
        data.business.Name, data.iban, data.bic, data.exact.grandTotal,
        PlainInvoiceNumber(data.invoiceNumber), QLocale().currencySymbol(QLocale::CurrencyIsoCode));
    if (payload.isEmpty())
        return;
    const QrModules code = EncodeQr(payload);
    if (code.size == 0)
        return;
    const QRectF square = PaymentCodeSquare(code.size);
    const double module = square.width() / code.size;
    // Each row's runs of dark modules as one rectangle.
    QList<QRectF> rects;
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size;) {
            if (!code.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < code.size && code.at(x, y))
                ++x;
            rects.append(QRectF(square.left() + start * module, square.top() + y * module,
                                (x - start) * module, module));
        }
    }
    const double x = surface.CurrentX(), y = surface.CurrentY();
    const int size = surface.FontSize();
    const bool bold = surface.FontBold();
    const QRgb colour = surface.ForeColor();
    surface.FillRects(rects);
    // The IBAN in words beside the code, ending a little left of its quiet zone.
    surface.SetForeColor(Black);
    SetPrintFont(surface, 8, false);
    const double edge = ZoneLeft - 60;
    double lineY =
        square.bottom() - surface.TextHeight(QStringLiteral("IBAN")) * (data.bic.isEmpty() ? 1 : 2);
    surface.SetCurrentY(lineY);
    PrintRightAligned(surface, edge,
                      QStringLiteral("IBAN ") + TaxIdentifiers::GroupedIban(data.iban), true);
    if (!data.bic.isEmpty()) {
        surface.SetCurrentY(lineY + surface.TextHeight(QStringLiteral("BIC")));
        PrintRightAligned(surface, edge, QStringLiteral("BIC ") + data.bic, true);
    }
    surface.SetFontSize(size);
    surface.SetFontBold(bold);
    surface.SetForeColor(colour);
    surface.SetCurrentX(x);
    surface.SetCurrentY(y);
}

} // namespace PrintLayout
