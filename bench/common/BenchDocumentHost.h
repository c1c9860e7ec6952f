#pragma once
// The main window as the manager benchmarks need it: no document area, no folders, no commands.
#include "editor/hog/DocumentHost.h"

namespace zev::bench {

class TBenchHost final : public editor::TDocumentHost {
public:
    QMdiArea* DocumentArea() const override { return nullptr; }
    QString GameDir() const override { return {}; }
    QString SaveDir() const override { return {}; }
    void SetSaveDir(const QString&) override {}
    void AddRecentFile(const QString&) override {}
    QAction* Command(const QString&) const override { return nullptr; }
};

} // namespace zev::bench
