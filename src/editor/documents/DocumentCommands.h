#pragma once
// The main window's document commands: Save and Save As of each kind, on the active document of
// that kind, and the enabling of those commands while such a document is active.
//
//   ConnectDocumentCommands(host);   // once, after the host's menus exist
#include "editor/platform/DocumentHost.h"
#include "editor/platform/Prompts.h"

#include <QString>

class QMdiSubWindow;

namespace zev::editor {

class DocumentWindow;

// The save dialog of a kind with its proposal: the document's own name in its folder, or "*.hog"
// ("*.pog", "*.zev") in GameDir for an untitled one.
FileDialog SaveDialogFor(const DocumentWindow& form);

// Save As: asks for the name and saves; false when cancelled or when saving failed.
bool SaveDocumentAs(DocumentWindow& form);
// Save: to the document's own file, or Save As when it has none.
void SaveDocument(DocumentWindow& form);

// The document of the active child window when it is of `kind`.
DocumentWindow* ActiveDocument(const DocumentHost& host, char kind);

// The names of a kind's Save command (its menu item and tool button) and Save As item ("saveHogFile", ...).
struct SaveCommandTexts {
    const char* Save;
    const char* SaveAs;
};
SaveCommandTexts SaveCommandNames(char kind);

// Enables the save items of the active document's kind and disables the others.
void EnableSaveCommands(const DocumentHost& host, QMdiSubWindow* active);

// Connects the save items and buttons of all three kinds and follows the active child window.
void ConnectDocumentCommands(DocumentHost& host);

} // namespace zev::editor
