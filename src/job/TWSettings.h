#pragma once

#include <memory>
#include <QString>

#include "platform/Color.h"
#include "platform/Dictionary.h"

// The settings of one preset, and of one processing job. A plain value: a worker takes its own copy when it starts,
// so the window can keep editing the preset while a render or a batch runs. The preset store holds its records
// through `TWSettingsRef` so that the window and the store edit one and the same preset.
//
// The stored form is a Dictionary with one entry per field, keyed by the field's name; field names are therefore
// part of the stored format and must not be renamed. The record checks no ranges: whatever number a field is given
// stays in it and is written back unchanged (SettingsRanges bounds the numbers where they are used).
class TWSettings
{
public:
    // Every field at its default: the record of a nil or empty dictionary.
    TWSettings() = default;
    // Every field from the dictionary, name and identity included; a missing entry gives the field's default.
    explicit TWSettings(const Dictionary& dictionary);

    // The 45-entry dictionary form.
    Dictionary ExportAsDictionary() const;
    // Sets every field from the dictionary (missing entries give defaults). With keepIdentity, Name and UniqueID
    // stay as they are: LoadDictionary({}, true) resets a preset's settings and keeps the preset.
    void LoadDictionary(const Dictionary& dictionary, bool keepIdentity);

    bool operator==(const TWSettings&) const = default;

    bool AspectLock = false;
    bool SepiaEnabled = false;
    qint32 CropLeft = 0; // percent of the width (CropMode 0) or pixels (CropMode 1)
    qint32 CropTop = 0;
    qint32 HueDegreeChange = 180;
    qint32 ContrastPercentage = 100; // 100 leaves the picture as it is
    Color BackgroundColor = Color::RGB(255, 255, 255); // what transparency is flattened onto
    bool ColorInvert = false;
    bool HueDegreeChangeEnabled = false;
    qint32 SaturationPercentage = 100;
    qint32 CropRight = 0;
    qint32 NewFormatJPEGJPEGQuality = 75; // JPEG and JPEG 2000 quality when NewFormatKind names the format
    bool NewFormatUnchangedGIFAnimations = false; // keep GIF frames when the source's format is kept
    bool OrientationFlipHoriz = false;
    qint32 OrientationRotationAngle = 0;
    qint32 CropBottom = 0;
    qint32 SepiaPercentage = 100;
    qint32 BrightnessPercentage = 100;
    qint32 BackgroundMode = 0; // 0 keep transparency, 1 flatten, 2 mask only, 3 drop the mask
    qint32 NewFormatUnchangedJPEGQuality = 75; // quality when the source's format is kept
    bool OrientationRotationAngleEnabled = false;
    bool CropEnable = false;
    bool NewFormatGIFGIFAnimations = false; // keep GIF frames when GIF is the chosen output
    qint32 NewFormatKind = 0; // a CoreEngine::FormatKind code; 0 keeps the source's format
    bool OrientationFlipVert = false;
    qint32 ScaleNewWidth = 100;
    bool AutoLevelEnabled = false;
    qint32 ScaleNewHeight = 100;
    QString Name;
    QString UniqueID; // the preset's identity, compared with the "CurrentPresetUID" preference
    qint32 ScaleMode = 0; // 0 percent, 1 fit within the box, 2 exact pixels
    qint32 CropMode = 0; // 0 percent, 1 pixels
    bool BlurEnabled = false;
    qint32 BlurRadius = 5;
    bool SharpenEnabled = false;
    qint32 SharpenRadius = 0;
    qint32 SharpenSigma = 1;
    bool ScaleWidthEnabled = false;
    bool ScaleHeightEnabled = false;
    bool RenameEnabled = false;
    qint32 RenamePrependage = 0; // RenameVariableKind before RenameFileName
    qint32 RenameAppendage = 1; // RenameVariableKind after RenameFileName (1 the counter)
    QString RenameFileName = QStringLiteral("image ");
    qint32 BlurSigma = 1;
    bool UseWebSafeFileNames = false;
};

using TWSettingsRef = std::shared_ptr<TWSettings>;
