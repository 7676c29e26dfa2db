/*
 * Holds translations of the grid toolkit's own texts, read from INI-style text into one table per
 * language, and answers lookups by key through a single process-wide active localizer.
 * loadFromText resets all state, takes the language codes from the [LANGUAGES] section and the
 * key=value pairs from every other section. setLanguageIndex then picks one code, and its
 * upper-cased name selects the section that translation reads. text() asks whichever localizer
 * last called setActive(true) and otherwise falls back to the built-in table, which picks the
 * session language's wording. The destructor unregisters the localizer, so the static pointer does
 * not outlive it.
 */
#include "ToolkitLocalizer.h"

#include "SessionLanguage.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace ui {

namespace {

// One built-in text: a lookup key and its wording in each session language, passed to
// SessionLanguage::pick in that order.
struct BuiltIn {
    const char* key;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// The toolkit's own texts in the session's language, until a translation file
// replaces them.
constexpr BuiltIn builtInTexts[] = {
    {"Grid.NoData", "<Nenhum registro para exibir>", "<No hay datos para mostrar>",
     "<No data to display>"},
};

// Turns the escapes \n and \t into a newline and a tab; any other escaped character stands for
// itself, so a doubled backslash gives one backslash. A lone backslash at the very end is kept as
// it is. Example: the value a\tb becomes a, tab, b.
QString unescape(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            if (n == QLatin1Char('n'))
                result += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                result += QLatin1Char('\t');
            else
                result += n;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

// Unregisters only when this instance is the active one, so destroying an inactive localizer
// leaves another active one in place.
ToolkitLocalizer::~ToolkitLocalizer()
{
    setActive(false);
}

// A function-local static, so the pointer exists before any localizer is built; it owns nothing
// and points at the instance that last called setActive(true).
ToolkitLocalizer*& ToolkitLocalizer::active()
{
    static ToolkitLocalizer* localizer = nullptr;
    return localizer;
}

// The file is read as UTF-8 whatever the machine's locale; text mode turns CRLF into LF before
// loadFromText splits on LF.
bool ToolkitLocalizer::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    loadFromText(in.readAll());
    return true;
}

// Clears everything first, so a reload never mixes files, and the selection returns to none (-1)
// until setLanguageIndex is called again. Lines before the first section header, lines without '='
// and lines with an empty key are dropped. Example: "[en]" followed by "Grid.NoData = None" stores
// section EN, key Grid.NoData, text None.
void ToolkitLocalizer::loadFromText(const QString& text)
{
    m_codes.clear();
    m_sections.clear();
    m_index = -1;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        // A header with nothing between the brackets gives an empty section name, so the key lines
        // under it are skipped until the next header.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 rejects both a missing '=' and a line that starts with '=', which would have an
        // empty key.
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(line.mid(eq + 1).trimmed());
        // In the languages section the keys are the language codes and the values are ignored; a
        // code that repeats in another letter case keeps its first spelling and position.
        if (section == QLatin1String("LANGUAGES")) {
            if (!m_codes.contains(key, Qt::CaseInsensitive))
                m_codes.append(key);
        } else {
            // A later duplicate key in the same section overwrites the earlier text; keys stay
            // case-sensitive.
            m_sections[section].insert(key, value);
        }
    }
}

void ToolkitLocalizer::setLanguageIndex(int index)
{
    // An out-of-range index selects none, and translation then returns empty. This includes any
    // index used before a file with languages is loaded.
    m_index = (index >= 0 && index < m_codes.size()) ? index : -1;
}

void ToolkitLocalizer::setActive(bool on)
{
    if (on)
        active() = this;
    else if (active() == this)
        active() = nullptr;
}

QString ToolkitLocalizer::translation(const QString& key) const
{
    if (m_index < 0)
        return QString();
    // The code is upper-cased to match the upper-cased section names, so a code pt finds a section
    // written [pt] or [PT].
    const auto section = m_sections.constFind(m_codes.at(m_index).toUpper());
    if (section == m_sections.constEnd())
        return QString();
    return section->value(key);
}

// An empty translation, whether missing or written as an empty value, falls back to the built-in
// text, so a file cannot blank a text out.
QString ToolkitLocalizer::text(const QString& key)
{
    if (const ToolkitLocalizer* localizer = active()) {
        const QString translated = localizer->translation(key);
        if (!translated.isEmpty())
            return translated;
    }
    return builtInText(key);
}

// Linear search of the table; an unknown key gives an empty string. The language is picked at each
// call, so the texts follow SessionLanguage::set without a reload.
QString ToolkitLocalizer::builtInText(const QString& key)
{
    for (const BuiltIn& entry : builtInTexts) {
        if (key == QLatin1String(entry.key))
            return QString::fromUtf8(
                SessionLanguage::pick(entry.portuguese, entry.spanish, entry.english));
    }
    return QString();
}

// Lists only the built-in table's keys, in table order, not keys a loaded file adds.
QStringList ToolkitLocalizer::keys()
{
    QStringList result;
    for (const BuiltIn& entry : builtInTexts)
        result.append(QString::fromUtf8(entry.key));
    return result;
}

} // namespace ui
