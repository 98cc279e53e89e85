#include "platform/ui/FontconfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace ui {

FontconfigWarmUp::FontconfigWarmUp() : m_done(std::async(std::launch::async, [] { (void)FcInit(); }).share()) {}

FontconfigWarmUp::~FontconfigWarmUp()
{
    wait();
}

void FontconfigWarmUp::wait() const
{
    m_done.wait();
}

} // namespace ui
