#include "DetalheFixture.h"

#include "detail/TF_ParametroDetalhe.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/PromptScript.h"

#include <QApplication>
#include <QLocale>
#include <QToolButton>
#include <QtTest>
#include <optional>

DetalheFixture::DetalheFixture(int empresaSessao, Rastreio rastreio, const QString& arquivo)
{
    // The trace first: a connection reads its variable once, when it is made.
    if (rastreio == Rastreio::Sim)
        m_trace = std::make_unique<TraceFile>();
    m_db = std::make_unique<ErpTestDatabase>(
        ErpTestDatabase::Content::Demo, QStringLiteral("Data_Base"),
        arquivo.isEmpty() ? QStringLiteral(":memory:") : arquivo);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), empresaSessao}});
    ui::ErrorRouter::setHandler(
        [this](const std::exception& error) { erros.append(ui::ErrorRouter::messageOf(error)); });
    m_lista = std::make_unique<TF_Parametro>();
    m_lista->show();
    // Active before any editor opens over it, so that the platform's late
    // activation of the list never takes the focus from the editor.
    QVERIFY(ativa(m_lista.get()));
}

DetalheFixture::~DetalheFixture()
{
    m_lista.reset();
    ui::ErrorRouter::setHandler({});
    m_db.reset();
    m_trace.reset();
}

bool DetalheFixture::ativa(QWidget* janela)
{
    // A child window shares its owner's activation, so waiting for the
    // window to look active is not enough: the application must name it.
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    return QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; });
}

QVariant DetalheFixture::gravado(int empresa, const QString& coluna) const
{
    return m_db->value(QStringLiteral("SELECT ") + coluna +
                           QStringLiteral(" FROM KAVRO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                       {{QStringLiteral("e"), empresa}});
}

void DetalheFixture::setPermissoes(int noInsert, int noUpdate, int noDelete)
{
    m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_PERMISSOES(:i, :u, :d); END;"),
               {{QStringLiteral("i"), double(noInsert)},
                {QStringLiteral("u"), double(noUpdate)},
                {QStringLiteral("d"), double(noDelete)}});
}

bool DetalheFixture::posiciona(int empresa)
{
    db::Query& tabela = *m_lista->MainTable;
    for (tabela.first(); !tabela.eof(); tabela.next())
        if (tabela.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat() == empresa)
            return true;
    return false;
}

void DetalheFixture::altera(int empresa, const std::function<void(TF_ParametroDetalhe&)>& acao)
{
    QVERIFY2(posiciona(empresa), "company row not listed");
    abre(m_lista->B_Altera, acao);
}

void DetalheFixture::novo(const std::function<void(TF_ParametroDetalhe&)>& acao)
{
    abre(m_lista->B_Novo, acao);
}

void DetalheFixture::abre(QObject* botao, const std::function<void(TF_ParametroDetalhe&)>& acao)
{
    int vistos = 0;
    bool preso = false;
    ProximoModal watcher(nullptr, [&](QWidget* janela) {
        auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
        QVERIFY2(detalhe, "the modal window is not the detail editor");
        ++vistos;
        if (acao)
            acao(*detalhe);
        if (!detalhe->isVisible())
            return;
        // A question that the test does not answer would wait for a click:
        // it takes its default answer and the test fails, naming it.
        const ui::Prompt::Handler respostas = ui::Prompt::setHandler(nullptr);
        ui::Prompt::setHandler(respostas);
        QStringList semResposta;
        {
            std::optional<ui::PromptScript> guarda;
            if (!respostas)
                guarda.emplace();
            detalhe->close();
            // A field whose check refuses to be left keeps the editor open; the
            // test must not hang on it.
            if (detalhe->isVisible()) {
                preso = true;
                detalhe->done(QDialog::Rejected);
            }
            if (guarda)
                semResposta = guarda->texts();
        }
        QVERIFY2(semResposta.isEmpty(),
                 qPrintable(QStringLiteral("unanswered question on closing: ") +
                            semResposta.join(QStringLiteral(" | "))));
    });
    static_cast<QToolButton*>(botao)->click();
    QCOMPARE(vistos, 1);
    QVERIFY2(!preso, "the editor refused to close");
}

ProximoModal::ProximoModal(QWidget* atual, std::function<void(QWidget*)> acao)
    : m_atual(atual), m_acao(std::move(acao))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_atual || !modal->isVisible())
            return;
        m_timer.stop();
        ++vistos;
        QPointer<QWidget> janela(modal);
        // Focus changes and shortcuts reach the active window only.
        if (!DetalheFixture::ativa(modal))
            qWarning("the modal window did not become active");
        if (m_acao)
            m_acao(modal);
        if (janela && janela->isVisible())
            janela->close();
    });
    m_timer.start();
}
