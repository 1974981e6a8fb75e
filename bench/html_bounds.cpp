// Outside pages (release notes, notices) in the HTML viewer: how long the main thread takes to read the worst pages at
// a page's full length into the viewer's safe page and to lay them out, as the update window's viewer shows them.
#include "../tests/support/HostilePages.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/controls/SafePage.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

namespace {

const std::vector<HostilePage>& pages()
{
    static const std::vector<HostilePage> all = HostilePages(SafePage::kMaxInput);
    return all;
}

// Building the safe page and filling the viewer's document, then the layout of the whole document and a paint.
void BM_ShowPage(benchmark::State& state)
{
    const HostilePage& page = pages()[std::size_t(state.range(0))];
    HTMLViewerVBK viewer;
    viewer.resize(436, 220);
    viewer.show();
    QApplication::processEvents();
    for (auto _ : state) {
        viewer.LoadTemporaryPageVBK(page.html);
        viewer.document()->documentLayout()->documentSize();
        viewer.grab();
    }
    state.SetLabel(page.name);
}
BENCHMARK(BM_ShowPage)->DenseRange(0, int(HostilePages(1).size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
