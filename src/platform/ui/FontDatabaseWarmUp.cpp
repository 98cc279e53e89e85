#include "platform/ui/FontDatabaseWarmUp.h"

#include <QFontDatabase>

namespace ui {

FontDatabaseWarmUp::FontDatabaseWarmUp() : m_thread(QThread::create([] { (void)QFontDatabase::families(); }))
{
    m_thread->start();
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    m_thread->wait();
}

} // namespace ui
