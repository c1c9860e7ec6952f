#pragma once
// The ZEV patch document window: sounds at both rates that replace the game's sounds of the same
// names, and an image list that takes pasted bitmaps but is never written. Its bar opens the Sound
// Manager on the document.
#include "core/images/Texture.h"
#include "core/sounds/PatchFile.h"
#include "editor/documents/DocumentWindow.h"

namespace zev::editor {

class PatchDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    PatchDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent = nullptr);

    const DocumentState& State() const override { return Doc; }
    PatchDocument& Document() { return Doc; }
    const TextureList& Images() const { return ImageList; }

    void PasteResources() override;
    bool PasteAllowed() const override;
    // `startAt`: the sound to show selected (Find), or nothing.
    void OpenSoundManager(const std::string& startAt = {});
    // "Use in a mission HOG...": this patch's sounds as a mission's own sound pair.
    void UseInMissionHog();

protected:
    std::size_t ResourceCount() const override { return ImageList.size() + Doc.PatchSounds[1].size(); }
    void WriteDocument(const std::string& path) override;
    QString ChangedQuestion() const override;

private:
    PatchDocument Doc;
    TextureList ImageList;
};

} // namespace zev::editor
