// FindInFilesBench.cpp - the Design Sheet Browser on a large tree: a walk of 10,000
// folders holding 2,000 sheet files, events let run between subfolders as the window
// lets them run; and the criteria search over 500 sheet files, each opened and queried.
#include "design/views/frmFind.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// One sheet file of 20 devices, copied wherever a sheet file is wanted.
QString writeSampleSheet(const QString &path) {
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.NewSheet();
    for (int d = 0; d < 20; ++d) {
        kvf::DevicePtr device = sheet->DeviceSet().Create();
        device->SetField(QStringLiteral("LabelTop"), QStringLiteral("device %1").arg(d));
        device->SetField(QStringLiteral("UserField10"), QStringLiteral("owner %1").arg(d));
    }
    sheet->SaveSheetAs(path);
    sheet->CloseSheet(false);
    return path;
}

// 10 top folders, each 10 wide and 100 deep below: 10,000 folders in all; every fifth
// folder holds a sheet file.
struct LargeTree {
    LargeTree() {
        const QString sample = writeSampleSheet(dir.filePath(QStringLiteral("sample.kds")));
        root = dir.filePath(QStringLiteral("tree"));
        int folders = 0;
        for (int top = 0; top < 10; ++top)
            for (int branch = 0; branch < 10; ++branch) {
                QString path = QStringLiteral("%1/t%2/b%3").arg(root).arg(top).arg(branch);
                for (int depth = 0; depth < 100; ++depth) {
                    path += QStringLiteral("/d%1").arg(depth);
                    QDir().mkpath(path);
                    if (++folders % 5 == 0)
                        QFile::copy(sample, path + QStringLiteral("/plan.kds"));
                }
            }
        searchRoot = dir.filePath(QStringLiteral("search"));
        for (int i = 0; i < 500; ++i) {
            const QString folder = QStringLiteral("%1/f%2").arg(searchRoot).arg(i / 50);
            QDir().mkpath(folder);
            QFile::copy(sample, QStringLiteral("%1/plan%2.kds").arg(folder).arg(i));
        }
    }
    QTemporaryDir dir;
    QString root, searchRoot;
};

LargeTree &tree() {
    static LargeTree made;
    return made;
}

std::unique_ptr<frmFind> browserAt(const QString &folder) {
    frmFind::Shell shell; // the window lets events run itself, as in the program
    auto form = std::make_unique<frmFind>(shell);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    form->Dir1_Change(folder);
    return form;
}

void BM_WalkTenThousandFolders(benchmark::State &state) {
    auto form = browserAt(tree().root);
    for (auto _ : state)
        form->CmdGo_Click();
    state.counters["items"] = form->outline.ListCount();
}
BENCHMARK(BM_WalkTenThousandFolders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CriteriaSearchFiveHundredSheets(benchmark::State &state) {
    auto form = browserAt(tree().searchRoot);
    form->criteria = {true, QStringLiteral("UserField10"), QStringLiteral("owner 1#")};
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->criteria.booAttributeSearch = false;
        form->CmdGo_Click();
        form->criteria.booAttributeSearch = true;
        files = 0;
        for (int i = 0; i < form->outline.ListCount(); ++i)
            files += form->outline.isSheetFile(i) ? 1 : 0;
        state.ResumeTiming();
        form->search.SearchOutline(form->outline);
    }
    state.counters["files"] = files;
    state.counters["per_file_ms"] =
        benchmark::Counter(double(files) * state.iterations() / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CriteriaSearchFiveHundredSheets)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
