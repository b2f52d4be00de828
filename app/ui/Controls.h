#pragma once
// Control services shared by the windows: text boxes with a character event and focus events,
// combo boxes with typable text, flat coloured buttons, default and cancel buttons, geometry in
// twips.
#include "app/Codepage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <functional>

class QPushButton;
class QTableWidget;
class QWidget;

// Puts one event filter of type F on the whole application, the first time it is asked for; it
// lives as long as the application does.
template <typename F> void InstallApplicationFilter() {
    static QPointer<F> filter;
    if (!filter && qApp) {
        filter = new F;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

// Twips (1440 per inch) to screen pixels at 96 dots per inch: 15 twips a pixel.
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}
QRect TwipsRect(int left, int top, int width, int height);
// Places a child at a position given in twips (Left, Top, Width, Height) within its container.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// A text box whose character event delivers the key's 8-bit code before insertion and lets a
// handler replace it (0 cancels the key). Codes: the windows-1252 code of a printable character,
// 8 backspace, 13 Enter, 1 to 26 Ctrl with a letter; a character outside the code page arrives as
// NotInCodePage. The handler also gets the key's own text (the character typed). focusGained and
// focusLost fire whatever moved the focus. The box holds one line: a line break or tab that a
// paste or a drop brings in becomes a space (OneLineText).
class LorvexTextBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int NotInCodePage = ::NotInCodePage;
    using CharHandler = std::function<int(int keyCode, const QString& keyText)>;

    explicit LorvexTextBox(QWidget* parent = nullptr);
    void SetCharHandler(CharHandler handler) { charHandler_ = std::move(handler); }
    // The 8-bit key code of a key press, or -1 when the key types no character.
    static int KeyCodeOf(const QKeyEvent* event);

signals:
    void focusGained();
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CharHandler charHandler_;
};

// Every combo box of the program, the toolkit's own in its dialogs included, takes the mouse
// wheel only while it has the keyboard focus, and the wheel never gives it the focus: scrolling
// past a box never changes its text. Put in place once, by the first window or combo box.
void KeepCombosFromTheWheel();

// Keeps a one-line box's text on one line as the user edits it: each line break (CR LF, CR or LF)
// or tab that arrives, as a paste or a drop does, becomes one space.
void KeepOnOneLine(QLineEdit* box);

// A combo box with typable text. Its text is exactly what was typed or picked: nothing completes
// a typed text from the list, and a typed text never joins the list; it stays on one line
// (KeepOnOneLine). entryPicked fires only when the user picks an entry of the open list (a click
// on it, or Enter on the entry the user moved to); a typed text that happens to equal an entry
// picks nothing.
class LorvexComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LorvexComboBox(QWidget* parent = nullptr);
    // The open list is a popup with the system's colours, not those of the combo's window. It
    // highlights the entry that equals the box's text, or none: Enter with none highlighted
    // closes the list and keeps the text.
    void showPopup() override;

signals:
    void entryPicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True from the user's pick gesture on the open list until the combo box has taken it.
    bool picking_ = false;
};

// Enter (Return or the keypad's) on the focused button presses it, and only it: the window's
// default button stays unpressed.
void PressOnEnter(QPushButton* button);

// A flat button that shows its own background colour instead of the system's button face;
// Enter presses it when it has the focus (PressOnEnter).
void MakeFlatButton(QPushButton* button, const QColor& colour);

// Enter clicks `button` while it is visible and enabled; Escape clicks the cancel button. While a
// drop-down list, a menu or another popup is open, Enter and Escape are the popup's own (they
// pick or close) and click neither button.
void SetDefaultButton(QWidget* window, QPushButton* button);
void SetCancelButton(QWidget* window, QPushButton* button);

// Colours of the buttons by role.
namespace ButtonColour {
inline const QColor Orange{255, 128, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor LightBlue{128, 128, 255};
inline const QColor Pink{255, 128, 128};
inline const QColor Green{0, 192, 0};
} // namespace ButtonColour

// A grid's headings from a heading format string: one segment a column, separated by "|", each
// an alignment character ("^" centre, "<" left, ">" right) followed by the heading text, blanks
// included. Each column is as wide as its heading text and each row as high as a line of text
// needs, both in the grid's font, and they follow the font whenever it changes (the resize
// service scales it with the window).
void SetGridFormat(QTableWidget* grid, const QString& format);

class QLabel;
// The small orange picture that several windows carry; it has no action.
QLabel* MakeOrangePicture(QWidget* parent, const QString& toolTip);
// A label with a caption at a position in twips.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                  int height);
// A label whose caption wraps within its design width; it grows downwards when the screen font
// needs more lines than the design's, never sideways over its neighbours.
QLabel* MakeWrappedLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                         int height);

// A caption without its access-key marks: "&Print" reads "Print", "&&" reads "&".
QString WithoutAccessKey(const QString& caption);
// Gives every control of the window that takes input or focus a name for screen readers (its
// accessible name), unless it has one: a button is named by its caption without the access-key
// mark; any other control by its label (the label whose buddy it is, else the label just above
// it or just left of it in the same container), else by its tooltip. A text box inside a combo
// box takes the combo box's name. Runs once the window's controls are made.
void NameControlsForScreenReaders(QWidget* window);
