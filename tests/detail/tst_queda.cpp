#include "DetalheFixture.h"
#include "ErpTestDatabase.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/TF_ParametroDetalhe.h"
#include "module/ModalWatcher.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/ui/PromptScript.h"
#include "workstations/TF_Parametro_Balanca_Copia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstdio>

// The host killed at random moments of a loop of saves, copies and deletes on
// a database file: after each kill the file passes the integrity checks, and
// every row is its old or its new value, never a mix.

namespace {

const QString kCopia = QStringLiteral("QUEDA");

// Whole hours from 01:00 to 22:00, one per generation.
double hora(int geracao)
{
    return double(geracao % 22 + 1) / 24.0;
}

// --- the child: the module's windows, saving in a loop until killed ---------

// Company 2's row: both weights and the blocking hour carry the generation; the
// hour moves company 1's hour and the job with it, in the same transaction.
void grava(DetalheFixture& fx, int geracao)
{
    ui::PromptScript sim({ui::PromptButton::Yes});
    fx.altera(2, [&](TF_ParametroDetalhe& detalhe) {
        db::Dataset& linha = detalhe.parametros();
        linha.fieldByName(QStringLiteral("PESO_MEDIO_PALLET"))->setValue(double(geracao));
        linha.fieldByName(QStringLiteral("TARA_CARRETILHA"))->setValue(double(geracao));
        linha.fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"))->setValue(hora(geracao));
        QTest::mouseClick(detalhe.B_Grava, Qt::LeftButton);
    });
}

// Workstation 1 copied onto the computer QUEDA of the session's company.
void copia()
{
    // Onto an existing QUEDA the copy asks before replacing it.
    ui::PromptScript sim({ui::PromptButton::Yes});
    ModalWatcher watcher([](QWidget* janela) {
        auto* dialogo = qobject_cast<TF_Parametro_Balanca_Copia*>(janela);
        if (!dialogo)
            return;
        dialogo->edtDestino->setText(kCopia);
        QTest::mouseClick(dialogo->SpeedButton2, Qt::LeftButton);
    });
    TF_Parametro_Balanca_Copia::Copiar(1);
}

// QUEDA deleted from company 1's workstation tab.
void exclui(DetalheFixture& fx)
{
    ui::PromptScript sim({ui::PromptButton::Yes});
    fx.altera(1, [&](TF_ParametroDetalhe& detalhe) {
        AbaEstacoesTrabalho& aba = *detalhe.TS_EstacoesTrabalho;
        detalhe.PageControl1->setCurrentWidget(&aba);
        db::Query& estacoes = *aba.Q_Parametro_Balanca;
        for (estacoes.first(); !estacoes.eof(); estacoes.next()) {
            if (estacoes.fieldByName(QStringLiteral("ESTACAO"))->asString() == kCopia) {
                aba.b_excluiEstacao->click();
                return;
            }
        }
    });
}

int filho(const QString& arquivo, int vezes)
{
    DetalheFixture fx(1, DetalheFixture::Rastreio::Nao, arquivo);
    int geracao = fx.gravado(2, QStringLiteral("PESO_MEDIO_PALLET")).toInt();
    for (int i = 0; i < vezes; ++i) {
        switch (i % 4) {
        case 0:
            grava(fx, ++geracao);
            break;
        case 1:
        case 2:
            copia();
            break;
        default:
            exclui(fx);
        }
        if (!fx.erros.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(fx.erros.join(QLatin1Char('\n'))));
            return 1;
        }
        std::printf("feito %d\n", i % 4);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TstQueda : public QObject {
    Q_OBJECT

private slots:
    void mortoAQualquerMomento()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("queda.db"));
        {
            ErpTestDatabase db(ErpTestDatabase::Content::Demo, QStringLiteral("Queda"), arquivo);
            db.exec("UPDATE KAVRO_PCP.PARAMETROS SET BLOQUEIO_PRODUTOS_INATIVOS = 1, "
                    "HORA_BLOQUEIO_PRODUTO = 0.125, NUMERO_JOB_BLOQUEIO_PRODUTO = 1, "
                    "ID_MOTIVO_BLOQUEIO_PRODUTO = 1, QTDE_MESES_BLOQUEIO_PRODUTO = 3 "
                    "WHERE CODIGO_EMPRESA = 1");
            db.exec("UPDATE KAVRO_PCP.PARAMETROS SET PESO_MEDIO_PALLET = 0, TARA_CARRETILHA = 0 "
                    "WHERE CODIGO_EMPRESA = 2");
        }
        // How long a child takes per step, for kills at random moments.
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(rodaFilho(arquivo, 3, -1), 3);
        const int porPasso = std::max(10, int(relogio.elapsed() / 3));
        QCOMPARE(checa(arquivo, 1, 1), 1);
        QVERIFY(m_copiaExiste);

        int geracao = 1;
        int feitos = 3;
        int mortes = 0;
        int noMeio = 0;
        for (int rodada = 0; feitos < 200 || mortes < 30; ++rodada) {
            QVERIFY2(rodada < 400, "too few steps done");
            const int antes = geracao;
            const int matarEm = 150 + QRandomGenerator::global()->bounded(porPasso * 6);
            int passos = 0;
            const int fim = rodaFilho(arquivo, 1000, matarEm, &passos);
            QCOMPARE(fim, -2);
            ++mortes;
            feitos += passos;
            // The child numbers its steps from 0 each run; every fourth saves.
            const int gravacoes = (passos + 3) / 4;
            geracao = antes + gravacoes;
            // Killed in a save that had committed but not yet said so.
            const int lida = checa(arquivo, antes + gravacoes, antes + gravacoes + 1);
            if (lida != geracao)
                ++noMeio;
            geracao = lida;
        }
        qInfo("%d steps done, %d kills, %d of them after a save had committed unannounced", feitos,
              mortes, noMeio);
    }

private:
    // Runs the child for `vezes` steps, killed after `matarEmMs` unless -1.
    // Gives the steps it finished, or -2 when it was killed.
    int rodaFilho(const QString& arquivo, int vezes, int matarEmMs, int* passos = nullptr)
    {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::SeparateChannels);
        processo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--filho"), arquivo, QString::number(vezes)});
        if (!processo.waitForStarted())
            return -3;
        if (matarEmMs >= 0) {
            QElapsedTimer esperando;
            esperando.start();
            // The database opened and the list shown before the clock runs.
            processo.waitForReadyRead(60000);
            QTest::qWait(0);
            while (esperando.elapsed() < matarEmMs && processo.state() == QProcess::Running)
                processo.waitForFinished(5);
            processo.kill();
        }
        if (!processo.waitForFinished(60000))
            processo.kill();
        processo.waitForFinished(10000);
        const int feitos = int(processo.readAllStandardOutput().count("feito"));
        if (passos)
            *passos = feitos;
        if (processo.exitStatus() == QProcess::CrashExit)
            return -2;
        if (processo.exitCode() != 0) {
            qWarning("%s", processo.readAllStandardError().constData());
            return -1;
        }
        return feitos;
    }

    // The file's integrity, and each row old or new: company 2's generation is
    // one of the two given, its weights and hour agree with it, company 1's
    // hour and the job followed it; the copy has every scale of its origin or
    // is absent. Gives the generation found.
    int checa(const QString& arquivo, int velha, int nova)
    {
        ErpTestDatabase db(ErpTestDatabase::Content::SchemaOnly, QStringLiteral("Checa"), arquivo);
        [&] { QCOMPARE(erpdb::ErpSchema::check(db.handle()), QStringList()); }();
        const QStringList linha =
            db.rows("SELECT P.PESO_MEDIO_PALLET, P.TARA_CARRETILHA, P.HORA_BLOQUEIO_PRODUTO, "
                    "O.HORA_BLOQUEIO_PRODUTO, J.INTERVAL FROM KAVRO_PCP.PARAMETROS P, "
                    "KAVRO_PCP.PARAMETROS O, DBA_JOBS J WHERE P.CODIGO_EMPRESA = 2 AND "
                    "O.CODIGO_EMPRESA = 1 AND J.JOB = O.NUMERO_JOB_BLOQUEIO_PRODUTO");
        if (linha.size() != 1) {
            [&] { QFAIL(qPrintable(linha.join(" | "))); }();
            return -1;
        }
        const QStringList v = linha.first().split(QLatin1Char('\t'));
        const int geracao = v.value(0).toInt();
        [&] {
            QVERIFY2(geracao == velha || geracao == nova, qPrintable(linha.first()));
            QCOMPARE(v.value(1).toDouble(), double(geracao));
            QVERIFY2(qAbs(v.value(2).toDouble() - hora(geracao)) < 1e-9, qPrintable(linha.first()));
            QVERIFY2(qAbs(v.value(3).toDouble() - hora(geracao)) < 1e-9, qPrintable(linha.first()));
            static const QRegularExpression fimDoIntervalo(QStringLiteral("([0-9.]+)$"));
            QVERIFY2(qAbs(fimDoIntervalo.match(v.value(4)).captured(1).toDouble() - hora(geracao)) <
                         1e-9,
                     qPrintable(linha.first()));
        }();
        const QStringList escalas = db.rows(
            "SELECT (SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM I WHERE "
            "I.ID_PARAMETRO_BALANCA = 1), (SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
            "I, KAVRO_PCP.PARAMETRO_BALANCA B WHERE I.ID_PARAMETRO_BALANCA = "
            "B.ID_PARAMETRO_BALANCA AND B.ESTACAO = 'QUEDA'), (SELECT COUNT(*) FROM "
            "KAVRO_PCP.PARAMETRO_BALANCA B WHERE B.ESTACAO = 'QUEDA') FROM DUAL");
        const QStringList n = escalas.value(0).split(QLatin1Char('\t'));
        m_copiaExiste = n.value(2) == QLatin1String("1") && n.value(0).toInt() > 0;
        [&] {
            QVERIFY2(n.value(2) == "0" ? n.value(1) == "0" : n.value(1) == n.value(0),
                     qPrintable(escalas.value(0)));
        }();
        return geracao;
    }

    QTemporaryDir m_dir;
    bool m_copiaExiste = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--filho") == 0)
        return filho(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    TstQueda teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_queda.moc"
