#include "records/InvoiceList.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

using namespace InvoiceJournal;

namespace {
// The order of an invoice number "day-serial" within its year: 352-1 before 352-10 before 353-1.
// A number of another shape sorts before the others, by its journal line.
qint64 NumberOrder(const JournalEntry& entry) {
    const QString number = entry.text(InvoiceJournal::NumberColumn);
    const qsizetype dash = number.indexOf(u'-');
    bool dayOk = false, serialOk = false;
    const qint64 day = QStringView(number).left(dash).toLongLong(&dayOk);
    const qint64 serial = QStringView(number).mid(dash + 1).toLongLong(&serialOk);
    if (dash < 0 || !dayOk || !serialOk || day < 0 || day > 999 || serial < 0 || serial > 99999)
        return entry.line;
    const qint64 year = entry.date.isValid() ? entry.date.year() : 0;
    // Room for a million journal lines after the number, so that repeats keep their order.
    return ((((year * 1000 + day) * 100000) + serial) << 20) + entry.line;
}

// The text case folded, ASCII letters folded in place (what nearly every journal holds). The
// blanks that cannot break, which a currency's amount may hold ("1.060,00 €"), count as the
// blank a user types.
QString Folded(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            text = text.toCaseFolded();
            for (QChar& blank : text)
                if (blank == QChar::Nbsp || blank == QChar(0x202F))
                    blank = u' ';
            return text;
        }
        if (u >= u'A' && u <= u'Z')
            c = QChar(u + (u'a' - u'A'));
    }
    return text;
}
} // namespace

InvoiceListModel::InvoiceListModel(QObject* parent) : QAbstractTableModel(parent) {}

void InvoiceListModel::SetEntries(QList<JournalEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    rows_.clear();
    rows_.reserve(entries_.size());
    totals_ = QList<QString>(entries_.size());
    searched_ = QList<QString>(entries_.size());
    const QLocale locale;
    QHash<qint64, QString> dates; // a journal holds a few hundred days, not a date a line
    for (const JournalEntry& entry : entries_) {
        Row row;
        if (entry.date.isValid()) {
            QString& shown = dates[entry.date.toJulianDay()];
            if (shown.isEmpty())
                shown = locale.toString(entry.date, QLocale::ShortFormat);
            row.date = shown;
        } else {
            row.date = entry.text(InvoiceJournal::DateColumn);
        }
        const qint64 line = entry.line;
        row.order[NumberColumn] = NumberOrder(entry);
        row.order[DateColumn] =
            ((entry.date.isValid() ? entry.date.toJulianDay() : 0) << 20) + line;
        row.order[TotalColumn] = entry.amountsRead ? entry.amounts[TotalSum].units() : 0;
        rows_ << std::move(row);
    }
    order_.resize(entries_.size());
    std::iota(order_.begin(), order_.end(), 0);
    Sort();
    endResetModel();
}

void InvoiceListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    Sort();
    endResetModel();
}

void InvoiceListModel::Sort() {
    const int column = sortColumn_;
    const auto less = [this, column](int a, int b) {
        const Row& x = rows_[a];
        const Row& y = rows_[b];
        if (column == CustomerColumn || column == ReferenceColumn) {
            const auto field = column == CustomerColumn ? InvoiceJournal::CustomerColumn
                                                        : InvoiceJournal::ReferenceColumn;
            const int order = QString::compare(entries_[a].text(field), entries_[b].text(field),
                                               Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        } else if (x.order[column] != y.order[column]) {
            return x.order[column] < y.order[column];
        }
        return x.order[DateColumn] < y.order[DateColumn];
    };
    if (sortOrder_ == Qt::AscendingOrder)
        std::sort(order_.begin(), order_.end(), less);
    else
        std::sort(order_.begin(), order_.end(), [&less](int a, int b) { return less(b, a); });
}

QList<int> InvoiceListModel::Years() const {
    QList<int> years;
    for (const JournalEntry& entry : entries_)
        if (entry.date.isValid() && !years.contains(entry.date.year()))
            years << entry.date.year();
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

int InvoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int InvoiceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= order_.size())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == TotalColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const int i = order_[index.row()];
    const JournalEntry& entry = entries_[i];
    switch (index.column()) {
    case NumberColumn:
        return entry.text(InvoiceJournal::NumberColumn);
    case DateColumn:
        return rows_[i].date;
    case CustomerColumn:
        return entry.text(InvoiceJournal::CustomerColumn);
    case ReferenceColumn:
        return entry.text(InvoiceJournal::ReferenceColumn);
    case TotalColumn:
        return ShownTotal(i);
    default:
        return {};
    }
}

const QString& InvoiceListModel::ShownTotal(int i) const {
    if (totals_[i].isEmpty()) {
        const JournalEntry& entry = entries_[i];
        totals_[i] = entry.amountsRead ? FormatCurrency(entry.amounts[TotalSum])
                                       : entry.text(InvoiceJournal::TotalColumn);
    }
    return totals_[i];
}

const QString& InvoiceListModel::Searched(int i) const {
    QString& searched = searched_[i];
    if (searched.isNull()) {
        // One case-folded text, so that a keystroke costs one search per invoice.
        const JournalEntry& entry = entries_[i];
        const QString texts[] = {entry.text(InvoiceJournal::NumberColumn),
                                 rows_[i].date,
                                 entry.text(InvoiceJournal::DateColumn),
                                 entry.text(InvoiceJournal::CustomerColumn),
                                 entry.text(InvoiceJournal::ReferenceColumn),
                                 entry.text(InvoiceJournal::TotalColumn),
                                 ShownTotal(i)};
        qsizetype size = 0;
        for (const QString& text : texts)
            size += text.size() + 1;
        searched.reserve(size);
        for (const QString& text : texts)
            searched.append(text).append(u'\n');
        searched = Folded(std::move(searched));
    }
    return searched;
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
    setSourceModel(source);
}

void InvoiceListFilter::sort(int column, Qt::SortOrder order) {
    source_->sort(column, order);
}

void InvoiceListFilter::SetSearch(const QString& text) {
    // Each word is looked for on its own, so a name and a reference typed together find the
    // invoice that has both; blanks around and between the words count for nothing.
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList words = Folded(text).split(blanks, Qt::SkipEmptyParts);
    if (words == words_)
        return;
    words_ = std::move(words);
    Refilter();
}

void InvoiceListFilter::Refilter() {
    // The rows filtered anew as one change of the layout: refiltering in place would tell the
    // view of every run of rows that came or went, which for tens of thousands of scattered
    // invoices costs more than the filtering.
    invalidate();
}

void InvoiceListFilter::SetPeriod(const Period& period) {
    if (period == period_)
        return;
    period_ = period;
    Refilter();
}

const JournalEntry& InvoiceListFilter::Entry(int row) const {
    return source_->Entry(mapToSource(index(row, 0)).row());
}

JournalSums InvoiceListFilter::Sums() const {
    JournalSums sums;
    for (int row = 0, rows = rowCount(); row < rows; ++row)
        sums.add(Entry(row));
    return sums;
}

bool InvoiceListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const int i = source_->order_[sourceRow];
    const JournalEntry& entry = source_->entries_[i];
    if (!period_.contains(entry.date))
        return false;
    if (words_.isEmpty())
        return true; // no search texts made before the first word is typed
    const QString& searched = source_->Searched(i);
    return std::all_of(words_.cbegin(), words_.cend(),
                       [&searched](const QString& word) { return searched.contains(word); });
}
