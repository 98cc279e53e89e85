/*
 * Holds pointers to the registered module and its user field, so DataModuleUserCode reads the
 * field's current value on each call.
 */
#include "core/state/DataModuleUser.h"

#include "core/state/ProgramGlobals.h"

namespace {

const TFSDM* registeredModule = nullptr;
const QString* registeredUser = nullptr;

} // namespace

void SetDataModuleUser(const TFSDM* Module, const QString* User)
{
    registeredModule = Module;
    registeredUser = User;
}

void ClearDataModuleUser(const TFSDM* Module)
{
    // A module freed after another has registered leaves the newer registration alone.
    if (registeredModule == Module) SetDataModuleUser(nullptr, nullptr);
}

QString DataModuleUserCode()
{
    return FSDM && FSDM == registeredModule && registeredUser ? *registeredUser : QString();
}
