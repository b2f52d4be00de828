#include "app/ui/ProgramStyle.h"

#include <QApplication>
#include <QDialog>
#include <QIconEngine>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <optional>

namespace {

// An icon that asks the style for its images the first time they are needed.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!icon_) {
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
            style_ = nullptr;
        }
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_; // empty until first needed
};

// Menus, popups and dialogs keep the system's colours whatever window they belong to: a black
// window with light-blue captions would otherwise pass its palette on to its menu bar, its
// context menus and its drop-down lists, and their texts would vanish into the background.
bool keepsSystemColours(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget) ||
           qobject_cast<const QDialog*>(widget) || widget->windowType() == Qt::Popup;
}

class LorvexStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (keepsSystemColours(widget))
            widget->setPalette(ProgramStyle::SystemPalette(widget));
    }
    using QProxyStyle::polish;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

QPointer<LorvexStyle> installed;

} // namespace

namespace ProgramStyle {

void Install() {
    if (installed && QApplication::style() == installed)
        return;
    // A fresh copy of the style the application chose (the user's choice, if any, included).
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    installed = new LorvexStyle(base);
    QApplication::setStyle(installed);
}

QStyle* BaseStyle() {
    return installed ? installed->baseStyle() : QApplication::style();
}

QPalette SystemPalette(const QWidget* widget) {
    QPalette palette = QApplication::palette(widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    return palette;
}

} // namespace ProgramStyle
