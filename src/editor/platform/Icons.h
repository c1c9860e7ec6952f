#pragma once
// The program's own pictures, drawn rather than shipped, so they stay sharp at any screen scale.
#include <QCursor>
#include <QIcon>

class QPainter;
class QRectF;

namespace zev::editor {

enum class ToolIconId { NewHog, OpenHog, SaveHog, NewPog, OpenPog, SavePog, NewZev, OpenZev, SaveZev,
                       HogManager, MusicManager, ImageManager, SoundManager, CheckMission, MissionChanges };

QIcon ToolIcon(ToolIconId which);
// The program icon (window, About box); the same picture as src/editor/resources/zev2.svg.
QIcon ProgramIcon();
// The cursor shown while a song is played as a test ("AUDIOON"): a loudspeaker with sound waves.
QCursor AudioOnCursor();
// Paints the program icon into a square.
void PaintProgramIcon(QPainter& painter, const QRectF& square);

} // namespace zev::editor
