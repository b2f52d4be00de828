/*
 * Supplies the building blocks of the windows: placement in twips, a text box that offers typed
 * keys to a handler, buttons with window-wide keys, labels that grow to fit, and names for screen
 * readers. A key press goes from keyPressEvent through KeyCodeOf to the handler, whose answer
 * decides whether the key is swallowed, replaced or left to QLineEdit.
 * NameControlsForScreenReaders reads captions, buddies and geometry, so it has to run after the
 * controls have been created, captioned and placed.
 */
#include "app/Controls.h"

#include "app/Codepage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsRect(left, top, width, height));
}

LorvexTextBox::LorvexTextBox(QWidget* parent) : QLineEdit(parent) {}

// Backspace and Return are matched by key because their text is a control character, which the
// isPrint test below would turn into -1. Keys without printable text, such as the arrows, also
// give -1.
int LorvexTextBox::KeyCodeOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace)
        return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+V gives 22. Ctrl+H and Ctrl+M therefore share 8 and
    // 13 with Backspace and Return.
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
    // Without a code or a handler the key is edited as usual, so cursor keys still work in a box
    // that filters its input.
    if (code < 0 || !charHandler_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int result = charHandler_(code);
    if (result == 0) {
        event->accept();
        return;
    }
    // A handler that gets 97 ("a") and returns 65 has "A" inserted in its place, over any
    // selection. A different result outside 32 to 255 is ignored and the original key goes
    // through.
    if (result != code && result >= 32 && result <= 255) {
        insert(AnsiChar(result));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LorvexTextBox::focusInEvent(QFocusEvent* event) {
    // The base class runs first, so a selection made by a slot of focusGained is not overwritten
    // by QLineEdit's own select-all on tabbing in.
    QLineEdit::focusInEvent(event);
    emit focusGained();
}

void LorvexTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}

void MakeFlatButton(QPushButton* button, const QColor& colour) {
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                         "border: 1px solid #404040; }"
                                         "QPushButton:focus { border: 2px solid black; }"
                                         "QPushButton:disabled { color: #606060; }")
                              .arg(colour.name()));
}

namespace {
// The shortcut belongs to the window, while the connection is tied to the button, so a deleted
// button is never clicked. Two active shortcuts with the same keys in one window are ambiguous,
// and Qt then does not emit activated; give a window one default and one cancel button.
void clickWhenAvailable(QWidget* window, QPushButton* button, const QKeySequence& keys) {
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}
} // namespace

// Return and the keypad's Enter are different keys to Qt, so each needs its own shortcut.
void SetDefaultButton(QWidget* window, QPushButton* button) {
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Return));
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Enter));
}

void SetCancelButton(QWidget* window, QPushButton* button) {
    clickWhenAvailable(window, button, QKeySequence(Qt::Key_Escape));
}

QLabel* MakeOrangePicture(QWidget* parent, const QString& toolTip) {
    QPixmap pixmap(40, 40);
    // A new pixmap's pixels are undefined until filled; clearing them keeps the area around the
    // drawing see-through.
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
    // The height needed depends on the final width and on word wrap, so both are set before this.
    // The label only grows, never shrinks.
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height())
        label->resize(label->width(), needed);
    return label;
}

QString WithoutAccessKey(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    // A single "&" is dropped and a double one becomes a literal "&": "&Save" gives "Save", "A &&
    // B" gives "A & B". A lone "&" at the end disappears.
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
    // One more than the reach, so that a gap of 100 still counts and 101 does not. On equal gaps
    // the earlier label in the list stays.
    int bestGap = ReachBeside + 1;
    for (QLabel* label : labels) {
        // Geometry is relative to the parent, so positions can be compared only between widgets in
        // the same container.
        if (label->parentWidget() != control->parentWidget() || label->text().trimmed().isEmpty())
            continue;
        const QRect caption = label->geometry();
        int gap = bestGap;
        const bool overlapsSideways = caption.left() < box.right() && caption.right() > box.left();
        const bool sameRow = caption.top() < box.bottom() && caption.bottom() > box.top();
        // Edges may overlap by up to 2 pixels, which makes the gap slightly negative. For a box
        // with its top at 100 and left at 200, a caption above ending at 95 has gap 5 and beats
        // one on the row ending at 150, with gap 50. A label that fits no case keeps gap equal to
        // bestGap and cannot win.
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

// Sources are tried in order until one gives text: a button's own caption, a label's buddy link,
// the nearest label, then the tool tip. Existing names are kept, and a control for which all of
// them are empty stays unnamed.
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
        // In an editable combo box the focus sits in the inner line edit, which the loop skips, so
        // it gets the same name here.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(name);
    }
}
