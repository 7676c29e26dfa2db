#include "TranslationCache.h"

#include <QMutexLocker>

namespace erpdb {

namespace {

// Distinct texts kept before the cache starts over: far more than the module
// sends, few enough that texts built per search cannot grow it without bound.
constexpr qsizetype maxEntries = 4096;

} // namespace

TranslationCache& TranslationCache::instance()
{
    static TranslationCache cache;
    return cache;
}

std::shared_ptr<const TranslationCache::Entry> TranslationCache::find(const QString& sql) const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries.value(sql);
}

void TranslationCache::insert(const QString& sql, std::shared_ptr<const Entry> entry)
{
    const QMutexLocker lock(&m_mutex);
    if (m_entries.size() >= maxEntries && !m_entries.contains(sql))
        m_entries.clear();
    m_entries.insert(sql, std::move(entry));
}

} // namespace erpdb
