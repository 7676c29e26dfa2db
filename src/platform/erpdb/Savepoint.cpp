#include "Savepoint.h"

#include "NativeStatement.h"

#include <sqlite3.h>

namespace erpdb {

Savepoint::Savepoint(sqlite3* db, const char* name) : m_db(db), m_name(name)
{
    NativeStatement::exec(m_db, "SAVEPOINT " + m_name);
}

Savepoint::~Savepoint()
{
    if (!m_open)
        return;
    // Nothing may escape a destructor; a failed rollback leaves SQLite's own.
    const QByteArray sql = "ROLLBACK TO " + m_name + "; RELEASE " + m_name;
    sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
}

void Savepoint::release()
{
    NativeStatement::exec(m_db, "RELEASE " + m_name);
    m_open = false;
}

} // namespace erpdb
