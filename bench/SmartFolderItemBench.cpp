// Cost of the file reference on the intake's road (one Create per image) and on the list's (GetFile per row).
#include "files/SmartFolderItemVBK.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Folder
{
    QTemporaryDir dir;
    FolderItem file;
    Folder()
    {
        QFile f(dir.filePath("image 0001.jpg"));
        f.open(QIODevice::WriteOnly);
        file = FolderItem(f.fileName());
    }
};

void BM_CreateFromFile(benchmark::State& state)
{
    Folder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartFolderItemVBK::Create(folder.file));
}
BENCHMARK(BM_CreateFromFile);

void BM_GetFileWhileItExists(benchmark::State& state)
{
    Folder folder;
    const auto ref = SmartFolderItemVBK::Create(folder.file);
    for (auto _ : state)
        benchmark::DoNotOptimize(ref->GetFile());
}
BENCHMARK(BM_GetFileWhileItExists);

void BM_XMLRoundTrip(benchmark::State& state)
{
    Folder folder;
    const auto ref = SmartFolderItemVBK::Create(folder.file);
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartFolderItemVBK::Create(ref->GetXML()));
}
BENCHMARK(BM_XMLRoundTrip);

// Renamed in a folder of many entries: the search walks the folder for the file's inode.
void BM_FindRenamedAmongMany(benchmark::State& state)
{
    Folder folder;
    for (int i = 0; i < state.range(0); ++i)
        QFile(folder.dir.filePath(QString("other %1.jpg").arg(i))).open(QIODevice::WriteOnly);
    const QString xml = SmartFolderItemVBK::Create(folder.file)->GetXML();
    QFile::rename(folder.file.NativePath(), folder.dir.filePath("renamed.jpg"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartFolderItemVBK::Create(xml)->GetFile());
}
BENCHMARK(BM_FindRenamedAmongMany)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
