/*
 * Lays out one captioned box per business detail from a table and moves values between the boxes
 * and a BusinessDetailsRecord. The constructor walks the table once, picks the kind of box and
 * files it in boxes_ under its key. Put fills the boxes and Typed reads them back, both going
 * through BusinessDetailKeys(), so the table must have a row for every one of those keys. An empty
 * reminder text is shown as the default one and turned back to empty on reading.
 */
#include "settings/ui/DetailsPage.h"

#include "app/ui/Controls.h"
#include "settings/InvoiceOptions.h"
#include "settings/TaxIdentifiers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// In twips. A gap of 120 parts the columns: 240 + 2040 + 120 = 2400, and 2400 + 2040 + 120 = 4560.
constexpr int ColumnLeft[] = {240, 2400, 4560};
constexpr int ColumnWidth = 2040;
constexpr int RowTop = 120;
// Caption and box take 225 + 330 = 555, which leaves 105 between rows.
constexpr int RowHeight = 660;
constexpr int CaptionHeight = 225;
constexpr int BoxHeight = 330;

struct Place {
    const char* key;
    const char* name; // the object's name
    const char* caption;
    // Row and column count from 0; `columns` is how many the box spans, and column + columns must
    // not pass 3.
    int row, column, columns;
    QStringList list; // a choice from a list; empty: a text box
    int lines = 1;    // more than 1: a box of several lines
};
} // namespace

BusinessDetailsPage::BusinessDetailsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageDetails"));
    // The empty first entry lets the country stay unchosen and gives Put an entry to find for an
    // empty value.
    const QStringList countries = QStringList{QString()} + TaxIdentifiers::CountryCodes();
    // The order here is the Tab order. The letters after & differ from caption to caption, so a
    // new entry needs a free one.
    const Place places[] = {
        {"Seller/Country", "cboCountry", "&Country", 0, 0, 1, countries},
        {"Seller/VatId", "txtVatId", "&VAT ID", 0, 1, 1, {}},
        {"Seller/TaxNumber", "txtTaxNumber", "Ta&x Number", 0, 2, 1, {}},
        {"Seller/ContactName", "txtContactName", "Contact &Name", 1, 0, 1, {}},
        {"Seller/ContactPhone", "txtContactPhone", "Contact P&hone", 1, 1, 1, {}},
        {"Seller/ContactEmail", "txtContactEmail", "Contact &E-mail", 1, 2, 1, {}},
        {"Payment/Iban", "txtIban", "&IBAN", 2, 0, 2, {}},
        {"Payment/Bic", "txtBic", "&BIC", 2, 2, 1, {}},
        {"Payment/TermsDays", "txtTermsDays", "Payment &Terms (days)", 3, 0, 1, {}},
        {"EInvoice/Format",
         "cboFormat",
         "E-invoice &Format",
         3,
         1,
         1,
         {QString(), "None", "Factur-X", "XRechnung"}},
        {"Tax/ReducedRate", "txtReducedRate", "Re&duced VAT Rate (%)", 3, 2, 1, {}},
        {"Tax/UntaxedCategory",
         "cboUntaxed",
         "Untaxed Parts (cate&gory)",
         4,
         0,
         1,
         {QString(), "E", "Z", "O"}},
        {"Tax/ExemptionReason", "txtExemptionReason", "Exemption &Reason", 4, 1, 2, {}},
        {"Seller/LegalId", "txtLegalId", "&Legal Registration", 5, 0, 2, {}},
        {"Reminder/Text", "txtReminderText", "Re&minder Text", 6, 0, 3, {}, 3},
    };
    QWidget* previous = nullptr;
    for (const Place& place : places) {
        const int left = ColumnLeft[place.column];
        const int top = RowTop + place.row * RowHeight;
        // A wide box covers the gaps too: two columns give 4080 + 120 = 4200, three give 6120 +
        // 240 = 6360.
        const int width = ColumnWidth * place.columns + (place.columns - 1) * 120;
        const QString caption = QString::fromUtf8(place.caption);
        QLabel* label = MakeLabel(this, caption, left, top, width, CaptionHeight);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(place.name).mid(3));
        QWidget* box = nullptr;
        int height = BoxHeight;
        if (place.lines > 1) {
            // Enter starts a new line; Tab leaves the box as in every other box.
            auto* text = new QPlainTextEdit(this);
            text->setTabChangesFocus(true);
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box = text;
            // Three lines give 330 + 2 * 255 = 840, more than a row's height, so the row below
            // must stay free.
            height = BoxHeight + (place.lines - 1) * 255;
        } else if (place.list.isEmpty()) {
            auto* text = new LorvexTextBox(this);
            // The limit also cuts a longer text that Put sets.
            text->setMaxLength(Settings::BoxTextLimit);
            box = text;
        } else {
            // A choice from the list alone: no text of its own can be typed.
            auto* combo = new QComboBox(this);
            // Focus comes by Tab or a click, not by turning the mouse wheel.
            combo->setFocusPolicy(Qt::StrongFocus);
            combo->addItems(place.list);
            box = combo;
        }
        box->setObjectName(QString::fromLatin1(place.name));
        PlaceTwips(box, left, top + CaptionHeight, width, height);
        // The buddy makes the caption's access key move the focus to the box.
        label->setBuddy(box);
        box->setAccessibleName(QString(caption).remove(u'&'));
        boxes_.insert(QString::fromLatin1(place.key), box);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    Box("Seller/VatId")->setToolTip(QStringLiteral("With its country prefix, such as DE123456789"));
    Box("Payment/Iban")
        ->setToolTip(QStringLiteral("Printed with a payment code that a banking app reads"));
    Box("Tax/ReducedRate")
        ->setToolTip(QStringLiteral("A second VAT rate an invoice line may take, such as 7"));
    Box("Tax/UntaxedCategory")
        ->setToolTip(QStringLiteral("How untaxed parts are declared: E exempt, Z zero rated, "
                                    "O not subject to VAT"));
    Box("Reminder/Text")
        ->setToolTip(QStringLiteral("Printed on every payment reminder letter below the amount "
                                    "open; several lines may be typed"));
}

void BusinessDetailsPage::Put(const BusinessDetailsRecord& record) {
    for (const QString& key : Settings::BusinessDetailKeys()) {
        const QString& value = Settings::BusinessDetailField(record, key);
        QWidget* box = Box(key);
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            // With the list "", E, Z, O the value AE is not found, becomes item 4 and is selected;
            // it stays in the list afterwards.
            int index = combo->findText(value);
            if (index < 0) {
                // A value of the file not in the list is shown as it is, not dropped.
                combo->addItem(value);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
            // Without a sentence of its own the letter prints the default one: the box shows it.
            lines->setPlainText(value.isEmpty() ? Settings::DefaultReminderText : value);
        } else {
            // The remaining boxes are the single-line ones the constructor made, so the cast needs
            // no test.
            static_cast<QLineEdit*>(box)->setText(value);
        }
    }
}

BusinessDetailsRecord BusinessDetailsPage::Typed() const {
    BusinessDetailsRecord record;
    for (const QString& key : Settings::BusinessDetailKeys()) {
        QWidget* box = Box(key);
        // A reference into `record`, so the assignments below fill the record itself.
        QString& field = Settings::BusinessDetailField(record, key);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            field = combo->currentText();
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
            field = lines->toPlainText();
        else
            field = static_cast<QLineEdit*>(box)->text();
    }
    // The default sentence left as shown is no sentence of the user's: the file keeps none.
    if (record.ReminderText == Settings::DefaultReminderText)
        record.ReminderText.clear();
    return record;
}

void BusinessDetailsPage::FocusBox(const QString& key) {
    // An unknown key gives null, and the focus then stays where it is. A combo box only takes the
    // focus, as its text cannot be edited.
    QWidget* box = Box(key);
    if (!box)
        return;
    box->setFocus();
    if (auto* text = qobject_cast<QLineEdit*>(box))
        text->selectAll();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->selectAll();
}
