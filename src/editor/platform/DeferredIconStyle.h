#pragma once
// The application's style with one difference: the icons of the menu and tool bars' extension
// buttons (shown only when a bar is too narrow for its items) are read the first time they are
// drawn or measured, not when the bar is made. Reading an icon file makes Qt probe every image
// format plugin, which took a twentieth of the editor's start-up for buttons that rarely show.
// The icons, once asked for, are the base style's own.
#include <QProxyStyle>

namespace zev::editor {

class TDeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TDeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style a TDeferredIconStyle over a fresh instance of the style in use, once;
// does nothing when that style cannot be made again by name.
void UseDeferredIconStyle();

} // namespace zev::editor
