/*
 * Holds the text helpers behind the message boxes and file dialogs, and the one pointer that
 * decides which prompts are in use. Prompts() reads that pointer on each call and falls back to
 * the Qt prompts when it is null, so SetPrompts and ScopedPrompts take effect from the next call
 * on. Core messages take the same path: PromptMessages turns a report into a call on whichever
 * prompts are current at that moment. The hook that runs before a box is kept here too, but it is
 * the prompts' own methods that must run it.
 */
#include "editor/platform/Prompts.h"

#include <algorithm>

#include "core/base/Messages.h"
#include "core/base/OutputTarget.h"
#include "core/base/Paths.h"
#include "editor/platform/QtPrompts.h"
#include "editor/platform/QtText.h"

#include <QStringList>

namespace zev::editor {

PromptButtons DefaultButtons(MessageKind type)
{
    return type == MessageKind::Confirmation ? PromptButtons::YesNoCancel : PromptButtons::Ok;
}

QString MsgTypeCaption(MessageKind type)
{
    switch (type) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    case MessageKind::Problem:
        return QStringLiteral("Problem");
    }
    // Reached only by a value outside the enumerators; the caption is then empty.
    return {};
}

QString DisplayText(const QString& text)
{
    QString t = text;
    // The pairs go first: if lone "\r" were replaced before them, "a\r\nb" would become "a\n\nb",
    // with an empty line between.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString WithDefaultExtension(const QString& path, const QString& ext)
{
    if (ext.isEmpty() || path.isEmpty())
        return path;
    // Both separators count, and only the part after the last one is searched for a dot. With ext
    // "hog", "C:\maps.d2\level" becomes "C:\maps.d2\level.hog", although its folder has a dot.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + ext;
}

namespace {
// A static inside the function is built on first use, so the hook can be set before main() without
// depending on the order of static initialisation.
std::function<void()>& BeforePrompt()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetBeforePromptHook(std::function<void()> hook) { BeforePrompt() = std::move(hook); }

void RunBeforePromptHook()
{
    // A copy: the hook may remove itself.
    if (const std::function<void()> hook = BeforePrompt())
        hook();
}

QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps over text and pattern pairs; a last text without a pattern is dropped. "HOG files
    // (*.hog)|*.hog|All files|*.*" gives "HOG files (*.hog);;All files (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses; a text that shows them already is kept, and one
        // that shows them in its own way ("(*.mid, *.hm?)") shows them once, in Qt's.
        if (text.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))) {
            out << text;
            continue;
        }
        QString label = text;
        const qsizetype open = label.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && label.endsWith(QLatin1Char(')'))) {
            // For "Songs (*.mid, *.hm?)|*.mid;*.hm?" both sides split into "*.mid" and "*.hm?", so
            // the label shrinks to "Songs" and the result is "Songs (*.mid *.hm?)".
            QString shown = label.mid(open + 1, label.size() - open - 2);
            shown.replace(QLatin1Char(','), QLatin1Char(' '));
            if (shown.split(QLatin1Char(' '), Qt::SkipEmptyParts) == patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                label = label.left(open).trimmed();
        }
        out << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// Not owned; null means the Qt prompts.
UserPrompts* Installed = nullptr;

UserPrompts& QtDefault()
{
    static QtPrompts prompts;
    return prompts;
}

// The core knows nothing of windows; its messages become the boxes of the prompts in use.
class PromptMessages final : public zev::Messages {
public:
    void Report(MsgKind kind, std::string_view text) override
    {
        // A string_view need not end in a null character, so the length is passed along.
        const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        switch (kind) {
        case MsgKind::Diagnostic:
            Prompts().ShowMsg(t);
            break;
        case MsgKind::Information:
            Prompts().Information(t);
            break;
        case MsgKind::Warning:
            Prompts().Warning(t);
            break;
        case MsgKind::Error:
            Prompts().Error(t);
            break;
        case MsgKind::Problem:
            Prompts().Message(MessageKind::Problem, t, PromptButtons::Ok);
            break;
        }
    }
};

} // namespace

UserPrompts& Prompts() { return Installed ? *Installed : QtDefault(); }

void SetPrompts(UserPrompts* prompts) { Installed = prompts; }

// Keeps the raw pointer, null included, so the destructor can also go back to the Qt prompts.
// Nested guards must end in reverse order, and `prompts` must outlive its guard.
ScopedPrompts::ScopedPrompts(UserPrompts& prompts) : Previous(Installed) { Installed = &prompts; }

ScopedPrompts::~ScopedPrompts() { Installed = Previous; }

void RouteCoreMessagesToPrompts()
{
    // Static, so the pointer handed to the core stays valid after this function returns.
    static PromptMessages sink;
    SetMessages(&sink);
    // A read-only file is replaced after the same kind of question an overwrite gets; No keeps it.
    AskBeforeReplacingReadOnlyFiles([](const std::string& path) {
        const QString text = QStringLiteral("%1 is read-only.\rDo you want to replace it?")
                                 .arg(FromStd(FileNamePart(path)));
        return Prompts().Message(MessageKind::Confirmation, text, PromptButtons::YesNo) == PromptAnswer::Yes;
    });
}

} // namespace zev::editor
