#include "platform/ui/FontDatabaseWarmUp.h"

#include "platform/ui/FontConfigLoading.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

namespace ui {

namespace {

// Fonts travel to the thread as descriptions: a QFont of the main thread
// keeps its engines in data its copies share. With one processor the thread
// would only take the main thread's time: the fallbacks are left to it.
QStringList descriptionsOf(const QList<QFont>& fonts)
{
    if (QThread::idealThreadCount() < 2) return {};
    QStringList descriptions{QGuiApplication::font().toString()};
    for (const QFont& font : fonts)
        descriptions.append(font.toString());
    descriptions.removeDuplicates();
    return descriptions;
}

// A font's first engine brings its fallback families into the shared cache.
void prepareFont(const QString& description)
{
    QFont font;
    if (font.fromString(description)) (void)QFontMetrics(font).height();
}

} // namespace

FontDatabaseWarmUp::FontDatabaseWarmUp(const QList<QFont>& fonts, const FontConfigLoading* loading)
    : m_thread(QThread::create([descriptions = descriptionsOf(fonts), loading] {
          if (loading) loading->wait();
          (void)QFontDatabase::families();
          for (const QString& description : descriptions)
              prepareFont(description);
      }))
{
    m_thread->start();
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    m_thread->wait();
}

} // namespace ui
