#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// Translates the grid toolkit's own texts from an INI file (the format is
// described in docs/translation-file.md). Only an activated localizer changes
// what the toolkit shows; everything else keeps the built-in text, which is in
// the session's language (SessionLanguage).
class ToolkitLocalizer {
public:
    ToolkitLocalizer() = default;
    ~ToolkitLocalizer();
    ToolkitLocalizer(const ToolkitLocalizer&) = delete;
    ToolkitLocalizer& operator=(const ToolkitLocalizer&) = delete;

    // False when the file cannot be read; lines that do not parse are skipped.
    bool loadFromFile(const QString& path);
    void loadFromText(const QString& text);

    // Codes of the languages in the order the file defines them (index 0 first).
    QStringList languages() const { return m_codes; }
    int languageIndex() const { return m_index; }
    void setLanguageIndex(int index);

    void setActive(bool active);
    bool isActive() const { return active() == this; }

    // The text the toolkit shows for a key: the active localizer's translation
    // in its selected language, else the built-in text.
    static QString text(const QString& key);
    static QString builtInText(const QString& key);
    static QStringList keys();

private:
    static ToolkitLocalizer*& active();
    QString translation(const QString& key) const;

    QStringList m_codes;
    QHash<QString, QHash<QString, QString>> m_sections; // upper-case section -> key -> text
    int m_index = -1;
};

} // namespace ui
