// Tests of the dialog font of the DXF server's windows.
#include "dxf/SystemFont.h"
#include "DxfTestSupport.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace kvdxf::test {
namespace {

// Two sizes are tried so that a control which merely kept its default font cannot pass both
// rounds.
TEST(SystemFont, EveryControlButLblLockedTakesTheFaceAndBaseSize) {
    for (const char *size : {"8", "9"}) {
        SCOPED_TRACE(size);
        RecordingFeedback texts;
        texts.baseFontSize = size;
        QWidget form;
        auto *button = new QPushButton(&form);
        button->setObjectName("cmdOK");
        auto *locked = new QLabel(&form);
        // Written in capitals to show that the exempted name is matched without regard to case.
        locked->setObjectName("LBLLOCKED");
        QFont lockedFont = locked->font();
        // 23 differs from both base sizes, so finding it afterwards means the label was left
        // alone.
        lockedFont.setPointSize(23);
        locked->setFont(lockedFont);
        const QString face = ApplySystemFont(&form, true, texts);
        EXPECT_EQ(face, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        EXPECT_EQ(button->font().family(), face);
        EXPECT_EQ(button->font().pointSize(), QString(size).toInt());
        EXPECT_EQ(locked->font().pointSize(), 23);
    }
}

TEST(SystemFont, WithoutApplyOnlyTheFaceIsReturned) {
    RecordingFeedback texts;
    QWidget form;
    auto *button = new QPushButton(&form);
    const int before = button->font().pointSize();
    // The size is set to 31 after the button's own size was noted. The button must keep its size,
    // although BaseFontSize does read the 31.
    texts.baseFontSize = "31";
    EXPECT_FALSE(ApplySystemFont(&form, false, texts).isEmpty());
    EXPECT_EQ(button->font().pointSize(), before);
    EXPECT_EQ(BaseFontSize(texts), 31);
}

} // namespace
} // namespace kvdxf::test
