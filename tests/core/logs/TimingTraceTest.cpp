/*
 * Checks the lines that SureLogla and SureLoglaStd add to TraceLines(): none while TraceActive is
 * off, padded text with times and a kind while it is on, and an extra line when the active window
 * changes. The flag and the list outlive a test, so the fixture empties the list on both sides and
 * switches the flag off afterwards.
 */
#include "core/logs/TimingTrace.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TimingTraceTest : public testing::Test
{
protected:
    void SetUp() override { TraceLines().clear(); }
    void TearDown() override
    {
        TraceActive = false;
        TraceLines().clear();
    }
};

TEST_F(TimingTraceTest, NothingIsTracedWhileOff)
{
    SureLoglaStd(QStringLiteral("Grid After Open"));
    EXPECT_TRUE(TraceLines().isEmpty());
}

TEST_F(TimingTraceTest, LineCarriesPaddedTextTimesAndKind)
{
    TraceActive = true;
    SureLogla(QStringLiteral("Grid After Open"), 7);
    SureLoglaStd(QStringLiteral("SELECT 1"));
    // A window-change line may be traced as well, so the count is a minimum and the lines are read
    // from the end.
    ASSERT_GE(TraceLines().size(), 2);
    const TTraceLine& last = TraceLines().last();
    EXPECT_EQ(last.Kind, 1);
    // "SELECT 1" has 8 characters and 22 spaces follow it, which makes a text column of 30.
    const QRegularExpression shape(QStringLiteral(
        R"(^SELECT 1 {22}~\d\d:\d\d:\d\d\.\d{3}/\d\d:\d\d:\d\d\.\d{3} ~ Süre: \d+ sn \d+ sl   Kayıp Süre : \d\d:\d\d:\d\d\.\d{3}$)"));
    EXPECT_TRUE(shape.match(last.Text).hasMatch()) << last.Text.toStdString();
    EXPECT_EQ(TraceLines()[TraceLines().size() - 2].Kind, 7);
}

TEST_F(TimingTraceTest, LongTextIsNotCut)
{
    TraceActive = true;
    // 40 characters exceed the column of 30, so the separator must follow without padding.
    const QString longText(40, u'x');
    SureLoglaStd(longText);
    EXPECT_TRUE(TraceLines().last().Text.startsWith(longText + u'~'));
}

TEST_F(TimingTraceTest, ActiveWindowChangeAddsAKindThreeLine)
{
    QWidget window;
    window.setObjectName(QStringLiteral("FMain"));
    window.setWindowTitle(QStringLiteral("Ana Pencere"));
    window.show();
    QApplication::setActiveWindow(&window);
    if (QApplication::activeWindow() != &window) GTEST_SKIP() << "the platform gives no active window";
    TraceActive = true;
    SureLoglaStd(QStringLiteral("a"));
    SureLoglaStd(QStringLiteral("b"));
    int windowLines = 0;
    for (const TTraceLine& line : TraceLines())
        if (line.Kind == 3) {
            ++windowLines;
            EXPECT_EQ(line.Text, QStringLiteral("FMain - Ana Pencere"));
        }
    EXPECT_EQ(windowLines, 1);
}

} // namespace
