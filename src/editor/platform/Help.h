#pragma once
// Help: every window has a help context number; F1 in the window (and the Help buttons of boxes)
// opens the bundled HTML help at that number's topic. The pages are the Qt resource ":/help/";
// a new window adds its page to src/editor/help/help.qrc and its number to the table in Help.cpp.
//
//   SetHelpContext(this, HelpSoundManager);   // in the window's constructor
class QString;
class QWidget;

namespace zev::editor {

enum HelpContext : int {
    HelpContents = 100,        // the main window, and Help > Contents
    HelpOptions = 110,         // Options dialog
    HelpSaveResources = 111,   // "Save selected resources" dialog
    HelpHogManager = 201,
    HelpMusicManager = 202,
    HelpImageImport = 203,
    HelpSoundManager = 204,
    HelpImageManager = 205,
    HelpGameTables = 206,
    HelpMissionCheck = 207,
    HelpUndoHistory = 208,
    HelpFind = 209,
    HelpHogDocument = 301,
    HelpPogDocument = 302,
    HelpZevDocument = 303,
    HelpPcmWav = 901,
};

// "qrc:/help/page.html#ctx-N": the page that holds the topic, at the topic's anchor; numbers
// without a page of their own open the contents page.
QString HelpTopicUrl(int context);

// Shows the help window (one for the whole program) at the topic of `context`.
void ShowHelpTopic(int context);

// Gives `window` its help context: F1 anywhere inside it opens that topic through Prompts().Help
// (the innermost window with a context wins, so a document inside the main window has its own).
void SetHelpContext(QWidget* window, int context);
// The context of the nearest window above `widget` that has one; HelpContents when none has.
int HelpContextOf(const QWidget* widget);

} // namespace zev::editor
