erp_add_test(NAME tst_detalhe_estoque_producao
             SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_estoque_producao.cpp LIBS detail_test_support ON_SERVER)
