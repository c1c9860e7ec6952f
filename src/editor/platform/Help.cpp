#include "editor/platform/Help.h"

#include "editor/platform/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

// Resources in a static library must be registered by name.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace zev::editor {

namespace {

constexpr const char* ContextProperty = "helpContext";

struct TopicPage {
    int Context;
    const char* Page;
};

// Which page holds which topic. Each page carries the anchors "ctx-N" of its topics.
constexpr TopicPage TopicPages[] = {
    {HelpContents, "index.html"},
    {HelpOptions, "options.html"},
    {HelpSaveResources, "saveresources.html"},
    {HelpHogManager, "hogmanager.html"},
    {HelpMusicManager, "musicmanager.html"},
    {HelpSoundManager, "soundmanager.html"},
    {HelpImageManager, "imagemanager.html"},
    {HelpGameTables, "gametables.html"},
    {HelpMissionCheck, "missioncheck.html"},
    {HelpUndoHistory, "undohistory.html"},
    {HelpFind, "find.html"},
    {HelpHogDocument, "documents.html"},
    {HelpPogDocument, "documents.html"},
    {HelpZevDocument, "documents.html"},
};

QPointer<QTextBrowser> HelpBrowser;

// One filter for the whole program: F1 opens the topic of the window that has the focus, the
// innermost one that has a context (a document inside the main window wins over the frame).
class HelpKeyFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return QObject::eventFilter(watched, event);
        // Key events go to the focus widget, so the receiver is where the user pressed F1.
        const QWidget* target = qobject_cast<const QWidget*>(watched);
        if (!target)
            return QObject::eventFilter(watched, event);
        Prompts().Help(HelpContextOf(target));
        return true;
    }
};

void InstallHelpKey()
{
    static HelpKeyFilter* filter = nullptr;
    if (!filter) {
        filter = new HelpKeyFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace

QString HelpTopicUrl(int context)
{
    static const bool registered = (InitHelpResources(), true);
    (void)registered;
    const char* page = "index.html";
    int anchor = HelpContents;
    for (const TopicPage& t : TopicPages) {
        if (t.Context == context) {
            page = t.Page;
            anchor = context;
        }
    }
    return QStringLiteral("qrc:/help/%1#ctx-%2").arg(QLatin1String(page)).arg(anchor);
}

void ShowHelpTopic(int context)
{
    // A modal window blocks every window but its own: help asked for in one is made its child, so
    // the user can read and scroll it while the dialog waits.
    QWidget* modal = QApplication::activeModalWidget();
    if (HelpBrowser && HelpBrowser->parentWidget() != modal) {
        HelpBrowser->close();
        delete HelpBrowser.data();
    }
    if (!HelpBrowser) {
        HelpBrowser = new QTextBrowser(modal);
        HelpBrowser->setWindowFlags(Qt::Window);
        HelpBrowser->setAttribute(Qt::WA_DeleteOnClose);
        // Help left open must not keep the program running once the main window has closed.
        HelpBrowser->setAttribute(Qt::WA_QuitOnClose, false);
        HelpBrowser->setObjectName(QStringLiteral("helpBrowser"));
        HelpBrowser->setWindowTitle(QStringLiteral("ZEV2 Help"));
        HelpBrowser->setOpenExternalLinks(true);
        const QScreen* screen = modal ? modal->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        QRect place(0, 0, 640, 560);
        if (screen) {
            // Whole on the screen, frame included, wherever the dialog that asked for it stands.
            const QRect avail = screen->availableGeometry();
            place.setSize(place.size().boundedTo(avail.size() * 9 / 10));
            place.moveCenter(avail.center());
        }
        HelpBrowser->setGeometry(place);
    }
    HelpBrowser->setSource(QUrl(HelpTopicUrl(context)));
    HelpBrowser->show();
    HelpBrowser->raise();
    HelpBrowser->activateWindow();
}

void SetHelpContext(QWidget* window, int context)
{
    window->setProperty(ContextProperty, context);
    InstallHelpKey();
}

int HelpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(ContextProperty);
        if (v.isValid())
            return v.toInt();
    }
    return HelpContents;
}

} // namespace zev::editor
