#pragma once
// ZEV patch files ("ZEV2"): sounds at both rates that replace same-named sounds of the game. The
// document model behind a patch window; its image list is always empty and never written.
#include "core/base/DocumentState.h"
#include "core/base/ListChanges.h"
#include "core/sounds/SoundSet.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zev {

inline constexpr std::size_t PatchFileHeaderSize = 8;

struct PatchDocument : DocumentState {
    std::int64_t PatchDataStart = 0;
    std::array<SoundRecords, 3> PatchSounds; // [1] 11 kHz, [2] 22 kHz; [0] unused

    std::size_t ImageCount() const { return 0; }
    // The counter label: images + 11 kHz sounds.
    std::size_t NumZevRes() const { return ImageCount() + PatchSounds[1].size(); }
    // The set a Sound Manager opened on this document edits.
    SoundSet SoundLists();
};

struct PatchDirectory {
    std::array<SoundRecords, 3> Sounds;
    std::int64_t DataStart = 0; // 8 + 40n
};
// Parses the two header tables of a patch file of `fileSize` bytes (`head` holds at least 8 + 40n
// bytes). Negative counts, tables or samples past the end are FormatErrors naming `name`.
PatchDirectory ParsePatchDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    std::string_view name);
PatchDirectory ReadPatchDirectory(const std::string& path);

// Fills `doc` from doc.FileName() (already accepted by IsZevFile).
void LoadPatchFile(PatchDocument& doc);
// Writes the document to newFileName and makes it the document's file. Until the new file is in
// place nothing of the document changes; afterwards no sound holds samples in memory.
void SavePatchFile(PatchDocument& doc, const std::string& newFileName);
// Adds the clipboard's pairs: a sound of the same name is removed, the copy goes to the end; the
// document is marked as changed.
void PastePatchSounds(PatchDocument& doc, const SoundRecords& clip11, const SoundRecords& clip22);
// The same, each change made through `changes` (which keeps the sounds taken out); the document's
// changed mark is left to the caller.
void PastePatchSounds(PatchDocument& doc, const SoundRecords& clip11, const SoundRecords& clip22,
                      ListChanges<SoundRecords>& changes);

} // namespace zev
