#pragma once

#include "PgSession.h"
#include "platform/db/DbError.h"
#include "platform/db/Driver.h"

#include <QByteArray>
#include <QVariant>
#include <deque>
#include <memory>
#include <vector>

namespace pgdb {

// A statement of the server database. Binds are typed as the embedded
// driver types them; a statement that gives rows reads them through a
// cursor, a batch at a time.
class PgStatement : public db::DriverStatement {
public:
    // `inBlock`: a statement of a block, whose calls may change the session.
    PgStatement(std::shared_ptr<PgSession> session, std::shared_ptr<PgSession::Shape> shape,
                bool inBlock = false);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    int parameterCount() const override;
    QString parameterName(int index) const override;
    void bind(int index, const QVariant& value, db::FieldType type) override;

    void execute() override;
    bool next() override;

    int columnCount() const override;
    QString columnName(int index) const override;
    db::FieldType columnType(int index) const override;
    int columnSize(int index) const override;
    int columnScale(int index) const override;
    QVariant value(int index) const override;

    qint64 rowsAffected() const override;

    // The cursor was declared in the transaction now open: a rollback would
    // drop it, so it reads its remaining rows into memory first.
    bool declaredInTransaction() const { return m_fresh; }
    const QByteArray& cursorName() const { return m_cursor; }
    void heldOverCommit() { m_fresh = false; }
    void readThrough();

    // Rows asked of the server at a time: a first page, then twice as many
    // each time up to the most kept at once. A list that shows a page reads
    // little; one read to its end needs few round trips.
    static constexpr int firstBatchSize = 100;
    static constexpr int batchSize = 8000;

private:
    struct Column {
        QString name;
        db::FieldType type = db::FieldType::Text;
        unsigned oid = 0;
        int size = 0;
        int scale = -1;
    };

    int nextBatch();
    QByteArray fetchText(int count) const;
    void fetch();
    // Keeps a batch read and closes the cursor once it gave fewer rows than
    // asked.
    void takeBatch(pg_result* result, int count);
    void closeCursor();
    void takeColumns(pg_result* result);
    // Keeps a result's rows for reading; their values are converted when read.
    void takeRows(pg_result* result);
    void clearRows();
    QVariant convert(const char* text, int length, const Column& column) const;
    [[noreturn]] void fail(db::DbError error) const;

    std::shared_ptr<PgSession> m_session;
    std::shared_ptr<PgSession::Shape> m_shape;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_nulls;
    std::vector<unsigned> m_types;

    std::vector<Column> m_columns;
    // Results not read through yet, the first one being read at m_row.
    std::deque<pg_result*> m_batches;
    int m_row = 0;
    bool m_onRow = false;
    QByteArray m_cursor; // open cursor, empty when none
    int m_slot = -1;
    bool m_fresh = false;
    bool m_exhausted = true;
    int m_fetched = 0;
    int m_nextBatch = firstBatchSize;
    qint64 m_changes = 0;
    bool m_pure = false; // a read that changes nothing (PgSession::run)
};

} // namespace pgdb
