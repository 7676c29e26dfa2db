erp_add_test(NAME tst_detalhe_workstations SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_estacoes.cpp
             LIBS detail_test_support ON_SERVER)
