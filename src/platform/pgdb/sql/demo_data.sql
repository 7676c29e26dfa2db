-- The demo rows of the embedded database (DemoData), written by demo_data.py.
-- Job 1 is due at 03:00 of the day after the demo is made, as there.

DELETE FROM KAVRO.CONFIG_KAVRO;

INSERT INTO KAVRO.CONFIG_KAVRO (ID_CONFIG_KAVRO, NOME_SISTEMA, VERSAO_SISTEMA, GERAR_ESTOQUE_ABATE, UTILIZA_CONTABILIZACAO_ONLINE, CODIGO_EMPRESA_MATRIZ) VALUES
    (1, 'KAVRO ERP', '2024.03', 'NAO', 1, 1);

INSERT INTO KAVRO.USUARIO_PERMISSAO (USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES
    ('ARIBEIRO', 0, 1, 1),
    ('CONSULTA', 1, 1, 1),
    ('FCOSTA', 0, 0, 0),
    ('JPEREIRA', 0, 0, 0),
    ('KAVRO', 0, 0, 0),
    ('MSOUZA', 0, 0, 1),
    ('PSCHMITT', 0, 0, 0),
    ('TBECKER', 1, 0, 1);

INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF) VALUES
    (1, 'Frigorífico Vale do Taquari Ltda', 'Vale do Taquari', '12.345.678/0001-90', 'Lajeado', 'RS'),
    (2, 'Frigorífico Serra Gaúcha S.A.', 'Serra Gaúcha', '23.456.789/0001-01', 'Caxias do Sul', 'RS'),
    (3, 'Carnes Pampa Alimentos Ltda', 'Pampa Carnes', '34.567.890/0001-12', 'Bagé', 'RS'),
    (4, 'Frigorífico Cerrado Carnes Ltda', 'Cerrado Carnes', '45.678.901/0001-23', 'Rio Verde', 'GO');

INSERT INTO KAVRO_MAT.ESPECIE (CODIGO_ESPECIE, DESCRICAO, INCIDE_VALOR_CUSTO) VALUES
    (1, 'Produção', 1),
    (2, 'Transferência entre Filiais', 0),
    (3, 'Compra', 1),
    (4, 'Devolução', 0),
    (5, 'Ajuste de Inventário', 1),
    (6, 'Ajuste de Quebra', 0),
    (7, 'Remessa para Armazenagem', NULL),
    (8, 'Venda', 1);

INSERT INTO KAVRO_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CODIGO_ESPECIE, ESPECIE_RELACIONADA, ATIVO) VALUES
    (101, 'Entrada de Produção', 'E', 1, 'OP', 1),
    (102, 'Entrada de Reprocesso', 'E', 1, 'OP', 1),
    (103, 'Entrada de Reclassificação', 'E', 1, 'OP', 1),
    (104, 'Transferência entre Filiais - Entrada', 'E', 2, 'NFT', 1),
    (105, 'Devolução de Venda', 'E', 4, 'NFD', 1),
    (106, 'Compra de Materiais', 'E', 3, 'NFE', 1),
    (107, 'Compra de Produtos', 'E', 3, 'NFE', 1),
    (108, 'Importação de Produtos', 'E', 3, 'DI', 1),
    (109, 'Cancelamento de NF-e', 'E', 4, 'NFE', 1),
    (110, 'Entrada Quarteio', 'E', 1, 'OP', 1),
    (111, 'Ajuste Automático Quarteio - Entrada', 'E', 6, 'AJ', 1),
    (112, 'Estorno de Saída', 'E', 1, 'EST', 1),
    (113, 'Entrada Balanço de Inventário', 'E', 5, 'INV', 1),
    (114, 'Entrada Transformação de Produto', 'E', 1, 'TRF', 1),
    (115, 'Ajuste Quebra de Frio - Entrada', 'E', 6, 'AJ', 1),
    (116, 'Entrada Remessa para Armazenagem', 'E', 7, 'NFR', 1),
    (117, 'Estorno Remessa Armazenagem - Entrada', 'E', 7, 'NFR', 1),
    (118, 'Entrada Retorno de Beneficiamento', 'E', 1, 'NFB', 1),
    (119, 'Entrada Pesagem de Produto', 'E', 1, 'OP', 1),
    (120, 'Estorno de Requisição', 'E', 5, 'REQ', 1),
    (121, 'Transferência Exportação - Entrada', 'E', 2, 'NFT', 1),
    (122, 'Entrada Ajuste sem Custo', 'E', 2, 'AJ', 1),
    (201, 'Saída Matéria-Prima Desossa', 'S', 1, 'OP', 1),
    (202, 'Saída de Reprocesso', 'S', 1, 'OP', 1),
    (203, 'Saída de Reclassificação', 'S', 1, 'OP', 1),
    (204, 'Saída Expedição de Venda', 'S', 8, 'NFS', 1),
    (205, 'Saída Quarteio', 'S', 1, 'OP', 1),
    (206, 'Ajuste Automático Quarteio - Saída', 'S', 6, 'AJ', 1),
    (207, 'Estorno de Entrada', 'S', 1, 'EST', 1),
    (208, 'Saída Balanço de Inventário', 'S', 5, 'INV', 1),
    (209, 'Saída Transformação de Produto', 'S', 1, 'TRF', 1),
    (210, 'Ajuste Quebra de Frio - Saída', 'S', 6, 'AJ', 1),
    (211, 'Saída Remessa para Armazenagem', 'S', 7, 'NFR', 1),
    (212, 'Estorno Remessa Armazenagem - Saída', 'S', 7, 'NFR', 1),
    (213, 'Saída para Beneficiamento Externo', 'S', 1, 'NFB', 1),
    (214, 'Saída de Abate', 'S', 1, 'OP', 1),
    (215, 'Transferência entre Filiais - Saída', 'S', 2, 'NFT', 1);

INSERT INTO KAVRO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO, ATIVO) VALUES
    (1, 'Produto sem produção/movimentação', 'I', 1),
    (2, 'Produto inativo por desuso (antigo)', 'I', 0),
    (3, 'Avaria na embalagem', 'Q', 1),
    (4, 'Análise laboratorial pendente', 'Q', 1),
    (5, 'Bloqueio fiscal', 'F', 1),
    (6, 'Recolhimento de lote', 'Q', 0);

INSERT INTO KAVRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_EMPRESA, DESCRICAO) VALUES
    (1, 1, 'Câmara 01 - Resfriamento'),
    (2, 1, 'Câmara 02 - Congelados'),
    (3, 1, 'Túnel de Congelamento'),
    (4, 2, 'Câmara de Quarteio'),
    (5, 2, 'Expedição');

INSERT INTO KAVRO_MAT.MOVIMENTO_ESTOQUE (ID_MOVIMENTO_ESTOQUE, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, CODIGO_TIPO_MOVIMENTACAO, DATA_MOVIMENTO, PESO) VALUES
    (1, 2, 9, 101, '2022-05-10 09:00:00', 480.5),
    (2, 2, 10, 101, '2022-06-02 09:50:24', 312),
    (3, 2, 11, 204, '2022-08-15 14:24:00', 120.25),
    (4, 2, 12, 101, '2023-01-09 07:55:12', 250),
    (5, 2, 13, 101, '2023-02-20 12:00:00', 98.4),
    (6, 2, 14, 204, '2023-03-01 16:48:00', 77),
    (7, 2, 15, 101, '2030-01-02 09:36:00', 510),
    (8, 2, 16, 101, '2030-01-03 10:48:00', 505.5),
    (9, 1, 9, 101, '2024-02-26 08:24:00', 620),
    (10, 1, 10, 204, '2024-02-27 13:12:00', 300);

INSERT INTO KAVRO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, CODIGO_EMPRESA, ATIVO, ARQUIVO_LAYOUT) VALUES
    (1, 'Etiqueta Caixa Padrão 100x100', 1, 1, 'caixa_padrao.prn'),
    (2, 'Etiqueta Pallet', 1, 1, 'pallet.prn'),
    (3, 'Etiqueta Pallet Misto', 1, 1, 'pallet_misto.prn'),
    (4, 'Etiqueta Pallet Homogêneo', 1, 1, 'pallet_homogeneo.prn'),
    (5, 'Etiqueta Pallet com Peso', 1, 1, 'pallet_peso.prn'),
    (6, 'Etiqueta Porcionado Individual', 1, 1, 'porcionado_ind.prn'),
    (7, 'Etiqueta Porcionado Final', 1, 1, 'porcionado_final.prn'),
    (8, 'Etiqueta Gancheira', 1, 1, 'gancheira.prn'),
    (9, 'Etiqueta Corte Menor', 1, 1, 'corte_menor.prn'),
    (10, 'Etiqueta Quarteio', 1, 1, 'quarteio.prn'),
    (11, 'Etiqueta Pré-Pesagem', 1, 1, 'pre_pesagem.prn'),
    (12, 'Etiqueta Caixa Antiga 2015', 1, 0, 'caixa_2015.prn'),
    (13, 'Etiqueta Pallet Antiga', 1, 0, 'pallet_antigo.prn'),
    (14, 'Etiqueta Exportação China', 1, 1, 'exportacao_china.prn'),
    (21, 'Etiqueta Caixa Padrão', 2, 1, 'caixa.prn'),
    (22, 'Etiqueta Pallet', 2, 1, 'pallet.prn'),
    (23, 'Etiqueta Quarteio', 2, 1, 'quarteio.prn'),
    (24, 'Etiqueta Caixa 2019', 2, 0, 'caixa_2019.prn'),
    (31, 'Etiqueta Caixa', 3, 1, 'caixa.prn'),
    (32, 'Etiqueta Pallet Desativada', 3, 0, 'pallet.prn');

INSERT INTO KAVRO_VEN.CLASSIFICACAO_PRODUTO (TIPO_CLASSIFICACAO, DESCRICAO) VALUES
    ('CAR', 'Carcaça e Quartos'),
    ('CCO', 'Corte com Osso'),
    ('CSO', 'Corte sem Osso'),
    ('MIU', 'Miúdos'),
    ('SUB', 'Subprodutos');

INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, TIPO_CLASSIFICACAO, TIPO_PECA, ATIVO, UNIDADE, PESO_MEDIO, IMPRIME_ETIQUETA_QUARTEIO, DATA_CADASTRO) VALUES
    (1, '100010', 'Quarto Traseiro Resfriado Cx 20kg', 'CAR', 1, 'D', 'KG', 19.25, 1, '2016-02-02 00:00:00'),
    (2, '100020', 'Quarto Traseiro Congelado Cx 20kg', 'CAR', 1, 'D', 'KG', 20.5, 1, '2017-03-03 00:00:00'),
    (3, '100030', 'Quarto Traseiro Resfriado a Vácuo', 'CAR', 1, 'D', 'KG', 21.75, 0, '2018-04-04 00:00:00'),
    (4, '100040', 'Quarto Traseiro Congelado IQF', 'CAR', 1, 'D', 'KG', 23, NULL, '2019-05-05 00:00:00'),
    (5, '100050', 'Quarto Traseiro Exportação Cx 25kg', 'CAR', 1, 'D', 'KG', 24.25, 0, '2020-06-06 00:00:00'),
    (6, '100060', 'Quarto Traseiro Porcionado 1kg', 'CAR', 1, 'D', 'KG', 25.5, NULL, '2021-07-07 00:00:00'),
    (7, '100070', 'Quarto Traseiro Granel', 'CAR', 1, 'D', 'KG', 18, 0, '2022-08-08 00:00:00'),
    (8, '100080', 'Quarto Dianteiro Resfriado Cx 20kg', 'CAR', 3, 'D', 'KG', 19.25, 1, '2023-09-09 00:00:00'),
    (9, '100090', 'Quarto Dianteiro Congelado Cx 20kg', 'CAR', 3, 'D', 'KG', 20.5, 1, '2015-10-10 00:00:00'),
    (10, '100100', 'Quarto Dianteiro Resfriado a Vácuo', 'CAR', 3, 'D', 'KG', 21.75, NULL, '2016-11-11 00:00:00'),
    (11, '100110', 'Quarto Dianteiro Congelado IQF', 'CAR', 3, 'D', 'KG', 23, 0, '2017-12-12 00:00:00'),
    (12, '100120', 'Quarto Dianteiro Exportação Cx 25kg', 'CAR', 3, 'D', 'KG', 24.25, NULL, '2018-01-13 00:00:00'),
    (13, '100130', 'Quarto Dianteiro Porcionado 1kg', 'CAR', 3, 'I', 'KG', 25.5, 0, '2019-02-14 00:00:00'),
    (14, '100140', 'Quarto Dianteiro Granel', 'CAR', 3, 'D', 'KG', 18, NULL, '2020-03-15 00:00:00'),
    (15, '100150', 'Ponta de Agulha Resfriado Cx 20kg', 'CAR', 2, 'D', 'KG', 19.25, 1, '2021-04-16 00:00:00'),
    (16, '100160', 'Ponta de Agulha Congelado Cx 20kg', 'CAR', 2, 'D', 'KG', 20.5, 1, '2022-05-17 00:00:00'),
    (17, '100170', 'Ponta de Agulha Resfriado a Vácuo', 'CAR', 2, 'D', 'KG', 21.75, 0, '2023-06-18 00:00:00'),
    (18, '100180', 'Ponta de Agulha Congelado IQF', 'CAR', 2, 'D', 'KG', 23, NULL, '2015-07-19 00:00:00'),
    (19, '100190', 'Ponta de Agulha Exportação Cx 25kg', 'CAR', 2, 'B', 'KG', 24.25, 0, '2016-08-20 00:00:00'),
    (20, '100200', 'Ponta de Agulha Porcionado 1kg', 'CAR', 2, 'D', 'KG', 25.5, NULL, '2017-09-21 00:00:00'),
    (21, '100210', 'Ponta de Agulha Granel', 'CAR', 2, 'D', 'KG', 18, 0, '2018-10-22 00:00:00'),
    (22, '100220', 'Costela Janela com Osso Resfriado Cx 20kg', 'CCO', 2, 'D', 'KG', 19.25, NULL, '2019-11-23 00:00:00'),
    (23, '100230', 'Costela Janela com Osso Congelado Cx 20kg', 'CCO', 2, 'D', 'KG', 20.5, 0, '2020-12-24 00:00:00'),
    (24, '100240', 'Costela Janela com Osso Resfriado a Vácuo', 'CCO', 2, 'D', 'KG', 21.75, NULL, '2021-01-25 00:00:00'),
    (25, '100250', 'Costela Janela com Osso Congelado IQF', 'CCO', 2, 'D', 'KG', 23, 0, '2022-02-26 00:00:00'),
    (26, '100260', 'Costela Janela com Osso Exportação Cx 25kg', 'CCO', 2, 'I', 'KG', 24.25, NULL, '2023-03-27 00:00:00'),
    (27, '100270', 'Costela Janela com Osso Porcionado 1kg', 'CCO', 2, 'D', 'KG', 25.5, 0, '2015-04-28 00:00:00'),
    (28, '100280', 'Costela Janela com Osso Granel', 'CCO', 2, 'D', 'KG', 18, NULL, '2016-05-01 00:00:00'),
    (29, '100290', 'T-Bone Resfriado Cx 20kg', 'CCO', 1, 'D', 'KG', 19.25, 0, '2017-06-02 00:00:00'),
    (30, '100300', 'T-Bone Congelado Cx 20kg', 'CCO', 1, 'D', 'KG', 20.5, NULL, '2018-07-03 00:00:00'),
    (31, '100310', 'T-Bone Resfriado a Vácuo', 'CCO', 1, 'D', 'KG', 21.75, 0, '2019-08-04 00:00:00'),
    (32, '100320', 'T-Bone Congelado IQF', 'CCO', 1, 'D', 'KG', 23, NULL, '2020-09-05 00:00:00'),
    (33, '100330', 'T-Bone Exportação Cx 25kg', 'CCO', 1, 'D', 'KG', 24.25, 0, '2021-10-06 00:00:00'),
    (34, '100340', 'T-Bone Porcionado 1kg', 'CCO', 1, 'D', 'KG', 25.5, NULL, '2022-11-07 00:00:00'),
    (35, '100350', 'T-Bone Granel', 'CCO', 1, 'D', 'KG', 18, 0, '2023-12-08 00:00:00'),
    (36, '100360', 'Chuleta Resfriado Cx 20kg', 'CCO', 1, 'D', 'KG', 19.25, NULL, '2015-01-09 00:00:00'),
    (37, '100370', 'Chuleta Congelado Cx 20kg', 'CCO', 1, 'D', 'KG', 20.5, 0, '2016-02-10 00:00:00'),
    (38, '100380', 'Chuleta Resfriado a Vácuo', 'CCO', 1, 'B', 'KG', 21.75, NULL, '2017-03-11 00:00:00'),
    (39, '100390', 'Chuleta Congelado IQF', 'CCO', 1, 'I', 'KG', 23, 0, '2018-04-12 00:00:00'),
    (40, '100400', 'Chuleta Exportação Cx 25kg', 'CCO', 1, 'D', 'KG', 24.25, NULL, '2019-05-13 00:00:00'),
    (41, '100410', 'Chuleta Porcionado 1kg', 'CCO', 1, 'D', 'KG', 25.5, 0, '2020-06-14 00:00:00'),
    (42, '100420', 'Chuleta Granel', 'CCO', 1, 'D', 'KG', 18, NULL, '2021-07-15 00:00:00'),
    (43, '100430', 'Ossobuco Resfriado Cx 20kg', 'CCO', 3, 'D', 'KG', 19.25, 0, '2022-08-16 00:00:00'),
    (44, '100440', 'Ossobuco Congelado Cx 20kg', 'CCO', 3, 'D', 'KG', 20.5, NULL, '2023-09-17 00:00:00'),
    (45, '100450', 'Ossobuco Resfriado a Vácuo', 'CCO', 3, 'D', 'KG', 21.75, 0, '2015-10-18 00:00:00'),
    (46, '100460', 'Ossobuco Congelado IQF', 'CCO', 3, 'D', 'KG', 23, NULL, '2016-11-19 00:00:00'),
    (47, '100470', 'Ossobuco Exportação Cx 25kg', 'CCO', 3, 'D', 'KG', 24.25, 0, '2017-12-20 00:00:00'),
    (48, '100480', 'Ossobuco Porcionado 1kg', 'CCO', 3, 'D', 'KG', 25.5, NULL, '2018-01-21 00:00:00'),
    (49, '100490', 'Ossobuco Granel', 'CCO', 3, 'D', 'KG', 18, 0, '2019-02-22 00:00:00'),
    (50, '100500', 'Costela Minga Resfriado Cx 20kg', 'CCO', 2, 'D', 'KG', 19.25, NULL, '2020-03-23 00:00:00'),
    (51, '100510', 'Costela Minga Congelado Cx 20kg', 'CCO', 2, 'D', 'KG', 20.5, 0, '2021-04-24 00:00:00'),
    (52, '100520', 'Costela Minga Resfriado a Vácuo', 'CCO', 2, 'I', 'KG', 21.75, NULL, '2022-05-25 00:00:00'),
    (53, '100530', 'Costela Minga Congelado IQF', 'CCO', 2, 'D', 'KG', 23, 0, '2023-06-26 00:00:00'),
    (54, '100540', 'Costela Minga Exportação Cx 25kg', 'CCO', 2, 'D', 'KG', 24.25, NULL, '2015-07-27 00:00:00'),
    (55, '100550', 'Costela Minga Porcionado 1kg', 'CCO', 2, 'D', 'KG', 25.5, 0, '2016-08-28 00:00:00'),
    (56, '100560', 'Costela Minga Granel', 'CCO', 2, 'D', 'KG', 18, NULL, '2017-09-01 00:00:00'),
    (57, '100570', 'Picanha Resfriado Cx 20kg', 'CSO', 1, 'B', 'KG', 19.25, 0, '2018-10-02 00:00:00'),
    (58, '100580', 'Picanha Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, NULL, '2019-11-03 00:00:00'),
    (59, '100590', 'Picanha Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2020-12-04 00:00:00'),
    (60, '100600', 'Picanha Congelado IQF', 'CSO', 1, 'D', 'KG', 23, NULL, '2021-01-05 00:00:00'),
    (61, '100610', 'Picanha Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, 0, '2022-02-06 00:00:00'),
    (62, '100620', 'Picanha Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, NULL, '2023-03-07 00:00:00'),
    (63, '100630', 'Picanha Granel', 'CSO', 1, 'D', 'KG', 18, 0, '2015-04-08 00:00:00'),
    (64, '100640', 'Alcatra Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, NULL, '2016-05-09 00:00:00'),
    (65, '100650', 'Alcatra Congelado Cx 20kg', 'CSO', 1, 'I', 'KG', 20.5, 0, '2017-06-10 00:00:00'),
    (66, '100660', 'Alcatra Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, NULL, '2018-07-11 00:00:00'),
    (67, '100670', 'Alcatra Congelado IQF', 'CSO', 1, 'D', 'KG', 23, 0, '2019-08-12 00:00:00'),
    (68, '100680', 'Alcatra Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, NULL, '2020-09-13 00:00:00'),
    (69, '100690', 'Alcatra Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, 0, '2021-10-14 00:00:00'),
    (70, '100700', 'Alcatra Granel', 'CSO', 1, 'D', 'KG', 18, NULL, '2022-11-15 00:00:00'),
    (71, '100710', 'Maminha Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, 0, '2023-12-16 00:00:00'),
    (72, '100720', 'Maminha Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, NULL, '2015-01-17 00:00:00'),
    (73, '100730', 'Maminha Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2016-02-18 00:00:00'),
    (74, '100740', 'Maminha Congelado IQF', 'CSO', 1, 'D', 'KG', 23, NULL, '2017-03-19 00:00:00'),
    (75, '100750', 'Maminha Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, 0, '2018-04-20 00:00:00'),
    (76, '100760', 'Maminha Porcionado 1kg', 'CSO', 1, 'B', 'KG', 25.5, NULL, '2019-05-21 00:00:00'),
    (77, '100770', 'Maminha Granel', 'CSO', 1, 'D', 'KG', 18, 0, '2020-06-22 00:00:00'),
    (78, '100780', 'Fraldinha Resfriado Cx 20kg', 'CSO', 2, 'I', 'KG', 19.25, NULL, '2021-07-23 00:00:00'),
    (79, '100790', 'Fraldinha Congelado Cx 20kg', 'CSO', 2, 'D', 'KG', 20.5, 0, '2022-08-24 00:00:00'),
    (80, '100800', 'Fraldinha Resfriado a Vácuo', 'CSO', 2, 'D', 'KG', 21.75, NULL, '2023-09-25 00:00:00'),
    (81, '100810', 'Fraldinha Congelado IQF', 'CSO', 2, 'D', 'KG', 23, 0, '2015-10-26 00:00:00'),
    (82, '100820', 'Fraldinha Exportação Cx 25kg', 'CSO', 2, 'D', 'KG', 24.25, NULL, '2016-11-27 00:00:00'),
    (83, '100830', 'Fraldinha Porcionado 1kg', 'CSO', 2, 'D', 'KG', 25.5, 0, '2017-12-28 00:00:00'),
    (84, '100840', 'Fraldinha Granel', 'CSO', 2, 'D', 'KG', 18, NULL, '2018-01-01 00:00:00'),
    (85, '100850', 'Contrafilé Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, 0, '2019-02-02 00:00:00'),
    (86, '100860', 'Contrafilé Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, NULL, '2020-03-03 00:00:00'),
    (87, '100870', 'Contrafilé Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2021-04-04 00:00:00'),
    (88, '100880', 'Contrafilé Congelado IQF', 'CSO', 1, 'D', 'KG', 23, NULL, '2022-05-05 00:00:00'),
    (89, '100890', 'Contrafilé Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, 0, '2023-06-06 00:00:00'),
    (90, '100900', 'Contrafilé Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, NULL, '2015-07-07 00:00:00'),
    (91, '100910', 'Contrafilé Granel', 'CSO', 1, 'I', 'KG', 18, 0, '2016-08-08 00:00:00'),
    (92, '100920', 'Filé Mignon Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, NULL, '2017-09-09 00:00:00'),
    (93, '100930', 'Filé Mignon Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, 0, '2018-10-10 00:00:00'),
    (94, '100940', 'Filé Mignon Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, NULL, '2019-11-11 00:00:00'),
    (95, '100950', 'Filé Mignon Congelado IQF', 'CSO', 1, 'B', 'KG', 23, 0, '2020-12-12 00:00:00'),
    (96, '100960', 'Filé Mignon Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, NULL, '2021-01-13 00:00:00'),
    (97, '100970', 'Filé Mignon Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, 0, '2022-02-14 00:00:00'),
    (98, '100980', 'Filé Mignon Granel', 'CSO', 1, 'D', 'KG', 18, NULL, '2023-03-15 00:00:00'),
    (99, '100990', 'Coxão Mole Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, 0, '2015-04-16 00:00:00'),
    (100, '101000', 'Coxão Mole Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, NULL, '2016-05-17 00:00:00'),
    (101, '101010', 'Coxão Mole Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2017-06-18 00:00:00'),
    (102, '101020', 'Coxão Mole Congelado IQF', 'CSO', 1, 'D', 'KG', 23, NULL, '2018-07-19 00:00:00'),
    (103, '101030', 'Coxão Mole Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, 0, '2019-08-20 00:00:00'),
    (104, '101040', 'Coxão Mole Porcionado 1kg', 'CSO', 1, 'I', 'KG', 25.5, NULL, '2020-09-21 00:00:00'),
    (105, '101050', 'Coxão Mole Granel', 'CSO', 1, 'D', 'KG', 18, 0, '2021-10-22 00:00:00'),
    (106, '101060', 'Coxão Duro Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, NULL, '2022-11-23 00:00:00'),
    (107, '101070', 'Coxão Duro Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, 0, '2023-12-24 00:00:00'),
    (108, '101080', 'Coxão Duro Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, NULL, '2015-01-25 00:00:00'),
    (109, '101090', 'Coxão Duro Congelado IQF', 'CSO', 1, 'D', 'KG', 23, 0, '2016-02-26 00:00:00'),
    (110, '101100', 'Coxão Duro Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, NULL, '2017-03-27 00:00:00'),
    (111, '101110', 'Coxão Duro Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, 0, '2018-04-28 00:00:00'),
    (112, '101120', 'Coxão Duro Granel', 'CSO', 1, 'D', 'KG', 18, NULL, '2019-05-01 00:00:00'),
    (113, '101130', 'Patinho Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, 0, '2020-06-02 00:00:00'),
    (114, '101140', 'Patinho Congelado Cx 20kg', 'CSO', 1, 'B', 'KG', 20.5, NULL, '2021-07-03 00:00:00'),
    (115, '101150', 'Patinho Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2022-08-04 00:00:00'),
    (116, '101160', 'Patinho Congelado IQF', 'CSO', 1, 'D', 'KG', 23, NULL, '2023-09-05 00:00:00'),
    (117, '101170', 'Patinho Exportação Cx 25kg', 'CSO', 1, 'I', 'KG', 24.25, 0, '2015-10-06 00:00:00'),
    (118, '101180', 'Patinho Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, NULL, '2016-11-07 00:00:00'),
    (119, '101190', 'Patinho Granel', 'CSO', 1, 'D', 'KG', 18, 0, '2017-12-08 00:00:00'),
    (120, '101200', 'Lagarto Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, NULL, '2018-01-09 00:00:00'),
    (121, '101210', 'Lagarto Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, 0, '2019-02-10 00:00:00'),
    (122, '101220', 'Lagarto Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, NULL, '2020-03-11 00:00:00'),
    (123, '101230', 'Lagarto Congelado IQF', 'CSO', 1, 'D', 'KG', 23, 0, '2021-04-12 00:00:00'),
    (124, '101240', 'Lagarto Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, NULL, '2022-05-13 00:00:00'),
    (125, '101250', 'Lagarto Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, 0, '2023-06-14 00:00:00'),
    (126, '101260', 'Lagarto Granel', 'CSO', 1, 'D', 'KG', 18, NULL, '2015-07-15 00:00:00'),
    (127, '101270', 'Músculo Traseiro Resfriado Cx 20kg', 'CSO', 1, 'D', 'KG', 19.25, 0, '2016-08-16 00:00:00'),
    (128, '101280', 'Músculo Traseiro Congelado Cx 20kg', 'CSO', 1, 'D', 'KG', 20.5, NULL, '2017-09-17 00:00:00'),
    (129, '101290', 'Músculo Traseiro Resfriado a Vácuo', 'CSO', 1, 'D', 'KG', 21.75, 0, '2018-10-18 00:00:00'),
    (130, '101300', 'Músculo Traseiro Congelado IQF', 'CSO', 1, 'I', 'KG', 23, NULL, '2019-11-19 00:00:00'),
    (131, '101310', 'Músculo Traseiro Exportação Cx 25kg', 'CSO', 1, 'D', 'KG', 24.25, 0, '2020-12-20 00:00:00'),
    (132, '101320', 'Músculo Traseiro Porcionado 1kg', 'CSO', 1, 'D', 'KG', 25.5, NULL, '2021-01-21 00:00:00'),
    (133, '101330', 'Músculo Traseiro Granel', 'CSO', 1, 'B', 'KG', 18, 0, '2022-02-22 00:00:00'),
    (134, '101340', 'Acém Resfriado Cx 20kg', 'CSO', 3, 'D', 'KG', 19.25, NULL, '2023-03-23 00:00:00'),
    (135, '101350', 'Acém Congelado Cx 20kg', 'CSO', 3, 'D', 'KG', 20.5, 0, '2015-04-24 00:00:00'),
    (136, '101360', 'Acém Resfriado a Vácuo', 'CSO', 3, 'D', 'KG', 21.75, NULL, '2016-05-25 00:00:00'),
    (137, '101370', 'Acém Congelado IQF', 'CSO', 3, 'D', 'KG', 23, 0, '2017-06-26 00:00:00'),
    (138, '101380', 'Acém Exportação Cx 25kg', 'CSO', 3, 'D', 'KG', 24.25, NULL, '2018-07-27 00:00:00'),
    (139, '101390', 'Acém Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, 0, '2019-08-28 00:00:00'),
    (140, '101400', 'Acém Granel', 'CSO', 3, 'D', 'KG', 18, NULL, '2020-09-01 00:00:00'),
    (141, '101410', 'Paleta Resfriado Cx 20kg', 'CSO', 3, 'D', 'KG', 19.25, 0, '2021-10-02 00:00:00'),
    (142, '101420', 'Paleta Congelado Cx 20kg', 'CSO', 3, 'D', 'KG', 20.5, NULL, '2022-11-03 00:00:00'),
    (143, '101430', 'Paleta Resfriado a Vácuo', 'CSO', 3, 'I', 'KG', 21.75, 0, '2023-12-04 00:00:00'),
    (144, '101440', 'Paleta Congelado IQF', 'CSO', 3, 'D', 'KG', 23, NULL, '2015-01-05 00:00:00'),
    (145, '101450', 'Paleta Exportação Cx 25kg', 'CSO', 3, 'D', 'KG', 24.25, 0, '2016-02-06 00:00:00'),
    (146, '101460', 'Paleta Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, NULL, '2017-03-07 00:00:00'),
    (147, '101470', 'Paleta Granel', 'CSO', 3, 'D', 'KG', 18, 0, '2018-04-08 00:00:00'),
    (148, '101480', 'Cupim Resfriado Cx 20kg', 'CSO', 3, 'D', 'KG', 19.25, NULL, '2019-05-09 00:00:00'),
    (149, '101490', 'Cupim Congelado Cx 20kg', 'CSO', 3, 'D', 'KG', 20.5, 0, '2020-06-10 00:00:00'),
    (150, '101500', 'Cupim Resfriado a Vácuo', 'CSO', 3, 'D', 'KG', 21.75, NULL, '2021-07-11 00:00:00'),
    (151, '101510', 'Cupim Congelado IQF', 'CSO', 3, 'D', 'KG', 23, 0, '2022-08-12 00:00:00'),
    (152, '101520', 'Cupim Exportação Cx 25kg', 'CSO', 3, 'B', 'KG', 24.25, NULL, '2023-09-13 00:00:00'),
    (153, '101530', 'Cupim Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, 0, '2015-10-14 00:00:00'),
    (154, '101540', 'Cupim Granel', 'CSO', 3, 'D', 'KG', 18, NULL, '2016-11-15 00:00:00'),
    (155, '101550', 'Peito Resfriado Cx 20kg', 'CSO', 3, 'D', 'KG', 19.25, 0, '2017-12-16 00:00:00'),
    (156, '101560', 'Peito Congelado Cx 20kg', 'CSO', 3, 'I', 'KG', 20.5, NULL, '2018-01-17 00:00:00'),
    (157, '101570', 'Peito Resfriado a Vácuo', 'CSO', 3, 'D', 'KG', 21.75, 0, '2019-02-18 00:00:00'),
    (158, '101580', 'Peito Congelado IQF', 'CSO', 3, 'D', 'KG', 23, NULL, '2020-03-19 00:00:00'),
    (159, '101590', 'Peito Exportação Cx 25kg', 'CSO', 3, 'D', 'KG', 24.25, 0, '2021-04-20 00:00:00'),
    (160, '101600', 'Peito Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, NULL, '2022-05-21 00:00:00'),
    (161, '101610', 'Peito Granel', 'CSO', 3, 'D', 'KG', 18, 0, '2023-06-22 00:00:00'),
    (162, '101620', 'Pescoço Resfriado Cx 20kg', 'CSO', 3, 'D', 'KG', 19.25, NULL, '2015-07-23 00:00:00'),
    (163, '101630', 'Pescoço Congelado Cx 20kg', 'CSO', 3, 'D', 'KG', 20.5, 0, '2016-08-24 00:00:00'),
    (164, '101640', 'Pescoço Resfriado a Vácuo', 'CSO', 3, 'D', 'KG', 21.75, NULL, '2017-09-25 00:00:00'),
    (165, '101650', 'Pescoço Congelado IQF', 'CSO', 3, 'D', 'KG', 23, 0, '2018-10-26 00:00:00'),
    (166, '101660', 'Pescoço Exportação Cx 25kg', 'CSO', 3, 'D', 'KG', 24.25, NULL, '2019-11-27 00:00:00'),
    (167, '101670', 'Pescoço Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, 0, '2020-12-28 00:00:00'),
    (168, '101680', 'Pescoço Granel', 'CSO', 3, 'D', 'KG', 18, NULL, '2021-01-01 00:00:00'),
    (169, '101690', 'Músculo Dianteiro Resfriado Cx 20kg', 'CSO', 3, 'I', 'KG', 19.25, 0, '2022-02-02 00:00:00'),
    (170, '101700', 'Músculo Dianteiro Congelado Cx 20kg', 'CSO', 3, 'D', 'KG', 20.5, NULL, '2023-03-03 00:00:00'),
    (171, '101710', 'Músculo Dianteiro Resfriado a Vácuo', 'CSO', 3, 'B', 'KG', 21.75, 0, '2015-04-04 00:00:00'),
    (172, '101720', 'Músculo Dianteiro Congelado IQF', 'CSO', 3, 'D', 'KG', 23, NULL, '2016-05-05 00:00:00'),
    (173, '101730', 'Músculo Dianteiro Exportação Cx 25kg', 'CSO', 3, 'D', 'KG', 24.25, 0, '2017-06-06 00:00:00'),
    (174, '101740', 'Músculo Dianteiro Porcionado 1kg', 'CSO', 3, 'D', 'KG', 25.5, NULL, '2018-07-07 00:00:00'),
    (175, '101750', 'Músculo Dianteiro Granel', 'CSO', 3, 'D', 'KG', 18, 0, '2019-08-08 00:00:00'),
    (176, '101760', 'Fígado Resfriado Cx 20kg', 'MIU', NULL, 'D', 'KG', 19.25, NULL, '2020-09-09 00:00:00'),
    (177, '101770', 'Fígado Congelado Cx 20kg', 'MIU', NULL, 'D', 'KG', 20.5, 0, '2021-10-10 00:00:00'),
    (178, '101780', 'Fígado Resfriado a Vácuo', 'MIU', NULL, 'D', 'KG', 21.75, NULL, '2022-11-11 00:00:00'),
    (179, '101790', 'Fígado Congelado IQF', 'MIU', NULL, 'D', 'KG', 23, 0, '2023-12-12 00:00:00'),
    (180, '101800', 'Fígado Exportação Cx 25kg', 'MIU', NULL, 'D', 'KG', 24.25, NULL, '2015-01-13 00:00:00'),
    (181, '101810', 'Fígado Porcionado 1kg', 'MIU', NULL, 'D', 'KG', 25.5, 0, '2016-02-14 00:00:00'),
    (182, '101820', 'Fígado Granel', 'MIU', NULL, 'I', 'KG', 18, NULL, '2017-03-15 00:00:00'),
    (183, '101830', 'Coração Resfriado Cx 20kg', 'MIU', NULL, 'D', 'KG', 19.25, 0, '2018-04-16 00:00:00'),
    (184, '101840', 'Coração Congelado Cx 20kg', 'MIU', NULL, 'D', 'KG', 20.5, NULL, '2019-05-17 00:00:00'),
    (185, '101850', 'Coração Resfriado a Vácuo', 'MIU', NULL, 'D', 'KG', 21.75, 0, '2020-06-18 00:00:00'),
    (186, '101860', 'Coração Congelado IQF', 'MIU', NULL, 'D', 'KG', 23, NULL, '2021-07-19 00:00:00'),
    (187, '101870', 'Coração Exportação Cx 25kg', 'MIU', NULL, 'D', 'KG', 24.25, 0, '2022-08-20 00:00:00'),
    (188, '101880', 'Coração Porcionado 1kg', 'MIU', NULL, 'D', 'KG', 25.5, NULL, '2023-09-21 00:00:00'),
    (189, '101890', 'Coração Granel', 'MIU', NULL, 'D', 'KG', 18, 0, '2015-10-22 00:00:00'),
    (190, '101900', 'Língua Resfriado Cx 20kg', 'MIU', NULL, 'B', 'KG', 19.25, NULL, '2016-11-23 00:00:00'),
    (191, '101910', 'Língua Congelado Cx 20kg', 'MIU', NULL, 'D', 'KG', 20.5, 0, '2017-12-24 00:00:00'),
    (192, '101920', 'Língua Resfriado a Vácuo', 'MIU', NULL, 'D', 'KG', 21.75, NULL, '2018-01-25 00:00:00'),
    (193, '101930', 'Língua Congelado IQF', 'MIU', NULL, 'D', 'KG', 23, 0, '2019-02-26 00:00:00'),
    (194, '101940', 'Língua Exportação Cx 25kg', 'MIU', NULL, 'D', 'KG', 24.25, NULL, '2020-03-27 00:00:00'),
    (195, '101950', 'Língua Porcionado 1kg', 'MIU', NULL, 'I', 'KG', 25.5, 0, '2021-04-28 00:00:00'),
    (196, '101960', 'Língua Granel', 'MIU', NULL, 'D', 'KG', 18, NULL, '2022-05-01 00:00:00'),
    (197, '101970', 'Rabo Resfriado Cx 20kg', 'MIU', NULL, 'D', 'KG', 19.25, 0, '2023-06-02 00:00:00'),
    (198, '101980', 'Rabo Congelado Cx 20kg', 'MIU', NULL, 'D', 'KG', 20.5, NULL, '2015-07-03 00:00:00'),
    (199, '101990', 'Rabo Resfriado a Vácuo', 'MIU', NULL, 'D', 'KG', 21.75, 0, '2016-08-04 00:00:00'),
    (200, '102000', 'Rabo Congelado IQF', 'MIU', NULL, 'D', 'KG', 23, NULL, '2017-09-05 00:00:00'),
    (201, '102010', 'Rabo Exportação Cx 25kg', 'MIU', NULL, 'D', 'KG', 24.25, 0, '2018-10-06 00:00:00'),
    (202, '102020', 'Rabo Porcionado 1kg', 'MIU', NULL, 'D', 'KG', 25.5, NULL, '2019-11-07 00:00:00'),
    (203, '102030', 'Rabo Granel', 'MIU', NULL, 'D', 'KG', 18, 0, '2020-12-08 00:00:00'),
    (204, '102040', 'Bucho Resfriado Cx 20kg', 'MIU', NULL, 'D', 'KG', 19.25, NULL, '2021-01-09 00:00:00'),
    (205, '102050', 'Bucho Congelado Cx 20kg', 'MIU', NULL, 'D', 'KG', 20.5, 0, '2022-02-10 00:00:00'),
    (206, '102060', 'Bucho Resfriado a Vácuo', 'MIU', NULL, 'D', 'KG', 21.75, NULL, '2023-03-11 00:00:00'),
    (207, '102070', 'Bucho Congelado IQF', 'MIU', NULL, 'D', 'KG', 23, 0, '2015-04-12 00:00:00'),
    (208, '102080', 'Bucho Exportação Cx 25kg', 'MIU', NULL, 'I', 'KG', 24.25, NULL, '2016-05-13 00:00:00'),
    (209, '102090', 'Bucho Porcionado 1kg', 'MIU', NULL, 'B', 'KG', 25.5, 0, '2017-06-14 00:00:00'),
    (210, '102100', 'Bucho Granel', 'MIU', NULL, 'D', 'KG', 18, NULL, '2018-07-15 00:00:00'),
    (211, '102110', 'Sebo Industrial Resfriado Cx 20kg', 'SUB', NULL, 'D', 'KG', 19.25, 0, '2019-08-16 00:00:00'),
    (212, '102120', 'Sebo Industrial Congelado Cx 20kg', 'SUB', NULL, 'D', 'KG', 20.5, NULL, '2020-09-17 00:00:00'),
    (213, '102130', 'Sebo Industrial Resfriado a Vácuo', 'SUB', NULL, 'D', 'KG', 21.75, 0, '2021-10-18 00:00:00'),
    (214, '102140', 'Sebo Industrial Congelado IQF', 'SUB', NULL, 'D', 'KG', 23, NULL, '2022-11-19 00:00:00'),
    (215, '102150', 'Sebo Industrial Exportação Cx 25kg', 'SUB', NULL, 'D', 'KG', 24.25, 0, '2023-12-20 00:00:00'),
    (216, '102160', 'Sebo Industrial Porcionado 1kg', 'SUB', NULL, 'D', 'KG', 25.5, NULL, '2015-01-21 00:00:00'),
    (217, '102170', 'Sebo Industrial Granel', 'SUB', NULL, 'D', 'KG', 18, 0, '2016-02-22 00:00:00'),
    (218, '102180', 'Osso Moído Resfriado Cx 20kg', 'SUB', NULL, 'D', 'KG', 19.25, NULL, '2017-03-23 00:00:00'),
    (219, '102190', 'Osso Moído Congelado Cx 20kg', 'SUB', NULL, 'D', 'KG', 20.5, 0, '2018-04-24 00:00:00'),
    (220, '102200', 'Osso Moído Resfriado a Vácuo', 'SUB', NULL, 'D', 'KG', 21.75, NULL, '2019-05-25 00:00:00'),
    (221, '102210', 'Osso Moído Congelado IQF', 'SUB', NULL, 'I', 'KG', 23, 0, '2020-06-26 00:00:00'),
    (222, '102220', 'Osso Moído Exportação Cx 25kg', 'SUB', NULL, 'D', 'KG', 24.25, NULL, '2021-07-27 00:00:00'),
    (223, '102230', 'Osso Moído Porcionado 1kg', 'SUB', NULL, 'D', 'KG', 25.5, 0, '2022-08-28 00:00:00'),
    (224, '102240', 'Osso Moído Granel', 'SUB', NULL, 'D', 'KG', 18, NULL, '2023-09-01 00:00:00'),
    (225, '102250', 'Costela do Dianteiro com Osso Resfriado Cx 20kg', 'CCO', 3, 'D', 'KG', 19.25, 0, '2015-10-02 00:00:00'),
    (226, '102260', 'Costela do Dianteiro com Osso Congelado Cx 20kg', 'CCO', 3, 'D', 'KG', 20.5, NULL, '2016-11-03 00:00:00'),
    (227, '102270', 'Costela do Dianteiro com Osso Resfriado a Vácuo', 'CCO', 3, 'D', 'KG', 21.75, 0, '2017-12-04 00:00:00'),
    (228, '102280', 'Costela do Dianteiro com Osso Congelado IQF', 'CCO', 3, 'B', 'KG', 23, NULL, '2018-01-05 00:00:00'),
    (229, '102290', 'Costela do Dianteiro com Osso Exportação Cx 25kg', 'CCO', 3, 'D', 'KG', 24.25, 0, '2019-02-06 00:00:00'),
    (230, '102300', 'Costela do Dianteiro com Osso Porcionado 1kg', 'CCO', 3, 'D', 'KG', 25.5, NULL, '2020-03-07 00:00:00'),
    (231, '102310', 'Costela do Dianteiro com Osso Granel', 'CCO', 3, 'D', 'KG', 18, 0, '2021-04-08 00:00:00');

INSERT INTO KAVRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, SITUACAO, CODIGO_EMPRESA, CARGO, DATA_ADMISSAO) VALUES
    (1, 'João Carlos Pereira', 'JPEREIRA', 'A', 1, 'Supervisor de Produção', '2012-03-05 00:00:00'),
    (2, 'Maria Aparecida Souza', 'MSOUZA', 'A', 1, 'Encarregada de Expedição', '2015-08-17 00:00:00'),
    (3, 'Antônio Ribeiro', 'ARIBEIRO', 'A', 1, 'Planejador de Produção', '2018-01-22 00:00:00'),
    (4, 'Luciana Martins', 'LMARTINS', 'I', 1, 'Analista de Qualidade', '2010-06-01 00:00:00'),
    (5, 'Carlos Eduardo Lima', NULL, 'A', 1, 'Operador de Balança', '2020-09-14 00:00:00'),
    (6, 'Fernanda Costa', 'FCOSTA', 'A', 2, 'Supervisora de Desossa', '2016-04-11 00:00:00'),
    (7, 'Paulo Henrique Schmitt', 'PSCHMITT', 'A', 2, 'Gerente Industrial', '2009-02-02 00:00:00'),
    (8, 'Rosângela Müller', 'RMULLER', 'I', 2, 'Auxiliar Administrativo', '2011-10-03 00:00:00'),
    (9, 'Ederson Klein', NULL, 'I', 2, 'Operador de Câmara', '2019-05-20 00:00:00'),
    (10, 'Tiago Becker', 'TBECKER', 'A', 3, 'Encarregado de Abate', '2021-07-12 00:00:00'),
    (11, 'Administrador Kavro', 'KAVRO', 'A', 1, 'Administrador do Sistema', '2008-01-02 00:00:00'),
    (12, 'Usuário de Consulta', 'CONSULTA', 'A', 1, 'Auditoria', '2022-03-01 00:00:00');

INSERT INTO KAVRO_PEC.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA, UTILIZA_PISTOLA_CLASSIFICADORA, PESO_MINIMO_CARCACA, PESO_MAXIMO_CARCACA) VALUES
    (1, 1, 1, 180, 420),
    (2, 2, 0, 160, 400);

INSERT INTO KAVRO_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, CODIGO_EMPRESA, DESCRICAO, NUMERO_LOTE) VALUES
    (1, 1, 'Lote Diário de Abate', 245),
    (2, 2, 'Lote Semanal de Desossa', 37);

INSERT INTO KAVRO_PCP.PARAMETRO_CODIGO_BARRAS (ID_PARAMETRO_CODIGO_BARRAS, CODIGO_EMPRESA, CAMPO_CHAVE, DESCRICAO, MASCARA) VALUES
    (1, 1, 'GS1-128', 'Código de Barras GS1-128 Padrão', '(01)(3102)(13)(21)'),
    (2, 1, 'DUN-14', 'DUN-14 Caixa Master', '99999999999999'),
    (3, 2, 'EAN-13', 'EAN-13 Varejo', '9999999999999'),
    (4, 3, 'INTERNO', 'Código Interno de Rastreabilidade', 'SSSS/DD/MM/AA-XX');

INSERT INTO KAVRO_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO, DESCRICAO, ATIVO) VALUES
    (1, 'Erro de pesagem', 1),
    (2, 'Etiqueta ilegível', 1),
    (3, 'Produto trocado na balança', 1),
    (4, 'Embalagem danificada', 1),
    (5, 'Motivo antigo (não utilizar)', 0);

INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, PRODUCAO, DESOSSA, ABATE, DEVOLUCAO, EXPEDICAO, CODIGO_EMPRESA, PERCENTUAL_VARIACAO_PESO, ID_LAYOUT_EXP, LAYOUT_PALLET, HORA_INICIO_DIA, ATUALIZA_TARA_EMBALAGEM, INICIO_PRODUCAO, FINALIZA_ORDEM_AUTOMATICO, LAYOUT_PALLET_EAN, LAYOUT_PALLET_HOMOGENEO, LAYOUT_PALLET_PESO, PESO_MEDIO_PALLET, CODIGO_BARRAS_PADRAO, INFORMAR_LAYOUT_REPROCESSO, INICIO_ESTOQUE, SQL_CODIGO_BARRAS, IMPRESSAO_AUTOMATICA_PRODUCAO, IMPRESSAO_AUTOMATICA_MIUDOS, IMPRESSAO_AUTOMATICA_TENDAL, SQL_CARNE_COM_OSSO, RECEPCAO_ENTRADA, RECEPCAO_DEVOLUCAO, TARA_FIXA_DESOSSA, TARA_CARRETILHA, TARA_GANCHEIRA, DIAS_LIMITE_PRODUCAO, LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO, UTILIZA_ESTOCAGEM_PRODUCAO, UTILIZA_ESTOCAGEM_MIUDOS, PRODUCAO_POR_LOCAL, RECEPCAO_ENTRADA_MATERIAL, UTILIZA_DATA_PRODUCAO_ITEM, PECAS_MAXIMA_GANCHEIRA, IMP_ETIQUETA_MONTAGEM_PALLET, TIPO_MOV_QUARTEIO_ENTRADA, TIPO_MOV_QUARTEIO_SAIDA, ENDERECO_ALMOX_QUARTEIO, USA_ORDEM_PRODUCAO_GENERICA, QUANTIDADE_MAX_ETIQ_MULTIPLA, LAYOUT_QUARTEIO, UTILIZA_CONTROLE_PRODUCAO, UTILIZA_MOTIVO_ESTORNO, FILTRAR_ORDEM_VENDA_LINHA, RECEPCAO_TRANSFERENCIA_EXP, DESCLASSIFICA_CARCARCA_PH, PH_MINIMO, PH_MAXIMO, LIMITE_PESO_MINIMO_QUARTEIO, UTILIZA_PALLET_INVENTARIO, UTILIZA_DATA_BASE_INVENTARIO, ESTORNO_ENTRADA, ESTORNO_SAIDA, REPROCESSAMENTO, SAIDA_BALANCO_PRODUTO, ENTRADA_BALANCO_PRODUTO, ESTORNO_EXPEDICAO, RECEPCAO_COMPRA_PRODUTOS, ID_TIPO_MOVIM_PESAGEM_PRODUTO, RELACIONA_RECEPCAO_COM_OP, PERMITE_LEITURA_PALLET_INVENT, ORDEM_PRODUCAO_QUARTEIO, DECOMPOSICAO_ENTRADA, DECOMPOSICAO_SAIDA, LAYOUT_PORCIONADO, ID_LAYOUT_PORCIONADO_FINAL, REQUISICAO_ESTORNO, INFORMAR_ENDERECO, LAYOUT_GANCHEIRA, LAYOUT_CORTE_MENOR, TP_MOV_QUARTEIO_AUTO_AJUSTE_E, TP_MOV_QUARTEIO_AUTO_AJUSTE_S, TP_MOV_DESOSSA_AJUSTE_SAIDA, TP_MOV_DESOSSA_AJUSTE_ENTRADA, EXIBIR_FATOR_FICHA, UTILIZA_BLOQ_MOT_DESCLAS_QUART, UTILIZA_BLOQ_DESTINO_PALLET_OV, INFORMA_CAMARA_ENDERECAMENTO, UTILIZA_QUEBRA_FRIO_DESOSSA, TP_MOV_EXPEDICAO_AJUSTE_SAIDA, TP_MOV_EXPEDICAO_AJUSTE_ENTDA, UTILIZA_QUEBRA_FRIO_EXPEDICAO, RECEPCAO_IMPORTACAO_PRODUTO, EXIGE_PRODUTO_MATERIA_PRIMA_OP, TIPO_MOV_ENTRADA_REMESSA, TIPO_MOV_SAIDA_REMESSA_ARMAZEM, TIPO_MOV_ESTORNO_ENT_REMESSA, TIPO_MOV_ESTORNO_SAIDA_REMESSA, IMPRIME_ETIQ_ESTOQUE_QUARTOS, RECEPCAO_CANCELAMENTO_NFE, PRODUTO_VENCIDO_INVENTARIO, DIAS_AVENCER_INVENTARIO, UTILIZA_PERMISSAO_PALLET_MISTO, CONTROLA_PRODUCAO_TERMINAL, TP_MOV_ENTRADA_BENEFICIAMENTO, TP_MOV_SAIDA_BENEFICIAMENTO, TP_MOV_EST_ENT_BENEFICIAMENTO, TP_MOV_ESTSAIDA_BENEFICIAMENTO, DATA_ABATE_MERCADO_DESTINO, UTILIZA_QUARTEIO_EXPEDICAO, RECLAS_PRODUTOS_ENTR_DESOSSA, DESMONTAR_GANCHEIRA_AUTOMATIC, IMPRIMIR_ETQ_GANCHEIRA_PALLET, LOCALIZA_MATERIA_PRIMA_DESOSSA, VALIDAR_PADRAO_ETQ_RASTREAB, PADRAO_ETQ_RASTREABILIDADE, DESMONTAR_PALLET_LER_ETQ_EXP, DESMONTAR_PALLET_COMP_PADRAO, BLOQUEIA_QUARTEIO_PESAGEM_CONF, TEMPO_OCIOSO_CTRL_PARADAS, UTILIZA_CONTROLE_PARADAS, ID_MOTIVO_ESTORNO, REPROCESSAMENTO_SAIDA, RECLASSIFICACAO, RECLASSIFICACAO_SAIDA, DATA_PRODUCAO_IGUAL_DATA_ABATE, ULTIMAS_CONFERENCIAS_CARCACAS, QUANTIDADE_PESAGENS_EXIBICAO, EXIBIR_PESO_ABATE, MASCARA_CODIGO_RASTREABILIDADE, PERMITE_INF_PAR_AD_IMP_EQ_INT, DIAS_LIMITE_PROD_RETROATIVA, CERTIFICADO_RECEPCAO_ETIQUETA, LAYOUT_FICHA_COMERCIAL, LAYOUT_FICHA_EXPORTACAO, LAYOUT_FICHA_FABRICA, LAYOUT_FICHA_PD, BLOQUEIO_PRODUTOS_INATIVOS, QTDE_MESES_BLOQUEIO_PRODUTO, ID_MOTIVO_BLOQUEIO_PRODUTO, NUMERO_JOB_BLOQUEIO_PRODUTO, HORA_BLOQUEIO_PRODUTO, DIAS_BLOQUEIO_QUARTEIO_ABATE, UTILIZA_BLOQ_QUARTEIO_DT_ABATE, LIMITE_TEMPO_ESTORNO_ETIQUETA, NAO_UTILIZA_SAIDA_ENDER, ID_LAYOUT_ETQ_PRE_PESAGEM, UTILIZA_COLETA_AMOSTRA_LOTE, APENAS_ETIQ_ALMOX_PROD_DESOSSA, QUANTIDADE_SEGUNDA_VIA, CONFIRMAR_PRODUTO_SAIDA_PROD, METODO_RENDIMENTO_PONDERADO, MIUDOS, COMPRAS, TRANSFERENCIA_ENTRADA, TRANSFERENCIA_SAIDA, PESAGEM_DESOSSA, TIPO_MOV_INDUSTRIALIZADO, LOTE_PRODUCAO) VALUES
    (1, 101, 201, 214, 105, 204, 1, 2.5, 1, 2, 0.25, 1, '2012-01-02 00:00:00', 0, 3, 4, 5, 980.5, 1, 0, '2012-01-02 00:00:00', E'SELECT E.NUMERO_ETIQUETA, E.PESO_LIQUIDO\x0D\x0A  FROM KAVRO_PCP.ETIQUETA E\x0D\x0A WHERE E.ID_ETIQUETA = :ID_ETIQUETA', 0, 1, 1, E'SELECT C.SEQUENCIA, C.PESO\x0D\x0A  FROM KAVRO_PCP.CARCACA C\x0D\x0A WHERE C.ID_CARCACA = :ID_CARCACA', 104, 105, 0, 1.85, 12.5, 3, 50, 100, 0, 0, 0, 106, 0, 12, 1, 110, 205, 1, 0, 5, 10, 1, 1, 0, 121, 1, 5.4, 5.9, 50, 0, 0, 207, 112, 102, 208, 113, 112, 107, 119, 0, 1, 0, 114, 209, 6, 7, 120, 0, 8, 9, 111, 206, 210, 115, 0, 0, 0, 1, 1, 210, 115, 1, 108, 0, 116, 211, 117, 212, 2, 109, 1, 10, 0, 0, 118, 213, 112, 207, 1, 0, 0, 1, 0, 0, 1, 'N', 0, 'P', 0, 15, 1, 1, 202, 103, 203, 0, 1, 10, 1, 'ssss/dd/mm/aa-XX-Y-Z', 1, 5, 0, 'A', 'A', 'A', 'A', 0, NULL, NULL, NULL, NULL, 0, 0, 120, 0, 11, 0, 0, 2, 0, 0, 101, 107, 104, 215, 119, 118, 1),
    (2, 101, 201, NULL, NULL, 204, 2, NULL, 21, 22, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL, NULL, NULL, NULL, 0, 0, 0, 50, 100, NULL, NULL, NULL, NULL, NULL, 12, 1, NULL, NULL, NULL, NULL, NULL, 23, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 50, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, 'A', NULL, 'S', 1, NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 5, NULL, 'A', 'A', 'A', 'A', 1, 6, 1, 1, 0.125, NULL, NULL, 0, NULL, NULL, NULL, NULL, 1, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO KAVRO_PCP.PARAMETRO_NUMERO_ETIQUETA (ID_PARAMETRO_NUMERO_ETIQUETA, CODIGO_EMPRESA, NUMERO_ETIQUETA, EMPRESA, FORMATO_NUMERO_CAIXA, IMPRIME_EMPRESA) VALUES
    (1, 1, 150233, 1, '000000000', 1),
    (2, 1, 8812, 11, '00000000', 0),
    (3, 2, 45120, 2, '000000000', 1);

INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO (ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, SEQUENCIAL_PRODUTO, TIPO_PECA_RETORNO, RETORNO_MP_ETIQUETA_POR_PECA) VALUES
    (1, 1, 22, 2, 0),
    (2, 1, 29, 1, 1);

INSERT INTO KAVRO_PCP.PARAMETROS_USUARIO_PALLET (ID_PARAMETROS_USUARIO_PALLET, CODIGO_EMPRESA, USUARIO) VALUES
    (1, 1, 'JPEREIRA'),
    (2, 1, 'MSOUZA');

INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (ID_PARAMETRO_USUARIO_LIBERACAO, CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO) VALUES
    (1, 1, 'JPEREIRA', 'A'),
    (2, 1, 'ARIBEIRO', 'L'),
    (3, 2, 'FCOSTA', 'D');

INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_ESTORNO (ID_PARAMETRO_USUARIO_ESTORNO, CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA) VALUES
    (1, 1, 'MSOUZA', 'T', 'L'),
    (2, 1, 'JPEREIRA', 'U', 'A'),
    (3, 2, 'PSCHMITT', 'T', 'M');

INSERT INTO KAVRO_PCP.BALANCA (ID_BALANCA, NOME_MODELO_BALANCA, ROTINA, CARACTER_INICIO, CARACTER_FIM, POSICAO_CARATER_ESTABILIZACAO, CARACTER_PESO, POSICAO_INICIO_PESO, TAMANHO_PESO, CASAS_DECIMAIS_PESO, UTILIZA_ESTABILIZACAO_BALANCA, QUANTIDADE_VERIFICACAO_PESO, PROTOCOLO_CAPTURA_PESO, FORMA_ENVIO_PESO, POSICAO_INICIO_SEQ_PESAGEM, TAMANHO_SEQ_PESAGEM) VALUES
    (1, 'Toledo 9091 Genérica', 'G', E'\x02', E'\x0D', 2, ' ', 5, 6, 3, 1, 3, 0, 0, NULL, NULL),
    (2, 'Toledo Prix 3 Fit', 'G', E'\x02', E'\x03', 1, 'E', 3, 7, 3, 1, 2, 1, 0, NULL, NULL),
    (3, 'Filizola ID-M (Rotina Fixa)', 'F', E'\x02', E'\x0D', 1, ' ', 2, 6, 2, 1, 3, 0, 0, NULL, NULL),
    (4, 'Alfa 3102C', 'G', E'\x02', E'\x0D', 2, 'S', 4, 7, 3, 1, 4, 0, 1, 12, 3),
    (5, 'Tru-Test XR5000', 'G', NULL, E'\x0D', NULL, NULL, NULL, NULL, NULL, 0, NULL, 2, 0, NULL, NULL),
    (6, 'Digitron UL (Rotina Fixa)', 'F', E'\x02', E'\x03', 1, '0', 2, 6, 3, 1, 3, 0, 0, NULL, NULL);

INSERT INTO KAVRO_PCP.ANTENA_RFID (ID_ANTENA_RFID, DESCRICAO, TIPO_COMUNICACAO, MODELO_LEITOR, TEMPO_LEITURA, IP, PORTA, DELIMITADOR_RFID) VALUES
    (1, 'Antena Entrada Desossa', 'T', 2, 500, '192.168.10.51', '5084', ';'),
    (2, 'Antena Saída Desossa', 'T', 2, 500, '192.168.10.52', '5084', ';'),
    (3, 'Antena Doca Expedição 1', 'S', 1, 800, NULL, 'COM3', E'\x0D'),
    (4, 'Antena Balcão USB', 'U', 1, 300, NULL, NULL, E'\x0D');

INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, NOME_ALIAS, TERMINAL_SEM_PORTA_SERIAL, UTILIZA_ESTABILIZACAO_BALANCAO, USA_SPOOL_IMPRESSAO_ETIQUETA, PERMITE_ENDERECAR_CAMARA, TERMINAL_DIF, UTILIZA_TERMINAL_DESOSSA, TROCAR_PROD_BALANCA_ZERADA, PLC_COMUNICACAO, PLC_TAG_SERVER, PLC_TAG_IDENTIFICADOR, PLC_TAG_READ_ITEM1, PLC_TAG_WRITE_ITEM1, TIPO_LEITOR, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, PARIDADE_LEITOR, BITS_PARADA_LEITOR, CONTROLE_FLUXO_LEITOR, STRING_INICIO_LEITOR, STRING_FIM_LEITOR, TAMANHO_STRING_LEITOR, ENVIAR_FEEDBACK_LEITOR_SERIAL, ATIVA_LEITOR_2, TIPO_LEITOR_2, PORTA_LEITOR_2, BITS_SEGUNDOS_LEITOR_2, BITS_DADOS_LEITOR_2, PARIDADE_LEITOR_2, BITS_PARADA_LEITOR_2, CONTROLE_FLUXO_LEITOR_2, STRING_INICIO_LEITOR_2, STRING_FIM_LEITOR_2, TAMANHO_STRING_LEITOR_2, ENV_FEEDBACK_LEITOR_SERIAL_2, QTDE_IMPRESSORAS_ESTACAO, PORTA_IMPRESSORA_1, PORTA_IMPRESSORA_2, RESOLUCAO_IMPRESSORA_ZEBRA, UTILIZA_LEITOR_PH, TIPO_LEITOR_PH, PORTA_LEITOR_PH, BITS_SEGUNDOS_LEITOR_PH, BITS_DADOS_LEITOR_PH, PARIDADE_LEITOR_PH, BITS_PARADA_LEITOR_PH, CONTROLE_FLUXO_LEITOR_PH, STRING_INICIO_LEITOR_PH, STRING_FIM_LEITOR_PH, POSICAO_INICIO_MEDICAO_PH, TAMANHO_MEDICAO_PH, NUMERO_DECIMAIS_MEDICAO_PH, TAMANHO_STRING_LEITOR_PH, EQUIP_CLAS_UTILIZA, EQUIP_CLAS_PORTA, EQUIP_CLAS_BITS_SEGUNDOS, EQUIP_CLAS_BITS_DADOS, EQUIP_CLAS_PARIDADE, EQUIP_CLAS_BITS_PARADA, EQUIP_CLAS_CONTROLE_FLUXO, EQUIP_CLAS_CARC_INI_STR, EQUIP_CLAS_CARC_FIM_STR, EQUIP_CLAS_INICIO_TOUCINHO, EQUIP_CLAS_TAMANHO_TOUCINHO, EQUIP_CLAS_INICIO_LOMBO, EQUIP_CLAS_TAMANHO_LOMBO, EQUIP_CLAS_INICIO_PCM, EQUIP_CLAS_TAMANHO_PCM, UTILIZA_RFID, ID_ANTENA_RFID, BALANCA, ID_BALANCA, PORTA, BITS_SEGUNDOS, BITS_DADOS, PARIDADE, BITS_PARADA, CONTROLE_FLUXO, SLEEP, TAMANHO_STRING, INICIO_STRING, FIM_STRING, NUMERO_DECIMAIS, POSICOES_PESO, POSICOES_ESTAB, CARACTER_ESTAB, CARACTER_ZERADA, QUANTIDADE_VERIFICACAO_PESO, VARIACAO_VERIFICACAO_PESO, UTILIZA_ESTABILIZACAO_BALANCA, ARMAZENA_BUFFER, MASCARA_STRING_PESO, INTERVALO_PESO, CASAS_DECIMAIS_ARREDONDA_PESO) VALUES
    (1, 1, 'DESOSSA-ENT-01', 'ENTRADA DESOSSA 01', 0, 1, 1, 0, 0, 1, 0, 0, NULL, NULL, NULL, NULL, 'S', 'COM2', '9600', '8', 'Nenhum', '1', 'Nenhum', E'\x02', E'\x0D\x0A', 13, 1, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 'TSPRN', NULL, 1, 1, 'S', 'COM5', '9600', '8', 'Nenhum', '1', 'Nenhum', E'\x02', E'\x0D', 3, 4, 2, NULL, 1, 'COM6', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, 'Toledo 9091 Genérica', 1, 'COM1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ' ', 'Z', NULL, 0.05, NULL, NULL, NULL, NULL, NULL),
    (2, 1, 'DESOSSA-SAI-01', 'SAÍDA DESOSSA 01', 0, 1, 0, 0, 0, 2, 1, 0, NULL, NULL, NULL, NULL, 'L', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 2, 'PRN', 'LPT1', 2, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 'Filizola ID-M (Rotina Fixa)', 3, 'COM1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ' ', 'Z', NULL, 0.02, NULL, NULL, NULL, NULL, NULL),
    (3, 1, 'EXPEDICAO-01', 'EXPEDIÇÃO DOCA 1', 1, 0, 1, 1, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 'S', 'COM1', '19200', '8', 'Par', '1.5', 'Hardware', E'\x02', E'\x03', 20, 0, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 'GENERIC', NULL, 3, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (4, 2, 'QUARTEIO-01', 'BALANÇA QUARTEIO', 0, 1, 0, 0, 1, 0, 0, 1, 'Kepware.KEPServerEX.V6', 'Quarteio.Linha1.Identificador', 'Quarteio.Linha1.Peso', 'Quarteio.Linha1.Confirmacao', 'S', 'COM1', '9600', '8', 'Nenhum', '1', 'Nenhum', E'\x02', E'\x0D', 13, 0, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 'PRN', NULL, 1, 0, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 'Toledo Prix 3 Fit', 2, 'COM3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'E', 'M', NULL, 0.1, NULL, NULL, NULL, NULL, NULL);

INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, ID_PARAMETRO_BALANCA, ID_BALANCA, DESCRICAO_BALANCA, SLEEP, MASCARA_STRING_PESO, COMUNICACAO, PORTA, BITS_SEGUNDOS, BITS_DADOS, PARIDADE, BITS_PARADA, CONTROLE_FLUXO, DETECTAR_PORTA_SERIAL, IP, IP_PORTA, INICIO_STRING, FIM_STRING, TAMANHO_BUFFER, PROTOCOLO_CAPTURA_PESO, POSICOES_ESTAB, CARACTER_ESTAB, CARACTER_ZERADA, POSICOES_PESO, TAMANHO_STRING, NUMERO_DECIMAIS, FORMA_ENVIO_PESO, POSICAO_INICIO_SEQ_PESAGEM, TAMANHO_SEQ_PESAGEM, UTILIZA_ESTABILIZACAO_BALANCA, QUANTIDADE_VERIFICACAO_PESO, COMANDO_LEITURA_BALANCA, VARIACAO_VERIFICACAO_PESO, INTERVALO_PESO, ARMAZENA_BUFFER, CASAS_DECIMAIS_ARREDONDA_PESO, PADRAO) VALUES
    (1, 1, 1, 'Toledo 9091 Genérica', 100, NULL, 'S', 'COM1', '9600', '8', 'Nenhum', '1', 'Nenhum', 0, NULL, NULL, E'\x02', E'\x0D', 64, 0, 2, ' ', NULL, 5, 6, 3, 0, NULL, NULL, 1, 3, NULL, NULL, NULL, NULL, NULL, 1),
    (2, 1, 4, 'Alfa 3102C Plataforma', 150, NULL, 'I', NULL, NULL, NULL, NULL, NULL, NULL, 0, '192.168.10.80', '4001', E'\x02', E'\x0D', 64, 0, 2, 'S', NULL, 4, 7, 3, 1, 12, 3, 1, 4, NULL, NULL, NULL, NULL, NULL, 0),
    (3, 2, 3, 'Filizola ID-M', 100, NULL, 'S', 'COM1', '4800', '7', 'Par', '2', 'Nenhum', 0, NULL, NULL, E'\x02', E'\x0D', 32, 0, 1, ' ', NULL, 2, 6, 2, 0, NULL, NULL, 1, 3, NULL, NULL, NULL, NULL, NULL, 1),
    (4, 4, 2, 'Toledo Prix 3 Fit', 100, NULL, 'S', 'COM3', '9600', '8', 'Nenhum', '1', 'Nenhum', 1, NULL, NULL, E'\x02', E'\x03', 64, 1, 1, 'E', NULL, 3, 7, 3, 0, NULL, NULL, 1, 2, 'P', NULL, NULL, NULL, NULL, 1);

INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA_RFID (ID_PARAMETRO_BALANCA_RFID, ID_PARAMETRO_BALANCA, ID_ANTENA_RFID, PADRAO) VALUES
    (1, 1, 1, 1),
    (2, 1, 2, 0),
    (3, 3, 3, 1);

INSERT INTO public.DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES
    (1, 'KAVRO', 'KAVRO', 'KAVRO', date_trunc('day', public.erp_sysdate()) - interval '21 hours', date_trunc('day', public.erp_sysdate()) + interval '27 hours', 42, 'N', 'trunc(SYSDATE) + 1 +  0.125', 0, ' begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;        end;             ');

-- Sequences continue after the highest demo key.
SELECT setval('kavro_pcp.sq_parametros', 2);
SELECT setval('kavro_pcp.sq_parametros_produto_retorno', 2);
SELECT setval('kavro_pcp.sq_parametros_usuario_pallet', 2);
SELECT setval('kavro_pcp.sq_parametro_balanca', 4);
SELECT setval('kavro_pcp.sq_parametro_balanca_item', 4);
SELECT setval('kavro_pcp.sq_parametro_balanca_rfid', 3);
SELECT setval('kavro_pcp.sq_parametro_numero_etiqueta', 3);
SELECT setval('kavro_pcp.sq_parametro_usuario_estorno', 3);
SELECT setval('kavro_pcp.sq_parametro_usuario_liberacao', 3);
