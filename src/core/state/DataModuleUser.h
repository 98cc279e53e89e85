#pragma once

#include <QString>

class TFSDM;

// The user code of the data module (FSDM->User) for the units below it, the
// error log and the user folder among them. The data module registers its
// field when it is created and withdraws it when freed.
void SetDataModuleUser(const TFSDM* Module, const QString* User);
void ClearDataModuleUser(const TFSDM* Module);
// Empty while FSDM is not the module that registered.
QString DataModuleUserCode();
