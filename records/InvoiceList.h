#pragma once
// The printed invoices as a table for the "Printed Invoices" window: a model over the invoice
// store's list queries that fetches its rows a page at a time as the view shows them (number,
// date, customer, reference, total), sorted by any column through its index, kept to a period
// and to the searched words; and the turning of a typed search into what the store holds.
#include "records/InvoiceStore.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <optional>

class QTimer;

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
    // The sums are added up a slice of about this many milliseconds at a time between the
    // events, the first slice within the query itself, from pieces of as many keys as the store
    // chooses, or of this many (tests make them small to see the sums being added up).
    static inline int SliceMs = 8;
    static inline qint64 FirstPiece = 0;

    explicit InvoiceListModel(QObject* parent = nullptr);

    // Shows the rows of this query of the store (none without a store), from the first page,
    // sorted as last asked (newest first at the start), and begins adding up their sums.
    void SetQuery(const InvoiceStore* store, const InvoiceListQuery& query);
    // Lets go of the rows (and the store) while the window is hidden.
    void Clear();
    // The row's invoice (row < rowCount()).
    const InvoiceListRow& Row(int row) const { return rows_[row]; }
    // The number and the sums of the rows of the query, all of them, fetched or not, once they
    // are added up (nullopt until then: a part of them is never given as the sums). After a
    // failure of the store, or without one, every sum is missing.
    std::optional<InvoiceListSums> Sums() const;
    // Why the store could not add up the sums (said once: emptied by reading it).
    QString TakeSumsFailure();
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

signals:
    // The sums of the query shown are added up (or failed), after the query itself or later.
    void SumsAddedUp();

private:
    // Reads the first page anew; with `sums`, begins adding up the sums anew too.
    void Requery(bool sums);
    // Adds up the next slice of the sums.
    void AddUp();
    InvoiceListOrder Order() const;
    // The store asked (and whether it is still there: the sums ask it between events).
    bool HasStore() const { return store_ && !storeAlive_.expired() && store_->isOpen(); }
    const InvoiceStore* store_ = nullptr;
    std::weak_ptr<const bool> storeAlive_;
    InvoiceListQuery query_;
    InvoiceListSumming summing_;
    QString sumsFailure_;
    QTimer* sumsTimer_ = nullptr;
    QList<InvoiceListRow> rows_;
    bool atEnd_ = true; // the last page is fetched
    int sortColumn_ = DateColumn;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};
