/*
 * Loads the interface pictures on demand and keeps them in one table behind a mutex. The picture
 * list of the header is expanded three times here: into slot numbers, file names and accessor
 * functions. An accessor passes its slot to load, which returns the kept picture or finds the file
 * in the bundle and has readPicture decode it.
 */
#include "graphics/AppPictures.h"

#include "platform/AppBundle.h"
#include "platform/codecs/PngReader.h"
#include "platform/codecs/TiffReader.h"

#include <array>
#include <mutex>

namespace {

// Gives each table row two neighbouring slots, 1x then 2x. slotCount comes last and so equals the
// number of pictures; it sizes both arrays.
enum Slot {
#define TARNWICK_APP_PICTURE_SLOT(name, file, name2x, file2x) slot_##name, slot_##name2x,
    TARNWICK_APP_PICTURES(TARNWICK_APP_PICTURE_SLOT)
#undef TARNWICK_APP_PICTURE_SLOT
        slotCount
};

// Expanded from the same table in the same order as Slot, so that a slot number is also the index
// of its file name.
constexpr std::array<const char*, slotCount> kFiles = {
#define TARNWICK_APP_PICTURE_FILE(name, file, name2x, file2x) file, file2x,
    TARNWICK_APP_PICTURES(TARNWICK_APP_PICTURE_FILE)
#undef TARNWICK_APP_PICTURE_FILE
};

// The program's pictures, each read once from its bundle and shared by every window.
struct Pictures
{
    std::mutex mutex;
    std::array<PictureRef, slotCount> read;
};
Pictures g_pictures;

// Picks the reader by the file name's ending, case-sensitively; anything but ".tiff" goes to the
// PNG reader. A PNG that was read but is marked Damaged counts as unreadable. The reason text is
// dropped.
PictureRef readPicture(const QString& path)
{
    QString reason;
    if (path.endsWith(QLatin1String(".tiff"))) {
        TiffImage tiff;
        return TiffReader::Read(path, tiff, reason) ? tiff.Image : nullptr;
    }
    PngImage png;
    return PngReader::Read(path, png, reason) && !png.Damaged ? png.Image : nullptr;
}

// The lock is held while the file is read, so two threads asking for one picture cannot both
// decode it. The mutex is not recursive: code that already holds it must not call load.
PictureRef load(Slot slot)
{
    std::lock_guard lock(g_pictures.mutex);
    PictureRef& cached = g_pictures.read[slot];
    // Only a loaded picture ends the search here; an empty slot may mean "not asked yet" or
    // "failed before", and both lead to a new attempt.
    if (cached)
        return cached;
    const FolderItem resources = AppBundle(AppBundle::BundleFolder()).ResourcesFolder();
    if (!resources)
        return nullptr;
    const FolderItem file = resources.Child(QStringLiteral("Pictures")).Child(QString::fromLatin1(kFiles[slot]));
    if (!file.Exists())
        return nullptr;
    try {
        cached = readPicture(file.NativePath());
    } catch (const std::exception&) {
        cached = nullptr; // a damaged file is simply no picture; asked again next time
    }
    return cached;
}

} // namespace

#define TARNWICK_DEFINE_APP_PICTURE(name, file, name2x, file2x)                                                        \
    PictureRef name()                                                                                                  \
    {                                                                                                                  \
        return load(slot_##name);                                                                                      \
    }                                                                                                                  \
    PictureRef name2x()                                                                                                \
    {                                                                                                                  \
        return load(slot_##name2x);                                                                                    \
    }
// Expanded outside namespace AppPictures, because the header declares the accessors at global
// scope.
TARNWICK_APP_PICTURES(TARNWICK_DEFINE_APP_PICTURE)
#undef TARNWICK_DEFINE_APP_PICTURE

namespace AppPictures {

QStringList FileNames()
{
    QStringList names;
    for (const char* file : kFiles)
        names << QString::fromLatin1(file);
    return names;
}

QString FirstUnreadable()
{
    // Takes no lock of its own, since load locks for each slot. The walk stops at the first
    // failure, so later pictures stay unloaded.
    for (int slot = 0; slot < slotCount; ++slot)
        if (!load(Slot(slot)))
            return QString::fromLatin1(kFiles[size_t(slot)]);
    return {};
}

void ResetCache()
{
    std::lock_guard lock(g_pictures.mutex);
    g_pictures.read.fill(nullptr);
}

} // namespace AppPictures
