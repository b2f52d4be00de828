#pragma once
// The journal's invoices as a table for the "Printed Invoices" window: a model of the journal's
// lines (number, date, customer, reference, total) and the filter in front of it, which keeps
// the invoices of a period that hold the searched text, sorts them and adds them up. Both are
// plain models, so the window shows tens of thousands of invoices without a widget per row.
#include "invoice/InvoiceJournal.h"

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

    // Shows these invoices, in the journal's order.
    void SetEntries(QList<InvoiceArchive::JournalEntry> entries);
    const InvoiceArchive::JournalEntry& Entry(int row) const { return entries_[row]; }
    // The years of the invoices, newest first.
    QList<int> Years() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    friend class InvoiceListFilter;
    // Per row: the texts shown, the text searched (every shown text and the journal's own date
    // and total, case folded) and the sort keys of the columns.
    struct Row {
        std::array<QString, ColumnCount> shown;
        QString searched;
        std::array<qint64, ColumnCount> order{};
    };
    QList<InvoiceArchive::JournalEntry> entries_;
    QList<Row> rows_;
};

class InvoiceListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit InvoiceListFilter(InvoiceListModel* source, QObject* parent = nullptr);

    // Keeps the invoices holding this text in any column (case ignored); an empty text keeps all.
    void SetSearch(const QString& text);
    void SetPeriod(const InvoiceArchive::Period& period);
    // The invoice of a row of the filter.
    const InvoiceArchive::JournalEntry& Entry(int row) const;
    // The sums of the invoices kept.
    InvoiceArchive::JournalSums Sums() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    InvoiceListModel* source_;
    QString search_; // case folded
    InvoiceArchive::Period period_;
};
