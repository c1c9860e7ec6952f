#pragma once
// "Use in a mission HOG...": sounds of a patch document or of the Sound Manager's selection put into
// a mission's HOG as its own full sound pair, which the source ports read before the game's.
#include "core/hog/HogArchive.h"
#include "core/hog/HogArchiveEdit.h"
#include "core/sounds/PatchFile.h"
#include "editor/platform/DocumentHost.h"

#include <QString>

namespace zev::editor {

// Asks for the mission HOG, builds the pair with `patch`'s sounds in place of the stock ones of
// their names, says how much the HOG grows and, once confirmed, writes it. A main file of the game
// or the file of an open document is refused with a message. False when nothing was written.
bool UseInMissionHog(DocumentHost& host, const PatchDocument& patch);

// The same for an archive held in memory (a HOG document's): the pair replaces any there once the
// size it adds is confirmed. `archivePath` is its file, empty when it has none yet. With `edit`
// (an edit of that archive) the two entries are put as its steps.
bool PutSoundsIntoArchive(DocumentHost& host, const PatchDocument& patch, HogArchive& archive, const QString& archivePath,
                          HogArchiveEdit* edit = nullptr);

// The stock sound pair ("descent2.s22") the pair is built from: in the game folder, else in the
// folder above the mission's or beside it. Empty when none is found.
QString FindStockSounds(const DocumentHost& host, const QString& missionHog);

} // namespace zev::editor
