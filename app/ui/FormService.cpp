#include "app/ui/FormService.h"

#include "app/ui/ActiveResize.h"
#include "app/ui/Controls.h"
#include "app/ui/DesktopServices.h"
#include "app/ui/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QShortcutEvent>

namespace {
// The application key every window passes to the resize component.
const QString ApplicationKey = QStringLiteral("LorvexFree");
} // namespace

class FormServiceAccess {
public:
    static void created(LorvexForm* form) {
        ActiveResize::FormCreated(form, true, ApplicationKey);
        form->FormCreated();
    }
    static void activated(LorvexForm* form) { form->FormActivated(); }
    static void deactivated(LorvexForm* form) {
        ActiveResize::FormDeactivated(form, true, ApplicationKey);
        form->FormDeactivated();
    }
    static void markProgramClose(LorvexForm* form) { form->closedByProgram_ = true; }
};

namespace FormService {
namespace {
QList<QPointer<LorvexForm>> openForms;
QPointer<LorvexForm> activeForm;

void makeActive(LorvexForm* form) {
    if (activeForm == form)
        return;
    LorvexForm* previous = activeForm;
    activeForm = form;
    if (previous && !previous->isClosing())
        FormServiceAccess::deactivated(previous);
    FormServiceAccess::activated(form);
}
} // namespace

void Register(LorvexForm* form) {
    openForms.append(form);
    NameControlsForScreenReaders(form);
    FormServiceAccess::created(form);
}

void Show(LorvexForm* form) {
    form->show();
    form->raise();
    form->activateWindow();
    makeActive(form);
}

void Hide(LorvexForm* form) {
    form->hide();
    if (activeForm == form) {
        activeForm = nullptr;
        FormServiceAccess::deactivated(form);
    }
}

void Close(LorvexForm* form) {
    if (!form || form->isClosing())
        return;
    FormServiceAccess::markProgramClose(form);
    form->close();
}

QList<LorvexForm*> OpenForms() {
    QList<LorvexForm*> result;
    for (const auto& form : openForms)
        if (form)
            result.append(form);
    return result;
}

LorvexForm* ActiveForm() {
    return activeForm;
}

// Called by a window whose close has been accepted.
void Unregister(LorvexForm* form) {
    openForms.removeAll(form);
    if (activeForm == form)
        activeForm = nullptr;
}

// Called when Qt activates a window. Only a move from another visible window of the program
// changes the program's active window; a dialog closing over the window or a return from another
// application finds the window already active and changes nothing.
void UserActivated(LorvexForm* form) {
    if (form->isVisible() && !form->isClosing() && activeForm && activeForm != form &&
        activeForm->isVisible())
        makeActive(form);
}

} // namespace FormService

namespace {
// A button's access key (Alt+letter) moves the focus to the button and clicks it at once. Qt's
// own handling clicks about 100 ms later, so keys typed right after the access key would land
// in whatever box had the focus before the click moved it on.
class ImmediateAccessKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button)
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        if (!static_cast<QShortcutEvent*>(event)->isAmbiguous() && button->isEnabled())
            button->click();
        return true;
    }
};
} // namespace

LorvexForm::LorvexForm(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    DesktopServices::Install();
    InstallApplicationFilter<ImmediateAccessKeys>();
    KeepCombosFromTheWheel();
}

LorvexForm::~LorvexForm() {
    FormService::Unregister(this);
}

void LorvexForm::SetBusyPointer(bool busy) {
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

void LorvexForm::FormAboutToClose(CloseReason reason) {
    if (reason == CloseReason::User)
        Startup::EndProgram();
}

bool LorvexForm::FormMayClose(CloseReason) {
    return true;
}

void LorvexForm::closeEvent(QCloseEvent* event) {
    if (closing_ || askingToClose_) {
        event->ignore();
        return;
    }
    const CloseReason reason = event->spontaneous() ? CloseReason::User
                               : closedByProgram_   ? CloseReason::Program
                                                    : CloseReason::System;
    askingToClose_ = true;
    const bool mayClose = FormMayClose(reason);
    askingToClose_ = false;
    if (!mayClose) {
        closedByProgram_ = false;
        event->ignore();
        return;
    }
    closing_ = true;
    FormAboutToClose(reason);
    event->accept();
    FormService::Unregister(this);
    emit closing(reason);
}

bool LorvexForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !closing_)
        FormService::UserActivated(this);
    return QMainWindow::event(event);
}
