// The payment reminder letter on a recording surface with fixed metrics (100 twips a character,
// 23 twips a point of line height): every fact of the invoice in the locale's forms, the
// business and customer blocks as the invoice prints them, the user's sentence line by line, and
// one page whose texts stay on the page and never overlap, whatever the sentence.
#include "app/Money.h"
#include "print/CustomerBlock.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "print/ReminderLetter.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QTest>

using namespace PrintLayout;

namespace {
ReminderLetterData SampleLetter(const QString& sentence) {
    ReminderLetterData letter;
    letter.invoice = SampleInvoice(2);
    letter.invoice.dueDate = QDate(2026, 3, 16);
    letter.invoice.customerSecondLine = QStringLiteral("Unit 3");
    letter.invoice.customerVatId = QStringLiteral("DE123456789");
    letter.invoice.sellerLines = {QStringLiteral("VAT ID: DE987654321")};
    letter.number = QStringLiteral("45-3");
    letter.date = QDate(2026, 3, 28);
    letter.open = Money::fromUnits(12345000); // 1234.50
    letter.daysOverdue = 12;
    letter.sentence = sentence;
    return letter;
}

QStringList Texts(const SurfacePage& page) {
    QStringList texts;
    for (const SurfaceItem& item : TextsOf(page))
        texts << item.text;
    return texts;
}

// The text after a caption on the same line.
QString ValueAfter(const SurfacePage& page, const QString& caption) {
    const SurfaceItem label = FindText(page, caption);
    for (const SurfaceItem& item : TextsOf(page))
        if (item.y1 == label.y1 && item.x1 > label.x1)
            return item.text;
    return QStringLiteral("<none>");
}
} // namespace

class tst_ReminderLetter : public QObject {
    Q_OBJECT
private slots:
    void factsInTheLocalesForms_data();
    void factsInTheLocalesForms();
    void sentenceLines_data();
    void sentenceLines();
    void onePageNothingOverlaps_data();
    void onePageNothingOverlaps();
};

void tst_ReminderLetter::factsInTheLocalesForms_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("United States") << "en_US";
    QTest::newRow("Germany") << "de_DE";
}

void tst_ReminderLetter::factsInTheLocalesForms() {
    QFETCH(QString, locale);
    const PinnedLocale pinned(locale);
    const QLocale shown;
    FixedSurface surface;
    const ReminderLetterData letter = SampleLetter(QStringLiteral("Please pay soon."));
    PrintReminderOn(surface, letter);
    QCOMPARE(surface.Pages().size(), 1);
    QVERIFY(surface.Ended());
    QVERIFY(surface.Portrait() && surface.LetterPaper());
    const SurfacePage& page = surface.Pages().first();
    const QStringList texts = Texts(page);
    // The title, and the letter's own date beside the business block.
    QVERIFY(texts.contains("Payment reminder"));
    QCOMPARE(FindText(page, "Payment reminder").font.size, 20);
    QVERIFY(texts.contains("Date " + shown.toString(QDate(2026, 3, 28), QLocale::ShortFormat)));
    // The facts, each after its caption.
    QCOMPARE(ValueAfter(page, "Invoice number:"), QString("45-3"));
    QCOMPARE(ValueAfter(page, "Invoice date:"),
             shown.toString(QDate(2026, 2, 14), QLocale::ShortFormat));
    QCOMPARE(ValueAfter(page, "Due date:"),
             shown.toString(QDate(2026, 3, 16), QLocale::ShortFormat));
    QCOMPARE(ValueAfter(page, "Amount open:"), FormatCurrency(Money::fromUnits(12345000)));
    QCOMPARE(ValueAfter(page, "Days overdue:"), QString("12"));
    QVERIFY(FindText(page, FormatCurrency(Money::fromUnits(12345000))).font.bold);
    // The business block and the customer block as the invoice prints them, from the same
    // routines: the same lines at the same places.
    FixedSurface invoice;
    PrintInvoiceOn(invoice, letter.invoice);
    for (const QString& line :
         {QString("Harbour Tools"), QString("12 Quay Road"), QString("Portland, ME. 04101"),
          QString("Telephone: 207-555-0100"), QString("VAT ID: DE987654321"), QString("Ada Quill"),
          QString("4 Elm Street"), QString("Unit 3"), QString("Bangor, ME 04401"),
          CustomerVatLine("DE123456789")}) {
        const SurfaceItem mine = FindText(page, line);
        const SurfaceItem theirs = FindText(invoice.Pages().first(), line);
        QVERIFY2(!mine.text.isEmpty(), qPrintable(line));
        QCOMPARE(mine.x1, theirs.x1);
        QCOMPARE(mine.y1, theirs.y1);
    }
    QCOMPARE(FindText(page, "Harbour Tools").colour, Blue);
    QVERIFY(texts.contains("Please pay soon."));
    QVERIFY(!texts.contains("INVOICE"));
}

void tst_ReminderLetter::sentenceLines_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("lines");
    // 93 characters of 100 twips fit in the 9360 twips less 20.
    const QString word93(93, u'w');
    QTest::newRow("one line") << "Please pay." << QStringList{"Please pay."};
    QTest::newRow("typed lines and an empty one kept")
        << "Dear customer,\n\n  please pay.\r\nThank you"
        << QStringList{"Dear customer,", "", "  please pay.", "Thank you"};
    QTest::newRow("wrapped at a space") << QString("a ") + word93 << QStringList{"a ", word93};
    QTest::newRow("a word wider than the line broken")
        << QString(200, u'w') << QStringList{word93, word93, QString(14, u'w')};
    // A character outside the basic plane is never cut in half.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    QTest::newRow("surrogate pair whole")
        << QString(92, u'w') + clef + "x" << QStringList{QString(92, u'w') + clef, "x"};
}

void tst_ReminderLetter::sentenceLines() {
    QFETCH(QString, sentence);
    QFETCH(QStringList, lines);
    FixedSurface surface;
    QCOMPARE(ReminderTextLines(surface, ReminderTextWidth, sentence), lines);
    // Printed one a line from the sentence's top, at its left edge (an empty line leaves its
    // height and nothing drawn).
    PrintReminderOn(surface, SampleLetter(sentence));
    QStringList printed;
    for (const SurfaceItem& t : TextsOf(surface.Pages().first()))
        if (t.y1 >= ReminderTextTop) {
            QCOMPARE(t.x1, double(ReminderTextLeft));
            const qsizetype line = qRound((t.y1 - ReminderTextTop) / 230.0);
            QCOMPARE(t.y1, ReminderTextTop + 230.0 * double(line));
            while (printed.size() < line)
                printed << QString();
            printed << t.text;
        }
    QCOMPARE(printed, lines);
}

void tst_ReminderLetter::onePageNothingOverlaps_data() {
    QTest::addColumn<QString>("sentence");
    QTest::newRow("default")
        << "According to our records this invoice has not been paid yet. Please pay the amount "
           "open within the next seven days.";
    // The longest sentences the setup keeps: 600 characters, or 8 lines.
    QTest::newRow("600 characters, one word") << QString(600, u'W');
    QString words;
    while (words.size() < 600)
        words += "Wide words ";
    QTest::newRow("600 characters of words") << words.left(600);
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << QString(74, u'W');
    QTest::newRow("8 lines") << lines.join(u'\n');
}

void tst_ReminderLetter::onePageNothingOverlaps() {
    QFETCH(QString, sentence);
    FixedSurface surface;
    PrintReminderOn(surface, SampleLetter(sentence));
    QCOMPARE(surface.Pages().size(), 1);
    const QList<SurfaceItem> texts = TextsOf(surface.Pages().first());
    QList<QRectF> boxes;
    for (const SurfaceItem& t : texts) {
        const QRectF box(t.x1, t.y1, 100.0 * double(t.text.size()), 23.0 * t.font.size);
        // Inside the frame the invoice keeps to: 0.25 to 8.25 in across, above 10 in.
        QVERIFY2(box.left() >= 360 && box.right() <= 11880 && box.bottom() <= 14400,
                 qPrintable(t.text.left(40)));
        for (const QRectF& other : boxes)
            QVERIFY2(!box.intersects(other), qPrintable(t.text.left(40)));
        boxes << box;
    }
}

QTEST_MAIN(tst_ReminderLetter)
#include "tst_reminderletter.moc"
