/*
 * Builds the about box in code, placing its labels, lines, pictures and buttons at fixed positions
 * in twips. The address row is the exception: it is measured and laid out again once its labels
 * exist. One button opens the maker's site and leaves the box open, while the other closes it and
 * returns to the splash window.
 */
#include "app/ui/frmAbout.h"

#include "app/FileRoutines.h"
#include "app/ProgramInfo.h"
#include "app/ui/Controls.h"
#include "app/ui/Forms.h"
#include "app/ui/Startup.h"
#include "app/ui/frmSplash.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
// The three labels of the address row read as one sentence. The address is longer than its
// design width, so the labels are set one after another at their natural widths, starting at
// the design position and moved left, not past `left`, as far as needed to end by `right`.
void FlowSentence(std::initializer_list<QLabel*> labels, int left, int right) {
    // The first label sets the starting position and the gap, so the list must not be empty and
    // must be in reading order.
    int x = (*labels.begin())->x();
    int total = 0;
    const int gap = (*labels.begin())->fontMetrics().horizontalAdvance(u' ');
    for (QLabel* label : labels)
        total += label->sizeHint().width() + gap;
    // The loop adds a gap after the last label too. Widths of 100, 50 and 80 with a gap of 4 add
    // up to 242, and 238 after this.
    total -= gap;
    // With `left` 16, `right` 352 and a start of 54, a total of 238 stays at 54 and a total of 320
    // moves to 32. A total of 400 stops at 16 and runs past `right`.
    x = std::max(left, std::min(x, right - total));
    for (QLabel* label : labels) {
        label->setGeometry(x, label->y(), label->sizeHint().width(), label->height());
        x += label->width() + gap;
    }
}
} // namespace

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Ostrel Lorvex Free"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFont(QFont(QStringLiteral("Arial"), 8));

    lblTitle = MakeLabel(client, QStringLiteral("OSTREL LORVEX FREE"), 1268, 240, 3195, 315);
    lblTitle->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblDisclaimer =
        MakeLabel(client, QStringLiteral("............ is totally free."), 1657, 660, 2100, 285);
    lblDescription[1] =
        MakeWrappedLabel(client,
                         QStringLiteral("If you would like more features than OSTREL "
                                        "LORVEX FREE provides, visit our Website at") +
                             u' ' + MakerSiteAddress(),
                         600, 1170, 4665, 480);
    // The array indexes do not follow reading order: from left to right the row is 0, 3, 2, and
    // FlowSentence gets the labels in that order.
    lblDescription[0] = MakeLabel(client, MakerSiteAddress(), 810, 2040, 1200, 225);
    lblDescription[3] = MakeLabel(client, QStringLiteral("is a proud"), 2100, 2040, 840, 225);
    lblDescription[2] =
        MakeLabel(client, QStringLiteral("American Company !"), 3030, 2040, 1755, 225);
    FlowSentence({lblDescription[0], lblDescription[3], lblDescription[2]}, TwipsToPixels(240),
                 TwipsToPixels(5280));

    const QString dataFolder =
        QStringLiteral("Data folder: ") + QDir::toNativeSeparators(FileRoutines::ProgramFolder());
    // The label is made empty first because shortening the text needs its final width and font.
    lblDataFolder = MakeLabel(client, QString(), 240, 2300, 5040, 200);
    lblDataFolder->setText(lblDataFolder->fontMetrics().elidedText(dataFolder, Qt::ElideMiddle,
                                                                   lblDataFolder->width()));
    lblDataFolder->setToolTip(dataFolder);
    lblDataFolder->setAccessibleName(dataFolder);

    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(client);
        line->setFrameShape(QFrame::HLine);
        // The lines at 1800 and 2520 enclose the address row and the data folder, which ends at
        // 2300 + 200 = 2500, so a taller folder label would touch the lower line.
        PlaceTwips(line, 240, i == 0 ? 1800 : 2520, 5040, 30);
    }
    picIcon = MakeOrangePicture(client, QString());
    picIcon->setObjectName(QStringLiteral("picIcon"));
    PlaceTwips(picIcon, 240, 200, 700, 700);
    Image1 = MakeOrangePicture(client, QStringLiteral("Orange!"));
    PlaceTwips(Image1, 2400, 2700, 700, 700);

    cmdOK = new QPushButton(QStringLiteral("&Menu"), client);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PlaceTwips(cmdOK, 3960, 2940, 1260, 345);
    MakeFlatButton(cmdOK, ButtonColour::Orange);
    cmdVisit = new QPushButton(QStringLiteral("&Visit Now"), client);
    cmdVisit->setObjectName(QStringLiteral("cmdVisit"));
    PlaceTwips(cmdVisit, 540, 2940, 1260, 345);
    MakeFlatButton(cmdVisit, ButtonColour::Green);
    // cmdOK comes first in the keyboard order and is both the default and the cancel button.
    setTabOrder(cmdOK, cmdVisit);
    SetDefaultButton(this, cmdOK);
    SetCancelButton(this, cmdOK);

    connect(cmdVisit, &QPushButton::clicked, this,
            Guard([] { Startup::OpenWebPage(MakerSiteAddress()); }));
    // Nothing after the close uses this form. The splash window is created if none is open.
    connect(cmdOK, &QPushButton::clicked, this, Guard([this] {
                FormService::Close(this);
                FormService::Show(Forms::Splash());
            }));

    resize(TwipsToPixels(5500), TwipsToPixels(3500));
}

void frmAbout::FormCreated() {
    // With the focus here, Space also goes back to the splash window, as Enter does.
    cmdOK->setFocus();
}
