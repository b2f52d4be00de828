#pragma once
// The setup window's "European Details" page: the business's tax and payment details of
// BusinessDetails.ini, each in a box (a country, the e-invoice format and the untaxed category
// from lists), with access keys and names for screen readers.
#include "settings/BusinessDetails.h"

#include <QHash>
#include <QWidget>

class QComboBox;

class BusinessDetailsPage : public QWidget {
    Q_OBJECT
public:
    explicit BusinessDetailsPage(QWidget* parent = nullptr);

    // Shows the details.
    void Put(const BusinessDetailsRecord& record);
    // The details as the boxes hold them.
    BusinessDetailsRecord Typed() const;
    // The box of a key of BusinessDetailKeys() ("Payment/Iban").
    QWidget* Box(const QString& key) const { return boxes_.value(key); }
    // Puts the focus in the box of the key, its text selected.
    void FocusBox(const QString& key);

private:
    QHash<QString, QWidget*> boxes_;
};
