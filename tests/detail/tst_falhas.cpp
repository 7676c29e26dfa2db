#include "DetalheFixture.h"
#include "NoErrors.h"
#include "detail/TF_ParametroDetalhe.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/PromptScript.h"

#include <QToolButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

const double k0830 = 8 / 24.0 + 30 / 1440.0;

// What a failing statement raises: a lock another session holds.
db::DbError ocupado()
{
    return db::DbError(db::DbError::Busy,
                       QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                      "timeout expired"));
}

// Every row of every table, as text: the whole database, to compare before
// and after a failed write. The session's own rows are the connection's.
QStringList tudo(const ErpTestDatabase& db)
{
    QStringList tabelas;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.sqlite(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%' AND name NOT LIKE '%KAVRO_SESSION' ORDER BY name",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    QStringList linhas;
    for (const QString& tabela : tabelas) {
        const QByteArray sql = "SELECT * FROM \"" + tabela.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(db.sqlite(), sql.constData(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList valores{tabela};
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                valores << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            linhas << valores.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(stmt);
    }
    return linhas;
}

} // namespace

// Each write path with each of its statements failing in turn: nothing is
// half-written, the error reaches the error window, the window keeps what
// the user typed, and the next attempt succeeds.
class TstFalhas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { db::FaultInjection::install(); }
    void cleanup() { db::FaultInjection::reset(); }

    // The save of a row whose blocking hour moves the other company's job:
    // the row, the other company's row and the job change in one transaction.
    void gravarComOJobDoBloqueio()
    {
        int naGravacao = 0;
        int depois = 0;
        for (int n = 1;; ++n) {
            DetalheFixture fx;
            prepara(fx);
            const QStringList antes = tudo(fx.db());
            ui::PromptScript respostas({ui::PromptButton::Yes, ui::PromptButton::Yes});
            bool aberto = false;
            bool alterando = false;
            bool fechouDepois = false;
            QVariant hora;
            QString falhou;
            QStringList depoisDaFalha;
            fx.altera(2, [&](TF_ParametroDetalhe& detalhe) {
                detalhe.parametros().fieldByName("HORA_BLOQUEIO_PRODUTO")->setValue(k0830);
                db::FaultInjection::failNth(n, ocupado());
                QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
                if (!db::FaultInjection::fired())
                    return;
                falhou = db::FaultInjection::executedTexts().value(n - 1);
                aberto = detalhe.isVisible();
                alterando = detalhe.alterando();
                hora = detalhe.parametros().value("HORA_BLOQUEIO_PRODUTO");
                depoisDaFalha = tudo(fx.db());
                db::FaultInjection::reset();
                QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
                fechouDepois = !detalhe.isVisible();
            });
            if (falhou.isEmpty() && db::FaultInjection::fired()) {
                // A read after the save had committed (the list read again):
                // the save stands and the failure is reported.
                QCOMPARE(fx.erros.size(), 1);
                QCOMPARE(fx.gravado(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
                QCOMPARE(fx.gravado(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
                ++depois;
                continue;
            }
            if (falhou.isEmpty()) {
                // The save ran all of its statements: every one was tried.
                QVERIFY_NO_ERRORS(fx.erros);
                qInfo("%d statements failed in the save, %d after it", naGravacao, depois);
                QVERIFY(naGravacao > 5);
                break;
            }
            const QByteArray onde = QByteArray::number(n) + ": " + falhou.left(120).toUtf8();
            QVERIFY2(depoisDaFalha == antes, onde);
            QVERIFY2(aberto && alterando, onde);
            QCOMPARE(hora.toDouble(), k0830);
            QVERIFY2(fx.erros.size() == 1 && fx.erros.first().startsWith("ORA-00054"),
                     onde + " / " + fx.erros.join(" | ").toUtf8());
            QVERIFY2(fechouDepois, onde);
            ++naGravacao;
            QCOMPARE(fx.gravado(2, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
            QCOMPARE(fx.gravado(1, "HORA_BLOQUEIO_PRODUTO").toDouble(), k0830);
        }
    }

    // "&Exclui": the row goes, or stays whole, and the list shows it as it is.
    void excluir()
    {
        for (int n = 1;; ++n) {
            DetalheFixture fx;
            const QStringList antes = tudo(fx.db());
            QVERIFY(fx.posiciona(2));
            ui::PromptScript respostas({ui::PromptButton::Yes, ui::PromptButton::Yes});
            db::FaultInjection::failNth(n, ocupado());
            fx.lista().B_Exclui->click();
            if (!db::FaultInjection::fired()) {
                QVERIFY(n > 1);
                QVERIFY_NO_ERRORS(fx.erros);
                break;
            }
            const QByteArray onde = QByteArray::number(n) + ": " +
                                    db::FaultInjection::executedTexts().value(n - 1).toUtf8();
            QVERIFY2(fx.erros.size() == 1 && fx.erros.first().startsWith("ORA-00054"), onde);
            QVERIFY2(tudo(fx.db()) == antes, onde);
            QCOMPARE(fx.lista().DS_MainTable->rowCount(), 2);
            db::FaultInjection::reset();
            QVERIFY(fx.posiciona(2));
            fx.lista().B_Exclui->click();
            QVERIFY2(fx.gravado(2, "CODIGO_EMPRESA").isNull(), onde);
            QCOMPARE(fx.lista().DS_MainTable->rowCount(), 1);
        }
    }

private:
    static void prepara(DetalheFixture& fx)
    {
        fx.db().exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                     "HORA_BLOQUEIO_PRODUTO = 0.125, NUMERO_JOB_BLOQUEIO_PRODUTO = 1, "
                     "ID_MOTIVO_BLOQUEIO_PRODUTO = 1, QTDE_MESES_BLOQUEIO_PRODUTO = 3 "
                     "WHERE CODIGO_EMPRESA = 1");
        fx.lista().MainTable->close();
        fx.lista().MainTable->open();
    }
};

QTEST_MAIN(TstFalhas)
#include "tst_falhas.moc"
