#pragma once
// What the main window needs to know of a document window (HOG, POG or ZEV patch document): its
// kind and path, to focus an open one instead of opening it twice, and its close question.
// A document's widget, put into the main window's multiple-document area, implements this.
#include <QString>

#include <functional>

class QWidget;

namespace zev::editor {

class TMainForm;

// The kinds by the letters of their recognisers: 'H' HOG, 'P' POG, 'Z' ZEV patch.
enum class TDocumentKind : char { Hog = 'H', Pog = 'P', Zev = 'Z' };

class TDocumentWindow {
public:
    virtual ~TDocumentWindow() = default;
    virtual TDocumentKind DocumentKind() const = 0;
    // The document's path, or "untitled" for one never saved.
    virtual QString DocumentPath() const = 0;
    // Asks about unsaved changes (Yes saves, No discards, Cancel refuses); true allows closing.
    virtual bool CloseQuery() = 0;
};

// Makes the window of a document: of the file at `path`, or a new one when `path` is empty.
// The widget must also be a TDocumentWindow. Returning nullptr means nothing was opened.
using TDocumentFactory = std::function<QWidget*(TMainForm& main, const QString& path)>;

} // namespace zev::editor
