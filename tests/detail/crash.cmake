erp_add_test(NAME tst_detalhe_queda SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_queda.cpp
             LIBS detail_test_support)
