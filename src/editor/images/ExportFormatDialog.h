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

    // The commands, named after what they do.
    void UpdateForFormat();
    void UpdateForAnimationChoice();
    void NormaliseDelayText();
    void StepDelay(DelayStep step);

    static bool GifAllowed(const Texture& texture) { return texture.Width <= 320 && texture.Height <= 200; }

private:
    QRadioButton* bmpButton = nullptr;
    QRadioButton* gifButton = nullptr;
    QRadioButton* pcxButton = nullptr;
    QRadioButton* tgaButton = nullptr;
    QRadioButton* pngButton = nullptr;
    QButtonGroup* formats = nullptr;
    QGroupBox* backgroundBox = nullptr;
    QCheckBox* transparentCheck = nullptr;
    QGroupBox* animationsBox = nullptr;
    QRadioButton* animationsButton = nullptr;
    QRadioButton* separateButton = nullptr;
    QButtonGroup* animations = nullptr;
    QWidget* delayPanel = nullptr;
    QLabel* delayLabel = nullptr;
    QLineEdit* delayEdit = nullptr;
    QWidget* delaySpin = nullptr;
    QLabel* delayUnitLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void SetAnimationChoice(QRadioButton* choice); // nullptr: neither
    void SetDelayEnabled(bool enabled);
};

} // namespace zev::editor
