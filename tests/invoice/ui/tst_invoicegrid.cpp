// The invoice window's grid as the user reads it: headings and amounts whole without scrolling
// sideways and rows as high as the grid's font needs, at the window's own size and after the
// user enlarges or shrinks the window.
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

namespace {

// The window sizes the user gives the invoice window, in order; an empty size stands for the
// size the window opens at.
using Sizes = QList<QSize>;

class Fixture {
public:
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
};

// Lets the window lay itself out after a change of size.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void resizeTo(frmInvoice* w, const Sizes& sizes) {
    const QSize opened = w->size();
    for (const QSize& size : sizes) {
        w->resize(size.isEmpty() ? opened : size);
        settle();
    }
}

// What is cut of a cell's text, or nothing when it shows whole: its column must lie wholly in
// the grid's visible area and be wide enough for the text in the grid's font within the margins
// the view leaves at either side of a cell's text.
QString cutOfCell(const QTableWidget* grid, int row, int column) {
    const QString text = grid->item(row, column)->text();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(text) + 2 * margin;
    if (cell.left() < 0 || cell.right() >= grid->viewport()->width())
        return QStringLiteral("\"%1\": column %2 at %3..%4 outside the visible width %5")
            .arg(text)
            .arg(column)
            .arg(cell.left())
            .arg(cell.right())
            .arg(grid->viewport()->width());
    if (cell.width() < needed)
        return QStringLiteral("\"%1\" needs %2 pixels, column %3 is %4 wide")
            .arg(text)
            .arg(needed)
            .arg(column)
            .arg(cell.width());
    return {};
}

// The same for a heading: its visible text (without the blanks around it) within its section,
// and the section wholly in view.
QString cutOfHeading(const QTableWidget* grid, int column) {
    const QHeaderView* header = grid->horizontalHeader();
    const QString text = grid->horizontalHeaderItem(column)->text().trimmed();
    const int left = header->sectionViewportPosition(column);
    const int width = header->sectionSize(column);
    if (left < 0 || left + width > header->viewport()->width())
        return QStringLiteral("heading \"%1\" at %2..%3 outside the visible width %4")
            .arg(text)
            .arg(left)
            .arg(left + width)
            .arg(header->viewport()->width());
    const QFontMetrics metrics(header->font());
    // The row the headings stand in, now and whenever the grid lays it out again.
    if (std::min(header->height(), header->sizeHint().height()) < metrics.height())
        return QStringLiteral(
                   "heading \"%1\" needs %2 pixels of height, the heading row is %3 high")
            .arg(text)
            .arg(metrics.height())
            .arg(std::min(header->height(), header->sizeHint().height()));
    const int needed = metrics.horizontalAdvance(text);
    if (width < needed)
        return QStringLiteral("heading \"%1\" needs %2 pixels, its column is %3 wide")
            .arg(text)
            .arg(needed)
            .arg(width);
    return {};
}

void addSizes() {
    QTest::addColumn<Sizes>("sizes");
    QTest::newRow("as opened") << Sizes{};
    QTest::newRow("1000 x 950") << Sizes{{1000, 950}};
    QTest::newRow("1500 x 1425") << Sizes{{1500, 1425}};
    QTest::newRow("enlarged and back") << Sizes{{1000, 950}, {}};
}

} // namespace

class tst_InvoiceGrid : public WindowTestCase {
    Q_OBJECT
private slots:
    void shownWhole_data() { addSizes(); }
    void shownWhole();
    void rowsFitTheFont_data() { addSizes(); }
    void rowsFitTheFont();
    void menuBarKeepsItsShare_data();
    void menuBarKeepsItsShare();
};

void tst_InvoiceGrid::shownWhole() {
    QFETCH(Sizes, sizes);
    Fixture fixture;
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    PostLine(w, "Widget", "3", "1.25");
    // The widest amount of an invoice line, and the widest quantity the quantity column's
    // heading holds.
    PostLine(w, "Generator", "1", "99999.99");
    PostLine(w, "Washer", "99999", "1");
    QCOMPARE(w->LineCount, 3);
    QCOMPARE(w->TextMatrix(1, 4), QString("$3.75"));
    QCOMPARE(w->TextMatrix(2, 4), QString("$99,999.99"));
    QCOMPARE(w->TextMatrix(3, 4), QString("$99,999.00"));
    resizeTo(w, sizes);

    const QTableWidget* grid = w->fgInvoice;
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0); // nothing to scroll to sideways
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QString cut = cutOfHeading(grid, column);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    for (int row = 0; row < 3; ++row) {
        for (int column : {0, 1, 3, 4}) {
            const QString cut = cutOfCell(grid, row, column);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
    }
    const QString lastNumber = cutOfCell(grid, frmInvoice::MaxLines - 1, 0);
    QVERIFY2(lastNumber.isEmpty(), qPrintable(lastNumber));
}

void tst_InvoiceGrid::rowsFitTheFont() {
    QFETCH(Sizes, sizes);
    Fixture fixture;
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    resizeTo(w, sizes);
    const QTableWidget* grid = w->fgInvoice;
    const int fontHeight = QFontMetrics(grid->font()).height();
    // Every row is one line of the grid's font as it stands after the resize, and the cell's
    // text margin of 2 pixels above and below it, as the item view draws it.
    for (int row = 0; row < grid->rowCount(); ++row) {
        QVERIFY2(grid->rowHeight(row) == fontHeight + 4,
                 qPrintable(QStringLiteral("row %1 is %2 pixels high for a font %3 high")
                                .arg(row + 1)
                                .arg(grid->rowHeight(row))
                                .arg(fontHeight)));
    }
    // The grid shows four lines and more before the user has to scroll.
    QVERIFY(grid->viewport()->height() / grid->rowHeight(0) >= 4);
}

void tst_InvoiceGrid::menuBarKeepsItsShare_data() {
    addSizes();
    QTest::newRow("300 x 280") << Sizes{{300, 280}};
    QTest::newRow("200 x 187") << Sizes{{200, 187}};
    QTest::newRow("shrunk and back") << Sizes{{200, 187}, {}};
}

// The menu bar's text never grows against the window: below the design size it shrinks with
// the window's other texts, above it keeps its size; every menu stays in sight.
void tst_InvoiceGrid::menuBarKeepsItsShare() {
    QFETCH(Sizes, sizes);
    Fixture fixture;
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    const QSize design = w->size();
    const qreal designPoints = w->menuBar()->font().pointSizeF();
    resizeTo(w, sizes);
    const qreal scale =
        std::min({1.0, qreal(w->width()) / design.width(), qreal(w->height()) / design.height()});
    const qreal points = w->menuBar()->font().pointSizeF();
    QVERIFY2(points <= designPoints * scale + 0.01,
             qPrintable(QStringLiteral("the menu bar's text is %1 points, the window's texts %2 of "
                                       "their %3")
                            .arg(points)
                            .arg(scale)
                            .arg(designPoints)));
    QVERIFY2(points >= designPoints * scale - 0.01, "the menu bar's text shrinks too far");
    for (QAction* action : w->menuBar()->actions()) {
        const QRect item = w->menuBar()->actionGeometry(action);
        QVERIFY2(!item.isEmpty() && item.right() < w->menuBar()->width(),
                 qPrintable(action->text() + " is out of sight"));
    }
}

QTEST_MAIN(tst_InvoiceGrid)
#include "tst_invoicegrid.moc"
