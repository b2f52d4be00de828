#pragma once
// Keeps a window's layout in step with its size: when the window is resized, every child's
// geometry and font scale in proportion to the size the window was designed at. A control whose
// inner layout depends on its font (a grid's column widths and row heights, SetGridFormat) keeps
// it in step through its own font-change event, so the service needs to know no kind of control.
// The window's menu bar keeps its design font, and shrinks with the window below the design
// size, so that its texts keep their share of the window and no menu moves out of sight.
#include <QObject>
#include <QString>

class QWidget;

class ActiveResize : public QObject {
    Q_OBJECT
public:
    // First operation: called when the window is created. Records the design size and starts
    // following the window's size.
    static void FormCreated(QWidget* form, bool enabled, const QString& applicationKey);
    // Second operation: called when the window is deactivated. Brings the layout in step with
    // the current size.
    static void FormDeactivated(QWidget* form, bool enabled, const QString& applicationKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ActiveResize(QWidget* form);
    void record();
    void apply();
};
