/*
 * Records the statements the data layer runs when ERPDB_TEST_RECORD names a folder, and reads such
 * recordings back. startFromEnvironment() must be called before the statements run, as the test
 * database's constructor does, and save() afterwards. save() writes one compact JSON object per
 * statement, with its SQL, its failure flag and its typed binds, to a file per process. load()
 * rebuilds the runs from every .jsonl file in a folder, turning each bind value back into a
 * QVariant by its recorded type name.
 */
#include "RecordedStatements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using Run = db::StatementRecorder::Run;
using Bind = db::StatementRecorder::Bind;

// Recording is on whenever this variable is set, whatever its value; the value is the folder.
const char* const kFolder = "ERPDB_TEST_RECORD";

QString typeName(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Integer:
        return QStringLiteral("integer");
    case db::FieldType::Float:
        return QStringLiteral("float");
    case db::FieldType::Text:
        return QStringLiteral("text");
    case db::FieldType::DateTime:
        return QStringLiteral("date");
    case db::FieldType::Blob:
        return QStringLiteral("blob");
    case db::FieldType::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

db::FieldType typeOf(const QString& name)
{
    // Reverses typeName; any other name, including "unknown", gives Unknown.
    for (db::FieldType type : {db::FieldType::Integer, db::FieldType::Float, db::FieldType::Text,
                               db::FieldType::DateTime, db::FieldType::Blob})
        if (typeName(type) == name)
            return type;
    return db::FieldType::Unknown;
}

QJsonValue valueOf(const QVariant& value)
{
    // Null and invalid values become JSON null, date-times ISO text with milliseconds, byte arrays
    // base64 text, everything else toString() text.
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toBase64());
    return value.toString();
}

QVariant variantOf(const QJsonValue& value, db::FieldType type)
{
    // Converts by the recorded type, e.g. "42" with Integer gives 42 as a qlonglong; Text and
    // Unknown stay text.
    if (value.isNull())
        return {};
    const QString text = value.toString();
    switch (type) {
    case db::FieldType::Integer:
        return text.toLongLong();
    case db::FieldType::Float:
        return text.toDouble();
    case db::FieldType::DateTime:
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    case db::FieldType::Blob:
        return QByteArray::fromBase64(text.toLatin1());
    default:
        return text;
    }
}

bool setsRole(const QString& sql)
{
    // Matches case-insensitively after leading white space, e.g. "  set role x".
    static const QRegularExpression role(QStringLiteral(R"(^\s*SET\s+ROLE\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return role.match(sql).hasMatch();
}

} // namespace

void RecordedStatements::startFromEnvironment()
{
    if (qEnvironmentVariableIsSet(kFolder))
        db::StatementRecorder::install();
}

void RecordedStatements::save()
{
    if (!qEnvironmentVariableIsSet(kFolder))
        return;
    const QList<Run> runs = db::StatementRecorder::take();
    // The file is named after the application and the pid, e.g. "app-4312.jsonl"; appending lets
    // several fixtures of one process add to it.
    QFile file(QDir(qEnvironmentVariable(kFolder))
                   .filePath(QStringLiteral("%1-%2.jsonl")
                                 .arg(QCoreApplication::applicationName())
                                 .arg(QCoreApplication::applicationPid())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot write the recorded statements to %s", qPrintable(file.fileName()));
    for (const Run& run : runs) {
        // SET ROLE statements are left out of the recording.
        if (setsRole(run.sql))
            continue;
        QJsonArray binds;
        for (const Bind& bind : run.binds)
            binds.append(QJsonObject{{QStringLiteral("name"), bind.name},
                                     {QStringLiteral("type"), typeName(bind.type)},
                                     {QStringLiteral("value"), valueOf(bind.value)}});
        const QJsonObject line{{QStringLiteral("sql"), run.sql},
                               {QStringLiteral("failed"), run.failed},
                               {QStringLiteral("binds"), binds}};
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }
}

QList<Run> RecordedStatements::load(const QString& folder)
{
    QList<Run> runs;
    const QDir dir(folder);
    // Files are read in name order; one that cannot be opened is skipped.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            // A blank or malformed line gives an empty object, and so a run with empty SQL and no
            // binds.
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            Run run{line.value(QStringLiteral("sql")).toString(),
                    {},
                    line.value(QStringLiteral("failed")).toBool()};
            for (const QJsonValue& item : line.value(QStringLiteral("binds")).toArray()) {
                const QJsonObject bind = item.toObject();
                const db::FieldType type = typeOf(bind.value(QStringLiteral("type")).toString());
                run.binds.append({bind.value(QStringLiteral("name")).toString(), type,
                                  variantOf(bind.value(QStringLiteral("value")), type)});
            }
            runs.append(run);
        }
    }
    return runs;
}
