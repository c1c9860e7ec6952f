#pragma once
// The application's style, drawing exactly as the style in use, with two things done differently to
// keep them out of the editor's start-up:
// - the icons of the menu and tool bars' extension buttons (shown only when a bar is too narrow for
//   its items) are read the first time they are drawn or measured, not when the bar is made: reading
//   an icon file makes Qt load and ask every image format plugin;
// - a tool bar's background is drawn in strips: Qt's raster engine hands a fill of more than 96 spans
//   to its thread pool, and the background's translucent lines are drawn a span per pixel, so the
//   first paint of the window started six threads for two lines. The pixels are the same.
#include <QProxyStyle>

namespace zev::editor {

class EditorStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit EditorStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes the application's style a EditorStyle over a fresh instance of the style in use, once; does
// nothing when that style cannot be made again by name.
void UseEditorStyle();

} // namespace zev::editor
