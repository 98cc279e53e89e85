/*
 * Stands in for the program's dialogs during a test: the script calls queue entries at the back of
 * m_script, and a question from the code under test takes one from the front through nextAnswer().
 * All kinds of question share that one queue, so entries must be added in the order the questions
 * will come. Questions and messages land in m_asked, and a question is recorded before its answer
 * is checked, so one that fails the test is in the record too. Messages use up no entry.
 */
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace testsupport {

// The installed services are read before this object replaces them. Doubles whose lifetimes
// overlap must end in reverse order, or a destructor puts back the wrong services.
ScriptedUiServices::ScriptedUiServices() : m_previous(&ui::uiServices())
{
    ui::setUiServices(this);
}

ScriptedUiServices::~ScriptedUiServices()
{
    ui::setUiServices(m_previous);
    if (!m_script.empty()) ADD_FAILURE() << m_script.size() << " scripted UI answer(s) were never asked for";
}

ScriptedUiServices& ScriptedUiServices::answer(ui::Answer answer)
{
    m_script.push_back({AnswerType::Ask, answer, std::nullopt});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerText(const QString& text)
{
    m_script.push_back({AnswerType::Text, ui::Answer::Yes, text});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::cancelInput()
{
    // The missing text is what makes inputText() return nullopt; it does not look at the Answer.
    m_script.push_back({AnswerType::Text, ui::Answer::Cancel, std::nullopt});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerFile(const QString& path)
{
    m_script.push_back({AnswerType::File, ui::Answer::Yes, path});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::cancelFile()
{
    m_script.push_back({AnswerType::File, ui::Answer::Cancel, std::nullopt});
    return *this;
}

QStringList ScriptedUiServices::messageTexts() const
{
    QStringList texts;
    for (const UiInteraction& interaction : m_asked) {
        switch (interaction.kind) {
        case UiInteraction::Kind::Information:
        case UiInteraction::Kind::Warning:
        case UiInteraction::Kind::Error:
            texts << interaction.text;
            break;
        default:
            break;
        }
    }
    return texts;
}

// Returns null after reporting a failure, so callers need a fallback. The pointer leads to
// m_current and holds until the next scripted answer overwrites it.
const ScriptedUiServices::ScriptedAnswer* ScriptedUiServices::nextAnswer(AnswerType type,
                                                                         const UiInteraction& question)
{
    m_asked << question;
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected " << question.describe() << "; the script is exhausted";
        return nullptr;
    }
    if (m_script.front().type != type) {
        ADD_FAILURE() << "unexpected " << kindName(question.kind) << ": \"" << question.text.toStdString()
                      << "\"; the script's next answer is for another kind of question";
        // The entry that does not fit is dropped as well: with a text and then a Yes scripted, a
        // first ask() fails and loses the text, and a second one gets the Yes.
        m_script.pop_front();
        return nullptr;
    }
    // Copied out first, because pop_front() destroys the entry.
    m_current = m_script.front();
    m_script.pop_front();
    return &m_current;
}

void ScriptedUiServices::message(ui::MessageKind kind, const QString& text, const QString& caption)
{
    m_asked << UiInteraction{kindOf(kind), text, caption, {}};
}

ui::Answer ScriptedUiServices::ask(const QString& text, bool withCancel, const QString& caption)
{
    const auto kind = withCancel ? UiInteraction::Kind::AskWithCancel : UiInteraction::Kind::Ask;
    const ScriptedAnswer* scripted = nextAnswer(AnswerType::Ask, {kind, text, caption, {}});
    // The test has already failed here; the code under test still needs an answer it can go on
    // with, so it gets the declining one.
    if (!scripted) return withCancel ? ui::Answer::Cancel : ui::Answer::No;
    if (scripted->answer == ui::Answer::Cancel && !withCancel) {
        ADD_FAILURE() << "scripted Cancel for the yes/no question \"" << text.toStdString() << "\"";
        return ui::Answer::No;
    }
    return scripted->answer;
}

std::optional<QString> ScriptedUiServices::inputText(const QString& caption, const QString& prompt,
                                                     const QString& initial, bool password)
{
    const auto kind = password ? UiInteraction::Kind::InputPassword : UiInteraction::Kind::InputText;
    const ScriptedAnswer* scripted = nextAnswer(AnswerType::Text, {kind, prompt, caption, initial});
    return scripted ? scripted->text : std::nullopt;
}

std::optional<QString> ScriptedUiServices::chooseFile(UiInteraction::Kind kind, const QString& caption,
                                                      const QString& folder, const QString& filter)
{
    // There is no separate prompt, so the caption is recorded as the text too. Folder "/tmp" and
    // filter "*.txt" are recorded as "/tmp|*.txt".
    const ScriptedAnswer* scripted =
        nextAnswer(AnswerType::File, {kind, caption, caption, folder + QLatin1Char('|') + filter});
    return scripted ? scripted->text : std::nullopt;
}

std::optional<QString> ScriptedUiServices::chooseOpenFile(const QString& caption, const QString& folder,
                                                          const QString& filter)
{
    return chooseFile(UiInteraction::Kind::OpenFile, caption, folder, filter);
}

std::optional<QString> ScriptedUiServices::chooseSaveFile(const QString& caption, const QString& folder,
                                                          const QString& filter)
{
    return chooseFile(UiInteraction::Kind::SaveFile, caption, folder, filter);
}

} // namespace testsupport
