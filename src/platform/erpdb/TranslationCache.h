#pragma once

#include "OracleDialect.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

namespace erpdb {

// Translations of statement texts shared by every connection of the process:
// a window's statements run on each connection that opens it, and the longest
// of them take longer to translate than to run. An entry keeps the declared
// column types its translation asked for, so that a connection whose tables
// declare them otherwise translates the text again.
class TranslationCache {
public:
    struct Probe {
        QString from;
        QString column;
        std::optional<db::FieldType> type;
    };
    struct Entry {
        Translation translation;
        QList<Probe> probes;
    };

    static TranslationCache& instance();

    std::shared_ptr<const Entry> find(const QString& sql) const;
    void insert(const QString& sql, std::shared_ptr<const Entry> entry);

private:
    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<const Entry>> m_entries;
};

} // namespace erpdb
