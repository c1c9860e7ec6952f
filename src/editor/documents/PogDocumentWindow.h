#pragma once
// The POG document window: replacement bitmaps for the game, each naming the main PIG bitmap it
// replaces. Its bar opens the Image Manager on the document.
#include "core/images/PogFile.h"
#include "editor/documents/DocumentWindow.h"

namespace zev::editor {

class PogDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    PogDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent = nullptr);

    const DocumentState& State() const override { return Doc; }
    PogDocument& Document() { return Doc; }

    void PasteResources() override;
    bool PasteAllowed() const override;
    // `startAt`: the bitmap to show selected (Find), or nothing.
    void OpenImageManager(const std::string& startAt = {});

protected:
    std::size_t ResourceCount() const override { return Doc.PogBitmaps.size(); }
    void WriteDocument(const std::string& path) override;
    QString ChangedQuestion() const override;

private:
    PogDocument Doc;
};

} // namespace zev::editor
