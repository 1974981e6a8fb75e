// Cost of the preference store on its hot paths: every edit of a setting writes the store (the whole preset list
// with it), and start-up loads it once.
#include "foundation/CorePreferences.h"
#include "platform/PlistDomain.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kPresets = 200;

// A preset of 45 typed fields, as the settings record stores it.
Dictionary makePreset(int index)
{
    Dictionary d;
    d.SetValue("Name", QString("Preset %1").arg(index));
    d.SetValue("UniqueID", QString("%1").arg(index, 32, 16, QChar('0')).toUpper());
    for (int f = 0; f < 15; ++f) {
        d.SetValue(QString("Flag%1").arg(f), (index + f) % 2 == 0);
        d.SetValue(QString("Amount%1").arg(f), index * 100 + f);
    }
    for (int f = 0; f < 13; ++f)
        d.SetValue(QString("Text%1").arg(f), QString("value %1/%2").arg(index).arg(f));
    return d;
}

DictionaryList makePresets()
{
    DictionaryList list;
    for (int i = 0; i < kPresets; ++i)
        list.append(makePreset(i));
    return list;
}

void freshStoreWithPresets()
{
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    CorePreferences::SetPrefsDictionariesValue("MainPresets", makePresets());
}

// One edit of a setting: a changed value written through (the file holds the 200 presets).
void BM_WriteOneChangedValue(benchmark::State& state)
{
    freshStoreWithPresets();
    double v = 0;
    for (auto _ : state)
        CorePreferences::SetPrefsValue("Zoom", v += 1);
}
BENCHMARK(BM_WriteOneChangedValue)->Unit(benchmark::kMicrosecond);

// The same edit again: nothing changed, so no I/O.
void BM_WriteUnchangedValue(benchmark::State& state)
{
    freshStoreWithPresets();
    CorePreferences::SetPrefsValue("Zoom", 1.0);
    for (auto _ : state)
        CorePreferences::SetPrefsValue("Zoom", 1.0);
}
BENCHMARK(BM_WriteUnchangedValue)->Unit(benchmark::kMicrosecond);

// Saving the preset store after a settings edit: one field of one preset differs.
void BM_SavePresetListAfterOneEdit(benchmark::State& state)
{
    freshStoreWithPresets();
    DictionaryList presets = makePresets();
    int n = 0;
    for (auto _ : state) {
        presets[0].SetValue("Amount0", ++n);
        CorePreferences::SetPrefsDictionariesValue("MainPresets", presets);
    }
}
BENCHMARK(BM_SavePresetListAfterOneEdit)->Unit(benchmark::kMicrosecond);

// Start-up: parse the file and read the 200 presets back.
void BM_LoadStoreWith200Presets(benchmark::State& state)
{
    freshStoreWithPresets();
    for (auto _ : state) {
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        benchmark::DoNotOptimize(CorePreferences::GetPrefsDictionariesValue("MainPresets"));
    }
}
BENCHMARK(BM_LoadStoreWith200Presets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/tarnwick-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("TARNWICK_PREFS_DIR", folder, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CorePreferences::ResetForTests();
    QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    return 0;
}
