// The HTML bound on release notes and notices: how long judging a page at the length limit holds the main thread, for
// the shapes that cost most (implied closes, stray closing tags, lists and tables, and Qt's own spellings of them).
#include "ui/controls/HTMLBounds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <iterator>

namespace {

struct Shape
{
    QString opening; // once, at the start
    QString part; // repeated up to the length limit
};

const Shape kShapes[] = {
    { {}, QStringLiteral("<p>para <b>bold ") }, // implied closes
    { QStringLiteral("<b>").repeated(HTMLBounds::kMaxDepth), QStringLiteral("</i>") }, // stray closes, deepest stack
    { {}, QStringLiteral("<li>one") },
    { {}, QStringLiteral("<td>") },
    { {}, QStringLiteral("<ul><li>") },
    { {}, QStringLiteral("< table>< tr>< td>") },
    { {}, QStringLiteral("<li><table><tr><td>") },
};

// A page of `range(0)`'s shape at the length limit: a page within the bound is read whole, one beyond it only up to
// the point where its depth passes the limit.
void BM_IsWithin(benchmark::State& state)
{
    const Shape& shape = kShapes[state.range(0)];
    const QString page
        = shape.opening + shape.part.repeated(int((HTMLBounds::kMaxLength - shape.opening.size()) / shape.part.size()));
    bool within = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(within = HTMLBounds::IsWithin(page));
    state.SetLabel((shape.part + (within ? QStringLiteral(" (shown as HTML)") : QStringLiteral(" (shown as text)")))
                       .toStdString());
}
BENCHMARK(BM_IsWithin)->DenseRange(0, int(std::size(kShapes)) - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
