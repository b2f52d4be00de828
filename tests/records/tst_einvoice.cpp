// The e-invoice's XML through the offline check kit: a table of invoices that must pass the EN
// 16931 rules (and the XRechnung rules where chosen), damaged copies that must fail with the rule
// they break, the amounts read back from the XML, and the check before a number is used.
#include "records/EInvoice.h"
#include "support/EInvoiceKit.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using EInvoice::Facts;
using InvoiceTotals::VatCategory;
// Lets Facts be a column of a data table, as preflight_data uses it. It has to stand outside any
// namespace and before that use.
Q_DECLARE_METATYPE(EInvoice::Facts)

using EInvoiceKit::Checker;

namespace {
Money M(const char* text) {
    // "12.34" -> 12.3400, written with a full stop whatever the locale.
    const QString s = QString::fromLatin1(text);
    const int dot = s.indexOf(u'.');
    const QString whole = dot < 0 ? s : s.left(dot);
    QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    // Padding on the right turns the digits into ten-thousandths: "5" becomes "5000", and a text
    // without a dot gets "0000". Longer fractions are not cut, so write at most four decimals.
    fraction = fraction.leftJustified(4, u'0');
    // The sign is taken from the text because the whole part of "-0.50" is read as 0 and loses it;
    // the fraction is then subtracted, giving -5000 units.
    const bool negative = whole.startsWith(u'-');
    const std::int64_t units =
        whole.toLongLong() * Money::Scale + (negative ? -1 : 1) * fraction.toLongLong();
    return Money::fromUnits(units);
}

// Has a VAT identifier but neither a tax number nor a register number. Cases that clear the
// identifier must therefore supply the other two, or Preflight objects.
EInvoice::Party Seller() {
    EInvoice::Party p;
    p.name = QStringLiteral("Werkstatt Müller GmbH");
    p.street = QStringLiteral("Hauptstraße 5");
    p.city = QStringLiteral("Köln");
    p.zip = QStringLiteral("50667");
    p.country = QStringLiteral("DE");
    p.vatId = QStringLiteral("DE123456789");
    p.contactName = QStringLiteral("Anna Müller");
    p.contactPhone = QStringLiteral("+49 221 123456");
    p.contactEmail = QStringLiteral("anna@werkstatt.example");
    return p;
}

EInvoice::Party Buyer() {
    EInvoice::Party p;
    // The ampersand must be escaped in the XML, as must the angle brackets in the first line's
    // name in Base.
    p.name = QStringLiteral("Bäckerei Schmitz & Söhne");
    p.street = QStringLiteral("Ringstraße 12");
    p.city = QStringLiteral("Bonn");
    p.zip = QStringLiteral("53111");
    p.country = QStringLiteral("DE");
    return p;
}

// The net amount is given and not worked out from quantity and price, so a caller must keep them
// in step: 3 × 1.50 is 4.50.
EInvoice::Line Item(const char* quantity, const QString& name, const char* price, const char* net,
                    const QString& rate = QStringLiteral("19.0"),
                    VatCategory category = VatCategory::Standard) {
    return {QString::fromLatin1(quantity),
            QStringLiteral("C62"),
            name,
            M(price),
            M(net),
            category,
            rate};
}

// A complete invoice that passes Preflight unchanged; the tests alter copies of it. Its lines come
// to 24.49, and most expected totals here build on that. damageIsCaught searches the XML for its
// 19.99, its VAT identifier and its country, so changing those means changing the mutations too.
Facts Base() {
    Facts f;
    f.number = QStringLiteral("45-1");
    f.issueDate = QDate(2027, 2, 14);
    f.dueDate = QDate(2027, 3, 16);
    f.currency = QStringLiteral("EUR");
    f.seller = Seller();
    f.buyer = Buyer();
    f.iban = QStringLiteral("DE89370400440532013000");
    f.bic = QStringLiteral("COBADEFFXXX");
    f.lines = {Item("3", QStringLiteral("Schraube M8 <verzinkt>"), "1.50", "4.50"),
               Item("1", QStringLiteral("Dichtung"), "19.99", "19.99")};
    return f;
}

// The amounts are written by hand rather than computed, so they check the writer independently.
// The name appears in the message when a case fails.
struct Case {
    const char* name;
    Facts facts;
    // The paper's amounts: tax and total as the invoice window holds them.
    Money tax, total;
};

QList<Case> Cases() {
    QList<Case> cases;
    // 24.49 × 19 % = 4.6531, rounded to 4.65; 24.49 + 4.65 = 29.14.
    cases.append({"one rate", Base(), M("4.65"), M("29.14")});

    Facts two = Base();
    two.lines.append(
        Item("2", QStringLiteral("Kaffee 500 g"), "7.49", "14.98", QStringLiteral("7")));
    // 24.49 × 19 % = 4.6531 -> 4.65; 14.98 × 7 % = 1.0486 -> 1.05
    cases.append({"two rates", two, M("5.70"), M("45.17")});

    Facts exempt = Base();
    // The labor raises the net to 124.49 but carries no VAT: the tax stays 4.65 on 24.49, and the
    // total is 129.14.
    exempt.lines.append({QStringLiteral("2.5"), QStringLiteral("HUR"), QStringLiteral("Labor"),
                         M("40.00"), M("100.00"), VatCategory::Exempt, QString()});
    exempt.exemptionReason = QStringLiteral("Steuerfrei nach § 4 Nr. 8 UStG");
    cases.append({"labor exempt with a reason", exempt, M("4.65"), M("129.14")});

    Facts outside = Base();
    // "Not subject to VAT" must not stand beside a seller's VAT identifier. Without one, Preflight
    // asks for a tax number and a register number, so both are set.
    outside.seller.vatId.clear();
    outside.seller.taxNumber = QStringLiteral("21/815/08150");
    outside.seller.legalId = QStringLiteral("HRB 12345");
    for (EInvoice::Line& line : outside.lines) {
        line.category = VatCategory::Outside;
        // An untaxed line has no rate, so the text is emptied together with the change of
        // category. The total is then 24.49 + 6.00 shipping = 30.49 with no tax.
        line.rateText.clear();
    }
    outside.charges.append({true, M("6.00"), QStringLiteral("Shipping"), VatCategory::Outside, {}});
    outside.exemptionReason = QStringLiteral("Not subject to VAT");
    cases.append({"not subject to VAT, no VAT identifier", outside, M("0"), M("30.49")});

    Facts charges = Base();
    charges.seller.taxNumber = QStringLiteral("21/815/08150");
    // The leading flag is true for an amount added and false for one taken off. Both are exempt,
    // so the tax remains 4.65: 24.49 + 12.00 - 5.00 + 4.65 = 36.14.
    charges.charges.append({true, M("12.00"), QStringLiteral("Shipping"), VatCategory::Exempt, {}});
    charges.charges.append({false, M("5.00"), QStringLiteral("Credit"), VatCategory::Exempt, {}});
    charges.exemptionReason = QStringLiteral("Steuerfrei nach § 4 Nr. 8 UStG");
    cases.append({"shipping and a credit", charges, M("4.65"), M("36.14")});

    Facts discount = Base();
    // The discount is told in words and changes no amount: 2 % of 24.49 is 0.49, yet the total
    // stays 29.14.
    discount.paymentTerms = QStringLiteral("2 % discount (0.49) if paid within 10 days");
    discount.notes = {QStringLiteral("Thank you for your business")};
    cases.append({"a discount note", discount, M("4.65"), M("29.14")});

    Facts many = Base();
    many.lines.clear();
    // Shows that VAT is rounded once per rate and not per line: 0.70 × 19 % is 0.133, and fifty
    // lines rounded to 0.13 each would give 6.50 instead of 6.65.
    for (int i = 1; i <= 50; ++i)
        many.lines.append(Item("2", QStringLiteral("Teil %1").arg(i), "0.35", "0.70"));
    // 35.00 × 19 % = 6.65
    cases.append({"50 lines", many, M("6.65"), M("41.65")});

    // The one case in this format; passesTheRules takes the first XRechnung file for its last
    // check, so the table needs at least one. Contact and IBAN, which the format also demands,
    // come from Base.
    Facts x = Base();
    x.format = EInvoice::Format::XRechnung;
    x.buyerReference = QStringLiteral("04011000-12345-03");
    x.orderReference = QStringLiteral("PO 7781");
    cases.append({"XRechnung with a buyer reference", x, M("4.65"), M("29.14")});
    return cases;
}

// Runs the kit over files; answers each file's failed rule identifiers (empty: it passed).
QMap<QString, QStringList> Check(const QStringList& files, bool xrechnung) {
    QProcess process;
    QStringList arguments;
    if (xrechnung)
        arguments << QStringLiteral("--xrechnung");
    process.start(Checker(), arguments + files);
    // Waits up to four minutes. The wait also answers false if the process could not start. qFatal
    // ends the whole test program, since no result could be relied on.
    if (!process.waitForFinished(240000))
        qFatal("the check kit did not finish");
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Exit code 2 is taken to mean a missing tool. Other codes are not treated as an error here,
    // because files that fail are an expected outcome and are read from the output.
    if (process.exitCode() == 2)
        qFatal("the check kit lacks a tool: %s", qPrintable(out));
    QMap<QString, QStringList> result;
    QString current;
    for (const QString& line : out.split(u'\n')) {
        // Both words with their space are five characters long, so mid(5) leaves the file's path,
        // which becomes the key the callers look up.
        if (line.startsWith(QLatin1String("PASS ")) || line.startsWith(QLatin1String("FAIL "))) {
            current = line.mid(5).trimmed();
            // Looks idle but creates an empty entry. A file that passed is then in the map with no
            // rules, while a file the kit did not mention is absent.
            result[current];
        } else if (line.startsWith(QLatin1String("  ")) && !current.isEmpty()) {
            // Indented lines belong to the file named last. They are split at tabs into the rule,
            // its severity and possibly more; just those marked "fatal" count as failures.
            const QStringList parts = line.trimmed().split(u'\t');
            if (parts.size() >= 2 && parts.at(1) == QLatin1String("fatal"))
                result[current] << parts.at(0);
        }
    }
    return result;
}

// The text of the last element of this local name, and how many there are.
QString Text(const QByteArray& xml, const QString& name, int* count = nullptr) {
    QXmlStreamReader reader(xml);
    QString text;
    int n = 0;
    while (!reader.atEnd()) {
        // name() is the local name without its prefix, so callers pass "GrandTotalAmount" and not
        // "ram:GrandTotalAmount".
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name) {
            ++n;
            // Moves the reader to the end of the element. Child elements must be included because
            // an invoice line contains others, which would otherwise raise an error.
            text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Broken XML yields a text that equals no amount, so the caller's comparison fails and shows
    // the parser's reason. The count is not set in that case.
    if (reader.hasError())
        return QStringLiteral("<not well-formed: %1>").arg(reader.errorString());
    if (count)
        *count = n;
    return text;
}
} // namespace

class TestEInvoice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips all tests of the class, so a machine without the kit
        // reports them as skipped and not as failed.
        if (!QFile::exists(Checker()))
            QSKIP("the check kit ../shared/einvoice is not beside the source");
    }

    // Every invoice of the table passes, and the XML's amounts are the paper's.
    void passesTheRules() {
        QTemporaryDir dir;
        QStringList cen, xr;
        const QList<Case> cases = Cases();
        // Writes all files first and sorts them by format, so the kit is started once for each set
        // of rules rather than once for each invoice.
        for (int i = 0; i < cases.size(); ++i) {
            const Case& c = cases.at(i);
            // The table must hold invoices the program itself would accept; otherwise a failed
            // rule would say nothing about the writer.
            QVERIFY2(EInvoice::Preflight(c.facts).isEmpty(),
                     qPrintable(EInvoice::PreflightMessage(EInvoice::Preflight(c.facts))));
            const QByteArray xml = EInvoice::WriteCii(c.facts);
            const QString path = dir.filePath(QStringLiteral("case%1.xml").arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size());
            // Flushes the file before the kit, a separate process, reads it.
            f.close();
            (c.facts.format == EInvoice::Format::XRechnung ? xr : cen) << path;

            QCOMPARE(Text(xml, QStringLiteral("TaxTotalAmount")), EInvoice::XmlAmount(c.tax));
            QCOMPARE(Text(xml, QStringLiteral("GrandTotalAmount")), EInvoice::XmlAmount(c.total));
            int lines = 0;
            // Called for the count alone; the text of the last line item is dropped.
            Text(xml, QStringLiteral("IncludedSupplyChainTradeLineItem"), &lines);
            QCOMPARE(lines, c.facts.lines.size());
        }
        const auto results = Check(cen, false);
        const auto xresults = Check(xr, true);
        for (int i = 0; i < cases.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("case%1.xml").arg(i));
            const auto& r =
                cases.at(i).facts.format == EInvoice::Format::XRechnung ? xresults : results;
            // Must come before the next check: value() gives an empty list for an unknown path,
            // which would look like a pass.
            QVERIFY2(r.contains(path), cases.at(i).name);
            QVERIFY2(r.value(path).isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(cases.at(i).name),
                                                             r.value(path).join(u' '))));
        }
        // The XRechnung file also passes the plain EN 16931 rules.
        QVERIFY(Check(xr, false).value(xr.value(0), {QStringLiteral("missing")}).isEmpty());
    }

    // Damaged copies of a made file fail with the rule they break.
    void damageIsCaught() {
        QTemporaryDir dir;
        const QByteArray good = EInvoice::WriteCii(Base());
        // Each mutation replaces one stretch of bytes by another and names the rule that must then
        // fail.
        struct Mutation {
            const char* what;
            QByteArray from, to;
            const char* rule;
        };
        // With 19.98 the lines add up to 24.48 while the stated sum remains 24.49. Removing the
        // VAT identifier leaves the seller with no identifier at all, as Base sets no register
        // number. The second search text contains the writer's line breaks and indentation, so it
        // has to follow any change of layout.
        const QList<Mutation> mutations = {
            {"a line amount changed", "<ram:LineTotalAmount>19.99</ram:LineTotalAmount>",
             "<ram:LineTotalAmount>19.98</ram:LineTotalAmount>", "BR-CO-10"},
            {"the VAT identifier removed",
             "<ram:SpecifiedTaxRegistration>\n                    <ram:ID schemeID=\"VA\">"
             "DE123456789</ram:ID>\n                </ram:SpecifiedTaxRegistration>",
             "", "BR-CO-26"},
            {"the seller's country removed", "<ram:CountryID>DE</ram:CountryID>", "", "BR-09"},
        };
        QStringList files;
        for (int i = 0; i < mutations.size(); ++i) {
            QByteArray xml = good;
            // Finds the first occurrence, and just that one is replaced. This matters for the
            // country: seller and buyer both have DE, and the seller's is expected to come first.
            const int at = xml.indexOf(mutations.at(i).from);
            // Stops if the text is no longer in the XML; without this the search result -1 would
            // go on to replace() as a position.
            QVERIFY2(at >= 0, mutations.at(i).what);
            xml.replace(at, mutations.at(i).from.size(), mutations.at(i).to);
            const QString path = dir.filePath(QStringLiteral("m%1.xml").arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size());
            files << path;
        }
        const auto results = Check(files, false);
        // Asks that the named rule is among the failures, not that it is the sole one, since one
        // damage may break several rules.
        for (int i = 0; i < mutations.size(); ++i)
            QVERIFY2(
                results.value(files.at(i)).contains(QLatin1String(mutations.at(i).rule)),
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(mutations.at(i).what),
                                                        results.value(files.at(i)).join(u' '))));
    }

    // The check before the print dialog names every missing or conflicting item.
    void preflight_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QStringList>("items");
        // The same variable serves all rows: each row stores a copy, and f is set back to Base()
        // before the next one. Without that, the gaps of one row would show up in the following
        // ones.
        Facts f = Base();
        f.seller.vatId.clear();
        f.seller.country.clear();
        f.buyer.country.clear();
        QTest::newRow("no identifier, no countries")
            << f
            << QStringList{QStringLiteral("the seller's country"),
                           QStringLiteral("the seller's VAT identifier or tax number"),
                           QStringLiteral("the seller's trade register number (no VAT identifier)"),
                           QStringLiteral("the customer's country")};
        f = Base();
        f.lines.clear();
        f.seller.name.clear();
        QTest::newRow("no lines, no name")
            << f
            << QStringList{QStringLiteral("the seller's name"),
                           QStringLiteral("at least one invoice line")};
        f = Base();
        // Labor without an exemption reason is one gap, and emptying the rate of the first, taxed
        // line is the other, so two items are expected.
        f.lines.append({QStringLiteral("1"),
                        QStringLiteral("HUR"),
                        QStringLiteral("Labor"),
                        M("10"),
                        M("10"),
                        VatCategory::Exempt,
                        {}});
        f.lines[0].rateText.clear();
        QTest::newRow("no rate, no reason")
            << f
            << QStringList{QStringLiteral("a VAT rate for every taxed part"),
                           QStringLiteral("the exemption reason of the untaxed parts")};
        f = Base();
        f.exemptionReason = QStringLiteral("Not subject to VAT");
        // One such charge beside the standard lines is enough for the first conflict. The
        // customer's identifier is added here, while the seller's is already in Base, which makes
        // three.
        f.charges.append({true, M("5"), QStringLiteral("Shipping"), VatCategory::Outside, {}});
        f.buyer.vatId = QStringLiteral("DE987654321");
        QTest::newRow("O beside S with a VAT identifier")
            << f
            << QStringList{
                   QStringLiteral("\"not subject to VAT\" (O) beside another VAT category"),
                   QStringLiteral("\"not subject to VAT\" (O) with a customer VAT identifier"),
                   QStringLiteral("\"not subject to VAT\" (O) with a seller VAT identifier")};
        f = Base();
        f.currency = QStringLiteral("BHD");
        f.currencyDecimals = 3;
        // 4.505 is a proper amount in a currency of three decimals but not a whole number of
        // cents, so the currency and the amount are reported separately.
        f.lines[0].net = M("4.505");
        QTest::newRow("three decimals")
            << f
            << QStringList{QStringLiteral("a currency of at most two decimals"),
                           QStringLiteral("amounts in whole cents")};
        f = Base();
        f.format = EInvoice::Format::XRechnung;
        f.seller.contactName.clear();
        f.seller.contactPhone.clear();
        f.seller.contactEmail.clear();
        f.iban.clear();
        QTest::newRow("XRechnung without reference, contact, IBAN")
            << f
            << QStringList{QStringLiteral("the buyer reference (Leitweg-ID)"),
                           QStringLiteral("the seller's contact name"),
                           QStringLiteral("the seller's contact telephone"),
                           QStringLiteral("the seller's contact e-mail"),
                           QStringLiteral("an IBAN")};
        // The unchanged Base must give no item, which shows that the other rows fail through their
        // own changes.
        QTest::newRow("complete") << Base() << QStringList{};
    }
    void preflight() {
        QFETCH(Facts, facts);
        QFETCH(QStringList, items);
        const QList<EInvoice::Problem> problems = EInvoice::Preflight(facts);
        QStringList found;
        for (const EInvoice::Problem& p : problems) {
            found << p.item;
            QVERIFY(!p.where.isEmpty());
        }
        // Compares the order as well as the items, so the lists in the table must be in the order
        // in which Preflight reports.
        QCOMPARE(found, items);
        const QString message = EInvoice::PreflightMessage(problems);
        // The message must name each item together with where to fill it in; for the complete
        // invoice there is nothing to go through.
        for (const EInvoice::Problem& p : problems)
            QVERIFY(message.contains(p.item) && message.contains(p.where));
    }
};

QTEST_GUILESS_MAIN(TestEInvoice)
#include "tst_einvoice.moc"
