#include "TestContract.h"

#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/Document.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kOther = QStringLiteral("urn:test:other");
const QString kUnit = QStringLiteral("soaptest");

// Reads a note and writes it back, on a binding that may be in its first use.
bool readAndWriteNote()
{
    const QByteArray text =
        "<Note xmlns=\"urn:test:other\"><Text>\xc4\x9f\xc3\xbc\xc5\x9f &lt;&amp;&gt; \"]]&gt;"
        "</Text><Count>3</Count></Note>";
    const soap::Binding& binding = soap::Bindings::instance().get(kUnit);
    const auto note = soap::readDocument<soaptest::Note>(binding, text, kOther, QStringLiteral("Note"));
    if (!note || note->Count() != 3 || note->Text_() != QStringLiteral("ğüş <&> \"]]>")) return false;
    const QByteArray written =
        soap::writeDocument(binding, *note, kOther, QStringLiteral("Note"), {{QString(), kOther}});
    return written.contains("<Count>3</Count>");
}

// Two threads that use a fresh binding together, registered beforehand, kept
// for its first use, or registered by each thread as it starts: each reads
// and writes whole documents.
TEST(ConcurrentFirstUse, TwoThreadsUseAFreshBindingTogether)
{
    for (int round = 0; round < 40; ++round) {
        soap::Bindings::instance().remove(kUnit);
        const int way = round % 3;
        if (way == 1) soap::deferRegistration(kUnit, soaptest::Registersoaptest, {});
        if (way == 0) soaptest::Registersoaptest({});
        std::atomic<bool> go{false};
        std::atomic<int> failures{0};
        const auto work = [&] {
            while (!go) {
            }
            if (way == 2) soaptest::Registersoaptest({});
            for (int i = 0; i < 20; ++i) {
                try {
                    if (!readAndWriteNote()) ++failures;
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        };
        std::thread first(work), second(work);
        go = true;
        first.join();
        second.join();
        ASSERT_EQ(failures, 0) << "round " << round;
    }
    soap::Bindings::instance().remove(kUnit);
}

} // namespace
