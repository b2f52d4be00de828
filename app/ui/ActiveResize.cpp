/*
 * Scales a window's widgets from a snapshot of their geometry and font sizes, kept per window in
 * one table shared by all windows. FormCreated takes the snapshot once, so the children must exist
 * and stand at their design places by then. Each later resize or deactivation computes the layout
 * afresh from that snapshot rather than from the current positions, so rounding errors do not
 * build up over many resizes.
 */
#include "app/ui/ActiveResize.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace {
struct Design {
    QRect geometry;
    // Stays 0 or below for a font sized in pixels (Qt reports -1), which apply then leaves alone.
    qreal pointSize = 0;
};
struct FormDesign {
    QSize size;
    QHash<QWidget*, Design> children;
    QPointer<QWidget> menuBar;
    qreal menuPointSize = 0;
};
QHash<QWidget*, FormDesign> designs;

QWidget* contentOf(QWidget* form) {
    if (auto* main = qobject_cast<QMainWindow*>(form); main && main->centralWidget())
        return main->centralWidget();
    return form;
}
// A widget that a control made for itself (a grid's headings, viewport and scroll bars, the
// edit box and list of a combo box, the clear button of an entry box): the control lays its
// parts out and they take its font, so scaling them directly would only fight the control's
// own layout.
bool isPartOfControl(const QWidget* widget, const QWidget* content) {
    // The walk stops at the content widget, so a scroll area that is itself the content does not
    // exclude its children.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != content;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) ||
            qobject_cast<const QComboBox*>(parent) ||
            qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QLineEdit*>(parent))
            return true;
    }
    return false;
}
} // namespace

ActiveResize::ActiveResize(QWidget* form) : QObject(form) {
    form->installEventFilter(this);
}

void ActiveResize::FormCreated(QWidget* form, bool enabled, const QString& applicationKey) {
    Q_UNUSED(applicationKey);
    // A window that already has a resizer keeps its first snapshot; a second one taken after a
    // resize would record the wrong design size.
    if (!enabled || !form || form->findChild<ActiveResize*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* resizer = new ActiveResize(form);
    resizer->record();
}

void ActiveResize::FormDeactivated(QWidget* form, bool enabled, const QString& applicationKey) {
    Q_UNUSED(applicationKey);
    if (!enabled || !form)
        return;
    if (auto* resizer = form->findChild<ActiveResize*>(QString(), Qt::FindDirectChildrenOnly))
        resizer->apply();
}

void ActiveResize::record() {
    auto* form = static_cast<QWidget*>(parent());
    QWidget* content = contentOf(form);
    FormDesign design;
    // The window's own size as set by its constructor: the size its layout was designed at.
    design.size = form->size();
    if (auto* main = qobject_cast<QMainWindow*>(form); main && main->menuWidget()) {
        design.menuBar = main->menuWidget();
        design.menuPointSize = design.menuBar->font().pointSizeF();
    }
    for (QWidget* child : content->findChildren<QWidget*>()) {
        // A child that is a window of its own has screen coordinates, which must not scale with
        // this form.
        if (child->isWindow() || isPartOfControl(child, content))
            continue;
        design.children.insert(child, {child->geometry(), child->font().pointSizeF()});
        connect(child, &QObject::destroyed, this,
                [form, child] { designs[form].children.remove(child); });
    }
    designs.insert(form, design);
    connect(form, &QObject::destroyed, [form] { designs.remove(form); });
}

void ActiveResize::apply() {
    auto* form = static_cast<QWidget*>(parent());
    const auto found = designs.constFind(form);
    // An empty design size would mean dividing by zero below.
    if (found == designs.constEnd() || found->size.isEmpty())
        return;
    const QSize now = form->size();
    const qreal sx = qreal(now.width()) / found->size.width();
    const qreal sy = qreal(now.height()) / found->size.height();
    if (sx <= 0 || sy <= 0)
        return;
    // The tighter direction sets the font: a window designed at 800 by 600 and now 1200 by 600 has
    // sx 1.5 and sy 1, so boxes widen while texts keep their size.
    const qreal fontScale = std::min(sx, sy);
    if (found->menuBar && found->menuPointSize > 0) {
        QFont font = found->menuBar->font();
        font.setPointSizeF(
            std::max<qreal>(1.0, found->menuPointSize * std::min<qreal>(1.0, fontScale)));
        found->menuBar->setFont(font);
    }
    for (auto it = found->children.constBegin(); it != found->children.constEnd(); ++it) {
        QWidget* child = it.key();
        const QRect g = it->geometry;
        // Geometry is relative to the parent, which is scaled too, so nested children take the
        // same factors without any correction for depth.
        child->setGeometry(qRound(g.x() * sx), qRound(g.y() * sy), qRound(g.width() * sx),
                           qRound(g.height() * sy));
        if (it->pointSize > 0) {
            // Starting from the current font keeps a later change such as bold; only the size
            // comes from the snapshot.
            QFont font = child->font();
            font.setPointSizeF(std::max<qreal>(1.0, it->pointSize * fontScale));
            child->setFont(font);
        }
    }
}

bool ActiveResize::eventFilter(QObject* watched, QEvent* event) {
    // The form already has its new size when this event arrives, and the event still goes on to
    // the form.
    if (watched == parent() && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
