// Reading the groups of a user-settings file, with the repair of their mask indices, as the
// group count grows. Every group has one location; the indices are what a store with more
// groups than mask bits held once written: 0..62, then 0 for every later group.

#include "settings/settings_user.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString writeGroups(const QTemporaryDir &dir, int count)
{
    Settings_User store;
    for (int i = 0; i < count; ++i) {
        Settings_User::group_t group;
        group.name = QStringLiteral("group %1").arg(i);
        group.maskIndex = i <= Settings_User::MaxMaskIndex ? i : 0;
        Settings_User::location_t location;
        location.path = QStringLiteral("/src/project%1").arg(i);
        location.include = QStringLiteral("*.*");
        group.locations.push_back(location);
        store.groups.push_back(std::move(group));
    }
    const QString path = dir.filePath(QStringLiteral("groups%1.settings").arg(count));
    if (!store.writeTo(path))
        return QString();
    return path;
}

void BM_ReadGroups(benchmark::State &state)
{
    QTemporaryDir dir;
    const int count = static_cast<int>(state.range(0));
    const QString path = writeGroups(dir, count);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    for (auto _ : state) {
        Settings_User store;
        benchmark::DoNotOptimize(store.load(path, Settings_User::SECTION_GROUPS));
        if (store.groups.size() != static_cast<size_t>(count)) {
            state.SkipWithError("groups lost");
            return;
        }
    }
    state.SetComplexityN(count);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ReadGroups)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
