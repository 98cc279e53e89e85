#pragma once

#include "core/state/ProgramGlobals.h"

#include <QList>
#include <QString>

// One line of the timing trace with its kind (3: active-window change,
// otherwise the caller's kind; statements are 1).
struct TTraceLine
{
    QString Text;
    int Kind = 0;
};

// TraceActive: rows of core/state/ProgramGlobals.def.
// The trace lines of the run, created on first use; nothing clears them.
QList<TTraceLine>& TraceLines();

// Adds a timing line for Text with Kind while TraceActive.
void SureLogla(const QString& Text, int Kind);
// SureLogla with kind 1.
void SureLoglaStd(const QString& Text);
