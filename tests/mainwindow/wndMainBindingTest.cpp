#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "engine/ThreadProcessImage.h"
#include "job/CoreEngine.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>
#include <limits>

using namespace SourceImages;

namespace {

// A window with one image selected and the live preview on, so that an edit that changes the picture shows as a
// new render.
class Binding : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = NewMainWindow();
        window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("a.png"))));
        ASSERT_TRUE(WaitForIntake(window));
        window->lstFiles()->ListIndex(0);
        window->chkLivePreview()->Value(true);
        ASSERT_TRUE(WaitForPreview(window));
    }

    // The stored presets are cleared, so that a save shows as a stored preset again.
    static void ForgetStore() { CorePreferences::SetPrefsValue(QStringLiteral("DefaultPreset"), QString()); }
    static bool Saved()
    {
        return CorePreferences::GetPrefsDictionaryValue(QStringLiteral("DefaultPreset")).has_value();
    }

    QTemporaryDir dir;
    wndMain* window = nullptr;
};

struct Edit
{
    const char* control;
    std::function<void(wndMain*)> change;
    std::function<QVariant(const TWSettings&)> field;
    QVariant expected;
    bool rendersPreview;
};

template <typename Accessor> Edit check(const char* control, Accessor box, bool TWSettings::*field, bool renders = true)
{
    return { control, [box](wndMain* w) { (w->*box)()->setChecked(true); },
        [field](const TWSettings& p) { return QVariant(p.*field); }, true, renders };
}

template <typename Accessor> Edit slider(const char* control, Accessor s, qint32 TWSettings::*field, int value)
{
    return { control, [s, value](wndMain* w) { (w->*s)()->setValue(value); },
        [field](const TWSettings& p) { return QVariant(p.*field); }, value, true };
}

template <typename Accessor>
Edit number(const char* control, Accessor f, qint32 TWSettings::*field, const char* text, int value)
{
    return { control, [f, text](wndMain* w) { (w->*f)()->setText(QLatin1String(text)); },
        [field](const TWSettings& p) { return QVariant(p.*field); }, value, true };
}

template <typename Accessor>
Edit popup(const char* control, Accessor pop, qint32 TWSettings::*field, int tag, bool renders)
{
    return { control, [pop, tag](wndMain* w) { SelectTag((w->*pop)(), tag); },
        [field](const TWSettings& p) { return QVariant(p.*field); }, tag, renders };
}

} // namespace

// Every settings control writes its one field, saves the store and, unless it only names the output, renders the
// preview again.
TEST_F(Binding, EveryControlWritesItsFieldSavesAndRendersAgain)
{
    using W = wndMain;
    const Edit table[] = {
        check("chkFlipHorizontal", &W::chkFlipHorizontal, &TWSettings::OrientationFlipHoriz),
        check("chkFlipVertical", &W::chkFlipVertical, &TWSettings::OrientationFlipVert),
        check("chkUseWebSafeFileNames", &W::chkUseWebSafeFileNames, &TWSettings::UseWebSafeFileNames, false),
        check("chkRenameEnabled", &W::chkRenameEnabled, &TWSettings::RenameEnabled, false),
        popup("popRenamePrependage", &W::popRenamePrependage, &TWSettings::RenamePrependage, 3, false),
        { "txtRenameFileName", [](W* w) { w->txtRenameFileName()->setText(QStringLiteral("trip ")); },
            [](const TWSettings& p) { return QVariant(p.RenameFileName); }, QStringLiteral("trip "), false },
        popup("popRenameAppendage", &W::popRenameAppendage, &TWSettings::RenameAppendage, 7, false),
        popup("popNewImageFormat", &W::popNewImageFormat, &TWSettings::NewFormatKind, 2, true),
        slider("sldJPEGQualityUnchanged", &W::sldJPEGQualityUnchanged, &TWSettings::NewFormatUnchangedJPEGQuality, 40),
        check("chkGIFPreserveAnimationUnchanged", &W::chkGIFPreserveAnimationUnchanged,
            &TWSettings::NewFormatUnchangedGIFAnimations),
        slider("sldJPEGQuality", &W::sldJPEGQuality, &TWSettings::NewFormatJPEGJPEGQuality, 55),
        check("chkGIFPreserveAnimation", &W::chkGIFPreserveAnimation, &TWSettings::NewFormatGIFGIFAnimations),
        check("chkCrop", &W::chkCrop, &TWSettings::CropEnable),
        popup("popCropMode", &W::popCropMode, &TWSettings::CropMode, 1, true),
        number("txtCropTop", &W::txtCropTop, &TWSettings::CropTop, "12", 12),
        number("txtCropLeft", &W::txtCropLeft, &TWSettings::CropLeft, "3", 3),
        number("txtCropRight", &W::txtCropRight, &TWSettings::CropRight, "", 0),
        number("txtCropBottom", &W::txtCropBottom, &TWSettings::CropBottom, "9", 9),
        slider("cvsLevelsBrightness", &W::cvsLevelsBrightness, &TWSettings::BrightnessPercentage, 150),
        slider("cvsContrastLevel", &W::cvsContrastLevel, &TWSettings::ContrastPercentage, 60),
        slider("cvsLevelsSaturation", &W::cvsLevelsSaturation, &TWSettings::SaturationPercentage, 30),
        check("chkChangeLevels", &W::chkChangeLevels, &TWSettings::HueDegreeChangeEnabled),
        slider("cvsLevelsHue", &W::cvsLevelsHue, &TWSettings::HueDegreeChange, 90),
        check("chkAutoLevel", &W::chkAutoLevel, &TWSettings::AutoLevelEnabled),
        check("chkInvert", &W::chkInvert, &TWSettings::ColorInvert),
        check("chkApplySepia", &W::chkApplySepia, &TWSettings::SepiaEnabled),
        slider("cvsSepiaLevel", &W::cvsSepiaLevel, &TWSettings::SepiaPercentage, 70),
        check("chkBlurWithRadius", &W::chkBlurWithRadius, &TWSettings::BlurEnabled),
        number("txtBlurRadius", &W::txtBlurRadius, &TWSettings::BlurRadius, "7", 7),
        number("txtBlurSigma", &W::txtBlurSigma, &TWSettings::BlurSigma, "3", 3),
        check("chkSharpen", &W::chkSharpen, &TWSettings::SharpenEnabled),
        number("txtSharpenRadius", &W::txtSharpenRadius, &TWSettings::SharpenRadius, "4", 4),
        number("txtSharpenSigma", &W::txtSharpenSigma, &TWSettings::SharpenSigma, "2", 2),
        { "radTransparencyMode", [](W* w) { w->radTransparencyMode(2)->setChecked(true); },
            [](const TWSettings& p) { return QVariant(p.BackgroundMode); }, 2, true },
        { "cvsBackgroundColor", [](W* w) { w->cvsBackgroundColor()->ThisColor(Color(0x123456)); },
            [](const TWSettings& p) { return QVariant(p.BackgroundColor.value); }, 0x123456u, true },
    };
    for (const Edit& edit : table) {
        SCOPED_TRACE(edit.control);
        window->KillPreviewThread();
        ForgetStore();
        edit.change(window);
        EXPECT_EQ(edit.field(*CoreEngine::GetCurrentPreset()), edit.expected);
        EXPECT_TRUE(Saved());
        EXPECT_EQ(window->Preview().xPreviewThread() != nullptr, edit.rendersPreview);
    }

    // Loading the preset again assigns what the controls show: no handler writes or saves, and the preview renders
    // the loaded settings.
    window->KillPreviewThread();
    ForgetStore();
    window->LoadCurrentPreset();
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(window->Preview().xPreviewThread());
    EXPECT_FALSE(window->Binding().AssigningValues());
}

// A load raises the controls' events under the guard: labels, enabled states and the format page follow the
// preset, and nothing goes back into it.
TEST_F(Binding, LoadingSetsLabelsEnabledStatesAndTheFormatPage)
{
    TWSettings& p = *CoreEngine::GetCurrentPreset();
    p.CropEnable = true;
    p.SepiaEnabled = true;
    p.HueDegreeChange = 0;
    p.BackgroundMode = 7;
    p.CropMode = 5;
    const std::pair<int, int> formats[] = { { 3, 2 }, { 2, 1 }, { 11, 1 }, { 0, 0 }, { 4, 3 }, { 12, 3 }, { 99, 0 } };
    for (const auto& [kind, page] : formats) {
        p.NewFormatKind = kind;
        window->LoadCurrentPreset();
        EXPECT_EQ(window->panFormatOptions()->currentIndex(), page) << kind;
        EXPECT_EQ(p.NewFormatKind, kind); // an unknown format is shown as "Unchanged" and kept
    }
    EXPECT_TRUE(window->txtCropTop()->isEnabled());
    EXPECT_TRUE(window->popCropMode()->isEnabled());
    EXPECT_TRUE(window->cvsSepiaLevel()->isEnabled());
    EXPECT_FALSE(window->txtBlurRadius()->isEnabled());
    EXPECT_EQ(window->lblLevelsHue()->text(), QStringLiteral("-180°"));
    EXPECT_EQ(window->lblLevelsBrightness()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(window->radTransparencyMode(0)->isChecked());
    EXPECT_EQ(p.BackgroundMode, 7);
    EXPECT_EQ(window->popCropMode()->currentText(), QStringLiteral("Percentage"));
    EXPECT_EQ(p.CropMode, 5);

    p.CropEnable = false;
    window->LoadCurrentPreset();
    EXPECT_FALSE(window->txtCropTop()->isEnabled());
}

// A preference file edited by hand or damaged may give a preset any Int32 for every number. Each control shows the
// end of its own range (a slider its end, a field as many nines as it takes digits; the angle as its field takes it:
// 360 and more as 0, below 0 the same turn within 0..359, so the lowest Int32 as 232), the preset
// keeps what was stored until the person edits a control, and that edit writes its own field only.
TEST_F(Binding, StoredNumbersBeyondTheControlsShowAtTheirEndsAndStayStored)
{
    const TWSettingsRef current = CoreEngine::GetCurrentPreset();
    for (const qint32 stored : { std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min() }) {
        SCOPED_TRACE(stored);
        const bool high = stored > 0;
        Dictionary form = TWSettings().ExportAsDictionary();
        for (int i = 0; i < form.Count(); ++i)
            if (form.ValueAt(i).typeId() == QMetaType::Int)
                form.SetValue(form.Key(i), stored);
        current->LoadDictionary(form, true);
        current->OrientationRotationAngleEnabled = true;
        window->LoadCurrentPreset();

        for (QSlider* slider : { window->cvsLevelsBrightness(), window->cvsLevelsSaturation(),
                 window->cvsContrastLevel(), window->cvsLevelsHue(), window->cvsSepiaLevel(), window->sldJPEGQuality(),
                 window->sldJPEGQualityUnchanged() })
            EXPECT_EQ(slider->value(), high ? slider->maximum() : slider->minimum())
                << slider->objectName().toStdString();
        for (TextFieldUndo* field : { window->txtCropTop(), window->txtCropLeft(), window->txtCropRight(),
                 window->txtCropBottom(), window->txtScaleWidth(), window->txtScaleHeight(), window->txtBlurRadius(),
                 window->txtBlurSigma(), window->txtSharpenRadius(), window->txtSharpenSigma() })
            EXPECT_EQ(field->text().toStdString(), high ? std::string(size_t(field->maxLength()), '9') : "0")
                << field->objectName().toStdString();
        EXPECT_EQ(window->txtNewAngle()->text().toStdString(), high ? "0" : "232");
        EXPECT_EQ(window->cvsNewAngle()->Angle(), high ? 0 : 232);
        Dictionary kept = current->ExportAsDictionary();
        kept.SetValue(QStringLiteral("OrientationRotationAngleEnabled"), false);
        EXPECT_EQ(kept, [&] {
            Dictionary expected = form;
            expected.SetValue(QStringLiteral("Name"), current->Name);
            expected.SetValue(QStringLiteral("UniqueID"), current->UniqueID);
            return expected;
        }()) << "showing the preset changed what it holds";

        window->cvsContrastLevel()->setValue(150);
        EXPECT_EQ(current->ContrastPercentage, 150);
        EXPECT_EQ(current->SaturationPercentage, stored);
    }
}

// A scale side stored as -1 is "not given": the field shows the -1 that is stored (a run leaves that side alone, so
// showing 0, one pixel, would say otherwise), the aspect lock keeps no ratio from it, and the preset keeps the -1
// through every save. A stored angle beyond the field shows as the field takes it: 450 as 0, -90 as 270.
TEST_F(Binding, AStoredScaleSideOfMinusOneShowsAsStoredAndIsKept)
{
    const TWSettingsRef current = CoreEngine::GetCurrentPreset();
    Dictionary form;
    form.SetValue(QStringLiteral("ScaleMode"), 2);
    form.SetValue(QStringLiteral("ScaleWidthEnabled"), true);
    form.SetValue(QStringLiteral("ScaleNewWidth"), -1);
    form.SetValue(QStringLiteral("ScaleHeightEnabled"), true);
    form.SetValue(QStringLiteral("ScaleNewHeight"), 300);
    form.SetValue(QStringLiteral("AspectLock"), true);
    form.SetValue(QStringLiteral("OrientationRotationAngleEnabled"), true);
    form.SetValue(QStringLiteral("OrientationRotationAngle"), 450);
    current->LoadDictionary(form, true);
    window->LoadCurrentPreset();

    EXPECT_EQ(window->txtScaleWidth()->text().toStdString(), "-1");
    EXPECT_EQ(window->txtScaleHeight()->text().toStdString(), "300");
    EXPECT_EQ(window->txtNewAngle()->text().toStdString(), "0");
    EXPECT_EQ(window->cvsNewAngle()->Angle(), 0);
    EXPECT_EQ(current->OrientationRotationAngle, 450);

    // Another setting edited: the store is saved with the -1 as it was.
    ForgetStore();
    window->cvsContrastLevel()->setValue(150);
    const std::optional<Dictionary> saved = CorePreferences::GetPrefsDictionaryValue(QStringLiteral("DefaultPreset"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Value(QStringLiteral("ScaleNewWidth")), QVariant(-1));
    EXPECT_EQ(saved->Value(QStringLiteral("OrientationRotationAngle")), QVariant(450));

    // With the lock on, the height typed leaves the width that is not given alone.
    window->txtScaleHeight()->setText(QStringLiteral("600"));
    EXPECT_EQ(current->ScaleNewHeight, 600);
    EXPECT_EQ(current->ScaleNewWidth, -1);
    EXPECT_EQ(window->txtScaleWidth()->text().toStdString(), "-1");

    current->OrientationRotationAngle = -90;
    window->LoadCurrentPreset();
    EXPECT_EQ(window->txtNewAngle()->text().toStdString(), "270");
    EXPECT_EQ(window->cvsNewAngle()->Angle(), 270);
    EXPECT_EQ(current->OrientationRotationAngle, -90);
}
