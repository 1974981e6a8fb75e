#include "run/wndProgress.h"

#include "files/SmartFolderItemVBK.h"
#include "foundation/WorkerWake.h"
#include "job/FoundItemVBK.h"
#include "run/RunControls.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

wndProgress::WorkerFactory& workerFactory()
{
    static wndProgress::WorkerFactory factory;
    return factory;
}

} // namespace

wndProgress::wndProgress()
    : WindowVBK(WindowRegistry::Sheet)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    SetHasCloseBoxVBK(false);
    SetHasMinimizeBoxVBK(false);
    SetHasMaximizeBoxVBK(false);
    // A sheet has no title bar: without one the window manager draws no close button either (some managers keep a
    // close button on any title bar, whatever the window asks).
    setWindowFlags(windowFlags() & ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint));
    setFixedSize(432, 109);
    CreateControls();
}

// A sheet goes after its close, which has ended the worker; one deleted unclosed only kills it, since waiting here
// would turn the event loop inside a destructor.
wndProgress::~wndProgress()
{
    if (xThread)
        xThread->Kill();
}

void wndProgress::CreateControls()
{
    m_lblMessage = RunControls::Label(this, QRect(20, 14, 392, 17), QStringLiteral("Initializing..."), false);

    m_progStatus = new QProgressBar(this);
    m_progStatus->setGeometry(20, 37, 300, 20);
    m_progStatus->setTextVisible(false);
    m_progStatus->setRange(0, 0);
    m_progStatus->setValue(0);

    m_lblStatus = RunControls::Label(this, QRect(20, 63, 300, 14), QStringLiteral("--"), true);

    m_btnCancel = RunControls::Button(this, QRect(332, 37, 80, 20), QStringLiteral("Cancel"));
    connect(m_btnCancel, &QPushButton::clicked, this, &wndProgress::btnCancel_Action);

    m_tmrThreadFinished.setInterval(10);
    m_tmrThreadFinished.setSingleShot(false);
    connect(&m_tmrThreadFinished, &QTimer::timeout, this, &wndProgress::tmrThreadFinished_Action);

    m_lblTimeRemaining = RunControls::Label(this, QRect(332, 81, 80, 14), QStringLiteral("00:00:00"), true);
    m_lblTimeRemaining->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_lblTimeRemaining->hide();
    m_lblTimeSpent = RunControls::Label(this, QRect(332, 63, 80, 14), QStringLiteral("00:00:00"), true);
    m_lblTimeSpent->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_lblTimeSpent->hide();
}

wndProgress::WorkerFactory wndProgress::SetWorkerFactory(WorkerFactory factory)
{
    WorkerFactory previous = std::move(workerFactory());
    workerFactory() = std::move(factory);
    return previous;
}

wndProgress* wndProgress::StartProcessing(
    QWidget* parent, const TWSettings& settings, Sources sources, const FolderItem& destination)
{
    auto* sheet = new wndProgress();
    sheet->wParent = parent;
    sheet->ShowWithin(parent, -1);
    sheet->StartThread(destination, settings, std::move(sources));
    return sheet;
}

wndProgress::Sources wndProgress::SourcesOf(const std::vector<std::shared_ptr<FoundItemVBK>>& rows)
{
    Sources sources;
    sources.reserve(rows.size());
    for (const std::shared_ptr<FoundItemVBK>& row : rows)
        sources.push_back(row ? row->Item : nullptr);
    return sources;
}

void wndProgress::StartThread(const FolderItem& destination, const TWSettings& settings, Sources sources)
{
    if (xThread)
        return;
    const WorkerFactory& factory = workerFactory();
    xThread = factory ? factory() : std::make_shared<ThreadProcessImage>();
    xThread->DestinationFolder = destination;
    xThread->DestinationIsFolder = true;
    xThread->Priority = 3;
    // The worker's own copy: the main window may change its preset while the run reads this one.
    xThread->Settings = settings;
    xThread->SourceReferences = std::move(sources);
    xThread->UseSettings = true;
    // The timer runs before the worker does, so that a wake from its first hand-over finds the sheet waiting.
    m_tmrThreadFinished.start();
    xThread->SetOwnerWake(WorkerWake::TimerTick(&m_tmrThreadFinished, [this] { tmrThreadFinished_Action(); }));
    xThread->Run();
}
