// DeviceFinderTest.cpp - type-ahead in the device outline: letters typed from a selected
// manufacturer or device, case, a text that matches nothing, Backspace and Escape, Enter
// on a manufacturer and on a device, the text forgotten when the timer fires, and keys
// typed while the outline is hidden.
#include "import/DeviceFinder.h"

#include "import/WizardView.h"
#include "platform/controls/Outline.h"
#include "testing/FakeTimer.h"

#include <gtest/gtest.h>

namespace kvimport {
namespace {

class DeviceFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Manufacturers sorted, each with its devices sorted, as the outline is filled.
        const QList<QPair<QString, QStringList>> manufacturers = {
            {"Acme", {"Alpha", "Beta"}},
            {"Beta", {"Hub", "Switch"}},
            {"Cisco", {"2500", "Catalyst", "Router"}},
            {"cobalt", {"Qube"}},
            {"Dell", {"PowerEdge"}},
            {"Delta", {"Relay"}},
        };
        for (const auto &[name, devices] : manufacturers) {
            outline.addItem(name, 1);
            for (const QString &device : devices)
                outline.setItemData(outline.addItem(device, 2), 7);
        }
        view.ImportOutlineVisible = true;
    }

    int indexOf(const QString &manufacturer, const QString &device = {}) const {
        int i = 0;
        while (i < outline.listCount() && !(outline.indent(i) == 1 && outline.list(i) == manufacturer))
            ++i;
        if (!device.isEmpty())
            while (++i < outline.listCount() && outline.list(i) != device) {
            }
        EXPECT_LT(i, outline.listCount()) << manufacturer.toStdString() << " " << device.toStdString();
        return i;
    }
    QString selected() const {
        const int i = outline.listIndex();
        return i < 0 ? QString() : outline.list(i);
    }
    void type(const QString &keys) {
        for (QChar key : keys)
            EXPECT_TRUE(finder.Form_KeyPress(key.unicode()));
    }

    controls::Outline outline;
    WizardView view;
    kvtest::FakeTimer *timer = new kvtest::FakeTimer;
    DeviceFinder finder{outline, view, std::unique_ptr<controls::Timer>(timer)};
};

TEST_F(DeviceFinderTest, LettersMoveTheSelectionWithinTheSelectedItemsLevel) {
    struct Case {
        const char *manufacturer, *device, *keys, *expected;
    } cases[] = {
        {"Dell", "", "c", "cobalt"},            // back to the last manufacturer with C, not the first
        {"Acme", "", "c", "Cisco"},             // forward: the first one after
        {"Cisco", "", "c", "Cisco"},            // the selected item itself counts
        {"Acme", "", "C", "Cisco"},             // case does not matter
        {"Acme", "", "co", "cobalt"},           // each letter searches again
        {"Acme", "", "del", "Dell"},            //
        {"Acme", "", "x", "Acme"},              // no match: the selection stays
        {"Delta", "", "a", "Acme"},             // backward to the first item
        {"Beta", "Hub", "s", "Switch"},         // among the devices of one manufacturer
        {"Beta", "Hub", "r", "Hub"},            // Cisco's Router is not reached
        {"Cisco", "Router", "2", "2500"},       // digits too, back to the start of the group
        {"Cisco", "2500", "cat", "Catalyst"},   //
        {"Cisco", "Catalyst", "q", "Catalyst"}, // cobalt's Qube lies beyond the group
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.manufacturer << "/" << c.device << " " << c.keys);
        finder.Timer1_Timer(); // a new search
        outline.setListIndex(indexOf(c.manufacturer, c.device));
        type(c.keys);
        EXPECT_EQ(selected(), c.expected);
        EXPECT_EQ(finder.Finder(), c.keys);
    }
}

TEST_F(DeviceFinderTest, BackspaceAndEscapeEditTheText) {
    outline.setListIndex(indexOf("Acme"));
    type("cob");
    EXPECT_EQ(selected(), "cobalt");
    finder.Form_KeyPress(kKeyBackspace);
    EXPECT_EQ(finder.Finder(), "co");
    finder.Form_KeyPress(kKeyEscape);
    EXPECT_EQ(finder.Finder(), "");
    finder.Form_KeyPress(kKeyBackspace); // nothing to take away
    EXPECT_EQ(finder.Finder(), "");
    EXPECT_EQ(selected(), "cobalt");
    finder.Form_KeyPress(9); // other codes change nothing
    finder.Form_KeyPress(200);
    EXPECT_EQ(finder.Finder(), "");
}

TEST_F(DeviceFinderTest, TheTextIsForgottenWhenTheTimerFires) {
    outline.setListIndex(indexOf("Acme"));
    type("c");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), DeviceFinder::kClearAfterMs);
    EXPECT_EQ(DeviceFinder::kClearAfterMs, 2000);
    type("i"); // within the two seconds: one text
    EXPECT_EQ(finder.Finder(), "ci");
    timer->fire();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(finder.Finder(), "");
    EXPECT_EQ(selected(), "Cisco");
    type("d"); // a new search, not "cid"
    EXPECT_EQ(selected(), "Dell");
}

TEST_F(DeviceFinderTest, EnterOpensAManufacturerAndSelectsItsFirstDevice) {
    const int beta = indexOf("Beta");
    outline.setListIndex(beta);
    type("b");
    finder.Form_KeyPress(kKeyEnter);
    EXPECT_TRUE(outline.expanded(beta));
    EXPECT_EQ(outline.listIndex(), beta + 1);
    EXPECT_EQ(finder.Finder(), "");
    type("s");
    EXPECT_EQ(selected(), "Switch");
    finder.Form_KeyPress(kKeyEnter); // on a device: nothing
    EXPECT_EQ(selected(), "Switch");
    EXPECT_EQ(finder.Finder(), "s");
}

TEST_F(DeviceFinderTest, KeysWhileTheOutlineIsHiddenChangeNothing) {
    view.ImportOutlineVisible = false;
    outline.setListIndex(indexOf("Acme"));
    EXPECT_FALSE(finder.Form_KeyPress('c'));
    EXPECT_FALSE(finder.Form_KeyPress(kKeyEnter));
    EXPECT_EQ(finder.Finder(), "");
    EXPECT_EQ(selected(), "Acme");
    EXPECT_FALSE(outline.expanded(indexOf("Acme")));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(DeviceFinderTest, AnEmptyOutlineIsSearchedWithoutHarm) {
    outline.clear();
    type("a");
    finder.Form_KeyPress(kKeyEnter);
    EXPECT_EQ(outline.listIndex(), -1);
    EXPECT_EQ(finder.Finder(), "a");
}

} // namespace
} // namespace kvimport
