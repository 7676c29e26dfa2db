/*
 * One executable is both the Qt test and, chosen by its first argument in main, a helper process.
 * A helper can be a child saving in rounds, a holder of the file's write lock, a single save, or a
 * holder of a job number. Each test slot prepares a database with the erpdb tool, starts helpers
 * from its own executable, and reads their standard output. That output is one space-separated
 * line per event, stamped with a monotonic clock shared by every process. The parent matches those
 * stamps against its own hold intervals, then compares what the database holds with what the logs
 * say was saved.
 */
#include "DetalheFixture.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/AbaEtiquetas.h"
#include "detail/TF_ParametroDetalhe.h"
#include "errors/TF_Erro.h"
#include "module/ModalWatcher.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/PromptScript.h"
#include "session/SharedDb.h"
#include "workstations/TF_Parametro_Balanca.h"
#include "workstations/TF_Parametro_Balanca_Copia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <ctime>
#include <libpq-fe.h>
#include <memory>

// Two to four processes save through the module's windows at once for a
// while, on the embedded database file and on a server database, while the
// job queue runs every few seconds and the test itself holds the database
// busy now and then. Each process logs what it saved and what the error
// window and the questions showed; the test checks what the database holds
// against the logs.

namespace {

// The company set in every connection's session. Its list row is the one apelido opens, and it is
// the company whose workstation copia copies.
constexpr int kEmpresaSessao = 1;
// The row every process saves; it blocks inactive products with job 1.
constexpr int kEmpresaComum = 2;
// Each process's own row, a copy of company 1's, and its workstation.
int empresaPropria(int filho)
{
    // Child 0 gets company 3, and with at most four children the companies run from 3 to 6;
    // prepara creates them.
    return 3 + filho;
}
QString estacaoPropria(int filho)
{
    // Child 1 gets "CONC1": the copy's target workstation, later looked up by ESTACAO.
    return QStringLiteral("CONC%1").arg(filho);
}

// What the error window shows for a lock held past the wait.
const QString kOcupado = QStringLiteral("Outro usuário está gravando estes dados neste momento.\n"
                                        "Aguarde alguns instantes e tente novamente.");

// Texts of the database or its driver that must never reach a planner.
bool textoCru(const QString& texto)
{
    // A case-insensitive match of lock and serialisation wording from the embedded engine, Oracle
    // and PostgreSQL. Any match in a shown text fails the test.
    static const QRegularExpression cru(
        QStringLiteral("SQLITE_|database is locked|database table is locked|ORA-\\d{5}|"
                       "lock timeout|could not obtain lock|deadlock detected|could not serialize|"
                       "canceling statement|resource busy"),
        QRegularExpression::CaseInsensitiveOption);
    return cru.match(texto).hasMatch();
}

// Microseconds of the machine's monotonic clock, which every process shares.
qint64 agora()
{
    // The monotonic clock is shared by every process, so stamps from children and from the parent
    // compare directly. The value is seconds × 1,000,000 plus nanoseconds / 1000.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

QString umaLinha(QString texto)
{
    // CRLF and lone CR become LF, and each LF becomes the two characters \n, so a message of
    // several lines fits one log line. "a\r\rb" becomes "a\n\nb" written as a\\n\\nb. The parent
    // applies the same function to the texts it expects.
    return texto.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// The module's kind of connection on a database file or a server's URL,
// under an alias, as the host hands it over.
class Banco {
public:
    Banco(const QString& alvo, const QString& alias)
    {
        // The driver, the native open and close calls and the driver name given to the Connection
        // are all chosen by whether the target is a server URL.
        const bool servidor = db::DatabaseName::isServerUrl(alvo);
        if (servidor) {
            pgdb::PgConnection::registerDriver();
            m_handle = pgdb::PgConnection::openNative(alvo);
        } else {
            erpdb::ErpConnection::registerDriver();
            m_handle = erpdb::ErpConnection::openNative(alvo);
        }
        m_conexao = std::make_unique<db::Connection>(alias, servidor ? QStringLiteral("PGDB")
                                                                     : QStringLiteral("ERPDB"));
        m_conexao->attach(m_handle);
        m_servidor = servidor;
    }
    ~Banco()
    {
        // Torn down in the reverse order of construction: the Connection is detached and destroyed
        // before the native handle it wrapped is closed.
        m_conexao->detach();
        m_conexao.reset();
        if (m_servidor)
            pgdb::PgConnection::closeNative(m_handle);
        else
            erpdb::ErpConnection::closeNative(m_handle);
    }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    db::Connection& conexao() { return *m_conexao; }
    db::NativeHandle handle() const { return m_handle; }

    void exec(const QString& sql, const QVariantMap& binds = {})
    {
        db::Query query;
        prepara(query, sql, binds);
        query.execSql();
    }
    QStringList linhas(const QString& sql, const QVariantMap& binds = {})
    {
        db::Query query;
        prepara(query, sql, binds);
        query.open();
        QStringList linhas;
        // Each row becomes its cells' strings joined by tabs. valor() takes the first row, or an
        // empty string when the query gave none.
        for (query.first(); !query.eof(); query.next()) {
            QStringList celulas;
            for (int i = 0; i < query.fieldCount(); ++i)
                celulas << query.field(i)->asString();
            linhas << celulas.join(QLatin1Char('\t'));
        }
        return linhas;
    }
    QString valor(const QString& sql, const QVariantMap& binds = {})
    {
        return linhas(sql, binds).value(0);
    }

private:
    void prepara(db::Query& query, const QString& sql, const QVariantMap& binds)
    {
        // The query reaches this Banco's connection only through its alias.
        query.setDatabaseName(m_conexao->alias());
        query.setSql(sql);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
            // The binding type follows the variant: a double binds as a float, an int as an
            // integer, and anything else as text, so a number held in a QString binds as text.
            if (it.value().typeId() == QMetaType::Double)
                query.paramByName(it.key()).setFloat(it.value().toDouble());
            else if (it.value().typeId() == QMetaType::Int)
                query.paramByName(it.key()).setInteger(it.value().toInt());
            else
                query.paramByName(it.key()).setText(it.value().toString());
        }
    }

    db::NativeHandle m_handle = nullptr;
    std::unique_ptr<db::Connection> m_conexao;
    bool m_servidor = false;
};

// --- a child: a planner's session saving in a loop ---------------------------

void diz(const QString& linha)
{
    // Flushed after each line, so the parent, reading the pipe as data arrives, gets each event
    // soon after its stamp was taken.
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

// The session of one process: the list window, and the real error window
// whose text is read and reported before it is closed.
class Sessao {
public:
    explicit Sessao(int filho) : m_filho(filho)
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Every routed error goes to mostra(), which shows it in the real error window.
        ui::ErrorRouter::setHandler([this](const std::exception& erro) { mostra(erro); });
        lista = std::make_unique<TF_Parametro>();
        lista->show();
        DetalheFixture::ativa(lista.get());
    }
    ~Sessao()
    {
        lista.reset();
        ui::ErrorRouter::setHandler({});
    }

    // Opens the detail editor on the company's row as "&Altera" does and runs
    // `acao` in it; the editor is closed afterwards when still open.
    bool altera(int empresa, const std::function<void(TF_ParametroDetalhe&)>& acao)
    {
        // Walks the list to the company's row. The loop leaves the cursor on that row, or at eof
        // when the row is absent.
        db::Query& tabela = *lista->MainTable;
        for (tabela.first(); !tabela.eof(); tabela.next())
            if (tabela.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat() == empresa)
                break;
        if (tabela.eof())
            return falha(QStringLiteral("company %1 not listed").arg(empresa));
        int vistos = 0;
        // Modal windows other than the detail editor are ignored. When acao leaves the editor
        // open, it is closed under a script of default answers. If a field check keeps it open,
        // done(Rejected) ends its modal loop.
        ProximoModal watcher(nullptr, [&](QWidget* janela) {
            auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
            if (!detalhe)
                return;
            ++vistos;
            acao(*detalhe);
            if (detalhe->isVisible()) {
                ui::PromptScript padrao;
                detalhe->close();
                if (detalhe->isVisible())
                    detalhe->done(QDialog::Rejected);
            }
        });
        // Questions get their default answer, and are reported.
        ui::PromptScript respostas;
        lista->B_Altera->click();
        perguntas(respostas);
        // Exactly one editor must have opened; any other count is logged as a failure.
        return vistos == 1 || falha(QStringLiteral("the editor did not open"));
    }

    // Clicks `grava` until a save goes through. A save that fails must have
    // shown the busy message with the user's change kept in the window.
    bool insiste(QWidget& janela, QAbstractButton* grava, const std::function<bool()>& mantido,
                 qint64& inicio)
    {
        // Up to ten attempts. An attempt that shows no error window succeeds only if the window
        // closed. After an error window, the conflict is logged and the window must still be open
        // with the change kept before the next attempt. inicio is reset on each attempt, so the
        // logged start is the last attempt's.
        for (int tentativa = 0; tentativa < 10; ++tentativa) {
            const int antes = m_mostrados;
            inicio = agora();
            grava->click();
            if (m_mostrados == antes)
                return !janela.isVisible() ||
                       falha(QStringLiteral("the save left its window open"));
            // The conflict line's fourth field is this stamp. The parent uses it to tell whether
            // the conflict fell inside one of its holds.
            diz(QStringLiteral("conflito %1 %2 %3").arg(m_filho).arg(acao).arg(agora()));
            if (!janela.isVisible() || !mantido())
                return falha(QStringLiteral("the change was lost with the failed save"));
        }
        return falha(QStringLiteral("ten saves in a row failed"));
    }

    bool falha(const QString& texto)
    {
        diz(QStringLiteral("falha %1 %2").arg(m_filho).arg(umaLinha(texto)));
        // Recorded so that filho() stops after the current round and exits with 1.
        m_falhou = true;
        return false;
    }

    void perguntas(const ui::PromptScript& script)
    {
        for (const QString& texto : script.texts()) {
            feitas << texto;
            diz(QStringLiteral("pergunta %1 %2").arg(m_filho).arg(umaLinha(texto)));
        }
    }

    bool falhou() const { return m_falhou; }
    int mostrados() const { return m_mostrados; }
    const QString& ultimo() const { return m_ultimo; }
    std::unique_ptr<TF_Parametro> lista;
    // What the process is doing, for the log.
    QString acao;
    // The questions asked.
    QStringList feitas;

private:
    void mostra(const std::exception& erro)
    {
        // Counted before the window shows, so callers can compare mostrados() before and after a
        // click to learn whether an error appeared.
        ++m_mostrados;
        QString texto;
        QTimer leitor;
        leitor.setInterval(5);
        // Fires every 5 ms while Translate shows the window. Once the window is visible, it takes
        // the memo's text and closes the window through its button, so no click is awaited.
        QObject::connect(&leitor, &QTimer::timeout, [&] {
            if (!m_janelaErro.isVisible())
                return;
            leitor.stop();
            texto = m_janelaErro.Memo1->toPlainText();
            m_janelaErro.SpeedButton1Click();
        });
        leitor.start();
        m_janelaErro.Translate(nullptr, erro);
        // When the window never showed, the routed message is logged with a mark. It then cannot
        // equal the busy message, and the parent's check fails.
        if (texto.isEmpty())
            texto = QStringLiteral("(error window not shown) ") + ui::ErrorRouter::messageOf(erro);
        m_ultimo = texto;
        diz(QStringLiteral("erro %1 %2").arg(m_filho).arg(umaLinha(texto)));
    }

    int m_filho;
    int m_mostrados = 0;
    QString m_ultimo;
    bool m_falhou = false;
    TF_Erro m_janelaErro;
};

// The first key goes to the grid and opens the cell editor. Later keys go to whichever widget has
// focus. Only Latin-1 characters can be typed this way; the digits of a round number qualify.
void teclas(QWidget* primeiro, const QString& texto)
{
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(primeiro, texto.at(0).toLatin1());
    for (qsizetype i = 1; i < texto.size(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : primeiro, texto.at(i).toLatin1());
    }
}

// The process's own row: a new label number in its list and a new pallet
// weight, saved together.
bool propria(Sessao& s, int filho, int vez)
{
    const int empresa = empresaPropria(filho);
    s.acao = QStringLiteral("propria");
    bool ok = false;
    qint64 inicio = 0;
    s.altera(empresa, [&](TF_ParametroDetalhe& d) {
        DetalheFixture::ativa(&d);
        AbaEtiquetas& aba = *d.TS_Etiquetas;
        d.PageControl1->setCurrentWidget(&aba);
        // "Adiciona" saves the row first, and a new line draws its key from a
        // sequence: a busy database leaves no line to type in (the error
        // window says so), and the user adds it again.
        db::Query& etiquetas = *aba.qryParametroEtiqueta;
        bool digitou = false;
        // Up to ten additions. The number was typed in a new line only when the label query is
        // left in Insert state. An error window during the addition counts as a conflict and the
        // line is added again.
        for (int tentativa = 0; tentativa < 10 && !digitou; ++tentativa) {
            const int antes = s.mostrados();
            aba.B_Adiciona->click();
            if (s.mostrados() == antes) {
                // An error window shown before took the activation with it.
                DetalheFixture::ativa(&d);
                aba.DBGrid_NumeroEtiqueta->setFocus();
                teclas(aba.DBGrid_NumeroEtiqueta, QString::number(vez));
            }
            // Insert state is checked whether or not an error was shown, so an addition that still
            // left a new line open counts as done.
            digitou = etiquetas.state() == db::DatasetState::Insert;
            if (digitou)
                break;
            // No error window and yet no new line: typing went nowhere, so the child fails at once
            // instead of trying again.
            if (s.mostrados() == antes) {
                s.falha(QStringLiteral("the label number was typed in no new line"));
                return;
            }
            diz(QStringLiteral("conflito %1 %2 %3").arg(filho).arg(s.acao).arg(agora()));
        }
        if (!digitou) {
            s.falha(QStringLiteral("ten additions in a row failed"));
            return;
        }
        db::Field* peso = d.parametros().fieldByName(QStringLiteral("PESO_MEDIO_PALLET"));
        // The pallet weight is set to the round number, so the parent can compare the last logged
        // round with the stored PESO_MEDIO_PALLET.
        peso->setValue(double(vez));
        ok = s.insiste(
            d, d.B_Grava, [&] { return d.alterando() && peso->asFloat() == vez; }, inicio);
    });
    // Five fields: kind, child, round, start, end. The parent reads the value from the third
    // field.
    if (ok)
        diz(QStringLiteral("propria %1 %2 %3 %4").arg(filho).arg(vez).arg(inicio).arg(agora()));
    return ok;
}

// The row every process saves: the last save wins.
bool comum(Sessao& s, int filho, int vez)
{
    // The tare encodes child and round: child 1, round 7 gives 20007. It stays distinct across
    // children while rounds stay under 10000, so the stored tare names the one save that stands.
    const double tara = (filho + 1) * 10000 + vez;
    s.acao = QStringLiteral("comum");
    bool ok = false;
    qint64 inicio = 0;
    s.altera(kEmpresaComum, [&](TF_ParametroDetalhe& d) {
        db::Field* campo = d.parametros().fieldByName(QStringLiteral("TARA_CARRETILHA"));
        campo->setValue(tara);
        ok = s.insiste(
            d, d.B_Grava, [&] { return d.alterando() && campo->asFloat() == tara; }, inicio);
    });
    if (ok)
        diz(QStringLiteral("comum %1 %2 %3 %4").arg(filho).arg(tara).arg(inicio).arg(agora()));
    return ok;
}

// Workstation 1 copied onto the process's own computer, replacing it; a
// copy that showed an error is tried again.
bool copia(Sessao& s, int filho)
{
    s.acao = QStringLiteral("copia");
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const int antes = s.mostrados();
        // Answers Yes to the question of replacing the computer. A fresh script is made on each
        // attempt, so perguntas() logs only that attempt's questions.
        ui::PromptScript sim({ui::PromptButton::Yes});
        // Types the child's workstation as the target and clicks the dialog's button; other modal
        // windows are ignored.
        ModalWatcher watcher([&](QWidget* janela) {
            auto* dialogo = qobject_cast<TF_Parametro_Balanca_Copia*>(janela);
            if (!dialogo)
                return;
            dialogo->edtDestino->setText(estacaoPropria(filho));
            QTest::mouseClick(dialogo->SpeedButton2, Qt::LeftButton);
        });
        const qint64 inicio = agora();
        const bool copiou = TF_Parametro_Balanca_Copia::Copiar(kEmpresaSessao);
        s.perguntas(sim);
        // The dialog must open once on every attempt, or the child fails.
        if (watcher.seen != 1)
            return s.falha(QStringLiteral("the copy dialog did not open"));
        // A copy succeeds only when Copiar reports success and no error window appeared meanwhile.
        if (copiou && s.mostrados() == antes) {
            // Four fields with no value: the parent records copies with an empty value.
            diz(QStringLiteral("copia %1 %2 %3").arg(filho).arg(inicio).arg(agora()));
            return true;
        }
        diz(QStringLiteral("conflito %1 %2 %3").arg(filho).arg(s.acao).arg(agora()));
    }
    return s.falha(QStringLiteral("ten copies in a row failed"));
}

// The alias of the process's own workstation, typed in its editor.
bool apelido(Sessao& s, int filho, int vez)
{
    // Child 2 in round 5 types "C2-5".
    const QString texto = QStringLiteral("C%1-%2").arg(filho).arg(vez);
    s.acao = QStringLiteral("apelido");
    bool ok = false;
    bool aberto = false;
    qint64 inicio = 0;
    s.altera(kEmpresaSessao, [&](TF_ParametroDetalhe& d) {
        AbaEstacoesTrabalho& aba = *d.TS_EstacoesTrabalho;
        d.PageControl1->setCurrentWidget(&aba);
        // The copy made earlier in the same round created this workstation, so the locate only
        // fails if that copy was lost.
        if (!aba.Q_Parametro_Balanca->locate(QStringLiteral("ESTACAO"), {estacaoPropria(filho)})) {
            s.falha(QStringLiteral("workstation not listed"));
            return;
        }
        // After the click that opens the workstation editor, this timer polls the top-level
        // windows every 10 ms. It acts on the first visible workstation editor and stops, so it
        // acts once.
        QTimer relogio;
        relogio.setInterval(10);
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            for (QWidget* janela : QApplication::topLevelWidgets()) {
                auto* estacao = qobject_cast<TF_Parametro_Balanca*>(janela);
                if (!estacao || !estacao->isVisible())
                    continue;
                relogio.stop();
                aberto = true;
                auto* campo = qobject_cast<QLineEdit*>(
                    estacao->controleDoCampo(QStringLiteral("NOME_ALIAS")));
                campo->setFocus();
                // Selecting everything first makes the typed alias replace the old one instead of
                // being appended.
                campo->selectAll();
                QTest::keyClicks(campo, texto);
                ok = s.insiste(
                    *estacao, estacao->B_Grava, [&] { return campo->text() == texto; }, inicio);
                if (estacao->isVisible())
                    estacao->close();
                return;
            }
        });
        relogio.start();
        aba.b_alteraEstacao->click();
    });
    // A click that never showed the editor fails the child, even though ok stays false silently.
    if (!aberto)
        return s.falha(QStringLiteral("the workstation editor did not open"));
    if (ok)
        diz(QStringLiteral("apelido %1 %2 %3 %4").arg(filho).arg(texto).arg(inicio).arg(agora()));
    return ok;
}

int filho(const QString& alvo, int numero, int segundos)
{
    // Each child has its own connection under the alias the windows use, with company 1 in its
    // session.
    Banco banco(alvo, QStringLiteral("Data_Base"));
    banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), kEmpresaSessao}});
    Sessao sessao(numero);
    QElapsedTimer relogio;
    relogio.start();
    // No round is begun that would end past the period.
    qint64 volta = 0;
    // Round 1 always runs. A later round starts only when the elapsed time plus the last round's
    // length stays within the period. With 60 s and 8 s rounds, at 53 s: 53 + 8 > 60, so the loop
    // stops. A failed step, or a failure logged inside one, exits with 1 before "fim" is written.
    for (int vez = 1; vez == 1 || relogio.elapsed() + volta < segundos * 1000; ++vez) {
        const qint64 inicio = relogio.elapsed();
        if (!propria(sessao, numero, vez) || !comum(sessao, numero, vez) ||
            !copia(sessao, numero) || !apelido(sessao, numero, vez) || sessao.falhou())
            return 1;
        volta = relogio.elapsed() - inicio;
    }
    // The parent requires this line from every child.
    diz(QStringLiteral("fim %1").arg(numero));
    return 0;
}

// Saves company 2's row once, for the test of a long list open elsewhere.
int umaGravacao(const QString& alvo)
{
    Banco banco(alvo, QStringLiteral("Data_Base"));
    banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), kEmpresaSessao}});
    Sessao sessao(0);
    bool ok = false;
    qint64 inicio = 0;
    sessao.altera(kEmpresaComum, [&](TF_ParametroDetalhe& d) {
        d.parametros().fieldByName(QStringLiteral("TARA_CARRETILHA"))->setValue(4242.0);
        const int antes = sessao.mostrados();
        inicio = agora();
        d.B_Grava->click();
        // Counts as saved only when no error window appeared and the editor closed.
        ok = sessao.mostrados() == antes && !d.isVisible();
    });
    diz(ok ? QStringLiteral("gravou") : QStringLiteral("nao gravou"));
    return ok ? 0 : 1;
}

PGconn* conecta(const QString& url)
{
    const QByteArray texto = url.toUtf8();
    // With expand_dbname set to 1, the URL given as dbname is read as a whole connection string.
    // options sets the search path when the session starts.
    const char* chaves[] = {"dbname", "options", nullptr};
    const char* valores[] = {texto.constData(), "-c search_path=\"$user\",public,oracle,pg_catalog",
                             nullptr};
    PGconn* conexao = PQconnectdbParams(chaves, valores, 1);
    // Any connection failure aborts the process.
    if (PQstatus(conexao) != CONNECTION_OK)
        qFatal("cannot connect: %s", PQerrorMessage(conexao));
    return conexao;
}

// First column of the first row, or the error's primary message.
QString consulta(PGconn* conexao, const QString& sql)
{
    // Gives an empty string for commands, for queries without rows and for any status other than
    // rows or a fatal error.
    PGresult* r = PQexec(conexao, sql.toUtf8().constData());
    QString v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        v = QString::fromUtf8(PQgetvalue(r, 0, 0));
    else if (PQresultStatus(r) == PGRES_FATAL_ERROR)
        v = QStringLiteral("ERROR ") + QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return v;
}

// Takes job `numero` in a transaction of its own and commits it only once
// another session waits for it: the other save took the same number.
int trava(const QString& url, int numero)
{
    PGconn* c = conecta(url);
    consulta(c, QStringLiteral("BEGIN"));
    // The job is created inside the open transaction and left uncommitted. A save in another
    // session that takes the same number blocks on it until the commit below.
    const QString criado =
        consulta(c, QStringLiteral("SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(%1, "
                                   "'2030-01-01', 'SYSDATE + 1', 'begin null; end;')")
                        .arg(numero));
    // A failed creation is printed and ends the process with 3, before "pronto", so the parent's
    // read of "pronto" fails.
    if (criado.startsWith(QLatin1String("ERROR"))) {
        diz(criado);
        return 3;
    }
    // Tells the parent the job is held and the save may start.
    diz(QStringLiteral("pronto"));
    bool esperou = false;
    QElapsedTimer relogio;
    relogio.start();
    while (!esperou && relogio.elapsed() < 20000) {
        // Polls every 5 ms, for at most 20 s, whether any lock in this database is not granted,
        // meaning some session is waiting.
        esperou = consulta(c, QStringLiteral("SELECT count(*) FROM pg_locks l JOIN "
                                             "pg_stat_activity a ON a.pid = l.pid WHERE NOT "
                                             "l.granted AND a.datname = current_database()")) !=
                  QLatin1String("0");
        if (!esperou)
            QThread::msleep(5);
    }
    // Commits either way. The exit code is 0 if a waiter was seen and 2 if none was.
    consulta(c, QStringLiteral("COMMIT"));
    PQfinish(c);
    diz(esperou ? QStringLiteral("esperou") : QStringLiteral("ninguem esperou"));
    return esperou ? 0 : 2;
}

// Holds the database file busy for a while, then lets go.
int segura(const QString& arquivo, int ms)
{
    Banco banco(arquivo, QStringLiteral("Segura"));
    banco.conexao().startTransaction();
    // Setting a column to itself in every row takes the write lock without changing data; the
    // rollback below releases it.
    banco.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET TARA_GANCHEIRA = TARA_GANCHEIRA"));
    diz(QStringLiteral("pronto"));
    QThread::msleep(ulong(ms));
    banco.conexao().rollback();
    return 0;
}

// One successful save from a child's log.
struct Gravacao {
    // One log line's save: the child, its value (empty for a copy), and the start and end stamps
    // in microseconds.
    int filho = 0;
    QString valor;
    qint64 inicio = 0;
    qint64 fim = 0;
};

} // namespace

class TstConcorrencia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copiaComOBancoOcupado();
    void sequenciaComOBancoOcupado();
    void sequenciaEsperaQuemGrava();
    void gravacaoComListaAbertaEspera();
    void arquivo();
    void servidor();
    void listaLongaNaoPrendeQuemGrava();
    void mesmoNumeroDeJobAoMesmoTempo();
    void cleanupTestCase();

private:
    QString criaNoServidor(const QString& sufixo);
    void prepara(const QString& alvo);
    void roda(const QString& alvo);
    int erpdb(const QStringList& argumentos, QString* saida = nullptr);

    QTemporaryDir m_dir;
    int m_segundos = 60;
    int m_filhos = 3;
    // Opened only when a server URL is set; the server slots skip without it.
    PGconn* m_admin = nullptr;
    QStringList m_criados;
};

void TstConcorrencia::initTestCase()
{
    // A shorter period for quick runs by hand; the suite runs the full minute.
    const int segundos = qEnvironmentVariableIntValue("ERPDB_TEST_CONCURRENCY_SECONDS");
    if (segundos > 0)
        m_segundos = segundos;
    const int filhos = qEnvironmentVariableIntValue("ERPDB_TEST_CONCURRENCY_PROCESSES");
    // A value outside 2 to 4, or unset (read as 0), keeps three children.
    if (filhos >= 2 && filhos <= 4)
        m_filhos = filhos;
    if (!qEnvironmentVariableIsEmpty("ERPDB_TEST_PG_URL"))
        m_admin = conecta(qEnvironmentVariable("ERPDB_TEST_PG_URL"));
}

void TstConcorrencia::cleanupTestCase()
{
    if (!m_admin)
        return;
    for (const QString& nome : std::as_const(m_criados))
        consulta(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
    PQfinish(m_admin);
}

int TstConcorrencia::erpdb(const QStringList& argumentos, QString* saida)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // Runs the erpdb tool found beside the test executable, with stdout and stderr merged.
    processo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/erpdb"), argumentos);
    // A run longer than 60 s is killed and gives -1; a crash also gives -1.
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished();
        return -1;
    }
    if (saida)
        *saida = QString::fromUtf8(processo.readAll());
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

// A database of the test server made for this run, with the demo data;
// dropped at the end. Gives its URL.
QString TstConcorrencia::criaNoServidor(const QString& sufixo)
{
    // The process id and the suffix keep the names of concurrent runs apart. A database left under
    // the same name is dropped first.
    const QString nome =
        QStringLiteral("erpdb_conc_%1_%2").arg(QCoreApplication::applicationPid()).arg(sufixo);
    consulta(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
    const QString criada = consulta(m_admin, QStringLiteral("CREATE DATABASE %1").arg(nome));
    // CREATE DATABASE gives no text on success, so any text is the error. The empty URL returned
    // then fails the caller's check.
    if (!criada.isEmpty()) {
        qWarning("%s", qPrintable(criada));
        return QString();
    }
    m_criados << nome;
    static const QRegularExpression caminho(QStringLiteral("^([a-z]+://[^/]*)/[^?]*"));
    QString url = qEnvironmentVariable("ERPDB_TEST_PG_URL");
    url.replace(caminho, QStringLiteral("\\1/") + nome);
    QString saida;
    if (erpdb({QStringLiteral("init"), url, QStringLiteral("--demo")}, &saida) != 0) {
        qWarning("%s", qPrintable(saida));
        return QString();
    }
    return url;
}

// Each child's own row, a copy of company 1's (which blocks nothing), and a
// job that is due at every run of the queue and writes: the blocking procedure.
void TstConcorrencia::prepara(const QString& alvo)
{
    Banco pai(alvo, QStringLiteral("Pai"));
    QStringList colunas;
    {
        db::Query linha;
        linha.setDatabaseName(QStringLiteral("Pai"));
        // Column names are read in order from company 1's row.
        linha.setSql(QStringLiteral("SELECT * FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1"));
        linha.open();
        for (int i = 0; i < linha.fieldCount(); ++i)
            colunas << linha.field(i)->name();
    }
    // The column list doubles as the SELECT expressions, with the id and the company replaced by
    // binds. Every other column is copied from company 1's row.
    QStringList valores = colunas;
    valores[colunas.indexOf(QStringLiteral("ID_PARAMETROS"))] = QStringLiteral(":ID");
    valores[colunas.indexOf(QStringLiteral("CODIGO_EMPRESA"))] = QStringLiteral(":EMPRESA");
    for (int filho = 0; filho < m_filhos; ++filho) {
        const int empresa = empresaPropria(filho);
        // A company is inserted only when missing, so companies already present in the demo data
        // are reused.
        if (pai.valor(
                QStringLiteral("SELECT COUNT(*) FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
                               ":e"),
                {{QStringLiteral("e"), empresa}}) == QLatin1String("0"))
            pai.exec(QStringLiteral("INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, "
                                    "NOME_FANTASIA, CNPJ, CIDADE, UF) VALUES (:e, :r, :r, "
                                    "'00.000.000/0001-00', 'Lajeado', 'RS')"),
                     {{QStringLiteral("e"), empresa},
                      {QStringLiteral("r"), QStringLiteral("Empresa %1").arg(empresa)}});
        pai.exec(QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETROS (%1) SELECT %2 FROM "
                                "KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = 1")
                     .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                 {{QStringLiteral("ID"), 100 + filho}, {QStringLiteral("EMPRESA"), empresa}});
    }
    pai.exec(
        QStringLiteral("BEGIN KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(50, SYSDATE, "
                       "'SYSDATE', 'KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;'); END;"));
}

// A copy refused because another session held the database past the wait
// says so in Portuguese, not in the database's words.
void TstConcorrencia::copiaComOBancoOcupado()
{
    const QString alvo = m_dir.filePath(QStringLiteral("ocupado.db"));
    QCOMPARE(erpdb({QStringLiteral("init"), alvo, QStringLiteral("--demo")}), 0);
    Banco banco(alvo, QStringLiteral("Data_Base"));
    banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), kEmpresaSessao}});
    // The wait cut short: the lock below is held past it.
    erpdb::ErpConnection::setBusyTimeout(banco.handle(), 50);
    // The second connection's uncommitted update on workstation 1 holds the lock that the copy
    // needs for longer than the 50 ms wait.
    Banco outro(alvo, QStringLiteral("Outro"));
    outro.conexao().startTransaction();
    outro.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = NOME_ALIAS "
                              "WHERE ID_PARAMETRO_BALANCA = 1"));
    QStringList erros;
    // Any routed error fails the test: the busy message must come only as the copy's questions,
    // which respostas captures.
    ui::ErrorRouter::setHandler(
        [&](const std::exception& e) { erros << ui::ErrorRouter::messageOf(e); });
    ui::PromptScript respostas;
    ModalWatcher watcher([](QWidget* janela) {
        auto* dialogo = qobject_cast<TF_Parametro_Balanca_Copia*>(janela);
        if (!dialogo)
            return;
        dialogo->edtDestino->setText(QStringLiteral("NOVA"));
        QTest::mouseClick(dialogo->SpeedButton2, Qt::LeftButton);
    });
    const bool copiou = TF_Parametro_Balanca_Copia::Copiar(1);
    ui::ErrorRouter::setHandler({});
    // The lock is released before the checks.
    outro.conexao().rollback();
    QVERIFY(!copiou);
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(erros, QStringList());
    // These texts keep their \r separators, since the captured questions are compared unconverted.
    QCOMPARE(respostas.texts(),
             (QStringList{QStringLiteral("Erro ao copiar os Parâmetros Balança.\r\r"
                                         "Outro usuário está gravando estes dados neste momento.\r"
                                         "Aguarde alguns instantes e tente novamente."),
                          QStringLiteral("Problemas na Geração da Cópia do Parâmetros Balança, a "
                                         "Cópia não foi gerada.")}));
    // Nothing of the refused copy was written.
    QCOMPARE(banco.valor(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE "
                                        "ESTACAO = 'NOVA'")),
             QStringLiteral("0"));
}

// A number drawn from a sequence while another session holds the database
// past the wait: the busy database is reported, not a missing sequence.
void TstConcorrencia::sequenciaComOBancoOcupado()
{
    const QString alvo = m_dir.filePath(QStringLiteral("sequencia.db"));
    QCOMPARE(erpdb({QStringLiteral("init"), alvo, QStringLiteral("--demo")}), 0);
    Banco banco(alvo, QStringLiteral("Data_Base"));
    erpdb::ErpConnection::setBusyTimeout(banco.handle(), 50);
    const QString sequencia = QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA");
    {
        Banco outro(alvo, QStringLiteral("Outro"));
        outro.conexao().startTransaction();
        outro.exec(
            QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET TARA_GANCHEIRA = TARA_GANCHEIRA"));
        QString mensagem;
        try {
            ProximoSequencial(sequencia);
        } catch (const db::DbError& e) {
            mensagem = e.message();
        }
        outro.conexao().rollback();
        // The connection reports the busy lock with this Oracle-style message, and
        // TF_Erro::Traducao maps it to the Portuguese busy text.
        QCOMPARE(mensagem, QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT "
                                          "specified or timeout expired"));
        QCOMPARE(TF_Erro::Traducao(mensagem),
                 QStringLiteral("Outro usuário está gravando estes dados neste momento.\r"
                                "Aguarde alguns instantes e tente novamente."));
    }
    // Once the hold is gone the same draw succeeds. It gives the same first number that
    // sequenciaEsperaQuemGrava draws on a fresh database, so the refused draw took none.
    QCOMPARE(ProximoSequencial(sequencia), 4.0);
}

namespace {

// Another process of this program takes the database's write lock for
// 300 ms; true once it says it holds it.
bool seguraEmOutroProcesso(QProcess& outro, const QString& alvo)
{
    // Runs this executable with --segura for a 300 ms hold and waits up to 30 s for its first
    // line.
    outro.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--segura"), alvo, QStringLiteral("300")});
    return outro.waitForReadyRead(30000) && outro.readLine().trimmed() == "pronto";
}

} // namespace

// Another process writing when a number is drawn: the draw waits for it, as
// any write does, instead of failing at once.
void TstConcorrencia::sequenciaEsperaQuemGrava()
{
    const QString alvo = m_dir.filePath(QStringLiteral("espera.db"));
    QCOMPARE(erpdb({QStringLiteral("init"), alvo, QStringLiteral("--demo")}), 0);
    Banco banco(alvo, QStringLiteral("Data_Base"));
    QProcess outro;
    QVERIFY(seguraEmOutroProcesso(outro, alvo));
    QString erro;
    double numero = 0;
    try {
        // The default wait must cover the other process's 300 ms hold, so the draw succeeds
        // instead of failing.
        numero = ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA"));
    } catch (const db::DbError& e) {
        erro = e.message();
    }
    // The helper has either finished already or gets 30 s to finish.
    QVERIFY(outro.state() == QProcess::NotRunning || outro.waitForFinished(30000));
    QCOMPARE(erro, QString());
    QCOMPARE(numero, 4.0);
}

// A list still being read on the connection, another process writing: a
// save started meanwhile waits for it, as it does with no list open.
void TstConcorrencia::gravacaoComListaAbertaEspera()
{
    const QString alvo = m_dir.filePath(QStringLiteral("lista.db"));
    QCOMPARE(erpdb({QStringLiteral("init"), alvo, QStringLiteral("--demo")}), 0);
    Banco banco(alvo, QStringLiteral("Data_Base"));
    db::Query produtos;
    produtos.setDatabaseName(QStringLiteral("Data_Base"));
    produtos.setSql(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM KAVRO_VEN.PRODUTO"));
    produtos.open();
    // The list is open but not read to its end, so its read is still in progress on the
    // connection.
    QVERIFY(produtos.canFetchMore());
    QProcess outro;
    QVERIFY(seguraEmOutroProcesso(outro, alvo));
    QString erro;
    try {
        // A write in its own transaction on the same connection, while the list is open and the
        // other process holds the lock.
        banco.conexao().startTransaction();
        banco.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET TARA_CARRETILHA = 7 WHERE "
                                  "CODIGO_EMPRESA = 1"));
        banco.conexao().commit();
    } catch (const db::DbError& e) {
        erro = e.message();
        // Rolled back only if the failure left a transaction open.
        if (banco.conexao().inTransaction())
            banco.conexao().rollback();
    }
    QVERIFY(outro.state() == QProcess::NotRunning || outro.waitForFinished(30000));
    QCOMPARE(erro, QString());
    QCOMPARE(banco.valor(QStringLiteral("SELECT TARA_CARRETILHA FROM KAVRO_PCP.PARAMETROS WHERE "
                                        "CODIGO_EMPRESA = 1")),
             QStringLiteral("7"));
    int linhas = 0;
    for (produtos.first(); !produtos.eof(); produtos.next())
        ++linhas;
    // The list can still be read to its end after the save.
    QCOMPARE(linhas, 231);
}

void TstConcorrencia::arquivo()
{
    const QString alvo = m_dir.filePath(QStringLiteral("concorrencia.db"));
    QString saida;
    QCOMPARE(erpdb({QStringLiteral("init"), alvo, QStringLiteral("--demo")}, &saida), 0);
    roda(alvo);
}

void TstConcorrencia::servidor()
{
    if (!m_admin)
        QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test against "
              "(scripts/pg-server start prints one)");
    const QString url = criaNoServidor(QStringLiteral("muitos"));
    QVERIFY(!url.isEmpty());
    roda(url);
}

void TstConcorrencia::roda(const QString& alvo)
{
    prepara(alvo);
    // A failure inside prepara stops the run before any child starts.
    if (QTest::currentTestFailed())
        return;
    Banco pai(alvo, QStringLiteral("Pai"));

    std::vector<std::unique_ptr<QProcess>> filhos;
    auto saidas = std::vector<QByteArray>(size_t(m_filhos));
    // Counts conflict lines in every log: each "\nconflito " plus one when a buffer begins with a
    // conflict.
    auto conflitos = [&] {
        int n = 0;
        for (const QByteArray& saida : saidas)
            n += int(saida.count("\nconflito ") + (saida.startsWith("conflito ") ? 1 : 0));
        return n;
    };
    for (int i = 0; i < m_filhos; ++i) {
        auto processo = std::make_unique<QProcess>();
        QProcess* p = processo.get();
        QObject::connect(p, &QProcess::readyReadStandardOutput,
                         [p, &saidas, i] { saidas[size_t(i)] += p->readAllStandardOutput(); });
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--filho"), alvo, QString::number(i), QString::number(m_segundos)});
        QVERIFY(p->waitForStarted());
        filhos.push_back(std::move(processo));
    }
    auto rodando = [&] {
        return std::any_of(filhos.begin(), filhos.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };

    // The database held busy by this process: `ate` says when to let go.
    QList<QPair<qint64, qint64>> ocupado;
    // Holds company 2's row with an uncommitted self-update, waiting in 20 ms steps until ate() is
    // true or no child runs. It records the interval, then rolls back; the intervals later
    // classify conflicts and waits.
    auto segura = [&](const std::function<bool()>& ate) {
        pai.conexao().startTransaction();
        pai.exec(QStringLiteral("UPDATE KAVRO_PCP.PARAMETROS SET TARA_GANCHEIRA = TARA_GANCHEIRA "
                                "WHERE CODIGO_EMPRESA = :e"),
                 {{QStringLiteral("e"), kEmpresaComum}});
        const qint64 desde = agora();
        while (!ate() && rodando())
            QTest::qWait(20);
        ocupado.append({desde, agora()});
        pai.conexao().rollback();
    };

    const qint64 periodo = qint64(m_segundos) * 1000000;
    const qint64 comeco = agora();
    // The job queue first runs 3 s in, then 3 s after each run ends. The holds take precedence
    // when due, so a run waits for the holds.
    qint64 proximoJob = 3000000;
    bool curta = false;
    bool longa = false;
    int execucoes = 0;
    int jobsRodados = 0;
    QStringList jobsFalhos;
    while (rodando()) {
        const qint64 t = agora() - comeco;
        // Two minutes past the period, every child is killed and the test fails.
        if (t > periodo + 120000000) {
            for (auto& p : filhos)
                p->kill();
            QFAIL("the children did not finish");
        }
        if (!curta && t > periodo / 4) {
            // Shorter than the wait: the saves meanwhile wait and go through.
            curta = true;
            const qint64 ate = agora() + 1500000;
            segura([&] { return agora() >= ate; });
        } else if (!longa && t > periodo / 2) {
            // Longer than the wait, until a save met it; the one tried again
            // right after waits for it and goes through.
            longa = true;
            // Released one second after the first conflict met during the hold, or after 20 s at
            // most.
            const int antes = conflitos();
            const qint64 limite = agora() + 20000000;
            qint64 solta = 0;
            segura([&] {
                if (!solta && conflitos() > antes)
                    solta = agora() + 1000000;
                return agora() >= limite || (solta && agora() >= solta);
            });
        } else if (t > proximoJob) {
            QString saida;
            const int fim = erpdb({QStringLiteral("jobs"), alvo}, &saida);
            ++execucoes;
            // Every " ran" in the tool's output counts as one job run; a nonzero exit keeps the
            // output as a failure.
            jobsRodados += int(saida.count(QStringLiteral(" ran")));
            if (fim != 0)
                jobsFalhos << saida.trimmed();
            proximoJob = agora() - comeco + 3000000;
        } else {
            QTest::qWait(50);
        }
    }

    // What every child saved, what it was shown, how it ended.
    QMap<int, int> ultimaPropria;
    QMap<int, QList<int>> etiquetas;
    QMap<int, QString> ultimoApelido;
    QList<Gravacao> comuns;
    QList<Gravacao> todas;
    QStringList mostrados;
    QStringList perguntas;
    QStringList falhas;
    int conflitosAParte = 0;
    for (int i = 0; i < m_filhos; ++i) {
        QProcess& p = *filhos[size_t(i)];
        // Output still in the pipe after exit is added to the buffer before parsing.
        saidas[size_t(i)] += p.readAllStandardOutput();
        const QByteArray erros = p.readAllStandardError();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            falhas << QStringLiteral("child %1 ended with %2: %3")
                          .arg(i)
                          .arg(p.exitCode())
                          .arg(QString::fromUtf8(erros.right(600)));
        const QStringList linhas = QString::fromUtf8(saidas[size_t(i)]).split(QLatin1Char('\n'));
        if (!linhas.contains(QStringLiteral("fim %1").arg(i)))
            falhas << QStringLiteral("child %1 did not finish its loop").arg(i);
        for (const QString& linha : linhas) {
            const QStringList c = linha.split(QLatin1Char(' '));
            const QString tipo = c.value(0);
            // Everything from the third field on: for "erro 2 <text>", the text.
            const QString resto = linha.section(QLatin1Char(' '), 2);
            if (tipo == QLatin1String("erro"))
                mostrados << resto;
            else if (tipo == QLatin1String("pergunta"))
                perguntas << resto;
            else if (tipo == QLatin1String("conflito") &&
                     std::none_of(ocupado.cbegin(), ocupado.cend(), [&](const auto& h) {
                         const qint64 t = c.value(3).toLongLong();
                         return t >= h.first && t <= h.second;
                     }))
                ++conflitosAParte;
            else if (tipo == QLatin1String("falha"))
                falhas << QStringLiteral("child %1: %2").arg(i).arg(resto);
            // Only save lines with at least four fields. "comum 1 20007 s e" has five, giving the
            // value 20007. "copia 1 s e" has four, giving an empty value. Start and end are always
            // the last two fields.
            if (c.size() < 4 || !QStringList{"propria", "comum", "copia", "apelido"}.contains(tipo))
                continue;
            Gravacao g{i, c.size() == 5 ? c.value(2) : QString(),
                       c.value(c.size() - 2).toLongLong(), c.value(c.size() - 1).toLongLong()};
            todas << g;
            if (tipo == QLatin1String("propria")) {
                ultimaPropria[i] = g.valor.toInt();
                etiquetas[i] << g.valor.toInt();
            } else if (tipo == QLatin1String("comum")) {
                comuns << g;
            } else if (tipo == QLatin1String("apelido")) {
                ultimoApelido[i] = g.valor;
            }
        }
    }
    if (qEnvironmentVariableIsSet("ERPDB_TEST_CONCURRENCY_LOG"))
        for (const QByteArray& saida : saidas)
            qInfo("%s", saida.constData());
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    QVERIFY2(jobsFalhos.isEmpty(), qPrintable(jobsFalhos.join(QLatin1Char('\n'))));

    // No raw lock error reached a planner: the one message a busy database
    // gives is the error window's own, in Portuguese.
    // The questions are the copy's: replacing the computer, or its failure
    // on a busy database.
    for (const QString& texto : std::as_const(perguntas)) {
        // Every question, like every error window below, must be one of the expected Portuguese
        // texts with no raw database wording.
        QVERIFY2(!textoCru(texto), qPrintable(texto));
        QVERIFY2(texto.startsWith(QStringLiteral("A Estação Destino CONC")) ||
                     texto == umaLinha(QStringLiteral("Erro ao copiar os Parâmetros Balança.\n\n") +
                                       kOcupado) ||
                     texto == QStringLiteral("Problemas na Geração da Cópia do Parâmetros Balança, "
                                             "a Cópia não foi gerada."),
                 qPrintable(texto));
    }
    for (const QString& texto : std::as_const(mostrados)) {
        QVERIFY2(!textoCru(texto), qPrintable(texto));
        QCOMPARE(texto, umaLinha(kOcupado));
    }
    QVERIFY2(conflitos() > 0, "the long hold was met by no save");

    // Nothing lost: each child's own row and label numbers, its workstation.
    for (int i = 0; i < m_filhos; ++i) {
        QVERIFY2(ultimaPropria.contains(i), "a child saved nothing");
        const QVariantMap empresa{{QStringLiteral("e"), empresaPropria(i)}};
        // The stored pallet weight is the round number of the child's last logged save.
        QCOMPARE(pai.valor(QStringLiteral("SELECT PESO_MEDIO_PALLET FROM KAVRO_PCP.PARAMETROS "
                                          "WHERE CODIGO_EMPRESA = :e"),
                           empresa)
                     .toInt(),
                 ultimaPropria.value(i));
        QStringList salvas;
        for (int n : etiquetas.value(i))
            salvas << QString::number(n);
        // Label numbers are read from the EMPRESA column in order. Each number saved must appear
        // exactly once, and none may appear that was never saved.
        const QStringList gravadas =
            pai.linhas(QStringLiteral("SELECT EMPRESA FROM KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA "
                                      "WHERE CODIGO_EMPRESA = :e ORDER BY EMPRESA"),
                       empresa);
        QStringList diferencas;
        for (const QString& n : salvas)
            if (gravadas.count(n) != 1)
                diferencas
                    << QStringLiteral("%1 saved, %2 in the database").arg(n).arg(gravadas.count(n));
        for (const QString& n : gravadas)
            if (!salvas.contains(n))
                diferencas << QStringLiteral("%1 in the database, never saved").arg(n);
        // Comparing the sizes also catches a number saved twice and stored once.
        QVERIFY2(diferencas.isEmpty() && gravadas.size() == salvas.size(),
                 qPrintable(QStringLiteral("company %1: ").arg(empresaPropria(i)) +
                            diferencas.join(QStringLiteral(", "))));
        const QVariantMap estacao{{QStringLiteral("s"), estacaoPropria(i)}};
        // The stored alias is the last one logged; an empty log value would compare with the
        // stored text and fail.
        QCOMPARE(pai.valor(QStringLiteral("SELECT NOME_ALIAS FROM KAVRO_PCP.PARAMETRO_BALANCA "
                                          "WHERE ESTACAO = :s"),
                           estacao),
                 ultimoApelido.value(i));
        // The child's workstation holds as many items as workstation 1, so each copy replaced the
        // old items rather than adding to them.
        QCOMPARE(
            pai.valor(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM I, "
                                     "KAVRO_PCP.PARAMETRO_BALANCA B WHERE "
                                     "I.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA AND "
                                     "B.ESTACAO = :s"),
                      estacao),
            pai.valor(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                                     "WHERE ID_PARAMETRO_BALANCA = 1")));
    }

    // The shared row holds the last save's value: no save began after that
    // one had ended.
    const QString final =
        pai.valor(QStringLiteral("SELECT TARA_CARRETILHA FROM KAVRO_PCP.PARAMETROS "
                                 "WHERE CODIGO_EMPRESA = :e"),
                  {{QStringLiteral("e"), kEmpresaComum}});
    // The stored tare identifies the logged common save that stands, thanks to the encoding in
    // comum().
    const auto ultima = std::find_if(comuns.cbegin(), comuns.cend(), [&](const Gravacao& g) {
        return g.valor.toDouble() == final.toDouble();
    });
    QVERIFY2(ultima != comuns.cend(), qPrintable(final));
    // Each common save must have started before the standing one ended; a later start would have
    // overwritten it.
    for (const Gravacao& g : std::as_const(comuns))
        QVERIFY2(g.inicio < ultima->fim,
                 qPrintable(QStringLiteral("%1 saved after %2, which stands").arg(g.valor, final)));

    // The file or the server is whole. A cluster schedules jobs with pg_cron
    // in one database only, its own: a database made for the run lacks it.
    QString verificacao;
    const int verificou = erpdb({QStringLiteral("check"), alvo}, &verificacao);
    // On a server, the check's only complaint must be the missing pg_cron. On a file, the check
    // must exit 0 and print "ok".
    if (db::DatabaseName::isServerUrl(alvo))
        QCOMPARE(verificacao.trimmed(), QStringLiteral("the database lacks the extension pg_cron"));
    else
        QVERIFY2(verificou == 0 && verificacao.trimmed() == QLatin1String("ok"),
                 qPrintable(verificacao));

    // A save waited through a hold when it started inside the hold and ended after the release.
    int esperas = 0;
    for (const Gravacao& g : std::as_const(todas))
        for (const auto& [desde, ate] : std::as_const(ocupado))
            if (g.inicio >= desde && g.inicio < ate && g.fim > ate)
                ++esperas;
    qInfo("%d processes for %d s: %d saves done, %d waited for a busy database and went "
          "through, %d conflicts met (%d of them outside the test's holds; each reported in "
          "Portuguese, the change kept and saved again); the job queue ran %d times, %d jobs run",
          m_filhos, m_segundos, int(todas.size()), esperas, conflitos(), conflitosAParte, execucoes,
          jobsRodados);
    QVERIFY(esperas > 0);
}

// A list of many rows open in one session, read a page at a time, keeps no
// other process from committing a save.
void TstConcorrencia::listaLongaNaoPrendeQuemGrava()
{
    if (!m_admin)
        QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test against");
    const QString url = criaNoServidor(QStringLiteral("lista"));
    QVERIFY(!url.isEmpty());
    PGconn* c = conecta(url);
    // Column names of the parameter table, in order and in lower case as information_schema gives
    // them.
    const QString colunas =
        consulta(c, QStringLiteral("SELECT string_agg(column_name, ', ' ORDER BY ordinal_position) "
                                   "FROM information_schema.columns WHERE table_schema = "
                                   "'kavro_pcp' AND table_name = 'parametros'"));
    QString valores = colunas;
    // Both the id and the company take the series value, so the insert below makes 9000 copies of
    // company 1's row for companies 1000 to 9999.
    valores.replace(QStringLiteral("id_parametros"), QStringLiteral("g"))
        .replace(QStringLiteral("codigo_empresa"), QStringLiteral("g"));
    // Made as a plant's old rows, not as changes: the history would write a
    // row for each of their columns.
    QCOMPARE(consulta(c, QStringLiteral("SET session_replication_role = replica")), QString());
    QCOMPARE(consulta(c, QStringLiteral("INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, "
                                        "RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF) SELECT g, "
                                        "'Empresa ' || g, 'E' || g, '00.000.000/0001-00', "
                                        "'Lajeado', 'RS' FROM generate_series(1000, 9999) g")),
             QString());
    QCOMPARE(consulta(c, QStringLiteral("INSERT INTO KAVRO_PCP.PARAMETROS (%1) SELECT %2 FROM "
                                        "KAVRO_PCP.PARAMETROS, generate_series(1000, 9999) g "
                                        "WHERE CODIGO_EMPRESA = 1")
                             .arg(colunas, valores)),
             QString());
    QCOMPARE(consulta(c, QStringLiteral("SET session_replication_role = DEFAULT")), QString());

    Banco banco(url, QStringLiteral("Data_Base"));
    banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), kEmpresaSessao}});
    Sessao sessao(0);
    db::Query& lista = *sessao.lista->MainTable;
    QVERIFY(lista.canFetchMore());
    // The list has read only part of its rows so far.
    const int lidas = lista.fetchedCount();
    QVERIFY2(lidas < 9000, QByteArray::number(lidas));
    // The list's read is still open on the server.
    QCOMPARE(consulta(c, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                        "current_database() AND state = 'idle in transaction'")),
             QStringLiteral("1"));

    QProcess outro;
    // The --uma child saves company 2 once and must print "gravou".
    outro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--uma"), url});
    QVERIFY(outro.waitForFinished(60000));
    const QString saida = QString::fromUtf8(outro.readAllStandardOutput());
    QCOMPARE(outro.exitCode(), 0);
    QVERIFY2(saida.trimmed() == QLatin1String("gravou"), qPrintable(saida));
    QCOMPARE(consulta(c, QStringLiteral("SELECT TARA_CARRETILHA FROM KAVRO_PCP.PARAMETROS WHERE "
                                        "CODIGO_EMPRESA = 2")),
             QStringLiteral("4242.000"));

    // The list goes on reading where it was, to its last row.
    QCOMPARE(lista.fetchedCount(), lidas);
    int linhas = 0;
    for (lista.first(); !lista.eof(); lista.next())
        ++linhas;
    QCOMPARE(linhas, 2 + 9000 + 0);
    PQfinish(c);
}

// Two saves take the same job number at once: the second waits for the
// first, then fails with the duplicate job's message; nothing of it is
// written, the user's hour stays in the window and the next save goes through.
void TstConcorrencia::mesmoNumeroDeJobAoMesmoTempo()
{
    if (!m_admin)
        QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test against");
    const QString url = criaNoServidor(QStringLiteral("job"));
    QVERIFY(!url.isEmpty());
    Banco banco(url, QStringLiteral("Data_Base"));
    // Job 5 stays: with job 1 dropped by the save, the next number is 6.
    banco.exec(
        QStringLiteral("BEGIN KAVRO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(5, SYSDATE + 1000, "
                       "'SYSDATE + 1', 'begin null; end;'); END;"));
    banco.exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), kEmpresaSessao}});
    PGconn* c = conecta(url);
    // Gives the job numbers in order, then company 2's block hour and job number.
    auto estado = [c] {
        return consulta(c, QStringLiteral("SELECT string_agg(JOB::text, ',' ORDER BY JOB) FROM "
                                          "DBA_JOBS")) +
               QStringLiteral(" / ") +
               consulta(c, QStringLiteral("SELECT HORA_BLOQUEIO_PRODUTO || ' ' || "
                                          "NUMERO_JOB_BLOQUEIO_PRODUTO FROM KAVRO_PCP.PARAMETROS "
                                          "WHERE CODIGO_EMPRESA = 2"));
    };
    const QString antes = estado();
    QCOMPARE(antes, QStringLiteral("1,5 / 0.125 1"));

    Sessao sessao(0);
    QProcess outro;
    outro.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--trava"), url, QStringLiteral("6")});
    QVERIFY(outro.waitForReadyRead(30000));
    QCOMPARE(outro.readLine().trimmed(), QByteArray("pronto"));

    QString mostradoNaFalha, depoisDaFalha;
    bool aberto = false, alterando = false, fechouDepois = false;
    double hora = 0;
    sessao.altera(kEmpresaComum, [&](TF_ParametroDetalhe& d) {
        db::Field* campo = d.parametros().fieldByName(QStringLiteral("HORA_BLOQUEIO_PRODUTO"));
        campo->setValue(0.5);
        const int mostrados = sessao.mostrados();
        d.B_Grava->click();
        // If the first save did not show exactly one error, nothing is recorded and the checks
        // below fail.
        if (sessao.mostrados() != mostrados + 1)
            return;
        mostradoNaFalha = sessao.ultimo();
        depoisDaFalha = estado();
        aberto = d.isVisible();
        alterando = d.alterando();
        hora = campo->asFloat();
        // The second save runs after the other has committed, and must go through and close the
        // editor.
        d.B_Grava->click();
        fechouDepois = !d.isVisible();
    });
    QVERIFY(outro.state() == QProcess::NotRunning || outro.waitForFinished(30000));
    QCOMPARE(outro.readAll().trimmed(), QByteArray("esperou"));
    QVERIFY2(mostradoNaFalha.startsWith(
                 QStringLiteral("Registro já cadastrado! Não é permitido duplicar este registro.")),
             qPrintable(mostradoNaFalha));
    QVERIFY(!textoCru(mostradoNaFalha));
    // The other's job 6 alone is new: job 1 and the row are as they were.
    QCOMPARE(depoisDaFalha, QStringLiteral("1,5,6 / 0.125 1"));
    QVERIFY(aberto && alterando);
    QCOMPARE(hora, 0.5);
    QVERIFY(fechouDepois);
    // The second save drops job 1 and takes 7, leaving 5, 6 and 7, and stores the typed hour.
    QCOMPARE(estado(), QStringLiteral("5,6,7 / 0.5 7"));
    // No question may have been asked at any point.
    QVERIFY2(sessao.feitas.isEmpty(), qPrintable(sessao.feitas.join(" | ")));
    PQfinish(c);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each helper role is chosen by an exact argument count and flag; any other command line runs
    // the Qt test.
    if (argc == 5 && qstrcmp(argv[1], "--filho") == 0)
        return filho(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 4 && qstrcmp(argv[1], "--segura") == 0)
        return segura(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], "--uma") == 0)
        return umaGravacao(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--trava") == 0)
        return trava(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    TstConcorrencia teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_concorrencia.moc"
