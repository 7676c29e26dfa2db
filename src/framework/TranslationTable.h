#pragma once

#include <QHash>
#include <QString>

class QObject;

namespace framework {

// Captions and messages of a window in Portuguese, Spanish and English, picked
// by the language number the data module's dispatcher holds (1, 2, 3).
class TranslationTable {
public:
    struct Texts {
        QString portuguese;
        QString spanish;
        QString english;
    };

    void add(const QString& key, const QString& portuguese, const QString& spanish,
             const QString& english);
    // A text that has no translation: the same in every language.
    void add(const QString& key, const QString& text);

    // The text in the active language; the key itself when unknown.
    QString text(const QString& key) const;
    QString text(const QString& key, int language) const;

    // Sets the text of every button and action under `root` whose object name is
    // a key of the table.
    void applyTo(QObject* root) const;
    // applyTo(root) now and again whenever the data module's language changes;
    // the table must live as long as root.
    void follow(QObject* root) const;

    // The data module's language; 1 while no data module exists.
    static int activeLanguage();

private:
    QHash<QString, Texts> m_texts;
};

} // namespace framework
