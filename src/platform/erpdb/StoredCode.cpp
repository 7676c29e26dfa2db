/*
 * Registers scalar SQL functions on an SQLite connection that answer to the dotted names of Oracle
 * packages and procedures, each under the name sqlName gives it. Every routine runs through
 * call<>, which sets a null result first and turns a thrown DbError into the function's error
 * through OraErrors. Session settings such as company, user, permission flags, language and role
 * are rows of the per-connection temp table ERPDB_SESSION that install creates. Pending accounting
 * inconsistencies live in a ConnectionState that all functions of one install share through their
 * user data. Routines that write several rows do it through NativeStatement inside a Savepoint
 * that they release at the end.
 */
#include "StoredCode.h"

#include "NativeStatement.h"
#include "OraErrors.h"
#include "OracleFunctions.h"
#include "Savepoint.h"
#include "SchemaNames.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldType.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace erpdb {

namespace {

// An error of the stored code in its own words: RAISE_APPLICATION_ERROR for
// the codes 20000 to 20999, the server's text otherwise.
[[noreturn]] void raise(int code, const QString& text)
{
    // Never returns. The DbError thrown here is caught by call<> and passed to
    // OraErrors::raiseInFunction, which makes it the error of the SQL statement that called the
    // routine.
    throw db::DbError::raisedByStoredCode(code, text);
}

// --- values -----------------------------------------------------------------

bool isNull(sqlite3_value* value)
{
    // Only SQL NULL counts here. An empty text is not null, so routines that must treat '' as
    // missing trim it and test isEmpty themselves, as setUsuario and copiarParametroBalanca do.
    return sqlite3_value_type(value) == SQLITE_NULL;
}

QString textOf(sqlite3_value* value)
{
    // sqlite3_value_text gives numbers in their text form. For a NULL it gives a null pointer,
    // which yields an empty QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
}

// Oracle's implicit conversion to NUMBER: numbers as they are, texts that read
// as numbers (decimal point or comma), anything else ORA-01722.
double numberOf(sqlite3_value* value)
{
    // Integer and real storage is read directly as a double. NULL and blobs go down the text path,
    // so a NULL becomes an empty text that fails to parse. Example: ' 12,5 ' becomes "12.5" and
    // then 12.5, while "1.234,5" becomes "1.234.5" and is refused.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default: {
        QString text = textOf(value).trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double number = text.toDouble(&ok);
        // A text that parses to an infinity or a NaN is refused as well, so the result is always
        // finite.
        if (!ok || !std::isfinite(number))
            throw db::DbError::invalidNumber();
        return number;
    }
    }
}

QDate dateOf(double dayCount)
{
    // floor drops the fraction before conversion. So 10.75 gives the same date as 10, and -0.5
    // goes to day -1, not day 0.
    return db::fromDayCount(std::floor(dayCount)).date();
}

// --- per-connection state ---------------------------------------------------

struct PendingInconsistency {
    struct ValueDeleter {
        // unique_ptr never calls the deleter on a null slot. Each non-null slot holds a copy made
        // by sqlite3_value_dup, which this frees.
        void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
    };
    // The six arguments of REGISTRA_INCONSISTENCIA in call order. They are bound to
    // CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO and DESCRICAO_ERRO in gravaInconsistencia.
    std::unique_ptr<sqlite3_value, ValueDeleter> values[6];
};

// What is not a table: the accounting inconsistencies of the error just raised
// survive the rollback of the failed statement, as PL/SQL package state would.
struct ConnectionState {
    // Items are kept in the order they were registered, duplicates included. GRAVA empties the
    // list once it has written every item, and ZERA empties it without writing.
    std::vector<PendingInconsistency> pendingInconsistencies;
};

ConnectionState& stateOf(sqlite3_context* ctx)
{
    // User data is a heap-allocated shared_ptr to the state created by install. This dereferences
    // both the raw pointer and the shared_ptr, so every routine of one install sees the same list.
    return **static_cast<std::shared_ptr<ConnectionState>*>(sqlite3_user_data(ctx));
}

// --- session table ----------------------------------------------------------

void sessionSet(sqlite3* db, const char* name, const QString& value)
{
    // NAME is the primary key, so INSERT OR REPLACE keeps one row per setting and a later call
    // overwrites the earlier value.
    NativeStatement stmt(db,
                         QStringLiteral("INSERT OR REPLACE INTO temp.ERPDB_SESSION (NAME, VALUE) "
                                        "VALUES (?, ?)"));
    stmt.bind(1, QString::fromLatin1(name)).bind(2, value).run();
}

void sessionSetNumber(sqlite3* db, const char* name, sqlite3_value* value)
{
    NativeStatement stmt(db,
                         QStringLiteral("INSERT OR REPLACE INTO temp.ERPDB_SESSION (NAME, VALUE) "
                                        "VALUES (?, ?)"));
    stmt.bind(1, QString::fromLatin1(name));
    // A null stays null, so the matching GET returns NULL. Any other value must read as a number,
    // else numberOf raises ORA-01722.
    if (isNull(value)) {
        stmt.bind(2, value);
    } else {
        const double number = numberOf(value);
        // Whole values are stored as integers and others as reals. For example '7' and 7.0 are
        // stored as 7, and '7,5' is stored as 7.5.
        if (std::floor(number) == number)
            stmt.bind(2, static_cast<qint64>(number));
        else
            stmt.bind(2, number);
    }
    stmt.run();
}

void sessionResult(sqlite3_context* ctx, const char* name)
{
    NativeStatement stmt(sqlite3_context_db_handle(ctx),
                         QStringLiteral("SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = ?"));
    stmt.bind(1, QString::fromLatin1(name));
    // No row means the setting was never made on this connection, and the function returns SQL
    // NULL. sqlite3_result_value copies the value, so it outlives stmt.
    if (stmt.step())
        sqlite3_result_value(ctx, stmt.value(0));
    else
        sqlite3_result_null(ctx);
}

// --- routines ---------------------------------------------------------------

using Body = void (*)(sqlite3_context*, sqlite3_value**);

// Adapts a plain body to SQLite's function signature. The argument count is ignored because each
// routine is registered with a fixed count in kRoutines.
template <Body body> void call(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    try {
        // Null is set first, so a body that returns without setting a result gives SQL NULL, as a
        // procedure call would.
        sqlite3_result_null(ctx);
        body(ctx, argv);
    } catch (const db::DbError& error) {
        // A DbError keeps its Oracle code through OraErrors. Any other std::exception becomes a
        // plain SQLite error carrying its what() text.
        OraErrors::raiseInFunction(ctx, error);
    } catch (const std::exception& error) {
        sqlite3_result_error(ctx, error.what(), -1);
    }
}

sqlite3* dbOf(sqlite3_context* ctx)
{
    return sqlite3_context_db_handle(ctx);
}

// Sets all three settings to the literals below, overwriting any earlier ALTER SESSION. With this
// language idiomaDaSessao finds none of SPANISH, ESPA, AMERICAN or ENGLISH and picks Portuguese.
void setNlsParameters(sqlite3_context* ctx, sqlite3_value**)
{
    sqlite3* db = dbOf(ctx);
    sessionSet(db, "NLS_LANGUAGE", QStringLiteral("BRAZILIAN PORTUGUESE"));
    sessionSet(db, "NLS_DATE_FORMAT", QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
    sessionSet(db, "NLS_NUMERIC_CHARACTERS", QStringLiteral(",."));
}

// What the dialect makes of ALTER SESSION SET name = value.
void alterSession(sqlite3_context* ctx, sqlite3_value** argv)
{
    // A null name is refused. A null value stores QString() in the row.
    if (isNull(argv[0]))
        throw db::DbError::invalidOption();
    // The name is stored trimmed and uppercased, so nls_language and NLS_LANGUAGE share one row.
    // The value keeps its case.
    const QByteArray name = textOf(argv[0]).trimmed().toUpper().toLatin1();
    sessionSet(dbOf(ctx), name.constData(), isNull(argv[1]) ? QString() : textOf(argv[1]));
}

void setEmpresa(sqlite3_context* ctx, sqlite3_value** argv)
{
    sessionSetNumber(dbOf(ctx), "EMPRESA", argv[0]);
}

// The GET routines return the stored value unchanged, or NULL when it was never set. The NO_*
// flags are filled by SET_USUARIO or SET_PERMISSOES.
void getEmpresa(sqlite3_context* ctx, sqlite3_value**)
{
    sessionResult(ctx, "EMPRESA");
}

void getUsuario(sqlite3_context* ctx, sqlite3_value**)
{
    sessionResult(ctx, "USUARIO");
}

void getNoInsert(sqlite3_context* ctx, sqlite3_value**)
{
    sessionResult(ctx, "NO_INSERT");
}

void getNoUpdate(sqlite3_context* ctx, sqlite3_value**)
{
    sessionResult(ctx, "NO_UPDATE");
}

void getNoDelete(sqlite3_context* ctx, sqlite3_value**)
{
    sessionResult(ctx, "NO_DELETE");
}

void setUsuario(sqlite3_context* ctx, sqlite3_value** argv)
{
    sqlite3* db = dbOf(ctx);
    // The login is trimmed and uppercased before the lookup. An empty or null login raises the
    // same ORA-20010 as an unknown one, and the query is never stepped for it.
    const QString login = isNull(argv[0]) ? QString() : textOf(argv[0]).trimmed().toUpper();
    NativeStatement stmt(db, QStringLiteral("SELECT NO_INSERT, NO_UPDATE, NO_DELETE "
                                            "FROM KAVRO.USUARIO_PERMISSAO WHERE USERNAME = ?"));
    stmt.bind(1, login);
    if (login.isEmpty() || !stmt.step())
        raise(20010,
              QStringLiteral("Usuário %1 não cadastrado nas permissões do sistema!").arg(login));
    // Reached only when the login has a permission row. Its three flags are copied into the
    // session, so a null flag in the table becomes a null session value.
    sessionSet(db, "USUARIO", login);
    sessionSetNumber(db, "NO_INSERT", stmt.value(0));
    sessionSetNumber(db, "NO_UPDATE", stmt.value(1));
    sessionSetNumber(db, "NO_DELETE", stmt.value(2));
}

// Sets the three flags directly. Each argument must be null or read as a number.
void setPermissoes(sqlite3_context* ctx, sqlite3_value** argv)
{
    sqlite3* db = dbOf(ctx);
    sessionSetNumber(db, "NO_INSERT", argv[0]);
    sessionSetNumber(db, "NO_UPDATE", argv[1]);
    sessionSetNumber(db, "NO_DELETE", argv[2]);
}

// The last quoted identifier of an Oracle message: ("KAVRO"."T"."COL") -> COL.
QString lastQuoted(const QString& text)
{
    // Each match overwrites the one before, so the last quoted name wins. A text with no quotes
    // gives an empty string.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QString last;
    auto it = quoted.globalMatch(text);
    while (it.hasNext())
        last = it.next().captured(1);
    return last;
}

QString constraintName(const QString& text)
{
    // Takes the first parenthesised text that has no parentheses inside it. For example "unique
    // constraint (S.PK_X) violated" gives S.PK_X, and a text with no parentheses gives an empty
    // string.
    static const QRegularExpression name(QStringLiteral(R"(\(([^()]+)\))"));
    const QRegularExpressionMatch m = name.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

enum class Idioma { Portugues, Espanhol, Ingles };

// The session's language as the host set it (ALTER SESSION SET NLS_LANGUAGE);
// Portuguese, the ERP's own, when it set none.
Idioma idiomaDaSessao(sqlite3* db)
{
    // Reads the NLS_LANGUAGE row directly. A missing row or a NULL value gives an empty language,
    // which falls through to Portuguese.
    NativeStatement stmt(
        db, QStringLiteral("SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = 'NLS_LANGUAGE'"));
    const QString language = stmt.step() && !stmt.isNull(0) ? stmt.text(0).toUpper() : QString();
    // Before AMERICAN: "LATIN AMERICAN SPANISH" is Spanish.
    if (language.contains(QLatin1String("SPANISH")) || language.contains(QLatin1String("ESPA")))
        return Idioma::Espanhol;
    // Any language containing AMERICAN or ENGLISH gives English. Every other name, unknown ones
    // included, gives Portuguese.
    if (language.contains(QLatin1String("AMERICAN")) || language.contains(QLatin1String("ENGLISH")))
        return Idioma::Ingles;
    return Idioma::Portugues;
}

// Picks one of three UTF-8 literals. The switch covers every Idioma, and Portuguese is also what
// remains after it.
QString texto(Idioma idioma, const char* portugues, const char* espanhol, const char* ingles)
{
    switch (idioma) {
    case Idioma::Espanhol:
        return QString::fromUtf8(espanhol);
    case Idioma::Ingles:
        return QString::fromUtf8(ingles);
    case Idioma::Portugues:
        break;
    }
    return QString::fromUtf8(portugues);
}

// The largest value of NUMBER(p,s) in the language's writing: 9999, 99999,99.
QString maiorValor(Idioma idioma, int precision, int scale)
{
    // The integer part has precision - scale nines. NUMBER(5,2) gives 999 plus ",99" (".99" in
    // English), and NUMBER(2,2) has no integer digits, so it gives 0,99.
    QString text(precision - scale, QLatin1Char('9'));
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (scale > 0)
        text += (idioma == Idioma::Ingles ? QLatin1Char('.') : QLatin1Char(',')) +
                QString(scale, QLatin1Char('9'));
    return text;
}

// Turns a raw error text into a message for the user in the session's language. The data layer's
// no-row refusal is checked first, then the first ORA code found. An unrecognised text is returned
// unchanged.
QString userMessage(const QString& raw, Idioma idioma)
{
    // The data layer's refusal of a row that changed under it: no Oracle code.
    static const QRegularExpression noRow(
        QStringLiteral(R"(^The (insert|modify|delete) statement wrote no row)"));
    if (noRow.match(raw).hasMatch())
        return texto(idioma,
                     "O registro foi alterado ou excluído por outro usuário depois de ser lido.\r"
                     "Feche o registro e abra-o novamente para ver os dados atuais.",
                     "El registro fue modificado o eliminado por otro usuario después de ser "
                     "leído.\rCierre el registro y ábralo nuevamente para ver los datos actuales.",
                     "The record was changed or deleted by another user after it was read.\r"
                     "Close the record and open it again to see the current data.");

    // The function's argument is a text, as the server's package takes it:
    // the code is read from the "ORA-nnnnn:" the text starts with.
    static const QRegularExpression ora(QStringLiteral(R"(ORA-(\d{5}):\s*)"));
    const QRegularExpressionMatch m = ora.match(raw);
    if (!m.hasMatch())
        return raw;
    const int code = m.captured(1).toInt();
    QString detail = raw.mid(m.capturedEnd());
    const qsizetype nextError = detail.indexOf(QStringLiteral("ORA-"));
    if (nextError > 0)
        detail = detail.left(nextError);
    detail = detail.trimmed();

    using db::DbError;
    // Codes raised by RAISE_APPLICATION_ERROR carry the application's own text. Only the detail is
    // shown, without the ORA prefix.
    if (code >= DbError::FirstUserDefined && code <= DbError::LastUserDefined)
        return detail;
    switch (code) {
    case DbError::UniqueConstraint: {
        // A constraint name found in the detail is appended on its own line. Every message here
        // uses \r as its line break.
        const QString name = constraintName(detail);
        const QString text =
            texto(idioma, "Registro já cadastrado! Não é permitido duplicar este registro.",
                  "¡Registro ya existente! No se permite duplicar este registro.",
                  "Record already exists! Duplicating this record is not allowed.");
        if (name.isEmpty())
            return text;
        return text + texto(idioma, "\r(restrição %1)", "\r(restricción %1)", "\r(constraint %1)")
                          .arg(name);
    }
    case DbError::Busy:
        return texto(idioma,
                     "Outro usuário está gravando estes dados neste momento.\r"
                     "Aguarde alguns instantes e tente novamente.",
                     "Otro usuario está grabando estos datos en este momento.\r"
                     "Espere unos instantes e intente nuevamente.",
                     "Another user is saving these data right now.\r"
                     "Wait a moment and try again.");
    case DbError::CannotInsertNull: {
        // In a detail such as ("S"."T"."COL") the last quoted name is the column, so the message
        // can name it.
        const QString column = lastQuoted(detail);
        return column.isEmpty()
                   ? texto(idioma, "Campo obrigatório não informado!",
                           "¡Campo obligatorio no informado!", "A required field is empty!")
                   : texto(idioma, "O campo %1 é obrigatório e não foi informado!",
                           "¡El campo %1 es obligatorio y no fue informado!",
                           "The field %1 is required and was left empty!")
                         .arg(column);
    }
    case DbError::PrecisionExceeded: {
        // Reads the precision and an optional scale from the detail. A missing scale captures an
        // empty string, which toInt turns into 0, so NUMBER(5) shows 99999.
        static const QRegularExpression type(QStringLiteral(R"(NUMBER\((\d+)(?:,(\d+))?\))"));
        const QString column = lastQuoted(detail);
        const QRegularExpressionMatch t = type.match(detail);
        if (column.isEmpty() || !t.hasMatch())
            return texto(idioma,
                         "Valor numérico maior que o permitido para o campo! Verifique os dados "
                         "informados.",
                         "¡Valor numérico mayor que el permitido para el campo! Verifique los "
                         "datos informados.",
                         "Numeric value larger than the field allows! Check the data entered.");
        return texto(idioma,
                     "Valor numérico maior que o permitido para o campo %1!\r"
                     "Maior valor permitido: %2.",
                     "¡Valor numérico mayor que el permitido para el campo %1!\r"
                     "Mayor valor permitido: %2.",
                     "Numeric value larger than the field %1 allows!\r"
                     "Largest value allowed: %2.")
            .arg(column, maiorValor(idioma, t.captured(1).toInt(), t.captured(2).toInt()));
    }
    case DbError::CheckConstraint:
        return texto(idioma, "Valor não permitido para o campo! Verifique os dados informados.",
                     "¡Valor no permitido para el campo! Verifique los datos informados.",
                     "Value not allowed for the field! Check the data entered.");
    case DbError::ParentKeyNotFound:
        return texto(idioma, "O código informado não está cadastrado na tabela relacionada!",
                     "¡El código informado no está registrado en la tabla relacionada!",
                     "The code entered is not registered in the related table!");
    case DbError::ChildRecordFound:
        return texto(idioma,
                     "Não é possível excluir o registro: existem outros registros vinculados a "
                     "ele!",
                     "No es posible eliminar el registro: ¡existen otros registros vinculados a "
                     "él!",
                     "The record cannot be deleted: other records are linked to it!");
    case DbError::ValueTooLarge: {
        // Appends a second line with the maximum length when the detail states one, as in
        // "(actual: 12, maximum: 10)".
        static const QRegularExpression maximum(QStringLiteral(R"(maximum:\s*(\d+))"));
        const QString column = lastQuoted(detail);
        const QRegularExpressionMatch s = maximum.match(detail);
        QString text =
            texto(idioma, "Valor muito grande para o campo %1!",
                  "¡Valor demasiado grande para el campo %1!", "Value too large for the field %1!")
                .arg(column);
        if (s.hasMatch())
            text += texto(idioma, "\rTamanho máximo permitido: %1.",
                          "\rTamaño máximo permitido: %1.", "\rMaximum length allowed: %1.")
                        .arg(s.captured(1));
        return text;
    }
    case DbError::TableNotFound:
        return texto(idioma, "Tabela ou visão inexistente no banco de dados!",
                     "¡Tabla o vista inexistente en la base de datos!",
                     "Table or view does not exist in the database!");
    case DbError::InvalidIdentifier:
        return texto(idioma, "Coluna ou identificador inválido: %1",
                     "Columna o identificador inválido: %1", "Invalid column or identifier: %1")
            .arg(lastQuoted(detail));
    case DbError::ReadOnly:
        return texto(idioma,
                     "O banco de dados está aberto somente para leitura: as alterações não "
                     "podem ser gravadas.\rProcure o administrador do sistema.",
                     "La base de datos está abierta solo para lectura: los cambios no pueden "
                     "ser grabados.\rConsulte al administrador del sistema.",
                     "The database is open for reading only: changes cannot be saved.\r"
                     "Contact the system administrator.");
    // Every other ORA code returns the whole raw text, including any later ORA lines.
    default:
        return raw;
    }
}

void mensagemErro(sqlite3_context* ctx, sqlite3_value** argv)
{
    // A null argument keeps the null result set by call<>. SQLITE_TRANSIENT makes SQLite copy the
    // text, since the QByteArray is destroyed on return.
    if (isNull(argv[0]))
        return;
    const QByteArray text = userMessage(textOf(argv[0]), idiomaDaSessao(dbOf(ctx))).toUtf8();
    sqlite3_result_text(ctx, text.constData(), text.size(), SQLITE_TRANSIENT);
}

void registraInconsistencia(sqlite3_context* ctx, sqlite3_value** argv)
{
    // Each argument is copied with sqlite3_value_dup because argv is valid only during this call.
    // The copies stay in the connection state until GRAVA or ZERA.
    PendingInconsistency item;
    for (int i = 0; i < 6; ++i)
        item.values[i].reset(sqlite3_value_dup(argv[i]));
    stateOf(ctx).pendingInconsistencies.push_back(std::move(item));
}

// Writes every pending item, in registration order, under one savepoint. The list is cleared only
// after all inserts ran and the savepoint was released, so an insert that throws leaves the list
// as it was.
void gravaInconsistencia(sqlite3_context* ctx, sqlite3_value**)
{
    sqlite3* db = dbOf(ctx);
    auto& pending = stateOf(ctx).pendingInconsistencies;
    Savepoint savepoint(db, "ERPDB_GRAVA_INCONSISTENCIA");
    // The clock is read once for the whole batch, and that value is the date of every item
    // registered without one.
    const double today = OracleFunctions::serverClock(db);
    for (const PendingInconsistency& item : pending) {
        NativeStatement stmt(db,
                             QStringLiteral("INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                                            "DESCRICAO_ERRO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < 6; ++i)
            stmt.bind(i + 1, item.values[i].get());
        // Slot 2 is DATA. A null date bound by the loop is replaced with today's day count.
        if (isNull(item.values[1].get()))
            stmt.bind(2, today);
        stmt.run();
    }
    savepoint.release();
    pending.clear();
}

void zeraInconsistencia(sqlite3_context* ctx, sqlite3_value**)
{
    // Drops the pending items without writing any of them.
    stateOf(ctx).pendingInconsistencies.clear();
}

void criarJobNotificacao(sqlite3_context* ctx, sqlite3_value** argv)
{
    sqlite3* db = dbOf(ctx);
    // The job number and the next date are required. A null interval is stored as the text 'null',
    // and WHAT (argv[3]) is bound as it came.
    if (isNull(argv[0]) || isNull(argv[1]))
        raise(20030, QStringLiteral("Número do job e data da próxima execução são "
                                    "obrigatórios!"));
    const double job = numberOf(argv[0]);
    const double nextDate = numberOf(argv[1]);

    NativeStatement exists(db, QStringLiteral("SELECT 1 FROM main.DBA_JOBS WHERE JOB = ?"));
    exists.bind(1, job);
    // An existing job number is refused before the insert, with a unique-constraint error that
    // names the job index.
    if (exists.step())
        throw db::DbError::uniqueConstraint(QStringLiteral("SYS.I_JOB_JOB"));

    NativeStatement stmt(
        db, QStringLiteral("INSERT INTO main.DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, "
                           "NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) "
                           "VALUES (?, ?, ?, 'KAVRO', ?, 0, 'N', ?, 0, ?)"));
    NativeStatement user(
        db, QStringLiteral("SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = 'USUARIO'"));
    // LOG_USER and PRIV_USER are the session's user, or the literal schema name when SET_USUARIO
    // never ran.
    const QString login = user.step() && !user.isNull(0) ? user.text(0) : QStringLiteral("KAVRO");
    // The job number is rounded to the nearest integer for the insert, halves away from zero, so
    // 12.5 becomes 13.
    stmt.bind(1, static_cast<qint64>(std::llround(job)))
        .bind(2, login)
        .bind(3, login)
        .bind(4, nextDate)
        .bind(5, isNull(argv[2]) ? QStringLiteral("null") : textOf(argv[2]))
        .bind(6, argv[3])
        .run();
}

// A dropped job is gone: dropping one that is no longer there succeeds, so
// two companies sharing a job can each turn their blocking off.
void dropJobNotificacao(sqlite3_context* ctx, sqlite3_value** argv)
{
    // Only a null job number is refused. Any number runs the DELETE, whether or not a row matches.
    if (isNull(argv[0]))
        raise(23421, QStringLiteral("job number  is not a job in the job queue"));
    NativeStatement(dbOf(ctx), QStringLiteral("DELETE FROM main.DBA_JOBS WHERE JOB = ?"))
        .bind(1, numberOf(argv[0]))
        .run();
}

// The months column is NUMBER(3).
constexpr int maxMesesBloqueio = 999;

// For every company with blocking on, blocks each product that moved in that
// company at some time but not since the company's number of months before
// today; products already blocked there stay as they are.
void bloqueioProdutosInativos(sqlite3_context* ctx, sqlite3_value**)
{
    sqlite3* db = dbOf(ctx);
    // Today is read once. It is both the DATA_BLOQUEIO of every new block and the base of every
    // company's cutoff.
    const double today = OracleFunctions::serverClock(db);
    Savepoint savepoint(db, "ERPDB_BLOQUEIO_PRODUTOS");
    NativeStatement companies(db,
                              QStringLiteral("SELECT CODIGO_EMPRESA, QTDE_MESES_BLOQUEIO_PRODUTO, "
                                             "ID_MOTIVO_BLOQUEIO_PRODUTO FROM KAVRO_PCP.PARAMETROS "
                                             "WHERE BLOQUEIO_PRODUTOS_INATIVOS = 1 "
                                             "AND QTDE_MESES_BLOQUEIO_PRODUTO IS NOT NULL"));
    while (companies.step()) {
        // A count it cannot use is refused, never wrapped or rounded: a wrapped
        // count would block every product that ever moved in the company.
        sqlite3_value* months = companies.value(1);
        // Only integer or real storage counts as numeric. A text such as '6' is refused with
        // ORA-20041, as are negative, fractional and too large counts: 6.0 passes as 6, while 6.5
        // and 1000 are refused.
        const bool numeric = sqlite3_value_type(months) == SQLITE_INTEGER ||
                             sqlite3_value_type(months) == SQLITE_FLOAT;
        const double count = numeric ? sqlite3_value_double(months) : -1.0;
        if (!std::isfinite(count) || count < 0 || count > maxMesesBloqueio ||
            count != std::floor(count))
            raise(20041, QStringLiteral("Quantidade de meses sem movimentação inválida na "
                                        "empresa %1: %2. Informe um número inteiro de 0 a %3.")
                             .arg(companies.text(0), textOf(months))
                             .arg(maxMesesBloqueio));
        // The cutoff is today's date minus count months, and addMonths moves a day that does not
        // exist to the month's last day. From 31 May, 3 months back gives the last day of
        // February, and a count of 0 makes the cutoff today.
        const QDate cutoff = dateOf(today).addMonths(-static_cast<int>(count));
        // Groups the company's movements by product. It keeps a product when its latest
        // DATA_MOVIMENTO is below the cutoff's day count and the company has no block row for it
        // at all.
        NativeStatement block(
            db, QStringLiteral(
                    "INSERT INTO KAVRO_MAT.BLOQUEIO_PRODUTO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, "
                    "ID_MOTIVO_BLOQUEIO_MATERIAL, DATA_BLOQUEIO) "
                    "SELECT M.CODIGO_EMPRESA, M.SEQUENCIAL_PRODUTO, ?, ? "
                    "FROM KAVRO_MAT.MOVIMENTO_ESTOQUE M WHERE M.CODIGO_EMPRESA = ? "
                    "AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.BLOQUEIO_PRODUTO B "
                    "WHERE B.CODIGO_EMPRESA = M.CODIGO_EMPRESA "
                    "AND B.SEQUENCIAL_PRODUTO = M.SEQUENCIAL_PRODUTO) "
                    "GROUP BY M.CODIGO_EMPRESA, M.SEQUENCIAL_PRODUTO "
                    "HAVING MAX(M.DATA_MOVIMENTO) < ?"));
        // Parameters in order: the company's block reason, today as the block date, the company,
        // and the cutoff as a day count.
        block.bind(1, companies.value(2))
            .bind(2, today)
            .bind(3, companies.value(0))
            .bind(4, db::toDayCount(cutoff))
            .run();
    }
    // One savepoint covers every company. It is released only after all of them were processed,
    // and a bad count in any company raises before this line.
    savepoint.release();
}

void converteNumeroEmHoras(sqlite3_context* ctx, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return;
    // The argument is a number of days. It is rounded to whole seconds and written as
    // hours:minutes:seconds without wrapping at 24 hours, so 1.5 is 129600 s, "36:00:00", and
    // -0.25 is "-06:00:00".
    const qint64 total = std::llround(numberOf(argv[0]) * 86400.0);
    const qint64 seconds = total < 0 ? -total : total;
    const QString text = QStringLiteral("%1%2:%3:%4")
                             .arg(total < 0 ? QStringLiteral("-") : QString())
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

QStringList columnsOf(sqlite3* db, const char* table, const QStringList& except)
{
    // Lists the column names from SQLite's table_info for the name SchemaNames::stored gives the
    // table in the PCP schema. Names in except are left out, compared case-insensitively, and the
    // rest keep the table's column order.
    NativeStatement stmt(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    stmt.bind(1, SchemaNames::stored(QStringLiteral("KAVRO_PCP"), QString::fromLatin1(table)));
    QStringList columns;
    while (stmt.step()) {
        const QString name = stmt.text(0);
        if (!except.contains(name, Qt::CaseInsensitive))
            columns << name;
    }
    return columns;
}

// Copies every setting of a workstation, its scales and its antennas onto
// the workstation of the session's company (the origin's when the session has
// none) whose computer name is the destination, creating it when there is
// none yet. The destination keeps its key, company, computer name and
// workstation name; its own scales and antennas are replaced.
void copiarParametroBalanca(sqlite3_context* ctx, sqlite3_value** argv)
{
    sqlite3* db = dbOf(ctx);
    if (isNull(argv[0]))
        raise(20101, QStringLiteral("Estação de origem não informada!"));
    // The origin key must read as a number, else ORA-01722, and must name an existing row, else
    // ORA-20101.
    const double originKey = numberOf(argv[0]);
    NativeStatement origin(db, QStringLiteral("SELECT ID_PARAMETRO_BALANCA, CODIGO_EMPRESA "
                                              "FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                              "WHERE ID_PARAMETRO_BALANCA = ?"));
    origin.bind(1, originKey);
    if (!origin.step())
        raise(20101, QStringLiteral("Estação de origem (código %1) não cadastrada!")
                         .arg(QString::number(originKey, 'g', 15)));
    const qint64 originId = origin.int64(0);
    qint64 company = origin.int64(1);
    NativeStatement session(
        db, QStringLiteral("SELECT VALUE FROM temp.ERPDB_SESSION WHERE NAME = 'EMPRESA'"));
    if (session.step() && !session.isNull(0))
        company = session.int64(0);

    // The destination is trimmed and uppercased, then matched against UPPER(ESTACAO) within the
    // chosen company. An empty or null one is refused.
    const QString destination = isNull(argv[1]) ? QString() : textOf(argv[1]).trimmed().toUpper();
    if (destination.isEmpty())
        raise(20102, QStringLiteral("Estação de destino não informada!"));
    NativeStatement target(db, QStringLiteral("SELECT ID_PARAMETRO_BALANCA "
                                              "FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                              "WHERE CODIGO_EMPRESA = ? AND UPPER(ESTACAO) = ?"));
    target.bind(1, company).bind(2, destination);
    const bool exists = target.step();
    const qint64 existingId = exists ? target.int64(0) : 0;
    // Copying a workstation onto itself is refused. With the same key, the child delete below
    // would remove the rows the copy then reads from.
    if (exists && existingId == originId)
        raise(20104, QStringLiteral("A estação de destino deve ser diferente da estação "
                                    "de origem!"));

    // Everything from here on, including creating the row, is inside one savepoint released at the
    // end.
    Savepoint savepoint(db, "ERPDB_COPIA_BALANCA");
    qint64 targetId = existingId;
    if (!exists) {
        // A new computer set up like an existing one.
        targetId = OracleFunctions::nextSequenceValue(
            db, QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_BALANCA"));
        NativeStatement(db, QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA "
                                           "(ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO) "
                                           "VALUES (?, ?, ?)"))
            .bind(1, targetId)
            .bind(2, company)
            .bind(3, destination)
            .run();
    }
    // Copies every column except the key, company, computer name and NOME_ALIAS, so columns added
    // to the table are copied with no change here.
    const QStringList settings =
        columnsOf(db, "PARAMETRO_BALANCA",
                  {QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("CODIGO_EMPRESA"),
                   QStringLiteral("ESTACAO"), QStringLiteral("NOME_ALIAS")});
    // A single row-value UPDATE, SET (A, B) = (SELECT A, B ...), copies all settings from the
    // origin row onto the target row.
    NativeStatement update(db, QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET (%1) = "
                                              "(SELECT %1 FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                              "WHERE ID_PARAMETRO_BALANCA = ?) "
                                              "WHERE ID_PARAMETRO_BALANCA = ?")
                                   .arg(settings.join(QStringLiteral(", "))));
    update.bind(1, originId).bind(2, targetId).run();

    struct Child {
        const char* table;
        const char* key;
        const char* sequence;
    };
    const Child children[] = {
        {"PARAMETRO_BALANCA_ITEM", "ID_PARAMETRO_BALANCA_ITEM",
         "KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM"},
        {"PARAMETRO_BALANCA_RFID", "ID_PARAMETRO_BALANCA_RFID",
         "KAVRO_PCP.SQ_PARAMETRO_BALANCA_RFID"},
    };
    for (const Child& child : children) {
        const QString table = QString::fromLatin1(child.table);
        const QString key = QString::fromLatin1(child.key);
        // The destination's own children are deleted first, so afterwards it has exactly the
        // origin's rows.
        NativeStatement clear(db, QStringLiteral("DELETE FROM KAVRO_PCP.%1 WHERE "
                                                 "ID_PARAMETRO_BALANCA = ?")
                                      .arg(table));
        clear.bind(1, targetId).run();

        const QStringList columns =
            columnsOf(db, child.table, {key, QStringLiteral("ID_PARAMETRO_BALANCA")});
        // The origin's child keys are read first, in key order. Each row is then copied with a new
        // key from the child's sequence, the destination's ID, and its other columns unchanged.
        NativeStatement rows(db, QStringLiteral("SELECT %1 FROM KAVRO_PCP.%2 "
                                                "WHERE ID_PARAMETRO_BALANCA = ? ORDER BY %1")
                                     .arg(key, table));
        rows.bind(1, originId);
        std::vector<qint64> keys;
        while (rows.step())
            keys.push_back(rows.int64(0));
        for (const qint64 oldKey : keys) {
            NativeStatement copy(
                db, QStringLiteral("INSERT INTO KAVRO_PCP.%1 (%2, ID_PARAMETRO_BALANCA, "
                                   "%3) SELECT ?, ?, %3 FROM KAVRO_PCP.%1 WHERE %2 = ?")
                        .arg(table, key, columns.join(QStringLiteral(", "))));
            copy.bind(1,
                      OracleFunctions::nextSequenceValue(db, QString::fromLatin1(child.sequence)))
                .bind(2, targetId)
                .bind(3, oldKey)
                .run();
        }
    }
    savepoint.release();
}

QString sha256Hex(const QByteArray& password)
{
    // Gives lowercase hexadecimal SHA-256 of the given bytes, the form stored in
    // ERPDB_ROLE.PASSWORD_SHA256 by setRolePassword.
    return QString::fromLatin1(
        QCryptographicHash::hash(password, QCryptographicHash::Sha256).toHex());
}

void setRole(sqlite3_context* ctx, sqlite3_value** argv)
{
    sqlite3* db = dbOf(ctx);
    // The role is trimmed and uppercased, as setRolePassword stores it, so "set role clerk" finds
    // CLERK. An unknown role raises ORA-01919.
    const QString role = isNull(argv[0]) ? QString() : textOf(argv[0]).trimmed().toUpper();
    NativeStatement stmt(db, QStringLiteral("SELECT PASSWORD_SHA256 FROM main.ERPDB_ROLE "
                                            "WHERE ROLE_NAME = ?"));
    stmt.bind(1, role);
    if (!stmt.step())
        raise(1919, QStringLiteral("role '%1' does not exist").arg(role));
    const QByteArray password = isNull(argv[1]) ? QByteArray() : textOf(argv[1]).toUtf8();
    // An empty or null password is refused without hashing. Any other is hashed and compared with
    // the stored text, and only a match records ROLE in the session.
    if (password.isEmpty() || sha256Hex(password) != stmt.text(0))
        throw db::DbError::invalidRolePassword(role);
    sessionSet(db, "ROLE", role);
}

struct Routine {
    const char* name;
    int argumentCount;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// This table drives both install and isRoutine. A new row registers a function under sqlName(name)
// with that fixed argument count. MENSAGEM_ERRO and CONVERTE_NUMERO_EM_HORAS are the only rows
// flagged deterministic.
const Routine kRoutines[] = {
    {"KAVRO.SET_NLS_PARAMETERS", 0, call<setNlsParameters>, false},
    {"KAVRO.PKG_KAVRO.SET_EMPRESA", 1, call<setEmpresa>, false},
    {"KAVRO.PKG_KAVRO.GET_EMPRESA", 0, call<getEmpresa>, false},
    {"KAVRO.PKG_KAVRO.SET_USUARIO", 1, call<setUsuario>, false},
    {"KAVRO.PKG_KAVRO.GET_USUARIO", 0, call<getUsuario>, false},
    {"KAVRO.PKG_KAVRO.SET_PERMISSOES", 3, call<setPermissoes>, false},
    {"KAVRO.PKG_KAVRO.GET_NO_INSERT", 0, call<getNoInsert>, false},
    {"KAVRO.PKG_KAVRO.GET_NO_UPDATE", 0, call<getNoUpdate>, false},
    {"KAVRO.PKG_KAVRO.GET_NO_DELETE", 0, call<getNoDelete>, false},
    {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", 1, call<mensagemErro>, true},
    {"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", 6,
     call<registraInconsistencia>, false},
    {"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, call<gravaInconsistencia>,
     false},
    {"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, call<zeraInconsistencia>,
     false},
    {"KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO", 4, call<criarJobNotificacao>, false},
    {"KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO", 1, call<dropJobNotificacao>, false},
    {"KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS", 0, call<bloqueioProdutosInativos>, false},
    {"KAVRO.CONVERTE_NUMERO_EM_HORAS", 1, call<converteNumeroEmHoras>, true},
    {"KAVRO_PCP.PKG_PARAMETRO_BALANCA.COPIARPARAMETROBALANCA", 2, call<copiarParametroBalanca>,
     false},
    {"ERP_SET_ROLE", 2, call<setRole>, false},
    {"ERP_ALTER_SESSION", 2, call<alterSession>, false},
};

void releaseState(void* state)
{
    // SQLite calls this once per registered function when it is replaced or the connection closes.
    // Each function owns one shared_ptr copy, so the state lives until the last one is released.
    delete static_cast<std::shared_ptr<ConnectionState>*>(state);
}

} // namespace

void StoredCode::install(sqlite3* db)
{
    // ERPDB_SESSION is a temp table, so each connection has its own settings and they vanish when
    // it closes. IF NOT EXISTS lets install run again on the same connection.
    NativeStatement::exec(db, "CREATE TEMP TABLE IF NOT EXISTS ERPDB_SESSION "
                              "(NAME TEXT NOT NULL PRIMARY KEY, VALUE)");

    // One state per install call, shared by every routine registered below.
    const auto state = std::make_shared<ConnectionState>();
    for (const Routine& routine : kRoutines) {
        const QByteArray name = sqlName(QString::fromLatin1(routine.name)).toUtf8();
        const int flags = SQLITE_UTF8 | (routine.deterministic ? SQLITE_DETERMINISTIC : 0);
        // A failure raises from the connection's error state. Routines registered before the
        // failing one stay registered.
        if (sqlite3_create_function_v2(db, name.constData(), routine.argumentCount, flags,
                                       new std::shared_ptr<ConnectionState>(state),
                                       routine.function, nullptr, nullptr,
                                       releaseState) != SQLITE_OK)
            OraErrors::raise(db, QString());
    }
}

bool StoredCode::isRoutine(const QString& dottedName)
{
    // Compares the trimmed name case-insensitively with the dotted names of kRoutines, not with
    // sqlName forms.
    const QString wanted = dottedName.trimmed();
    for (const Routine& routine : kRoutines) {
        if (wanted.compare(QLatin1String(routine.name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString StoredCode::sqlName(const QString& dottedName)
{
    // For example " a.b.c " becomes "A__B__C". A name without dots is only trimmed and uppercased.
    return dottedName.trimmed().toUpper().replace(QLatin1Char('.'), QStringLiteral("__"));
}

void StoredCode::setRolePassword(sqlite3* db, const QString& role, const QByteArray& password)
{
    // Stores the role trimmed and uppercased, with the hash setRole compares against. An existing
    // role's password is replaced.
    NativeStatement stmt(db, QStringLiteral("INSERT OR REPLACE INTO main.ERPDB_ROLE "
                                            "(ROLE_NAME, PASSWORD_SHA256) VALUES (?, ?)"));
    stmt.bind(1, role.trimmed().toUpper()).bind(2, sha256Hex(password)).run();
}

} // namespace erpdb
