erp_add_test(NAME tst_detalhe_falhas SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_falhas.cpp
             LIBS detail_test_support ON_SERVER)
