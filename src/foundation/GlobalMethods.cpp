/*
 * Collects small helpers for the whole program: truth values, version comparison, system tests,
 * quitting and the shared random generator. Most are stateless; the generator sits behind a mutex
 * and is nil before CreateMasterRandom and after ReleaseMasterRandom, so callers have to allow for
 * nil.
 */
#include "foundation/GlobalMethods.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "foundation/UniversalExtension.h"
#include "platform/NumberText.h"
#include "platform/SystemVersion.h"
#include "platform/TextCompare.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace GlobalMethods {

namespace {
// The program's one generator, made at start-up and shared by every thread that draws from it.
struct MasterRandom
{
    std::mutex mutex;
    std::shared_ptr<Random> generator;
};
MasterRandom g_masterRandom;
} // namespace

bool CBool(const QVariant& value)
{
    const QString text = NumberText::CStr(value);
    if (text.isEmpty())
        return false;
    for (const char* no : { "false", "no", "off" })
        if (TextCompare::EqualsText(text, QLatin1String(no)))
            return false;
    // IsNumeric comes first so that words which Val merely reads as 0 still count as True.
    if (NumberText::IsNumeric(value) && NumberText::Val(text) == 0)
        return false;
    return true;
}

bool IsAtLeastOS(int versionCode)
{
    return SystemVersion::kCode >= versionCode;
}

bool IsSupportedOnOS()
{
    return IsAtLeastOS(0x1060);
}

bool DebuggingEnabledVBK()
{
    CorePreferences::EnsureDefaultsTable();
    return CorePreferences::GetPrefsBoolValue(QStringLiteral("ShowDebugMenu"), QString());
}

int CompareVersions(const QString& a, const QString& b)
{
    QList<qint32> pa = UniversalExtension::SplitIntegerArrayVBK(a, QStringLiteral("."));
    QList<qint32> pb = UniversalExtension::SplitIntegerArrayVBK(b, QStringLiteral("."));
    pa.resize(3);
    pb.resize(3);
    for (int i = 0; i < 3; ++i) {
        if (pa[i] > pb[i])
            return 1;
        if (pb[i] > pa[i])
            return -1;
    }
    return 0;
}

int Win32FixFontSize(const QString& /*fontName*/, int size)
{
    return size;
}

QString GetBundleName()
{
    return App::BundleName();
}

int GetMenuBarHeight()
{
    return 0;
}

void ForceQuit()
{
    // Queued, so the caller returns before the event loop carries out the quit. Without an
    // application object nothing happens.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ShowSpecialCharacters()
{
}

std::shared_ptr<Random> MasterRandom()
{
    std::lock_guard lock(g_masterRandom.mutex);
    // The caller gets its own share, which keeps the generator alive even if ReleaseMasterRandom
    // runs meanwhile.
    return g_masterRandom.generator;
}

void CreateMasterRandom()
{
    std::lock_guard lock(g_masterRandom.mutex);
    g_masterRandom.generator = std::make_shared<Random>();
}

void ReleaseMasterRandom()
{
    std::lock_guard lock(g_masterRandom.mutex);
    g_masterRandom.generator.reset();
}

} // namespace GlobalMethods
