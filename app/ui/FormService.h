#pragma once
// The program's windows: one base class with the window events the program relies on, and the
// service that keeps the list of open windows and the program's own notion of the active one.
//
// "Activated" fires when a window becomes the program's active window (it is shown, or the user
// moves to it from another of the program's windows). A message box or dialog closing over the
// window, or the user coming back from another application, does not activate it again.
//
// The bookkeeping every window shares is the service's: on creation the window registers with
// the resize component (ActiveResize, application key "LorvexFree"), on each deactivation its
// layout is brought in step with its size, and the user's close box ends the program. A window
// overrides the events only for what it does besides.
#include <QList>
#include <QMainWindow>

class QCloseEvent;

enum class CloseReason { User, Program, System };

class LorvexForm : public QMainWindow {
    Q_OBJECT
public:
    explicit LorvexForm(QWidget* parent = nullptr);
    ~LorvexForm() override;

    bool isClosing() const { return closing_; }
    // Busy (hourglass) or the ordinary arrow pointer over the whole window.
    void SetBusyPointer(bool busy);

signals:
    // Emitted when the window's close has been accepted, before it is destroyed.
    void closing(CloseReason reason);

protected:
    // Runs once, right after construction (FormService::Create) and the window's registration
    // with the resize component.
    virtual void FormCreated() {}
    virtual void FormActivated() {}
    // Runs after the resize component has brought the layout in step.
    virtual void FormDeactivated() {}
    // Asked before a close is accepted; false keeps the window open as it is. By default every
    // close goes ahead.
    virtual bool FormMayClose(CloseReason reason);
    // By default the user's close box (CloseReason::User) ends the program (EndProgram); a
    // close by the program or the system does nothing more.
    virtual void FormAboutToClose(CloseReason reason);

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class FormServiceAccess;
    bool closing_ = false;
    bool closedByProgram_ = false;
    // While FormMayClose asks the user, a second close (the close box again) waits for it.
    bool askingToClose_ = false;
};

namespace FormService {

// Creates a window without showing it and runs its created event.
template <typename T, typename... Args> T* Create(Args&&... args);

// Shows non-modal; raises activated when it becomes the program's active window.
void Show(LorvexForm* form);
// Hides; raises deactivated when it was the active window. Controls keep their state.
void Hide(LorvexForm* form);
// Closes by the program: about-to-close with CloseReason::Program, then the window is destroyed.
void Close(LorvexForm* form);

// Open windows in creation order (position 0 is the oldest).
QList<LorvexForm*> OpenForms();
LorvexForm* ActiveForm();

// The open instance of a window class, or nullptr.
template <typename T> T* Find() {
    for (LorvexForm* form : OpenForms())
        if (auto* typed = qobject_cast<T*>(form); typed && !form->isClosing())
            return typed;
    return nullptr;
}

// Internal: registers a freshly created window and runs its created event.
void Register(LorvexForm* form);

} // namespace FormService

template <typename T, typename... Args> T* FormService::Create(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    Register(form);
    return form;
}
