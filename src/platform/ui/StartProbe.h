#pragma once

// A start-up probe for measuring the whole process: with KORVANA_START_PROBE
// set, the first pass of the event loop prints StartProbeLine on stdout and
// ends the run. Qt only, so that a bare reference program can use it too.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace startprobe {

inline constexpr char Variable[] = "KORVANA_START_PROBE";
inline constexpr char StartProbeLine[] = "main window shown";

// Call after the main window was shown, before the event loop runs.
inline void reportShownAndQuitWhenAsked()
{
    if (!qEnvironmentVariableIsSet(Variable)) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        std::puts(StartProbeLine);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace startprobe
