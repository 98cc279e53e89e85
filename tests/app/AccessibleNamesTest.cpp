// Every window class of the program as a screen reader meets it: each
// focusable control it shows is announced by a name.
#include "ProgramFixture.h"
#include "WindowCases.h"

#include "core/ProgramGlobals.h"
#include "core/security/Rights.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormRouter.h"
#include "platform/ui/Application.h"
#include "support/ModalDriver.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool takesFocus(const QWidget& Widget)
{
    return Widget.isVisible() && Widget.isEnabled() && (Widget.focusPolicy() & Qt::TabFocus);
}

// The focusable controls under Node that have no accessible name, as "class objectName".
void collectUnnamed(QAccessibleInterface* Node, QStringList& Unnamed, int Depth = 0)
{
    if (!Node || !Node->isValid() || Depth > 40) return;
    if (auto* widget = qobject_cast<QWidget*>(Node->object())) {
        if (takesFocus(*widget) && !Node->state().invisible &&
            Node->text(QAccessible::Name).trimmed().isEmpty())
            Unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    for (int i = 0; i < Node->childCount(); ++i)
        collectUnnamed(Node->child(i), Unnamed, Depth + 1);
}

// The controls under Node that the tree reports as showing while they are not.
void collectShownHidden(QAccessibleInterface* Node, QStringList& Found, int Depth = 0)
{
    if (!Node || !Node->isValid() || Depth > 40) return;
    if (auto* widget = qobject_cast<QWidget*>(Node->object())) {
        const QWidget* window = widget->window();
        const bool outside = !widget->isHidden() && widget->isVisible() &&
                             !QRect(QPoint(0, 0), window->size())
                                  .intersects(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        if (outside && !Node->state().invisible)
            Found << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    for (int i = 0; i < Node->childCount(); ++i)
        collectShownHidden(Node->child(i), Found, Depth + 1);
}

// What the windows still lack, by class: "unnamed: <class> <objectName>" for a
// focusable control without a name, "shown: ..." for one the tree reports
// as showing outside its window. A fixed gap is taken off this table; a new
// one fails the window.
struct KnownGap
{
    const char* ClassName;
    const char* Gap;
};

const KnownGap StillMissing[] = {
    {"TFConfirmMsgForm", "unnamed: QScrollArea cxScrollBox1"},
    {"TFConfirmMsgForm", "unnamed: QScrollArea cxScrollBox2"},
    {"TFFilitre", "unnamed: QTabWidget PC"},
    {"TFFilitre", "unnamed: QComboBox TableCB0"},
    {"TFFilitre", "unnamed: QLineEdit EDeger0"},
    {"TFFilitre", "unnamed: QLineEdit Edeger0s"},
    {"TFFilitre", "unnamed: QComboBox TableCB1"},
    {"TFFilitre", "unnamed: QLineEdit EDeger1"},
    {"TFFilitre", "unnamed: QLineEdit Edeger1s"},
    {"TFFilitre", "unnamed: QComboBox TableCB2"},
    {"TFFilitre", "unnamed: QLineEdit EDeger2"},
    {"TFFilitre", "unnamed: QLineEdit EDeger2s"},
    {"TFFilitre", "unnamed: QComboBox TableCB3"},
    {"TFFilitre", "unnamed: QLineEdit EDeger3"},
    {"TFFilitre", "unnamed: QLineEdit EDeger3s"},
    {"TFFilitre", "unnamed: QComboBox TableCB4"},
    {"TFFilitre", "unnamed: QLineEdit EDeger4"},
    {"TFFilitre", "unnamed: QLineEdit EDeger4s"},
    {"TFFilitre", "unnamed: QComboBox TableCB5"},
    {"TFFilitre", "unnamed: QLineEdit EDeger5"},
    {"TFFilitre", "unnamed: QLineEdit EDeger5s"},
    {"TFFilitre", "unnamed: QComboBox TableCB6"},
    {"TFFilitre", "unnamed: QLineEdit EDeger6"},
    {"TFFilitre", "unnamed: QLineEdit EDeger6s"},
    {"TFFilitre", "unnamed: QComboBox OrderByEdit"},
    {"TFFilitre", "unnamed: QLineEdit "},
    {"TFFilitre", "unnamed: QComboBox GruplaE"},
    {"TFFilitre", "unnamed: QLineEdit "},
    {"TFFilitre", "unnamed: QLineEdit ESS"},
    {"TFGrafik", "unnamed: QChartView GChart"},
    {"TFGrafik", "unnamed: QWidget "},
    {"TFHelp", "unnamed: QPlainTextEdit HelpText"},
    {"TFLogin2", "unnamed: QTabBar PCForms"},
    {"TFManual", "unnamed: QToolButton LOGO"},
    {"TFManual", "unnamed: QLineEdit EAra"},
    {"TFManual", "shown: QMenuBar StdMenu"},
    {"TFPrnSetup", "unnamed: QLineEdit "},
    {"TFPrnSetup", "unnamed: QLineEdit "},
    {"TFPrnSetup", "unnamed: QLineEdit "},
    {"TFPrnSetup", "unnamed: QLineEdit "},
    {"TFRSor", "unnamed: QTabBar PCForms"},
    {"TFRakamGir", "unnamed: QLineEdit edtTutar"},
    {"TFRaporTas", "unnamed: QComboBox tableCB"},
    {"TFRaporTas", "unnamed: QLineEdit "},
    {"TFRaporTas", "unnamed: QLineEdit EBaslik"},
    {"TFRaporTas", "unnamed: QPlainTextEdit MM"},
    {"TFReportingToolMain", "unnamed: QLineEdit txtSearch"},
    {"TFSIRKETLER", "unnamed: QPlainTextEdit MSIRKETCS"},
    {"TFStdAdo", "unnamed: QToolButton LOGO"},
    {"TFStdAdo", "unnamed: QToolButton RapImg"},
    {"TFStdAdo", "unnamed: QTabWidget PC"},
    {"TFStdAdo", "unnamed: QLineEdit EAra"},
    {"TFStdAdo", "shown: QMenuBar StdMenu"},
    {"TFStdBelgeTara", "unnamed: QComboBox CB_TARAYICISec"},
    {"TFStdBelgeTara", "unnamed: QLineEdit EFormAdi"},
    {"TFStdFtp", "unnamed: QPlainTextEdit mmGeldi"},
    {"TFStdFtp", "unnamed: QPlainTextEdit mmGelmedi"},
};

QStringList knownGapsOf(const char* ClassName)
{
    QStringList gaps;
    for (const KnownGap& known : StillMissing)
        if (qstrcmp(known.ClassName, ClassName) == 0) gaps << QString::fromUtf8(known.Gap);
    return gaps;
}

class AccessibleNamesTest : public windowcases::WindowCaseTest
{
};

} // namespace

TEST_P(AccessibleNamesTest, EveryFocusableControlHasANameAndNothingOffScreenShows)
{
    testsupport::NoModalExpected noModal;
    QWidget* opened = nullptr;
    OpenForm(QString::fromLatin1(GetParam().ClassName), opened);
    QPointer<QWidget> form(opened);
    ASSERT_TRUE(form);
    QStringList unnamed;
    QStringList shownHidden;
    for (QWidget* window : {static_cast<QWidget*>(form), static_cast<QWidget*>(program.window)}) {
        collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
        collectShownHidden(QAccessible::queryAccessibleInterface(window), shownHidden);
    }
    QStringList gaps;
    for (const QString& control : unnamed)
        gaps << QStringLiteral("unnamed: ") + control;
    for (const QString& control : shownHidden)
        gaps << QStringLiteral("shown: ") + control;
    EXPECT_EQ(gaps, knownGapsOf(GetParam().ClassName));
    if (form) DestroyForm(form);
    testsupport::flushDeferredDeletes();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, AccessibleNamesTest, testing::ValuesIn(windowcases::EveryWindow()),
                         windowcases::caseName);
