/*
 * Installs a handler for its lifetime that records each request and answers from a queue, and
 * restores the previous handler on destruction, so scripts nest.
 */
#include "PromptScript.h"

namespace ui {

PromptScript::PromptScript(QList<PromptButton> answers) : m_answers(std::move(answers))
{
    m_previous = Prompt::setHandler([this](const PromptRequest& request) {
        m_requests.append(request);
        // Once the queue is empty, each prompt is answered with its default button.
        return m_answers.isEmpty() ? request.defaultButton : m_answers.takeFirst();
    });
}

PromptScript::~PromptScript()
{
    Prompt::setHandler(std::move(m_previous));
}

void PromptScript::addAnswer(PromptButton answer)
{
    m_answers.append(answer);
}

QStringList PromptScript::texts() const
{
    QStringList result;
    for (const PromptRequest& request : m_requests)
        result.append(request.text);
    return result;
}

} // namespace ui
