/*
 * Hands out the installed services, falling back to a Qt object built on the first call that finds
 * none installed.
 */
#include "platform/ui/UiServices.h"

#include "platform/ui/QtUiServices.h"

namespace ui {

namespace {

UiServices* installedServices = nullptr;

UiServices& qtServices()
{
    static QtUiServices services;
    return services;
}

} // namespace

UiServices& uiServices()
{
    return installedServices ? *installedServices : qtServices();
}

void setUiServices(UiServices* services)
{
    installedServices = services;
}

} // namespace ui
