#include "editor/platform/EditorStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace zev::editor {

namespace {

// The base style's icon, made on first use and shared by the copies of the icon.
struct DeferredIcon {
    QPointer<const QStyle> Style;
    QStyle::StandardPixmap Which = QStyle::SP_ToolBarHorizontalExtensionButton;
    std::optional<QStyleOption> Option;
    QPointer<const QWidget> Widget;
    std::optional<QIcon> Made;

    const QIcon& Get()
    {
        if (!Made) {
            const QStyle* style = Style ? Style.data() : QApplication::style();
            Made = style ? style->standardIcon(Which, Option ? &*Option : nullptr, Widget.data()) : QIcon();
        }
        return *Made;
    }
};

// Every call is answered by the made icon as its own engine would answer it. At a device pixel
// ratio of 1, QIcon hands each call to its engine unchanged; above 1 the sizes asked for are
// already in device pixels, so the made icon is asked at a ratio of 1 and the pixmap's size is
// its actual size.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredIcon> icon) : Icon(std::move(icon)) {}

    QIconEngine* clone() const override { return new DeferredIconEngine(Icon); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon->Get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (qApp->devicePixelRatio() <= 1.0)
            return Icon->Get().actualSize(size, mode, state);
        return Icon->Get().pixmap(size, 1.0, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon->Get().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon->Get().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon->Get().availableSizes(mode, state);
    }
    // The extension buttons' icons are part of Qt: asking would read them.
    bool isNull() override { return Icon->Made ? Icon->Made->isNull() : false; }
    QString iconName() override { return Icon->Get().name(); }

private:
    std::shared_ptr<DeferredIcon> Icon;
};

} // namespace

EditorStyle::EditorStyle(QStyle* base) : QProxyStyle(base) {}

void EditorStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element != CE_ToolBar || !option || !painter) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Strips along the shading's lines: no strip holds more than 96 spans of a line. Across them
    // the background's gradient is constant, so cutting it does not change how it is worked out.
    constexpr int Strip = 64;
    const bool horizontal = option->state & State_Horizontal;
    const QRect r = option->rect;
    for (int from = 0; from < (horizontal ? r.width() : r.height()); from += Strip) {
        painter->save();
        painter->setClipRect(horizontal ? QRect(r.left() + from, r.top(), Strip, r.height())
                                        : QRect(r.left(), r.top() + from, r.width(), Strip),
                             Qt::IntersectClip);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
}

QIcon EditorStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // Only a plain option can be kept for later as it is.
    if ((option && option->type != QStyleOption::SO_Default) ||
        (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton))
        return QProxyStyle::standardIcon(which, option, widget);
    auto icon = std::make_shared<DeferredIcon>();
    icon->Style = baseStyle();
    icon->Which = which;
    if (option)
        icon->Option = *option;
    icon->Widget = widget;
    return QIcon(new DeferredIconEngine(std::move(icon)));
}

void UseEditorStyle()
{
    QStyle* current = QApplication::style();
    if (qobject_cast<EditorStyle*>(current))
        return;
    QStyle* base = QStyleFactory::create(current->name());
    if (!base)
        return;
    QApplication::setStyle(new EditorStyle(base));
}

} // namespace zev::editor
