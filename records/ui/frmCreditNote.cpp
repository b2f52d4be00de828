#include "records/ui/frmCreditNote.h"

#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "invoice/PrintCommand.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

std::function<void(frmCreditNote&)> frmCreditNote::RunHandler;

frmCreditNote::frmCreditNote(const StoredInvoice& credit, const InvoiceCounterState& counter,
                             QWidget* parent)
    : QDialog(parent), credit_(credit), counter_(counter),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("frmCreditNote"));
    setWindowTitle(QStringLiteral("Credit Note %1").arg(credit.key()));
    setModal(true);

    // A printer of its own on the program's paper, so that the page measures as it will print;
    // no output file that the preview could touch.
    const QPrinter& program = MoneyPrint::ProgramPrinter();
    if (program.outputFormat() == QPrinter::NativeFormat && !program.printerName().isEmpty())
        printer_->setPrinterName(program.printerName());
    else
        printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString());
    printer_->setPageLayout(program.pageLayout());

    pvwPage = new QPrintPreviewWidget(printer_.get(), this);
    pvwPage->setObjectName(QStringLiteral("pvwPage"));
    pvwPage->setAccessibleName(QStringLiteral("Credit note %1 as it prints").arg(credit.key()));
    pvwPage->setFocusPolicy(Qt::StrongFocus);
    // The toolkit's view of the page inside it takes the focus too: it reads as the page.
    for (QWidget* view : pvwPage->findChildren<QWidget*>())
        if (view->focusPolicy() != Qt::NoFocus)
            view->setAccessibleName(pvwPage->accessibleName());
    pvwPage->setMinimumSize(TwipsToPixels(6000), TwipsToPixels(6000));
    connect(pvwPage, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        // Painted from inside the toolkit: nothing may escape into it.
        try {
            MoneyPrint::PrintInvoiceTo(*target, credit_.data);
        } catch (...) {
        }
    });
    lblPage = new QLabel(QStringLiteral("&Page of credit note %1, crediting invoice %2:")
                             .arg(credit.key(), credit.data.creditedNumber),
                         this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setBuddy(pvwPage);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Prints the credit note; its number is used when you "
                                        "confirm the print"));
    MakeFlatButton(cmdPrint, ButtonColour::Orange);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Closes the credit note without printing it"));
    MakeFlatButton(cmdClose, ButtonColour::Green);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPage);
    layout->addWidget(pvwPage, 1);
    layout->addLayout(buttons);
    setTabOrder(pvwPage, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);

    connect(cmdPrint, &QPushButton::clicked, this, Guard([this] { cmdPrint_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(TwipsToPixels(7200), TwipsToPixels(9000));
}

frmCreditNote::~frmCreditNote() {
    // The page goes before the printer it was drawn for.
    delete pvwPage;
}

void frmCreditNote::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    cmdPrint->setFocus(Qt::ActiveWindowFocusReason);
}

void frmCreditNote::Run() {
    if (RunHandler)
        RunHandler(*this);
    else
        exec();
}

// The print command as "&Print" of an invoice runs it: recorded before the job, taken back after
// No or a failure, confirmed at Yes, then the counter, the archive copy and the journal line.
void frmCreditNote::cmdPrint_Click() {
    qint64 id = 0;
    PrintCommandSteps steps = Forms::StoredPrintSteps(credit_, id);
    steps.confirmPrinted = [&id, this] {
        ProgramStore::ConfirmPrinted(id);
        confirmed_ = true;
    };
    steps.setBusy = [this](bool busy) { setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor); };
    steps.updateCounter = [this] { counter_ = InvoiceCounter::Update(counter_); };
    steps.finish = [this] { accept(); };
    RunPrintCommand(steps);
}
