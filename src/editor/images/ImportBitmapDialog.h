#pragma once
// "Bitmap To Import": where and how big the new bitmap is. The picture is shown in the 640 x 480
// working area; Width and Height give the new size (the old one to begin with), Stretch scales the
// whole picture into it, otherwise a piece of that size is cut out at the offsets. OK makes the new
// bitmap on the game palette in memory.
#include "core/images/Dib.h"
#include "core/images/ImageImport.h"
#include "core/images/Texture.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zev::editor {

class ImportArea;

class ImportBitmapDialog : public QDialog {
    Q_OBJECT
public:
    ImportBitmapDialog(ImportPicture picture, const Texture& target, GamePaletteData game, QWidget* parent = nullptr);

    ImportSettings Settings() const;
    // Screens smaller than 800 x 600 get the dialog at (0, 0), 640 x 480, controls over the picture.
    static bool IsSmallScreen(QSize screen) { return screen.width() < 800 || screen.height() < 600; }
    void UseSmallScreenLayout();

    void ChangeStretchMode();
    void ClampSizes(); // xSpinChange, ySpinChange, xOfsSpinChange, yOfsSpinChange
    void AcceptImport();

    // The results after OK.
    Dib ImportDib;
    int ImportWidth = 0;
    int ImportHeight = 0;

private:
    ImportPicture Picture;
    GamePaletteData Palette;
    ImportArea* importArea = nullptr;
    QWidget* importPanel = nullptr;
    QSpinBox* widthSpin = nullptr;
    QSpinBox* heightSpin = nullptr;
    QSpinBox* xOffsetSpin = nullptr;
    QSpinBox* yOffsetSpin = nullptr;
    QWidget* widthPanel = nullptr;
    QWidget* heightPanel = nullptr;
    QWidget* xOffsetPanel = nullptr;
    QWidget* yOffsetPanel = nullptr;
    QWidget* buttonPanel = nullptr;
    QPushButton* stretchButton = nullptr;
    QLabel* pictureSizeLabel = nullptr;
    QLabel* bitmapSizeLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    bool Clamping = false;

    QSpinBox* Spin(const char* name, const char* panel, const char* caption, int value, QWidget*& panelOut);
    void ApplyStretchMode();
};

} // namespace zev::editor
