/*
 * Passes each transfer call on to the routine stored for it; SetFtpRoutines must have run first.
 */
#include "core/FtpHook.h"

#include <stdexcept>

namespace {

TFtpRoutines registeredRoutines;

template <class Routine> const Routine& registered(const Routine& routine, const char* name)
{
    // Names the missing routine, as in "FtpDizinIndir is not registered", where calling an empty
    // std::function would only throw bad_function_call.
    if (!routine) throw std::logic_error(std::string(name) + " is not registered");
    return routine;
}

} // namespace

void SetFtpRoutines(TFtpRoutines Routines)
{
    // Replaces the whole set, so a member left empty counts as not registered.
    registeredRoutines = std::move(Routines);
}

bool FtpDosyalariIndir(const QString& Files, const QString& LocalFolder)
{
    return registered(registeredRoutines.FtpDosyalariIndir, "FtpDosyalariIndir")(Files, LocalFolder);
}

bool FtpDosyalariYukle(const QString& Files, const QString& LocalFolder)
{
    return registered(registeredRoutines.FtpDosyalariYukle, "FtpDosyalariYukle")(Files, LocalFolder);
}

bool FtpDizinIndir(const QString& RemoteDir, const QString& LocalDir)
{
    return registered(registeredRoutines.FtpDizinIndir, "FtpDizinIndir")(RemoteDir, LocalDir);
}
