#include "support/WindowTestSupport.h"

#include "app/FormService.h"
#include "app/Startup.h"

#include <QCoreApplication>

void ResetProgramState() {
    const QList<LorvexForm*> forms = FormService::OpenForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        FormService::Close(*it);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LorvexRoutines::ResetProgramEndedForTests();
    ResetCoreState();
}
