/*
 * Turns typed search text into a store query and serves the matching invoices to a table view,
 * page by page. A new query resets the model, reads the first page and runs the first slice of the
 * sums; a zero-interval timer runs the remaining slices between events until the signal tells that
 * they are finished. Sorting reads the rows anew but leaves the sums alone, while scrolling
 * appends further pages. Rows, sums and export all use the same stored query, so they cover the
 * same selection.
 */
#include "records/InvoiceList.h"

#include "app/FileRoutines.h"
#include "app/Money.h"

#include <QLocale>
#include <QTimer>
#include <limits>

namespace {
// The words of a typed text: split at every blank, the ones that cannot break too.
QStringList Words(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // Only a word with letters in it is kept, so runs of blanks add nothing: "  ab   c"
            // gives "ab" and "c".
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to close it.
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

InvoiceListQuery ListQuery(const QString& text, int year, int quarter, int month) {
    InvoiceListQuery query;
    query.year = year;
    // Year 0 means all years, so a quarter or month without a year is dropped.
    query.quarter = year != 0 ? quarter : 0;
    query.month = year != 0 ? month : 0;
    for (const QString& word : Words(text)) {
        InvoiceListQuery::Word w;
        w.folded = ListFolded(word);
        // The amount is set beside the folded text, not instead of it, so a word that reads as
        // money can still be found as text.
        if (const MoneyReading reading = ReadLocaleMoney(word); reading.ok())
            w.amount = reading.value;
        query.words << w;
    }
    return query;
}

InvoiceListModel::InvoiceListModel(QObject* parent)
    : QAbstractTableModel(parent), sumsTimer_(new QTimer(this)) {
    // Each slice waits for the events before it: typing goes on while the sums add up.
    sumsTimer_->setInterval(0);
    connect(sumsTimer_, &QTimer::timeout, this, [this] { AddUp(); });
    // Nothing is being added up yet; without this, Sums() would answer nullopt as if a sum were
    // under way.
    summing_.done = true;
}

void InvoiceListModel::SetQuery(const InvoiceStore* store, const InvoiceListQuery& query) {
    store_ = store;
    // The timer may fire after the store is destroyed, which the bare pointer cannot tell;
    // HasStore() checks this before using it.
    storeAlive_ = store ? store->lifetime() : std::weak_ptr<const bool>();
    query_ = query;
    Requery(true);
}

void InvoiceListModel::Clear() {
    // The query and the sort order stay, but without a store no rows can be fetched until
    // SetQuery() is called again.
    beginResetModel();
    store_ = nullptr;
    rows_.clear();
    rows_.squeeze();
    atEnd_ = true;
    sumsTimer_->stop();
    summing_ = {};
    summing_.done = true;
    endResetModel();
}

std::optional<InvoiceListSums> InvoiceListModel::Sums() const {
    if (!summing_.done)
        return std::nullopt;
    return summing_.sums;
}

QString InvoiceListModel::TakeSumsFailure() {
    return std::exchange(sumsFailure_, QString());
}

void InvoiceListModel::AddUp() {
    if (summing_.done || !HasStore()) {
        sumsTimer_->stop();
        return;
    }
    try {
        // False means that keys remain: summing_ holds the progress and the timer calls again for
        // the next slice.
        if (!store_->addUpSums(summing_, SliceMs)) {
            sumsTimer_->start();
            return;
        }
    } catch (const LorvexFailure& failure) {
        // Not added up: every sum reads so, and the window says why.
        summing_ = {};
        summing_.done = true;
        sumsFailure_ = failure.message();
    }
    sumsTimer_->stop();
    emit SumsAddedUp();
}

InvoiceListOrder InvoiceListModel::Order() const {
    // Dates take the default, so a new sortable column needs its own case here or it would sort by
    // date.
    switch (sortColumn_) {
    case NumberColumn:
        return InvoiceListOrder::Number;
    case CustomerColumn:
        return InvoiceListOrder::Customer;
    case ReferenceColumn:
        return InvoiceListOrder::Reference;
    case TotalColumn:
        return InvoiceListOrder::Total;
    case DueColumn:
        return InvoiceListOrder::Due;
    case StatusColumn:
        return InvoiceListOrder::Status;
    case OpenColumn:
        return InvoiceListOrder::Open;
    default:
        return InvoiceListOrder::Date;
    }
}

void InvoiceListModel::Requery(bool sums) {
    beginResetModel();
    rows_.clear();
    atEnd_ = true;
    if (sums) {
        // The sums of the query before are left unfinished: they are never shown.
        sumsTimer_->stop();
        summing_ = {};
        summing_.done = true;
    }
    const bool open = HasStore();
    try {
        if (open) {
            rows_ = store_->listInvoices(query_, Order(), sortOrder_ == Qt::DescendingOrder, 0,
                                         PageSize);
            // A short page is the last one. With exactly 256 matches this stays false, and the
            // next fetch finds 0 rows and ends it.
            atEnd_ = rows_.size() < PageSize;
            if (sums) {
                summing_ = store_->beginSums(query_);
                if (FirstPiece > 0)
                    summing_.piece = FirstPiece;
            }
        }
    } catch (...) {
        // The reset must be closed before the exception goes on to the caller, or the views would
        // stay in the middle of a reset.
        endResetModel();
        throw;
    }
    endResetModel();
    // Runs after the reset has ended, since a quick sum emits SumsAddedUp() right here, and its
    // listeners may then read the model.
    if (sums && open)
        AddUp();
}

QList<InvoiceListRow> InvoiceListModel::AllRows() const {
    if (!HasStore())
        return {};
    // Asks the store anew from row 0, so pages not yet fetched are included and rows_ is left as
    // it is; a failure of the store reaches the caller.
    return store_->listInvoices(query_, Order(), sortOrder_ == Qt::DescendingOrder, 0,
                                std::numeric_limits<int>::max());
}

void InvoiceListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    Requery(false); // the same invoices: their sums stay
}

bool InvoiceListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && HasStore() && !atEnd_;
}

void InvoiceListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    QList<InvoiceListRow> page;
    try {
        page = store_->listInvoices(query_, Order(), sortOrder_ == Qt::DescendingOrder,
                                    rows_.size(), PageSize);
    } catch (const LorvexFailure&) {
        // The view asks from its painting, where nothing can be said: the rows fetched stay,
        // and the next query (a keystroke, the next visit) says what failed.
    }
    // After a failure the page is empty, so this also stops the view from asking again at every
    // painting.
    atEnd_ = page.size() < PageSize;
    if (page.isEmpty())
        return;
    // The last row is inclusive: with 256 rows held and a page of 10, rows 256 to 265 are
    // announced, before rows_ grows.
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + page.size() - 1));
    rows_ += page;
    endInsertRows();
}

int InvoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int InvoiceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::TextAlignmentRole &&
        (index.column() == TotalColumn || index.column() == OpenColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const InvoiceListRow& row = rows_[index.row()];
    // The cell's text, shared by display, tooltip and screen reader so that they agree.
    const auto shown = [&row](int column) -> QString {
        switch (column) {
        case NumberColumn:
            return row.number;
        case DateColumn:
            return QLocale().toString(row.date, QLocale::ShortFormat);
        case CustomerColumn:
            return row.customer;
        case ReferenceColumn:
            return row.reference;
        case TotalColumn:
            return FormatCurrency(row.amounts[5]);
        case DueColumn:
            return row.dueDate.isValid() ? QLocale().toString(row.dueDate, QLocale::ShortFormat)
                                         : QString();
        case StatusColumn:
            return PaymentStatusName(row.standing.status);
        case OpenColumn:
            return row.standing.status == PaymentStatus::CreditNote
                       ? QString()
                       : FormatCurrency(row.standing.open);
        default:
            return {};
        }
    };
    if (role == Qt::AccessibleTextRole) {
        // A screen reader hears the whole invoice on each of its cells.
        QStringList texts;
        // Empty cells are skipped, so no stray commas are read out.
        for (int c = 0; c < ColumnCount; ++c)
            if (const QString text = shown(c); !text.isEmpty())
                texts << text;
        return texts.join(QStringLiteral(", "));
    }
    if (role == Qt::ToolTipRole && index.column() == StatusColumn &&
        row.standing.status == PaymentStatus::Overdue)
        return QStringLiteral("Overdue for %1 days").arg(row.standing.daysOverdue);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return shown(index.column());
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by section, so the order must be that of the Column enum.
    static const std::array<const char*, ColumnCount> headings{
        "Number", "Date", "Customer", "Reference", "Total", "Due", "Status", "Open"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headings[section])
                                                 : QVariant();
}
