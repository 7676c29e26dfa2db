/*
 * Keeps the session's language number and announces each change through languageChanged.
 */
#include "LanguageDispatcher.h"

namespace ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

void LanguageDispatcher::setLanguage(int language)
{
    // Setting the current number again emits nothing.
    if (language == m_language)
        return;
    m_language = language;
    emit languageChanged(language);
}

QStringList LanguageDispatcher::languageNames() const
{
    // Index 0 names language 1, index 2 names language 3.
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

} // namespace ui
