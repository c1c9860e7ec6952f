/*
 * The document window for ZEV patch resources: it supplies the load, save and closing question to
 * the shared document form, and offers one command button.
 */
#include "editor/hog/ZevForm.h"

#include "core/hog/DocumentPaste.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"

#include <QStyle>
#include <QToolButton>

namespace zev::editor {

TZevForm::TZevForm(TDocumentHost& host, const QString& path, QWidget* parent)
    : TDocumentForm(host, ZevKind, QStringLiteral("ZEV Patch Resources:"), "numZevRes",
                    {{"speedSounds", "Sound Manager|Manage sounds", QStyle::SP_MediaVolume}}, HelpZevDocument, parent)
{
    setObjectName(QStringLiteral("TZevForm"));
    ConnectCommand(Button(0), [this] { speedSoundsClick(); });
    if (path.isEmpty()) {
        ShowDocument();
        return;
    }
    // The name must be in Doc before loading, since LoadPatchFile is given nothing else. An empty
    // path shows an empty document instead.
    Doc.FileName = path.toStdString();
    LoadGuarded([this] { LoadPatchFile(Doc); });
}

void TZevForm::WriteDocument(const std::string& path) { SavePatchFile(Doc, path); }

QString TZevForm::ChangedQuestion() const
{
    return QStringLiteral("\r\rZEV patch resources have changed.\rSave ZEV patch file before closing?");
}

bool TZevForm::PasteAllowed() const { return false; }

// Does nothing, in step with PasteAllowed(), which refuses every paste.
void TZevForm::Paste1Click() {}

void TZevForm::speedSoundsClick() { Host().ManagerNotReady(QStringLiteral("The Sound Manager")); }

} // namespace zev::editor
