#pragma once

// The window classes of the program, one row each with what opening and
// living through it needs, and the fixture that opens them on a fresh
// program folder.
#include "ProgramFixture.h"
#include "support/ModalDriver.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace windowcases {

// A window class of the program with what its life needs.
struct WindowCase
{
    const char* ClassName;
    // Answers to the questions its life asks, in order: 'Y' yes, 'N' no.
    const char* Answers = "";
    // Closing it ends the run (a login before anyone logged in).
    bool EndsRun = false;
    // Every message its life shows holds this text; without it none is shown.
    const char* Message = nullptr;
    // What it reads beyond the program's own tables.
    void (*Prepare)(ProgramFixture& Program) = nullptr;
    // Opens a window the router does not know (made on demand by another
    // part); the case's ClassName names it.
    QWidget* (*Open)() = nullptr;
    // English captions the window shows as its own.
    std::vector<const char*> EnglishCaptions = {};
    // What the keyboard walk finds that the window is meant to do, each with its reason.
    std::vector<const char*> KeyboardGaps = {};
};

void PrintTo(const WindowCase& Case, std::ostream* Out);

// Every window class registered with the form factory.
const std::vector<WindowCase>& EveryWindow();

std::string caseName(const testing::TestParamInfo<WindowCase>& Info);

// A started program with no user logged in (every window may open), MDI on
// and the case's tables prepared; counts the ends of the run.
class WindowCaseTest : public testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override;
    void TearDown() override;

    ProgramFixture program;
    int terminations = 0;
};

// A case's window opened through the router while no modal window may
// show; destroyed (its deferred deletion run) when this goes.
class OpenedWindow
{
public:
    explicit OpenedWindow(const WindowCase& Case);
    ~OpenedWindow();
    OpenedWindow(const OpenedWindow&) = delete;
    OpenedWindow& operator=(const OpenedWindow&) = delete;

    QWidget* get() const { return m_form; }
    QWidget* operator->() const { return m_form; }
    // Why there is no window: what opening threw, or that the router opened none.
    const std::string& failure() const { return m_failure; }

private:
    testsupport::NoModalExpected m_noModal;
    QPointer<QWidget> m_form;
    std::string m_failure;
};

} // namespace windowcases
