// Every box of every window readable under the desktop's theme: the text colour goes with the
// background it is drawn on, at a contrast of at least 4.5 to 1, under the toolkit's default
// colours, a light theme and a dark one (as a dark desktop theme hands the program its palette).
#include "app/LorvexVariables.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/InvoiceWindowSupport.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "settings/ui/frmSetup.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette themePalette(const QString& theme) {
    if (theme == "default")
        return QPalette();
    const bool dark = theme == "dark";
    // The colours of the desktop themes of that kind (Adwaita and Adwaita dark).
    const QColor window = dark ? QColor(0x35, 0x35, 0x35) : QColor(0xf6, 0xf5, 0xf4);
    const QColor base = dark ? QColor(0x2d, 0x2d, 0x2d) : Qt::white;
    const QColor button = dark ? QColor(0x30, 0x30, 0x30) : QColor(0xed, 0xed, 0xed);
    const QColor text = dark ? QColor(0xee, 0xee, 0xec) : QColor(0x2e, 0x34, 0x36);
    QPalette palette(text, button, button.lighter(), button.darker(), button.darker(130), text,
                     Qt::white, base, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// What is hard to read in a window: each box whose text colour lies too close to its
// background, and each grid cell the same.
QStringList unreadable(QWidget* window) {
    QStringList found;
    const auto check = [&](const QString& what, const QColor& text, const QColor& back) {
        const double ratio = contrast(text, back);
        if (ratio < 4.5)
            found << QStringLiteral("%1: %2 on %3, %4:1")
                         .arg(what, text.name(), back.name())
                         .arg(ratio, 0, 'f', 2);
    };
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QPlainTextEdit*>(box) &&
            !qobject_cast<QComboBox*>(box))
            continue;
        const QPalette palette = box->palette();
        const QString what =
            window->objectName() + u'.' +
            (box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName());
        check(what, palette.color(QPalette::Active, QPalette::Text),
              palette.color(QPalette::Active, QPalette::Base));
    }
    for (QTableWidget* grid : window->findChildren<QTableWidget*>()) {
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem* item = grid->item(row, column);
                const QColor text = item && item->foreground().style() != Qt::NoBrush
                                        ? item->foreground().color()
                                        : grid->palette().color(QPalette::Text);
                const QColor back = item && item->background().style() != Qt::NoBrush
                                        ? item->background().color()
                                        : grid->palette().color(QPalette::Base);
                check(QStringLiteral("%1 cell %2,%3").arg(grid->objectName()).arg(row).arg(column),
                      text, back);
            }
    }
    return found;
}

} // namespace

class tst_Themes : public WindowTestCase {
    Q_OBJECT
private slots:
    void cleanup() {
        WindowTestCase::cleanup();
        QApplication::setPalette(QPalette());
    }
    void everyBoxReadable_data();
    void everyBoxReadable();
};

void tst_Themes::everyBoxReadable_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void tst_Themes::everyBoxReadable() {
    QFETCH(QString, theme);
    QApplication::setPalette(themePalette(theme));
    TempProgramFolder folder;
    RecordedServices services;
    PinnedLocale locale{"en_US"};
    QVERIFY(Startup::StartProgram());
    Forms::Setup()->ckShipping->setChecked(true);
    QStringList found = unreadable(Forms::Splash());
    found += unreadable(Forms::Setup());
    found += unreadable(Forms::About());
    frmInvoice* w = OpenInvoiceWindow();
    QVERIFY(w);
    found += unreadable(Forms::Shell());
    // Line entry with a line typed and one posted, then the shipping box being entered (it is
    // highlighted then), then left again.
    QTest::mouseClick(w->cmdInvoice, Qt::LeftButton);
    PostLine(w, "Widget", "3", "1.25");
    TypeInto(w->cboDescription->lineEdit(), "Gizmo");
    found += unreadable(w);
    QTest::mouseClick(w->cmdComplete, Qt::LeftButton);
    QTest::mouseClick(w->cmdOptionsContinue, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w->txtShip);
    found += unreadable(w);
    QTest::keyClicks(w->txtShip, "2");
    QTest::keyClick(w->txtShip, Qt::Key_Tab);
    QCOMPARE(w->txtShip->text(), QString("$2.00"));
    found += unreadable(w);
    found.removeDuplicates();
    QCOMPARE(found.join(u'\n'), QString());
}

QTEST_MAIN(tst_Themes)
#include "tst_themes.moc"
