/*
 * Connects the service layer to the program: its globals' reset, the FTP routines, and two windows
 * registered under their class names.
 */
#include "services/ServicesRegistration.h"

#include "forms/base/FormFactory.h"
#include "services/ServicesGlobals.h"
#include "services/ftp/FtpRoutines.h"
#include "services/ftp/stdFtp.h"
#include "services/sms/SendSMS.h"

void RegisterServicesLayer()
{
    RegisterServicesGlobalsReset();
    stdFtp::RegisterFtpRoutines();
    RegisterWindowClass<TFStdFtp>(QStringLiteral("TFStdFtp"));
    RegisterWindowClass<TFSendSMS>(QStringLiteral("TFSendSMS"));
}
