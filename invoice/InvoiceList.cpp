/*
 * Turns the journal's invoices into table rows, then filters, sorts and adds them up. SetEntries
 * works out each row's shown texts, search text and sort keys once, so that displaying, searching
 * and sorting read stored values instead of parsing and formatting again. The filter reads the
 * model's two lists directly by source row, so entries_ and rows_ must keep the same length and
 * order. Callers give the filter its own row numbers, which Entry maps back to the model's.
 */
#include "invoice/InvoiceList.h"

#include <QLocale>

using namespace InvoiceArchive;

namespace {
// The order of an invoice number "day-serial" within its year: 352-1 before 352-10 before 353-1.
// A number of another shape sorts before the others, by its journal line.
qint64 NumberOrder(const JournalEntry& entry) {
    // Without a dash, left(-1) and mid(0) both give the whole text, so a plain "352" parses as day
    // and as serial; only the test of dash below turns it away.
    const QString number = entry.text(InvoiceArchive::NumberColumn);
    const qsizetype dash = number.indexOf(u'-');
    bool dayOk = false, serialOk = false;
    const qint64 day = number.left(dash).toLongLong(&dayOk);
    const qint64 serial = number.mid(dash + 1).toLongLong(&serialOk);
    // The upper limits keep each part within its decimal places in the key: a serial of 100000
    // would count as the next day.
    if (dash < 0 || !dayOk || !serialOk || day < 0 || day > 999 || serial < 0 || serial > 99999)
        return entry.line;
    const qint64 year = entry.date.isValid() ? entry.date.year() : 0;
    // Room for a million journal lines after the number, so that repeats keep their order.
    return ((((year * 1000 + day) * 100000) + serial) << 20) + entry.line;
}
} // namespace

InvoiceListModel::InvoiceListModel(QObject* parent) : QAbstractTableModel(parent) {}

void InvoiceListModel::SetEntries(QList<JournalEntry> entries) {
    // Both lists change between the begin and end of the reset, so that views and the filter drop
    // their old indexes and never see one list without the other.
    beginResetModel();
    entries_ = std::move(entries);
    rows_.clear();
    rows_.reserve(entries_.size());
    const QLocale locale;
    for (const JournalEntry& entry : entries_) {
        Row row;
        // Inside this class a bare column name is the model's own; the journal's needs
        // InvoiceArchive:: in front. The two differ: TotalColumn is 4 here and 9 in the journal.
        row.shown[NumberColumn] = entry.text(InvoiceArchive::NumberColumn);
        row.shown[DateColumn] = entry.date.isValid()
                                    ? locale.toString(entry.date, QLocale::ShortFormat)
                                    : entry.text(InvoiceArchive::DateColumn);
        row.shown[CustomerColumn] = entry.text(InvoiceArchive::CustomerColumn);
        row.shown[ReferenceColumn] = entry.text(InvoiceArchive::ReferenceColumn);
        row.shown[TotalColumn] = entry.amountsRead ? FormatCurrency(entry.amounts[TotalSum])
                                                   : entry.text(InvoiceArchive::TotalColumn);
        row.searched = (QStringList(row.shown.begin(), row.shown.end())
                        << entry.fields.value(InvoiceArchive::DateColumn)
                        << entry.fields.value(InvoiceArchive::TotalColumn))
                           .join(u'\n')
                           .toCaseFolded();
        const qint64 line = entry.line;
        row.order[NumberColumn] = NumberOrder(entry);
        // The line in the low bits keeps invoices of one day in journal order. An unreadable date
        // counts as day 0, before every real one.
        row.order[DateColumn] =
            ((entry.date.isValid() ? entry.date.toJulianDay() : 0) << 20) + line;
        // An unread total sorts as zero although its stored text is shown. The customer and
        // reference keys stay 0, because lessThan compares those columns by text.
        row.order[TotalColumn] = entry.amountsRead ? entry.amounts[TotalSum].units() : 0;
        rows_ << std::move(row);
    }
    endResetModel();
}

// Invoices without a readable date add no year.
QList<int> InvoiceListModel::Years() const {
    QList<int> years;
    for (const JournalEntry& entry : entries_)
        if (entry.date.isValid() && !years.contains(entry.date.year()))
            years << entry.date.year();
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

// A table's cells have no children, so a valid parent has neither rows nor columns.
int InvoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int InvoiceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rows_[index.row()].shown[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() == TotalColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const std::array<const char*, ColumnCount> headings{"Number", "Date", "Customer",
                                                               "Reference", "Total"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headings[section])
                                                 : QVariant();
}

InvoiceListFilter::InvoiceListFilter(InvoiceListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
    // source_ is already set here, as filterAcceptsRow and lessThan read it once the proxy starts
    // to filter and sort. The filter doesn't own the model, which must outlive it.
    setSourceModel(source);
    // Newest first until the user sorts by another column.
    sort(InvoiceListModel::DateColumn, Qt::DescendingOrder);
}

// The rows' search texts are case folded too, so a plain contains is enough to ignore case. A
// change of case alone leaves the folded text equal and costs no new filtering.
void InvoiceListFilter::SetSearch(const QString& text) {
    const QString folded = text.toCaseFolded();
    if (folded == search_)
        return;
    search_ = folded;
    invalidateFilter();
}

void InvoiceListFilter::SetPeriod(const Period& period) {
    period_ = period;
    invalidateFilter();
}

// The reference points into the model's list and holds only until the next SetEntries.
const JournalEntry& InvoiceListFilter::Entry(int row) const {
    return source_->Entry(mapToSource(index(row, 0)).row());
}

// Added up afresh over the kept rows at each call, so there is no stored sum to keep in step with
// the filter.
JournalSums InvoiceListFilter::Sums() const {
    JournalSums sums;
    for (int row = 0, rows = rowCount(); row < rows; ++row)
        sums.add(Entry(row));
    return sums;
}

bool InvoiceListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return period_.contains(source_->entries_[sourceRow].date) &&
           (search_.isEmpty() || source_->rows_[sourceRow].searched.contains(search_));
}

bool InvoiceListFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const InvoiceListModel::Row& a = source_->rows_[left.row()];
    const InvoiceListModel::Row& b = source_->rows_[right.row()];
    const int column = left.column();
    if (column == InvoiceListModel::CustomerColumn || column == InvoiceListModel::ReferenceColumn) {
        // Texts equal but for case fall back to the date key, which also holds the journal line.
        const int order = QString::compare(a.shown[column], b.shown[column], Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        return a.order[InvoiceListModel::DateColumn] < b.order[InvoiceListModel::DateColumn];
    }
    if (a.order[column] != b.order[column])
        return a.order[column] < b.order[column];
    return a.order[InvoiceListModel::DateColumn] < b.order[InvoiceListModel::DateColumn];
}
