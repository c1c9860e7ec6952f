#pragma once
// The import dialog's working area (importArea): 640 x 480, the new bitmap centred in it with a
// one-pixel frame around it, filled from the picture by stretching it whole or by cutting out a
// piece at an offset (pixels the cut-out finds outside the picture stay background).
#include "core/images/ImageImport.h"

#include <QImage>
#include <QWidget>

namespace zev::editor {

class ImportArea : public QWidget {
    Q_OBJECT
public:
    explicit ImportArea(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void SetSettings(const ImportSettings& settings);
    ImportRect SourceRect() const { return Source; }
    ImportRect DestRect() const { return Dest; }

    QSize sizeHint() const override { return {ImportAreaWidth, ImportAreaHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
    ImportSettings Settings;
    ImportRect Source;
    ImportRect Dest;
};

} // namespace zev::editor
