#pragma once

namespace db {
class Connection;
}

namespace framework {

// The transaction of an editor's save or delete: starts one when the
// connection has none; commit() commits whatever transaction is open then (one
// that was open before is committed too); leaving the scope without commit()
// rolls back whatever is open.
class SaveTransaction {
public:
    explicit SaveTransaction(db::Connection& connection);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    void commit();
    void rollback() noexcept;

private:
    db::Connection& m_connection;
    bool m_done = false;
};

} // namespace framework
