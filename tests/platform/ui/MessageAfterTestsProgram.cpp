// A test program whose static shows a message when it goes, after its tests have passed.
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

namespace {

struct WarnsWhenItGoes
{
    ~WarnsWhenItGoes()
    {
        ui::uiServices().message(ui::MessageKind::Warning, QStringLiteral("Kayıt kapatılamadı"));
    }
};

const WarnsWhenItGoes warnsWhenItGoes;

TEST(MessageAfterTests, Passes)
{
    SUCCEED();
}

} // namespace
