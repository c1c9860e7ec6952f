#pragma once
// The main window as the manager benchmarks need it: no document area, no folders, no commands.
#include "editor/platform/DocumentHost.h"

#include "common/RealDataBench.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace zev::bench {

class BenchHost final : public editor::DocumentHost {
public:
    QMdiArea* DocumentArea() const override { return nullptr; }
    QString GameDir() const override { return {}; }
    QString SaveDir() const override { return {}; }
    void SetSaveDir(const QString&) override {}
    void AddRecentFile(const QString&) override {}
    QAction* Command(const QString&) const override { return nullptr; }
};

// The main of a manager benchmark: offscreen, sound on the dummy driver, and the benchmarks' window
// (`demo`, made on first use) gone before the application it lives in.
template <typename DemoFiles>
int RunManagerBench(int argc, char** argv, const std::string& required, std::unique_ptr<DemoFiles>& demo)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    const int status = RunIfPresent(argc, argv, required);
    demo.reset();
    return status;
}

} // namespace zev::bench
