#include "DetalheFixture.h"

#include "detail/TF_ParametroDetalhe.h"
#include "module/ModalWatcher.h"
#include "parameterlist/TF_Parametro.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorRouter.h"

#include <QLocale>
#include <QToolButton>
#include <QtTest>

DetalheFixture::DetalheFixture(int empresaSessao)
    : m_db(std::make_unique<ErpTestDatabase>(ErpTestDatabase::Content::Demo))
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_db->exec(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:e); END;"),
               {{QStringLiteral("e"), empresaSessao}});
    ui::ErrorRouter::setHandler(
        [this](const std::exception& error) { erros.append(ui::ErrorRouter::messageOf(error)); });
    m_lista = std::make_unique<TF_Parametro>();
    m_lista->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_lista.get()));
}

DetalheFixture::~DetalheFixture()
{
    m_lista.reset();
    ui::ErrorRouter::setHandler({});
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
    ModalWatcher watcher([&](QWidget* janela) {
        auto* detalhe = qobject_cast<TF_ParametroDetalhe*>(janela);
        QVERIFY2(detalhe, "the modal window is not the detail editor");
        ++vistos;
        if (acao)
            acao(*detalhe);
    });
    static_cast<QToolButton*>(botao)->click();
    QCOMPARE(vistos, 1);
}
