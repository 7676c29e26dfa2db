/*
 * Maps object names or message keys to three texts and picks one by language number: 2 gives
 * Spanish, 3 gives English and any other number gives Portuguese. applyTo walks every child of a
 * root and renames the buttons and actions whose object name is a key. follow applies the table
 * once, then reapplies it on each language change the dispatcher signals.
 */
#include "TranslationTable.h"

#include "platform/ui/LanguageDispatcher.h"
#include "session/TDataModule_Library.h"

#include <QAbstractButton>
#include <QAction>

namespace framework {

void TranslationTable::add(const QString& key, const QString& portuguese, const QString& spanish,
                           const QString& english)
{
    // insert replaces the texts of a key that was added before, so the last add for a key wins.
    m_texts.insert(key, Texts{portuguese, spanish, english});
}

void TranslationTable::add(const QString& key, const QString& text)
{
    add(key, text, text, text);
}

QString TranslationTable::text(const QString& key) const
{
    return text(key, activeLanguage());
}

QString TranslationTable::text(const QString& key, int language) const
{
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return key;
    switch (language) {
    case 2:
        return it->spanish;
    case 3:
        return it->english;
    default:
        return it->portuguese;
    }
}

void TranslationTable::applyTo(QObject* root) const
{
    // The language is read once, so every button and action under root gets texts of the same
    // language.
    const int language = activeLanguage();
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (m_texts.contains(button->objectName()))
            button->setText(text(button->objectName(), language));
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        if (m_texts.contains(action->objectName()))
            action->setText(text(action->objectName(), language));
    }
}

void TranslationTable::follow(QObject* root) const
{
    applyTo(root);
    // With no data module, the texts stay as first applied. The connection's context object is
    // root, so the connection ends when root is destroyed.
    if (DataModule_Library)
        QObject::connect(DataModule_Library->siLangDispatcher_Main,
                         &ui::LanguageDispatcher::languageChanged, root,
                         [this, root] { applyTo(root); });
}

int TranslationTable::activeLanguage()
{
    return DataModule_Library ? DataModule_Library->language() : 1;
}

} // namespace framework
