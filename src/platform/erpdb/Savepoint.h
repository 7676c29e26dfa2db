#pragma once

#include <QByteArray>

struct sqlite3;

namespace erpdb {

// A SAVEPOINT that rolls back unless released, so that what runs inside it
// is all or nothing. Outside a transaction it is the transaction: releasing
// it commits.
class Savepoint {
public:
    Savepoint(sqlite3* db, const char* name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();

private:
    sqlite3* m_db;
    QByteArray m_name;
    bool m_open = true;
};

} // namespace erpdb
