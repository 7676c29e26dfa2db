#pragma once

#include <QObject>
#include <QStringList>

namespace ui {

// Holds the active language number that translated windows follow:
// 1 Portuguese, 2 Spanish, 3 English.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);

    int language() const { return m_language; }
    void setLanguage(int language);
    QStringList languageNames() const;

signals:
    void languageChanged(int language);

private:
    int m_language = 1;
};

} // namespace ui
