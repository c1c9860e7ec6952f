#pragma once
// What every document (HOG, POG, ZEV patch) has in common: the file it is, or "untitled" before its
// first save, and whether it holds changes not yet written. Core edits mark it; loads and saves
// clear it; the windows only read it.
#include <string>
#include <utility>

namespace zev {

inline constexpr const char* UntitledName = "untitled";

class DocumentState {
public:
    const std::string& FileName() const { return Name; }
    // Names the file the document is read from next; its changes stay as they are.
    void SetFileName(std::string fileName) { Name = std::move(fileName); }
    bool IsUntitled() const { return Name == UntitledName; }

    bool Modified() const { return Changed; }
    void MarkModified() { Changed = true; }
    // Drops the mark without writing (the user chose not to keep the changes).
    void ClearModified() { Changed = false; }
    // After a load or a save: the document is `fileName`, unchanged.
    void MarkSaved(std::string fileName)
    {
        Name = std::move(fileName);
        Changed = false;
    }

private:
    std::string Name = UntitledName;
    bool Changed = false;
};

} // namespace zev
