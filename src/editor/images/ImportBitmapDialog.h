#pragma once
// "Bitmap To Import": where and how big the new bitmap is. The picture is shown in the 640 x 480
// working area; Width and Height give the new size (the old one to begin with), Stretch scales the
// whole picture into it, otherwise a piece of that size is cut out at the offsets. The colour rule
// and the dithering choose how it comes onto the game palette; below, the picture before and after,
// at 1 x and zoomed, and the mean colour error of the result. OK makes the new bitmap on the game
// palette in memory.
#include "core/images/ColourMatcher.h"
#include "core/images/Dib.h"
#include "core/images/ImageImport.h"
#include "core/images/Texture.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zev::editor {

class ImportArea;

class ImportBitmapDialog : public QDialog {
    Q_OBJECT
public:
    ImportBitmapDialog(ImportPicture picture, const Texture& target, GamePaletteData game, QWidget* parent = nullptr,
                       MatchOptions matching = {});

    ImportSettings Settings() const;
    MatchOptions Matching() const;
    void SetMatching(const MatchOptions& matching);
    // The mean CIEDE2000 error of the matched picture as the preview shows it (as seen, see ColourError.h).
    double MeanError() const { return ShownError; }
    // Screens smaller than 800 x 600 get the dialog at (0, 0), 640 x 480, controls over the picture,
    // when the working area fits on them; a smaller one (a large font scales the screen down) gets
    // the roomy layout, scrolling, with OK and Cancel in sight.
    static bool IsSmallScreen(QSize screen) { return screen.width() < 800 || screen.height() < 600; }
    static bool HoldsWorkingArea(QSize screen)
    {
        return screen.width() >= ImportAreaWidth && screen.height() >= ImportAreaHeight;
    }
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
    QWidget* matchPanel = nullptr;
    QComboBox* matchCombo = nullptr;
    QComboBox* ditherCombo = nullptr;
    QWidget* previewPanel = nullptr;
    QLabel* beforeView = nullptr;
    QLabel* afterView = nullptr;
    QLabel* errorLabel = nullptr;
    double ShownError = 0;
    bool Clamping = false;

    QSpinBox* Spin(const char* name, const char* panel, const char* caption, int value, QWidget*& panelOut);
    void ApplyStretchMode();
    void UpdatePreview();
};

} // namespace zev::editor
