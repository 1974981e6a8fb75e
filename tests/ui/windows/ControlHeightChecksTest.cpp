/*
 * Checks the debug aid that logs a line when a control's height or width does not suit its kind
 * and font. The fixture switches on the ShowDebugMenu preference and diverts the system log into
 * lines. A table then builds one control per case, sizes it, runs the check and compares the log
 * with the expected text, while a second test covers the situations in which nothing may be
 * logged.
 */
#include "ui/windows/ControlHeightChecks.h"
#include "foundation/CorePreferences.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/SystemLog.h"
#include "support/gui/GuiSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace heightfakes {
// Q_OBJECT gives the fake its own run-time class name, namespace included. Without it the meta
// object would still report QPushButton.
class HelpButtonVBK : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
class CanvasVBK : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace heightfakes

namespace {

class ControlHeightChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorePreferences::Load();
        CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true);
        m_logSink.emplace([this](const QString& line) { lines << line; });
    }
    void TearDown() override
    {
        // The sink's callback writes into this fixture, so it is removed before the preferences
        // are put back.
        m_logSink.reset();
        CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), false);
        CorePreferences::ResetForTests();
    }

    QStringList lines;
    QWidget window;

private:
    // Optional, so that the diversion starts in SetUp and ends in TearDown instead of lasting as
    // long as the fixture.
    std::optional<ScopedSystemLog> m_logSink;
};

struct Case
{
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    QSize size;
    const char* font; // the TextFont property, nullptr for none
    bool optionKey;
    QStringList expected; // the log lines, "<path>" standing for the control's path
};

// A null font leaves the property missing, which is not the same as setting it to an empty text.
// The widget is returned so that the call can wrap a factory.
QWidget* withFont(QWidget* w, const char* font)
{
    if (font)
        w->setProperty("TextFont", QString::fromLatin1(font));
    return w;
}

TEST_F(ControlHeightChecksTest, KindTable)
{
    const auto button = [](QWidget* p) { return new QPushButton(QStringLiteral("OK"), p); };
    const auto combo = [](QWidget* p) {
        auto* c = new QComboBox(p);
        c->setEditable(true);
        return c;
    };
    const auto help = [](QWidget* p) { return new heightfakes::HelpButtonVBK(p); };
    // Sizes are width first, while the names of the help cases give the height first: "help 24x26"
    // is { 26, 24 }. With the Option key its height of 24 passes and its width of 26 is reported
    // against 25; without the key nothing is logged.
    const Case cases[] = {
        { "checkbox 22", [](QWidget* p) { return new QCheckBox(p); }, { 80, 22 }, nullptr, false,
            { "Invalid Control Height (is: 22; should be: 20) on <path>" } },
        { "button regular 21", button, { 80, 21 }, nullptr, false, {} },
        { "button small 21", button, { 80, 21 }, "SmallSystem", false,
            { "Invalid Control Height (is: 21; should be: 19) on <path>" } },
        { "combo 19", combo, { 80, 19 }, nullptr, false, {} },
        { "combo 20 regular", combo, { 80, 20 }, nullptr, false, {} },
        { "combo 20 small", combo, { 80, 20 }, "SmallSystem", false,
            { "Invalid Control Height (is: 20; should be: 19) on <path>" } },
        { "combo 22", combo, { 80, 22 }, nullptr, false,
            { "Invalid Control Height (is: 22; should be: 19) on <path>" } },
        { "slider 23", [](QWidget* p) { return new QSlider(p); }, { 80, 23 }, nullptr, false, {} },
        { "canvas", [](QWidget* p) { return new heightfakes::CanvasVBK(p); }, { 80, 3 }, nullptr, true, {} },
        { "help 24x26 no option", help, { 26, 24 }, nullptr, false, {} },
        { "help 24x26 option", help, { 26, 24 }, nullptr, true,
            { "Invalid Control Width (is: 26; should be: 25) on <path>" } },
        { "help 23x25 option", help, { 25, 23 }, nullptr, true,
            { "Invalid Control Height (is: 23; should be: 24) on <path>" } },
        { "label two system lines", [](QWidget* p) { return new QLabel(QStringLiteral("x"), p); }, { 80, 34 }, nullptr,
            false, {} },
        { "label two small lines", [](QWidget* p) { return new QLabel(QStringLiteral("x"), p); }, { 80, 28 },
            "SmallSystem", false, {} },
        { "label 30", [](QWidget* p) { return new QLabel(QStringLiteral("x"), p); }, { 80, 30 }, nullptr, false,
            { "Invalid Control Height (is: 30; should be: %1) on <path>; Contents: x" } },
    };
    for (const Case& c : cases) {
        lines.clear();
        // The window is the Qt parent, but the pointer deletes the control at the end of each
        // pass. A QWidget leaves its parent when it is destroyed, so it is not deleted twice.
        std::unique_ptr<QWidget> control(withFont(c.make(&window), c.font));
        control->setObjectName(QStringLiteral("ctl"));
        control->resize(c.size);
        // Has to outlive the call below, since the key state lasts as long as this object.
        GuiTestKit::OptionKey option(c.optionKey);
        ControlHeightChecks::DebugCheckControlHeightsMacVBK(control.get());
        QStringList expected;
        for (QString line : c.expected) {
            line.replace("<path>", "QWidget.ctl");
            // The best height of a label depends on the fonts of the machine, so it is computed at
            // run time. The cast holds because the one case containing %1 builds a QLabel.
            if (line.contains("%1"))
                line = line.arg(ExtensionRectControl::GetBestHeightVBK(static_cast<QLabel*>(control.get())));
            expected << line;
        }
        // Joining the lines lets one comparison cover their number, order and wording; no lines at
        // all give an empty string.
        EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString()) << c.name;
    }
}

TEST_F(ControlHeightChecksTest, NothingWithTheDebugFlagOffOrForAControlWithoutARectangle)
{
    // The preference is still on here, so the silence comes from the timer being an object without
    // a size.
    QTimer timer;
    ControlHeightChecks::DebugCheckControlHeightsMacVBK(&timer);
    CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), false);
    QCheckBox box(&window);
    // A checkbox is expected to be 20 high, so 40 would be logged if the preference were on.
    box.resize(80, 40);
    ControlHeightChecks::DebugCheckControlHeightsMacVBK(&box);
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

} // namespace

#include "ControlHeightChecksTest.moc"
