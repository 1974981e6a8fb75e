/*
 * Holds the single table of interface pictures and generates the accessor declarations from it. A
 * row has four parts: the 1x accessor, its file, the 2x accessor and its file. The table takes a
 * macro X and applies it to each row, so the header and AppPictures.cpp can each turn the same
 * rows into different code. Adding a picture takes one new row and its two files; slots, file
 * names, declarations and definitions follow. The ending in a row matters, because it selects the
 * reader, and the two files of a row may differ in format, as for picSetupActive.
 */
#pragma once

#include "platform/Picture.h"

#include <QString>
#include <QStringList>

// The program's interface pictures, shipped in Resources/Pictures/ beside the executable, each at 1x and at 2x.
// Every accessor loads its file on first use and keeps the picture for the rest of the run, returning the same
// object each time. A file that is missing or unreadable gives nil, and the next call tries again. Each 1x
// accessor is followed by its 2x partner, whose name adds "2x".
#define TARNWICK_APP_PICTURES(X)                                                                                       \
    X(picBorderlessResizer, "picBorderlessResizer.png", picBorderlessResizer2x, "picBorderlessResizer@2x.png")         \
    X(picReportABug, "picReportABug.png", picReportABug2x, "picReportABug@2x.png")                                     \
    X(picResizeWidget, "picResizeWidget.png", picResizeWidget2x, "picResizeWidget@2x.png")                             \
    X(picSmile128, "picSmile128.png", picSmile1282x, "picSmile128@2x.png")                                             \
    X(picToolbarDebug, "picToolbarDebug.png", picToolbarDebug2x, "picToolbarDebug@2x.png")                             \
    X(picTypeAlert, "picTypeAlert.png", picTypeAlert2x, "picTypeAlert@2x.png")                                         \
    X(picFlatCheckboxOff, "picFlatCheckboxOff.png", picFlatCheckboxOff2x, "picFlatCheckboxOff@2x.png")                 \
    X(picFlatCheckboxOn, "picFlatCheckboxOn.png", picFlatCheckboxOn2x, "picFlatCheckboxOn@2x.png")                     \
    X(imgDarkCheckboxCheckedNormal, "imgDarkCheckboxCheckedNormal.png", imgDarkCheckboxCheckedNormal2x,                \
        "imgDarkCheckboxCheckedNormal@2x.png")                                                                         \
    X(imgDarkCheckboxUnCheckedNormal, "imgDarkCheckboxUnCheckedNormal.png", imgDarkCheckboxUnCheckedNormal2x,          \
        "imgDarkCheckboxUnCheckedNormal@2x.png")                                                                       \
    X(picSetupActive, "picSetupActive.png", picSetupActive2x, "picSetupActive@2x.tiff")                                \
    X(picSetupFinished, "picSetupFinished.png", picSetupFinished2x, "picSetupFinished@2x.tiff")                        \
    X(picSetupFinishedNot, "picSetupFinishedNot.tiff", picSetupFinishedNot2x, "picSetupFinishedNot@2x.tiff")           \
    X(picDarkSliderKnobDisabled, "picDarkSliderKnobDisabled.png", picDarkSliderKnobDisabled2x,                         \
        "picDarkSliderKnobDisabled@2x.png")                                                                            \
    X(picDarkSliderKnobPressed, "picDarkSliderKnobPressed.png", picDarkSliderKnobPressed2x,                            \
        "picDarkSliderKnobPressed@2x.png")                                                                             \
    X(picDarkSliderKnobRegular, "picDarkSliderKnobRegular.png", picDarkSliderKnobRegular2x,                            \
        "picDarkSliderKnobRegular@2x.png")                                                                             \
    X(picDarkSliderTrackLeft, "picDarkSliderTrackLeft.png", picDarkSliderTrackLeft2x, "picDarkSliderTrackLeft@2x.png") \
    X(picDarkSliderTrackLeftDisabled, "picDarkSliderTrackLeftDisabled.png", picDarkSliderTrackLeftDisabled2x,          \
        "picDarkSliderTrackLeftDisabled@2x.png")                                                                       \
    X(picDarkSliderTrackMid, "picDarkSliderTrackMid.png", picDarkSliderTrackMid2x, "picDarkSliderTrackMid@2x.png")     \
    X(picDarkSliderTrackMidDisabled, "picDarkSliderTrackMidDisabled.png", picDarkSliderTrackMidDisabled2x,             \
        "picDarkSliderTrackMidDisabled@2x.png")                                                                        \
    X(picDarkSliderTrackRight, "picDarkSliderTrackRight.png", picDarkSliderTrackRight2x,                               \
        "picDarkSliderTrackRight@2x.png")                                                                              \
    X(picDarkSliderTrackRightDisabled, "picDarkSliderTrackRightDisabled.png", picDarkSliderTrackRightDisabled2x,       \
        "picDarkSliderTrackRightDisabled@2x.png")                                                                      \
    X(picDarkSwitchLeftDisabled, "picDarkSwitchLeftDisabled.tiff", picDarkSwitchLeftDisabled2x,                        \
        "picDarkSwitchLeftDisabled@2x.tiff")                                                                           \
    X(picDarkSwitchLeftNormal, "picDarkSwitchLeftNormal.tiff", picDarkSwitchLeftNormal2x,                              \
        "picDarkSwitchLeftNormal@2x.tiff")                                                                             \
    X(picDarkSwitchLeftPressed, "picDarkSwitchLeftPressed.tiff", picDarkSwitchLeftPressed2x,                           \
        "picDarkSwitchLeftPressed@2x.tiff")                                                                            \
    X(picDarkSwitchRightDisabled, "picDarkSwitchRightDisabled.tiff", picDarkSwitchRightDisabled2x,                     \
        "picDarkSwitchRightDisabled@2x.tiff")                                                                          \
    X(picDarkSwitchRightNormal, "picDarkSwitchRightNormal.tiff", picDarkSwitchRightNormal2x,                           \
        "picDarkSwitchRightNormal@2x.tiff")                                                                            \
    X(picDarkSwitchRightPressed, "picDarkSwitchRightPressed.tiff", picDarkSwitchRightPressed2x,                        \
        "picDarkSwitchRightPressed@2x.tiff")                                                                           \
    X(picDial, "picDial.png", picDial2x, "picDial@2x.png")                                                             \
    X(imgDropImagesHere, "imgDropImagesHere.png", imgDropImagesHere2x, "imgDropImagesHere@2x.png")                     \
    X(imgProcessing, "imgProcessing.png", imgProcessing2x, "imgProcessing@2x.png")                                     \
    X(picAppIcon, "picAppIcon.png", picAppIcon2x, "picAppIcon@2x.png")                                                 \
    X(picAppIcon_384x384, "picAppIcon_384x384.png", picAppIcon_384x3842x, "picAppIcon_384x384@2x.png")                 \
    X(picImageSizeBigger, "picImageSizeBigger.png", picImageSizeBigger2x, "picImageSizeBigger@2x.png")                 \
    X(picImageSizeSmaller, "picImageSizeSmaller.png", picImageSizeSmaller2x, "picImageSizeSmaller@2x.png")             \
    X(picModernSidebarAdd, "picModernSidebarAdd.png", picModernSidebarAdd2x, "picModernSidebarAdd@2x.png")             \
    X(picModernSidebarTrash, "picModernSidebarTrash.png", picModernSidebarTrash2x, "picModernSidebarTrash@2x.png")     \
    X(picToolbandPlay, "picToolbandPlay.png", picToolbandPlay2x, "picToolbandPlay@2x.png")                             \
    X(picToolbarGeneral, "picToolbarGeneral.png", picToolbarGeneral2x, "picToolbarGeneral@2x.png")                     \
    X(picToolbarSoftwareUpdate, "picToolbarSoftwareUpdate.png", picToolbarSoftwareUpdate2x,                            \
        "picToolbarSoftwareUpdate@2x.png")

#define TARNWICK_DECLARE_APP_PICTURE(name, file, name2x, file2x)                                                       \
    PictureRef name();                                                                                                 \
    PictureRef name2x();
// Needs no semicolon, since each expanded declaration brings its own. The accessors land at global
// scope, so their names must not clash with other global names in the files that include this
// header; the AppPictures namespace below holds just the functions that work on the whole table.
// The helper macro is undefined right after use, while TARNWICK_APP_PICTURES has to stay defined
// for AppPictures.cpp. Row order means nothing to these declarations, but it sets the slot numbers
// and the order in which FileNames and FirstUnreadable go through the pictures.
TARNWICK_APP_PICTURES(TARNWICK_DECLARE_APP_PICTURE)
#undef TARNWICK_DECLARE_APP_PICTURE

namespace AppPictures {

// The file names of every accessor, 1x and 2x, in the table's order.
QStringList FileNames();
// The file name of the first picture, in the table's order, that is missing or cannot be read; empty when every
// one loads. The pictures it loads stay loaded.
QString FirstUnreadable();
// Forgets every loaded picture, so the next calls read their files again (tests that swap the bundle folder).
void ResetCache();

} // namespace AppPictures
