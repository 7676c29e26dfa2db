/*
 * Builds, checks and upgrades the ERP database layout that lives in one SQLite file. The layout's
 * DDL text passes through withLengthChecks and then withOracleRules (joined in withRules) before
 * it runs, which adds CHECK constraints, rounding triggers and null-aware unique indexes so that
 * SQLite keeps the Oracle column rules described below. create and initialize write the layout and
 * the change history inside savepoints. storedVersion, exists and missingObjects read
 * sqlite_master and the SCHEMA_VERSION setting, so an opener can refuse a file or upgrade it, and
 * upgrade brings a file of the previous version up to this one by adding the history. check
 * gathers integrity, foreign-key and missing-object faults as text lines, one per fault.
 */
#include "ErpSchema.h"

#include "ChangeHistory.h"
#include "DemoData.h"
#include "NativeStatement.h"
#include "Savepoint.h"
#include "SchemaNames.h"
#include "StoredCode.h"
#include "platform/db/DbError.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace erpdb {

namespace {

// Every VARCHAR2(n) column gets its length check added by withLengthChecks, so
// the text below keeps one column per line.
const char* const kSchemaDdl = R"sql(
-- Schema KAVRO: host session, configuration and users
CREATE TABLE KAVRO.KAVRO_SESSION (
    NAME                            VARCHAR2(100) NOT NULL,
    C_VALUE                         VARCHAR2(4000),
    N_VALUE                         NUMBER
);

CREATE TABLE KAVRO.CONFIG_KAVRO (
    ID_CONFIG_KAVRO                 NUMBER(1) NOT NULL PRIMARY KEY CONSTRAINT CK_CONFIG_KAVRO_ID_CONFIG_KAVRO CHECK (ID_CONFIG_KAVRO = 1),
    NOME_SISTEMA                    VARCHAR2(60),
    VERSAO_SISTEMA                  VARCHAR2(20),
    GERAR_ESTOQUE_ABATE             VARCHAR2(30),
    UTILIZA_CONTABILIZACAO_ONLINE   NUMBER(1),
    CODIGO_EMPRESA_MATRIZ           NUMBER(4)
);

CREATE TABLE KAVRO.USUARIO_PERMISSAO (
    USERNAME                        VARCHAR2(30) NOT NULL PRIMARY KEY,
    NO_INSERT                       NUMBER(1) DEFAULT 0 NOT NULL CONSTRAINT CK_USUARIO_PERMISSAO_NO_INSERT CHECK (NO_INSERT IN (0, 1)),
    NO_UPDATE                       NUMBER(1) DEFAULT 0 NOT NULL CONSTRAINT CK_USUARIO_PERMISSAO_NO_UPDATE CHECK (NO_UPDATE IN (0, 1)),
    NO_DELETE                       NUMBER(1) DEFAULT 0 NOT NULL CONSTRAINT CK_USUARIO_PERMISSAO_NO_DELETE CHECK (NO_DELETE IN (0, 1))
);

-- Schema KAVRO_FIS: companies and accounting
CREATE TABLE KAVRO_FIS.EMPRESA (
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL PRIMARY KEY,
    RAZAO_SOCIAL                    VARCHAR2(100) NOT NULL,
    NOME_FANTASIA                   VARCHAR2(60),
    CNPJ                            VARCHAR2(18),
    CIDADE                          VARCHAR2(60),
    UF                              VARCHAR2(2)
);

CREATE TABLE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (
    ID_INCONSISTENCIA               INTEGER PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4),
    DATA                            DATE,
    CHAVE                           VARCHAR2(100),
    ESPECIE                         VARCHAR2(30),
    DOCUMENTO                       VARCHAR2(60),
    DESCRICAO_ERRO                  VARCHAR2(4000)
);

-- Schema KAVRO_MAT: stock
CREATE TABLE KAVRO_MAT.ESPECIE (
    CODIGO_ESPECIE                  NUMBER(4) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(60) NOT NULL,
    INCIDE_VALOR_CUSTO              NUMBER(1)
);

CREATE TABLE KAVRO_MAT.TIPO_MOVIMENTACAO (
    CODIGO_TIPO_MOVIMENTACAO        NUMBER(6) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(60) NOT NULL,
    OPERACAO                        VARCHAR2(1) NOT NULL CONSTRAINT CK_TIPO_MOVIMENTACAO_OPERACAO CHECK (OPERACAO IN ('E', 'S')),
    CODIGO_ESPECIE                  NUMBER(4) REFERENCES KAVRO_MAT.ESPECIE (CODIGO_ESPECIE),
    ESPECIE_RELACIONADA             VARCHAR2(10),
    ATIVO                           NUMBER(1) DEFAULT 1
);
-- Movement-type searches filter by operation (entry or exit).
CREATE INDEX KAVRO_MAT.IX_TIPO_MOVIMENTACAO_OPERACAO
    ON KAVRO_MAT.TIPO_MOVIMENTACAO (OPERACAO, CODIGO_TIPO_MOVIMENTACAO);

CREATE TABLE KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL (
    ID_MOTIVO_BLOQUEIO_MATERIAL     NUMBER(6) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(100) NOT NULL,
    TIPO                            VARCHAR2(1) NOT NULL,
    ATIVO                           NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE KAVRO_MAT.ENDERECO_ALMOXARIFADO (
    ID_ENDERECO_ALMOXARIFADO        NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4),
    DESCRICAO                       VARCHAR2(60) NOT NULL
);

-- Stock movements per company and product; the inactive-product blocking reads them.
CREATE TABLE KAVRO_MAT.MOVIMENTO_ESTOQUE (
    ID_MOVIMENTO_ESTOQUE            NUMBER(12) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    SEQUENCIAL_PRODUTO              NUMBER(10) NOT NULL,
    CODIGO_TIPO_MOVIMENTACAO        NUMBER(6) NOT NULL REFERENCES KAVRO_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO),
    DATA_MOVIMENTO                  DATE NOT NULL,
    PESO                            NUMBER(15,3)
);
CREATE INDEX KAVRO_MAT.IX_MOVIMENTO_ESTOQUE_PRODUTO
    ON KAVRO_MAT.MOVIMENTO_ESTOQUE (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, DATA_MOVIMENTO);

-- Products blocked in a company.
CREATE TABLE KAVRO_MAT.BLOQUEIO_PRODUTO (
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    SEQUENCIAL_PRODUTO              NUMBER(10) NOT NULL,
    ID_MOTIVO_BLOQUEIO_MATERIAL     NUMBER(6) REFERENCES KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL),
    DATA_BLOQUEIO                   DATE NOT NULL,
    PRIMARY KEY (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO)
);

-- Schema KAVRO_VEN: products and label layouts
CREATE TABLE KAVRO_VEN.LAYOUT_EXP (
    ID_LAYOUT_EXP                   NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(100) NOT NULL,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    ATIVO                           NUMBER(1) DEFAULT 1 NOT NULL,
    ARQUIVO_LAYOUT                  VARCHAR2(200)
);
-- Layouts are chosen among the active ones of a company.
CREATE INDEX KAVRO_VEN.IX_LAYOUT_EXP_ATIVO ON KAVRO_VEN.LAYOUT_EXP (CODIGO_EMPRESA, ATIVO);

CREATE TABLE KAVRO_VEN.CLASSIFICACAO_PRODUTO (
    TIPO_CLASSIFICACAO              VARCHAR2(3) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(60) NOT NULL
);

CREATE TABLE KAVRO_VEN.PRODUTO (
    SEQUENCIAL_PRODUTO              NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_PRODUTO                  VARCHAR2(20) NOT NULL UNIQUE,
    DESCRICAO                       VARCHAR2(100) NOT NULL,
    TIPO_CLASSIFICACAO              VARCHAR2(3) REFERENCES KAVRO_VEN.CLASSIFICACAO_PRODUTO (TIPO_CLASSIFICACAO),
    TIPO_PECA                       NUMBER(1),
    ATIVO                           VARCHAR2(1) DEFAULT 'D' NOT NULL,
    UNIDADE                         VARCHAR2(3),
    PESO_MEDIO                      NUMBER(15,3),
    IMPRIME_ETIQUETA_QUARTEIO       NUMBER(1),
    DATA_CADASTRO                   DATE
);
-- Searches sort products by description; the quartering tab lists the
-- products that print a quartering label, by description.
CREATE INDEX KAVRO_VEN.IX_PRODUTO_DESCRICAO ON KAVRO_VEN.PRODUTO (DESCRICAO);
CREATE INDEX KAVRO_VEN.IX_PRODUTO_QUARTEIO
    ON KAVRO_VEN.PRODUTO (IMPRIME_ETIQUETA_QUARTEIO, DESCRICAO);

CREATE VIEW KAVRO_VEN.V_PRODUTO AS
SELECT P.SEQUENCIAL_PRODUTO,
       P.CODIGO_PRODUTO,
       P.DESCRICAO,
       P.TIPO_CLASSIFICACAO,
       C.DESCRICAO DESCRICAO_CLASSIFICACAO,
       P.TIPO_PECA,
       P.ATIVO,
       P.UNIDADE,
       P.PESO_MEDIO,
       P.IMPRIME_ETIQUETA_QUARTEIO
  FROM KAVRO_VEN.PRODUTO P
  LEFT JOIN KAVRO_VEN.CLASSIFICACAO_PRODUTO C ON C.TIPO_CLASSIFICACAO = P.TIPO_CLASSIFICACAO;

-- Schema KAVRO_RH: employees
CREATE TABLE KAVRO_RH.FUNCIONARIO (
    CODIGO_FUNCIONARIO              NUMBER(10) NOT NULL PRIMARY KEY,
    NOME                            VARCHAR2(100) NOT NULL,
    USERNAME                        VARCHAR2(30) UNIQUE,
    SITUACAO                        VARCHAR2(1) DEFAULT 'A' NOT NULL,
    CODIGO_EMPRESA                  NUMBER(4),
    CARGO                           VARCHAR2(60),
    DATA_ADMISSAO                   DATE
);
-- Employees are searched by name; by login through the unique key on USERNAME.
CREATE INDEX KAVRO_RH.IX_FUNCIONARIO_NOME ON KAVRO_RH.FUNCIONARIO (NOME);

-- Schema KAVRO_PEC: livestock parameters
CREATE TABLE KAVRO_PEC.PARAMETROS (
    ID_PARAMETROS                   NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL UNIQUE,
    UTILIZA_PISTOLA_CLASSIFICADORA  NUMBER(1),
    PESO_MINIMO_CARCACA             NUMBER(15,3),
    PESO_MAXIMO_CARCACA             NUMBER(15,3)
);

-- Schema KAVRO_PCP: production
CREATE TABLE KAVRO_PCP.PARAMETRO_LOTE (
    ID_PARAMETRO_LOTE               NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4),
    DESCRICAO                       VARCHAR2(60) NOT NULL,
    NUMERO_LOTE                     NUMBER(10)
);

CREATE TABLE KAVRO_PCP.PARAMETRO_CODIGO_BARRAS (
    ID_PARAMETRO_CODIGO_BARRAS      NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4),
    CAMPO_CHAVE                     VARCHAR2(30) NOT NULL,
    DESCRICAO                       VARCHAR2(100) NOT NULL,
    MASCARA                         VARCHAR2(60)
);

CREATE TABLE KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO (
    ID_MOTIVO_ESTORNO               NUMBER(6) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(100) NOT NULL,
    ATIVO                           NUMBER(1) DEFAULT 1 NOT NULL
);

-- One production parameter row per company. The first 148 columns are in the
-- order the module writes them; the last seven belong to other programs.
CREATE TABLE KAVRO_PCP.PARAMETROS (
    ID_PARAMETROS                   NUMBER(10) NOT NULL,
    PRODUCAO                        NUMBER(6),
    DESOSSA                         NUMBER(6),
    ABATE                           NUMBER(6),
    DEVOLUCAO                       NUMBER(6),
    EXPEDICAO                       NUMBER(6),
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    PERCENTUAL_VARIACAO_PESO        NUMBER(7,2),
    ID_LAYOUT_EXP                   NUMBER(10),
    LAYOUT_PALLET                   NUMBER(10),
    HORA_INICIO_DIA                 NUMBER,
    ATUALIZA_TARA_EMBALAGEM         NUMBER(1),
    INICIO_PRODUCAO                 DATE,
    FINALIZA_ORDEM_AUTOMATICO       NUMBER(1),
    LAYOUT_PALLET_EAN               NUMBER(10),
    LAYOUT_PALLET_HOMOGENEO         NUMBER(10),
    LAYOUT_PALLET_PESO              NUMBER(10),
    PESO_MEDIO_PALLET               NUMBER(15,3),
    CODIGO_BARRAS_PADRAO            NUMBER(10),
    INFORMAR_LAYOUT_REPROCESSO      NUMBER(1),
    INICIO_ESTOQUE                  DATE,
    SQL_CODIGO_BARRAS               VARCHAR2(4000),
    IMPRESSAO_AUTOMATICA_PRODUCAO   NUMBER(1),
    IMPRESSAO_AUTOMATICA_MIUDOS     NUMBER(1),
    IMPRESSAO_AUTOMATICA_TENDAL     NUMBER(1),
    SQL_CARNE_COM_OSSO              VARCHAR2(4000),
    RECEPCAO_ENTRADA                NUMBER(6),
    RECEPCAO_DEVOLUCAO              NUMBER(6),
    TARA_FIXA_DESOSSA               NUMBER(1),
    TARA_CARRETILHA                 NUMBER(15,3),
    TARA_GANCHEIRA                  NUMBER(15,3),
    DIAS_LIMITE_PRODUCAO            NUMBER(4),
    LIMITE_PESO_MINIMO              NUMBER(7,2),
    LIMITE_PESO_MAXIMO              NUMBER(7,2),
    UTILIZA_ESTOCAGEM_PRODUCAO      NUMBER(1),
    UTILIZA_ESTOCAGEM_MIUDOS        NUMBER(1),
    PRODUCAO_POR_LOCAL              NUMBER(1),
    RECEPCAO_ENTRADA_MATERIAL       NUMBER(6),
    UTILIZA_DATA_PRODUCAO_ITEM      NUMBER(1),
    PECAS_MAXIMA_GANCHEIRA          NUMBER(4),
    IMP_ETIQUETA_MONTAGEM_PALLET    NUMBER(1),
    TIPO_MOV_QUARTEIO_ENTRADA       NUMBER(6),
    TIPO_MOV_QUARTEIO_SAIDA         NUMBER(6),
    ENDERECO_ALMOX_QUARTEIO         NUMBER(10),
    USA_ORDEM_PRODUCAO_GENERICA     NUMBER(1),
    QUANTIDADE_MAX_ETIQ_MULTIPLA    NUMBER(4),
    LAYOUT_QUARTEIO                 NUMBER(10),
    UTILIZA_CONTROLE_PRODUCAO       NUMBER(1),
    UTILIZA_MOTIVO_ESTORNO          NUMBER(1),
    FILTRAR_ORDEM_VENDA_LINHA       NUMBER(1),
    RECEPCAO_TRANSFERENCIA_EXP      NUMBER(6),
    DESCLASSIFICA_CARCARCA_PH       NUMBER(1),
    PH_MINIMO                       NUMBER(5,2),
    PH_MAXIMO                       NUMBER(5,2),
    LIMITE_PESO_MINIMO_QUARTEIO     NUMBER(7,2),
    UTILIZA_PALLET_INVENTARIO       NUMBER(1),
    UTILIZA_DATA_BASE_INVENTARIO    NUMBER(1),
    ESTORNO_ENTRADA                 NUMBER(6),
    ESTORNO_SAIDA                   NUMBER(6),
    REPROCESSAMENTO                 NUMBER(6),
    SAIDA_BALANCO_PRODUTO           NUMBER(6),
    ENTRADA_BALANCO_PRODUTO         NUMBER(6),
    ESTORNO_EXPEDICAO               NUMBER(6),
    RECEPCAO_COMPRA_PRODUTOS        NUMBER(6),
    ID_TIPO_MOVIM_PESAGEM_PRODUTO   NUMBER(6),
    RELACIONA_RECEPCAO_COM_OP       NUMBER(1),
    PERMITE_LEITURA_PALLET_INVENT   NUMBER(1),
    ORDEM_PRODUCAO_QUARTEIO         NUMBER(1),
    DECOMPOSICAO_ENTRADA            NUMBER(6),
    DECOMPOSICAO_SAIDA              NUMBER(6),
    LAYOUT_PORCIONADO               NUMBER(10),
    ID_LAYOUT_PORCIONADO_FINAL      NUMBER(10),
    REQUISICAO_ESTORNO              NUMBER(6),
    INFORMAR_ENDERECO               NUMBER(1),
    LAYOUT_GANCHEIRA                NUMBER(10),
    LAYOUT_CORTE_MENOR              NUMBER(10),
    TP_MOV_QUARTEIO_AUTO_AJUSTE_E   NUMBER(6),
    TP_MOV_QUARTEIO_AUTO_AJUSTE_S   NUMBER(6),
    TP_MOV_DESOSSA_AJUSTE_SAIDA     NUMBER(6),
    TP_MOV_DESOSSA_AJUSTE_ENTRADA   NUMBER(6),
    EXIBIR_FATOR_FICHA              NUMBER(1),
    UTILIZA_BLOQ_MOT_DESCLAS_QUART  NUMBER(1),
    UTILIZA_BLOQ_DESTINO_PALLET_OV  NUMBER(1),
    INFORMA_CAMARA_ENDERECAMENTO    NUMBER(1),
    UTILIZA_QUEBRA_FRIO_DESOSSA     NUMBER(1),
    TP_MOV_EXPEDICAO_AJUSTE_SAIDA   NUMBER(6),
    TP_MOV_EXPEDICAO_AJUSTE_ENTDA   NUMBER(6),
    UTILIZA_QUEBRA_FRIO_EXPEDICAO   NUMBER(1),
    RECEPCAO_IMPORTACAO_PRODUTO     NUMBER(6),
    EXIGE_PRODUTO_MATERIA_PRIMA_OP  NUMBER(1),
    TIPO_MOV_ENTRADA_REMESSA        NUMBER(6),
    TIPO_MOV_SAIDA_REMESSA_ARMAZEM  NUMBER(6),
    TIPO_MOV_ESTORNO_ENT_REMESSA    NUMBER(6),
    TIPO_MOV_ESTORNO_SAIDA_REMESSA  NUMBER(6),
    IMPRIME_ETIQ_ESTOQUE_QUARTOS    NUMBER(1),
    RECEPCAO_CANCELAMENTO_NFE       NUMBER(6),
    PRODUTO_VENCIDO_INVENTARIO      NUMBER(1),
    DIAS_AVENCER_INVENTARIO         NUMBER(4),
    UTILIZA_PERMISSAO_PALLET_MISTO  NUMBER(1),
    CONTROLA_PRODUCAO_TERMINAL      NUMBER(1),
    TP_MOV_ENTRADA_BENEFICIAMENTO   NUMBER(6),
    TP_MOV_SAIDA_BENEFICIAMENTO     NUMBER(6),
    TP_MOV_EST_ENT_BENEFICIAMENTO   NUMBER(6),
    TP_MOV_ESTSAIDA_BENEFICIAMENTO  NUMBER(6),
    DATA_ABATE_MERCADO_DESTINO      NUMBER(1),
    UTILIZA_QUARTEIO_EXPEDICAO      NUMBER(1),
    RECLAS_PRODUTOS_ENTR_DESOSSA    NUMBER(1),
    DESMONTAR_GANCHEIRA_AUTOMATIC   NUMBER(1),
    IMPRIMIR_ETQ_GANCHEIRA_PALLET   NUMBER(1),
    LOCALIZA_MATERIA_PRIMA_DESOSSA  NUMBER(1),
    VALIDAR_PADRAO_ETQ_RASTREAB     NUMBER(1),
    PADRAO_ETQ_RASTREABILIDADE      VARCHAR2(1),
    DESMONTAR_PALLET_LER_ETQ_EXP    NUMBER(1),
    DESMONTAR_PALLET_COMP_PADRAO    VARCHAR2(1),
    BLOQUEIA_QUARTEIO_PESAGEM_CONF  NUMBER(1),
    TEMPO_OCIOSO_CTRL_PARADAS       NUMBER(5),
    UTILIZA_CONTROLE_PARADAS        NUMBER(1),
    ID_MOTIVO_ESTORNO               NUMBER(6),
    REPROCESSAMENTO_SAIDA           NUMBER(6),
    RECLASSIFICACAO                 NUMBER(6),
    RECLASSIFICACAO_SAIDA           NUMBER(6),
    DATA_PRODUCAO_IGUAL_DATA_ABATE  NUMBER(1),
    ULTIMAS_CONFERENCIAS_CARCACAS   NUMBER(1),
    QUANTIDADE_PESAGENS_EXIBICAO    NUMBER(4),
    EXIBIR_PESO_ABATE               NUMBER(1),
    MASCARA_CODIGO_RASTREABILIDADE  VARCHAR2(60),
    PERMITE_INF_PAR_AD_IMP_EQ_INT   NUMBER(1),
    DIAS_LIMITE_PROD_RETROATIVA     NUMBER(4),
    CERTIFICADO_RECEPCAO_ETIQUETA   NUMBER(1),
    LAYOUT_FICHA_COMERCIAL          VARCHAR2(1),
    LAYOUT_FICHA_EXPORTACAO         VARCHAR2(1),
    LAYOUT_FICHA_FABRICA            VARCHAR2(1),
    LAYOUT_FICHA_PD                 VARCHAR2(1),
    BLOQUEIO_PRODUTOS_INATIVOS      NUMBER(1),
    QTDE_MESES_BLOQUEIO_PRODUTO     NUMBER(3),
    ID_MOTIVO_BLOQUEIO_PRODUTO      NUMBER(6),
    NUMERO_JOB_BLOQUEIO_PRODUTO     NUMBER(10),
    HORA_BLOQUEIO_PRODUTO           NUMBER,
    DIAS_BLOQUEIO_QUARTEIO_ABATE    NUMBER(4),
    UTILIZA_BLOQ_QUARTEIO_DT_ABATE  NUMBER(1),
    LIMITE_TEMPO_ESTORNO_ETIQUETA   NUMBER(6),
    NAO_UTILIZA_SAIDA_ENDER         NUMBER(1),
    ID_LAYOUT_ETQ_PRE_PESAGEM       NUMBER(10),
    UTILIZA_COLETA_AMOSTRA_LOTE     NUMBER(1),
    APENAS_ETIQ_ALMOX_PROD_DESOSSA  NUMBER(1),
    QUANTIDADE_SEGUNDA_VIA          NUMBER(2),
    CONFIRMAR_PRODUTO_SAIDA_PROD    NUMBER(1),
    METODO_RENDIMENTO_PONDERADO     NUMBER(1),
    MIUDOS                          NUMBER(6),
    COMPRAS                         NUMBER(6),
    TRANSFERENCIA_ENTRADA           NUMBER(6),
    TRANSFERENCIA_SAIDA             NUMBER(6),
    PESAGEM_DESOSSA                 NUMBER(6),
    TIPO_MOV_INDUSTRIALIZADO        NUMBER(6),
    LOTE_PRODUCAO                   NUMBER(10),
    CONSTRAINT PK_PARAMETROS PRIMARY KEY (ID_PARAMETROS),
    CONSTRAINT UK_PARAMETROS_EMPRESA UNIQUE (CODIGO_EMPRESA)
);

CREATE TABLE KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA (
    ID_PARAMETRO_NUMERO_ETIQUETA    NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    NUMERO_ETIQUETA                 NUMBER(12),
    EMPRESA                         NUMBER(4),
    FORMATO_NUMERO_CAIXA            VARCHAR2(30),
    IMPRIME_EMPRESA                 NUMBER(1)
);

CREATE TABLE KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO (
    ID_PARAMETROS_PRODUTO_RETORNO   NUMBER(10) NOT NULL PRIMARY KEY,
    ID_PARAMETROS                   NUMBER(10) NOT NULL,
    SEQUENCIAL_PRODUTO              NUMBER(10) NOT NULL,
    TIPO_PECA_RETORNO               NUMBER(1),
    RETORNO_MP_ETIQUETA_POR_PECA    NUMBER(1),
    CONSTRAINT UK_PARAMETROS_PRODUTO_RETORNO UNIQUE (ID_PARAMETROS, SEQUENCIAL_PRODUTO)
);

-- Return products are written before their parameter row's first save, so
-- they carry no foreign key; they go with the parameter row when it is deleted.
CREATE TRIGGER KAVRO_PCP.TD_PARAMETROS_PRODUTO_RETORNO AFTER DELETE ON KAVRO_PCP.PARAMETROS
BEGIN
    DELETE FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO WHERE ID_PARAMETROS = OLD.ID_PARAMETROS;
END;

CREATE TABLE KAVRO_PCP.PARAMETROS_USUARIO_PALLET (
    ID_PARAMETROS_USUARIO_PALLET    NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    USUARIO                         VARCHAR2(30) NOT NULL,
    CONSTRAINT UK_PARAMETROS_USUARIO_PALLET UNIQUE (CODIGO_EMPRESA, USUARIO)
);

CREATE TABLE KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (
    ID_PARAMETRO_USUARIO_LIBERACAO  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    USUARIO                         VARCHAR2(30),
    TIPO_PERMISSAO                  VARCHAR2(1) DEFAULT 'A' NOT NULL CONSTRAINT CK_PARAMETRO_USUARIO_LIBERACAO_TIPO_PERMISSAO CHECK (TIPO_PERMISSAO IN ('A', 'D', 'L')),
    CONSTRAINT UK_PARAMETRO_USUARIO_LIBERACAO UNIQUE (CODIGO_EMPRESA, USUARIO)
);

CREATE TABLE KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO (
    ID_PARAMETRO_USUARIO_ESTORNO    NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    USUARIO                         VARCHAR2(30),
    TIPO_PERMISSAO_ESTORNO          VARCHAR2(1) DEFAULT 'T' NOT NULL CONSTRAINT CK_PARAMETRO_USUARIO_ESTORNO_TIPO_PERMISSAO_ESTORNO CHECK (TIPO_PERMISSAO_ESTORNO IN ('T', 'U')),
    FORMA_LEITURA                   VARCHAR2(1) DEFAULT 'L' NOT NULL CONSTRAINT CK_PARAMETRO_USUARIO_ESTORNO_FORMA_LEITURA CHECK (FORMA_LEITURA IN ('L', 'M', 'A')),
    CONSTRAINT UK_PARAMETRO_USUARIO_ESTORNO UNIQUE (CODIGO_EMPRESA, USUARIO)
);

-- Scale models: routine 'G' is generic, anything else fixed.
CREATE TABLE KAVRO_PCP.BALANCA (
    ID_BALANCA                      NUMBER(6) NOT NULL PRIMARY KEY,
    NOME_MODELO_BALANCA             VARCHAR2(60) NOT NULL,
    ROTINA                          VARCHAR2(1) DEFAULT 'G' NOT NULL,
    CARACTER_INICIO                 VARCHAR2(10),
    CARACTER_FIM                    VARCHAR2(10),
    POSICAO_CARATER_ESTABILIZACAO   NUMBER(4),
    CARACTER_PESO                   VARCHAR2(10),
    POSICAO_INICIO_PESO             NUMBER(4),
    TAMANHO_PESO                    NUMBER(4),
    CASAS_DECIMAIS_PESO             NUMBER(2),
    UTILIZA_ESTABILIZACAO_BALANCA   NUMBER(1),
    QUANTIDADE_VERIFICACAO_PESO     NUMBER(4),
    PROTOCOLO_CAPTURA_PESO          NUMBER(1),
    FORMA_ENVIO_PESO                NUMBER(1),
    POSICAO_INICIO_SEQ_PESAGEM      NUMBER(4),
    TAMANHO_SEQ_PESAGEM             NUMBER(4)
);

CREATE TABLE KAVRO_PCP.ANTENA_RFID (
    ID_ANTENA_RFID                  NUMBER(6) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(60) NOT NULL,
    TIPO_COMUNICACAO                VARCHAR2(1) NOT NULL CONSTRAINT CK_ANTENA_RFID_TIPO_COMUNICACAO CHECK (TIPO_COMUNICACAO IN ('S', 'T', 'U')),
    MODELO_LEITOR                   NUMBER(2),
    TEMPO_LEITURA                   NUMBER(6),
    IP                              VARCHAR2(40),
    PORTA                           VARCHAR2(20),
    DELIMITADOR_RFID                VARCHAR2(10)
);

-- A weighing workstation: one computer of a company with its devices.
CREATE TABLE KAVRO_PCP.PARAMETRO_BALANCA (
    ID_PARAMETRO_BALANCA            NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL,
    ESTACAO                         VARCHAR2(60),
    NOME_ALIAS                      VARCHAR2(60),
    TERMINAL_SEM_PORTA_SERIAL       NUMBER(1),
    UTILIZA_ESTABILIZACAO_BALANCAO  NUMBER(1),
    USA_SPOOL_IMPRESSAO_ETIQUETA    NUMBER(1),
    PERMITE_ENDERECAR_CAMARA        NUMBER(1),
    TERMINAL_DIF                    NUMBER(1),
    UTILIZA_TERMINAL_DESOSSA        NUMBER(1),
    TROCAR_PROD_BALANCA_ZERADA      NUMBER(1),
    PLC_COMUNICACAO                 NUMBER(1),
    PLC_TAG_SERVER                  VARCHAR2(100),
    PLC_TAG_IDENTIFICADOR           VARCHAR2(100),
    PLC_TAG_READ_ITEM1              VARCHAR2(100),
    PLC_TAG_WRITE_ITEM1             VARCHAR2(100),
    TIPO_LEITOR                     VARCHAR2(1),
    PORTA_LEITOR                    VARCHAR2(20),
    BITS_SEGUNDOS_LEITOR            VARCHAR2(10),
    BITS_DADOS_LEITOR               VARCHAR2(5),
    PARIDADE_LEITOR                 VARCHAR2(10),
    BITS_PARADA_LEITOR              VARCHAR2(5),
    CONTROLE_FLUXO_LEITOR           VARCHAR2(10),
    STRING_INICIO_LEITOR            VARCHAR2(20),
    STRING_FIM_LEITOR               VARCHAR2(20),
    TAMANHO_STRING_LEITOR           NUMBER(4),
    ENVIAR_FEEDBACK_LEITOR_SERIAL   NUMBER(1),
    ATIVA_LEITOR_2                  NUMBER(1),
    TIPO_LEITOR_2                   VARCHAR2(1),
    PORTA_LEITOR_2                  VARCHAR2(20),
    BITS_SEGUNDOS_LEITOR_2          VARCHAR2(10),
    BITS_DADOS_LEITOR_2             VARCHAR2(5),
    PARIDADE_LEITOR_2               VARCHAR2(10),
    BITS_PARADA_LEITOR_2            VARCHAR2(5),
    CONTROLE_FLUXO_LEITOR_2         VARCHAR2(10),
    STRING_INICIO_LEITOR_2          VARCHAR2(20),
    STRING_FIM_LEITOR_2             VARCHAR2(20),
    TAMANHO_STRING_LEITOR_2         NUMBER(4),
    ENV_FEEDBACK_LEITOR_SERIAL_2    NUMBER(1),
    QTDE_IMPRESSORAS_ESTACAO        NUMBER(1),
    PORTA_IMPRESSORA_1              VARCHAR2(20),
    PORTA_IMPRESSORA_2              VARCHAR2(20),
    RESOLUCAO_IMPRESSORA_ZEBRA      NUMBER(1),
    UTILIZA_LEITOR_PH               NUMBER(1),
    TIPO_LEITOR_PH                  VARCHAR2(1),
    PORTA_LEITOR_PH                 VARCHAR2(20),
    BITS_SEGUNDOS_LEITOR_PH         VARCHAR2(10),
    BITS_DADOS_LEITOR_PH            VARCHAR2(5),
    PARIDADE_LEITOR_PH              VARCHAR2(10),
    BITS_PARADA_LEITOR_PH           VARCHAR2(5),
    CONTROLE_FLUXO_LEITOR_PH        VARCHAR2(10),
    STRING_INICIO_LEITOR_PH         VARCHAR2(20),
    STRING_FIM_LEITOR_PH            VARCHAR2(20),
    POSICAO_INICIO_MEDICAO_PH       NUMBER(4),
    TAMANHO_MEDICAO_PH              NUMBER(4),
    NUMERO_DECIMAIS_MEDICAO_PH      NUMBER(2),
    TAMANHO_STRING_LEITOR_PH        NUMBER(4),
    EQUIP_CLAS_UTILIZA              NUMBER(1),
    EQUIP_CLAS_PORTA                VARCHAR2(20),
    EQUIP_CLAS_BITS_SEGUNDOS        VARCHAR2(10),
    EQUIP_CLAS_BITS_DADOS           VARCHAR2(5),
    EQUIP_CLAS_PARIDADE             VARCHAR2(10),
    EQUIP_CLAS_BITS_PARADA          VARCHAR2(5),
    EQUIP_CLAS_CONTROLE_FLUXO       VARCHAR2(10),
    EQUIP_CLAS_CARC_INI_STR         VARCHAR2(20),
    EQUIP_CLAS_CARC_FIM_STR         VARCHAR2(20),
    EQUIP_CLAS_INICIO_TOUCINHO      NUMBER(4),
    EQUIP_CLAS_TAMANHO_TOUCINHO     NUMBER(4),
    EQUIP_CLAS_INICIO_LOMBO         NUMBER(4),
    EQUIP_CLAS_TAMANHO_LOMBO        NUMBER(4),
    EQUIP_CLAS_INICIO_PCM           NUMBER(4),
    EQUIP_CLAS_TAMANHO_PCM          NUMBER(4),
    UTILIZA_RFID                    NUMBER(1),
    ID_ANTENA_RFID                  NUMBER(6),
    BALANCA                         VARCHAR2(60),
    ID_BALANCA                      NUMBER(6) REFERENCES KAVRO_PCP.BALANCA (ID_BALANCA),
    PORTA                           VARCHAR2(20),
    BITS_SEGUNDOS                   VARCHAR2(10),
    BITS_DADOS                      VARCHAR2(5),
    PARIDADE                        VARCHAR2(10),
    BITS_PARADA                     VARCHAR2(5),
    CONTROLE_FLUXO                  VARCHAR2(10),
    SLEEP                           NUMBER(6),
    TAMANHO_STRING                  NUMBER(4),
    INICIO_STRING                   VARCHAR2(10),
    FIM_STRING                      VARCHAR2(10),
    NUMERO_DECIMAIS                 NUMBER(2),
    POSICOES_PESO                   NUMBER(4),
    POSICOES_ESTAB                  NUMBER(4),
    CARACTER_ESTAB                  VARCHAR2(10),
    CARACTER_ZERADA                 VARCHAR2(10),
    QUANTIDADE_VERIFICACAO_PESO     NUMBER(4),
    VARIACAO_VERIFICACAO_PESO       NUMBER(15,3),
    UTILIZA_ESTABILIZACAO_BALANCA   NUMBER(1),
    ARMAZENA_BUFFER                 NUMBER(1),
    MASCARA_STRING_PESO             VARCHAR2(30),
    INTERVALO_PESO                  NUMBER(2),
    CASAS_DECIMAIS_ARREDONDA_PESO   NUMBER(2),
    CONSTRAINT UK_PARAMETRO_BALANCA_ESTACAO UNIQUE (CODIGO_EMPRESA, ESTACAO)
);

-- The scales of a workstation.
CREATE TABLE KAVRO_PCP.PARAMETRO_BALANCA_ITEM (
    ID_PARAMETRO_BALANCA_ITEM       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_PARAMETRO_BALANCA            NUMBER(10) NOT NULL REFERENCES KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA) ON DELETE CASCADE,
    ID_BALANCA                      NUMBER(6) REFERENCES KAVRO_PCP.BALANCA (ID_BALANCA),
    DESCRICAO_BALANCA               VARCHAR2(60),
    SLEEP                           NUMBER(6),
    MASCARA_STRING_PESO             VARCHAR2(30),
    COMUNICACAO                     VARCHAR2(1),
    PORTA                           VARCHAR2(20),
    BITS_SEGUNDOS                   VARCHAR2(10),
    BITS_DADOS                      VARCHAR2(5),
    PARIDADE                        VARCHAR2(10),
    BITS_PARADA                     VARCHAR2(5),
    CONTROLE_FLUXO                  VARCHAR2(10),
    DETECTAR_PORTA_SERIAL           NUMBER(1),
    IP                              VARCHAR2(40),
    IP_PORTA                        VARCHAR2(10),
    INICIO_STRING                   VARCHAR2(10),
    FIM_STRING                      VARCHAR2(10),
    TAMANHO_BUFFER                  NUMBER(6),
    PROTOCOLO_CAPTURA_PESO          NUMBER(1),
    POSICOES_ESTAB                  NUMBER(4),
    CARACTER_ESTAB                  VARCHAR2(10),
    CARACTER_ZERADA                 VARCHAR2(10),
    POSICOES_PESO                   NUMBER(4),
    TAMANHO_STRING                  NUMBER(4),
    NUMERO_DECIMAIS                 NUMBER(2),
    FORMA_ENVIO_PESO                NUMBER(1),
    POSICAO_INICIO_SEQ_PESAGEM      NUMBER(4),
    TAMANHO_SEQ_PESAGEM             NUMBER(4),
    UTILIZA_ESTABILIZACAO_BALANCA   NUMBER(1),
    QUANTIDADE_VERIFICACAO_PESO     NUMBER(4),
    COMANDO_LEITURA_BALANCA         VARCHAR2(30),
    VARIACAO_VERIFICACAO_PESO       NUMBER(15,3),
    INTERVALO_PESO                  NUMBER(2),
    ARMAZENA_BUFFER                 NUMBER(1),
    CASAS_DECIMAIS_ARREDONDA_PESO   NUMBER(2),
    PADRAO                          NUMBER(1)
);

-- The RFID antennas assigned to a workstation.
CREATE TABLE KAVRO_PCP.PARAMETRO_BALANCA_RFID (
    ID_PARAMETRO_BALANCA_RFID       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_PARAMETRO_BALANCA            NUMBER(10) NOT NULL REFERENCES KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA) ON DELETE CASCADE,
    ID_ANTENA_RFID                  NUMBER(6) REFERENCES KAVRO_PCP.ANTENA_RFID (ID_ANTENA_RFID),
    PADRAO                          NUMBER(1)
);

-- Main schema: Oracle's dictionary stand-ins and the database's own bookkeeping
CREATE TABLE main.DUAL (
    DUMMY                           VARCHAR2(1) NOT NULL PRIMARY KEY CONSTRAINT CK_DUAL_DUMMY CHECK (DUMMY = 'X')
);

CREATE TABLE main.DBA_JOBS (
    JOB                             NUMBER NOT NULL PRIMARY KEY,
    LOG_USER                        VARCHAR2(128),
    PRIV_USER                       VARCHAR2(128),
    SCHEMA_USER                     VARCHAR2(128),
    LAST_DATE                       DATE,
    THIS_DATE                       DATE,
    NEXT_DATE                       DATE NOT NULL,
    TOTAL_TIME                      NUMBER,
    BROKEN                          VARCHAR2(1) DEFAULT 'N' NOT NULL,
    INTERVAL                        VARCHAR2(200) NOT NULL,
    FAILURES                        NUMBER,
    WHAT                            VARCHAR2(4000)
);

CREATE TABLE main.ERPDB_SEQUENCE (
    NAME                            TEXT NOT NULL PRIMARY KEY,
    LAST_VALUE                      INTEGER NOT NULL DEFAULT 0,
    INCREMENT_BY                    INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE main.ERPDB_SETTING (
    NAME                            TEXT NOT NULL PRIMARY KEY,
    VALUE
);

-- Database roles and the SHA-256 of their passwords (hex).
CREATE TABLE main.ERPDB_ROLE (
    ROLE_NAME                       TEXT NOT NULL PRIMARY KEY,
    PASSWORD_SHA256                 TEXT NOT NULL
);

INSERT INTO main.DUAL (DUMMY) VALUES ('X');

INSERT INTO KAVRO.CONFIG_KAVRO (ID_CONFIG_KAVRO, NOME_SISTEMA) VALUES (1, 'KAVRO ERP');

INSERT INTO main.ERPDB_SEQUENCE (NAME) VALUES
    ('KAVRO_PCP.SQ_PARAMETROS'),
    ('KAVRO_PCP.SQ_PARAMETROS_PRODUTO_RETORNO'),
    ('KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET'),
    ('KAVRO_PCP.SQ_PARAMETRO_BALANCA'),
    ('KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM'),
    ('KAVRO_PCP.SQ_PARAMETRO_BALANCA_RFID'),
    ('KAVRO_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA'),
    ('KAVRO_PCP.SQ_PARAMETRO_USUARIO_ESTORNO'),
    ('KAVRO_PCP.SQ_PARAMETRO_USUARIO_LIBERACAO');

INSERT INTO main.ERPDB_SETTING (NAME, VALUE) VALUES ('SCHEMA_VERSION', 3);
)sql";

// The change history came with version 3; a file of version 2 gets it when opened.
constexpr int kHistoryVersion = 3;

// Adds CONSTRAINT "LEN:COLUMN:N" CHECK (length(COLUMN) <= N) to each VARCHAR2(n)
// column; the driver reports a failure of it as ORA-12899.
QString withLengthChecks(const QString& ddl)
{
    // Group 1 is the indent, 2 the column, 3 the gap, 4 the length, 5 the rest of the column's
    // definition and 6 an optional trailing comma. Group 5 is lazy, so a trailing comma lands in
    // group 6 and the new constraint can go before it. Lines starting with "--" or "CONSTRAINT"
    // never match, because the type must follow the first word.
    static const QRegularExpression column(
        QStringLiteral(R"(^(\s+)([A-Z_0-9]+)(\s+)VARCHAR2\((\d+)\)(.*?)(,?)$)"));
    // The DDL keeps one column per line, so it is rewritten line by line and joined again with the
    // same separator.
    QStringList lines = ddl.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Every line of the text is tried, not only lines inside a CREATE TABLE. Any indented
        // "NAME VARCHAR2(n)" line would get a check.
        const QRegularExpressionMatch m = column.match(line);
        if (!m.hasMatch())
            continue;
        // For "    CNPJ    VARCHAR2(18)," name is CNPJ and size is 18. The line becomes "    CNPJ
        // VARCHAR2(18) CONSTRAINT "LEN:CNPJ:18" CHECK (length(CNPJ) <= 18),".
        const QString name = m.captured(2);
        const QString size = m.captured(4);
        // Group 5 keeps NOT NULL, DEFAULT or an existing CHECK in place, and the length check is
        // added after all of them but before the comma that separates columns.
        line = QStringLiteral(
                   "%1%2%3VARCHAR2(%4)%5 CONSTRAINT \"LEN:%2:%4\" CHECK (length(%2) <= %4)%6")
                   .arg(m.captured(1), name, m.captured(3), size, m.captured(5), m.captured(6));
    }
    return lines.join(QLatin1Char('\n'));
}

// What Oracle enforces and SQLite does not, added to each CREATE TABLE of the
// DDL (one column or constraint per line):
// - every NUMBER(p,s) column gets CONSTRAINT "NUM:COLUMN:p:s" CHECK on the value
//   rounded to s decimals, which must have at most p - s digits before the
//   point (the driver reports a failure as ORA-01438); a table with such
//   columns gets triggers that store a fractional value rounded to its scale.
//   Only REAL values can need rounding, so the triggers' WHEN costs a type
//   test per column on writes and rewrites nothing in the common case.
// - a composite UNIQUE constraint with a nullable column becomes a unique
//   index over ifnull(column, X''): Oracle compares the other columns of a
//   row where some key columns are null, and only rows where all of them are
//   null are free. An empty blob never equals a number or a text.
QString withOracleRules(const QString& ddl)
{
    // Matches only a line that opens a table, as "CREATE TABLE KAVRO_MAT.ESPECIE (". The schema
    // may be lower case, so main's tables match as well.
    static const QRegularExpression createTable(
        QStringLiteral(R"(^CREATE TABLE ([A-Za-z_0-9]+)\.([A-Z_0-9]+) \($)"));
    // Group 4 is the type, group 5 the parenthesised size with group 6 its contents, group 7 the
    // rest of the definition (a length check added earlier included) and group 8 the trailing
    // comma. A bare NUMBER leaves groups 5 and 6 empty.
    static const QRegularExpression column(QStringLiteral(
        R"(^(\s+)([A-Z_0-9]+)(\s+)(NUMBER|VARCHAR2|DATE|INTEGER|TEXT)(\(([^)]*)\))?(.*?)(,?)$)"));
    // Only table-level "CONSTRAINT name UNIQUE (cols)" lines match. An inline UNIQUE on a column,
    // as on CODIGO_PRODUTO, stays part of the column line.
    static const QRegularExpression unique(
        QStringLiteral(R"(^\s+CONSTRAINT ([A-Z_0-9]+) UNIQUE \(([^)]*)\)(,?)$)"));

    // A NUMBER column with a declared size. The rounding triggers of its table use it.
    struct Number {
        QString name;
        // Decimal places to round to. It is 0 for NUMBER(p), so such columns are rounded to whole
        // numbers.
        int scale;
    };
    // The rewritten lines. Statements outside tables are copied to it unchanged.
    QStringList out;
    QString schema;
    // The table whose columns are being read. It is empty between tables, and that is what tells a
    // column line from any other line.
    QString table;
    // Columns of the current table seen so far that may hold null. Unique constraints come after
    // the columns, so every column of their key is already known when they are read.
    QStringList nullable;
    std::vector<Number> numbers;
    // Statements that must follow the closing ");" of the current table, namely the unique indexes
    // that replace constraints.
    QStringList after;
    for (const QString& line : ddl.split(QLatin1Char('\n'))) {
        // A new table resets the per-table state, so nothing from the table before it carries
        // over.
        if (const QRegularExpressionMatch m = createTable.match(line); m.hasMatch()) {
            schema = m.captured(1);
            table = m.captured(2);
            nullable.clear();
            numbers.clear();
            after.clear();
            out << line;
            continue;
        }
        // Indexes, views, triggers and INSERTs between tables pass through untouched.
        if (table.isEmpty()) {
            out << line;
            continue;
        }
        // A table ends only at a line that is exactly ");". The table's own lines end with a
        // column or a constraint, so they never end it early.
        if (line == QLatin1String(");")) {
            out << line;
            // A table without sized NUMBER columns gets no triggers.
            if (!numbers.empty()) {
                QStringList changed;
                QStringList rounded;
                QStringList names;
                for (const Number& n : numbers) {
                    // The condition is true only for a REAL value with more decimals than its
                    // scale. With PESO NUMBER(15,3), 12.34567 differs from round(12.34567, 3) =
                    // 12.346, so the trigger fires, while an integer 5 or a text leaves the
                    // condition false.
                    changed << QStringLiteral(
                                   "(typeof(NEW.%1) = 'real' AND NEW.%1 <> round(NEW.%1, %2))")
                                   .arg(n.name)
                                   .arg(n.scale);
                    // The CASE leaves integers, texts and nulls as they were and rounds only REAL
                    // values. 12.34567 in PESO is stored as 12.346.
                    rounded
                        << QStringLiteral(
                               "%1 = CASE WHEN typeof(%1) = 'real' THEN round(%1, %2) ELSE %1 END")
                               .arg(n.name)
                               .arg(n.scale);
                    names << n.name;
                }
                // One condition for the whole table: the trigger runs if any column needs
                // rounding, and it does nothing otherwise.
                const QString when = changed.join(QStringLiteral(" OR "));
                // A single UPDATE by rowid rewrites every sized column of the row just written.
                // Columns that were exact already keep their values, since rounding them changes
                // nothing. If this UPDATE fires the triggers again, the rounded values make WHEN
                // false.
                const QString body =
                    QStringLiteral("BEGIN UPDATE %1.%2 SET %3 WHERE rowid = NEW.rowid; END;")
                        .arg(schema, table, rounded.join(QStringLiteral(", ")));
                // AFTER INSERT runs once the CHECK constraints have accepted the row. The CHECK
                // tests the rounded value, so a value that rounds into range is first accepted and
                // then stored rounded.
                out << QStringLiteral(
                           "CREATE TRIGGER %1.\"NUM:%2:INSERT\" AFTER INSERT ON %1.%2 WHEN %3 %4")
                           .arg(schema, table, when, body);
                // UPDATE OF lists only the sized NUMBER columns, so updates of other columns cost
                // no trigger test at all.
                out << QStringLiteral("CREATE TRIGGER %1.\"NUM:%2:UPDATE\" AFTER UPDATE OF %3 ON "
                                      "%1.%2 WHEN %4 %5")
                           .arg(schema, table, names.join(QStringLiteral(", ")), when, body);
            }
            // The unique indexes follow the triggers, after the table exists.
            out << after;
            // Clearing the table makes the following lines count as outside any table again.
            table.clear();
            continue;
        }
        if (const QRegularExpressionMatch m = unique.match(line); m.hasMatch()) {
            // The key columns are split at commas and trimmed, so "CODIGO_EMPRESA, USUARIO" gives
            // CODIGO_EMPRESA and USUARIO.
            const QStringList keys = m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
            QStringList terms;
            QStringList nulls;
            for (QString key : keys) {
                key = key.trimmed();
                // A nullable key column is compared through ifnull(column, X''). Null therefore
                // turns into an empty blob, which clashes only with another null in the same
                // column.
                if (nullable.contains(key)) {
                    terms << QStringLiteral("ifnull(%1, X'')").arg(key);
                    nulls << key + QStringLiteral(" IS NOT NULL");
                } else {
                    terms << key;
                }
            }
            // A one-column key, or one whose columns are all NOT NULL, keeps the constraint as
            // written. Rows with a null single-column key never clash, in Oracle or in SQLite.
            if (keys.size() < 2 || nulls.isEmpty()) {
                out << line;
                continue;
            }
            // The constraint was the last line: the one before it loses its comma.
            if (m.captured(3).isEmpty() && !out.isEmpty() && out.last().endsWith(QLatin1Char(',')))
                out.last().chop(1);
            // For UK_PARAMETRO_USUARIO_LIBERACAO, where USUARIO is nullable, this gives "CREATE
            // UNIQUE INDEX KAVRO_PCP.UK_PARAMETRO_USUARIO_LIBERACAO ON
            // KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (CODIGO_EMPRESA, ifnull(USUARIO, X''))". Two
            // rows of one company with a null user then clash.
            QString index =
                QStringLiteral("CREATE UNIQUE INDEX %1.%2 ON %1.%3 (%4)")
                    .arg(schema, m.captured(1), table, terms.join(QStringLiteral(", ")));
            // Only when every key column is nullable does a WHERE leave out the rows where all of
            // them are null. With keys A and B, the filter "A IS NOT NULL OR B IS NOT NULL" keeps
            // such rows free of one another.
            if (nulls.size() == keys.size())
                index += QStringLiteral(" WHERE ") + nulls.join(QStringLiteral(" OR "));
            // The constraint line itself is dropped from the table and the index is kept for after
            // its ");".
            after << index + QLatin1Char(';');
            continue;
        }
        // Table-level PRIMARY KEY lines and one-column UNIQUE constraints are no column definition
        // and pass through here.
        const QRegularExpressionMatch m = column.match(line);
        if (!m.hasMatch()) {
            out << line;
            continue;
        }
        const QString name = m.captured(2);
        // The rest holds any NOT NULL, DEFAULT, PRIMARY KEY, REFERENCES or CHECK of the column,
        // and it is searched as text.
        const QString rest = m.captured(7);
        // A column counts as nullable unless its definition says NOT NULL or PRIMARY KEY. An
        // inline UNIQUE or a DEFAULT does not make it non-null.
        if (!rest.contains(QLatin1String("NOT NULL")) &&
            !rest.contains(QLatin1String("PRIMARY KEY")))
            nullable << name;
        // VARCHAR2, DATE, INTEGER, TEXT and a bare NUMBER keep their line as it is, but are still
        // recorded as nullable above.
        if (m.captured(4) != QLatin1String("NUMBER") || m.captured(6).isEmpty()) {
            out << line;
            continue;
        }
        // "15,3" gives precision 15 and scale 3. "10" has no second part, so its scale reads as 0.
        const QStringList size = m.captured(6).split(QLatin1Char(','));
        const int precision = size.value(0).trimmed().toInt();
        const int scale = size.value(1).trimmed().toInt();
        // Every sized NUMBER takes part in the triggers, NUMBER(p) included, where it rounds REAL
        // values to whole numbers.
        numbers.push_back({name, scale});
        // 10^(p - s) as a literal; the value rounded to the scale stays below it.
        const QString limit = QLatin1Char('1') + QString(precision - scale, QLatin1Char('0'));
        // For NUMBER(7,2) the limit is "1" followed by 5 zeros, that is 100000. 99999.99 passes,
        // and 100000.4 fails since its rounding is not below 100000. The check goes after the rest
        // of the definition and before the comma.
        out << QStringLiteral(
                   "%1%2%3%4%5 CONSTRAINT \"NUM:%2:%6:%7\" CHECK (abs(round(%2, %7)) < %8)%9")
                   .arg(m.captured(1), name, m.captured(3), m.captured(4) + m.captured(5), rest)
                   .arg(precision)
                   .arg(scale)
                   .arg(limit, m.captured(8));
    }
    // The lines are joined with the same separator they were split at, so lines left untouched
    // come out as they went in.
    return out.join(QLatin1Char('\n'));
}

// Every public method but schemas, files and version goes through this to turn the opaque handle
// back into the SQLite connection.
sqlite3* toSqlite(db::NativeHandle handle)
{
    // A null handle means no open connection, and it raises the driver's not-connected error
    // instead of reaching SQLite.
    if (!handle)
        throw db::DbError::notConnected();
    return static_cast<sqlite3*>(handle);
}

// The history's tables and triggers, the latter made from the tables' DDL.
const QString& historyDdl()
{
    // Built once per process, the first time it is needed, and made from the raw layout DDL
    // without the added rules. withRules is applied when it runs.
    static const QString ddl = ChangeHistory::ddl(QString::fromUtf8(kSchemaDdl));
    return ddl;
}

// Length checks first, so each VARCHAR2 line already carries its LEN constraint when
// withOracleRules reads it. That constraint then becomes part of the column's rest there.
QByteArray withRules(const QString& ddl)
{
    return withOracleRules(withLengthChecks(ddl)).toUtf8();
}

// 29 upper-case letters and digits, like the role passwords of the ERP.
QByteArray randomRolePassword()
{
    // 36 characters. bounded(36) gives 0 to 35, so the array's terminating zero is never picked.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray password;
    // Each of the 29 characters is drawn on its own from QRandomGenerator::system().
    for (int i = 0; i < 29; ++i)
        password.append(alphabet[QRandomGenerator::system()->bounded(36)]);
    return password;
}

} // namespace

// The seven schemas the layout DDL creates tables in, main not counted.
const QStringList& ErpSchema::schemas()
{
    static const QStringList names{QStringLiteral("KAVRO"),     QStringLiteral("KAVRO_PCP"),
                                   QStringLiteral("KAVRO_FIS"), QStringLiteral("KAVRO_MAT"),
                                   QStringLiteral("KAVRO_VEN"), QStringLiteral("KAVRO_RH"),
                                   QStringLiteral("KAVRO_PEC")};
    return names;
}

QStringList ErpSchema::files(const QString& file)
{
    // A database in WAL mode keeps its -wal and -shm files next to the main file, so the three
    // belong together.
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

// The layout version this program writes and reads. verify in ErpConnection upgrades a file only
// when its stored version is one below it.
int ErpSchema::version()
{
    return kHistoryVersion;
}

// Returns -1 for a database without the ERP settings table or without a SCHEMA_VERSION value.
// Otherwise it returns the stored value.
int ErpSchema::storedVersion(db::NativeHandle handle)
{
    sqlite3* db = toSqlite(handle);
    // Reading sqlite_master first tells a file that is no database by its error.
    NativeStatement tables(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    // Its step fails on a file that is no database, so that error surfaces here with SQLite's
    // error code still set for the caller to read.
    tables.step();
    // A SQLite database of some other program has no ERPDB_SETTING table and gives -1 instead of a
    // query error.
    if (!exists(handle))
        return -1;
    NativeStatement stmt(db, QStringLiteral("SELECT VALUE FROM main.ERPDB_SETTING "
                                            "WHERE NAME = 'SCHEMA_VERSION'"));
    // A missing row and a NULL value both give -1. The INSERT of the DDL stores 3 as an integer,
    // which int64 reads back.
    return stmt.step() && !stmt.isNull(0) ? int(stmt.int64(0)) : -1;
}

// Returns the expected objects absent from the file: main objects by their bare name, others as
// SCHEMA.NAME. An empty list means all are there.
QStringList ErpSchema::missingObjects(db::NativeHandle handle)
{
    // Every object the DDL creates, named SCHEMA.NAME there.
    static const QStringList expected = [] {
        // Finds every CREATE [UNIQUE] TABLE, VIEW, INDEX or TRIGGER with a SCHEMA.NAME. \w+ also
        // matches the lower-case main.
        static const QRegularExpression created(QStringLiteral(
            R"(CREATE\s+(?:UNIQUE\s+)?(?:TABLE|VIEW|INDEX|TRIGGER)\s+(\w+)\.(\w+))"));
        QStringList names;
        // The raw DDL is read, before withRules. The rounding triggers and ifnull indexes that
        // withRules adds are not in this list.
        const QString ddl = QString::fromUtf8(kSchemaDdl) + historyDdl();
        for (auto it = created.globalMatch(ddl); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            names << m.captured(1) + u'.' + m.captured(2);
        }
        return names;
    }();
    // The names of all objects in the file, upper-cased so the test below ignores case.
    QSet<QString> present;
    NativeStatement stmt(toSqlite(handle),
                         QStringLiteral("SELECT upper(name) FROM main.sqlite_master"));
    while (stmt.step())
        present.insert(stmt.text(0));
    QStringList missing;
    // One lookup per expected object. Objects present but not expected are not reported.
    for (const QString& name : expected) {
        const QString schema = name.section(u'.', 0, 0);
        const QString object = name.section(u'.', 1);
        // main objects are stored under their own name. The others go through SchemaNames::stored,
        // which gives the name that schema's object has in the file.
        const QString stored =
            schema == QLatin1String("main") ? object : SchemaNames::stored(schema, object);
        if (!present.contains(stored.toUpper()))
            missing << (schema == QLatin1String("main") ? object : name);
    }
    return missing;
}

// Fills an empty database with the whole layout, the change history, its setting rows and a random
// password for the KAVRO_USER role.
void ErpSchema::create(db::NativeHandle handle)
{
    sqlite3* db = toSqlite(handle);
    // A database that already holds ERPDB_SETTING is refused with error 955 before anything is
    // written.
    if (exists(handle))
        throw db::DbError(955, QStringLiteral("name is already used by an existing object"));

    // Every step below runs inside this savepoint, and release is reached only if none of them
    // throws.
    Savepoint savepoint(db, "ERPDB_CREATE_SCHEMA");
    // The tables come before the history, whose triggers are built from these tables' DDL.
    NativeStatement::exec(db, withRules(QString::fromUtf8(kSchemaDdl)));
    NativeStatement::exec(db, withRules(historyDdl()));
    // Nobody knows this password until `erpdb init` or a test sets its own.
    StoredCode::setRolePassword(db, QStringLiteral("KAVRO_USER"), randomRolePassword());
    // Reached only after the tables, history and password were all written.
    savepoint.release();
}

// An empty rolePassword keeps the random password that create set. With demo true the catalogues
// and one company's parameters are added in the same savepoint.
void ErpSchema::initialize(db::NativeHandle handle, const QByteArray& rolePassword, bool demo)
{
    sqlite3* db = toSqlite(handle);
    // This outer savepoint holds create's own savepoint, so the password and demo rows are
    // released together with the layout, and only when none of the steps throws.
    Savepoint transaction(db, "ERPDB_INITIALIZE");
    create(handle);
    // Overwrites the random password from create with the given one.
    if (!rolePassword.isEmpty())
        StoredCode::setRolePassword(db, QStringLiteral("KAVRO_USER"), rolePassword);
    if (demo)
        DemoData::fill(handle);
    transaction.release();
}

// Returns true when a file of the previous version got the history and now stores this version.
// Returns false, adding nothing, when the stored version is any other.
bool ErpSchema::upgrade(db::NativeHandle handle)
{
    sqlite3* db = toSqlite(handle);
    Savepoint transaction(db, "ERPDB_UPGRADE");
    // Writing first takes the write lock, so that of two programs opening
    // the file at once the second finds it upgraded.
    NativeStatement::exec(db, "UPDATE main.ERPDB_SETTING SET VALUE = VALUE "
                              "WHERE NAME = 'SCHEMA_VERSION';");
    // Read after the write lock is held. A second program that waited for the first one's commit
    // reads 3 here and returns false.
    if (storedVersion(handle) != kHistoryVersion - 1)
        return false;
    // Adds the history's tables and triggers, with the same rules as a new database.
    NativeStatement::exec(db, withRules(historyDdl()));
    NativeStatement stmt(db, QStringLiteral("UPDATE main.ERPDB_SETTING SET VALUE = ?1 "
                                            "WHERE NAME = 'SCHEMA_VERSION'"));
    // For example, a file at version 2 ends at 3, and storedVersion then matches version().
    stmt.bind(1, qint64(kHistoryVersion)).run();
    // The history objects and the new version number are released together.
    transaction.release();
    return true;
}

// True if the ERPDB_SETTING table is in main. storedVersion, create and check use it to tell an
// ERP database from any other SQLite file.
bool ErpSchema::exists(db::NativeHandle handle)
{
    NativeStatement stmt(toSqlite(handle),
                         QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' "
                                        "AND name = 'ERPDB_SETTING'"));
    // step returns true only when the query gives a row, which here means the table exists.
    return stmt.step();
}

// Each problem is one line, "schema: text". An empty list means no fault was found.
QStringList ErpSchema::check(db::NativeHandle handle)
{
    sqlite3* db = toSqlite(handle);
    QStringList problems;
    NativeStatement integrity(db, QStringLiteral("PRAGMA main.integrity_check"));
    while (integrity.step()) {
        const QString line = integrity.text(0);
        if (line != QLatin1String("ok"))
            problems << QStringLiteral("main: %1").arg(line);
    }
    // A fault is told under the schema of the table it is in.
    NativeStatement keys(db, QStringLiteral("PRAGMA main.foreign_key_check"));
    // Each row gives the child table, its rowid, the parent table and the key's number. Only the
    // first three are used.
    while (keys.step()) {
        QString table;
        QString parent;
        // Splits the stored table name into its schema and bare name. An empty schema means the
        // table is in main.
        QString schema = SchemaNames::schemaOf(keys.text(0), &table);
        // Only the parent's bare name is wanted; its schema is dropped.
        SchemaNames::schemaOf(keys.text(2), &parent);
        // A table without a rowid gives a null rowid, shown as "?".
        problems << QStringLiteral("%1: %2 row %3 has no parent in %4")
                        .arg(schema.isEmpty() ? QStringLiteral("main") : schema, table,
                             keys.isNull(1) ? QStringLiteral("?") : keys.text(1), parent);
    }
    // Without ERPDB_SETTING every expected object would be reported as missing, so this single
    // line stands for all of them.
    if (!exists(handle)) {
        problems << QStringLiteral("main: no ERP schema (ERPDB_SETTING is missing)");
        return problems;
    }
    for (const QString& name : missingObjects(handle)) {
        // Names with a dot carry their schema. Bare names are main's objects, as missingObjects
        // gives them.
        const QString schema =
            name.contains(u'.') ? name.section(u'.', 0, 0) : QStringLiteral("main");
        // section(u'.', -1) keeps the part after the last dot, so "KAVRO_VEN.PRODUTO" is reported
        // as "KAVRO_VEN: PRODUTO is missing".
        problems << QStringLiteral("%1: %2 is missing").arg(schema, name.section(u'.', -1));
    }
    return problems;
}

} // namespace erpdb
