/*
 * Wraps the application's widget style in a proxy that postpones loading one standard icon.
 * Install() builds the proxy around a new base style and hands it to QApplication; a request for
 * the toolbar extension icon then gets a DeferredIconEngine, which fetches the image from the base
 * style on first use. Install() and BaseStyle() share the installed pointer, which turns null if
 * Qt destroys the proxy.
 */
#include "app/ProgramStyle.h"

#include <QApplication>
#include <QIconEngine>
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
    // Drawing, size and null queries all come through here, so even isNull() loads the icon. The
    // optional tells "not fetched yet" from "fetched but empty"; if the style is destroyed before
    // the first use, an empty icon is kept.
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

class LorvexStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // The engine gets baseStyle() because this style, asked again without an option, would
        // return another deferred icon, without end. A request with an option is answered at once,
        // as the engine keeps none to pass on.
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
    // The proxy takes ownership of base, and setStyle() takes ownership of the proxy.
    installed = new LorvexStyle(base);
    QApplication::setStyle(installed);
}

QStyle* BaseStyle() {
    return installed ? installed->baseStyle() : QApplication::style();
}

} // namespace ProgramStyle
