/*
 * Checks that ChartModule reports a chart library it cannot use by file name and with the dynamic
 * loader's own reason. For each case a fresh folder gets a missing, broken or unsuitable
 * korvana_charts.so. loaderReason opens that file directly to learn the expected text, and
 * createCanvas must then throw an error that contains it.
 */
#include "forms/chart/ChartModule.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// What the dynamic loader itself says about opening path and finding the module's entry there.
QString loaderReason(const QString& path)
{
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // When dlopen fails, dlsym is not called, so dlerror still describes the failed open. When
    // only the entry is missing, dlerror describes the failed lookup.
    if (library && dlsym(library, CreateChartCanvasName)) return {};
    return QString::fromLocal8Bit(dlerror());
}

} // namespace

TEST(ChartModule, AModuleThatCannotBeUsedIsNamedWithTheLoadersReason)
{
    struct Case
    {
        const char* name;
        // Puts what the case needs as korvana_charts.so into the folder.
        std::function<void(const testsupport::TempFolder&)> prepare;
    };
    const Case cases[] = {
        {"missing", [](const testsupport::TempFolder&) {}},
        {"not a library",
         [](const testsupport::TempFolder& folder) {
             folder.writeFile(QStringLiteral("korvana_charts.so"), QByteArray(256, 'x'));
         }},
        {"a library without the entry",
         [](const testsupport::TempFolder& folder) {
             // A real library that loads but lacks the chart entry, so the failure comes from
             // dlsym and not from dlopen.
             QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/korvana_sqlite.so"),
                         folder.filePath(QStringLiteral("korvana_charts.so")));
         }},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        c.prepare(folder);
        const QString file = folder.filePath(QStringLiteral("korvana_charts.so"));
        const QString reason = loaderReason(file);
        // An empty reason would mean that the file is usable and the case tests nothing.
        ASSERT_FALSE(reason.isEmpty()) << c.name;
        // Making the module object does not report the problem. The error is expected from
        // createCanvas, the only call inside the try block.
        ChartModule module(folder.path());
        EXPECT_EQ(module.fileName(), file) << c.name;
        QWidget parent;
        try {
            module.createCanvas(&parent);
            ADD_FAILURE() << c.name << ": a canvas was made";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Grafik modülü yüklenemedi: %1\nNedeni: %2").arg(file, reason))
                << c.name;
        }
        // A failed call must not leave a half-made widget behind in the parent.
        EXPECT_TRUE(parent.children().isEmpty()) << c.name;
    }
}
