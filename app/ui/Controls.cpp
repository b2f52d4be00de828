#include "app/ui/Controls.h"

#include "app/Codepage.h"
#include "app/ui/ProgramStyle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsRect(left, top, width, height));
}

void KeepOnOneLine(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString oneLine = OneLineText(text);
        if (oneLine == text)
            return;
        // The caret stays after the same character it followed.
        const int caret = box->cursorPosition();
        const int before = static_cast<int>(OneLineText(text.left(caret)).size());
        box->setText(oneLine);
        box->setCursorPosition(before);
    });
}

LorvexTextBox::LorvexTextBox(QWidget* parent) : QLineEdit(parent) {
    KeepOnOneLine(this);
}

int LorvexTextBox::KeyCodeOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace)
        return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint())
        return -1;
    const int code = AnsiCode(text.toUcs4().front());
    return code < 0 ? NotInCodePage : code;
}

void LorvexTextBox::keyPressEvent(QKeyEvent* event) {
    const int code = KeyCodeOf(event);
    if (code < 0 || !charHandler_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int result = charHandler_(code, event->text());
    if (result == 0) {
        event->accept();
        return;
    }
    if (result != code && result >= 32 && result <= 255) {
        insert(AnsiChar(result));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LorvexTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusGained();
}

void LorvexTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}

namespace {
// The toolkit's combo box changes its entry on the wheel even without the focus, and its wheel
// focus policy hands it the focus, so the digits typed next land in it. A strong focus policy
// keeps the focus where it is (the toolkit gives the wheel's focus before any filter sees the
// event); the filter drops the wheel over a box that has not got the focus.
class ComboWheelNeedsFocus : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
            return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo)
            return false;
        if (event->type() == QEvent::Polish) {
            if (combo->focusPolicy() == Qt::WheelFocus)
                combo->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        return !combo->hasFocus();
    }
};
} // namespace

void KeepCombosFromTheWheel() {
    InstallApplicationFilter<ComboWheelNeedsFocus>();
}

LorvexComboBox::LorvexComboBox(QWidget* parent) : QComboBox(parent) {
    KeepCombosFromTheWheel();
    setFocusPolicy(Qt::StrongFocus);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The toolkit's completer would finish a typed "1" as "10" from the list.
    setCompleter(nullptr);
    KeepOnOneLine(lineEdit());
    // The list takes the user's pick (a click or Enter) in its own event filter and then
    // reports it as activated. The same signal also comes when editing ends on a text that
    // equals an entry, so only an activation that follows a pick gesture counts.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!picking_)
            return;
        picking_ = false;
        emit entryPicked(index);
    });
}

void LorvexComboBox::showPopup() {
    // The toolkit hands the combo's own colours on to its list whenever they change.
    QWidget* popup = view()->window();
    popup->setPalette(ProgramStyle::SystemPalette(popup));
    QComboBox::showPopup();
    // The toolkit highlights the combo's last current entry, whatever the box now says, and
    // Enter would put it in place of the typed text.
    const int equal = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    view()->setCurrentIndex(equal >= 0 ? model()->index(equal, modelColumn(), rootModelIndex())
                                       : QModelIndex());
}

bool LorvexComboBox::eventFilter(QObject* watched, QEvent* event) {
    bool gesture = false;
    if (watched == view() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        gesture = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (gesture && !view()->currentIndex().isValid()) {
            // Nothing highlighted: Enter closes the list and the text stays as it is.
            if (event->type() == QEvent::KeyPress)
                hidePopup();
            event->accept();
            return true;
        }
    } else if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        gesture = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    if (gesture && view()->isVisible()) {
        // The list handles the gesture right after this filter, within the same event; a
        // gesture that picked nothing is forgotten before the next event.
        picking_ = true;
        QTimer::singleShot(0, this, [this] { picking_ = false; });
    }
    return QComboBox::eventFilter(watched, event);
}

namespace {
// Enter on a focused button presses that button, as Space does. The key is claimed in the
// shortcut-override step so that it reaches only this button and never also the window's
// default button. A held key presses once.
class EnterPressesButton : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) ||
            (keyEvent->modifiers() & ~Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        event->accept();
        if (type == QEvent::KeyPress && !keyEvent->isAutoRepeat())
            static_cast<QPushButton*>(watched)->click();
        return true;
    }
};
} // namespace

void PressOnEnter(QPushButton* button) {
    static EnterPressesButton* const filter = new EnterPressesButton;
    button->installEventFilter(filter);
}

void MakeFlatButton(QPushButton* button, const QColor& colour) {
    PressOnEnter(button);
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                         "border: 1px solid #404040; }"
                                         "QPushButton:focus { border: 2px solid black; }"
                                         "QPushButton:disabled { color: #606060; }")
                              .arg(colour.name()));
}

namespace {
// While a popup is open (a combo box's list, a context menu, a menu of the menu bar), Enter and
// Escape belong to it. A window shortcut would otherwise take them first, since the toolkit
// matches the window's shortcuts while one of its popups is open: Escape meant to close a list
// would click the window's cancel button. Claiming the keys in the shortcut-override step hands
// them to the popup as ordinary key presses.
class PopupKeysFirst : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
                event->accept();
        }
        return QObject::eventFilter(watched, event);
    }
};

void clickWhenAvailable(QWidget* window, QPushButton* button, const QKeySequence& keys) {
    InstallApplicationFilter<PopupKeysFirst>();
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}
} // namespace

void SetDefaultButton(QWidget* window, QPushButton* button) {
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Return));
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Enter));
}

void SetCancelButton(QWidget* window, QPushButton* button) {
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Escape));
}

namespace {
// Each column as wide as its heading text and each row as high as one line of text, in the
// grid's font. A column also takes the heading section's own margins, within which the heading
// draws its text (a text wider than that is cut short); the widest column, padded with blanks
// in its heading, gives those margins back to keep the grid as wide as its headings' texts, and
// keeps room for its text without the blanks. The row height is set once per font rather than
// measured from the cells, so posting a line costs the same at row 50 as at row 1.
void fitGridToFont(QTableWidget* grid) {
    const QFontMetrics metrics(grid->font());
    const QHeaderView* header = grid->horizontalHeader();
    const int columns = grid->columnCount();
    QStringList texts;
    QList<int> textWidths, widths;
    int widest = 0;
    for (int column = 0; column < columns; ++column) {
        const QTableWidgetItem* heading = grid->horizontalHeaderItem(column);
        texts << (heading ? heading->text() : QString());
        textWidths << metrics.horizontalAdvance(texts.back());
        widths << std::max(textWidths.back(), header->sectionSizeHint(column));
        if (textWidths.back() > textWidths[widest])
            widest = column;
    }
    if (columns == 0)
        return;
    int margins = 0;
    for (int column = 0; column < columns; ++column)
        if (column != widest)
            margins += widths[column] - textWidths[column];
    const int least =
        widths[widest] - textWidths[widest] + metrics.horizontalAdvance(texts[widest].trimmed());
    widths[widest] = std::max(least, textWidths[widest] - margins);
    for (int column = 0; column < columns; ++column)
        grid->setColumnWidth(column, widths[column]);
    // The cell's text margin above and below the line, as the item view draws it.
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
}

// Keeps a grid's columns and rows in step with its font, whoever changes it.
class GridFollowsFont : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            fitGridToFont(static_cast<QTableWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SetGridFormat(QTableWidget* grid, const QString& format) {
    const QStringList segments = format.split(u'|');
    grid->setColumnCount(int(segments.size()));
    for (int column = 0; column < segments.size(); ++column) {
        const QString& segment = segments[column];
        const QChar alignment = segment.isEmpty() ? QChar(u'^') : segment.front();
        auto* heading = new QTableWidgetItem(segment.mid(1));
        heading->setTextAlignment(alignment == u'<'   ? Qt::AlignLeft | Qt::AlignVCenter
                                  : alignment == u'>' ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignCenter);
        grid->setHorizontalHeaderItem(column, heading);
    }
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    fitGridToFont(grid);
    grid->installEventFilter(new GridFollowsFont(grid));
}

QLabel* MakeOrangePicture(QWidget* parent, const QString& toolTip) {
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ButtonColour::Orange);
    painter.setPen(QPen(QColor(200, 90, 0), 2));
    painter.drawEllipse(4, 6, 32, 32);
    painter.setBrush(QColor(0, 150, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(18, 1, 10, 6);
    painter.end();
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(pixmap);
    picture->setToolTip(toolTip);
    return picture;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                  int height) {
    auto* label = new QLabel(caption, parent);
    PlaceTwips(label, left, top, width, height);
    // Screen fonts differ from the design's: never clip a one-line caption.
    if (label->sizeHint().width() > label->width())
        label->resize(label->sizeHint().width(), label->height());
    return label;
}

QLabel* MakeWrappedLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                         int height) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    PlaceTwips(label, left, top, width, height);
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height())
        label->resize(label->width(), needed);
    return label;
}

QString WithoutAccessKey(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                result += caption[++i];
            continue;
        }
        result += caption[i];
    }
    return result;
}

namespace {

// How far a label may stand from the control it names, in pixels: a caption stands just above
// its box, or on the same row before it (or after it, as "% if Paid in" after its combo box),
// across a wider gap.
constexpr int ReachAbove = 20;
constexpr int ReachBeside = 100;

// The label beside a control in the same container: just above it, overlapping it sideways, or
// on the same row to its left or right. The nearest wins.
QLabel* LabelBeside(QWidget* control, const QList<QLabel*>& labels) {
    const QRect box = control->geometry();
    QLabel* best = nullptr;
    int bestGap = ReachBeside + 1;
    for (QLabel* label : labels) {
        if (label->parentWidget() != control->parentWidget() || label->text().trimmed().isEmpty())
            continue;
        const QRect caption = label->geometry();
        int gap = bestGap;
        const bool overlapsSideways = caption.left() < box.right() && caption.right() > box.left();
        const bool sameRow = caption.top() < box.bottom() && caption.bottom() > box.top();
        if (overlapsSideways && caption.bottom() <= box.top() + 2 &&
            box.top() - caption.bottom() <= ReachAbove)
            gap = box.top() - caption.bottom();
        else if (sameRow && caption.right() <= box.left() + 2)
            gap = box.left() - caption.right();
        else if (sameRow && caption.left() >= box.right() - 2)
            gap = caption.left() - box.right();
        if (gap < bestGap) {
            bestGap = gap;
            best = label;
        }
    }
    return best;
}

QString LabelText(const QLabel* label) {
    return WithoutAccessKey(label->text()).simplified();
}

} // namespace

void NameControlsForScreenReaders(QWidget* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (qobject_cast<QLabel*>(control) || !control->accessibleName().isEmpty() ||
            control->focusPolicy() == Qt::NoFocus)
            continue;
        if (qobject_cast<QComboBox*>(control->parentWidget()))
            continue; // named with its combo box below
        QString name;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            name = WithoutAccessKey(button->text());
        if (name.isEmpty()) {
            for (QLabel* label : labels)
                if (label->buddy() == control)
                    name = LabelText(label);
        }
        if (name.isEmpty()) {
            if (QLabel* label = LabelBeside(control, labels)) {
                name = LabelText(label);
                // As its buddy the label is also the control's label relation, through which a
                // screen reader names a combo box. A caption with an "&" would turn it into an
                // access key, so such a label is left as it is.
                if (!label->buddy() && !label->text().contains(u'&'))
                    label->setBuddy(control);
            }
        }
        if (name.isEmpty())
            name = control->toolTip();
        if (name.isEmpty())
            continue;
        control->setAccessibleName(name);
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(name);
    }
}
