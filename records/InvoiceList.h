#pragma once
// The journal's invoices as a table for the "Printed Invoices" window: a model of the journal's
// lines (number, date, customer, reference, total) and the filter in front of it, which keeps
// the invoices of a period that hold the searched text, sorts them and adds them up. Both are
// plain models, so the window shows tens of thousands of invoices without a widget per row.
#include "records/InvoiceJournal.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

class InvoiceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NumberColumn,
        DateColumn,
        CustomerColumn,
        ReferenceColumn,
        TotalColumn,
        ColumnCount
    };

    explicit InvoiceListModel(QObject* parent = nullptr);

    // Shows these invoices (in the journal's order), sorted as last asked, newest first at the
    // start.
    void SetEntries(QList<InvoiceJournal::JournalEntry> entries);
    // The invoice of a row.
    const InvoiceJournal::JournalEntry& Entry(int row) const { return entries_[order_[row]]; }
    // The years of the invoices, newest first.
    QList<int> Years() const;
    // Sorts the rows by a column: numbers by day and serial within their year, dates and totals
    // by value, texts without regard to case; invoices alike in that column keep the order of
    // printing.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    friend class InvoiceListFilter;
    void Sort();
    // The total of an invoice as shown, made when first asked for.
    const QString& ShownTotal(int entry) const;
    // The text an invoice is searched in, made at its first search: the number, the date as
    // shown and as the journal writes it, customer, reference and the total as shown and as the
    // journal writes it, case folded.
    const QString& Searched(int entry) const;
    // Per invoice: the date as shown and the sort keys of the columns that sort by number.
    struct Row {
        QString date;
        std::array<qint64, ColumnCount> order{};
    };
    QList<InvoiceJournal::JournalEntry> entries_;
    QList<Row> rows_;
    mutable QList<QString> totals_;
    mutable QList<QString> searched_;
    QList<int> order_; // the entries in the order shown
    int sortColumn_ = DateColumn;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

class InvoiceListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit InvoiceListFilter(InvoiceListModel* source, QObject* parent = nullptr);

    // Keeps the invoices holding every word of this text (split at blanks), each in any of
    // their number, date or total (as shown, "$1,060.00", or as the journal writes it,
    // "1060.00"), customer or reference, case ignored: "quill 2026" finds Ada Quill's invoices
    // of 2026. A text of no words keeps all.
    void SetSearch(const QString& text);
    void SetPeriod(const InvoiceJournal::Period& period);
    // The invoice of a row of the filter.
    const InvoiceJournal::JournalEntry& Entry(int row) const;
    // The sums of the invoices kept.
    InvoiceJournal::JournalSums Sums() const;
    // Sorting is the model's own (one sort of its rows, not one of the filter's mapping); the
    // filter keeps the model's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void Refilter();
    InvoiceListModel* source_;
    QStringList words_; // case folded, each looked for on its own
    InvoiceJournal::Period period_;
};
