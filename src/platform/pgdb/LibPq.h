#pragma once

// For the driver's own sources only: libpq's types and calls. The library is
// opened when a server database is first used, not when the module loads: a
// planner on the embedded database never pays for libpq and the libraries it
// brings (TLS, Kerberos, LDAP).
#include <libpq-fe.h>

#include <utility>

namespace pgdb::pq {

// libpq's entry point of that name; throws db::DbError when libpq is missing.
void* symbol(const char* name);

#define ERP_LIBPQ_CALL(name)                                                                       \
    template <class... Args>                                                                       \
    auto name(Args&&... args)->decltype(::name(std::forward<Args>(args)...))                       \
    {                                                                                              \
        static const auto call = reinterpret_cast<decltype(&::name)>(symbol(#name));               \
        return call(std::forward<Args>(args)...);                                                  \
    }

ERP_LIBPQ_CALL(PQclear)
ERP_LIBPQ_CALL(PQcmdTuples)
ERP_LIBPQ_CALL(PQconnectdb)
ERP_LIBPQ_CALL(PQencryptPasswordConn)
ERP_LIBPQ_CALL(PQenterPipelineMode)
ERP_LIBPQ_CALL(PQerrorMessage)
ERP_LIBPQ_CALL(PQescapeIdentifier)
ERP_LIBPQ_CALL(PQescapeLiteral)
ERP_LIBPQ_CALL(PQexec)
ERP_LIBPQ_CALL(PQexecParams)
ERP_LIBPQ_CALL(PQexecPrepared)
ERP_LIBPQ_CALL(PQexitPipelineMode)
ERP_LIBPQ_CALL(PQfinish)
ERP_LIBPQ_CALL(PQflush)
ERP_LIBPQ_CALL(PQfmod)
ERP_LIBPQ_CALL(PQfname)
ERP_LIBPQ_CALL(PQfreemem)
ERP_LIBPQ_CALL(PQftype)
ERP_LIBPQ_CALL(PQgetResult)
ERP_LIBPQ_CALL(PQgetisnull)
ERP_LIBPQ_CALL(PQgetlength)
ERP_LIBPQ_CALL(PQgetvalue)
ERP_LIBPQ_CALL(PQnfields)
ERP_LIBPQ_CALL(PQntuples)
ERP_LIBPQ_CALL(PQpipelineSync)
ERP_LIBPQ_CALL(PQprepare)
ERP_LIBPQ_CALL(PQresultErrorField)
ERP_LIBPQ_CALL(PQresultErrorMessage)
ERP_LIBPQ_CALL(PQresultStatus)
ERP_LIBPQ_CALL(PQsendQueryParams)
ERP_LIBPQ_CALL(PQsendQueryPrepared)
ERP_LIBPQ_CALL(PQsetClientEncoding)
ERP_LIBPQ_CALL(PQsetNoticeProcessor)
ERP_LIBPQ_CALL(PQstatus)
ERP_LIBPQ_CALL(PQtransactionStatus)
ERP_LIBPQ_CALL(PQunescapeBytea)

#undef ERP_LIBPQ_CALL

} // namespace pgdb::pq
