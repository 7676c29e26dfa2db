/*
 * Keeps each statement text in a function-local static list, built on the first call and returned
 * by reference, and drives them from atualiza in a fixed order. atualiza reads the row's old hour
 * and asks the other blocking companies for theirs, which may need a confirmation. It then checks
 * whether a job number stored on any row still exists in DBA_JOBS and pushes a changed hour to the
 * other companies. After that it drops a job whose hour moves, picks the number, drops the job
 * when the last company stops, and creates a missing job. The locals existe and anterior carry
 * decisions from one step to the next, so reordering the steps changes which job is dropped or
 * created.
 */
#include "JobBloqueio.h"

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <cmath>

namespace {

// Hours equal to four decimals of a day count as the same hour.
bool mesmaHora(double a, double b)
{
    // Scaling by 10000 and rounding compares at a ten-thousandth of a day, about 8.6 seconds, so
    // two different minutes (about 6.9 units apart) never match. 08:30 is 0.3541666… → 3542, and a
    // stored 0.3542 → 3542, so they count as the same hour.
    return std::llround(a * 10000) == std::llround(b * 10000);
}

// Used by both drops: runs a block that takes one numeric parameter with execSql, since the block
// returns no rows to open.
void executa(const QStringList& sql, const QString& parametro, double valor)
{
    db::TempQuery query;
    query->setSql(sql);
    query->paramByName(parametro).setFloat(valor);
    query->execSql();
}

} // namespace

const QStringList& JobBloqueio::validaJob()
{
    // :CODIGO_EMPRESA excludes the saving company; atualiza reads only the first row's hour and
    // its text formatted by CONVERTE_NUMERO_EM_HORAS, cut to ten characters.
    static const QStringList lines{
        QStringLiteral("SELECT P.HORA_BLOQUEIO_PRODUTO HORARIO_JOB ,"),
        QStringLiteral(
            "       substr(KAVRO.CONVERTE_NUMERO_EM_HORAS(P.HORA_BLOQUEIO_PRODUTO),1,10)  "
            "DESC_HR_EXECUCAO_JOB"),
        QStringLiteral(" FROM KAVRO_PCP.PARAMETROS P"),
        QStringLiteral("WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA"),
        QStringLiteral("  AND P.BLOQUEIO_PRODUTOS_INATIVOS = 1"),
    };
    return lines;
}

const QStringList& JobBloqueio::atualizaParametrosBloqueio()
{
    // Each other company with blocking on gets :HORA_BLOQUEIO_PRODUTO; the saving company's own
    // row is left to the save that follows.
    static const QStringList lines{
        QStringLiteral("BEGIN"),
        QStringLiteral("  FOR REG IN (SELECT CODIGO_EMPRESA"),
        QStringLiteral("                FROM KAVRO_PCP.PARAMETROS P"),
        QStringLiteral("               WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA"),
        QStringLiteral("                 AND P.BLOQUEIO_PRODUTOS_INATIVOS = 1) LOOP"),
        QStringLiteral("    UPDATE KAVRO_PCP.PARAMETROS P"),
        QStringLiteral("       SET HORA_BLOQUEIO_PRODUTO = :HORA_BLOQUEIO_PRODUTO"),
        QStringLiteral("     WHERE CODIGO_EMPRESA = REG.CODIGO_EMPRESA;"),
        QStringLiteral("  END LOOP;"),
        QStringLiteral("END;"),
    };
    return lines;
}

const QStringList& JobBloqueio::jobExistente()
{
    // No company filter: any parameter row whose job number is still in DBA_JOBS matches, and
    // atualiza takes the first JOB returned.
    static const QStringList lines{
        QStringLiteral("  SELECT JOB JOB                        FROM DBA_JOBS ,                    "
                       "      KAVRO_PCP.PARAMETROS P        WHERE JOB = "
                       "P.NUMERO_JOB_BLOQUEIO_PRODUTO "),
    };
    return lines;
}

const QStringList& JobBloqueio::dropJobAlterado()
{
    static const QStringList lines{
        QStringLiteral("BEGIN                                         "),
        QStringLiteral("  KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); "),
        QStringLiteral("END;     "),
    };
    return lines;
}

const QStringList& JobBloqueio::dropJobDesligado()
{
    static const QStringList lines{
        QStringLiteral("BEGIN                                         "),
        QStringLiteral("  KAVRO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:JOB); "),
        QStringLiteral("END;     "),
    };
    return lines;
}

const QStringList& JobBloqueio::maiorJob()
{
    // atualiza takes this maximum plus one as the number of a new job.
    static const QStringList lines{
        QStringLiteral("  SELECT MAX(JOB) MAIOR_JOB         FROM DBA_JOBS    "),
    };
    return lines;
}

const QStringList& JobBloqueio::criaJob()
{
    static const QStringList lines{
        QStringLiteral("  BEGIN                                          "),
        QStringLiteral("     KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate, "
                       ":p_interval , :p_what); "),
        QStringLiteral("  END;    "),
    };
    return lines;
}

QString JobBloqueio::corpo()
{
    // Handed over as the job's p_what text; the COMMIT inside makes each run's blocking permanent
    // on its own.
    return QStringLiteral(" begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     "
                          "COMMIT;        end;             ");
}

// Example: hora 0.375 (09:00) gives "trunc(SYSDATE) + 1 +  0.375", an expression for the next day
// at 09:00.
QString JobBloqueio::intervalo(double hora)
{
    // The hour as a plain decimal number; a decimal comma would break the
    // expression the database evaluates.
    return QStringLiteral("trunc(SYSDATE) + 1 +  ") +
           SubstituiTexto(QString::number(hora, 'g', 15), QStringLiteral(","), QStringLiteral("."));
}

void JobBloqueio::atualiza(db::Dataset& dataset)
{
    db::Field* bloqueio = dataset.fieldByName(QStringLiteral("BLOQUEIO_PRODUTOS_INATIVOS"));
    db::Field* horaField = dataset.fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
    db::Field* numeroJob = dataset.fieldByName(QStringLiteral("NUMERO_JOB_BLOQUEIO_PRODUTO"));
    const double empresa = dataset.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat();
    // Only Edit and Insert count; in any other state the hour is neither pushed to other companies
    // nor moved, though steps 7 to 9 still run.
    const bool alterando = dataset.state() == db::DatasetState::Edit;
    const bool novo = dataset.state() == db::DatasetState::Insert;
    // Exactly 1 is on and step 8 drops only on exactly 0, so any other value neither creates nor
    // drops a job.
    const bool ligado = bloqueio->asFloat() == 1;
    const double hora = horaField->asFloat();

    // 1. The hour the job had before this save.
    double anterior = 0;
    // On insert, or when the old hour was null, anterior stays 0, so an edited row that gains its
    // first hour counts as a change unless the new hour is also 0.
    if (alterando && !horaField->oldValue().isNull())
        anterior = horaField->oldValue().toDouble();

    // 2. Other companies that block.
    db::Query validaJob;
    validaJob.setObjectName(QStringLiteral("Q_ValidaJob"));
    validaJob.setDatabaseName(QStringLiteral("data_base"));
    validaJob.setSql(JobBloqueio::validaJob());
    validaJob.paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(empresa);
    validaJob.open();
    // Read before anything is written here, so it reflects the other companies as they were before
    // this save.
    const bool outraEmpresaBloqueia = !validaJob.isEmpty();

    // 3. The job is shared: moving it moves the other companies' hour too.
    if (outraEmpresaBloqueia && ligado) {
        const double horarioJob = validaJob.fieldByName(QStringLiteral("HORARIO_JOB"))->asFloat();
        // An exact comparison, unlike mesmaHora: an hour that differs only past the fourth decimal
        // still asks.
        if (hora != horarioJob) {
            const QString pergunta =
                QStringLiteral("Atenção! Já existe um outro JOB cadastrado no horário: ") +
                validaJob.fieldByName(QStringLiteral("DESC_HR_EXECUCAO_JOB"))->asString() +
                QStringLiteral("  , deseja realmente alterar o horário do JOB?");
            if (!ui::Prompt::confirm(pergunta))
                throw db::Abort();
            // Accepting makes the shared hour the one being replaced, so steps 5 and 6 see a
            // change even when this row's own old hour already equalled the new one.
            anterior = horarioJob;
        }
    }

    // 4. A job of any company that still exists.
    double job = 0;
    {
        db::TempQuery query;
        query->setSql(jobExistente());
        query->open();
        if (!query->isEmpty())
            job = query->fieldByName(QStringLiteral("JOB"))->asFloat();
    }
    // job stays 0 when no stored number is in DBA_JOBS; step 6 may still turn existe false so that
    // step 7 picks a fresh number and step 9 creates the job.
    bool existe = job != 0;

    // 5.
    if (existe && ligado && (novo || (alterando && !mesmaHora(hora, anterior)))) {
        // Only with a live job: without one the other companies keep their hour and step 9 creates
        // the job at this row's hour.
        db::TempQuery query;
        query->setSql(atualizaParametrosBloqueio());
        query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(empresa);
        query->paramByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO")).setFloat(hora);
        query->execSql();
    }

    // 6. A new hour: the job is created again below.
    if (alterando && !mesmaHora(hora, anterior) && job != 0 && ligado) {
        // Drops the number found in step 4, which may be stored on another company's row; clearing
        // the field and existe sends steps 7 and 9 to a new number and a new job.
        executa(dropJobAlterado(), QStringLiteral("numero_job"), job);
        numeroJob->clear();
        existe = false;
    }

    // 7.
    double maior = 0;
    {
        db::TempQuery query;
        query->setSql(maiorJob());
        query->open();
        if (!query->isEmpty())
            maior = query->fieldByName(QStringLiteral("MAIOR_JOB"))->asFloat();
    }
    // Example: no live job and MAX(JOB) 41 give 42; a live job keeps its number. With blocking off
    // the field keeps whatever it had.
    if (ligado)
        numeroJob->setValue(existe ? job : maior + 1);

    // 8. Blocking off: the last company to stop drops the job.
    const double numero = numeroJob->asFloat();
    if (!(numero != 0 && ligado)) {
        // Reached when blocking is not on. The job is dropped only when no other company still
        // blocks; otherwise this row keeps its stored number and the job keeps running for the
        // others.
        if (bloqueio->asFloat() == 0 && numero != 0 && !outraEmpresaBloqueia) {
            executa(dropJobDesligado(), QStringLiteral("JOB"), numero);
            numeroJob->clear();
        }
        return;
    }

    // 9. Tomorrow at the hour, then daily.
    if (!existe) {
        // floor removes the time from the server's day count and + 1 moves to the next day.
        // Example: server day count N.6 and hora 0.375 give N + 1.375, tomorrow at 09:00.
        const double proxima = std::floor(DataHoraServidor()) + 1 + hora;
        db::TempQuery query;
        query->setSql(criaJob());
        query->paramByName(QStringLiteral("job")).setFloat(numero);
        query->paramByName(QStringLiteral("p_nextDate")).setDateTime(db::fromDayCount(proxima));
        query->paramByName(QStringLiteral("p_interval")).setText(intervalo(hora));
        query->paramByName(QStringLiteral("p_what")).setText(corpo());
        query->execSql();
    }
}
