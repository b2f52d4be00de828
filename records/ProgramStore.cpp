#include "records/ProgramStore.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/Services.h"
#include "invoice/InvoiceCounter.h"
#include "invoice/ItemRates.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace ProgramStore {
namespace {

using namespace FileRoutines;

std::unique_ptr<InvoiceStore> TheStore;
QString TheFault;
// The store's path that Open was last tried on: tried once per data folder and run.
QString TriedPath;

// At most this many of the lines not moved in are named one by one in the message.
constexpr int NamedLines = 20;

QStringList Lines(const QString& message) {
    return message.split(QStringLiteral("\r\n"));
}

void Show(const QStringList& lines) {
    Services::MsgBox(lines, ProgramTitle());
}

// A data file read whole for moving in; nullptr when there is none. One that cannot be read is
// named among the lines not taken, and stays as it is.
std::optional<QByteArray> ReadOldFile(const QString& name, QStringList* skipped) {
    const QFileInfo info(DataFilePath(name));
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    try {
        return ReadDataFile(name, info.size() + 1).bytes;
    } catch (const LorvexFailure& failure) {
        *skipped << QStringLiteral("%1: %2").arg(info.fileName(),
                                                 Lines(failure.message()).join(u' '));
        return std::nullopt;
    }
}

// The old files moved in at the store's first start, in one transaction.
void MoveIn(InvoiceStore& store) {
    QStringList unreadable;
    const std::optional<QByteArray> journal = ReadOldFile(InvoiceJournal::JournalName, &unreadable);
    const std::optional<QByteArray> customers = ReadOldFile(CustomerRecords::FileName, &unreadable);
    ImportPlan plan = PlanImport(journal ? &*journal : nullptr, customers ? &*customers : nullptr);
    plan.skipped = unreadable + plan.skipped;
    store.writeImport(plan);
    if (!journal && !customers && plan.skipped.isEmpty())
        return; // a first start: nothing to move in, nothing to say
    QStringList lines{
        QStringLiteral(
            "The invoices and customers kept so far were moved into the invoice store %1:")
            .arg(QDir::toNativeSeparators(store.path()))};
    lines << QStringLiteral("%1 invoices from journal.csv (known by their totals), %2 customers "
                            "from customers.csv.")
                 .arg(plan.invoices.size())
                 .arg(plan.customers.size());
    if (!plan.skipped.isEmpty()) {
        lines << QStringLiteral("These lines could not be moved in; they stay in their files:");
        for (qsizetype i = 0; i < plan.skipped.size() && i < NamedLines; ++i)
            lines << plan.skipped[i];
        if (plan.skipped.size() > NamedLines)
            lines << QStringLiteral("... and %1 more.").arg(plan.skipped.size() - NamedLines);
    }
    lines << QStringLiteral("customers.csv is kept as it is and no longer used; journal.csv "
                            "still receives a line for every invoice kept.");
    Show(lines);
}

// The journal line of a kept invoice, from the store; a failure is said and tried again at the
// next start.
void WriteJournalLine(InvoiceStore& store, const StoredInvoice& in) {
    try {
        const QStringList fields = InvoiceJournal::JournalFields(in.data, in.key(), in.pdfFile);
        // A stop between the line and its mark leaves the line last in the journal: it is not
        // written twice.
        const QByteArray line = InvoiceJournal::JournalRecord(fields);
        const QFileInfo journal(DataFilePath(InvoiceJournal::JournalName));
        if (!journal.isFile() || journal.size() < line.size() ||
            ReadDataFilePart(InvoiceJournal::JournalName, -line.size(), line.size()) != line)
            InvoiceJournal::AppendJournalLine(fields);
        store.markJournalWritten(in.id);
    } catch (const LorvexFailure& failure) {
        Show(QStringList{JournalFailedLine.arg(in.key())} + Lines(failure.message()));
    }
}

// The PDF copy of a confirmed invoice from its stored data: kept, or "no copy" with the reason.
// Answers whether the copy is kept.
bool WriteStoredCopy(InvoiceStore& store, qint64 id, const WriteCopy& writeCopy, bool sayWhenMade) {
    std::optional<StoredInvoice> in = store.invoice(id);
    if (!in)
        return false;
    QString fault;
    try {
        const QString pdf =
            writeCopy(*in, [&](const QString& planned) { store.planCopy(id, planned); });
        store.markKept(id, pdf);
        if (sayWhenMade)
            Show({CopyMadeLine.arg(in->key(), pdf)});
        return true;
    } catch (const LorvexFailure& failure) {
        fault = failure.message();
    } catch (const std::exception& failure) {
        fault = QString::fromUtf8(failure.what());
    }
    if (in->state == InvoiceState::NoCopy && in->copyFault == fault)
        return false; // said at an earlier start already in these words
    store.markNoCopy(id, fault);
    if (!sayWhenMade || in->state != InvoiceState::NoCopy)
        Show(QStringList{CopyFailedLine.arg(in->key())} + Lines(fault));
    return false;
}

QString DateText(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

void OpenStore(bool sayFault);

// The store of the current data folder: the one open, or opened now when start-up has not tried
// this folder yet (a program pointed at another folder, a test).
void EnsureOpen() {
    const QString path = DataFilePath(FileName);
    if (TheStore && TheStore->path() == path)
        return;
    if (TriedPath != path)
        OpenStore(false); // the refusal that follows names the fault
}

} // namespace

void Open(const QDate&) {
    OpenStore(true);
}

namespace {
void OpenStore(bool sayFault) {
    Reset();
    // The rates chosen per catalogue item are the store's to keep.
    ItemRates::Install(
        [](const QString& code) -> std::optional<bool> {
            return IsOpen() ? TheStore->itemReducedRate(code) : std::nullopt;
        },
        [](const QString& code, bool reduced) {
            if (IsOpen())
                TheStore->rememberItemRate(code, reduced);
        });
    const QString path = DataFilePath(FileName);
    TriedPath = path;
    auto store = std::make_unique<InvoiceStore>();
    try {
        MakeDataFolder(InvoiceJournal::FolderName);
        DataFileExists(FileName); // restores a missing store from Backup
        store->open(path);
        if (!store->importDone())
            MoveIn(*store);
    } catch (const LorvexFailure& failure) {
        TheFault = failure.message();
        if (sayFault)
            Show(Lines(TheFault) << NotOpenLine);
        return;
    }
    TheStore = std::move(store);
}
} // namespace

void Recover(const QDate& today, const WriteCopy& writeCopy, const PrintAgain& printAgain) {
    if (!TheStore)
        return;
    try {
        bool counterDue = false;
        for (const StoredInvoice& in : TheStore->unfinished()) {
            const QString number = in.key();
            switch (in.state) {
            case InvoiceState::Printed: {
                const bool printed =
                    Services::MsgBox(AskPrintedLine.arg(number),
                                     QStringLiteral("Printing Confirmation"),
                                     Services::Buttons::YesNo) == Services::Answer::Yes;
                if (printed) {
                    TheStore->confirm(in.id);
                    counterDue = true;
                    WriteStoredCopy(*TheStore, in.id, writeCopy, false);
                    if (auto kept = TheStore->invoice(in.id);
                        kept && kept->state == InvoiceState::Kept)
                        WriteJournalLine(*TheStore, *kept);
                } else if (printAgain &&
                           Services::MsgBox(AskPrintAgainLine.arg(number), ProgramTitle(),
                                            Services::Buttons::YesNo) == Services::Answer::Yes) {
                    TheStore->discard(in.id);
                    printAgain(in);
                } else {
                    TheStore->discard(in.id); // as No after a print: the number stays unused
                }
                break;
            }
            case InvoiceState::Confirmed: {
                counterDue = true;
                WriteStoredCopy(*TheStore, in.id, writeCopy, false);
                Show({FinishedLine.arg(number, DateText(in.data.date))});
                if (auto kept = TheStore->invoice(in.id); kept && kept->state == InvoiceState::Kept)
                    WriteJournalLine(*TheStore, *kept);
                break;
            }
            case InvoiceState::NoCopy:
                if (WriteStoredCopy(*TheStore, in.id, writeCopy, true))
                    if (auto kept = TheStore->invoice(in.id))
                        WriteJournalLine(*TheStore, *kept);
                break;
            case InvoiceState::Kept:
                WriteJournalLine(*TheStore, in);
                break;
            }
        }
        // The counter file may lag behind a confirmed invoice: reading it moves it past every
        // serial the store holds for today, and saves it.
        if (counterDue)
            InvoiceCounter::Load(today);
    } catch (const LorvexFailure& failure) {
        Show(Lines(failure.message()));
    }
}

void BackUp(const QDate& today, bool atEnd) {
    if (!TheStore)
        return;
    try {
        MakeBackupFolder();
        BackUpStore(*TheStore, BackupFilePath(FileName), today, atEnd);
    } catch (const LorvexFailure& failure) {
        Show(QStringList{QStringLiteral("The backup copy of the invoice store could not be "
                                        "written.")} +
             Lines(failure.message()));
    }
}

void Close(const QDate& today) {
    if (!TheStore)
        return;
    BackUp(today, false); // at the end, once a day: a copy of a store of years takes a second
    try {
        TheStore->close();
    } catch (const LorvexFailure& failure) {
        Show(Lines(failure.message()));
    }
    TheStore.reset();
}

bool IsOpen() {
    return TheStore && TheStore->isOpen();
}

bool Ready() {
    EnsureOpen();
    return IsOpen();
}

InvoiceStore* Store() {
    return TheStore.get();
}

QString Fault() {
    return TheFault;
}

void Reset() {
    if (TheStore) {
        try {
            TheStore->close();
        } catch (...) {
        }
    }
    TheStore.reset();
    TheFault.clear();
    TriedPath.clear();
}

StoredInvoice StoredInvoiceOf(const InvoicePrintData& data, const QString& number) {
    StoredInvoice in;
    in.data = data;
    in.number = number;
    in.data.date = InvoiceJournal::PrintedDay(data);
    in.currency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    in.currencyDecimals = CurrencyDecimals();
    return in;
}

qint64 RecordPrinted(const StoredInvoice& invoice) {
    EnsureOpen();
    if (!TheStore)
        throw LorvexFailure((TheFault.isEmpty() ? QString() : TheFault + QStringLiteral("\r\n")) +
                            NotOpenLine);
    return TheStore->addPrinted(invoice);
}

void DiscardPrinted(qint64 id) {
    if (TheStore)
        TheStore->discard(id);
}

void ConfirmPrinted(qint64 id) {
    EnsureOpen();
    if (!TheStore)
        throw LorvexFailure(NotOpenLine);
    TheStore->confirm(id);
}

void KeepConfirmed(qint64 id, const WriteCopy& writeCopy) {
    if (!TheStore)
        return;
    try {
        if (WriteStoredCopy(*TheStore, id, writeCopy, false))
            if (auto kept = TheStore->invoice(id))
                WriteJournalLine(*TheStore, *kept);
    } catch (const LorvexFailure& failure) {
        Show(Lines(failure.message()));
    }
}

std::optional<int> HighestSerial(const QDate& day) {
    if (!TheStore)
        return std::nullopt;
    try {
        return TheStore->highestSerial(day.year(), day.dayOfYear());
    } catch (const LorvexFailure&) {
        return std::nullopt;
    }
}

} // namespace ProgramStore
