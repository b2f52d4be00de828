/*
 * Filters the keypad keys of number boxes so that the decimal key types the locale's separator,
 * and shows refusal reasons below a box.
 */
#include "app/ui/KeyFilterBoxes.h"

#include "app/VerifyData.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace VerifyData {
namespace {
class NumberKeys : public QObject {
public:
    explicit NumberKeys(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::KeypadModifier) || box_->isReadOnly())
            return false;
        const QString text = NumberKeyText(key->text(), true);
        // Keys that need no translation go on to the box as usual.
        if (text == key->text())
            return false;
        // Inserting replaces the selection as typing would; answering true stops the original
        // character from being typed as well.
        box_->insert(text);
        return true;
    }

private:
    QLineEdit* box_;
};
} // namespace

void MakeNumberBox(QLineEdit* box) {
    box->installEventFilter(new NumberKeys(box));
}

void ShowRefusalTip(QWidget* box, const QString& reason) {
    if (!box || reason.isEmpty())
        return;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), reason, box);
}
} // namespace VerifyData
