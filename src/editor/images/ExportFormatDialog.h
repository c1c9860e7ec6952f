#pragma once
// "Select Image Format": the picture format of an export, the GIF background and animation choices
// and the delay between frames. GIF is offered only for bitmaps of at most 320 x 200.
#include "core/images/ImageExport.h"
#include "core/images/Texture.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zev::editor {

class ExportFormatDialog : public QDialog {
    Q_OBJECT
public:
    // `current`: the bitmap of the Image Manager's current row (GIF is refused for a large one).
    explicit ExportFormatDialog(const Texture* current, QWidget* parent = nullptr);

    // The choices as the export reads them after OK.
    ExportOptions Options() const;

    // Handlers, named after their controls.
    void FormatClick();
    void AnimationsClick();
    void animDelayExit();
    void SpinButton1Click(bool up);

    static bool GifAllowed(const Texture& texture) { return texture.Width <= 320 && texture.Height <= 200; }

private:
    QRadioButton* radBmp = nullptr;
    QRadioButton* radGif = nullptr;
    QRadioButton* radPcx = nullptr;
    QRadioButton* radTga = nullptr;
    QRadioButton* radPng = nullptr;
    QButtonGroup* formats = nullptr;
    QGroupBox* grpBackground = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QGroupBox* grpAnimations = nullptr;
    QRadioButton* radAnimations = nullptr;
    QRadioButton* radSeparate = nullptr;
    QButtonGroup* animations = nullptr;
    QWidget* pnlDelay = nullptr;
    QLabel* lblDelay = nullptr;
    QLineEdit* animDelay = nullptr;
    QWidget* SpinButton1 = nullptr;
    QLabel* lblDelay2 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void SetAnimationChoice(QRadioButton* choice); // nullptr: neither
    void SetDelayEnabled(bool enabled);
};

} // namespace zev::editor
