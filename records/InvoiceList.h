#pragma once
// The printed invoices as a table for the "Printed Invoices" window: a model over the invoice
// store's list queries that fetches its rows a page at a time as the view shows them (number,
// date, customer, reference, total), sorted by any column through its index, kept to a period
// and to the searched words; and the turning of a typed search into what the store holds.
#include "records/InvoiceStore.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>

// The typed text as the store's query: the period and each word (split at blanks), found as
// typed in any column as shown (case and accents ignored), or as the amount the locale's money
// reader reads in it ("1.060,00" under de_DE).
InvoiceListQuery ListQuery(const QString& text, int year, int quarter, int month);

class InvoiceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NumberColumn,
        DateColumn,
        CustomerColumn,
        ReferenceColumn,
        TotalColumn,
        DueColumn,    // the due date, empty when none
        StatusColumn, // Open, Partly paid, Paid, Overdue, Credited, Refund due, Credit note
        OpenColumn,   // the amount still open (negative: owed back), empty for a credit note
        ColumnCount
    };
    // The rows fetched at a time.
    static constexpr int PageSize = 256;

    explicit InvoiceListModel(QObject* parent = nullptr);

    // Shows the rows of this query of the store (none without a store), from the first page,
    // sorted as last asked (newest first at the start).
    void SetQuery(const InvoiceStore* store, const InvoiceListQuery& query);
    // Lets go of the rows (and the store) while the window is hidden.
    void Clear();
    // The row's invoice (row < rowCount()).
    const InvoiceListRow& Row(int row) const { return rows_[row]; }
    // The number and the sums of the rows of the query, all of them, fetched or not.
    const InvoiceListSums& Sums() const { return sums_; }
    // Every row of the query, in the order shown (for the export).
    QList<InvoiceListRow> AllRows() const;

    // Sorts the rows by a column: numbers by day and serial within their year, dates and totals
    // by value, customers without regard to case and accents, references in their natural order
    // (R2 before R10), due dates and amounts open by value, the status with what is owed first
    // (InvoiceListOrder::Status); invoices alike in that column keep the order of printing.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void Requery();
    InvoiceListOrder Order() const;
    const InvoiceStore* store_ = nullptr;
    InvoiceListQuery query_;
    InvoiceListSums sums_;
    QList<InvoiceListRow> rows_;
    int sortColumn_ = DateColumn;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};
