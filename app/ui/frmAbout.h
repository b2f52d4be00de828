#pragma once
// The about box: what the free program is, and a link to the maker's site.
#include "app/ui/FormService.h"

class QLabel;
class QPushButton;

class frmAbout : public LorvexForm {
    Q_OBJECT
public:
    frmAbout();

    QLabel* lblTitle = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* lblDescription[4] = {nullptr, nullptr, nullptr, nullptr};
    // "Data folder: " and the folder of the data files in use (elided to fit; whole as tooltip).
    QLabel* lblDataFolder = nullptr;
    QPushButton* cmdVisit = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* picIcon = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void FormCreated() override;
};
