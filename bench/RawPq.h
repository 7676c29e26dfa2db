#pragma once

// The raw side of the server benchmarks: libpq called directly, as a program
// of its own would call it, with prepared statements kept by text.

#include "platform/db/SqlTokenizer.h"
#include "platform/erpdb/OracleDialect.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <map>
#include <vector>

class RawPq {
public:
    // The connection is the caller's, with the statements prepared on it.
    explicit RawPq(PGconn* conn) : m_conn(conn) {}
    RawPq(const RawPq&) = delete;
    RawPq& operator=(const RawPq&) = delete;

    PGconn* conn() const { return m_conn; }

    // The server's text of a statement: the dialect's translation, each
    // :NAME as $n, one number per name (as the driver numbers them), the
    // names in that order.
    static QByteArray serverText(const QString& sql, QStringList* names = nullptr)
    {
        const QString text = erpdb::OracleDialect::forPostgreSql().translate(sql).sql;
        QStringList seen;
        QList<db::SqlToken> tokens = db::SqlTokenizer::tokenize(text);
        for (db::SqlToken& token : tokens) {
            if (token.kind != db::SqlToken::Param)
                continue;
            const QString name = token.text.mid(1).toUpper();
            qsizetype at = seen.indexOf(name);
            if (at < 0) {
                seen << name;
                at = seen.size() - 1;
            }
            token.text = u'$' + QString::number(at + 1);
        }
        if (names)
            *names = seen;
        return db::SqlTokenizer::join(tokens).toUtf8();
    }

    [[noreturn]] static void die(const QByteArray& what)
    {
        std::fprintf(stderr, "libpq: %s\n", what.constData());
        std::exit(1);
    }

    static bool ok(PGresult* result)
    {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    // A command without parameters; dies when it fails.
    void exec(const QByteArray& sql)
    {
        PGresult* result = PQexec(m_conn, sql.constData());
        if (!ok(result))
            die(QByteArray(PQresultErrorMessage(result)) + sql);
        PQclear(result);
    }

    // The name of the statement prepared for `sql` and those bind types,
    // preparing it the first time; 0 types that the server cannot place
    // are tried again as text. Empty when the server refuses it.
    QByteArray prepared(const QByteArray& sql, std::vector<Oid> types, QByteArray* error = nullptr)
    {
        QByteArray key(reinterpret_cast<const char*>(types.data()),
                       qsizetype(types.size() * sizeof(Oid)));
        key += sql;
        if (const auto found = m_prepared.find(key); found != m_prepared.end())
            return found->second;
        const QByteArray name = "raw_" + QByteArray::number(m_prepared.size() + 1);
        PGresult* result =
            PQprepare(m_conn, name.constData(), sql.constData(), int(types.size()), types.data());
        if (!ok(result)) {
            PQclear(result);
            for (Oid& type : types)
                type = type == 0 ? 25 : type;
            result = PQprepare(m_conn, name.constData(), sql.constData(), int(types.size()),
                               types.data());
        }
        if (!ok(result)) {
            if (error)
                *error = PQresultErrorMessage(result);
            PQclear(result);
            return {};
        }
        PQclear(result);
        m_prepared[key] = name;
        return name;
    }

    // Runs a prepared statement; dies when it fails.
    PGresult* run(const QByteArray& name, const std::vector<const char*>& values)
    {
        PGresult* result = PQexecPrepared(m_conn, name.constData(), int(values.size()),
                                          values.data(), nullptr, nullptr, 0);
        if (!ok(result))
            die(QByteArray(PQresultErrorMessage(result)) + name);
        return result;
    }

private:
    PGconn* m_conn;
    std::map<QByteArray, QByteArray> m_prepared;
};
